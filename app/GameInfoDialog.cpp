/*
 * Builds a fixed-size form of captioned text boxes and reports how it was closed. The constructor
 * lays out every row through PlacedBox, which pairs a box with its label, and then wires the two
 * buttons. The texts stay in the public box fields for the caller to fill and read; the outcome
 * leaves through accept() or reject() and the global InfoAccepted.
 */
#include "app/GameInfoDialog.h"

#include "ui/FormStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Nothing here sets it back to false: a true left from an earlier run would make a cancelled form
// look accepted.
bool InfoAccepted = false;

namespace {

constexpr int LeftLabel = 16;
constexpr int LeftBox = 64;
constexpr int RightLabel = 216;
constexpr int RightBox = 264;
constexpr int BoxWidth = 137;
// Ends level with the right column: 64 + 337 = 264 + 137 = 401, which leaves 16 of the form's 417
// pixels as margin.
constexpr int WideBoxWidth = 337;
constexpr int BoxHeight = 20;

}  // namespace

TEditSgfInfo::TEditSgfInfo(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(tr("棋谱信息"));
    // Set before the rows are made, as PlacedBox measures each label in the font inherited from
    // the form.
    setFont(FormStyle::FormFont());

    // Created row by row, left before right: that is also the tab order.
    EditGameName = PlacedBox(tr("赛  事："), LeftLabel, LeftBox, 8, WideBoxWidth);
    EditPlace = PlacedBox(tr("地  点："), LeftLabel, LeftBox, 32, WideBoxWidth);
    EditBlackPalyer = PlacedBox(tr("执  黑："), LeftLabel, LeftBox, 56, BoxWidth);
    EditWhitePalyer = PlacedBox(tr("执  白："), RightLabel, RightBox, 56, BoxWidth);
    EditBlackRank = PlacedBox(tr("黑段位："), LeftLabel, LeftBox, 80, BoxWidth);
    EditWhiteRank = PlacedBox(tr("白段位："), RightLabel, RightBox, 80, BoxWidth);
    EditBlackUTime = PlacedBox(tr("黑用时："), LeftLabel, LeftBox, 104, BoxWidth);
    EditWhiteUTime = PlacedBox(tr("白用时："), RightLabel, RightBox, 104, BoxWidth);
    EditCount = PlacedBox(tr("落子数："), LeftLabel, LeftBox, 128, BoxWidth);
    EditCount->setReadOnly(true);
    EditResult = PlacedBox(tr("结  果："), RightLabel, RightBox, 128, BoxWidth);
    EditDate = PlacedBox(tr("日  期："), LeftLabel, LeftBox, 152, BoxWidth);
    Edit1Time = PlacedBox(tr("时  间："), RightLabel, RightBox, 152, BoxWidth);
    EditRound = PlacedBox(tr("局  数："), LeftLabel, LeftBox, 176, BoxWidth);
    Edit1Komi = PlacedBox(tr("贴  目："), RightLabel, RightBox, 176, BoxWidth);
    Edit1Source = PlacedBox(tr("来  源："), LeftLabel, LeftBox, 200, BoxWidth);
    Edit1User = PlacedBox(tr("用户名："), RightLabel, RightBox, 200, BoxWidth);

    Button1 = new QPushButton(tr("确  定"), this);
    Button1->setGeometry(96, 238, 70, 21);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Button2 = new QPushButton(tr("取  消"), this);
    Button2->setGeometry(224, 238, 70, 21);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    setFixedSize(417, 271);
    EditGameName->setFocus();
}

QLineEdit* TEditSgfInfo::PlacedBox(const QString& caption, int labelX, int boxX, int top, int width)
{
    auto* box = new QLineEdit(this);
    box->setGeometry(boxX, top, width, BoxHeight);
    box->setTextMargins(1, 0, 1, 0);
    FormStyle::SetSilverBackground(box);
    auto* label = new QLabel(caption, this);
    // Gives the label its real height, which the centring below divides.
    label->adjustSize();
    // The label sits on its box's middle line, whatever the face's height.
    label->move(labelX, top + (BoxHeight - label->height()) / 2);
    label->setBuddy(box);
    return box;
}

void TEditSgfInfo::Button1Click()
{
    InfoAccepted = true;
    accept();
}

void TEditSgfInfo::Button2Click()
{
    // Escape and the title bar's close button reach reject() without passing here, so work added
    // here would miss them.
    reject();
}
