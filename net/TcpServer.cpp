#include "net/TcpServer.h"

#include "net/SocketAddress.h"
#include "net/SocketErrors.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int NetworkDown = 10050;
constexpr int NotSocket = 10038;
// The kernel caps the listen backlog at the system's maximum (net.core.somaxconn): a burst of
// challengers is then never taken for a flood.
constexpr int ListenBacklog = INT_MAX;

bool WouldBlockErrno(int e)
{
    return e == EAGAIN || e == EWOULDBLOCK;
}

}  // namespace

void TClientList::Remove(int socket)
{
    auto it = std::find(FItems.begin(), FItems.end(), socket);
    if (it != FItems.end())
        FItems.erase(it);
}

bool TClientList::Contains(int socket) const
{
    return std::find(FItems.begin(), FItems.end(), socket) != FItems.end();
}

TTCPServer::TTCPServer(QObject* owner) : TCustomWSocket(owner)
{
    Protocol = IPPROTO_TCP;
    SocketType = SOCK_STREAM;
}

TTCPServer::~TTCPServer()
{
    Close();
}

void TTCPServer::Listen()
{
    if (State != wsIdle)
        return;
    std::uint16_t port = 0;
    if (!ServicePort(Port, false, port))
        return;
    // One socket for both families: IPv4 challengers arrive as mapped addresses. A system
    // without IPv6 listens on IPv4 alone.
    TSocketAddress address = WildcardAddress(AF_INET6, port);
    int fd = ::socket(AF_INET6, SocketType | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
        const int off = 0;
        setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
    } else if (errno == EAFNOSUPPORT) {
        address = WildcardAddress(AF_INET, port);
        fd = ::socket(AF_INET, SocketType | SOCK_CLOEXEC, 0);
    }
    if (fd < 0) {
        SocketErrno();
        return;
    }
    // Without this a ring master that restarts could not listen again while the connections
    // of its last game linger in TIME_WAIT; it still refuses a second listener on the port.
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (!Register(fd, scAcceptable)) {
        ::close(fd);
        return;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address.Storage), address.Length) != 0
        || ::listen(fd, ListenBacklog) != 0) {
        const int code = SocketErrorCode(errno);
        Unregister(fd);
        ::close(fd);
        SocketError(code);
        return;
    }
    Handle = fd;
    State = wsListening;
}

int TTCPServer::ListeningPort() const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (State != wsListening || ::getsockname(Handle, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return 0;
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
    return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
}

void TTCPServer::Close()
{
    if (State != wsListening)
        return;
    // A report during the closes may reach a handler that changes Clients.
    std::vector<int> accepted;
    for (int i = 0; i < Clients.Count(); ++i)
        accepted.push_back(Clients.Items(i));
    Clients.Clear();
    for (int socket : accepted)
        GracefulClose(socket);
    // A handler reached by a report above may have closed the server already.
    if (State != wsListening)
        return;
    const int listening = Handle;
    Handle = -1;
    State = wsIdle;
    GracefulClose(listening);
}

void TTCPServer::Send(int socket, const std::string& data)
{
    if (data.empty())
        return;
    // Descriptors are shared with files: never write to one that is not our connection.
    if (!Clients.Contains(socket)) {
        SocketError(NotSocket);
        return;
    }
    SendOn(socket, data);
}

std::string TTCPServer::Receive(int socket)
{
    if (!Clients.Contains(socket)) {
        SocketError(NotSocket);
        return {};
    }
    return ReceiveFrom(socket);
}

void TTCPServer::Disconnect(int socket)
{
    if (!Clients.Contains(socket))
        return;
    Clients.Remove(socket);
    GracefulClose(socket);
}

void TTCPServer::Accept()
{
    const int fd = ::accept4(Handle, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        if (WouldBlockErrno(e) || e == EINTR)
            return;
        if (e == EMFILE || e == ENFILE || e == ENOBUFS || e == ENOMEM)
            PauseReading(Handle, 100);
        SocketError(SocketErrorCode(e));
        return;
    }
    if (!Register(fd, scReadable | scClosed)) {
        ::close(fd);
        return;
    }
    const int on = 1;
    if (setsockopt(fd, SOL_SOCKET, SO_OOBINLINE, &on, sizeof on) != 0) {
        const int code = SocketErrorCode(errno);
        Unregister(fd);
        ::close(fd);
        SocketError(code);
        return;
    }
    Clients.Add(fd);
    if (OnAccept)
        OnAccept(this, fd);
}

void TTCPServer::Dispatch(int socket, TSocketCondition condition, int error)
{
    if (State == wsIdle || State == wsNotReady)
        return;
    switch (condition) {
    case scAcceptable:
        if (error)
            SocketError(error);
        else
            Accept();
        break;
    case scReadable:
        if (error)
            SocketError(error);
        else if (OnData)
            OnData(this, socket);
        break;
    case scClosed:
        if (error == NetworkDown) {
            SocketError(error);
            break;
        }
        if (OnClose)
            OnClose(this, socket);
        Disconnect(socket);
        break;
    default:
        if (error)
            SocketError(error);
        break;
    }
}
