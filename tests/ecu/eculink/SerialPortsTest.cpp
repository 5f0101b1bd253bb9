/*
 * Checks the rate lists of SerialPorts and its list of the machine's ports. The search list is a
 * sequence to try, so its order matters as much as its content.
 */
#include "ecu/eculink/SerialPorts.h"

#include "foundation/platform/SerialPortNames.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<int> toVector(const wxArrayInt& rates)
{
    return std::vector<int>(rates.begin(), rates.end());
}
}

TEST(SerialPortsTest, SearchRatesComeInTheOrderTheyAreTried)
{
    EXPECT_EQ(toVector(SerialPorts::getBaudRates()), (std::vector<int>{19200, 9600, 4800, 38400, 57600, 115200}));
    const wxArrayString texts = SerialPorts::getBaudRateStrings();
    EXPECT_EQ(std::vector<wxString>(texts.begin(), texts.end()),
              (std::vector<wxString>{"19200", "9600", "4800", "38400", "57600", "115200"}));
}

TEST(SerialPortsTest, SettingsOfferEveryRateAscending)
{
    EXPECT_EQ(toVector(SerialPorts::getAllBaudRates()),
              (std::vector<int>{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200}));
}

TEST(SerialPortsTest, EnumeratedPortsAreTheMachinesSerialDevices)
{
    // The result depends on the machine, so it is compared with SerialPortNames and not with fixed
    // names. No ports at all is a valid result.
    const wxArrayString ports = SerialPorts::enumerate();
    EXPECT_EQ(ports, SerialPortNames::list());
    // Listed names are already device paths, so mapping one gives it back unchanged.
    for (const wxString& port : ports)
        EXPECT_EQ(SerialPortNames::devicePath(port), port);
}
