#pragma once

#include <wx/arrstr.h>
#include <wx/dynarray.h>

#include <functional>

// The serial ports this machine has and the baud rates the program offers.
class SerialPorts
{
public:
    // The ports present, in natural order (SerialPortNames says how they are named).
    static wxArrayString enumerate();
    // Tests put the ports of a machine of their own in place of this one's; an empty lister
    // brings this machine's back.
    static void setLister(std::function<wxArrayString()> lister);
    // Shorter names first, then regardless of case: COM2 before COM10.
    static bool shorterNameFirst(const wxString& first, const wxString& second);
    // For ECU and device links, in the order a search tries them: 19200, 9600, 4800, 38400,
    // 57600, 115200.
    static wxArrayInt getBaudRates();
    // The whole choice of the serial and GPS settings, ascending: 1200 to 115200.
    static wxArrayInt getAllBaudRates();
    // getBaudRates as decimal texts.
    static wxArrayString getBaudRateStrings();

private:
    SerialPorts() = delete;
};
