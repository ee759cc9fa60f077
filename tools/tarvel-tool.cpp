#include "tools/Commands.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// Every command the tool knows, in the order the help lists them. A new core command gets its
// Run here; a new Qt command gets nullptr here and its Run in tarvel-tool-qt.cpp.
const ToolCommand Commands[] = {
    {"replay", RunReplay, "replay FILE...              replay records, print moves, rejects, side and board"},
    {"count", RunCount,
     "count FILE [c,r ...]        replay, mark dead chains at the points, count the area\n  count FILE...              "
     " count several records without marks"},
    {"sgf", RunSgf, "sgf IN OUT                  read a record file and write it as SGF"},
    {"info", RunInfo,
     "info FILE...                what the reader makes of record files: charset, games, setup\n"
     "                              stones, passes, variations left out, texts in UTF-8"},
    {"render", nullptr, "render FILE OUT [--numbers] [--move N] [--style 0|1] [--size N]   save the board picture"},
    {"lib", RunLib, "lib create|import|list|export|copy|delete|search ...   work on a game library"},
    {"link", nullptr,
     "link serve|connect ...      run one game link end without a window; texts are printed\n"
     "                              with control bytes escaped (\\n \\r \\t \\\\ \\xHH)"},
    {"engine", nullptr,
     "engine play FILE --engine 'CMD' [--moves N] [--out OUT]   let a GTP engine play N moves\n"
     "  engine score FILE [--engine 'CMD']   the engine's dead stones and the result with komi\n"
     "                              --timeout S: each engine command's deadline in seconds\n"
     "                              (else 60 for a move, 10 for the others)"},
};

void PrintHelp(std::ostream& out)
{
    out << "usage: tarvel-tool COMMAND [ARGS...]\n\ncommands:\n";
    for (const ToolCommand& c : Commands)
        out << "  " << c.Usage << "\n";
}

// The folder this executable lies in, from the kernel's own link, so that the helper is found
// wherever the two were built or installed, whatever PATH and argv[0] say.
std::string OwnFolder()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    std::string text(path, std::size_t(n));
    const auto slash = text.rfind('/');
    return slash == std::string::npos ? "." : text.substr(0, slash);
}

// Replaces this process by tarvel-tool-qt with the same words: beside this executable in a build
// tree, under libexec once installed. Returns only on failure.
int RunInQtTool(const std::string& name, char** argv)
{
    const std::string folder = OwnFolder();
    const std::string candidates[] = {folder + "/../libexec/tarvel-go/tarvel-tool-qt", folder + "/tarvel-tool-qt"};
    int error = ENOENT;
    for (const std::string& helper : candidates) {
        argv[0] = const_cast<char*>(helper.c_str());
        execv(helper.c_str(), argv);
        if (errno != ENOENT)
            error = errno;
    }
    std::cerr << "tarvel-tool " << name << ": cannot run tarvel-tool-qt beside " << folder << ": "
              << std::strerror(error) << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Under a file size limit (ulimit -f) a save must fail with an error, which removes its
    // temporary file and keeps the old one, instead of the signal killing the tool halfway.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc < 2) {
        PrintHelp(std::cerr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintHelp(std::cout);
        return 0;
    }
    for (const ToolCommand& c : Commands)
        if (name == c.Name && c.Run == nullptr)
            return RunInQtTool(name, argv);
    bool found = false;
    const int code = RunFromTable(std::begin(Commands), std::end(Commands), argc, argv, &found);
    if (found)
        return code;
    std::cerr << "tarvel-tool: unknown command '" << name << "'\n";
    PrintHelp(std::cerr);
    return 2;
}
