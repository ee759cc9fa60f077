#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QString>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// How a game against the computer is set up; remembered between runs.
struct TEngineSettings {
    // GNU Go at Level, or the engine that CommandLine starts.
    bool GnuGo = true;
    QString CommandLine;
    int Level = 10;
    // The user's colour: 1 black, 2 white.
    int UserColour = 1;
    // The board's side: 19, 13 or 9.
    int BoardSize = 19;
    // 0 for an even game, else 2..9 stones at the fixed points.
    int Handicap = 0;
    double Komi = 7.5;
    QString PlayerName;
    // How long the engine may think about a move, in seconds; past it the engine is ended and
    // the game stops with a message.
    int MoveSeconds = 60;

    // The settings stored by Save, or these defaults (the player's name is the login name).
    static TEngineSettings Load();
    void Save() const;
    // The command line that starts the engine.
    QString EngineCommandLine() const;
};

// The small dialog of "人机对战": the engine, its level (GNU Go only), the user's colour, the
// board, the handicap, the komi, the time a move may take and the user's name.
class TEngineForm : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TEngineForm)

public:
    QComboBox* ComboEngine = nullptr;     // "GNU Go" or "其他引擎（命令行）"
    QLineEdit* EditCommand = nullptr;     // the other engine's command line
    QSpinBox* SpinLevel = nullptr;        // GNU Go's level, 1..10
    QComboBox* ComboColour = nullptr;     // "执黑", "执白"
    QComboBox* ComboSize = nullptr;       // "19路", "13路", "9路"
    QComboBox* ComboHandicap = nullptr;   // "不让子", "让2子" .. "让9子"
    QDoubleSpinBox* SpinKomi = nullptr;   // in steps of a half point
    QSpinBox* SpinMoveSeconds = nullptr;  // the seconds a move may take, 1..3600
    QLineEdit* EditName = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

    explicit TEngineForm(QWidget* parent = nullptr);

    // Shows settings in the controls, and the controls' values as settings.
    void SetSettings(const TEngineSettings& settings);
    TEngineSettings Settings() const;

private:
    void EngineChanged();
    void HandicapChanged();
    QLabel* PlacedLabel(const QString& caption, int top);
};
