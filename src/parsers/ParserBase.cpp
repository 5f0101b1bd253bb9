#include "parsers/ParserBase.h"

#include <wx/convauto.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/textfile.h>

int ParserBase::parseFile(const wxString& path, bool parseLines)
{
    if (path.empty())
        return -1;
    wxLogNull quiet;
    wxTextFile file;
    if (!wxFileExists(path) || !file.Open(path, wxConvAuto()))
        return -2;
    if (parseLines)
    {
        for (size_t i = 0; i < file.GetLineCount(); ++i)
            parseLine(file.GetLine(i));
    }
    return 0;
}
