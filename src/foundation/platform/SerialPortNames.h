#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// How this machine's serial ports are named and found. The settings keep the names users
// know; whatever opens a port maps the name to a device here, and only here:
//
//   "COMn", in any case and also behind the "\\.\" prefix  ->  /dev/ttyS(n-1), n = 1..256
//   a path that begins with "/dev/"                         ->  that path
//   a bare terminal name such as "ttyUSB0"                  ->  /dev/ttyUSB0
//   anything else                                           ->  no device
//
// Nothing outside /dev is ever a device, and checkDevice lets only terminals through, so a
// port name from a settings file cannot make the program open some other file.
class SerialPortNames
{
public:
    // The device path for a port name; empty when the name stands for no device.
    static wxString devicePath(const wxString& portName);

    // The serial ports present, as device paths in natural order (ttyS2 before ttyS10).
    // A USB adapter with a /dev/serial/by-id link is listed by that link, which stays the
    // same when the adapter is plugged into another socket.
    static wxArrayString list();
    // The same over other roots (the tests' fake trees): devDir stands for /dev and
    // sysTtyDir for /sys/class/tty.
    static wxArrayString list(const wxString& devDir, const wxString& sysTtyDir);

    // True when the path, links resolved, is a terminal device this program may open: a
    // character device directly under /dev named tty<letters>... or rfcomm<n>, or a
    // pseudo-terminal /dev/pts/<n>. Otherwise false with the reason, fit for the user.
    static bool checkDevice(const wxString& path, wxString& error);

private:
    SerialPortNames() = delete;
};
