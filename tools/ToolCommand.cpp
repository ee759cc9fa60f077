#include "tools/Commands.h"

#include <exception>
#include <iostream>

int UsageError(const std::string& usage)
{
    std::cerr << "usage: tarvel-tool " << usage << "\n";
    return 2;
}

int ForEachFile(const char* command, const ToolArgs& files,
                const std::function<std::string(const std::string& file)>& result)
{
    if (files.size() == 1) {
        std::cout << result(files[0]) << std::flush;
        return std::cout ? 0 : 1;
    }
    bool failed = false;
    for (const std::string& file : files) {
        std::string text = "file " + file + "\n";
        try {
            text += result(file);
        } catch (const std::exception& e) {
            failed = true;
            const std::string message = e.what();
            text += "error " + message + "\n";
            std::cerr << "tarvel-tool " << command << ": "
                      << (message.find(file) == std::string::npos ? file + ": " : "") << message << "\n";
        }
        std::cout << text << std::flush;
    }
    return failed || !std::cout ? 1 : 0;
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
