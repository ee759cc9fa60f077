#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

// Files dropped on a window and what they name; the main window and the library window take
// drops by the same rules.

// The local files of a drop, in order; other addresses are left out. A name keeps its bytes (see
// FromLocalName), also when they are not UTF-8.
QStringList DroppedFiles(const QMimeData* data);

// The files named on the command line (argv after the program, once the toolkit has taken its
// own options out), each keeping its bytes as a dropped name does.
QStringList CommandLineFiles(int argc, const char* const* argv);

// True for a game library's table (".dbf" in any case); other names are taken as game files.
bool IsLibraryName(const QString& name);
