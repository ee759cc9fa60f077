#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Set by the OK button of the game information dialog; TSgfEdit::Execute clears it before the
// dialog is shown and reads it afterwards.
extern bool InfoAccepted;

// The game information form: sixteen labelled boxes in two columns and OK/Cancel. It only holds
// the texts; TSgfEdit fills it from a record and takes the texts back.
class TEditSgfInfo : public QDialog {
    Q_OBJECT

public:
    QLineEdit* EditGameName = nullptr;
    QLineEdit* EditPlace = nullptr;
    QLineEdit* EditBlackPalyer = nullptr;
    QLineEdit* EditWhitePalyer = nullptr;
    QLineEdit* EditBlackRank = nullptr;
    QLineEdit* EditWhiteRank = nullptr;
    QLineEdit* EditBlackUTime = nullptr;
    QLineEdit* EditWhiteUTime = nullptr;
    QLineEdit* EditCount = nullptr;
    QLineEdit* EditResult = nullptr;
    QLineEdit* EditDate = nullptr;
    QLineEdit* Edit1Time = nullptr;
    QLineEdit* EditRound = nullptr;
    QLineEdit* Edit1Komi = nullptr;
    QLineEdit* Edit1Source = nullptr;
    QLineEdit* Edit1User = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    explicit TEditSgfInfo(QWidget* parent = nullptr);

    // "确  定": sets InfoAccepted and closes the form.
    void Button1Click();
    // "取  消": closes the form.
    void Button2Click();

private:
    QLineEdit* PlacedBox(const QString& caption, int labelX, int boxX, int top, int width);
};
