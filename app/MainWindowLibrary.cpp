#include "app/MainWindow.h"
#include "app/SgfEdit.h"
#include "librarywin/LibraryWindow.h"
#include "view/BoardView.h"
#include "view/Prompt.h"

#include <QPushButton>
#include <QWindow>

// The game library's side of the window: the buttons "棋谱库" and "存入棋谱库" and the record and
// marker it shares with the library window.

bool TForm1::LibraryOpen() const
{
    return Form2 != nullptr && Form2->TarvelDbf1.IsOpen;
}

void TForm1::ShowModalLibraryWindow()
{
    if (Form2 == nullptr)
        return;
    Form2->HandOverRecord = &HandOverRecord;
    Form2->LibraryChoice = &LibraryChoice;
    Form2->SgfEdit1 = [this](TGoInOut& record) { return SgfEdit1->Execute(record); };
    // The library window stays above this one while it is shown.
    Form2->winId();
    if (QWindow* window = Form2->windowHandle(); window != nullptr && windowHandle() != nullptr)
        window->setTransientParent(windowHandle());
    Form2->OfferLastLibrary();
    Prompt().ShowModal(*Form2);
}

void TForm1::StoreIntoLibrary(TGoInOut& record)
{
    Form2->StoreRecord(record);
}

void TForm1::Button18Click()
{
    if (!LibraryOpen())
        return;
    StoreIntoLibrary(Go1->GameRecord);
    Go1->GameRecord.Modified = false;
}

void TForm1::Button13Click()
{
    LibraryChoice = -1;
    ShowModalLibraryWindow();
    if (LibraryChoice > 0 && CheckSave() == IdNo) {
        CurrentFileName.clear();
        Go1->NewGame();
        Go1->LoadRecord(HandOverRecord);
        DisplayTitle();
    }
    Button18->setEnabled(LibraryOpen());
}
