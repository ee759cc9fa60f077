#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <vector>

class QSocketNotifier;

// Non-blocking TCP sockets over IPv4 and IPv6 whose readiness arrives on the user-interface thread through the
// Qt event loop. Failures are reported with the Windows Sockets codes that the program's messages
// and its peers use (10061 refused, 10048 address in use, 11001 host not found, ...).

// The state of a socket component.
enum TSocketState : std::uint8_t {
    wsNotReady = 0,
    wsIdle = 1,
    wsConnected = 2,
    wsListening = 3,
    wsConnecting = 4,
};

// The conditions a socket is registered for, and the notification that is delivered for each.
enum TSocketCondition : unsigned {
    scReadable = 1,
    scConnected = 2,
    scClosed = 4,
    scAcceptable = 8,
};

// The text of an error code ("拒绝连接" for 10061); empty for a code that has no text.
std::string ErrorText(int code);

// The error code of a POSIX errno value (ECONNREFUSED -> 10061, EADDRINUSE -> 10048, ...).
// A value with no counterpart is returned unchanged.
int SocketErrorCode(int errnoValue);

// The error code of a getaddrinfo() outcome (EAI_NONAME -> 11001, EAI_AGAIN -> 11002, ...).
int ResolverErrorCode(int eaiValue, int errnoValue);

// A socket address of either family and its length.
struct TSocketAddress {
    sockaddr_storage Storage{};
    socklen_t Length = 0;
};

class TCustomWSocket;
using TOnError = std::function<void(TCustomWSocket* sender, int error, const std::string& msg)>;

// The common part of the client and the server: state, error report, the receive buffer and the
// registration of sockets with the event loop.
class TCustomWSocket : public QObject {
public:
    // The component is freed with its owner; it starts wsIdle (there is no library to start).
    explicit TCustomWSocket(QObject* owner = nullptr);
    // Closes Handle at once (no drain) and every socket still registered.
    ~TCustomWSocket() override;

    TCustomWSocket(const TCustomWSocket&) = delete;
    TCustomWSocket& operator=(const TCustomWSocket&) = delete;

    int Protocol = 0;
    int SocketType = 3;
    char ReceiveBuffer[1024] = {};
    int Handle = -1;
    TSocketState State = wsNotReady;
    int LastError = 0;
    TOnError OnError;

    // The first address a rival can reach this machine at (an IPv4 one when there is one), read
    // from the interfaces without a name lookup; empty when the machine has none but loopback.
    std::string LocalIP();

    // The memory held for Socket's queue of unsent bytes (its capacity); a drained queue holds
    // no more than an empty text does.
    std::size_t QueueMemory(int socket) const;

    // The text of Code; the same as the free function.
    static std::string ErrorText(int code) { return ::ErrorText(code); }

protected:
    // Stores Code in LastError and passes it on through OnError when that is assigned.
    void SocketError(int code);
    // SocketError of the current errno.
    void SocketErrno();

    // The port in network order from Port, a service name or a number 0..65535. Returns false
    // after a failure; reportProtocol says whether a missing protocol name is reported. A Port
    // that is neither throws EConvertError.
    bool ServicePort(const std::string& port, bool reportProtocol, std::uint16_t& netPort);
    // Holds back notifications of Socket for a while (an accept that failed for want of
    // descriptors would otherwise be retried without pause).
    void PauseReading(int socket, int milliseconds);

    // Registers Socket for the conditions (and makes it non-blocking); false after a reported
    // failure. Registering again changes the conditions.
    bool Register(int socket, unsigned conditions);
    // Removes Socket's registration; no notification comes for it afterwards.
    void Unregister(int socket);
    bool IsRegistered(int socket) const { return FSockets.count(socket) != 0; }

    // Graceful close: registration removed, sending side shut down, waiting bytes drained and
    // discarded, socket closed. Unsent queued bytes that still cannot leave are reported.
    // Returns true when the socket is closed.
    bool GracefulClose(int socket);

    // Sends Data on Socket; what the kernel does not take now is queued and sent when the
    // socket is writable, in order. Failures are reported. A queue that would grow past 8 MB (a
    // peer that does not read) is dropped, 10055 is reported and the connection is closed as a
    // closed notification with that code.
    void SendOn(int socket, const std::string& data);
    // One read of up to 1024 bytes from Socket; empty on end of data or failure (reported unless
    // it would block). A read re-arms the data notification of the socket.
    std::string ReceiveFrom(int socket);

    // A notification for Socket: the condition and its error code (0 when none).
    virtual void Dispatch(int socket, TSocketCondition condition, int error) = 0;

private:
    struct TRegistration {
        unsigned Conditions = 0;
        QSocketNotifier* Read = nullptr;
        QSocketNotifier* Write = nullptr;
        std::string Outgoing;
        // A data or close notification was delivered and no read has been made since.
        bool ReadHeld = false;
    };

