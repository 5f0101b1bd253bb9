#include "eculink/PortFactory.h"

#include "config/TcpAddress.h"
#include "eculink/SerialPortHandlerSFile.h"
#include "eculink/TCPClientHandler.h"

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
    return createTcpPort(host, static_cast<unsigned short>(port));
}
