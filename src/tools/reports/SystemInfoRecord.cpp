/*
 * Fills a configuration with a snapshot in three groups: the root, "/QuorTune" and "/System". Each
 * SetPath decides where the writes after it land, so a moved line changes its group. The overload
 * without a running time finds one and passes it to the other, which does all the writing.
 */
#include "tools/reports/SystemInfoRecord.h"

#include "foundation/common/QuorVersion.h"
#include "foundation/common/RunTimeProviderBase.h"
#include "shell/gui/DisplayHelper.h"
#include "foundation/platform/SystemInfo.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <cstdint>

void SystemInfoRecord::write(wxConfigBase& config)
{
    const auto* provider = dynamic_cast<const RunTimeProviderBase*>(wxApp::GetInstance());
    write(config, provider ? provider->getRunTime() : 0);
}

void SystemInfoRecord::write(wxConfigBase& config, long runTimeMs)
{
    // An absolute path, so the group the caller had selected does not matter; on return "/System"
    // is selected.
    config.SetPath("/");
    const wxDateTime now = wxDateTime::Now();
    config.Write("Created", now.Format("%Y-%m-%d") + " " + now.Format("%H:%M:%S"));
    const long long ticks = static_cast<long long>(now.GetTicks());
    // Kept within 32 bits because long has that size on Windows: 2147483647 is written as it is,
    // 2147483648 becomes -1.
    config.Write("CreatedRaw", ticks < 0 || ticks > INT32_MAX ? -1L : static_cast<long>(ticks));

    config.SetPath("/QuorTune");
    config.Write("Version", wxString::Format("%u.%u.%u", QuorVersion::kMajor, QuorVersion::kMinor, QuorVersion::kBuild));
    config.Write("Date", wxString(QuorVersion::kYear) + "." + QuorVersion::kMonth + "." + QuorVersion::kDay);

    const unsigned long long memory = SystemInfo::getProcessMemory(0);
    config.Write("CurrentMemoryUsage", wxFileName::GetHumanReadableSize(wxULongLong(memory), _("Not available"), 1));
    config.Write("CurrentMemoryUsageRaw", static_cast<long>(memory));

    config.Write("RunningTime", wxTimeSpan::Milliseconds(runTimeMs).Format(wxDefaultTimeSpanFormat));
    config.Write("RunningTimeRawMs", runTimeMs);

    SystemInfo::PropertyMap properties;
    SystemInfo::getProperties(properties);
    config.SetPath("/System");
    for (const auto& entry : properties)
        config.Write(SystemInfo::getPropertyName(entry.first), entry.second);

    // No new path is set, so the screen size joins the properties in "/System".
    const wxSize display = DisplayHelper::getDisplaySize();
    config.Write("ScreenResolutionWidth", display.x);
    config.Write("ScreenResolutionHeight", display.y);
}
