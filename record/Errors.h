#pragma once

#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

// The exceptions that file access and conversions raise. The window program catches them once,
// at the top, and shows their message; tools print it.

// A file could not be opened, read, written or closed. The message names the file and the reason.
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A record file or text that was read but holds nothing the program can show: no game, a game
// that is not Go, another board size. what() is the window's message; English() says the same
// for the command line.
class ERecordRefused : public EInOutError {
public:
    ERecordRefused(const std::string& message, std::string english) : EInOutError(message), FEnglish(std::move(english))
    {
    }
    const std::string& English() const { return FEnglish; }

private:
    std::string FEnglish;
};

// A stream ended before the bytes that were asked for ("Stream read error").
class EReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text is not a number of the kind asked for ("'%s' is not a valid integer value").
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The library table engine's own errors (a missing table file, a damaged header, a field that does
// not exist, a bookmark outside the table). File access errors are EInOutError / EReadError.
class DbfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The error of a file operation, in the one form every layer reports it: what failed, the file in
// quotes, and the reason ("Cannot open file \"a.sgf\": No such file or directory").
inline EInOutError FileError(const std::string& what, const std::string& fileName, const std::string& reason)
{
    return EInOutError(what + " \"" + fileName + "\": " + reason);
}

// The same with the system's text for an errno value.
inline EInOutError FileError(const std::string& what, const std::string& fileName, int error)
{
    return FileError(what, fileName, std::string(std::strerror(error)));
}
