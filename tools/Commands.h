#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class TDbfTable;

// The words of a command's line once the shared parsing took the options out: the operands in
// their order as the vector (for a command with subcommands the subcommand first), and the
// options given, by their long name with the dashes ("--move"). A flag's value is empty; an
// option given twice keeps its last value.
struct ToolArgs : std::vector<std::string> {
    using std::vector<std::string>::vector;

    std::map<std::string, std::string, std::less<>> Options;

    bool Has(std::string_view option) const { return Options.find(option) != Options.end(); }
    // The option's value, or fallback when it was not given.
    std::string Value(std::string_view option, const std::string& fallback = {}) const
    {
        const auto found = Options.find(option);
        return found == Options.end() ? fallback : found->second;
    }
};

// The subcommands of tarvel-tool. Each receives its operands and options and returns the exit
// code: 0 success, 1 failure (message on stderr), 2 wrong usage.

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
// Says on stderr, for command, how many rows table's header counts that its file does not hold
// (a cut or damaged table), and returns that number.
int SayMissingRows(const TDbfTable& table, const char* command);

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

// As ForEachFile, for results too large to hold: write(file, out) writes a file's result to out
// as it makes it. With several files, a failure after part of a result was written leaves that
// part before the file's "error TEXT" line.
int ForEachFileWritten(const char* command, const ToolArgs& files,
                       const std::function<void(const std::string& file, std::ostream& out)>& write);

// An option a command takes: its long name with the dashes, the name of its value in the usage
// (nullptr for a flag, which takes none) and what it does, for the command's --help.
struct ToolOption {
    const char* Name;
    const char* Value;
    const char* Help;
};

// A command, or one subcommand ("lib import"), as the help describes it and the shared parsing
// reads its line: what follows the name in the usage, a line on what it does, its options.
struct ToolCommandSpec {
    const char* Name;
    const char* Usage;
    const char* Summary;
    std::vector<ToolOption> Options;
};

// Every command and subcommand of tarvel-tool, in the order the help lists them
// (CommandTable.cpp): the one place that names a command's options.
extern const std::vector<ToolCommandSpec> ToolCommands;

// A command as one of the two executables runs it; Run is nullptr in tarvel-tool for a command
// that tarvel-tool-qt runs.
struct ToolCommand {
    const char* Name;
    int (*Run)(const ToolArgs&);
};

// What the shared parsing made of a command line.
struct ToolLine {
    // The command's name as the table has it (argv[1]), or empty for the tool's own options.
    std::string Command;
    ToolArgs Args;
    // The line has been answered already (help, version, a usage error): exit with ExitCode.
    bool Done = false;
    int ExitCode = 0;
};

// Reads argv as getopt_long would, against the command's (or subcommand's) options in
// ToolCommands: options stand anywhere among the operands, "--name=value" and "--name value"
// both give a value, "--" ends the options, "-h" or "--help" prints the command's help; "-" and a
// dash before a digit (a negative number) are operands. An
// unknown option, a missing or unwanted value, an unknown command or subcommand print an error
// naming it and the usage on stderr and give ExitCode 2. "--help" and "--version" alone, and
// "help [COMMAND [SUBCOMMAND]]", print on stdout and give 0.
ToolLine ParseToolLine(int argc, char** argv);

// Runs line's command from the table, turning an exception into a message and exit 1. The
// command must be in the table.
int RunToolLine(const ToolCommand* first, const ToolCommand* last, const ToolLine& line);
