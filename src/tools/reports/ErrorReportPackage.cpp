#include "tools/reports/ErrorReportPackage.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/FileHelper.h"
#include "foundation/common/LoggerHelper.h"
#include "foundation/fileformats/wxZipDataEntryFile.h"
#include "foundation/fileformats/wxZipDataEntryString.h"
#include "tools/reports/SystemInfoRecord.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/regex.h>
#include <wx/sstream.h>

#include <algorithm>
#include <vector>

namespace
{
const char* const kPackagePattern = "^(Error)?Report-[0-9.]{10}-[0-9.]{8}(-[0-9]+)?\\.zip$";

struct PackageSortKey
{
    bool errorPrefix = false;
    wxString stamp;
    long counter = -1;
    wxString name;
};

PackageSortKey packageSortKeyOf(const wxString& name)
{
    PackageSortKey key;
    key.name = name;
    wxString rest = name;
    key.errorPrefix = rest.StartsWith("Error", &rest);
    rest = rest.Mid(wxStrlen("Report-"));
    // 10 characters of date, "-", 8 of time.
    key.stamp = rest.Left(19);
    wxString tail = rest.Mid(19).BeforeLast('.');
    if (tail.StartsWith("-", &tail))
        tail.ToLong(&key.counter);
    return key;
}
}

void ErrorReportPackage::buildEntries(const Contents& contents, ZipDataEntryArray& entries)
{
    wxArrayString logs;
    LoggerHelper::listLogFiles(logs);
    for (const wxString& log : logs)
        entries.Add(new wxZipDataEntryFile(log, wxString()));
    if (contents.attach)
    {
        if (!contents.logPath.empty() && wxFileName::FileExists(contents.logPath))
            entries.Add(new wxZipDataEntryFile(contents.logPath, wxString()));
        if (!contents.configText.empty())
            entries.Add(new wxZipDataEntryString(contents.configText,
                                                 entryName(contents.configName, "config.quorcfg")));
    }
    for (const wxString& other : contents.otherFiles)
        if (wxFileName::FileExists(other))
            entries.Add(new wxZipDataEntryFile(other, "other"));
    entries.Add(new wxZipDataEntryString(systemInfoText(contents), "systeminfo.ini"));
    if (!contents.message.empty())
        entries.Add(new wxZipDataEntryString(contents.message, "msg.txt"));
}

wxString ErrorReportPackage::summary(const Contents& contents)
{
    wxArrayString parts;
    wxArrayString logs;
    LoggerHelper::listLogFiles(logs);
    if (!logs.empty())
        parts.Add("the program's logs");
    if (contents.attach)
    {
        if (!contents.logPath.empty() && wxFileName::FileExists(contents.logPath))
            parts.Add(wxFileName(contents.logPath).GetFullName());
        if (!contents.configText.empty())
            parts.Add(entryName(contents.configName, "config.quorcfg"));
    }
    size_t others = 0;
    for (const wxString& other : contents.otherFiles)
        others += wxFileName::FileExists(other) ? 1 : 0;
    if (others > 0)
        parts.Add(others == 1 ? wxString("1 other file") : wxString::Format("%zu other files", others));
    parts.Add("the system information");
    if (!contents.message.empty())
        parts.Add("your message");
    wxString text;
    for (const wxString& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

wxString ErrorReportPackage::systemInfoText(const Contents& contents)
{
    wxStringInputStream none(wxString{});
    wxFileConfig config(none);
    SystemInfoRecord::write(config);
    config.SetPath("/");
    config.Write("wikipage", contents.wikiPage);
    config.Write("username", contents.userName);
    config.Write("secret", contents.secret ? 1 : 0);
    wxStringOutputStream out;
    config.Save(out);
    return out.GetString();
}

wxString ErrorReportPackage::entryName(const wxString& name, const wxString& fallback)
{
    wxString safe;
    for (wxUniChar c : name)
        safe += (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) ? wxUniChar('_') : c;
    while (safe.Replace("..", "_") > 0)
    {
    }
    safe.Trim(true).Trim(false);
    return safe.empty() || safe == "." ? fallback : safe;
}

wxString ErrorReportPackage::newPackagePath(const wxString& dir)
{
    return DirHelper::makeDatedFileName("Report.zip", dir, true, true);
}

bool ErrorReportPackage::isPackageName(const wxString& name)
{
    static const wxRegEx pattern(kPackagePattern, wxRE_EXTENDED);
    return pattern.Matches(name);
}

int ErrorReportPackage::listPackages(const wxString& dir, wxArrayString& names)
{
    wxArrayString paths;
    FileHelper::listDirSorted(dir, paths, kPackagePattern, 0, 0);
    std::vector<PackageSortKey> keys;
    for (const wxString& path : paths)
        keys.push_back(packageSortKeyOf(wxFileName(path).GetFullName()));
    std::sort(keys.begin(), keys.end(), [](const PackageSortKey& a, const PackageSortKey& b) {
        if (a.errorPrefix != b.errorPrefix)
            return !a.errorPrefix;
        if (a.stamp != b.stamp)
            return a.stamp > b.stamp;
        return a.counter > b.counter;
    });
    for (const PackageSortKey& key : keys)
        names.Add(key.name);
    return static_cast<int>(keys.size());
}
