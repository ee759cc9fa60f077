#include "record/Gbk.h"
