// Any text as the report server's answer to an upload (`ErrorReportUploadReply`), and its
// lines as file names in a report directory listed as previous packages and taken as names
// of archive entries (`ErrorReportPackage`). A reply always gives a text to show and only
// "ok" gives a link or key; the listing holds exactly the package names made, Report ones
// first and newest first; an entry name never holds a separator or "..".
#include "tools/reports/ErrorReportPackage.h"
#include "tools/reports/ErrorReportUploadReply.h"

#include "foundation/platform/UnicodeText.h"

#include "FuzzSupport.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>

#include <cstddef>
#include <cstdint>

namespace
{
wxString g_reportFuzzDir;

void emptyReportFuzzDir()
{
    wxArrayString files;
    wxDir::GetAllFiles(g_reportFuzzDir, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    for (const wxString& file : files)
        wxRemoveFile(file);
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    g_reportFuzzDir = fuzzTempPath("reportdir");
    wxMkdir(g_reportFuzzDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    const long code = size > 0 ? data[0] * 4 : 0;

    ErrorReportUploadReply reply;
    reply.read(text, code);
    fuzzCheck(!reply.getMessage().empty());
    if (reply.getOutcome() != ErrorReportUploadReply::ACCEPTED)
        fuzzCheck(reply.getLink().empty() && reply.getKey().empty());
    if (text.Strip(wxString::both).empty())
        fuzzCheck(reply.getOutcome() == ErrorReportUploadReply::UNKNOWN_ERROR);

    emptyReportFuzzDir();
    int made = 0;
    wxStringTokenizer lines(text, "\n");
    while (lines.HasMoreTokens())
    {
        const wxString line = lines.GetNextToken();
        const wxString safe = ErrorReportPackage::entryName(line, "x");
        fuzzCheck(!safe.empty() && !safe.Contains("/") && !safe.Contains("\\") && !safe.Contains(".."));
        // Only what can be a file's name on disk: no value beyond Unicode, which the listing
        // could never give back.
        if (line.empty() || line.Contains("/") || line.Contains(wxUniChar(0)) || line.StartsWith(".") ||
            !UnicodeText::isEncodable(line) || line.utf8_string().size() > 200)
            continue;
        const wxString path = g_reportFuzzDir + wxFileName::GetPathSeparator() + line;
        if (wxFileName::FileExists(path))
            continue;
        wxFFile file(path, "w");
        if (file.IsOpened() && ErrorReportPackage::isPackageName(line))
            ++made;
    }
    wxArrayString names;
    fuzzCheck(ErrorReportPackage::listPackages(g_reportFuzzDir, names) == made);
    fuzzCheck(static_cast<int>(names.size()) == made);
    bool sawError = false;
    for (size_t i = 0; i < names.size(); ++i)
    {
        fuzzCheck(ErrorReportPackage::isPackageName(names[i]));
        const bool error = names[i].StartsWith("Error");
        fuzzCheck(!sawError || error);
        sawError = sawError || error;
        if (i > 0 && names[i - 1].StartsWith("Error") == error)
        {
            const size_t skip = error ? 12 : 7;
            fuzzCheck(names[i - 1].Mid(skip, 19) >= names[i].Mid(skip, 19));
        }
    }
    return 0;
}
