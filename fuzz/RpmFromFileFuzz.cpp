// Arbitrary bytes as the tab-separated data log that the spark tester plays back
// (RpmFromFile): the second line names the columns, each later line of as many fields gives
// one engine speed from its "rpm" column. No panel is given: playback is never started, only
// the reading. The speeds read from the file must be those of the same lines fed one by
// one, and never more than the file has lines after the names.
#include "tuning/sparktest/RpmFromFile.h"

#include "FuzzSupport.h"
#include "foundation/platform/CheckedTextConv.h"

#include <wx/arrstr.h>
#include <wx/textfile.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    static const wxString path = fuzzTempPath("playback.txt");
    if (!writeFuzzInput(path, data, size))
        return 0;

    RpmFromFile fromFile(nullptr, path);
    wxTextFile lines;
    {
        wxLogNull quiet;
        if (!lines.Open(path, CheckedTextConv(CheckedTextConv::Mode::Auto)))
        {
            fuzzCheck(fromFile.getSpeeds().empty());
            return 0;
        }
    }
    const size_t count = lines.GetLineCount();
    fuzzCheck(fromFile.getSpeeds().size() + 2 <= count || fromFile.getSpeeds().empty());

    // The first line is the log's title; the one fed first is taken as the second.
    RpmFromFile fed(nullptr, wxString());
    for (size_t i = 1; i < count; ++i)
        fed.feedLine(lines.GetLine(i));
    fuzzCheck(fed.getSpeeds() == fromFile.getSpeeds());
    fuzzCheck(fed.getLogDesc().getColumnNames() == fromFile.getLogDesc().getColumnNames());
    fromFile.rewind();
    return 0;
}
