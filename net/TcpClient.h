#pragma once

#include "net/SocketAddress.h"
#include "net/Sockets.h"

#include <functional>
#include <memory>
#include <string>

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
