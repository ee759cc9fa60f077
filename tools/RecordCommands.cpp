#include <iostream>

#include "tools/Commands.h"

int RunReplay(const ToolArgs&)
{
    std::cerr << "this command is not built yet\n";
    return 1;
}

int RunCount(const ToolArgs&)
{
    std::cerr << "this command is not built yet\n";
    return 1;
}

int RunSgf(const ToolArgs&)
{
    std::cerr << "this command is not built yet\n";
    return 1;
}

