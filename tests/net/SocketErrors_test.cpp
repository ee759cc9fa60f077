#include "net/SocketErrors.h"

#include "net/Sockets.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <netdb.h>

TEST(SocketErrors, ErrorTextTable)
{
    struct Case {
        int Code;
        const char* Text;
    } cases[] = {
        {0, ""},
        {10001, ""},
        {10023, ""},
        {10004, "Interrupted system call"},
        {10013, "允许访问"},
        {10041, "Socket 协议类型错"},
        {10048, "地址已经在使用"},
        {10054, "连接初始化"},
        {10061, "拒绝连接"},
        {10093, "WinSock 未初始化"},
        {11001, "主机未发现"},
        {11004, "Valid name, no data record of requested type"},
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
    EXPECT_EQ(10061, ResolverErrorCode(EAI_SYSTEM, ECONNREFUSED));
}
