#pragma once

#include "net/GameControl.h"

#include <QCoreApplication>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

// The challenger's dialog before the first move of a network game: its colour, the handicap
// (none, or 2 to 9 stones), komi and time (none, or main time and byo-yomi periods). What it
// gives is proposed to the ring master, who accepts or refuses.
class TChallengeDialog : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TChallengeDialog)

public:
    explicit TChallengeDialog(QWidget* parent = nullptr);

    // The setup as the controls stand.
    TGameSetup Setup() const;

    QComboBox* ComboColour = nullptr;    // 执黑 / 执白
    QComboBox* ComboHandicap = nullptr;  // 不让子, 2子 .. 9子
    QDoubleSpinBox* SpinKomi = nullptr;  // in half points
    QCheckBox* CheckTime = nullptr;      // 限时
    QSpinBox* SpinMinutes = nullptr;     // main time
    QSpinBox* SpinByoYomi = nullptr;     // seconds of one period
    QSpinBox* SpinPeriods = nullptr;
};
