#include "net/NetGo.h"

#include "record/Gb18030.h"

#include <QCoreApplication>

#include <utility>

namespace {

constexpr char PlayHead[] = "/PL\x07";
constexpr char MessageHead[] = "/MS\x07";
constexpr char CommandHead[] = "/CM\x07";
constexpr char ControlHead[] = "/GC\x07";
constexpr std::size_t HeadSize = 4;
constexpr std::size_t npos = std::string::npos;

const char* const Heads[] = {PlayHead, MessageHead, CommandHead, ControlHead};
const TNetGoKind HeadKinds[] = {TNetGoKind::Play, TNetGoKind::Message, TNetGoKind::Command, TNetGoKind::Control};

// The kind of the head at Data[At]; false when no whole head stands there.
bool HeadAt(const std::string& data, std::size_t at, TNetGoKind* kind = nullptr)
{
    if (at > data.size() || data.size() - at < HeadSize)
        return false;
    for (int i = 0; i < 4; ++i) {
        if (data.compare(at, HeadSize, Heads[i], HeadSize) == 0) {
            if (kind)
                *kind = HeadKinds[i];
            return true;
        }
    }
    return false;
}

// The position of the first whole head at or after From; npos when there is none.
std::size_t FindHead(const std::string& data, std::size_t from)
{
    for (std::size_t at = data.find('/', from); at != npos; at = data.find('/', at + 1))
        if (HeadAt(data, at))
            return at;
    return npos;
}

// How many bytes at the end of Data[From..] could be the start of a head cut by the read.
std::size_t HeadPrefixTail(const std::string& data, std::size_t from)
{
    for (std::size_t len = HeadSize - 1; len > 0; --len) {
        if (data.size() < from + len)
            continue;
        const std::size_t at = data.size() - len;
        for (const char* head : Heads)
            if (data.compare(at, len, head, len) == 0)
                return len;
    }
    return 0;
}

bool BoardLetter(unsigned char c)
{
    return c >= 'a' && c <= 's';
}

}  // namespace

void TNetGoFramer::Reset()
{
    FPending.clear();
    FOpen = false;
}

void TNetGoFramer::TakeBody(TNetGoKind kind, const std::string& data, std::size_t from, std::size_t next, bool full,
                            std::vector<TNetGoMessage>& out)
{
    std::size_t end = next == npos ? data.size() : next;
    if (next == npos && full) {
        // The read was cut: the text goes on in the next block, and its last bytes may be the
        // start of the next message's head.
        const std::size_t keep = HeadPrefixTail(data, from);
        FPending = data.substr(data.size() - keep);
        end -= keep;
        FOpen = true;
        FOpenKind = kind;
    }
    TNetGoMessage m;
    m.Kind = kind;
    m.Body = data.substr(from, end - from);
    out.push_back(std::move(m));
}

void TNetGoFramer::KeepHeadStart(const std::string& data, std::size_t from)
{
    // A full read may stop inside the head of the next message.
    FPending = data.substr(data.size() - HeadPrefixTail(data, from));
}

std::vector<TNetGoMessage> TNetGoFramer::Feed(const std::string& block)
{
    std::vector<TNetGoMessage> out;
    const bool full = block.size() >= BlockSize;

    TNetGoKind heldKind{};
    if (FPending.size() >= HeadSize && HeadAt(FPending, 0, &heldKind) && HeadAt(block, 0)) {
        // A held head whose body did not follow: a short move is dropped, a text is empty.
        if (heldKind != TNetGoKind::Play)
            out.push_back({heldKind, FPending.substr(HeadSize), 0, 0});
        FPending.clear();
    }
    const std::string data = FPending + block;
    FPending.clear();
    const bool open = FOpen;
    const TNetGoKind openKind = FOpenKind;
    FOpen = false;

    std::size_t at = 0;
    if (!HeadAt(data, 0)) {
        // No head first: the rest of a text cut at the last full read, or bytes of no message.
        const std::size_t next = FindHead(data, 0);
        if (open && next != 0)
            TakeBody(openKind, data, 0, next, full, out);
        else if (next == npos && full)
            KeepHeadStart(data, 0);
        at = next;
    }
    while (at != npos && at < data.size()) {
        TNetGoKind kind{};
        HeadAt(data, at, &kind);
        const std::size_t body = at + HeadSize;
        if (kind == TNetGoKind::Play) {
            if (data.size() - body < 2) {
                if (full)
                    FPending = data.substr(at);
                break;
            }
            const auto cx = static_cast<unsigned char>(data[body]);
            const auto cy = static_cast<unsigned char>(data[body + 1]);
            if (BoardLetter(cx) && BoardLetter(cy))
                out.push_back({TNetGoKind::Play, {}, cx - 'a', cy - 'a'});
            at = FindHead(data, body + 2);
            if (at == npos && full)
                KeepHeadStart(data, body + 2);
            continue;
        }
        const std::size_t next = FindHead(data, body);
        if (next == npos && full && body == data.size()) {
            FPending = data.substr(at);
            break;
        }
        TakeBody(kind, data, body, next, full, out);
        at = next;
    }
    return out;
}

