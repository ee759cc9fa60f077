#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

// The boards a new game may be played on, in the order the dialogs offer them.
inline constexpr int OfferedBoardSizes[] = {19, 13, 9};

// Fills box with the offered boards ("19路", "13路", "9路") and selects size (19 when it is not
// offered); the size of the selected entry.
void FillBoardSizes(QComboBox* box, int size);
int SelectedBoardSize(const QComboBox* box);

// The question of "新游戏": the board of the new game.
class TNewGameForm : public QDialog {
    Q_OBJECT

public:
    QComboBox* ComboSize = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // Offers the boards with size selected.
    explicit TNewGameForm(int size, QWidget* parent = nullptr);
    // The chosen board's side.
    int BoardSize() const;
};
