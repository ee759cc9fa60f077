/*
 * Asks for the size of a new game's board in a small modal-style dialog, and offers the filling
 * and reading of its size box as free functions for other dialogs. FillBoardSizes stores each size
 * as its entry's data, and SelectedBoardSize reads it back from there, so the translated text is
 * never parsed. Both fall back on the first offered size.
 */
#include "app/NewGameDialog.h"

#include "ui/FormStyle.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <iterator>

void FillBoardSizes(QComboBox* box, int size)
{
    // Emptied first, so filling a box a second time does not double its entries.
    box->clear();
    for (const int offered : OfferedBoardSizes)
        box->addItem(TNewGameForm::tr("%1路").arg(offered), offered);
    // findData gives -1 for a size that is not offered, such as 15, and entry 0 is selected
    // instead.
    const int at = box->findData(size);
    box->setCurrentIndex(at >= 0 ? at : 0);
}

int SelectedBoardSize(const QComboBox* box)
{
    // A box with nothing selected has no valid data, and the answer is then 19.
    const QVariant size = box->currentData();
    return size.isValid() ? size.toInt() : OfferedBoardSizes[0];
}

TNewGameForm::TNewGameForm(int size, QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(tr("新游戏"));
    setFont(FormStyle::FormFont());
    FormStyle::SetSilverBackground(this);
    auto* label = new QLabel(tr("棋  盘："), this);
    label->adjustSize();
    // Centres the label on the 20 pixel high box beside it: a label 14 high is put at y = 15.
    label->move(12, 12 + (20 - label->height()) / 2);
    ComboSize = new QComboBox(this);
    ComboSize->setGeometry(84, 12, 100, 20);
    FillBoardSizes(ComboSize, size);
    ButtonOk = new QPushButton(tr("确  定"), this);
    ButtonOk->setGeometry(26, 46, 70, 21);
    ButtonOk->setDefault(true);
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    ButtonCancel = new QPushButton(tr("取  消"), this);
    ButtonCancel->setGeometry(112, 46, 70, 21);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(196, 79);
}

int TNewGameForm::BoardSize() const
{
    return SelectedBoardSize(ComboSize);
}