TNetGo::TNetGo(QObject* owner) : QObject(owner)
{
    auto error = [this](TCustomWSocket*, int code, const std::string& msg) {
        if (OnError)
            OnError(this, code, msg);
    };
    Server = new TTCPServer(this);
    Server->OnAccept = [this](TCustomWSocket*, int socket) { LinkMade(socket); };
    Server->OnData = [this](TCustomWSocket*, int socket) { DataArrived(socket); };
    Server->OnClose = [this](TCustomWSocket*, int socket) { LinkLost(socket); };
    Server->OnError = error;
    Server->Port = FPort;
    FIPAddress = Server->LocalIP();

    Client = new TTCPClient(this);
    Client->OnConnect = [this](TCustomWSocket*, int socket) { LinkMade(socket); };
    Client->OnData = [this](TCustomWSocket*, int socket) { DataArrived(socket); };
    Client->OnClose = [this](TCustomWSocket*, int socket) { LinkLost(socket); };
    Client->OnError = error;
    Client->OnConnecting = [this](TCustomWSocket*) {
        if (OnConnecting)
            OnConnecting(this);
    };
    Client->Port = FPort;
    FHelloTimer.setSingleShot(true);
    connect(&FHelloTimer, &QTimer::timeout, this, [this] {
        if (Linked && !FHelloSent)
            SayHello();
    });
    FHelloWaitTimer.setSingleShot(true);
    connect(&FHelloWaitTimer, &QTimer::timeout, this, [this] {
        if (!Linked || FRivalHello)
            return;
        FRivalSilent = true;
        if (OnRivalSilent)
            OnRivalSilent(this);
    });
}

TNetGo::~TNetGo()
{
    // The components must not call back into a link that is going away, nor into its owner:
    // what the close reports (bytes left unsent) is not told.
    for (TCustomWSocket* c : {static_cast<TCustomWSocket*>(Server), static_cast<TCustomWSocket*>(Client)})
        c->OnError = nullptr;
    Server->OnAccept = Server->OnData = Server->OnClose = nullptr;
    Client->OnConnect = Client->OnData = Client->OnClose = nullptr;
    Client->OnConnecting = nullptr;
    Close();
    delete Server;
    delete Client;
}

void TNetGo::SetPort(const std::string& port)
{
    FPort = port;
    Server->Port = port;
    Client->Port = port;
}

void TNetGo::Open(bool asServer)
{
    // A ring master whose listen failed may try again.
    if (Active && asServer == IsServer && (!asServer || Server->State == wsListening))
        return;
    Close();
    IsServer = asServer;
    Active = true;
    if (IsServer) {
        Server->Listen();
        if (Server->State == wsListening && OnDoLoop)
            OnDoLoop(this);
    } else {
        Client->Host = RivalIPAddress;
        Client->Connect();
    }
}

void TNetGo::Close()
{
    // Also after a link loss, when the ring master still listens or a newer rival is linked.
    if (Linked && IsServer)
        Server->Disconnect(RivalSocket);
    Server->Close();
    Client->Close();
    RivalSocket = -1;
    Linked = false;
    Active = false;
    FFramer.Reset();
    FHelloSent = FRivalHello = FRivalSilent = false;
    FRivalFeatures.clear();
    FHelloTimer.stop();
    FHelloWaitTimer.stop();
}

void TNetGo::SendPlay(int x, int y)
{
    std::string data = PlayHead;
    data += static_cast<char>(97 + x);
    data += static_cast<char>(97 + y);
    SendText(data);
}

void TNetGo::SendMessage(const std::string& text)
{
    SendText(MessageHead + text);
}

