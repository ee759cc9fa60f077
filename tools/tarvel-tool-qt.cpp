// tarvel-tool-qt: the tarvel-tool commands that draw or need Qt's event loop. tarvel-tool execs
// it for them, so that its own commands start without loading the toolkit.

#include "tools/Commands.h"

#include <QString>
#include <QtGlobal>

#include <csignal>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// Each name here has an entry with no Run in tarvel-tool.cpp; the usage and options of each stand
// in CommandTable.cpp.
const ToolCommand Commands[] = {
    {"render", RunRender},
    {"link", RunLink},
    {"engine", RunEngine},
};

QtMessageHandler PassOn = nullptr;

// Qt warns at start-up when XDG_RUNTIME_DIR is unset (a login without a desktop session, a file
// manager's thumbnailer) and falls back to a folder of its own. These commands keep nothing in
// that folder, so the warning would be noise on every run; every other message passes on.
void DropRuntimeDirWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (PassOn != nullptr)
        PassOn(type, context, message);
}

}  // namespace

int main(int argc, char** argv)
{
    // Under a file size limit (ulimit -f) a save must fail with an error, which removes its
    // temporary file and keeps the old one, instead of the signal killing the tool halfway.
    std::signal(SIGXFSZ, SIG_IGN);
    PassOn = qInstallMessageHandler(DropRuntimeDirWarning);
    const ToolLine line = ParseToolLine(argc, argv);
    if (line.Done)
        return line.ExitCode;
    return RunToolLine(std::begin(Commands), std::end(Commands), line);
}
