#pragma once

#include "net/GameControl.h"
#include "net/TcpClient.h"
#include "net/TcpServer.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

// The game link between two machines: a ring master that listens and a challenger that connects.
// Messages are a 4-byte head ("/PL", "/MS", "/CM" or "/GC" and the byte 07) and a body: a move is
// two letters 'a'..'s' (column, then row), a chat message or a command is GB18030 text of any length,
// a game control is a short ASCII command (net/GameControl.h).

// The kind of a link message.
enum class TNetGoKind { Play, Message, Command, Control };

// One message taken from the link.
struct TNetGoMessage {
    TNetGoKind Kind = TNetGoKind::Play;
    std::string Body;  // the text of a chat message or command
    int X = 0;         // the point of a move, 0..18
    int Y = 0;
};

// Splits the blocks read from the link into messages. A block holds whole messages one after
// another; a block that fills the 1024-byte read may stop inside a message, whose rest begins the
// next block. Moves with a short body or letters off the board are dropped, never delivered.
class TNetGoFramer {
public:
    // The size of one read of the link; a block this long may continue in the next one.
    static constexpr std::size_t BlockSize = 1024;

    // The messages that Block completes, in order.
    std::vector<TNetGoMessage> Feed(const std::string& block);
    // Forgets a message left open by the last block (a new connection starts clean).
    void Reset();

private:
    void TakeBody(TNetGoKind kind, const std::string& data, std::size_t from, std::size_t next, bool full,
                  std::vector<TNetGoMessage>& out);
    void KeepHeadStart(const std::string& data, std::size_t from);

    // The start of a head, or a head whose body had not come, at the end of a full block.
    std::string FPending;
    // A chat message or command whose body ran to the end of a full block.
    bool FOpen = false;
    TNetGoKind FOpenKind = TNetGoKind::Message;
};

// One end of the game link. Owns one server (ring master role) and one client (challenger role).
class TNetGo : public QObject {
public:
    // Creates both sockets components with port "800"; no socket is opened.
    explicit TNetGo(QObject* owner = nullptr);
    // Closes the link without raising events.
    ~TNetGo() override;

    TNetGo(const TNetGo&) = delete;
    TNetGo& operator=(const TNetGo&) = delete;

    TTCPServer* Server = nullptr;
    TTCPClient* Client = nullptr;
    bool Active = false;
    bool IsServer = false;
    // Address or host name of the ring master to challenge.
    std::string RivalIPAddress;
    // Ring master only: the accepted connection of the current rival; -1 when there is none.
    int RivalSocket = -1;
    bool Linked = false;

    std::function<void(int x, int y)> OnNetPlay;
    std::function<void(const std::string& command)> OnNetCommand;
    std::function<void(const std::string& messageStr)> OnNetMessage;
    // A game control from a rival that said hello (hello itself is the link's own business).
    std::function<void(const TGameControl& control)> OnNetControl;
    // A game control that was malformed, or came before the rival's hello: a line (GB18030) for the
    // chat window; nothing else follows from it.
    std::function<void(const std::string& line)> OnControlRefused;
    // The rival said hello: from now on both sides have the game controls.
    std::function<void(TNetGo* sender)> OnRivalHello;
    // HelloWaitMs passed after the link was made and the rival has not said hello: its program is
    // an older one (RivalSilent).
    std::function<void(TNetGo* sender)> OnRivalSilent;
    // The ring master's listening socket is open.
    std::function<void(TNetGo* sender)> OnDoLoop;
    // The link was lost (the rival closed or vanished); not raised by Close.
    std::function<void(TNetGo* sender)> OnLinkClose;
    // A link was made; on the ring master also for each newer challenger, who becomes the rival.
    std::function<void(TNetGo* sender)> OnLinkCreate;
    // The challenger's connect starts (for a host name, once it was looked up).
    std::function<void(TNetGo* sender)> OnConnecting;
    // A socket failure of either role with its code and text: a ring master whose port could not
    // be opened (10013 not permitted, 10048 in use) learns it only here; a challenger's refused
    // connect (10061) or unknown host (11001) comes here too.
    std::function<void(TNetGo* sender, int error, const std::string& msg)> OnError;

    // How long after a link is made this side says hello: an older peer takes each read as one
    // message, so the hello must not share a read with the name sent as the link is made. Taken
    // at the next link.
    int HelloDelayMs = 250;
    // How long after a link is made the rival is given to say hello before it counts as an older
    // program; taken at the next link. A hello that comes later still turns the controls on, so
    // that the two sides never disagree about them.
    int HelloWaitMs = 3000;

    // Whether this side speaks the game controls: it says hello on each link and reads "/GC".
    // Off, it is an older peer's link exactly: no hello, and "/GC" messages are dropped.
    bool Extension = true;
    // The feature words this side's hello lists after its version; taken at the next hello.
    std::string Features = BoardSizeFeature;
    // The feature words of the rival's hello on the link that stands (or stood last).
    const std::string& RivalFeatures() const { return FRivalFeatures; }
    // The rival said hello listing word.
    bool RivalHas(const std::string& word) const { return FRivalHello && HasFeature(FRivalFeatures, word); }
    // Both sides said hello on the link that stands (or stood last): the game controls are on.
    bool RivalExtended() const { return FRivalHello; }
    // The rival has not said hello within HelloWaitMs of the link (that stands or stood last).
    bool RivalSilent() const { return FRivalSilent && !FRivalHello; }

    // This machine's address as found when the link was created.
    const std::string& IPAddress() const { return FIPAddress; }

    // The TCP port of both roles, "800" unless set; it takes effect at the next Open.
    const std::string& Port() const { return FPort; }
    void SetPort(const std::string& port);

    // Opens a role: the ring master listens (OnDoLoop once it does), the challenger connects to
    // RivalIPAddress (OnLinkCreate once it stands). The role already open is left as it is.
    void Open(bool asServer);
    // Closes whatever connection or listening socket is open; raises no event.
    void Close();
    // Sends a move at column X, row Y; dropped while no link stands.
    void SendPlay(int x, int y);
    // Sends a chat message; dropped while no link stands.
    void SendMessage(const std::string& text);
    // Sends a command; dropped while no link stands.
    void SendCommand(const std::string& command);
    // Sends a game control; dropped while no link stands or the controls are not on, and a setup
    // with a size other than 19 is dropped for a rival that did not list the feature.
    void SendControl(const TGameControl& control);

private:
    void SendText(const std::string& data);
    void LinkMade(int socket);
    void DataArrived(int socket);
    void LinkLost(int socket);
    void ControlArrived(const std::string& text);
    void SayHello();

    std::string FIPAddress;
    std::string FPort = "800";
    TNetGoFramer FFramer;
    bool FHelloSent = false;
    bool FRivalHello = false;
    bool FRivalSilent = false;
    std::string FRivalFeatures;
    QTimer FHelloTimer;
    QTimer FHelloWaitTimer;
};
