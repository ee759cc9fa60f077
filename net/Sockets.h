#pragma once

#include "net/SocketErrors.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QSocketNotifier;

// Non-blocking TCP sockets over IPv4 and IPv6 whose readiness arrives on the user-interface thread through the
// Qt event loop. Failures are reported with the Windows Sockets codes that the program's messages
// and its peers use (net/SocketErrors.h). This is the part the client (net/TcpClient.h) and the
// server (net/TcpServer.h) share.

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
