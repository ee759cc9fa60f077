#pragma once

#include <string>

// The error codes of the socket layer: the Windows Sockets codes that the program's messages and
// its peers use (10061 refused, 10048 address in use, 11001 host not found, ...), their texts,
// and the POSIX and resolver outcomes they stand for.

// The text of an error code, saying what happened ("端口已被另一个程序占用" for 10048) in the
// language of the program's translation (UTF-8); empty for a code that has no text.
std::string ErrorText(int code);

// The error code of a POSIX errno value (ECONNREFUSED -> 10061, EADDRINUSE -> 10048, ...).
// A value with no counterpart is returned unchanged.
int SocketErrorCode(int errnoValue);

// The error code of a getaddrinfo() outcome (EAI_NONAME -> 11001, EAI_AGAIN -> 11002, ...).
int ResolverErrorCode(int eaiValue, int errnoValue);
