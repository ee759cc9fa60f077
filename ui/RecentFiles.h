#pragma once

#include <QString>
#include <QStringList>

// The last game files and libraries the user opened, newest first, at most Capacity of them,
// kept in the settings.
class TRecentFiles {
public:
    static constexpr int Capacity = 8;

    // The list as stored: empty names dropped, each name once, at most Capacity.
    static QStringList List();
    // Puts name (made absolute) first, dropping an older entry of it and the oldest beyond Capacity.
    static void Add(const QString& name);
    // Takes name out of the list.
    static void Remove(const QString& name);
};
