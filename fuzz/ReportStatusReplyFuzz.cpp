// Any text as the report server's answer to a status query, read by the reply reader of the
// status list (`ReportStatusReply`, which `ErrorReportListDialog::applyStatuses` applies). A
// reply it refuses holds nothing; one it reads gives the same statuses when read again, each
// status's number is its code's decimal value or 0, and a description looked up by a code is
// the same each time. The list itself draws with AGG, whose own negative shifts stop the
// fuzz build: its application of the reply is covered by the tests in a real window.
#include "tools/reports/ReportStatusReply.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    ReportStatusReply reply;
    const bool read = reply.parse(text);
    if (!read)
    {
        fuzzCheck(reply.getStatuses().empty());
        return 0;
    }
    ReportStatusReply again;
    fuzzCheck(again.parse(text));
    fuzzCheck(again.getStatuses().size() == reply.getStatuses().size());
    for (size_t i = 0; i < reply.getStatuses().size(); ++i)
    {
        const ReportStatusReply::Status& status = reply.getStatuses()[i];
        fuzzCheck(status.key == again.getStatuses()[i].key);
        long value = 0;
        fuzzCheck(status.status == (status.statusText.ToLong(&value, 10) ? value : 0));
        ReportStatusReply::Description first;
        ReportStatusReply::Description second;
        const bool described = reply.describe(status.statusText, first);
        fuzzCheck(described == again.describe(status.statusText, second));
        fuzzCheck(!described || (first.title == second.title && first.colour == second.colour));
    }
    return 0;
}
