#pragma once

#include <stdexcept>
#include <string>

// The exceptions that file access and conversions raise. The window program catches them once,
// at the top, and shows their message; tools print it.

// A file could not be opened, read, written or closed. The message names the file and the reason.
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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
