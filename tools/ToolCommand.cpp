#include "tools/Commands.h"

#include <exception>
#include <iostream>

int UsageError(const std::string& usage)
{
    std::cerr << "usage: tarvel-tool " << usage << "\n";
    return 2;
}

int RunFromTable(const ToolCommand* first, const ToolCommand* last, int argc, char** argv, bool* found)
{
    *found = false;
    if (argc < 2)
        return 2;
    const std::string name = argv[1];
    for (const ToolCommand* c = first; c != last; ++c) {
        if (name != c->Name)
            continue;
        *found = true;
        const ToolArgs args(argv + 2, argv + argc);
        try {
            return c->Run(args);
        } catch (const std::exception& e) {
            std::cerr << "tarvel-tool " << name << ": " << e.what() << "\n";
            return 1;
        }
    }
    return 2;
}
