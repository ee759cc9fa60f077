/*
 * Turns the argument words into a command with operands and options, runs it, and prints help,
 * usage errors and per-file results. ParseToolLine checks the words against the ToolCommands table
 * and returns a ToolLine that is either Done, its output printed and exit code settled, or names a
 * command for RunToolLine to find in the caller's own table of functions. A caller tests Done
 * first, since an answered line has no Command filled in. Commands that take several files pass a
 * callback to ForEachFile or ForEachFileWritten. Exit codes are 0 for success, 1 for failure and 2
 * for wrong usage.
 */
#include "record/Errors.h"
#include "tools/Commands.h"

#include <algorithm>
#include <exception>
#include <iostream>

namespace {

// An exception's message as the command line gives it: a refused record says so in English.
std::string MessageOf(const std::exception& e)
{
    // The pointer form of the cast gives null for any other exception, which then falls through to
    // what().
    if (const auto* refused = dynamic_cast<const ERecordRefused*>(&e))
        return refused->English();
    return e.what();
}

}  // namespace

// Returns 2 rather than exiting, so a command can end with "return UsageError(...)".
int UsageError(const std::string& usage)
{
    std::cerr << "usage: tarvel-tool " << usage << "\n";
    return 2;
}

// A single file's result is printed bare, and its exception travels on to RunToolLine. With
// several files each gets a "file" heading and its exception is caught here, so the rest still run
// and the exit code becomes 1 at the end. An empty list prints nothing and gives 0.
int ForEachFile(const char* command, const ToolArgs& files,
                const std::function<std::string(const std::string& file)>& result)
{
    if (files.size() == 1) {
        std::cout << result(files[0]) << std::flush;
        // The flush above pushes buffered text out first, so a failed write shows in the stream's
        // state here.
        return std::cout ? 0 : 1;
    }
    bool failed = false;
    for (const std::string& file : files) {
        std::string text = "file " + file + "\n";
        try {
            text += result(file);
        } catch (const std::exception& e) {
            failed = true;
            const std::string message = MessageOf(e);
            text += "error " + message + "\n";
            // The file name is put in front only when the message does not already contain it.
            std::cerr << "tarvel-tool " << command << ": "
                      << (message.find(file) == std::string::npos ? file + ": " : "") << message << "\n";
        }
        // Text is written only once the result is complete, so a file that failed shows just its
        // heading and error line.
        std::cout << text << std::flush;
    }
    return failed || !std::cout ? 1 : 0;
}

// Differs from ForEachFile in that the callback writes straight to the output, so a long report is
// never held whole. In exchange, whatever was written before an exception stays, followed by the
// error line.
int ForEachFileWritten(const char* command, const ToolArgs& files,
                       const std::function<void(const std::string& file, std::ostream& out)>& write)
{
    if (files.size() == 1) {
        write(files[0], std::cout);
        std::cout << std::flush;
        return std::cout ? 0 : 1;
    }
    bool failed = false;
    for (const std::string& file : files) {
        std::cout << "file " << file << "\n";
        try {
            write(file, std::cout);
        } catch (const std::exception& e) {
            failed = true;
            const std::string message = MessageOf(e);
            std::cout << "error " << message << "\n";
            std::cerr << "tarvel-tool " << command << ": "
                      << (message.find(file) == std::string::npos ? file + ": " : "") << message << "\n";
        }
        std::cout << std::flush;
    }
    return failed || !std::cout ? 1 : 0;
}

