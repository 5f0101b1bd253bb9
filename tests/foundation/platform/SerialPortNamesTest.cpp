/*
 * Covers the way from a port name to a usable serial device: mapping the name to a path under
 * /dev, listing the ports that are present, and checking that a path is a terminal. The mapping
 * works on text alone, the listing on dev and sys trees built in a temporary directory, and the
 * check on a pseudo-terminal, links and ordinary files. One test joins the last two: each port
 * listed on the real machine has to pass the check.
 */
#include "foundation/platform/SerialPortNames.h"

#include "support/PtyPair.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <unistd.h>

#include <vector>

TEST(SerialPortNamesTest, PortNamesMapToTheirDevices)
{
    // COM numbers count from one and device numbers from zero, so COM1 is ttyS0 and COM256, the
    // highest accepted, is ttyS255. Case, outer blanks and the Windows device prefix do not
    // matter. A bare name passes only with a serial prefix and a number, which keeps out tty1 and
    // a name that climbs out of /dev. An empty path is the refusal.
    const struct
    {
        const char* name;
        const char* path;
    } rows[] = {
        {"COM1", "/dev/ttyS0"},
        {"COM2", "/dev/ttyS1"},
        {"com3", "/dev/ttyS2"},
        {"Com10", "/dev/ttyS9"},
        {"COM256", "/dev/ttyS255"},
        {"\\\\.\\COM12", "/dev/ttyS11"},
        {"\\\\.\\com3", "/dev/ttyS2"},
        {" COM4 ", "/dev/ttyS3"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/serial/by-id/usb-FTDI_FT232R-if00-port0", "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0"},
        {"/dev/pts/3", "/dev/pts/3"},
        {"ttyUSB1", "/dev/ttyUSB1"},
        {"ttyACM0", "/dev/ttyACM0"},
        {"rfcomm0", "/dev/rfcomm0"},
        // Names that stand for no device.
        {"", ""},
        {"COM", ""},
        {"COM0", ""},
        {"COM257", ""},
        {"COM3x", ""},
        {"COM-1", ""},
        {"tty", ""},
        {"tty1", ""},
        {"null", ""},
        {"../etc/passwd", ""},
        {"/etc/passwd", ""},
        {"ttyS0/../../etc/passwd", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SerialPortNames::devicePath(row.name), row.path) << '"' << row.name << '"';
}

TEST(SerialPortNamesTest, ListsPresentPortsInNaturalOrderByTheirStableNames)
{
    TempDir root;
    const wxString dev = root.file("dev");
    const wxString sys = root.file("sys");
    // Creating the full path also makes the dev directory that the nodes below are written into.
    wxFileName::Mkdir(dev + "/serial/by-id", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // ttyS0 and ttyS10 have a UART, ttyS1 is a registered slot without one, tty0 is a
    // console, ttyUSB3 has no device node.
    const struct
    {
        const char* name;
        bool device;
        // Null writes no type file at all; ttyS2 shows that such a port is still listed.
        const char* type;
        bool node;
    } ttys[] = {
        {"ttyS0", true, "4", true},   {"ttyS1", true, "0", true},    {"ttyS10", true, "4", true},
        {"ttyS2", true, nullptr, true}, {"ttyUSB0", true, nullptr, true}, {"ttyUSB3", true, nullptr, false},
        {"ttyACM0", true, nullptr, true}, {"tty0", true, nullptr, true}, {"ttyUSB1", false, nullptr, true},
        {"ptmx", false, nullptr, true},
    };
    for (const auto& tty : ttys)
    {
        const wxString entry = sys + "/" + tty.name;
        wxFileName::Mkdir(entry, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        if (tty.device)
            wxFileName::Mkdir(entry + "/device", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        if (tty.type)
            TempDir::writeText(entry + "/type", std::string(tty.type) + "\n");
        if (tty.node)
            TempDir::writeText(dev + "/" + tty.name, "");
    }
    const wxString link = dev + "/serial/by-id/usb-FTDI_FT232R_A1-if00-port0";
    // The target is relative to the link's own directory, so two steps up lead to the ttyUSB0 in
    // the made-up dev tree.
    ASSERT_EQ(::symlink("../../ttyUSB0", link.fn_str()), 0);

    const wxArrayString ports = SerialPortNames::list(dev, sys);
    // Numbers are ordered by value, which puts ttyS2 before ttyS10. ttyUSB0 appears once, under
    // its by-id link, and ttyUSB1 is left out for want of a device entry.
    const std::vector<wxString> expected = {dev + "/ttyACM0", dev + "/ttyS0", dev + "/ttyS2", dev + "/ttyS10", link};
    EXPECT_EQ(std::vector<wxString>(ports.begin(), ports.end()), expected);
}

TEST(SerialPortNamesTest, ListOfMissingTreesIsEmpty)
{
    EXPECT_TRUE(SerialPortNames::list("/nonexistent/dev", "/nonexistent/sys").empty());
    // Without arguments the real machine is listed. It may have no ports, and then the loop checks
    // nothing.
    for (const wxString& port : SerialPortNames::list())
    {
        wxString error;
        EXPECT_TRUE(SerialPortNames::checkDevice(port, error)) << port << ": " << error;
    }
}

TEST(SerialPortNamesTest, OnlyTerminalDevicesPassTheCheck)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    TempDir dir;
    const wxString toPty = dir.file("adapter");
    const wxString toFile = dir.file("passwd");
    // Links are judged by what they lead to: the one to the terminal passes, the one to a plain
    // file does not.
    ASSERT_EQ(::symlink(pty.path().c_str(), toPty.fn_str()), 0);
    ASSERT_EQ(::symlink("/etc/passwd", toFile.fn_str()), 0);

    wxString error;
    EXPECT_TRUE(SerialPortNames::checkDevice(pty.path(), error)) << error;
    EXPECT_TRUE(SerialPortNames::checkDevice(toPty, error)) << error;

    for (const wxString& path : {wxString(), wxString("/etc/passwd"), wxString("/dev/null"), wxString("/dev/tty"),
                                 wxString("/dev/pts/ptmx"), wxString("/dev/ttyUSB98"), toFile, dir.path()})
    {
        // Emptied each time, so a message must come from this call and not from the path before.
        error.clear();
        EXPECT_FALSE(SerialPortNames::checkDevice(path, error)) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
}
