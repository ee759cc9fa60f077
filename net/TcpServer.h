#pragma once

#include "net/Sockets.h"

#include <string>
#include <vector>

// The ordered list of a server's accepted connections. It never closes a socket.
class TClientList {
public:
    void Add(int socket) { FItems.push_back(socket); }
    // Removes the first entry equal to Socket; nothing when there is none.
    void Remove(int socket);
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    int Items(int index) const { return FItems.at(static_cast<std::size_t>(index)); }
    bool Contains(int socket) const;

private:
    std::vector<int> FItems;
};

// A listening socket on Port of every local IPv4 and IPv6 address, with its accepted connections in Clients.
class TTCPServer : public TCustomWSocket {
public:
    explicit TTCPServer(QObject* owner = nullptr);
    // Closes every connection and the listening socket.
    ~TTCPServer() override;

    std::string Port;
    TOnData OnData;
    TOnAccept OnAccept;
    TOnClose OnClose;
    TClientList Clients;

    // In wsIdle only: binds Port on every local address, listens and enters wsListening. A failure
    // is reported (10048 in use, 10013 not permitted) and leaves wsIdle. Throws EConvertError for
    // a Port that is no number.
    void Listen();
    // The port the listening socket is bound to (what Port "0" turned into), 0 outside
    // wsListening.
    int ListeningPort() const;
    // In wsListening: closes every accepted connection in order of acceptance, then the listening
    // socket, and returns to wsIdle.
    void Close();
    // Sends Data on an accepted connection; a socket not in Clients is refused with 10038.
    void Send(int socket, const std::string& data);
    // One read of up to 1024 bytes from an accepted connection.
    std::string Receive(int socket);
    // Removes Socket from Clients and closes it gracefully; nothing for a socket not in Clients.
    void Disconnect(int socket);

protected:
    void Dispatch(int socket, TSocketCondition condition, int error) override;

private:
    void Accept();
};