namespace {

// Needs the exact full name; a subcommand is found as "lib create". The pointer refers into the
// table itself, and is null when nothing matches.
const ToolCommandSpec* FindSpec(std::string_view name)
{
    const auto found = std::find_if(ToolCommands.begin(), ToolCommands.end(),
                                    [name](const ToolCommandSpec& spec) { return spec.Name == name; });
    return found == ToolCommands.end() ? nullptr : &*found;
}

// The subcommands of a command ("lib create", ...), in the table's order; none for most.
std::vector<const ToolCommandSpec*> SubcommandsOf(std::string_view name)
{
    std::vector<const ToolCommandSpec*> subs;
    for (const ToolCommandSpec& spec : ToolCommands) {
        const std::string_view full = spec.Name;
        // For "lib", "lib create" passes, while a name such as "library" fails because its fourth
        // character is not a space. The size test comes first to keep that index in range.
        if (full.size() > name.size() + 1 && full.starts_with(name) && full[name.size()] == ' ')
            subs.push_back(&spec);
    }
    return subs;
}

std::string UsageLine(const ToolCommandSpec& spec)
{
    return std::string("tarvel-tool ") + spec.Name + (*spec.Usage != '\0' ? " " : "") + spec.Usage;
}

// "usage: " and the command's usage line, or for a command with subcommands one line each.
void PrintUsage(std::ostream& out, const ToolCommandSpec& spec)
{
    const std::vector<const ToolCommandSpec*> subs = SubcommandsOf(spec.Name);
    if (subs.empty()) {
        out << "usage: " << UsageLine(spec) << "\n";
        return;
    }
    // Later lines start with as many spaces as "usage: " has characters, so the commands line up.
    const char* lead = "usage: ";
    for (const ToolCommandSpec* sub : subs) {
        out << lead << UsageLine(*sub) << "\n";
        lead = "       ";
    }
}

// Rows of a name and what it is, the texts lined up after the longest name.
void PrintTable(std::ostream& out, const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    // The width is the longest name's, so the subtraction cannot wrap below zero: with a longest
    // name of 10, a name of 4 gets 9 spaces and the longest gets 3.
    for (const auto& [name, text] : rows)
        out << "  " << name << std::string(width - name.size() + 3, ' ') << text << "\n";
}

void PrintCommandHelp(std::ostream& out, const ToolCommandSpec& spec)
{
    PrintUsage(out, spec);
    out << "\n" << spec.Summary << "\n";
    std::vector<std::pair<std::string, std::string>> rows;
    const std::vector<const ToolCommandSpec*> subs = SubcommandsOf(spec.Name);
    if (!subs.empty()) {
        for (const ToolCommandSpec* sub : subs)
            rows.emplace_back(std::string(sub->Name).substr(std::string_view(spec.Name).size() + 1), sub->Summary);
        out << "\nsubcommands:\n";
        PrintTable(out, rows);
        out << "\n'tarvel-tool " << spec.Name << " SUBCOMMAND --help' shows the options of each.\n";
        return;
    }
    for (const ToolOption& option : spec.Options)
        rows.emplace_back(std::string(option.Name) + (option.Value != nullptr ? std::string(" ") + option.Value : ""),
                          option.Help);
    // Help is answered during parsing, before a word is looked up in Options, so its row is added
    // by hand.
    rows.emplace_back("-h, --help", "print this help and exit");
    out << "\noptions:\n";
    PrintTable(out, rows);
}

void PrintToolHelp(std::ostream& out)
{
    out << "usage: tarvel-tool COMMAND [ARGS...]\n"
           "       tarvel-tool COMMAND --help\n"
           "       tarvel-tool --help | --version\n"
           "\n"
           "Options may stand anywhere among the arguments, as --name VALUE or --name=VALUE; \"--\" ends\n"
           "them. Exit status: 0 success, 1 failure, 2 wrong usage.\n"
           "\n"
           "commands:\n";
    for (const ToolCommandSpec& spec : ToolCommands)
        out << "  " << UsageLine(spec).substr(std::string_view("tarvel-tool ").size()) << "\n      " << spec.Summary
            << "\n";
}

ToolLine Answered(int exitCode)
{
    ToolLine line;
    line.Done = true;
    line.ExitCode = exitCode;
    return line;
}

// A usage error in the command's line: what is wrong, then its usage.
ToolLine Misused(const ToolCommandSpec& spec, const std::string& message)
{
    std::cerr << "tarvel-tool " << spec.Name << ": " << message << "\n";
    PrintUsage(std::cerr, spec);
    std::cerr << "Try 'tarvel-tool " << spec.Name << " --help'.\n";
    return Answered(2);
}

bool IsHelp(std::string_view word)
{
    return word == "--help" || word == "-h";
}

// help [COMMAND [SUBCOMMAND]]
ToolLine Help(int argc, char** argv)
{
    std::string name;
    // Joins the words with single spaces, so "help lib create" looks up "lib create", the form the
    // table uses.
    for (int i = 2; i < argc; ++i)
        name += (i > 2 ? " " : "") + std::string(argv[i]);
    if (name.empty()) {
        PrintToolHelp(std::cout);
        return Answered(0);
    }
    const ToolCommandSpec* spec = FindSpec(name);
    if (spec == nullptr) {
        std::cerr << "tarvel-tool help: no command '" << name << "'\n";
        return Answered(2);
    }
    PrintCommandHelp(std::cout, *spec);
    return Answered(0);
}

}  // namespace

