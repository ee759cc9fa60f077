#include "net/TcpClient.h"

#include "net/SocketErrors.h"

#include <cerrno>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int NetworkDown = 10050;

}  // namespace

TTCPClient::TTCPClient(QObject* owner) : TCustomWSocket(owner)
{
    Protocol = IPPROTO_TCP;
    SocketType = SOCK_STREAM;
}

TTCPClient::~TTCPClient()
{
    Close();
}

// The worker of a host-name lookup reports through this while Owner is set; the client clears
// it when it closes or goes away, so that a late answer reaches nobody.
struct TTCPClient::TLookup {
    std::mutex Mutex;
    TTCPClient* Owner = nullptr;
};

void TTCPClient::Connect()
{
    if (State != wsIdle)
        return;
    std::uint16_t port = 0;
    if (!ServicePort(Port, true, port))
        return;
    TSocketAddress address;
    if (ResolveAddress(Host, true, address) == 0) {
        SetAddressPort(address, port);
        StartConnect(address);
        return;
    }
    // A host name: looked up on a worker, since a name service may take seconds to answer.
    ForgetLookup();
    const unsigned connection = ++FConnection;
    auto lookup = std::make_shared<TLookup>();
    lookup->Owner = this;
    FLookup = lookup;
    State = wsConnecting;
    std::thread([lookup, host = Host, port, connection] {
        TSocketAddress found;
        const int rc = ResolveAddress(host, false, found);
        const int errnoValue = errno;
        if (rc == 0)
            SetAddressPort(found, port);
        const std::lock_guard<std::mutex> hold(lookup->Mutex);
        if (TTCPClient* owner = lookup->Owner)
            QMetaObject::invokeMethod(
                owner,
                [owner, connection, rc, errnoValue, found] { owner->LookupDone(connection, rc, errnoValue, found); },
                Qt::QueuedConnection);
    }).detach();
}

void TTCPClient::ForgetLookup()
{
    if (!FLookup)
        return;
    const std::lock_guard<std::mutex> hold(FLookup->Mutex);
    FLookup->Owner = nullptr;
    FLookup.reset();
}

void TTCPClient::LookupDone(unsigned connection, int result, int errnoValue, const TSocketAddress& address)
{
    if (connection != FConnection || State != wsConnecting || Handle >= 0)
        return;
    ForgetLookup();
    State = wsIdle;
    if (result != 0) {
        SocketError(ResolverErrorCode(result, errnoValue));
        return;
    }
    StartConnect(address);
}

void TTCPClient::StartConnect(TSocketAddress address)
{
    if (OnConnecting)
        OnConnecting(this);
    if (State != wsIdle)
        return;
    const int fd = ::socket(address.Storage.ss_family, SocketType | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        SocketErrno();
        return;
    }
    ++FConnection;
    auto fail = [this, fd](int code) {
        Unregister(fd);
        ::close(fd);
        Handle = -1;
        SocketError(code);
    };
    Handle = fd;
    if (!Register(fd, scReadable | scConnected | scClosed)) {
        ::close(fd);
        Handle = -1;
        return;
    }
    const int on = 1;
    if (setsockopt(fd, SOL_SOCKET, SO_OOBINLINE, &on, sizeof on) != 0) {
        fail(SocketErrorCode(errno));
        return;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address.Storage), address.Length) != 0
        && errno != EINPROGRESS) {
        fail(SocketErrorCode(errno));
        return;
    }
    State = wsConnecting;
}

void TTCPClient::Close()
{
    if (State != wsConnected && State != wsConnecting)
        return;
    if (Handle < 0) {
        // Still looking the host up: its answer is dropped.
        ForgetLookup();
        ++FConnection;
        State = wsIdle;
        return;
    }
    // The close always frees the descriptor; a report made meanwhile may reach a handler that
    // calls Close again, which must find nothing left to close.
    const int socket = Handle;
    Handle = -1;
    State = wsIdle;
    GracefulClose(socket);
}

void TTCPClient::Send(const std::string& data)
{
    SendOn(Handle, data);
}

std::string TTCPClient::Receive()
{
    return ReceiveFrom(Handle);
}

void TTCPClient::Dispatch(int socket, TSocketCondition condition, int error)
{
    if (State == wsIdle || State == wsNotReady)
        return;
    switch (condition) {
    case scReadable:
        if (error)
            SocketError(error);
        else if (OnData)
            OnData(this, socket);
        break;
    case scConnected:
        if (error) {
            SocketError(error);
            break;
        }
        if (!Register(socket, scReadable | scClosed))
            break;
        {
            const unsigned connection = FConnection;
            if (OnConnect)
                OnConnect(this, socket);
            // The handler may have closed the connection already, or started a new one on the
            // same descriptor number.
            if (State == wsConnecting && FConnection == connection)
                State = wsConnected;
        }
        break;
    case scClosed:
        if (error == NetworkDown) {
            SocketError(error);
            break;
        }
        {
            const unsigned connection = FConnection;
            if (OnClose)
                OnClose(this, socket);
            // A connection the handler started anew is left alone.
            if (FConnection == connection)
                Close();
        }
        break;
    default:
        if (error)
            SocketError(error);
        break;
    }
}
