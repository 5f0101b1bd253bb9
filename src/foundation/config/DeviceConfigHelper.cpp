/*
 * Looks up a device kind's files in the settings file and picks the gauges database that suits the
 * display. getDevicePath turns the kind into a group, which the simple lookups read from directly.
 * getGaugesFile tries the debug override first, then compares the display's aspect ratio with the
 * ratios spelled out in the entry names of the kind's table. The design size found in the chosen
 * name goes into a static member shared by all callers, so the next choice from a table replaces
 * it.
 */
#include "foundation/config/DeviceConfigHelper.h"

#include "foundation/common/DeviceKind.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/DisplaySizeProvider.h"

#include <wx/filefn.h>
#include <wx/regex.h>

#include <climits>
#include <cmath>

wxSize DeviceConfigHelper::gaugesFileSize(-1, -1);

namespace
{
const wxSize kNoSize(-1, -1);

// The override names a file in the configuration directory; a path could reach any file.
bool isPlainFileName(const wxString& name)
{
    // Both separators are refused on every platform, and so are the two directory names that
    // contain neither.
    return !name.empty() && name != "." && name != ".." && !name.Contains("/") && !name.Contains("\\");
}
}

wxString DeviceConfigHelper::getDevicePath(int deviceType)
{
    switch (deviceType)
    {
    case kDeviceK5:
        return "/devices/k5";
    case kDeviceOrbel:
        return "/devices/orbel";
    default:
        return "/devices";
    }
}

wxString DeviceConfigHelper::getDeviceValue(ConfigFile* file, int deviceType, const wxString& key)
{
    if (!file)
        return wxString();
    // Other kinds read from the root here, not from the "/devices" group that getDevicePath would
    // give them.
    const wxString group = deviceType == 1 || deviceType == 2 ? getDevicePath(deviceType) : wxString("/");
    return file->readFromGroup(group, key, wxString());
}

wxString DeviceConfigHelper::getLayoutFile(ConfigFile* file, int deviceType)
{
    return getDeviceValue(file, deviceType, "layoutFile");
}

wxString DeviceConfigHelper::getGroupFile(ConfigFile* file, int deviceType)
{
    if (!file || (deviceType != 1 && deviceType != 2))
        return wxString();
    return file->readFromGroup(getDevicePath(deviceType), "groupFile", wxString());
}

wxSize DeviceConfigHelper::parseGaugesFileSize(const wxString& name)
{
    // "gauges-800x480.db" gives 800 by 480. Each number needs at least two digits, so
    // "gauges-8x480.db" gives no size.
    wxRegEx sized("gauges\\-([0-9]{2,})x([0-9]{2,}).db", wxRE_EXTENDED);
    long width = 0;
    long height = 0;
    // The pattern sets no upper limit on digits, so a number may not fit a long, or may fit a long
    // but not an int; both cases count as no size.
    if (!sized.IsValid() || !sized.Matches(name) || !sized.GetMatch(name, 1).ToLong(&width) ||
        !sized.GetMatch(name, 2).ToLong(&height) || width > INT_MAX || height > INT_MAX)
        return kNoSize;
    return wxSize(static_cast<int>(width), static_cast<int>(height));
}

wxString DeviceConfigHelper::getGaugesFile(ConfigFile* file, int deviceType)
{
    if (!file)
        return wxString();
    const wxString debugFile = file->readFromGroup("/", "debug_gaugesfile", "nofile");
    // "nofile" is the default and means no override is set.
    if (debugFile != "nofile")
    {
        // Returning here leaves gaugesFileSize at its earlier value. A plain name whose file does
        // not exist falls through to the table without a log line.
        if (isPlainFileName(debugFile) && wxFileExists(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + debugFile))
            return debugFile;
        if (!isPlainFileName(debugFile))
            Logger::logMessage(0, "%s", "DeviceConfigHelper::getGaugesFile() debug_gaugesfile is not a file name: " + debugFile);
    }

    const wxSize display = DisplaySizeProvider::get();
    // Keeps the division below from a zero height and clears the size of an earlier choice.
    if (display.x <= 0 || display.y <= 0)
    {
        Logger::logMessage(0, "DeviceConfigHelper::getGaugesFile() display size unknown: %d x %d", display.x, display.y);
        gaugesFileSize = kNoSize;
        return wxString();
    }
    const double displayRatio = static_cast<double>(display.x) / display.y;

    file->setPath(getDevicePath(deviceType) + "/defaultgaugesfiles");
    wxRegEx ratioName("r_([0-9]{1,})_([0-9]{1,})", wxRE_EXTENDED);
    double best = 100.0;
    wxString candidate;
    wxString name;
    long index = 0;
    for (bool more = file->getFirstEntry(name, index); more; more = file->getNextEntry(name, index))
    {
        double a = 0;
        double b = 0;
        // Entries of another form are skipped, as is a zero second number, which could not be
        // divided by.
        if (!ratioName.Matches(name) || !ratioName.GetMatch(name, 1).ToCDouble(&a) ||
            !ratioName.GetMatch(name, 2).ToCDouble(&b) || b == 0)
            continue;
        // On a 1920x1080 display the ratio is about 1.778: r_4_3 differs by 0.444 and becomes the
        // candidate, then r_16_9 differs by 0 and is returned at once.
        const double difference = std::fabs(a / b - displayRatio);
        // The strict comparison keeps the earlier of two equally near entries. An entry 100 or
        // more away from the display's ratio is not taken.
        if (difference < best)
        {
            best = difference;
            candidate = file->read(name, "gaugegroups.db");
        }
        // Ends the search at the first close match, even if a later entry would be closer still.
        if (difference <= 0.01)
        {
            const wxString chosen = file->read(name, "gaugegroups.db");
            gaugesFileSize = parseGaugesFileSize(chosen);
            return chosen;
        }
    }
    // No entry was within 0.01, so the nearest one is used. A name without a size in it, such as
    // "gaugegroups.db", still comes back, with (-1, -1) recorded.
    gaugesFileSize = candidate.empty() ? kNoSize : parseGaugesFileSize(candidate);
    return candidate;
}
