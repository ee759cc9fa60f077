#include "app/GoApplication.h"

#include "view/Prompt.h"

#include <exception>

TGoApplication::TGoApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // The application's name, not its display name: the toolkit would add a display name to
    // every window caption.
    setApplicationName(QString::fromUtf8(Title));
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
