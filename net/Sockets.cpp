/*
 * Turns socket readiness from the Qt event loop into Dispatch calls that a subclass implements.
 * Register ties a descriptor to a pair of notifiers held in FSockets; ReadReady and WriteReady
 * work out what happened and pass it on through Deliver. SendOn writes straight to the kernel and
 * leaves the remainder in the registration's queue, which WriteReady flushes later. After a data
 * notification, reading stays held until ReceiveFrom makes a read, so a handler must read to hear
 * of more. GracefulClose ends a socket's life by removing the registration first and closing the
 * descriptor last.
 */
#include "net/Sockets.h"

#include "net/Addresses.h"
#include "net/SocketErrors.h"
#include "record/Errors.h"

#include <QSocketNotifier>
#include <QTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int NotConnected = 10057;
constexpr int NoBuffers = 10055;
// Must not exceed the size of ReceiveBuffer (1024), since recv writes straight into it.
constexpr std::size_t ReadSize = 1024;
// A peer that keeps sending while we close must not hold the user-interface thread for long.
constexpr int MaxDrainReads = 4096;
// What a connection may hold of bytes its peer has not taken yet; a peer that never reads would
// otherwise make us hold everything sent to it.
constexpr std::size_t MaxQueuedBytes = 8 * 1024 * 1024;

bool WouldBlockErrno(int e)
{
    return e == EAGAIN || e == EWOULDBLOCK;
}

}  // namespace

TCustomWSocket::TCustomWSocket(QObject* owner) : QObject(owner)
{
    // POSIX sockets need no library start, so the component is ready at once.
    State = wsIdle;
}

TCustomWSocket::~TCustomWSocket()
{
    // A registered Handle is left to the loop below; closing it here too would close the same
    // descriptor number twice.
    if (Handle >= 0 && !IsRegistered(Handle))
        ::close(Handle);
    // Whatever is still registered belongs to this component and is closed with it.
    while (!FSockets.empty()) {
        const int socket = FSockets.begin()->first;
        Unregister(socket);
        ::close(socket);
    }
    Handle = -1;
    for (QSocketNotifier* n : FGraveyard)
        delete n;
    FGraveyard.clear();
}

std::string TCustomWSocket::LocalIP()
{
    const std::vector<std::string> addresses = LocalAddresses();
    return addresses.empty() ? std::string() : addresses.front();
}

// The handler runs inside this call and may close sockets, so callers finish their work on a
// registration before they report.
void TCustomWSocket::SocketError(int code)
{
    LastError = code;
    if (OnError)
        OnError(this, code, ::ErrorText(code));
}

void TCustomWSocket::SocketErrno()
{
    // errno must still be the one of the failed call, so nothing may run between that call and
    // this one.
    SocketError(SocketErrorCode(errno));
}

bool TCustomWSocket::ServicePort(const std::string& port, bool reportProtocol, std::uint16_t& netPort)
{
    const protoent* proto = getprotobynumber(Protocol);
    std::string protoName = proto ? proto->p_name : "";
    // A system without a protocols file still speaks TCP.
    if (protoName.empty() && Protocol == IPPROTO_TCP)
        protoName = "tcp";
    if (protoName.empty()) {
        if (reportProtocol)
            SocketError(SocketErrorCode(EPROTONOSUPPORT));
        return false;
    }

    if (const servent* service = getservbyname(port.c_str(), protoName.c_str())) {
        // s_port is already in network order, so it is not converted, unlike the number parsed
        // below.
        netPort = static_cast<std::uint16_t>(service->s_port);
        return true;
    }
    unsigned value = 0;
    const char* end = port.data() + port.size();
    const auto parsed = std::from_chars(port.data(), end, value);
    // The whole text must be a number: "80" passes, "80x" stops before the end, "-1" fails to
    // parse as unsigned, and "70000" parses but exceeds 65535.
    if (port.empty() || parsed.ec != std::errc() || parsed.ptr != end || value > 65535)
        throw EConvertError("'" + port + "' is not a valid integer value");
    netPort = htons(static_cast<std::uint16_t>(value));
    return true;
}

