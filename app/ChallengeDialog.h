#pragma once

#include "net/GameControl.h"

#include <QCoreApplication>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

// The challenger's dialog before the first move of a network game: its colour, the handicap
// (none, or 2 to 9 stones), komi and time (none, or main time and byo-yomi periods), and the
// board when the ring master's program takes another than 19. What it gives is proposed to the
// ring master, who accepts or refuses.
class TChallengeDialog : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TChallengeDialog)

public:
    // offerBoards: the rival's program takes a board size, and the board is offered.
    explicit TChallengeDialog(bool offerBoards = false, QWidget* parent = nullptr);

    // The setup as the controls stand.
    TGameSetup Setup() const;

    QComboBox* ComboColour = nullptr;    // 执黑 / 执白
    QComboBox* ComboHandicap = nullptr;  // 不让子, 2子 .. 9子
    QDoubleSpinBox* SpinKomi = nullptr;  // in half points
    QCheckBox* CheckTime = nullptr;      // 限时
    QSpinBox* SpinMinutes = nullptr;     // main time
    QSpinBox* SpinByoYomi = nullptr;     // seconds of one period
    QSpinBox* SpinPeriods = nullptr;
    // 19路 / 13路 / 9路; hidden, and 19 taken, unless the boards were offered.
    QComboBox* ComboSize = nullptr;

private:
    bool FOfferBoards = false;
};
