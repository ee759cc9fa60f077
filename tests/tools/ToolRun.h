#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

// What a run of the built tarvel-tool gave.
struct ToolRun {
    int ExitCode = -1;
    std::string Out;  // stdout, then stderr when asked for
};

// word in single quotes for the shell that runs the tool.
inline std::string Quote(const std::string& word)
{
    std::string out = "'";
    for (char ch : word)
        out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return out + "'";
}

// Runs tarvel-tool with the words; stderr is dropped unless withErrors, when it follows stdout.
// The shell runs before first (a limit to set, say).
inline ToolRun RunTool(const std::string& words, bool withErrors = false, const std::string& before = "")
{
    const std::string command = before + Quote(TARVEL_TOOL) + " " + words + (withErrors ? " 2>&1" : " 2>/dev/null");
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.Out.append(buffer, n);
    const int status = pclose(pipe);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
