// The live analyser's help page as arbitrary text, one line per newline: the page shown is
// the lines joined, with every double-quoted image source written up two folders pointing
// into the help folder and nothing else changed.
#include "viewers/rtdatastat/RTLiveAnalyzerHelpPanel.h"

#include "FuzzSupport.h"

#include <wx/arrstr.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    wxArrayString lines;
    std::string joined;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    {
        lines.Add(wxString::From8BitData(text.data() + start, end - start));
        joined += text.substr(start, end - start);
    }
    lines.Add(wxString::From8BitData(text.data() + start, text.size() - start));
    joined += text.substr(start);

    const wxString dir = "/opt/tb/help2/htmls/";
    const wxString page = RTLiveAnalyzerHelpPanel::rewritePage(lines, dir);

    const std::string upTwo = "<img src=\"../../";
    size_t found = 0;
    for (size_t at = joined.find(upTwo); at != std::string::npos; at = joined.find(upTwo, at + upTwo.size()))
        ++found;
    fuzzCheck(page.find(upTwo) == wxString::npos);
    fuzzCheck(page.length() == joined.size() + found * (dir.length() - 6));
    // Undone, the rewrite gives the joined text back when the text did not hold the folder already.
    if (joined.find(dir.ToStdString()) == std::string::npos)
    {
        wxString undone = page;
        undone.Replace("<img src=\"" + dir, upTwo);
        fuzzCheck(undone == wxString::From8BitData(joined.data(), joined.size()));
    }
    return 0;
}
