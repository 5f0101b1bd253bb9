/*
 * Maps port names to device paths, lists the serial ports that are present and checks a path
 * before it is opened. The mapping in devicePath works on the text alone and does not look at the
 * disk, so a path it returns may lead nowhere until checkDevice has resolved it. Listing starts
 * from the kernel's tty directory, drops entries without hardware or device node, sorts the rest
 * and swaps in a by-id link where one points to the device. Nothing is kept between calls, so each
 * listing shows the ports of that moment.
 */
#include "foundation/platform/SerialPortNames.h"

#include "foundation/platform/UnicodeText.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{
const char kDevPrefix[] = "/dev/";
const char kWindowsDevicePrefix[] = "\\\\.\\";
// Inclusive: COM256 still maps, to /dev/ttyS255.
const unsigned long kMaxComNumber = 256;

bool allDigits(const wxString& text)
{
    // Without this test an empty text would pass the loop, and a bare "com" or "rfcomm" would
    // count as numbered.
    if (text.empty())
        return false;
    for (const wxUniChar c : text)
    {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool allLetters(const wxString& text)
{
    for (const wxUniChar c : text)
    {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    }
    return true;
}

// tty<letters><letters, digits or _>..., the form of every serial driver's devices; the
// controlling terminal "tty" and the consoles "tty<n>" do not have it.
bool isSerialTtyName(const wxString& name)
{
    // The fourth character must be a letter, so "ttyS0" passes and "tty1" does not. Neither this
    // test nor the loop lets a slash through, so devicePath can put "/dev/" before an accepted
    // name without leaving that directory.
    if (!name.StartsWith("tty") || name.length() < 4 || !allLetters(name.Mid(3, 1)))
        return false;
    for (const wxUniChar c : name.Mid(4))
    {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

bool isTerminalName(const wxString& name)
{
    return isSerialTtyName(name) || (name.StartsWith("rfcomm") && allDigits(name.Mid(6)));
}

// Splits "ttyUSB10" into "ttyUSB" and 10, so that numbered names sort by their number.
std::pair<wxString, unsigned long> naturalKey(const wxString& name)
{
    // Walks back over the trailing digits: for "ttyUSB10" the index goes from 8 to 6, which gives
    // "ttyUSB" and 10. A name without digits gets the number 0.
    size_t digits = name.length();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
    unsigned long number = 0;
    // A number too large for the type sorts behind all others of its prefix.
    if (digits < name.length() && !name.Mid(digits).ToULong(&number))
        number = ULONG_MAX;
    return {name.Left(digits), number};
}

bool exists(const wxString& path)
{
    struct stat info;
    // lstat looks at the entry itself, so a link counts as existing even when its target is gone.
    return ::lstat(path.fn_str(), &info) == 0;
}

std::string firstLine(const wxString& path)
{
    std::ifstream in(path.fn_str());
    std::string line;
    std::getline(in, line);
    return line;
}

// A UART the kernel registered but found no hardware for reports type 0.
bool isPresent(const wxString& sysTtyDir, const wxString& name)
{
    const wxString entry = sysTtyDir + "/" + name;
    if (!exists(entry + "/device"))
        return false;
    // Only the ttyS entries can stand for a UART without hardware; for the other names the device
    // entry is proof enough.
    if (!name.StartsWith("ttyS"))
        return true;
    const wxString typeFile = entry + "/type";
    // A type file that is missing or cannot be read leaves the port in the list; only a plain "0"
    // removes it.
    return !exists(typeFile) || firstLine(typeFile) != "0";
}

bool isListedKind(const wxString& name)
{
    for (const char* prefix : {"ttyS", "ttyUSB", "ttyACM"})
    {
        wxString rest;
        if (name.StartsWith(prefix, &rest) && allDigits(rest))
            return true;
    }
    return false;
}

wxArrayString entries(const wxString& dir)
{
    wxArrayString names;
    wxDir listing;
    // The directory is tested first because opening a missing one makes the toolkit log an error,
    // and the by-id directory is normally absent when no such adapter is plugged in.
    if (!wxDir::Exists(dir) || !listing.Open(dir))
        return names;
    wxString name;
    for (bool more = listing.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = listing.GetNext(&name))
        names.Add(name);
    // Directories are read in no fixed order; sorting makes it repeatable which link byIdLinks
    // meets first.
    names.Sort();
    return names;
}

// The device each by-id link points to, by the device's name; the first link wins.
std::map<wxString, wxString> byIdLinks(const wxString& devDir)
{
    std::map<wxString, wxString> links;
    const wxString dir = devDir + "/serial/by-id";
    for (const wxString& link : entries(dir))
    {
        char target[PATH_MAX];
        const wxString path = dir + "/" + link;
        // readlink writes no terminator, so one byte of the buffer is held back for it.
        const ssize_t length = ::readlink(path.fn_str(), target, sizeof(target) - 1);
        if (length <= 0)
            continue;
        target[length] = '\0';
        // The links are relative, such as "../../ttyUSB0"; only the last part is needed to match
        // the names in list.
        const wxString device = wxFileName(UnicodeText::fromUtf8(target)).GetFullName();
        links.emplace(device, path);
    }
    return links;
}
}

wxString SerialPortNames::devicePath(const wxString& portName)
{
    wxString name = wxString(portName).Trim(true).Trim(false);
    // The path is returned as written, without a look at where it leads; that is for checkDevice
    // to judge.
    if (name.StartsWith(kDevPrefix))
        return name;
    // The name changes only if the prefix is there; otherwise it stays whole.
    name.StartsWith(kWindowsDevicePrefix, &name);

    wxString number;
    if (name.Lower().StartsWith("com", &number) && allDigits(number))
    {
        unsigned long n = 0;
        // "COM3" gives n = 3 and /dev/ttyS2. The lower bound also keeps n - 1 from wrapping round
        // for COM0.
        if (number.ToULong(&n) && n >= 1 && n <= kMaxComNumber)
            return wxString::Format("/dev/ttyS%lu", n - 1);
        return wxString();
    }
    if (isTerminalName(name))
        return kDevPrefix + name;
    return wxString();
}

wxArrayString SerialPortNames::list()
{
    return list("/dev", "/sys/class/tty");
}

wxArrayString SerialPortNames::list(const wxString& devDir, const wxString& sysTtyDir)
{
    std::vector<wxString> names;
    for (const wxString& name : entries(sysTtyDir))
    {
        if (isListedKind(name) && isPresent(sysTtyDir, name) && exists(devDir + "/" + name))
            names.push_back(name);
    }
    // Pairs compare by prefix first, then by number: ttyACM ports come before ttyS, and those
    // before ttyUSB.
    std::sort(names.begin(), names.end(),
              [](const wxString& a, const wxString& b) { return naturalKey(a) < naturalKey(b); });

    const std::map<wxString, wxString> links = byIdLinks(devDir);
    wxArrayString ports;
    for (const wxString& name : names)
    {
        const auto link = links.find(name);
        ports.Add(link != links.end() ? link->second : devDir + "/" + name);
    }
    return ports;
}

bool SerialPortNames::checkDevice(const wxString& path, wxString& error)
{
    // An empty path is devicePath's answer for an unknown name, so its result can be passed here
    // directly.
    if (path.empty())
    {
        error = "no serial device is known by that port name (use COM1, COM2, ... or a path such as /dev/ttyUSB0)";
        return false;
    }
    char resolved[PATH_MAX];
    // Resolving first means that a by-id link is judged by the device it points to, and that ".."
    // parts are gone before the directory is compared.
    if (!::realpath(path.fn_str(), resolved))
    {
        error = path + " does not exist";
        return false;
    }
    const wxString real = UnicodeText::fromUtf8(resolved);
    const wxFileName file(real);
    const wxString dir = file.GetPath();
    const bool allowedName = (dir == "/dev" && isTerminalName(file.GetFullName())) ||
                             (dir == "/dev/pts" && allDigits(file.GetFullName()));
    struct stat info;
    // The name alone is not enough: a regular file or directory with a fitting name is refused
    // here.
    if (!allowedName || ::stat(resolved, &info) != 0 || !S_ISCHR(info.st_mode))
    {
        error = path + " is not a serial port device";
        return false;
    }
    return true;
}
