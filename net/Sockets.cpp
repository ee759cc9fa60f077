#include "net/Sockets.h"

#include "net/Addresses.h"
#include "record/Errors.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

struct TErrorEntry {
    int Code;
    const char* Text;
};

const TErrorEntry ErrorTable[] = {
    {10004, "Interrupted system call"},
    {10009, "Bad file number"},
    {10013, "允许访问"},
    {10014, "错误地址"},
    {10022, "Invalid argument"},
    {10024, "打开文件太多"},
    {10035, "Operation would block"},
    {10036, "Operation now in progress"},
    {10037, "Operation already in progress"},
    {10038, "Socket operation on nonsocket"},
    {10039, "Destination address required"},
    {10040, "信息太长"},
    {10041, "Socket 协议类型错"},
    {10042, "不可用的协议"},
    {10043, "不支持协议"},
    {10044, "Socket 不支持"},
    {10045, "在Socket中不支持的操作"},
    {10046, "Protocol family not supported"},
    {10047, "Address family not supported"},
    {10048, "地址已经在使用"},
    {10049, "不能分配申请的地址"},
    {10050, "网络已关闭"},
    {10051, "网络不能访问"},
    {10052, "Network dropped connection on reset"},
    {10053, "软件引起的连接中断"},
    {10054, "连接初始化"},
    {10055, "无可用的缓冲区"},
    {10056, "Socket 已经连接"},
    {10057, "Socket 没有连接"},
    {10058, "不能在Socket关闭后发送数据"},
    {10059, "Too many references:can't splice"},
    {10060, "连接超时"},
    {10061, "拒绝连接"},
    {10062, "太多的动态连接级数"},
    {10063, "文件名太长"},
    {10064, "主机已经关闭"},
    {10065, "没有到主机的路由"},
    {10066, "目录未清空"},
    {10067, "太多的进程"},
    {10068, "太多的用户"},
    {10069, "Disk quota exceeded"},
    {10070, "Stale NFS file handle"},
    {10071, "远程路径中级数太多"},
    {10091, "Network subsystem is unusable"},
    {10092, "WinSock动态链接库不支持该应用程序"},
    {10093, "WinSock 未初始化"},
    {11001, "主机未发现"},
    {11002, "Non authoritative - host not found"},
    {11003, "Non recoverable error"},
    {11004, "Valid name, no data record of requested type"},
};

constexpr int NotConnected = 10057;
constexpr int NetworkDown = 10050;
constexpr int NotSocket = 10038;
constexpr int NoBuffers = 10055;
constexpr std::size_t ReadSize = 1024;
// A peer that keeps sending while we close must not hold the user-interface thread for long.
constexpr int MaxDrainReads = 4096;
// What a connection may hold of bytes its peer has not taken yet; a peer that never reads would
// otherwise make us hold everything sent to it.
constexpr std::size_t MaxQueuedBytes = 8 * 1024 * 1024;
// The kernel caps the listen backlog at the system's maximum (net.core.somaxconn): a burst of
// challengers is then never taken for a flood.
constexpr int ListenBacklog = INT_MAX;

bool WouldBlockErrno(int e)
{
    return e == EAGAIN || e == EWOULDBLOCK;
}

}  // namespace

std::string ErrorText(int code)
{
    for (const TErrorEntry& e : ErrorTable)
        if (e.Code == code)
            return e.Text;
    return {};
}

int SocketErrorCode(int errnoValue)
{
    switch (errnoValue) {
    case EINTR:
        return 10004;
    case EBADF:
        return 10009;
    case EACCES:
    case EPERM:
        return 10013;
    case EFAULT:
        return 10014;
    case EINVAL:
        return 10022;
    case EMFILE:
    case ENFILE:
        return 10024;
    case EAGAIN:
        return 10035;
    case EINPROGRESS:
        return 10036;
    case EALREADY:
        return 10037;
    case ENOTSOCK:
        return 10038;
    case EDESTADDRREQ:
        return 10039;
    case EMSGSIZE:
        return 10040;
    case EPROTOTYPE:
        return 10041;
    case ENOPROTOOPT:
        return 10042;
    case EPROTONOSUPPORT:
        return 10043;
    case ESOCKTNOSUPPORT:
        return 10044;
    case EOPNOTSUPP:
        return 10045;
    case EPFNOSUPPORT:
        return 10046;
    case EAFNOSUPPORT:
        return 10047;
    case EADDRINUSE:
        return 10048;
    case EADDRNOTAVAIL:
        return 10049;
    case ENETDOWN:
        return 10050;
    case ENETUNREACH:
        return 10051;
    case ENETRESET:
        return 10052;
    case ECONNABORTED:
        return 10053;
    case ECONNRESET:
        return 10054;
    case ENOBUFS:
    case ENOMEM:
        return 10055;
    case EISCONN:
        return 10056;
    case ENOTCONN:
        return 10057;
    case ESHUTDOWN:
    case EPIPE:
        return 10058;
    case ETOOMANYREFS:
        return 10059;
    case ETIMEDOUT:
        return 10060;
    case ECONNREFUSED:
        return 10061;
    case ELOOP:
        return 10062;
    case ENAMETOOLONG:
        return 10063;
    case EHOSTDOWN:
        return 10064;
    case EHOSTUNREACH:
        return 10065;
    case ENOTEMPTY:
        return 10066;
    case EUSERS:
        return 10068;
    case EDQUOT:
        return 10069;
    case ESTALE:
        return 10070;
    case EREMOTE:
        return 10071;
    default:
        return errnoValue;
    }
}

