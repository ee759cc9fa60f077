#pragma once

#include <functional>
#include <string>
#include <vector>

// The subcommands of tarvel-tool. Each receives the words after its name and returns the exit
// code: 0 success, 1 failure (message on stderr), 2 wrong usage.
using ToolArgs = std::vector<std::string>;

// Core commands, linked into tarvel-tool itself: plain C++ over record/, rules/ and library/,
// no Qt at all, so that a script calling them once per file pays no toolkit start-up.
int RunReplay(const ToolArgs& args);
int RunCount(const ToolArgs& args);
int RunSgf(const ToolArgs& args);
// info FILE: what the reader makes of a record file: charset, games, setup, passes, variations
// left out, the texts in UTF-8.
int RunInfo(const ToolArgs& args);
int RunLib(const ToolArgs& args);
// lib search: the games of a library that reached a position (LibrarySearchCommand.cpp).
int RunLibSearch(const ToolArgs& args);

// Qt commands, linked into tarvel-tool-qt: they draw or need the event loop. tarvel-tool hands
// them over to it by exec, so callers see one tool.
int RunLink(const ToolArgs& args);
int RunRender(const ToolArgs& args);
int RunEngine(const ToolArgs& args);

// Prints the usage line of a command on stderr and returns 2.
int UsageError(const std::string& usage);

// Prints result(file) for each file, so that a script can check a whole collection in one
// process. One file prints its result alone and a failure throws, as for any command. Several
// files print each result after a line "file NAME"; a file that fails gives "error TEXT" there
// (and on stderr) and the others still run. Returns 0 when every file succeeded, else 1.
int ForEachFile(const char* command, const ToolArgs& files,
                const std::function<std::string(const std::string& file)>& result);

// A command as the tool dispatches it. In tarvel-tool's table a Qt command has no Run: it runs
// in tarvel-tool-qt.
struct ToolCommand {
    const char* Name;
    int (*Run)(const ToolArgs&);
    const char* Usage;
};

// Runs the command called argv[1] from the table, turning an exception into a message and exit 1;
// an unknown name gives exit 2 without a message (the caller says what it knows).
int RunFromTable(const ToolCommand* first, const ToolCommand* last, int argc, char** argv, bool* found);
