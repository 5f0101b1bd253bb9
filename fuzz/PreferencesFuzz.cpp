#include "foundation/config/QTPreferencesIni.h"
#include "foundation/platform/SecretProtector.h"

#include "FuzzSupport.h"

#include <wx/filefn.h>

#include <cstddef>
#include <cstdint>

namespace
{
// A name that a preference line can carry unchanged: no "=", no line end, no outer blanks.
bool survivesALine(const wxString& name)
{
    wxString trimmed = name;
    trimmed.Trim(true).Trim(false);
    return !name.empty() && trimmed == name && name.find_first_of("=\r\n") == wxString::npos;
}
}

// The preference file and the stored proxy password come from the user's tree: whatever
// they hold, reading must not fail, and what is read must survive a write and a read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    initQuietFuzzEnvironment();
    static const wxString input = fuzzTempPath("qtsettings.ini");
    static const wxString output = fuzzTempPath("written.ini");
    static const wxString key = fuzzTempPath("secret.key");
    if (!writeFuzzInput(input, data, size))
        return 0;

    QTPreferencesIni first(input);
    first.ReadPreferences();
    const QTPreferencesIni copy(first);
    fuzzCheck(copy.getFileName().empty());
    // Written over a copy of the input: a damaged input is kept aside first, as it would be.
    fuzzCheck(wxCopyFile(input, output, true));
    QTPreferencesIni written(output);
    written.ReadPreferences();
    written.WritePreferences();
    fuzzCheck(written.lastWriteSucceeded());
    QTPreferencesIni back(output);
    back.ReadPreferences();
    // What this program wrote reads as whole.
    fuzzCheck(back.cutReport().empty());

    // A file read without its end line is written whole at the end of a run only when every
    // line was understood; written so, it reads as whole.
    fuzzCheck(wxCopyFile(input, output, true));
    QTPreferencesIni cut(output);
    cut.ReadPreferences();
    fuzzCheck(cut.lacksEndLine() == !cut.cutReport().empty());
    const bool toldCut = cut.lacksEndLine();
    fuzzCheck(cut.saveWholeIfCut());
    QTPreferencesIni mended(output);
    mended.ReadPreferences();
    // Rewritten, it is whole; left alone, it is told again.
    fuzzCheck(mended.cutReport().empty() != (toldCut && cut.lacksEndLine()));

    // Whole numbers come back exactly when their names fit a line.
    const wxString text(reinterpret_cast<const char*>(data), wxConvUTF8, size);
    wxArrayString lines = wxSplit(text, '\n');
    for (const wxString& line : lines)
    {
        if (!line.StartsWith("i;"))
            continue;
        const int equals = line.Find('=');
        wxString name = equals == wxNOT_FOUND ? line.Mid(2) : line.Mid(2, static_cast<size_t>(equals) - 2);
        name.Trim(true).Trim(false);
        if (!survivesALine(name))
            continue;
        const long sentinel = -123456789;
        const long value = first.getLong(name, sentinel);
        if (value != sentinel)
            fuzzCheck(back.getLong(name, sentinel) == value);
    }

    wxString secret;
    const wxString stored = "aesgcm1:" + wxString(reinterpret_cast<const char*>(data), wxConvISO8859_1, size);
    if (!wxFileExists(key))
        fuzzCheck(!SecretProtector::protect("seed", key).empty());
    const SecretProtector::Result result = SecretProtector::unprotect(stored, key, secret);
    fuzzCheck(result == SecretProtector::OK || secret.empty());
    const wxString again = SecretProtector::protect(text, key);
    if (!again.empty())
    {
        wxString clear;
        fuzzCheck(SecretProtector::unprotect(again, key, clear) == SecretProtector::OK && clear == text);
    }
    return 0;
}
