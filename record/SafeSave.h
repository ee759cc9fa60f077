#pragma once

#include <string>
#include <string_view>

// Writes bytes as the whole new content of fileName without ever leaving a half-written file: the
// bytes go to a temporary file next to it, reach the disk, and the temporary file is renamed over
// the old one. A symbolic link is followed (the link stays a link), the old file's permissions are
// kept, and a write-protected file, a folder or anything else that is not a regular file (a FIFO,
// a device node) is refused. Throws EInOutError naming the file and
// the reason; the file that was there is then unchanged.
void SafeSave(const std::string& fileName, std::string_view bytes);

// Brings the folder entry of fileName to the disk, so that a file just created or renamed there
// survives a power cut under its name. Failures are not reported: the file's bytes are already
// on the disk, so nothing is lost that was there before.
void FlushFolderOf(const std::string& fileName);
