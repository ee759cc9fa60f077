#include "app/GoApplication.h"

#include "ui/InterfaceLanguage.h"
#include "ui/Prompt.h"

#include <QProcessEnvironment>

#include <csignal>
#include <exception>

TGoApplication::TGoApplication(int& argc, char** argv, const QString& translations) : QApplication(argc, argv)
{
    InstallInterfaceLanguage(*this, ChosenLanguage(QProcessEnvironment::systemEnvironment()),
                             translations.isEmpty() ? InstalledTranslationsFolder() : translations);
    // The application's name, not its display name: the toolkit would add a display name to
    // every window caption.
    setApplicationName(tr(Title));

    // Under a file size limit (ulimit -f) a save must fail with an error, which removes its
    // temporary file and keeps the old one, instead of the signal killing the program halfway.
    std::signal(SIGXFSZ, SIG_IGN);
}

bool TGoApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowErrorReport(error);
        return false;
    }
}
