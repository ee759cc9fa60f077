#pragma once

#include <string>
#include <vector>

// The subcommands of tarvel-tool. Each receives the words after its name and returns the exit
// code: 0 success, 1 failure (message on stderr), 2 wrong usage.
using ToolArgs = std::vector<std::string>;

int RunReplay(const ToolArgs& args);
int RunCount(const ToolArgs& args);
int RunSgf(const ToolArgs& args);
int RunLib(const ToolArgs& args);
int RunLink(const ToolArgs& args);
int RunRender(const ToolArgs& args);

// Prints the usage line of a command on stderr and returns 2.
int UsageError(const std::string& usage);
