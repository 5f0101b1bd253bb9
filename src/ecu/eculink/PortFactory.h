#pragma once

#include <wx/string.h>

class SerialConfig;
class SerialPortHandlerSFile;
class TCPClientHandler;

// The ports the scanners and the device controller make; the caller owns them. Neither
// opens anything: the ports open on their first use.

// A serial port on the settings, which must outlive it.
SerialPortHandlerSFile* createSerialPort(SerialConfig& config);
TCPClientHandler* createTcpPort(const wxString& host, unsigned short port);
// A TCP port for an address entered as "IP:port"; null, with a message fit for the user,
// when the address is not of that form or its port lies outside 1-65535.
TCPClientHandler* createTcpPort(const wxString& address, wxString& error);
