// The names of the renaming by GPS date: the input is a log name, a line break and a date
// text. A date text that reads as a stamp gives itself back; the new names keep all of the
// name but its last 19 characters, carry the stamp and the number, end with the extension and
// never gain a separator.
#include "tools/filebrowser/FileOpenDlg_GPSSearch.h"

#include "FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\n');
    const wxString name = wxString::FromUTF8(input.substr(0, cut).c_str());
    const wxString dateText = cut == std::string::npos ? wxString() : wxString::FromUTF8(input.substr(cut + 1).c_str());
    wxString stamp;
    int32_t seconds = 0;
    if (FileOpenDlg_GPSSearch::readStamp(dateText, stamp, seconds))
        fuzzCheck(stamp == dateText && stamp.size() == 19 && seconds >= -1);
    else
        stamp = "2011.06.01-10.20.30";
    const wxString kept = name.size() < 19 ? name : name.Left(name.size() - 19);
    for (int number : {0, 1, 48})
    {
        const wxString renamed = FileOpenDlg_GPSSearch::stampedName(name, "quorlog", stamp, number);
        fuzzCheck(renamed.StartsWith(kept + stamp));
        fuzzCheck(renamed.EndsWith(".quorlog"));
        fuzzCheck(number == 0 || renamed.Contains(wxString::Format("(%d)", number)));
        fuzzCheck(name.Contains("/") || !renamed.Contains("/"));
    }
    return 0;
}
