#include "app/About.h"
#include "app/GoApplication.h"
#include "app/MainWindow.h"
#include "librarywin/FilterDialog.h"
#include "librarywin/LibraryWindow.h"
#include "ui/FileDrops.h"
#include "view/ProgramPicture.h"

#include <QIcon>
#include <QPixmap>

int main(int argc, char** argv)
{
    TGoApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(ProgramPicture::Image())));
    // Ties the windows to the installed desktop entry (its name and icon in the shell).
    QGuiApplication::setDesktopFileName(QStringLiteral("tarvel-go"));

    // The windows in the order of their creation; the first is the main window, and only it is
    // shown. The about dialog appears once the main window has become active.
    TForm1 form1;
    TForm2 form2;
    TInputForm inputForm;
    TAboutForm aboutForm;
    form1.Form2 = &form2;
    form2.InputForm = &inputForm;
    form1.AboutForm = &aboutForm;

    // Files named on the command line (a file manager's "open with") open once the window shows;
    // argv, from which the toolkit has taken its own options, keeps the names' bytes.
    form1.OpenAtStart(CommandLineFiles(argc, argv));
    form1.show();
    return application.exec();
}
