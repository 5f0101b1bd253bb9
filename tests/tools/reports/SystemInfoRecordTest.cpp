#include "tools/reports/SystemInfoRecord.h"

#include "foundation/platform/SystemInfo.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/datetime.h>
#include <wx/fileconf.h>
#include <wx/gdicmn.h>
#include <wx/regex.h>
#include <wx/wfstream.h>

#include <memory>
#include <set>

namespace
{
// Writes the record into systeminfo.ini and reads the file back as a report reader would.
std::unique_ptr<wxFileConfig> writeAndReadBack(const TempDir& dir, long runTimeMs, bool fromApplication = false)
{
    const wxString path = dir.file("systeminfo.ini");
    {
        wxFileConfig out(wxEmptyString, wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
        if (fromApplication)
            SystemInfoRecord::write(out);
        else
            SystemInfoRecord::write(out, runTimeMs);
        out.Flush();
    }
    wxFileInputStream in(path);
    return std::make_unique<wxFileConfig>(in);
}
}

TEST(SystemInfoRecordTest, CreatedAndCreatedRawDescribeTheSameMoment)
{
    TempDir dir;
    const time_t before = time(nullptr);
    auto ini = writeAndReadBack(dir, 0);
    const time_t after = time(nullptr);

    const wxString created = ini->Read("/Created", "");
    EXPECT_TRUE(wxRegEx("^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$").Matches(created)) << created;
    const long raw = ini->ReadLong("/CreatedRaw", -2);
    EXPECT_GE(raw, before);
    EXPECT_LE(raw, after);
    wxDateTime parsed;
    ASSERT_TRUE(parsed.ParseFormat(created, "%Y-%m-%d %H:%M:%S"));
    EXPECT_EQ(static_cast<long>(parsed.GetTicks()), raw);
}

TEST(SystemInfoRecordTest, TheProgramSectionHoldsVersionMemoryAndRunningTime)
{
    TempDir dir;
    auto ini = writeAndReadBack(dir, 3723456);
    EXPECT_EQ(ini->Read("/QuorTune/Version", ""), "0.20.46");
    EXPECT_EQ(ini->Read("/QuorTune/Date", ""), "2011.05.27");
    EXPECT_GT(ini->ReadLong("/QuorTune/CurrentMemoryUsageRaw", 0), 0);
    const wxString memory = ini->Read("/QuorTune/CurrentMemoryUsage", "");
    EXPECT_TRUE(wxRegEx("^[0-9]+\\.[0-9] (KB|MB|GB)$").Matches(memory)) << memory;
    EXPECT_EQ(ini->Read("/QuorTune/RunningTime", ""), "01:02:03");
    EXPECT_EQ(ini->ReadLong("/QuorTune/RunningTimeRawMs", 0), 3723456);
}

TEST(SystemInfoRecordTest, RightAfterStartTheRunningTimeReadsZero)
{
    TempDir dir;
    auto ini = writeAndReadBack(dir, 0, true);
    EXPECT_EQ(ini->Read("/QuorTune/RunningTime", ""), "00:00:00");
    EXPECT_LT(ini->ReadLong("/QuorTune/RunningTimeRawMs", -1), 1000);
    EXPECT_GE(ini->ReadLong("/QuorTune/RunningTimeRawMs", -1), 0);
}

TEST(SystemInfoRecordTest, TheSystemSectionHoldsThePropertiesAndTheScreen)
{
    TempDir dir;
    auto ini = writeAndReadBack(dir, 0);
    SystemInfo::PropertyMap expected;
    SystemInfo::getProperties(expected);
    ASSERT_FALSE(expected.empty());
    for (const auto& entry : expected)
    {
        const wxString stored = ini->Read("/System/" + SystemInfo::getPropertyName(entry.first), "?");
        // Free memory and uptime move between the two readings; the others must match.
        if (entry.first == 6 || entry.first == 11)
            EXPECT_NE(stored, "?") << entry.first;
        else
            EXPECT_EQ(stored, entry.second) << entry.first;
    }
    EXPECT_TRUE(ini->HasEntry("/System/OsName"));

    const std::set<wxString> known = {"OsName", "OsVer", "OsManufacturer", "Istalled", "Uptime", "SystemType",
                                      "CPUInfo", "Bios", "TotalPhysicalMemory", "AvailablePhysicalMemory",
                                      "ScreenResolutionWidth", "ScreenResolutionHeight"};
    ini->SetPath("/System");
    wxString key;
    long cookie = 0;
    for (bool more = ini->GetFirstEntry(key, cookie); more; more = ini->GetNextEntry(key, cookie))
        EXPECT_TRUE(known.count(key)) << key;

    const wxSize display = wxGetDisplaySize();
    EXPECT_EQ(ini->ReadLong("/System/ScreenResolutionWidth", 0), display.x);
    EXPECT_EQ(ini->ReadLong("/System/ScreenResolutionHeight", 0), display.y);
}