bool TCustomWSocket::Register(int socket, unsigned conditions)
{
    auto it = FSockets.find(socket);
    if (it == FSockets.end()) {
        const int flags = fcntl(socket, F_GETFL);
        if (flags < 0 || fcntl(socket, F_SETFL, flags | O_NONBLOCK) < 0) {
            SocketErrno();
            return false;
        }
        TRegistration reg;
        reg.Read = new QSocketNotifier(socket, QSocketNotifier::Read, this);
        reg.Write = new QSocketNotifier(socket, QSocketNotifier::Write, this);
        // A new notifier starts enabled; both stay off until UpdateNotifiers has seen the
        // conditions.
        reg.Read->setEnabled(false);
        reg.Write->setEnabled(false);
        QSocketNotifier* read = reg.Read;
        QSocketNotifier* write = reg.Write;
        // The notifier's own pointer is captured as an identity: descriptor numbers are reused, so
        // the number alone cannot show that an activation belongs to the current registration.
        connect(read, &QSocketNotifier::activated, this, [this, socket, read] { ReadReady(socket, read); });
        connect(write, &QSocketNotifier::activated, this, [this, socket, write] { WriteReady(socket, write); });
        it = FSockets.emplace(socket, std::move(reg)).first;
    }
    // For a known socket only the conditions change; its queue and ReadHeld survive. A client goes
    // from 7 (readable, connected, closed) to 5 once connected, and bytes queued meanwhile are
    // kept.
    it->second.Conditions = conditions;
    UpdateNotifiers(it->second);
    return true;
}

void TCustomWSocket::Unregister(int socket)
{
    auto it = FSockets.find(socket);
    if (it == FSockets.end())
        return;
    Bury(it->second.Read);
    Bury(it->second.Write);
    FSockets.erase(it);
}

void TCustomWSocket::PauseReading(int socket, int milliseconds)
{
    auto it = FSockets.find(socket);
    if (it == FSockets.end())
        return;
    it->second.ReadHeld = true;
    UpdateNotifiers(it->second);
    // With this as context the timer dies with the component. The socket is looked up again
    // because its registration may be gone by then.
    QTimer::singleShot(milliseconds, this, [this, socket] {
        auto again = FSockets.find(socket);
        if (again == FSockets.end())
            return;
        again->second.ReadHeld = false;
        UpdateNotifiers(again->second);
    });
}

void TCustomWSocket::UpdateNotifiers(TRegistration& reg)
{
    // While a connect is pending a refused socket would read as closed; only its outcome counts.
    const bool connecting = (reg.Conditions & scConnected) != 0;
    const bool wantsRead = (reg.Conditions & (scReadable | scClosed | scAcceptable)) != 0;
    reg.Read->setEnabled(wantsRead && !connecting && !reg.ReadHeld);
    // A socket with room in its buffer is always writable, so this notifier would fire without
    // pause if it stayed on with nothing to send. With conditions 7 only Write is on; with 5 and
    // an empty queue only Read is.
    reg.Write->setEnabled(connecting || !reg.Outgoing.empty());
}

void TCustomWSocket::Bury(QSocketNotifier* notifier)
{
    notifier->setEnabled(false);
    disconnect(notifier, nullptr, this, nullptr);
    // At depth 0 no handler is running, so the notifier can go at once; otherwise it may be the
    // one whose signal is still on the stack.
    if (FDispatchDepth == 0)
        delete notifier;
    else
        FGraveyard.push_back(notifier);
}

void TCustomWSocket::EmptyGraveyard()
{
    std::vector<QSocketNotifier*> dead;
    dead.swap(FGraveyard);
    for (QSocketNotifier* n : dead)
        delete n;
}

