// tarvel-tool-qt: the tarvel-tool commands that draw or need Qt's event loop. tarvel-tool execs
// it for them, so that its own commands start without loading the toolkit.

#include "tools/Commands.h"

#include <csignal>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// Each name here has an entry with no Run in tarvel-tool.cpp, which holds its usage line.
const ToolCommand Commands[] = {
    {"render", RunRender, nullptr},
    {"link", RunLink, nullptr},
    {"engine", RunEngine, nullptr},
};

}  // namespace

int main(int argc, char** argv)
{
    // Under a file size limit (ulimit -f) a save must fail with an error, which removes its
    // temporary file and keeps the old one, instead of the signal killing the tool halfway.
    std::signal(SIGXFSZ, SIG_IGN);
    bool found = false;
    const int code = RunFromTable(std::begin(Commands), std::end(Commands), argc, argv, &found);
    if (!found)
        std::cerr << "tarvel-tool-qt: runs only the commands tarvel-tool hands over; see tarvel-tool --help\n";
    return code;
}
