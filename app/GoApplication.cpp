#include "app/GoApplication.h"

#include "ui/Prompt.h"

#include <QLibraryInfo>
#include <QTranslator>

#include <csignal>
#include <exception>

TGoApplication::TGoApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // The application's name, not its display name: the toolkit would add a display name to
    // every window caption.
    setApplicationName(QString::fromUtf8(Title));

    // Under a file size limit (ulimit -f) a save must fail with an error, which removes its
    // temporary file and keeps the old one, instead of the signal killing the program halfway.
    std::signal(SIGXFSZ, SIG_IGN);

    // The interface is Chinese whatever the desktop's language, so the toolkit's own texts (the
    // file dialogs, the edit boxes' menus) are too, where its Chinese translation is installed.
    auto* toolkitTexts = new QTranslator(this);
    if (toolkitTexts->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(toolkitTexts);
    else
        delete toolkitTexts;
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
