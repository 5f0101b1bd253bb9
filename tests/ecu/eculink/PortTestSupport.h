#pragma once

#include "foundation/common/SerialException.h"
#include "ecu/eculink/CommunicationBase.h"

#include "support/MsSince.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

// What the port tests share: timing, the codes ports fail with, a free loopback port.
namespace PortTestSupport
{
using Clock = std::chrono::steady_clock;

using ::msSince;

// The SerialException code of an explicit open, 0 when it opened.
inline int openFailureCode(CommunicationBase& port)
{
    try
    {
        port.open();
    }
    catch (const SerialException& e)
    {
        return e.getCode();
    }
    return 0;
}

// The SerialException code of a send, 0 when it went out.
inline int sendFailureCode(CommunicationBase& port, const std::string& text)
{
    try
    {
        port.sendCString(text.c_str());
    }
    catch (const SerialException& e)
    {
        return e.getCode();
    }
    return 0;
}

// A loopback TCP port number on which nothing listens.
inline int unusedLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}
}
