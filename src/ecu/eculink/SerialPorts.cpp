/*
 * Supplies the list of serial ports and the fixed baud rate choices. One function-local lister is
 * shared by the whole program: setLister replaces it, and enumerate calls it when it holds a
 * function, otherwise asking the platform.
 */
#include "ecu/eculink/SerialPorts.h"

#include "foundation/platform/SerialPortNames.h"

#include <utility>

namespace
{
std::function<wxArrayString()>& portLister()
{
    // Built on first use, so setLister also works while other files' static objects are being
    // constructed.
    static std::function<wxArrayString()> lister;
    return lister;
}
}

wxArrayString SerialPorts::enumerate()
{
    return portLister() ? portLister()() : SerialPortNames::list();
}

void SerialPorts::setLister(std::function<wxArrayString()> lister)
{
    portLister() = std::move(lister);
}

bool SerialPorts::shorterNameFirst(const wxString& first, const wxString& second)
{
    if (first.length() != second.length())
        return first.length() < second.length();
    // Names differing only in case rank equal, so neither goes first, as a sort predicate
    // requires.
    return first.CmpNoCase(second) < 0;
}

wxArrayInt SerialPorts::getBaudRates()
{
    wxArrayInt rates;
    for (int rate : {19200, 9600, 4800, 38400, 57600, 115200})
        rates.Add(rate);
    return rates;
}

wxArrayInt SerialPorts::getAllBaudRates()
{
    wxArrayInt rates;
    for (int rate : {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200})
        rates.Add(rate);
    return rates;
}

wxArrayString SerialPorts::getBaudRateStrings()
{
    wxArrayString texts;
    for (int rate : getBaudRates())
        texts.Add(wxString::Format("%d", rate));
    return texts;
}
