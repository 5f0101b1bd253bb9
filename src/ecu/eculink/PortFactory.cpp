/*
 * Creates serial and TCP ports, so callers need only the forward declarations in the header.
 */
#include "ecu/eculink/PortFactory.h"

#include "foundation/config/TcpAddress.h"
#include "ecu/eculink/SerialPortHandlerSFile.h"
#include "ecu/eculink/TCPClientHandler.h"

SerialPortHandlerSFile* createSerialPort(SerialConfig& config)
{
    return new SerialPortHandlerSFile(&config);
}

TCPClientHandler* createTcpPort(const wxString& host, unsigned short port)
{
    return new TCPClientHandler(host, port);
}

TCPClientHandler* createTcpPort(const wxString& address, wxString& error)
{
    wxString host;
    int port = 0;
    if (!TcpAddress::parse(address, host, port, error))
        return nullptr;
    // The narrowing loses nothing, because an address with a port outside 1-65535 has already been
    // turned away.
    return createTcpPort(host, static_cast<unsigned short>(port));
}
