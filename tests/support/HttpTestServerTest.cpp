#include "support/HttpTestServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace
{
sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// The error of a connection to the port, 0 when it was taken.
int connectError(int port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(port);
    // errno is taken in the same expression, before close() can overwrite it.
    const int error = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ? 0 : errno;
    ::close(socket);
    return error;
}

// A request answered and closed by the server, which leaves its side of the connection waiting
// on the port.
std::string answerTo(int port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(port);
    std::string answer;
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
    {
        const std::string request = "GET /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        if (::send(socket, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size()))
        {
            char buffer[512];
            ssize_t got = 0;
            // One recv() may give only part of the answer, so this reads on until 0, the server's
            // close, or -1, an error.
            while ((got = ::recv(socket, buffer, sizeof buffer, 0)) > 0)
                answer.append(buffer, static_cast<size_t>(got));
        }
    }
    ::close(socket);
    return answer;
}

// The error of a listener bound to the port, 0 when it could listen there.
int listenError(int port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // Without SO_REUSEADDR the connection answerTo() left waiting on the port could make bind()
    // fail with EADDRINUSE even after the server is gone.
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    const sockaddr_in address = loopback(port);
    int error = 0;
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(socket, 1) != 0)
        error = errno;
    ::close(socket);
    return error;
}
}

TEST(HttpTestServerTest, AStoppedServerRefusesConnectionsAndNoOtherServerTakesItsPortUntilItIsGone)
{
    int port = 0;
    {
        HttpTestServer server;
        port = server.port();
        // rfind() from position 0 can match only at the start, so this tests a prefix.
        EXPECT_EQ(answerTo(port).rfind("HTTP/1.1 404", 0), 0u) << "a running server answers";
        server.stop();
        EXPECT_EQ(connectError(port), ECONNREFUSED);
        EXPECT_EQ(listenError(port), EADDRINUSE);
        // Asked again because listenError() has just tried the port: the failed attempt must leave
        // nothing listening.
        EXPECT_EQ(connectError(port), ECONNREFUSED);
    }
    EXPECT_EQ(listenError(port), 0) << "the port is free once the server is gone";
}
