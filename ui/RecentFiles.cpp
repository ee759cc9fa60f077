/*
 * Keeps the recent-file list in the settings by reading it whole, changing the copy and writing it
 * back.
 */
#include "ui/RecentFiles.h"

#include "ui/Settings.h"

#include <QFileInfo>

QStringList TRecentFiles::List()
{
    QStringList names;
    for (const QString& name : TSettings().Texts(TSettings::RecentFiles))
        if (!name.isEmpty() && !names.contains(name) && names.size() < Capacity)
            names << name;
    return names;
}

void TRecentFiles::Add(const QString& name)
{
    const QString absolute = QFileInfo(name).absoluteFilePath();
    QStringList names = List();
    names.removeAll(absolute);
    names.prepend(absolute);
    while (names.size() > Capacity)
        names.removeLast();
    TSettings().SetTexts(TSettings::RecentFiles, names);
}

void TRecentFiles::Remove(const QString& name)
{
    QStringList names = List();
    // Matches the exact text, so name must have the absolute form that Add stores.
    names.removeAll(name);
    TSettings().SetTexts(TSettings::RecentFiles, names);
}
