// Arbitrary bytes as "reports.db" opened by the report store (`ErrorReportManager`), then
// read by every list it has. An open that leaves as wxSQLite3Exception is the main window's
// to handle. Every list of one store counts the same records, the keyed one holds no more
// keys than records, lists by "time" come in that order, and an update of an unknown column
// or of no column changes no record.
#include "tools/reports/ErrorReportManager.h"

#include "FuzzStoreSupport.h"
#include "FuzzSupport.h"

#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace
{
bool timeOf(wxVariantHash& record, long& seconds)
{
    wxVariant value = record["time"];
    return value.GetType() == "long" && value.Convert(&seconds);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    static DiscardingLogWindow window;
    UserLog::setWindow(&window, UserLog::kDefaultLevel);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString path = fuzzTempPath("reports.db");
    std::remove((path + "-journal").utf8_str());
    if (!writeFuzzInput(path, data, size))
        return 0;
    ErrorReportManager store;
    try
    {
        store.Open(path);
    }
    catch (const wxSQLite3Exception&)
    {
        return 0;
    }
    wxVariantHashArray newestFirst;
    const size_t listed = store.GetReportList(newestFirst, "time", false);
    fuzzCheck(listed == newestFirst.size());
    long previous = 0;
    bool havePrevious = false;
    for (size_t i = 0; i < newestFirst.size(); ++i)
    {
        wxVariantHash& record = newestFirst[i];
        long seconds = 0;
        // Integers sort among themselves; a text or a null in the column sorts apart.
        if (!timeOf(record, seconds))
        {
            havePrevious = false;
            continue;
        }
        fuzzCheck(!havePrevious || seconds <= previous);
        previous = seconds;
        havePrevious = true;
    }
    wxVariantHashHash keyed;
    const size_t read = store.GetReportList(keyed, "time", true);
    fuzzCheck(read == listed);
    fuzzCheck(keyed.size() <= read);
    wxArrayString urls;
    fuzzCheck(store.GetReportUrlList(urls) == listed);
    fuzzCheck(urls.size() == listed);

    wxVariantHash wrong;
    wrong["status; DELETE FROM reports"] = 1L;
    store.UpdateReport(1, wrong);
    store.UpdateReport(1, wxVariantHash());
    wxVariantHashArray after;
    fuzzCheck(store.GetReportList(after, "time", false) == listed);
    return 0;
}
