#include "tools/Commands.h"

#include <cstring>
#include <exception>
#include <iostream>
#include <string>

namespace {

struct Command {
    const char* Name;
    int (*Run)(const ToolArgs&);
    const char* Usage;
};

const Command Commands[] = {
    {"replay", RunReplay, "replay FILE                 replay a record, print moves, rejects, side and board"},
    {"count", RunCount, "count FILE [c,r ...]        replay, mark dead chains at the points, count the area"},
    {"sgf", RunSgf, "sgf IN OUT                  read a record file and write it as SGF"},
    {"render", RunRender, "render FILE OUT [--numbers] [--move N] [--style 0|1]   save the board picture"},
    {"lib", RunLib, "lib create|import|list|export|copy|delete ...   work on a game library"},
    {"link", RunLink, "link serve|connect ...      run one game link end without a window"},
};

void PrintHelp(std::ostream& out)
{
    out << "usage: tarvel-tool COMMAND [ARGS...]\n\ncommands:\n";
    for (const Command& c : Commands)
        out << "  " << c.Usage << "\n";
}

}  // namespace

int UsageError(const std::string& usage)
{
    std::cerr << "usage: tarvel-tool " << usage << "\n";
    return 2;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        PrintHelp(std::cerr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintHelp(std::cout);
        return 0;
    }
    for (const Command& c : Commands) {
        if (name != c.Name)
            continue;
        ToolArgs args(argv + 2, argv + argc);
        try {
            return c.Run(args);
        } catch (const std::exception& e) {
            std::cerr << "tarvel-tool " << name << ": " << e.what() << "\n";
            return 1;
        }
    }
    std::cerr << "tarvel-tool: unknown command '" << name << "'\n";
    PrintHelp(std::cerr);
    return 2;
}
