#pragma once

#include <QApplication>

// The window program's application object. It is the last place an exception can be caught
// before the toolkit's event loop: anything derived from std::exception that escapes an event
// handler is shown by the standard error report, and the program goes on.
class TGoApplication : public QApplication {
    Q_OBJECT

public:
    // The application's title, used (translated) as the caption of the error report.
    static constexpr const char* Title = QT_TRANSLATE_NOOP("TGoApplication", "Tarvel围棋 0.99 测试版(1999.6.10)");

    // Installs the interface's language before any window is made: the setting's, else the
    // locale's, with the English translation from translations (the installed folder when empty).
    TGoApplication(int& argc, char** argv, const QString& translations = {});

    bool notify(QObject* receiver, QEvent* event) override;
};
