/*
 * Connects the main window with the game logic in Game and the engine behind Engine1.
 * Button21Click asks for the setup, prepares the board and starts the game; the panel's buttons
 * then pass the user's wishes to Game. Results come back through the callbacks set in the
 * constructor, which update the window, play a sound or show a message. When Game reports the end
 * through OnEnded, LeavePanel restores the normal button column.
 */
#include "app/EngineMatch.h"

#include "app/MainWindow.h"
#include "gtp/GtpEngine.h"
#include "record/Gb18030.h"
#include "ui/Prompt.h"
#include "ui/WidgetText.h"
#include "view/BoardView.h"
#include "view/Tones.h"

#include <QDate>
#include <QFileInfo>
#include <QPushButton>

#include <functional>
#include <sstream>

// Playing the computer: the user plays one colour by clicking as in a local game, the engine the
// other through GTP. Nothing waits for the engine: its answers arrive as events, and while it
// thinks the board ignores clicks.

namespace {

constexpr int ButtonWidth = 66;
constexpr int ButtonHeight = 21;
const char* const MatchCaption = QT_TRANSLATE_NOOP("TEngineMatch", "人机对战");

// The stream drops trailing zeros, so 7.5 gives "7.5" and 6.0 gives "6".
std::string KomiText(double komi)
{
    std::ostringstream text;
    text << komi;
    return text.str();
}

QPushButton* PlacedButton(QObject* owner, QWidget* panel, const QString& caption, int top,
                          std::function<void()> handler)
{
    auto* button = new QPushButton(caption, panel);
    button->setGeometry(0, top, ButtonWidth, ButtonHeight);
    button->setAutoDefault(false);
    // With owner as the context the connection ends when owner is destroyed, so a handler that
    // captured it is not called afterwards.
    QObject::connect(button, &QPushButton::clicked, owner, [handler = std::move(handler)] { RunReported(handler); });
    return button;
}

}  // namespace

TEngineMatch::TEngineMatch(TForm1& form) : QObject(&form), Form(form), Game(form.Game1, Engine1, Judge1)
{
    Panel9 = new QWidget(&Form);
    Button25 = PlacedButton(this, Panel9, tr("停一手"), 1, [this] { Button25Click(); });
    Button26 = PlacedButton(this, Panel9, tr("悔棋"), 22, [this] { Button26Click(); });
    Button27 = PlacedButton(this, Panel9, tr("认输"), 43, [this] { Button27Click(); });
    Button28 = PlacedButton(this, Panel9, tr("保存"), 77, [this] { Form.Button1Click(); });
    Button29 = PlacedButton(this, Panel9, tr("离开"), 111, [this] { Button29Click(); });
    Panel9->hide();

    Game.OnStatus = [this](const std::string& text) {
        // Game passes untranslated source text; it is looked up here under the context
        // "TEngineGame" and not this class's own.
        Form.SetStatusText(1, QCoreApplication::translate("TEngineGame", text.c_str()));
    };
    Game.OnFirstTurn = [this] { Form.Go1ImageChange(); };
    Game.OnEngineMoved = [] { PlayCue(cueOpponentMove); };
    Game.OnEnded = [this] { LeavePanel(); };
    Game.OnFailed = [this](const std::string& message) {
        Prompt().MessageBox(&Form, QString::fromStdString(message), tr(MatchCaption), TPromptIcon::Error,
                            TPromptButtons::Ok);
    };
    // The title and the result are refreshed whoever resigned. Only the engine's resignation needs
    // a message, since the user has just confirmed their own in Button27Click.
    Game.OnResigned = [this](bool engineResigned) {
        Form.DisplayTitle();
        Form.ShowGameOver();
        if (engineResigned)
            Prompt().MessageBox(&Form, tr("电脑认输，你赢了。"), tr(MatchCaption), TPromptIcon::Information,
                                TPromptButtons::Ok);
    };
    Game.OnCountWanted = [this] { Form.Button5Click(); };
    Game.OnDeadMarked = [this] { Form.DeadMarked = true; };
    // The events arrive from the engine's process, outside any handler of the window: a failure
    // in one is reported like a button's.
    auto reported = [](auto& handler) {
        // Wraps the handler already in place, so this must come after the handlers are set: a
        // later assignment would drop the wrapper. The old handler is captured by copy, because a
        // reference would make the wrapper call itself.
        handler = [inner = handler](auto... values) { RunReported([&] { inner(values...); }); };
    };
    reported(Engine1.OnReady);
    reported(Engine1.OnMove);
    reported(Engine1.OnPass);
    reported(Engine1.OnResign);
    reported(Engine1.OnError);
}

TEngineMatch::~TEngineMatch() = default;

// Tests only the program part of the command line, without starting it: it must name an executable
// file. An empty program counts as not available.
bool TEngineMatch::EngineAvailable(const TEngineSettings& settings)
{
    const std::string program = EngineProgram(settings.EngineCommandLine().toStdString());
    return !program.empty() && QFileInfo(QString::fromStdString(program)).isExecutable();
}

void TEngineMatch::Button21Click()
{
    // Only IdNo from CheckSave lets a new game begin; with any other answer the board stays as it
    // is.
    if (Playing() || Form.CheckSave() != IdNo)
        return;
    TEngineForm dialog(&Form);
    dialog.SetSettings(TEngineSettings::Load());
    if (Prompt().ShowModal(dialog) != QDialog::Accepted)
        return;
    Settings = dialog.Settings();
    // Saved before the engine is started, so the choices are remembered even if the start fails.
    Settings.Save();

    Form.Go1->NewGame(Settings.BoardSize);
    Form.ForgetFile();
    Form.ShowInColumn(Panel9);
    TEngineGameSetup setup;
    setup.CommandLine = Settings.EngineCommandLine().toStdString();
    setup.UserColour = Settings.UserColour;
    setup.Handicap = Settings.Handicap;
    setup.Komi = KomiText(Settings.Komi);
    setup.Date = ToGb18030(QDate::currentDate().toString(Qt::ISODate));
    setup.UserName = ToGb18030(Settings.PlayerName);
    setup.GnuGo = Settings.GnuGo;
    // The setting is in seconds and the engine's limit in milliseconds: 60 becomes 60000, and the
    // dialog's maximum of 3600 becomes 3600000, well within an int.
    Engine1.Engine.MoveTimeoutMs = Settings.MoveSeconds * 1000;
    // Comes last, because the callbacks it may lead to act on the board and panel prepared above.
    Game.Start(setup);
}

void TEngineMatch::Button25Click()
{
    Game.UserPassed();
}

void TEngineMatch::Button26Click()
{
    Game.UserTookBack();
}

void TEngineMatch::Button27Click()
{
    if (!Playing())
        return;
    const int answer =
        Prompt().MessageBox(&Form, tr("确定认输吗？"), tr(MatchCaption), TPromptIcon::Question, TPromptButtons::YesNo);
    if (answer != IdYes)
        return;
    Game.UserResigned();
}

void TEngineMatch::Button29Click()
{
    // The panel is not hidden here; that is left to LeavePanel, which runs on OnEnded.
    Game.Leave();
}

void TEngineMatch::LeavePanel()
{
    Form.ShowButtonColumn();
    Form.Go1ImageChange();
}

void TEngineMatch::MarkDeadStones()
{
    // Reads the stored settings and not the Settings member, which is filled only once a match has
    // been set up in this run. If the stored engine cannot be run, Game gets an empty command
    // line.
    const TEngineSettings settings = TEngineSettings::Load();
    Game.MarkDeadStones(EngineAvailable(settings) ? settings.EngineCommandLine().toStdString() : std::string());
}
