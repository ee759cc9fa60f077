/*
 * Pins the numeric error codes and their Chinese texts, and the mapping from POSIX and name-lookup
 * errors to those codes.
 */
#include "net/SocketErrors.h"

#include "net/Sockets.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <netdb.h>

// A code without an entry, such as 10001 or 10023, gives an empty text just as 0 does. The free
// function and the socket class must agree on every row.
TEST(SocketErrors, ErrorTextTable)
{
    struct Case {
        int Code;
        const char* Text;
    } cases[] = {
        {0, ""},
        {10001, ""},
        {10023, ""},
        {10004, "系统调用被中断"},
        {10013, "没有权限：系统不允许本程序使用这个端口或地址"},
        {10041, "套接字的协议类型不对"},
        {10048, "端口已被另一个程序占用"},
        {10054, "连接被对方重置"},
        {10061, "连接被拒绝：对方的这个端口上没有擂主在等待挑战"},
        {10093, "网络库尚未初始化"},
        {11001, "找不到这个主机名"},
        {11004, "这个主机名没有可用的地址"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(c.Text, ErrorText(c.Code));
        EXPECT_EQ(c.Text, TCustomWSocket::ErrorText(c.Code));
    }
}

TEST(SocketErrors, PosixErrorsAndLookupOutcomesMapToTheTableCodes)
{
    EXPECT_EQ(10061, SocketErrorCode(ECONNREFUSED));
    EXPECT_EQ(10048, SocketErrorCode(EADDRINUSE));
    EXPECT_EQ(10013, SocketErrorCode(EACCES));
    EXPECT_EQ(10035, SocketErrorCode(EAGAIN));
    EXPECT_EQ(10054, SocketErrorCode(ECONNRESET));
    EXPECT_EQ(10060, SocketErrorCode(ETIMEDOUT));
    EXPECT_EQ(10057, SocketErrorCode(ENOTCONN));
    EXPECT_EQ(11001, ResolverErrorCode(EAI_NONAME, 0));
    EXPECT_EQ(11002, ResolverErrorCode(EAI_AGAIN, 0));
    EXPECT_EQ(11003, ResolverErrorCode(EAI_FAIL, 0));
    // For EAI_SYSTEM the cause is in the second argument, an errno value, which maps as in
    // SocketErrorCode.
    EXPECT_EQ(10061, ResolverErrorCode(EAI_SYSTEM, ECONNREFUSED));
}