void TNetGo::SendCommand(const std::string& command)
{
    SendText(CommandHead + command);
}

void TNetGo::SendControl(const TGameControl& control)
{
    // A peer without sizes refuses the whole setup as malformed: it is never sent one.
    if (control.Kind == TControlKind::Setup && control.Setup.BoardSize != 19 && !RivalHas(BoardSizeFeature))
        return;
    if (FRivalHello && Extension)
        SendText(ControlHead + GameControlText(control));
}

void TNetGo::SayHello()
{
    FHelloSent = true;
    FHelloTimer.stop();
    TGameControl hello;
    hello.Kind = TControlKind::Hello;
    hello.Version = 1;
    hello.Features = Features;
    SendText(ControlHead + GameControlText(hello));
}

void TNetGo::ControlArrived(const std::string& text)
{
    // An older peer does not know the head and drops it; so does this side with the extension off.
    if (!Extension)
        return;
    TGameControl control;
    std::string error;
    if (!ParseGameControl(text, control, error)) {
        if (OnControlRefused)
            OnControlRefused(error);
        return;
    }
    if (control.Kind == TControlKind::Hello) {
        // Answered once, so that two sides never echo each other's hello for ever.
        if (!FHelloSent)
            SayHello();
        if (std::exchange(FRivalHello, true))
            return;
        FRivalFeatures = control.Features;
        if (OnRivalHello)
            OnRivalHello(this);
        return;
    }
    if (!FRivalHello) {
        if (OnControlRefused)
            OnControlRefused(
                Gb18030::FromUtf8(QCoreApplication::translate("TNetGo", "对方未先问候就发来对局指令，已忽略：%1")
                                      .arg(QString::fromStdString(Gb18030::ToUtf8(text.substr(0, 40))))
                                      .toStdString()));
        return;
    }
    if (OnNetControl)
        OnNetControl(control);
}

void TNetGo::SendText(const std::string& data)
{
    if (!Linked)
        return;
    if (IsServer)
        Server->Send(RivalSocket, data);
    else
        Client->Send(data);
}

void TNetGo::LinkMade(int socket)
{
    if (IsServer)
        RivalSocket = socket;
    FFramer.Reset();
    Linked = true;
    FHelloSent = FRivalHello = FRivalSilent = false;
    FRivalFeatures.clear();
    FHelloTimer.stop();
    FHelloWaitTimer.stop();
    if (Extension) {
        FHelloTimer.start(HelloDelayMs);
        FHelloWaitTimer.start(HelloWaitMs);
    }
    if (OnLinkCreate)
        OnLinkCreate(this);
}

void TNetGo::DataArrived(int socket)
{
    // What a connection that is not the rival sends is read and dropped: left unread, the socket
    // layer would hold back its notices, and its close, never seen, would keep its descriptor.
    if (!Linked || (IsServer && socket != RivalSocket)) {
        if (IsServer)
            Server->Receive(socket);
        else
            Client->Receive();
        return;
    }
    const std::string block = IsServer ? Server->Receive(socket) : Client->Receive();
    if (block.empty())
        return;
    const bool serverRole = IsServer;
    for (const TNetGoMessage& m : FFramer.Feed(block)) {
        // A handler may have closed the link, or a newer rival may have been accepted.
        if (!Linked || IsServer != serverRole || (serverRole ? RivalSocket != socket : Client->Handle != socket))
            break;
        switch (m.Kind) {
        case TNetGoKind::Play:
            if (OnNetPlay)
                OnNetPlay(m.X, m.Y);
            break;
        case TNetGoKind::Message:
            if (OnNetMessage)
                OnNetMessage(m.Body);
            break;
        case TNetGoKind::Command:
            if (OnNetCommand)
                OnNetCommand(m.Body);
            break;
        case TNetGoKind::Control:
            ControlArrived(m.Body);
            break;
        }
    }
}

void TNetGo::LinkLost(int socket)
{
    // The close of an older connection is no link loss; the server disconnects it by itself.
    if (IsServer && socket != RivalSocket)
        return;
    Linked = false;
    if (IsServer) {
        const int rival = RivalSocket;
        RivalSocket = -1;
        Server->Disconnect(rival);
    } else {
        Client->Close();
    }
    Active = false;
    FFramer.Reset();
    FHelloSent = false;
    FHelloTimer.stop();
    FHelloWaitTimer.stop();
    if (OnLinkClose)
        OnLinkClose(this);
}
