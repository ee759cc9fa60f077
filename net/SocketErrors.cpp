/*
 * Brings system and resolver failures into one numbering and gives each known number a text for
 * the user. A failed socket call goes through SocketErrorCode and a failed getaddrinfo through
 * ResolverErrorCode, which hands system errors on to the former; the resulting code is what
 * ErrorText looks up. The functions keep no state, so the table and the two switches are the whole
 * mapping: a code newly returned by a switch also needs a table row, or its text is empty.
 */
#include "net/SocketErrors.h"

#include <QCoreApplication>

#include <cerrno>
#include <netdb.h>

namespace {

struct TErrorEntry {
    int Code;
    // The untranslated literal, which serves as the lookup key: QT_TRANSLATE_NOOP only marks it
    // for extraction and leaves it unchanged.
    const char* Text;
};

// Each text says what happened, in the words a user reads in the window; the texts are source
// texts of the translation, so that the window says them in its language.
const TErrorEntry ErrorTable[] = {
    {10004, QT_TRANSLATE_NOOP("TSocketErrors", "系统调用被中断")},
    {10009, QT_TRANSLATE_NOOP("TSocketErrors", "套接字句柄无效")},
    {10013, QT_TRANSLATE_NOOP("TSocketErrors", "没有权限：系统不允许本程序使用这个端口或地址")},
    {10014, QT_TRANSLATE_NOOP("TSocketErrors", "地址参数无效")},
    {10022, QT_TRANSLATE_NOOP("TSocketErrors", "参数无效")},
    {10024, QT_TRANSLATE_NOOP("TSocketErrors", "打开的文件和连接太多，系统资源已用完")},
    {10035, QT_TRANSLATE_NOOP("TSocketErrors", "操作暂时无法完成，请稍后再试")},
    {10036, QT_TRANSLATE_NOOP("TSocketErrors", "操作正在进行中")},
    {10037, QT_TRANSLATE_NOOP("TSocketErrors", "同一操作已在进行中")},
    {10038, QT_TRANSLATE_NOOP("TSocketErrors", "所用的对象不是套接字")},
    {10039, QT_TRANSLATE_NOOP("TSocketErrors", "没有给出目标地址")},
    {10040, QT_TRANSLATE_NOOP("TSocketErrors", "消息太长，无法发送")},
    {10041, QT_TRANSLATE_NOOP("TSocketErrors", "套接字的协议类型不对")},
    {10042, QT_TRANSLATE_NOOP("TSocketErrors", "不支持所选的协议选项")},
    {10043, QT_TRANSLATE_NOOP("TSocketErrors", "系统不支持这种协议")},
    {10044, QT_TRANSLATE_NOOP("TSocketErrors", "系统不支持这种套接字")},
    {10045, QT_TRANSLATE_NOOP("TSocketErrors", "套接字不支持这个操作")},
    {10046, QT_TRANSLATE_NOOP("TSocketErrors", "系统不支持这个协议族")},
    {10047, QT_TRANSLATE_NOOP("TSocketErrors", "系统不支持这种地址（IPv4/IPv6）")},
    {10048, QT_TRANSLATE_NOOP("TSocketErrors", "端口已被另一个程序占用")},
    {10049, QT_TRANSLATE_NOOP("TSocketErrors", "本机没有这个地址")},
    {10050, QT_TRANSLATE_NOOP("TSocketErrors", "本机的网络已断开")},
    {10051, QT_TRANSLATE_NOOP("TSocketErrors", "无法到达对方所在的网络")},
    {10052, QT_TRANSLATE_NOOP("TSocketErrors", "网络重置，连接已断开")},
    {10053, QT_TRANSLATE_NOOP("TSocketErrors", "连接被本机中止")},
    {10054, QT_TRANSLATE_NOOP("TSocketErrors", "连接被对方重置")},
    {10055, QT_TRANSLATE_NOOP("TSocketErrors", "缓冲区已满，数据发不出去")},
    {10056, QT_TRANSLATE_NOOP("TSocketErrors", "已经连接，不能再次连接")},
    {10057, QT_TRANSLATE_NOOP("TSocketErrors", "尚未连接，不能收发数据")},
    {10058, QT_TRANSLATE_NOOP("TSocketErrors", "连接已关闭，不能再发送数据")},
    {10059, QT_TRANSLATE_NOOP("TSocketErrors", "引用太多，无法完成")},
    {10060, QT_TRANSLATE_NOOP("TSocketErrors", "连接超时：对方没有应答")},
    {10061, QT_TRANSLATE_NOOP("TSocketErrors", "连接被拒绝：对方的这个端口上没有擂主在等待挑战")},
    {10062, QT_TRANSLATE_NOOP("TSocketErrors", "符号链接的层级太多")},
    {10063, QT_TRANSLATE_NOOP("TSocketErrors", "名称太长")},
    {10064, QT_TRANSLATE_NOOP("TSocketErrors", "对方主机已关机")},
    {10065, QT_TRANSLATE_NOOP("TSocketErrors", "没有通往对方主机的路由")},
    {10066, QT_TRANSLATE_NOOP("TSocketErrors", "目录不为空")},
    {10067, QT_TRANSLATE_NOOP("TSocketErrors", "进程太多")},
    {10068, QT_TRANSLATE_NOOP("TSocketErrors", "用户太多")},
    {10069, QT_TRANSLATE_NOOP("TSocketErrors", "磁盘配额已用完")},
    {10070, QT_TRANSLATE_NOOP("TSocketErrors", "网络文件句柄已失效")},
    {10071, QT_TRANSLATE_NOOP("TSocketErrors", "远程路径的层级太多")},
    {10091, QT_TRANSLATE_NOOP("TSocketErrors", "网络子系统不可用")},
    {10092, QT_TRANSLATE_NOOP("TSocketErrors", "网络库的版本不受支持")},
    {10093, QT_TRANSLATE_NOOP("TSocketErrors", "网络库尚未初始化")},
    {11001, QT_TRANSLATE_NOOP("TSocketErrors", "找不到这个主机名")},
    {11002, QT_TRANSLATE_NOOP("TSocketErrors", "暂时查不到主机名：名称服务没有应答，请稍后再试")},
    {11003, QT_TRANSLATE_NOOP("TSocketErrors", "查找主机名时出现无法恢复的错误")},
    {11004, QT_TRANSLATE_NOOP("TSocketErrors", "这个主机名没有可用的地址")},
};

}  // namespace

