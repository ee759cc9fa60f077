#include <iostream>

#include "tools/Commands.h"

int RunRender(const ToolArgs&)
{
    std::cerr << "this command is not built yet\n";
    return 1;
}

