#include "app/ChallengeDialog.h"
#include "app/MainWindow.h"
#include "app/NetPanel.h"
#include "net/Addresses.h"
#include "net/NetGo.h"
#include "net/OnlineIP.h"
#include "net/Sockets.h"
#include "record/Errors.h"
#include "ui/Prompt.h"
#include "ui/Settings.h"
#include "ui/WidgetText.h"
#include "view/BoardView.h"
#include "view/Coordinates.h"
#include "view/Tones.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <cstdlib>
#include <stdexcept>

// The network match: the window's side of a game between two machines. The ring master waits for
// a challenge and plays black; the challenger connects to a typed address and plays white.

namespace {

// Translated where they are shown.
const char* const Challenge = QT_TRANSLATE_NOOP("TForm1", "挑战");
const char* const RingMaster = QT_TRANSLATE_NOOP("TForm1", "擂主");
const char* const Disconnect = QT_TRANSLATE_NOOP("TForm1", "断线");
const char* const YourTurn = QT_TRANSLATE_NOOP("TForm1", "该你下...");
const char* const RivalsTurn = QT_TRANSLATE_NOOP("TForm1", "该对方下...");
const char* const NotSupported = QT_TRANSLATE_NOOP("TForm1", "对方的程序不支持此功能");
// How often the clocks of a timed game are brought forward.
constexpr int ClockStepMs = 200;

QString ColourName(int colour)
{
    return colour == TGoManager::White ? QCoreApplication::translate("TForm1", "白")
                                       : QCoreApplication::translate("TForm1", "黑");
}

QWidget* NetPanel(QWidget* parent, int x, int y, int width, int height)
{
    auto* panel = new QWidget(parent);
    panel->setGeometry(x, y, width, height);
    panel->hide();
    return panel;
}

template <typename Label = QLabel>
Label* PlainLabel(QWidget* parent, const QString& caption, int left, int top, int width)
{
    auto* label = new Label(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(caption);
    label->setGeometry(left, top, width, 15);
    return label;
}

}  // namespace

void TForm1::BuildNetworkPanel()
{
    NetGo1 = new TNetGo(this);
    NetLink1 = std::make_unique<TNetGoLink>(*NetGo1);
    NetGame1 = std::make_unique<TNetGame>(Game1, *NetLink1);
    NetGo1->OnLinkCreate = [this](TNetGo*) { RunReported([this] { NetGo1LinkCreate(); }); };
    NetGo1->OnConnecting = [this](TNetGo*) { RunReported([this] { NetGo1Connecting(); }); };
    NetGo1->OnNetPlay = [this](int x, int y) { HeldWhileStarting([this, x, y] { NetGo1NetPlay(x, y); }); };
    NetGo1->OnNetMessage = [this](const std::string& text) {
        HeldWhileStarting([this, text] { NetGo1NetMessage(text); });
    };
    NetGo1->OnNetCommand = [this](const std::string& text) {
        HeldWhileStarting([this, text] { NetGo1NetCommand(text); });
    };
    NetGo1->OnLinkClose = [this](TNetGo*) { HeldWhileStarting([this] { NetGo1LinkClose(); }); };
    NetGo1->OnRivalHello = [this](TNetGo*) { HeldWhileStarting([this] { NetRivalHello(); }); };
    NetGo1->OnRivalSilent = [this](TNetGo*) { HeldWhileStarting([this] { NetControlsUpdate(); }); };
    NetGo1->OnNetControl = [this](const TGameControl& control) {
        HeldWhileStarting([this, control] { NetGo1NetControl(control); });
    };
    NetGo1->OnControlRefused = [this](const std::string& line) {
        HeldWhileStarting([this, line] { NetSystemLine(Shown(line)); });
    };
    // The game's own lines are source texts of the translation; lines with the rival's words are
    // not found there and show as they are.
    NetGame1->OnSystemLine = [this](const std::string& line) {
        NetSystemLine(QCoreApplication::translate("TNetGame", Shown(line).toUtf8().constData()));
    };
    NetGame1->OnChanged = [this] { NetControlsUpdate(); };
    // A question runs a modal loop of its own, which must not run inside the link's notification.
    NetGame1->OnRivalAsks = [this](TNetAsk ask) {
        QTimer::singleShot(0, this, [this, ask] { RunReported([this, ask] { NetRivalAsks(ask); }); });
    };
    NetGo1->OnError = [this](TNetGo*, int code, const std::string& msg) {
        RunReported([&] { NetGo1Error(code, msg); });
    };

    OnlineIP1 = new TOnlineIP(this);
    OnlineIP1->SetEnabled(false);
    OnlineIP1->OnChanged = [this](TOnlineIP*) { RunReported([this] { OnlineIP1Changed(); }); };
    OnlineIP1->OnException = [](TOnlineIP*, const std::string& message) {
        ShowErrorReport(std::runtime_error(message));
    };

    Panel4 = NetPanel(this, 70, 10, 149, 270);
    Button22 = PlacedButton(Panel4, tr(Challenge), 0, 0, [this] { Button22Click(); });
    Button22->resize(74, 21);
    Button23 = PlacedButton(Panel4, tr("离开"), 75, 0, [this] { Button23Click(); });
    Button23->resize(74, 21);

    // Taller than the address controls need, to hold the port row below them.
    Panel6 = NetPanel(Panel4, 0, 26, 148, 155);
    // Two lines, so that a failure with its reason fits.
    Label2 = PlainLabel(Panel6, QString(), 3, 2, 145);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->resize(145, 30);
    Animate1 = new TAnimate(Panel6);
    Animate1->move(3, 33);
    Label5 = PlainLabel(Panel6, tr("本机IP地址："), 55, 35, 93);
    Label6 = PlainLabel<TNetLabel>(Panel6, QString(), 55, 51, 93);
    Label6->OnDblClick = [this](TNetLabel*) { RunReported([this] { Label6DblClick(); }); };
    Label7 = PlainLabel<TNetLabel>(Panel6, QString(), 55, 66, 93);
    Label7->OnDblClick = [this](TNetLabel*) { RunReported([this] { Label7DblClick(); }); };
    Label4 = PlainLabel(Panel6, tr("IP地址："), 3, 86, 145);
    Edit3 = new QLineEdit(Panel6);
    Edit3->setGeometry(3, 102, 141, 21);
    Edit3->setToolTip(tr("IPv4 或 IPv6 地址、主机名，可加 :端口，如 [fe80::1]:800"));
    LabelPort = PlainLabel(Panel6, tr("端口："), 3, 133, 40);
    EditPort = new QLineEdit(Panel6);
    EditPort->setGeometry(44, 130, 60, 21);
    EditPort->setText(QString::number(TSettings().Number(TSettings::Port, 800, 1, 65535)));
    NetGo1->SetPort(EditPort->text().toStdString());
    connect(EditPort, &QLineEdit::editingFinished, this, [this] { RunReported([this] { EditPortChanged(); }); });

    Panel5 = NetPanel(Panel4, 0, 26, 147, 241);
    Label1 = PlainLabel(Panel5, tr("信息窗口："), 3, 0, 141);
    Memo1 = new QPlainTextEdit(Panel5);
    Memo1->setGeometry(3, 16, 141, 90);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Edit2 = new QLineEdit(Panel5);
    Edit2->setGeometry(3, 108, 123, 22);
    Button24 = PlacedButton(Panel5, QString(), 126, 108, [this] { Button24Click(); });
    Button24->resize(19, 22);
    Button24->setIcon(Button24->style()->standardIcon(QStyle::SP_ArrowRight));
    CheckBox4 = new QCheckBox(tr("对方落子时声音提醒"), Panel5);
    CheckBox4->setGeometry(3, 132, 144, 16);
    CheckBox4->setChecked(true);
    Label3 = PlainLabel(Panel5, QString(), 3, 149, 141);
    const auto gameButton = [this](const QString& caption, int left, int top, std::function<void()> handler) {
        QPushButton* button = PlacedButton(Panel5, caption, left, top, std::move(handler));
        button->resize(70, 21);
        return button;
    };
    ButtonPass = gameButton(tr("停一手"), 3, 166, [this] { NetGame1->UserPass(); });
    ButtonResign = gameButton(tr("认输"), 75, 166, [this] {
        if (Prompt().MessageBox(this, tr("确实要认输吗？"), tr("认输"), TPromptIcon::Question, TPromptButtons::YesNo)
            == IdYes)
            NetGame1->UserResign();
    });
    ButtonUndo = gameButton(tr("悔棋"), 3, 188, [this] { NetGame1->AskUndo(); });
    ButtonCount = gameButton(tr("计算"), 75, 188, [this] { NetButtonCountClick(); });
    LabelClocks = PlainLabel(Panel5, QString(), 3, 211, 141);
    LabelClocks->resize(141, 30);
    LabelClocks->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    NetClockTimer = new QTimer(this);
    NetClockTimer->setInterval(ClockStepMs);
    connect(NetClockTimer, &QTimer::timeout, this, [this] {
        static_assert(ClockStepMs > 0);
        RunReported([this] {
            NetGame1->Tick(FNetClockStep.restart());
            NetControlsUpdate();
        });
    });
    NetControlsUpdate();
}

void TForm1::NetSystemLine(const QString& line)
{
    // Grey and set in brackets, so that no chat line can pass for one of the program's own.
    Memo1->appendHtml(tr("<span style=\"color:#707070\">【%1】</span>").arg(line.toHtmlEscaped()));
}

void TForm1::NetControlsUpdate()
{
    if (ButtonPass == nullptr)
        return;
    const TNetGame& net = *NetGame1;
    const bool extended = net.Linked() && net.Extended();
    const bool quiet = net.Asked() == TNetAsk::None && net.RivalAsked() == TNetAsk::None;
    const bool playing = net.Linked() && !net.Over() && !net.Counting() && quiet;
    ButtonPass->setEnabled(extended && playing && net.NetTurn == 1);
    ButtonResign->setEnabled(extended && net.Linked() && !net.Over());
    ButtonUndo->setEnabled(extended && playing && Game1.Record.MoveCount > 0);
    ButtonCount->setEnabled(extended && ((playing) || (net.Counting() && !net.Over())));
    ButtonCount->setText(net.Counting() ? tr("同意") : tr("计算"));
    // Said only once the rival had its time to say hello: a rival of this program says it at once.
    for (QPushButton* b : {ButtonPass, ButtonResign, ButtonUndo, ButtonCount})
        b->setToolTip(net.Linked() && NetGo1->RivalSilent() ? tr(NotSupported) : QString());

    if (net.Linked()) {
        // The status line follows the board's state, which stays counted after the game's end.
        SetStatusText(0, net.Over() ? tr("对局结束") : net.Counting() ? tr("计算中...") : tr("游戏中..."));
        if (net.LinkLost())
            Label3->setText(tr("已断线，对局结束"));
        else if (net.Over())
            Label3->setText(tr("对局结束：%1").arg(Shown(Game1.Record.ResultText)));
        else if (net.Counting())
            Label3->setText(tr("计算中：点选死子"));
        else if (!quiet)
            Label3->setText(tr("等待答复..."));
        else
            Label3->setText(net.NetTurn == 1 ? tr(YourTurn) : tr(RivalsTurn));
    }
    const bool timed = net.Linked() && net.Setup().Time.Timed();
    if (timed) {
        const auto line = [&](int colour) {
            const std::string& name = colour == TGoManager::Black ? Game1.Record.PlayerBlack : Game1.Record.PlayerWhite;
            return QStringLiteral("%1 %2  %3")
                .arg(ColourName(colour), Shown(name), QString::fromStdString(net.Clock(colour).Text()));
        };
        LabelClocks->setText(line(TGoManager::Black) + QLatin1Char('\n') + line(TGoManager::White));
    } else {
        LabelClocks->clear();
    }
    const bool running = timed && !net.Over() && !net.Counting();
    if (running && !NetClockTimer->isActive()) {
        FNetClockStep.start();
        NetClockTimer->start();
    } else if (!running) {
        NetClockTimer->stop();
    }
}

void TForm1::NetButtonCountClick()
{
    if (NetGame1->Counting())
        NetGame1->UserAgree();
    else
        NetGame1->AskCount();
}

void TForm1::NetRivalHello()
{
    NetControlsUpdate();
    // The challenger proposes the game's setup before the first move; the dialog runs its own
    // loop, so not inside the link's notification.
    if (NetGo1->IsServer || !NetGame1->Linked() || Game1.Record.MoveCount != 0)
        return;
    QTimer::singleShot(0, this, [this] {
        RunReported([this] {
            if (!NetGame1->Linked() || NetGame1->Over() || Game1.Record.MoveCount != 0)
                return;
            TChallengeDialog dialog(NetGo1->RivalHas(BoardSizeFeature), this);
            if (Prompt().ShowModal(dialog) == QDialog::Accepted)
                NetGame1->ProposeSetup(dialog.Setup());
        });
    });
}

void TForm1::NetGo1NetControl(const TGameControl& control)
{
    const int moves = Game1.Record.MoveCount;
    NetGame1->RivalControl(control);
    if (control.Kind == TControlKind::Pass && Game1.Record.MoveCount > moves && CheckBox4->isChecked())
        PlayCue(cueOpponentMove);
    NetControlsUpdate();
}

void TForm1::NetRivalAsks(TNetAsk ask)
{
    if (NetGame1->RivalAsked() != ask)
        return;
    const auto yes = [this](const QString& text, const QString& caption) {
        return Prompt().MessageBox(this, text, caption, TPromptIcon::Question, TPromptButtons::YesNo) == IdYes;
    };
    switch (ask) {
    case TNetAsk::Undo:
        NetGame1->AnswerUndo(yes(tr("对方请求悔棋，同意吗？"), tr("悔棋")));
        break;
    case TNetAsk::Count:
        NetGame1->AnswerCount(yes(tr("对方请求计算胜负，同意吗？"), tr("计算")));
        break;
    case TNetAsk::Setup: {
        const TGameSetup& s = NetGame1->RivalSetup();
        // One sentence, its parts said by the setup's terms that apply.
        const QString colour = s.ProposerColour == 1 ? tr("对方执黑") : tr("对方执白");
        const QString komi = QString::fromStdString(KomiText(s.KomiHalves));
        const QString handicap = QString::number(s.Handicap);
        const QString main = QString::number(s.Time.MainSeconds / 60);
        const QString byoYomi = QString::number(s.Time.ByoYomiSeconds);
        const QString periods = QString::number(s.Time.Periods);
        QString text;
        if (s.Handicap > 0 && s.Time.Timed())
            text = tr("对方提出对局设定：%1，黑先放%2子，贴%3目，基本时间%4分钟，读秒%5秒×%6次。同意吗？")
                       .arg(colour, handicap, komi, main, byoYomi, periods);
        else if (s.Handicap > 0)
            text = tr("对方提出对局设定：%1，黑先放%2子，贴%3目。同意吗？").arg(colour, handicap, komi);
        else if (s.Time.Timed())
            text = tr("对方提出对局设定：%1，贴%2目，基本时间%3分钟，读秒%4秒×%5次。同意吗？")
                       .arg(colour, komi, main, byoYomi, periods);
        else
            text = tr("对方提出对局设定：%1，贴%2目。同意吗？").arg(colour, komi);
        NetGame1->AnswerSetup(yes(text, tr("对局设定")));
        break;
    }
    case TNetAsk::None:
        break;
    }
}

void TForm1::HeldWhileStarting(std::function<void()> event)
{
    if (FNetStarting)
        FNetHeld.push_back(std::move(event));
    else
        RunReported(event);
}

void TForm1::ResizeForNetworkPanel(int direction)
{
    const int wider = direction * (Panel4->width() - Panel2->width());
    const int target = width() + wider;
    FColumnExtra += wider;
    setMinimumSize(minimumWidth() + wider, minimumHeight());
    if (isMaximized() || isFullScreen()) {
        PlaceBesideBoard();
        return;
    }
    resize(target, height());
    QScreen* shown = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (shown != nullptr)
        move((shown->geometry().width() - frameGeometry().width()) / 2, y());
    PlaceBesideBoard();
}

void TForm1::Button19Click()
{
    if (Game1.Mode == gmNetwork)
        return;
    if (CheckSave() != IdNo)
        return;
    // A network game is a new game, as after "新游戏".
    Go1->NewGame();
    ForgetFile();
    ShowInColumn(Panel4);
    ResizeForNetworkPanel(1);
    NetGame1->Enter();
    OnlineIP1->SetEnabled(true);
    StartServerListen();
}

// The port of what was typed: a whole number 1..65535.
static std::string PortText(const QString& text)
{
    const int port = WholeNumber(text.trimmed());
    if (port < 1 || port > 65535)
        throw EConvertError(
            QCoreApplication::translate("TForm1", "端口 %1 不在 1 到 65535 之间").arg(port).toStdString());
    return std::to_string(port);
}

void TForm1::EditPortChanged()
{
    const std::string port = PortText(EditPort->text());
    EditPort->setText(QString::fromStdString(port));
    TSettings().SetNumber(TSettings::Port, std::stoi(port));
    if (port == NetGo1->Port())
        return;
    NetGo1->SetPort(port);
    // A ring master waiting on the old port waits on the new one.
    if (NetGame1->State == nsWaiting && NetGo1->IsServer) {
        NetGo1->Close();
        StartServerListen();
    }
}

void TForm1::NetGo1Connecting()
{
    if (NetGame1->State == nsChallenging)
        Label2->setText(tr("正在挑战擂主..."));
}

void TForm1::StartServerListen()
{
    NetGame1->Wait();
    Label2->setToolTip(QString());
    Panel6->show();
    Label2->setText(tr("正在接受挑战..."));
    Animate1->SetActive(true);
    Button22->setText(tr(Challenge));
    Panel5->hide();
    NetGo1->Open(true);
}

void TForm1::StartClientLink(const std::string& port)
{
    NetGame1->Challenge();
    NetGo1->Client->Port = port.empty() ? NetGo1->Port() : port;
    Panel5->hide();
    Label2->setText(tr("正在挑战擂主..."));
    Button22->setText(tr(RingMaster));
    NetGo1->Open(false);
}

void TForm1::Button22Click()
{
    switch (NetGame1->State) {
    case nsLinked:
        NetGo1->Close();
        Button23->setEnabled(true);
        Panel6->hide();
        StartServerListen();
        break;
    case nsChallenging:
        StartServerListen();
        break;
    case nsWaiting: {
        const THostPort rival = SplitHostPort(Edit3->text().toStdString(), NetGo1->Port());
        // A port typed after the address is this challenge's only; the ring master's stays.
        const std::string port = PortText(QString::fromStdString(rival.Port));
        NetGo1->RivalIPAddress = rival.Host;
        StartClientLink(port);
        // A host name is looked up first, which may take a while; the window goes on meanwhile.
        if (!IsNumericAddress(rival.Host) && NetGo1->Client->State == wsConnecting && NetGo1->Client->Handle < 0)
            Label2->setText(tr("正在查找地址…"));
        break;
    }
    default:
        break;
    }
}

void TForm1::Button23Click()
{
    NetGo1->Close();
    OnlineIP1->SetEnabled(false);
    Animate1->SetActive(false);
    Panel4->hide();
    ShowButtonColumn();
    ResizeForNetworkPanel(-1);
    NetGame1->Leave();
    NetClockTimer->stop();
}

void TForm1::NetGo1LinkCreate()
{
    // The rival is already there: the game starts whatever the answer, also after a save that
    // failed (which is reported). The question runs its own loop, so the rival may move or write
    // meanwhile: that is held until the game stands. A newer link made meanwhile has started its
    // own game, and what the older one sent is dropped.
    const std::uint32_t serial = ++FNetLinkSerial;
    FNetStarting = true;
    FNetHeld.clear();
    try {
        CheckSave();
    } catch (const std::exception& error) {
        ShowErrorReport(error);
    }
    if (serial != FNetLinkSerial)
        return;
    // The name the user gave in an earlier network game is the own side's, and the rival is told.
    NetGame1->LinkMade(ToGb18030(TSettings().Text(TSettings::PlayerName)));
    ForgetFile();
    Button22->setText(tr(Disconnect));
    Button23->setEnabled(false);
    Panel5->move(Panel5->x(), Panel6->y());
    Panel5->show();
    Panel6->hide();
    Animate1->SetActive(false);
    Memo1->clear();
    Memo1->appendPlainText(tr("---==开局==---"));
    if (NetGo1->IsServer) {
        Label3->setText(tr(YourTurn));
        Memo1->appendPlainText(tr("你执黑，先下..."));
    } else {
        Label3->setText(tr(RivalsTurn));
        Memo1->appendPlainText(tr("你执白，对方先下..."));
    }
    Memo1->appendPlainText(QString());
    Memo1->appendPlainText(tr("请告诉对方你的姓名"));
    NetControlsUpdate();

    FNetStarting = false;
    std::vector<std::function<void()>> held;
    held.swap(FNetHeld);
    for (const std::function<void()>& event : held)
        RunReported(event);
}

void TForm1::NetGo1Click()
{
    if (NetGame1->UserClicked(Go1->HoverCol, Go1->HoverRow))
        NetControlsUpdate();
}

void TForm1::NetGo1NetPlay(int x, int y)
{
    const TRivalMove move = NetGame1->RivalPlayed(x, y);
    if (move == TRivalMove::Ignored)
        return;
    if (move == TRivalMove::Refused) {
        // The turn passes back all the same, so the game can go on; the user learns why the
        // board did not change.
        Memo1->appendPlainText(tr("对方的落子无法下：坐标%1").arg(PointName(x, y, Coordinates, Game1.Rules.Size)));
    }
    NetControlsUpdate();
    if (CheckBox4->isChecked())
        PlayCue(cueOpponentMove);
}

void TForm1::Button24Click()
{
    const QString text = Edit2->text();
    if (text.isEmpty())
        return;
    NetGo1->SendMessage(ToGb18030(text));
    Memo1->appendPlainText(NetSpeaker(NetGame1->OwnColour()) + text);
    Edit2->clear();
}

QString TForm1::NetSpeaker(int colour) const
{
    const std::string& name = colour == TGoManager::Black ? Game1.Record.PlayerBlack : Game1.Record.PlayerWhite;
    return name.empty() ? tr("%1：", "speaker of a chat line: colour").arg(ColourName(colour))
                        : tr("%1 %2：", "speaker of a chat line: colour, name").arg(ColourName(colour), Shown(name));
}

void TForm1::NetGo1NetMessage(const std::string& messageStr)
{
    Memo1->appendPlainText(NetSpeaker(3 - NetGame1->OwnColour()) + Shown(messageStr));
}

void TForm1::NetInfoAfter(TGoInOut& copy)
{
    // The dialog ran its own loop while the link went on: the rival's name is the board's, which
    // holds any name the rival sent meanwhile; only the user's own name is sent.
    if (!NetGame1->InfoEdited(copy))
        return;
    const std::string& own = NetGame1->OwnColour() == TGoManager::Black ? copy.PlayerBlack : copy.PlayerWhite;
    TSettings().SetText(TSettings::PlayerName, Shown(own));
}

void TForm1::NetGo1NetCommand(const std::string& command)
{
    NetGame1->RivalNamed(command);
}

void TForm1::NetGo1LinkClose()
{
    NetSystemLine(tr("对方已经断线！"));
    NetGame1->Lost();
}

void TForm1::NetGo1Error(int error, const std::string& msg)
{
    // A rival that takes nothing of what is sent: the link closes (the loss line follows).
    if (error == 10055 && NetGame1->Linked()) {
        Memo1->appendPlainText(tr("对方没有接收数据，连接已断开：%1(%2)").arg(QString::fromStdString(msg)).arg(error));
        return;
    }
    // A ring master whose port could not be opened is told: it is not waiting at all. Other
    // failures show as a link that does not come or is lost.
    if (!NetGo1->IsServer || NetGame1->State != nsWaiting || NetGo1->Server->State == wsListening)
        return;
    Animate1->SetActive(false);
    const int port = std::atoi(NetGo1->Port().c_str());
    if (error != 10013 || port <= 0 || port >= 1024) {
        Label2->setText(tr("无法接受挑战：%1(%2)").arg(QString::fromStdString(msg)).arg(error));
        return;
    }
    // Only a privileged program may listen below 1024: say what to do, and offer a port that
    // anybody may use, for the user to confirm.
    const QString advice = tr("无法在端口%1上等待挑战：该端口需要管理员权限。请在“端口”中改用1024以上的端口"
                              "（对方也须使用该端口），或安装软件包（它允许本程序使用端口%1）。")
                               .arg(port);
    Label2->setText(tr("无法在端口%1上等待挑战：该端口需要管理员权限。").arg(port));
    Label2->setToolTip(advice);
    EditPort->setText(QStringLiteral("8000"));
    EditPort->setFocus();
    EditPort->selectAll();
    // The listen failed inside the link's call: the message box comes after it.
    QTimer::singleShot(0, this, [this, advice] {
        Prompt().MessageBox(this, advice, tr("网络对战"), TPromptIcon::Warning, TPromptButtons::Ok);
    });
}

void TForm1::OnlineIP1Changed()
{
    std::string a = NetGo1->IPAddress();
    std::string b = OnlineIP1->IP();
    if (a.empty())
        a = b;
    if (a == b)
        b.clear();
    Label6->setText(QString::fromStdString(a));
    Label7->setText(QString::fromStdString(b));
    OnlineIP1->SetEnabled(false);
}

void TForm1::Label6DblClick()
{
    if (!Label6->text().isEmpty())
        Edit3->setText(Label6->text());
}

void TForm1::Label7DblClick()
{
    if (!Label7->text().isEmpty())
        Edit3->setText(Label7->text());
}
