#include "comm/SerialPorts.h"

#include "platform/SerialPortNames.h"

wxArrayString SerialPorts::enumerate()
{
    return SerialPortNames::list();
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