// Translates at each call, not when the table is built, so a translator installed later still
// takes effect. The context string must equal the one in the table's marks, or no translation is
// found; in that case translate returns the source text itself.
std::string ErrorText(int code)
{
    for (const TErrorEntry& e : ErrorTable)
        if (e.Code == code)
            return QCoreApplication::translate("TSocketErrors", e.Text).toStdString();
    // For example, errno 2 passed through unchanged by SocketErrorCode has no row and ends here,
    // so a caller should be ready to show the bare number.
    return {};
}

// Takes the errno value as an argument, so the caller must save errno right after the failed call,
// before another library call can overwrite it. Several errno values may share one code, so the
// mapping cannot be reversed.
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
    // EMFILE is the limit of this process and ENFILE that of the whole system; the user sees one
    // text for both.
    case EMFILE:
    case ENFILE:
        return 10024;
    // On Linux EWOULDBLOCK has the same value, so a case of its own would be a duplicate label and
    // fail to compile.
    case EAGAIN:
        return 10035;
    // A non-blocking connect normally reports this while the connection is still being made, so
    // 10036 by itself does not mean the attempt failed.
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
    // EPIPE comes from writing to a connection that can no longer send, so it shares the code of a
    // socket that was shut down.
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
    // Linux errno values are far below 10004, so one passed through cannot be mistaken for a code
    // of the table; 0 also stays 0.
    default:
        return errnoValue;
    }
}

// errnoValue matters only for EAI_SYSTEM; for the other outcomes it is ignored. ResolveAddress
// returns just the getaddrinfo outcome, so its caller has to pick up errno immediately afterwards.
// Its own EAI_NONAME, for a list with no usable address, becomes 11001 like an unknown host.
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
    // This name and EAI_ADDRFAMILY are extensions that not every netdb.h defines, hence the
    // guards. Both mean the host exists but has no address of the kind asked for.
    case EAI_NODATA:
        return 11004;
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
        return 11004;
#endif
    // Gives the same code as ENOMEM in SocketErrorCode, so running out of memory reads alike on
    // both paths.
    case EAI_MEMORY:
        return 10055;
    case EAI_FAMILY:
        return 10047;
    case EAI_SOCKTYPE:
        return 10044;
    case EAI_SYSTEM:
        // The real cause is in errno here: EAI_SYSTEM with EMFILE gives 10024, for instance.
        return SocketErrorCode(errnoValue);
    default:
        // Unlike an unknown errno, an unknown resolver value is not passed through: EAI numbers
        // are a separate series that differs between systems, and would have no text. EAI_SERVICE,
        // for example, becomes 11003.
        return 11003;
    }
}
