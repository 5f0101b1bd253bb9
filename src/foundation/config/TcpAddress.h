#pragma once

#include <wx/string.h>

// The ECU's network address, entered as "IP:port": the host is the text before the first
// ":", the port the decimal number after the last one.
class TcpAddress
{
public:
    // False, with a message fit for the user, when the text is not of that form or the port
    // lies outside 1-65535; the outputs are then left alone. A port is never wrapped.
    static bool parse(const wxString& text, wxString& host, int& port, wxString& error);
};
