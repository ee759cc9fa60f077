#pragma once

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>

// Points the program's settings (and anything else under XDG_CONFIG_HOME) at a folder of this test
// process, removed when it ends, so no test reads or writes the user's own ~/.config. Call before
// the application object is made.
inline void UsePrivateSettings()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tarvel-test-config-XXXXXX"));
    if (!folder.isValid())
        std::abort();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
}

// Empties the program's settings, so a test starts from the defaults.
inline void ClearSettings()
{
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("tarvel-go"), QStringLiteral("tarvel-go"))
        .clear();
}