void TCustomWSocket::Deliver(int socket, TSocketCondition condition, int error)
{
    // The destructor lowers the depth even when a handler throws. Deliveries nest, for example
    // when a data handler's send overflows the queue: depth goes 1, 2, 1, 0, and the notifiers are
    // freed only at 0.
    struct TDepth {
        TCustomWSocket* Self;
        explicit TDepth(TCustomWSocket* self) : Self(self) { ++Self->FDispatchDepth; }
        ~TDepth()
        {
            if (--Self->FDispatchDepth == 0)
                Self->EmptyGraveyard();
        }
    } depth(this);
    Dispatch(socket, condition, error);
}

void TCustomWSocket::ReadReady(int socket, QSocketNotifier* notifier)
{
    auto it = FSockets.find(socket);
    if (it == FSockets.end() || it->second.Read != notifier)
        return;
    TRegistration& reg = it->second;
    // A listening socket carries no data to peek at. It is not held either, so it notifies again
    // while connections wait.
    if (reg.Conditions & scAcceptable) {
        Deliver(socket, scAcceptable, 0);
        return;
    }
    // One byte is peeked to tell waiting data from the peer's end of sending.
    char probe = 0;
    const ssize_t n = ::recv(socket, &probe, 1, MSG_PEEK);
    if (n < 0 && (WouldBlockErrno(errno) || errno == EINTR))
        return;
    const int error = n < 0 ? SocketErrorCode(errno) : 0;
    // The peeked byte stays in the kernel, so the notifier would fire again at once; holding it
    // gives one notification per read. This is done before Deliver because the handler may remove
    // the registration, after which reg is invalid.
    reg.ReadHeld = true;
    UpdateNotifiers(reg);
    if (n > 0)
        Deliver(socket, scReadable, 0);
    else
        Deliver(socket, scClosed, error);
}

void TCustomWSocket::WriteReady(int socket, QSocketNotifier* notifier)
{
    auto it = FSockets.find(socket);
    if (it == FSockets.end() || it->second.Write != notifier)
        return;
    TRegistration& reg = it->second;
    if (reg.Conditions & scConnected) {
        int soError = 0;
        socklen_t len = sizeof soError;
        // SO_ERROR holds the outcome of the non-blocking connect, and reading it clears it, so it
        // is fetched once and kept.
        if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &soError, &len) != 0)
            soError = errno;
        // The outcome comes once; a failed connect stays silent until it is closed.
        reg.Conditions = soError == 0 ? (reg.Conditions & ~unsigned(scConnected)) : 0;
        UpdateNotifiers(reg);
        Deliver(socket, scConnected, soError == 0 ? 0 : SocketErrorCode(soError));
        return;
    }
    FlushOutgoing(socket, reg);
}

void TCustomWSocket::FlushOutgoing(int socket, TRegistration& reg)
{
    while (!reg.Outgoing.empty()) {
        const ssize_t n = ::send(socket, reg.Outgoing.data(), reg.Outgoing.size(), MSG_NOSIGNAL);
        if (n >= 0) {
            // A partial send removes only the bytes taken: of 5000 queued with 3000 accepted, the
            // last 2000 stay in front for the next round.
            reg.Outgoing.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        if (errno == EINTR)
            continue;
        if (WouldBlockErrno(errno))
            break;
        // The code is taken before the queue is freed and the notifiers change, as either may
        // overwrite errno.
        const int code = SocketErrorCode(errno);
        std::string().swap(reg.Outgoing);
        UpdateNotifiers(reg);
        SocketError(code);
        return;
    }
    if (reg.Outgoing.empty())
        std::string().swap(reg.Outgoing);  // a drained queue gives its memory back
    UpdateNotifiers(reg);
}

void TCustomWSocket::Overflow(int socket, TRegistration& reg)
{
    // The queue is emptied first, so that the graceful close that may follow has nothing left to
    // send or to report as unsent.
    std::string().swap(reg.Outgoing);
    UpdateNotifiers(reg);
    SocketError(NoBuffers);
    // The peer takes nothing: the connection is closed as if the peer had gone, unless the error
    // report closed it already.
    if (IsRegistered(socket))
        Deliver(socket, scClosed, NoBuffers);
}

std::size_t TCustomWSocket::QueueMemory(int socket) const
{
    const auto it = FSockets.find(socket);
    return it == FSockets.end() ? 0 : it->second.Outgoing.capacity();
}

void TCustomWSocket::SendOn(int socket, const std::string& data)
{
    if (data.empty())
        return;
    auto it = FSockets.find(socket);
    // Bytes already waiting must leave first, so new data joins the queue even if the kernel has
    // room now. Write is already enabled for a non-empty queue.
    if (it != FSockets.end() && !it->second.Outgoing.empty()) {
        if (it->second.Outgoing.size() + data.size() > MaxQueuedBytes)
            Overflow(socket, it->second);
        else
            it->second.Outgoing += data;
        return;
    }
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n >= 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (WouldBlockErrno(errno) && it != FSockets.end()) {
            // The kernel's buffer is full: the rest leaves when the socket is writable.
            if (data.size() - sent > MaxQueuedBytes) {
                Overflow(socket, it->second);
                return;
            }
            // Only the part from sent onwards is queued: of 10000 bytes with 6000 taken, the last
            // 4000.
            it->second.Outgoing.assign(data, sent);
            UpdateNotifiers(it->second);
            return;
        }
        SocketErrno();
        return;
    }
}

