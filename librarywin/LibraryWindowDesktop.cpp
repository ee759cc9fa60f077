/*
 * Connects the library window to dropped files and to settings kept between runs. Dropped library
 * names and the accepted offer of the last library both go through OpenNamedLibrary, which closes
 * what is open before opening the next. LibraryOpened stores the path that OfferLastLibrary later
 * reads, and hideEvent stores the geometry that RestorePlace reads.
 */
#include "librarywin/LibraryModel.h"
#include "librarywin/LibraryWindow.h"
#include "ui/FileDrops.h"
#include "ui/Prompt.h"
#include "ui/RecentFiles.h"
#include "ui/Settings.h"
#include "ui/WidgetText.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHideEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

// The library window's side of the desktop: drops, the library last opened, the recent files and
// the window's place.

void TForm2::LibraryOpened(const QString& name)
{
    if (!TarvelDbf1.IsOpen)
        return;
    TRecentFiles::Add(name);
    // The path is stored absolute, so it still leads to the library when the program later runs
    // from another working directory.
    TSettings().SetText(TSettings::LastLibrary, QFileInfo(name).absoluteFilePath());
}

void TForm2::OpenNamedLibrary(const QString& name)
{
    if (TarvelDbf1.IsOpen || !Panel1->isHidden()) {
        ClosedLayout();
        CloseStore();
    }
    TDbfTable* table = TarvelDbf1.OpenLibrary(LocalName(name));
    ShowLibrary(table, name);
}

void TForm2::OfferLastLibrary()
{
    if (FLastLibraryOffered || TarvelDbf1.IsOpen || !Panel1->isHidden())
        return;
    // Set before the checks below, so a missing file or a refusal also uses up the one offer.
    FLastLibraryOffered = true;
    const QString last = TSettings().Text(TSettings::LastLibrary);
    if (last.isEmpty() || !QFileInfo::exists(last))
        return;
    if (Prompt().MessageBox(this, tr("打开上次使用的棋谱库 %1 吗？").arg(last), tr(Caption), TPromptIcon::Question,
                            TPromptButtons::YesNo)
        == IdYes)
        OpenNamedLibrary(last);
}

void TForm2::DropFiles(const QStringList& names)
{
    QStringList games;
    for (const QString& name : names) {
        // Libraries open inside the loop while game files wait for its end: a game listed before a
        // library is imported after that library was opened, and each further library replaces the
        // one before it.
        if (IsLibraryName(name))
            OpenNamedLibrary(name);
        else
            games << name;
    }
    if (games.isEmpty())
        return;
    if (!LibraryGuard()) {
        Prompt().MessageBox(this, tr("请先创建或打开一个棋谱库，再导入棋谱文件。"), tr(Caption),
                            TPromptIcon::Information, TPromptButtons::Ok);
        return;
    }
    ImportFiles(games);
}

void TForm2::dragEnterEvent(QDragEnterEvent* event)
{
    if (!FBusy && !DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TForm2::dropEvent(QDropEvent* event)
{
    const QStringList names = DroppedFiles(event->mimeData());
    // FBusy is tested again here, since work can begin between the drag entering the window and
    // the drop.
    if (FBusy || names.isEmpty())
        return;
    event->acceptProposedAction();
    RunReported([&] { DropFiles(names); });
}

void TForm2::hideEvent(QHideEvent* event)
{
    TSettings().SetBytes(TSettings::LibraryWindowPlace, saveGeometry());
    QDialog::hideEvent(event);
}

void TForm2::RestorePlace()
{
    const QByteArray place = TSettings().Bytes(TSettings::LibraryWindowPlace);
    if (!place.isEmpty())
        restoreGeometry(place);
}