// Words are taken left to right and the first one that settles the outcome wins: "--help" after an
// unknown option is not reached, and an unknown option after "--help" is not reported.
ToolLine ParseToolLine(int argc, char** argv)
{
    if (argc < 2) {
        PrintToolHelp(std::cerr);
        return Answered(2);
    }
    const std::string first = argv[1];
    // For "--help" or "-h" the count is cut to 2, so later words are ignored and the general help
    // is shown.
    if (IsHelp(first) || first == "help")
        return Help(first == "help" ? argc : 2, argv);
    if (first == "--version") {
        std::cout << "tarvel-tool " << TARVEL_VERSION << "\n";
        return Answered(0);
    }
    const ToolCommandSpec* spec = first.starts_with("-") ? nullptr : FindSpec(first);
    if (spec == nullptr) {
        std::cerr << "tarvel-tool: " << (first.starts_with("-") ? "unknown option '" : "unknown command '") << first
                  << "'\nTry 'tarvel-tool --help'.\n";
        return Answered(2);
    }

    ToolLine line;
    line.Command = first;
    int next = 2;
    const std::vector<const ToolCommandSpec*> subs = SubcommandsOf(first);
    if (!subs.empty()) {
        if (next == argc)
            return Misused(*spec, "which subcommand?");
        const std::string word = argv[next];
        if (IsHelp(word)) {
            PrintCommandHelp(std::cout, *spec);
            return Answered(0);
        }
        const ToolCommandSpec* sub = word.starts_with("-") ? nullptr : FindSpec(first + " " + word);
        if (sub == nullptr)
            return Misused(*spec, "unknown subcommand '" + word + "'");
        spec = sub;
        // The subcommand stays as the first operand while Command keeps only the first word, so
        // the command's function has to tell its subcommands apart itself. From here spec is the
        // subcommand's, and its options apply.
        line.Args.push_back(word);
        ++next;
    }

    bool optionsEnded = false;
    for (int i = next; i < argc; ++i) {
        const std::string word = argv[i];
        // No option begins with a digit, so "-1,4" is an operand (a point off the board), as
        // is "-" (standard input, by custom).
        const bool operand = !word.starts_with("-") || word == "-" || (word[1] >= '0' && word[1] <= '9');
        if (optionsEnded || operand) {
            line.Args.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        if (IsHelp(word)) {
            PrintCommandHelp(std::cout, *spec);
            return Answered(0);
        }
        const auto equals = word.find('=');
        // Only the first "=" splits: "--line=0.2.1" gives "--line" and "0.2.1". Without one,
        // equals is npos and substr returns the whole word.
        const std::string name = word.substr(0, equals);
        const auto option = std::find_if(spec->Options.begin(), spec->Options.end(),
                                         [&name](const ToolOption& o) { return name == o.Name; });
        if (!name.starts_with("--") || option == spec->Options.end())
            return Misused(*spec, "unknown option '" + name + "'");
        std::string value;
        if (option->Value == nullptr) {
            if (equals != std::string::npos)
                return Misused(*spec, "option '" + name + "' takes no value");
        } else if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < argc) {
            // The next word is taken as the value whatever it looks like, even "--" or "--help",
            // and the increment keeps it from being read again.
            value = argv[++i];
        } else {
            return Misused(*spec, "option '" + name + "' needs a value (" + option->Value + ")");
        }
        // A repeated option overwrites the earlier value, so the last one counts; an option
        // without a value is stored with an empty string.
        line.Args.Options[name] = value;
    }
    return line;
}

int RunToolLine(const ToolCommand* first, const ToolCommand* last, const ToolLine& line)
{
    const ToolCommand* command =
        std::find_if(first, last, [&line](const ToolCommand& c) { return line.Command == c.Name; });
    // The test against last must come first, as last may not be dereferenced. A null Run marks an
    // entry that has no function to call.
    if (command == last || command->Run == nullptr) {
        std::cerr << "tarvel-tool: '" << line.Command << "' is not run here; see tarvel-tool --help\n";
        return 2;
    }
    try {
        return command->Run(line.Args);
    } catch (const std::exception& e) {
        std::cerr << "tarvel-tool " << line.Command << ": " << MessageOf(e) << "\n";
        return 1;
    }
}