    void ReadReady(int socket, QSocketNotifier* notifier);
    void WriteReady(int socket, QSocketNotifier* notifier);
    void FlushOutgoing(int socket, TRegistration& reg);
    void Overflow(int socket, TRegistration& reg);
    void UpdateNotifiers(TRegistration& reg);
    void Deliver(int socket, TSocketCondition condition, int error);
    void Bury(QSocketNotifier* notifier);
    void EmptyGraveyard();

    std::map<int, TRegistration> FSockets;
    // Notifiers of removed registrations; freed once no notification is being delivered, since a
    // handler may remove the registration whose notifier is calling it.
    std::vector<QSocketNotifier*> FGraveyard;
    int FDispatchDepth = 0;
};

using TOnData = std::function<void(TCustomWSocket* sender, int socket)>;
using TOnConnect = std::function<void(TCustomWSocket* sender, int socket)>;
using TOnClose = std::function<void(TCustomWSocket* sender, int socket)>;
using TOnAccept = std::function<void(TCustomWSocket* sender, int socket)>;

// One outgoing connection to Host:Port.
class TTCPClient : public TCustomWSocket {
public:
    explicit TTCPClient(QObject* owner = nullptr);
    // Closes the connection gracefully.
    ~TTCPClient() override;

    std::string Host;
    std::string Port;
    TOnData OnData;
    TOnConnect OnConnect;
    TOnClose OnClose;
    // The connection is being made: raised when the connect starts, for a host name once it was
    // looked up.
    std::function<void(TCustomWSocket* sender)> OnConnecting;

    // In wsIdle only: starts a non-blocking connect to Host (an IPv4 or IPv6 address, or a host
    // name looked up on a worker thread, so the caller never waits) and enters wsConnecting; the
    // outcome arrives as OnConnect or as an error report (11001 for a name that does not resolve).
    // Throws EConvertError for a Port that is no number.
    void Connect();
    // In wsConnected or wsConnecting: closes the socket gracefully and returns to wsIdle.
    void Close();
    // Sends Data; nothing for empty Data. Bytes the kernel cannot take now are queued, up to 8 MB;
    // past that the connection is closed with 10055 (OnError, then OnClose).
    void Send(const std::string& data);
    // One read of up to 1024 bytes; empty when the peer has finished or the read failed.
    std::string Receive();

protected:
    void Dispatch(int socket, TSocketCondition condition, int error) override;

private:
    struct TLookup;
    void StartConnect(TSocketAddress address);
    void LookupDone(unsigned connection, int result, int errnoValue, const TSocketAddress& address);
    void ForgetLookup();

    // The host-name lookup under way; its worker reports to this client only while it is set.
    std::shared_ptr<TLookup> FLookup;
    // Counts the connections started, so that a dispatch can tell whether its handler closed
    // the connection and started another, which may get the same descriptor number.
    unsigned FConnection = 0;
};

// The ordered list of a server's accepted connections. It never closes a socket.
class TClientList {
public:
    void Add(int socket) { FItems.push_back(socket); }
    // Removes the first entry equal to Socket; nothing when there is none.
    void Remove(int socket);
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    int Items(int index) const { return FItems.at(static_cast<std::size_t>(index)); }
    bool Contains(int socket) const;

private:
    std::vector<int> FItems;
};

// A listening socket on Port of every local IPv4 and IPv6 address, with its accepted connections in Clients.
class TTCPServer : public TCustomWSocket {
public:
    explicit TTCPServer(QObject* owner = nullptr);
    // Closes every connection and the listening socket.
    ~TTCPServer() override;

    std::string Port;
    TOnData OnData;
    TOnAccept OnAccept;
    TOnClose OnClose;
    TClientList Clients;

    // In wsIdle only: binds Port on every local address, listens and enters wsListening. A failure
    // is reported (10048 in use, 10013 not permitted) and leaves wsIdle. Throws EConvertError for
    // a Port that is no number.
    void Listen();
    // The port the listening socket is bound to (what Port "0" turned into), 0 outside
    // wsListening.
    int ListeningPort() const;
    // In wsListening: closes every accepted connection in order of acceptance, then the listening
    // socket, and returns to wsIdle.
    void Close();
    // Sends Data on an accepted connection; a socket not in Clients is refused with 10038.
    void Send(int socket, const std::string& data);
    // One read of up to 1024 bytes from an accepted connection.
    std::string Receive(int socket);
    // Removes Socket from Clients and closes it gracefully; nothing for a socket not in Clients.
    void Disconnect(int socket);

protected:
    void Dispatch(int socket, TSocketCondition condition, int error) override;

private:
    void Accept();
};