std::string TCustomWSocket::ReceiveFrom(int socket)
{
    const ssize_t n = ::recv(socket, ReceiveBuffer, ReadSize, 0);
    // Updating the notifiers below may change errno, so the result of recv is kept here.
    const int savedErrno = errno;
    auto it = FSockets.find(socket);
    // Reading is re-armed even when bytes remain: with 3000 waiting, three notifications yield
    // 1024, 1024 and 952 bytes.
    if (it != FSockets.end() && it->second.ReadHeld) {
        it->second.ReadHeld = false;
        UpdateNotifiers(it->second);
    }
    if (n > 0)
        return std::string(ReceiveBuffer, static_cast<std::size_t>(n));
    if (n < 0 && !WouldBlockErrno(savedErrno))
        SocketError(SocketErrorCode(savedErrno));
    return {};
}

bool TCustomWSocket::GracefulClose(int socket)
{
    if (socket < 0)
        return false;
    bool unsent = false;
    auto it = FSockets.find(socket);
    if (it != FSockets.end() && !it->second.Outgoing.empty()) {
        std::string& out = it->second.Outgoing;
        ssize_t n = 0;
        // A last attempt without waiting; whatever the kernel refuses now is lost and reported
        // after the close.
        while (!out.empty() && (n = ::send(socket, out.data(), out.size(), MSG_NOSIGNAL)) > 0)
            out.erase(0, static_cast<std::size_t>(n));
        unsent = !out.empty();
    }
    // This destroys the queue that out refers to, so unsent had to be settled before.
    Unregister(socket);

    int shutdownError = 0;
    if (::shutdown(socket, SHUT_WR) != 0) {
        const int code = SocketErrorCode(errno);
        if (code != NotConnected)
            shutdownError = code;
    }
    // Closing with unread bytes makes TCP reset the connection, which can cost the peer data it
    // has not read yet. The drain stops at end of data, at an error or when nothing waits, and
    // after at most 4096 reads of 1024 bytes, 4 MB. It overwrites ReceiveBuffer.
    for (int reads = 0; reads < MaxDrainReads; ++reads) {
        const ssize_t n = ::recv(socket, ReceiveBuffer, ReadSize, 0);
        if (n == 0 || (n < 0 && errno != EINTR))
            break;
    }
    // Linux frees the descriptor even when close() reports an error, so it is never retried.
    const int closeError = ::close(socket) != 0 ? SocketErrorCode(errno) : 0;

    // Reports wait until the descriptor is closed, because a handler may call back into the
    // component. Several can follow one another; LastError then keeps the last.
    if (unsent)
        SocketError(NoBuffers);
    if (shutdownError)
        SocketError(shutdownError);
    if (closeError)
        SocketError(closeError);
    return true;
}
