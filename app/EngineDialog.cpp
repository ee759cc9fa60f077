/*
 * Moves the setup of a computer game between three places: the stored settings, a TEngineSettings
 * value and the controls of TEngineForm. Load and Save link the first two, SetSettings and
 * Settings the last two. The form does not save by itself: whoever shows it must take Settings
 * after it was accepted and call Save. While it is open, changing the engine switches which fields
 * can be edited, and changing the handicap may adjust the komi.
 */
#include "app/EngineDialog.h"

#include "app/NewGameDialog.h"
#include "gtp/GtpEngine.h"
#include "ui/FormStyle.h"
#include "ui/Settings.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <pwd.h>
#include <unistd.h>

namespace {

constexpr int LabelLeft = 12;
constexpr int BoxLeft = 84;
constexpr int BoxWidth = 160;
constexpr int RowHeight = 26;
constexpr int BoxHeight = 20;
// Both values are exact in binary, so HandicapChanged can compare them with ==.
constexpr double EvenKomi = 7.5;
constexpr double HandicapKomi = 0.5;
constexpr int MostMoveSeconds = 3600;

// The entry lies in storage that later passwd calls may overwrite, so the name is copied out at
// once. A user without an entry gets an empty name.
QString LoginName()
{
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

// Returns the box with its own type, so that creating, placing and storing a control fit in one
// statement.
template <typename Box>
Box* Placed(Box* box, int top)
{
    box->setGeometry(BoxLeft, top, BoxWidth, BoxHeight);
    return box;
}

}  // namespace

TEngineSettings TEngineSettings::Load()
{
    const TSettings store;
    TEngineSettings s;
    // The fallbacks passed in this function are the members' own initial values, which keeps the
    // defaults in one place, the struct.
    s.GnuGo = store.Flag(TSettings::EngineIsGnuGo, s.GnuGo);
    s.CommandLine = store.Text(TSettings::EngineCommandLine);
    s.Level = store.Number(TSettings::EngineLevel, s.Level, 1, 10);
    s.UserColour = store.Number(TSettings::EngineUserColour, s.UserColour, 1, 2);
    s.BoardSize = store.Number(TSettings::EngineBoardSize, s.BoardSize, 5, 19);
    s.Handicap = store.Number(TSettings::EngineHandicap, s.Handicap, 0, 9);
    // The range 0 to 9 lets a 1 through, but the dialog has no entry for one stone, so it counts
    // as an even game.
    if (s.Handicap == 1)
        s.Handicap = 0;
    bool ok = false;
    const double komi = store.Text(TSettings::EngineKomi).toDouble(&ok);
    // The fallback depends on the handicap, which must therefore be read first. If the stored text
    // is not a number, 4 stones give 0.5 and an even game gives 7.5.
    s.Komi = ok ? komi : (s.Handicap > 0 ? HandicapKomi : EvenKomi);
    // The name the user gives in network games is theirs here too.
    s.MoveSeconds = store.Number(TSettings::EngineMoveSeconds, s.MoveSeconds, 1, MostMoveSeconds);
    s.PlayerName = store.Text(TSettings::PlayerName);
    if (s.PlayerName.isEmpty())
        s.PlayerName = LoginName();
    return s;
}

void TEngineSettings::Save() const
{
    TSettings store;
    store.SetFlag(TSettings::EngineIsGnuGo, GnuGo);
    store.SetText(TSettings::EngineCommandLine, CommandLine);
    store.SetNumber(TSettings::EngineLevel, Level);
    store.SetNumber(TSettings::EngineUserColour, UserColour);
    store.SetNumber(TSettings::EngineBoardSize, BoardSize);
    store.SetNumber(TSettings::EngineHandicap, Handicap);
    store.SetText(TSettings::EngineKomi, QString::number(Komi));
    store.SetNumber(TSettings::EngineMoveSeconds, MoveSeconds);
    // This name is shared with network games, so an emptied field leaves the stored one as it is,
    // and Load brings it back.
    if (!PlayerName.isEmpty())
        store.SetText(TSettings::PlayerName, PlayerName);
}

// CommandLine keeps the user's text even while GNU Go is chosen, so code that starts an engine
// should ask here and not read the member.
QString TEngineSettings::EngineCommandLine() const
{
    return GnuGo ? QString::fromStdString(GnuGoCommandLine(Level)) : CommandLine;
}

TEngineForm::TEngineForm(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(tr("人机对战"));
    setFont(FormStyle::FormFont());
    FormStyle::SetSilverBackground(this);

    // top runs down the form one row at a time: the first row is at 10, the second at 36 and the
    // ninth, the name, at 218. A new row needs its own RowHeight step, and the buttons and the
    // dialog's height then follow.
    int top = 10;
    PlacedLabel(tr("电脑引擎："), top);
    ComboEngine = Placed(new QComboBox(this), top);
    // SetSettings, Settings and EngineChanged take index 0 as GNU Go, so the order must stay.
    ComboEngine->addItems({QStringLiteral("GNU Go"), tr("其他引擎（命令行）")});
    top += RowHeight;
    PlacedLabel(tr("命 令 行："), top);
    EditCommand = Placed(new QLineEdit(this), top);
    EditCommand->setPlaceholderText(tr("程序 --参数 ..."));
    top += RowHeight;
    PlacedLabel(tr("棋  力："), top);
    SpinLevel = Placed(new QSpinBox(this), top);
    SpinLevel->setRange(1, 10);
    SpinLevel->setPrefix(tr("级别 "));
    top += RowHeight;
    PlacedLabel(tr("你  执："), top);
    ComboColour = Placed(new QComboBox(this), top);
    ComboColour->addItems({tr("执黑"), tr("执白")});
    top += RowHeight;
    PlacedLabel(tr("棋  盘："), top);
    ComboSize = Placed(new QComboBox(this), top);
    FillBoardSizes(ComboSize, 19);
    top += RowHeight;
    PlacedLabel(tr("让  子："), top);
    ComboHandicap = Placed(new QComboBox(this), top);
    ComboHandicap->addItem(tr("不让子"));
    for (int stones = 2; stones <= 9; ++stones)
        ComboHandicap->addItem(tr("让%1子").arg(stones));
    top += RowHeight;
    PlacedLabel(tr("贴  目："), top);
    SpinKomi = Placed(new QDoubleSpinBox(this), top);
    SpinKomi->setRange(-150, 150);
    SpinKomi->setDecimals(1);
    SpinKomi->setSingleStep(0.5);
    top += RowHeight;
    PlacedLabel(tr("限  时："), top);
    SpinMoveSeconds = Placed(new QSpinBox(this), top);
    SpinMoveSeconds->setRange(1, MostMoveSeconds);
    SpinMoveSeconds->setSuffix(tr(" 秒/步"));
    top += RowHeight;
    PlacedLabel(tr("你的名字："), top);
    EditName = Placed(new QLineEdit(this), top);
    top += RowHeight + 8;

    ButtonOk = new QPushButton(tr("确  定"), this);
    ButtonOk->setGeometry(56, top, 70, 21);
    ButtonOk->setDefault(true);
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    ButtonCancel = new QPushButton(tr("取  消"), this);
    ButtonCancel->setGeometry(146, top, 70, 21);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // With nine rows the buttons stand at 252, and the dialog becomes 84 + 160 + 12 = 256 wide and
    // 252 + 21 + 12 = 285 high.
    setFixedSize(BoxLeft + BoxWidth + 12, top + 21 + 12);

    for (QWidget* box : std::initializer_list<QWidget*>{EditCommand, EditName})
        FormStyle::SetSilverBackground(box);
    connect(ComboEngine, &QComboBox::currentIndexChanged, this, [this] { EngineChanged(); });
    connect(ComboHandicap, &QComboBox::currentIndexChanged, this, [this] { HandicapChanged(); });
    SetSettings(TEngineSettings());
}

QLabel* TEngineForm::PlacedLabel(const QString& caption, int top)
{
    auto* label = new QLabel(caption, this);
    label->adjustSize();
    // Centres the label on its box: a label 16 high sits 2 pixels below top.
    label->move(LabelLeft, top + (BoxHeight - label->height()) / 2);
    return label;
}

void TEngineForm::SetSettings(const TEngineSettings& settings)
{
    ComboEngine->setCurrentIndex(settings.GnuGo ? 0 : 1);
    EditCommand->setText(settings.CommandLine);
    SpinLevel->setValue(settings.Level);
    ComboColour->setCurrentIndex(settings.UserColour == 2 ? 1 : 0);
    FillBoardSizes(ComboSize, settings.BoardSize);
    // Loading is not a choice by the user, so HandicapChanged must not run: a stored komi of 7.5
    // with a handicap is shown as it was stored.
    ComboHandicap->blockSignals(true);
    // The list skips one stone, so from the second entry on the index is one less than the count:
    // 4 stones are at index 3, and Settings adds the one back.
    ComboHandicap->setCurrentIndex(settings.Handicap >= 2 ? settings.Handicap - 1 : 0);
    ComboHandicap->blockSignals(false);
    SpinKomi->setValue(settings.Komi);
    SpinMoveSeconds->setValue(settings.MoveSeconds);
    EditName->setText(settings.PlayerName);
    // Called directly because currentIndexChanged is not raised when the index stays the same, and
    // the enabled fields must match in that case too.
    EngineChanged();
}

TEngineSettings TEngineForm::Settings() const
{
    TEngineSettings s;
    s.GnuGo = ComboEngine->currentIndex() == 0;
    s.CommandLine = EditCommand->text().trimmed();
    s.Level = SpinLevel->value();
    s.UserColour = ComboColour->currentIndex() == 1 ? 2 : 1;
    s.BoardSize = SelectedBoardSize(ComboSize);
    s.Handicap = ComboHandicap->currentIndex() > 0 ? ComboHandicap->currentIndex() + 1 : 0;
    s.Komi = SpinKomi->value();
    s.MoveSeconds = SpinMoveSeconds->value();
    s.PlayerName = EditName->text().trimmed();
    return s;
}

// Level applies to GNU Go alone and the command line to the other choice alone. The disabled field
// keeps its value, so switching back and forth loses nothing.
void TEngineForm::EngineChanged()
{
    const bool gnugo = ComboEngine->currentIndex() == 0;
    EditCommand->setEnabled(!gnugo);
    SpinLevel->setEnabled(gnugo);
    if (!gnugo)
        EditCommand->setFocus();
}

void TEngineForm::HandicapChanged()
{
    // A handicap game has half a point of komi and an even game 7.5, unless the user set another.
    const bool handicap = ComboHandicap->currentIndex() > 0;
    // A komi equal to the other kind's default is taken as untouched. Going from an even game to 3
    // stones turns 7.5 into 0.5 and going back restores 7.5, while 6.5 stays through both changes.
    if (handicap && SpinKomi->value() == EvenKomi)
        SpinKomi->setValue(HandicapKomi);
    else if (!handicap && SpinKomi->value() == HandicapKomi)
        SpinKomi->setValue(EvenKomi);
}
