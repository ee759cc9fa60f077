/*
 * Button handlers that store the board's record into an open library, or replace the game with a
 * chosen one.
 */
#include "app/main.h"

#include "view/NewGoTool.h"
#include "view/Prompt.h"

#include <QPushButton>

// The game library's side of the window: the library window fills these in.

bool TForm1::LibraryOpen() const
{
    return false;
}

void TForm1::ShowModalLibraryWindow()
{
}

void TForm1::StoreIntoLibrary(TGoInOut&)
{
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
    // Reset so that a choice left from an earlier showing isn't loaded again.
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
