/*
 * Offers the terms of a network game as a form and turns the controls into a TGameSetup when Setup
 * is called. The constructor sets the starting values and ties the three time boxes to CheckTime.
 * Nothing is kept besides the controls and the board flag, so Setup can be called at any moment,
 * and the caller learns from the dialog's result whether the terms were proposed.
 */
#include "app/ChallengeDialog.h"

#include "app/NewGameDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

TChallengeDialog::TChallengeDialog(bool offerBoards, QWidget* parent) : QDialog(parent), FOfferBoards(offerBoards)
{
    setWindowTitle(tr("对局设定"));
    auto* form = new QFormLayout(this);
    ComboSize = new QComboBox(this);
    // The box is created and filled even when it stays hidden, so the public pointer is never null
    // after construction; Setup ignores its value then.
    FillBoardSizes(ComboSize, 19);
    if (offerBoards)
        form->addRow(tr("棋盘："), ComboSize);
    else
        ComboSize->hide();
    ComboColour = new QComboBox(this);
    // The order matters: Setup reads index 1 as black (1) and anything else as white (2), which
    // makes white the starting choice.
    ComboColour->addItems({tr("执白"), tr("执黑")});
    form->addRow(tr("我方："), ComboColour);
    ComboHandicap = new QComboBox(this);
    // The stone count travels as item data, so Setup needs no arithmetic for the missing one-stone
    // entry.
    ComboHandicap->addItem(tr("不让子"), 0);
    for (int stones = 2; stones <= 9; ++stones)
        ComboHandicap->addItem(tr("黑先放%1子").arg(stones), stones);
    form->addRow(tr("让子："), ComboHandicap);
    SpinKomi = new QDoubleSpinBox(this);
    SpinKomi->setRange(-150, 150);
    SpinKomi->setDecimals(1);
    SpinKomi->setSingleStep(0.5);
    SpinKomi->setValue(6.5);
    form->addRow(tr("贴目："), SpinKomi);
    CheckTime = new QCheckBox(tr("限时"), this);
    form->addRow(QString(), CheckTime);
    SpinMinutes = new QSpinBox(this);
    SpinMinutes->setRange(0, 600);
    SpinMinutes->setValue(30);
    SpinMinutes->setSuffix(tr(" 分钟"));
    form->addRow(tr("基本时间："), SpinMinutes);
    SpinByoYomi = new QSpinBox(this);
    SpinByoYomi->setRange(1, 3600);
    SpinByoYomi->setValue(30);
    SpinByoYomi->setSuffix(tr(" 秒"));
    form->addRow(tr("读秒："), SpinByoYomi);
    SpinPeriods = new QSpinBox(this);
    SpinPeriods->setRange(0, 99);
    SpinPeriods->setValue(3);
    SpinPeriods->setSuffix(tr(" 次"));
    form->addRow(tr("读秒次数："), SpinPeriods);
    for (QWidget* w :
         {static_cast<QWidget*>(SpinMinutes), static_cast<QWidget*>(SpinByoYomi), static_cast<QWidget*>(SpinPeriods)}) {
        // CheckTime starts unchecked and toggled is not raised for that, so the boxes are disabled
        // by hand here.
        w->setEnabled(false);
        connect(CheckTime, &QCheckBox::toggled, w, &QWidget::setEnabled);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("提出"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("按原设定"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

TGameSetup TChallengeDialog::Setup() const
{
    TGameSetup setup;
    setup.ProposerColour = ComboColour->currentIndex() == 1 ? 1 : 2;
    setup.Handicap = ComboHandicap->currentData().toInt();
    // Komi is counted in half points: 6.5 becomes 13 and -0.5 becomes -1. Rounding keeps a value
    // slightly below a whole number from being cut to the one beneath.
    setup.KomiHalves = static_cast<int>(std::lround(SpinKomi->value() * 2));
    setup.BoardSize = !FOfferBoards ? 19 : SelectedBoardSize(ComboSize);
    if (CheckTime->isChecked()) {
        setup.Time.MainSeconds = SpinMinutes->value() * 60;
        setup.Time.Periods = SpinPeriods->value();
        // Without periods the length of a period means nothing and is given as 0. The starting
        // values, once timed, give 1800 seconds, 3 periods and 30 seconds each.
        setup.Time.ByoYomiSeconds = setup.Time.Periods > 0 ? SpinByoYomi->value() : 0;
        // Neither main time nor periods: no clock at all.
        if (!setup.Time.Timed())
            setup.Time = {};
    }
    return setup;
}
