#include "net/SocketErrors.h"

#include <cerrno>
#include <netdb.h>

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
