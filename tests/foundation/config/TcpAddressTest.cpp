/*
 * Feeds address texts to the parser and checks the host and port it returns or the exact message
 * it refuses with. The message quotes the offending text, so the expected strings are spelled out
 * in full for each case.
 */
#include "foundation/config/TcpAddress.h"

#include <gtest/gtest.h>

// Blanks around the whole text are dropped and leading zeros are read as decimal, so 00080 is 80.
// With several colons the host ends at the first and the port starts after the last: a:b:4001
// gives a and 4001.
TEST(TcpAddressTest, AddressesOfTheFormIpPortAreSplit)
{
    const struct
    {
        const char* text;
        const char* host;
        int port;
    } rows[] = {
        {"192.168.0.10:7000", "192.168.0.10", 7000},
        {"ecu.local:1", "ecu.local", 1},
        {"10.0.0.1:65535", "10.0.0.1", 65535},
        {" 10.0.0.2:23 ", "10.0.0.2", 23},
        {"10.0.0.3:00080", "10.0.0.3", 80},
        {"a:b:4001", "a", 4001},
    };
    for (const auto& row : rows)
    {
        wxString host;
        int port = -1;
        wxString error;
        EXPECT_TRUE(TcpAddress::parse(row.text, host, port, error)) << row.text << ": " << error;
        EXPECT_EQ(host, row.host) << row.text;
        EXPECT_EQ(port, row.port) << row.text;
        EXPECT_EQ(error, "");
    }
}

// The thirty-digit port must be refused as out of range without overflowing on the way. A blank
// directly before the port is refused, although blanks around the whole text are accepted
// elsewhere.
TEST(TcpAddressTest, BadAddressesAndPortsOutsideTheRangeAreRefused)
{
    const struct
    {
        const char* text;
        const char* message;
    } rows[] = {
        {"10.0.0.1:0", "The TCP port 0 is outside 1-65535"},
        {"10.0.0.1:65536", "The TCP port 65536 is outside 1-65535"},
        {"10.0.0.1:70000", "The TCP port 70000 is outside 1-65535"},
        {"10.0.0.1:123456789012345678901234567890", "The TCP port 123456789012345678901234567890 is outside 1-65535"},
        {"10.0.0.1:-7000", "The TCP port \"-7000\" is not a number"},
        {"10.0.0.1:70a", "The TCP port \"70a\" is not a number"},
        {"10.0.0.1: 7000", "The TCP port \" 7000\" is not a number"},
        {"10.0.0.1", "The TCP address \"10.0.0.1\" must be entered as IP:port, for example 192.168.0.10:7000"},
        {":7000", "The TCP address \":7000\" must be entered as IP:port, for example 192.168.0.10:7000"},
        {"10.0.0.1:", "The TCP address \"10.0.0.1:\" must be entered as IP:port, for example 192.168.0.10:7000"},
        {"", "The TCP address \"\" must be entered as IP:port, for example 192.168.0.10:7000"},
    };
    for (const auto& row : rows)
    {
        // Host and port start with marker values to prove that a refusal writes neither. Cut to 16
        // bits, 70000 would come out as the valid-looking port 4464.
        wxString host = "untouched";
        int port = 42;
        wxString error;
        EXPECT_FALSE(TcpAddress::parse(row.text, host, port, error)) << row.text;
        EXPECT_EQ(error, row.message) << row.text;
        EXPECT_EQ(host, "untouched");
        EXPECT_EQ(port, 42) << "a refused port is never wrapped: " << row.text;
    }
}
