#include "engine/GoManager.h"
