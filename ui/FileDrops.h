#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

// Files dropped on a window and what they name; the main window and the library window take
// drops by the same rules.

// The local files of a drop, in order; other addresses are left out.
QStringList DroppedFiles(const QMimeData* data);

// True for a game library's table (".dbf" in any case); other names are taken as game files.
bool IsLibraryName(const QString& name);
