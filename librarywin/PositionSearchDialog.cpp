/*
 * Asks for the region and the colour option of a position search. The button index ties the parts
 * together: the constructor fills Regions in the order of TChoice, Choice turns the checked index
 * back into a TChoice, and RegionOf maps that to a region. The dialog only gathers answers; its
 * caller reads them after it is accepted.
 */
#include "librarywin/PositionSearchDialog.h"

#include "ui/FormStyle.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TPositionSearchDialog::TPositionSearchDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("按局面查找"));
    setFont(FormStyle::FormFont());
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(tr("查找棋盘上这一部分的局面"), this);
    auto* groupLayout = new QVBoxLayout(group);
    // These labels must follow the order of TChoice, or a button would select another region than
    // it names.
    const QString names[] = {tr("全盘"),   tr("左上角"), tr("右上角"),
                             tr("左下角"), tr("右下角"), tr("在棋盘上用右键框选范围")};
    for (std::size_t i = 0; i < Regions.size(); ++i) {
        Regions[i] = new QRadioButton(names[i], group);
        groupLayout->addWidget(Regions[i]);
    }
    Regions[Whole]->setChecked(true);
    layout->addWidget(group);
    SwapColours = new QCheckBox(tr("黑白互换也算"), this);
    layout->addWidget(SwapColours);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("查找"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

TPositionSearchDialog::TChoice TPositionSearchDialog::Choice() const
{
    for (std::size_t i = 0; i < Regions.size(); ++i)
        if (Regions[i]->isChecked())
            return static_cast<TChoice>(i);
    return Whole;
}

TPatternRegion TPositionSearchDialog::RegionOf(TChoice choice)
{
    switch (choice) {
    case TopLeft:
        return TPatternRegion::TopLeft();
    case TopRight:
        return TPatternRegion::TopRight();
    case BottomLeft:
        return TPatternRegion::BottomLeft();
    case BottomRight:
        return TPatternRegion::BottomRight();
    // DrawOnBoard also ends up here and would give the whole board, so callers must handle that
    // choice first, as N30Click does.
    default:
        return TPatternRegion::Whole();
    }
}