int ResolverErrorCode(int eaiValue, int errnoValue)
{
    switch (eaiValue) {
    case EAI_NONAME:
        return 11001;
    case EAI_AGAIN:
        return 11002;
    case EAI_FAIL:
        return 11003;
#ifdef EAI_NODATA
    case EAI_NODATA:
        return 11004;
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
        return 11004;
#endif
    case EAI_MEMORY:
        return 10055;
    case EAI_FAMILY:
        return 10047;
    case EAI_SOCKTYPE:
        return 10044;
    case EAI_SYSTEM:
        return SocketErrorCode(errnoValue);
    default:
        return 11003;
    }
}

namespace {

// Host as an address: numeric only, or looked up (which may wait on a name service: never on the
// window's thread). IPv4 answers come first, as older peers listen only there. Returns the
// getaddrinfo result.
int ResolveInto(const std::string& host, bool numericOnly, TSocketAddress& out)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = numericOnly ? AI_NUMERICHOST : 0;
    addrinfo* list = nullptr;
    const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &list);
    if (rc != 0)
        return rc;
    const addrinfo* chosen = nullptr;
    for (const addrinfo* a = list; a != nullptr; a = a->ai_next)
        if ((a->ai_family == AF_INET || a->ai_family == AF_INET6) && (chosen == nullptr || a->ai_family == AF_INET)) {
            chosen = a;
            if (a->ai_family == AF_INET)
                break;
        }
    if (chosen == nullptr || chosen->ai_addrlen > sizeof out.Storage) {
        freeaddrinfo(list);
        return EAI_NONAME;
    }
    out = TSocketAddress{};
    std::memcpy(&out.Storage, chosen->ai_addr, chosen->ai_addrlen);
    out.Length = chosen->ai_addrlen;
    freeaddrinfo(list);
    return 0;
}

void SetAddressPort(TSocketAddress& address, std::uint16_t netPort)
{
    if (address.Storage.ss_family == AF_INET6)
        reinterpret_cast<sockaddr_in6*>(&address.Storage)->sin6_port = netPort;
    else
        reinterpret_cast<sockaddr_in*>(&address.Storage)->sin_port = netPort;
}

TSocketAddress WildcardAddress(int family, std::uint16_t netPort)
{
    TSocketAddress address;
    if (family == AF_INET6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&address.Storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_addr = in6addr_any;
        address.Length = sizeof(sockaddr_in6);
    } else {
        auto* in = reinterpret_cast<sockaddr_in*>(&address.Storage);
        in->sin_family = AF_INET;
        in->sin_addr.s_addr = htonl(INADDR_ANY);
        address.Length = sizeof(sockaddr_in);
    }
    SetAddressPort(address, netPort);
    return address;
}

}  // namespace

TCustomWSocket::TCustomWSocket(QObject* owner) : QObject(owner)
{
    // POSIX sockets need no library start, so the component is ready at once.
    State = wsIdle;
}

TCustomWSocket::~TCustomWSocket()
{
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

void TCustomWSocket::SocketError(int code)
{
    LastError = code;
    if (OnError)
        OnError(this, code, ::ErrorText(code));
}

void TCustomWSocket::SocketErrno()
{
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
        netPort = static_cast<std::uint16_t>(service->s_port);
        return true;
    }
    unsigned value = 0;
    const char* end = port.data() + port.size();
    const auto parsed = std::from_chars(port.data(), end, value);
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
        reg.Read->setEnabled(false);
        reg.Write->setEnabled(false);
        QSocketNotifier* read = reg.Read;
        QSocketNotifier* write = reg.Write;
        connect(read, &QSocketNotifier::activated, this, [this, socket, read] { ReadReady(socket, read); });
        connect(write, &QSocketNotifier::activated, this, [this, socket, write] { WriteReady(socket, write); });
        it = FSockets.emplace(socket, std::move(reg)).first;
    }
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
    reg.Write->setEnabled(connecting || !reg.Outgoing.empty());
}

void TCustomWSocket::Bury(QSocketNotifier* notifier)
{
    notifier->setEnabled(false);
    disconnect(notifier, nullptr, this, nullptr);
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
            reg.Outgoing.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        if (errno == EINTR)
            continue;
        if (WouldBlockErrno(errno))
            break;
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
    const int savedErrno = errno;
    auto it = FSockets.find(socket);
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
        while (!out.empty() && (n = ::send(socket, out.data(), out.size(), MSG_NOSIGNAL)) > 0)
            out.erase(0, static_cast<std::size_t>(n));
        unsent = !out.empty();
    }
    Unregister(socket);

    int shutdownError = 0;
    if (::shutdown(socket, SHUT_WR) != 0) {
        const int code = SocketErrorCode(errno);
        if (code != NotConnected)
            shutdownError = code;
    }
    for (int reads = 0; reads < MaxDrainReads; ++reads) {
        const ssize_t n = ::recv(socket, ReceiveBuffer, ReadSize, 0);
        if (n == 0 || (n < 0 && errno != EINTR))
            break;
    }
    // Linux frees the descriptor even when close() reports an error, so it is never retried.
    const int closeError = ::close(socket) != 0 ? SocketErrorCode(errno) : 0;

    if (unsent)
        SocketError(NoBuffers);
    if (shutdownError)
        SocketError(shutdownError);
    if (closeError)
        SocketError(closeError);
    return true;
}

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
    if (ResolveInto(Host, true, address) == 0) {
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
        const int rc = ResolveInto(host, false, found);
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
