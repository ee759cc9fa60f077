#include "tools/Commands.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// The commands this executable runs; those without a Run are tarvel-tool-qt's. Their usage and
// options stand in CommandTable.cpp.
const ToolCommand Commands[] = {
    {"replay", RunReplay}, {"count", RunCount}, {"sgf", RunSgf},   {"info", RunInfo},
    {"render", nullptr},   {"lib", RunLib},     {"link", nullptr}, {"engine", nullptr},
};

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
    // Help, the version and usage errors are answered here, for the Qt commands too, so that
    // they need no toolkit start.
    const ToolLine line = ParseToolLine(argc, argv);
    if (line.Done)
        return line.ExitCode;
    for (const ToolCommand& c : Commands)
        if (line.Command == c.Name && c.Run == nullptr)
            return RunInQtTool(line.Command, argv);
    return RunToolLine(std::begin(Commands), std::end(Commands), line);
}
