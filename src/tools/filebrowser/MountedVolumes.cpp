#include "tools/filebrowser/MountedVolumes.h"

#include "foundation/platform/CheckedTextConv.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/tokenzr.h>

#include <cstring>
#include <set>

wxString MountedVolumes::unescape(const wxString& field)
{
    wxString out;
    for (size_t i = 0; i < field.length(); ++i)
    {
        const wxUniChar c = field[i];
        if (c == '\\' && i + 3 < field.length() && field[i + 1] >= '0' && field[i + 1] <= '7' &&
            field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7')
        {
            out += wxUniChar(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
        }
        else
            out += c;
    }
    return out;
}

std::vector<MountedVolumes::Volume> MountedVolumes::list(const wxString& mountTable)
{
    std::vector<Volume> volumes;
    wxFFile file;
    wxString text;
    if (!wxFileExists(mountTable) || !file.Open(mountTable, "r") ||
        !file.ReadAll(&text, CheckedTextConv(CheckedTextConv::Mode::Auto)))
        return volumes;
    std::set<wxString> seen;
    wxStringTokenizer lines(text, "\n");
    while (lines.HasMoreTokens())
    {
        wxStringTokenizer fields(lines.GetNextToken(), " \t");
        if (fields.CountTokens() < 2)
            continue;
        fields.GetNextToken();
        const wxString point = unescape(fields.GetNextToken());
        bool under = false;
        for (const char* prefix : {"/media/", "/run/media/", "/mnt/"})
            under = under || (point.StartsWith(prefix) && point.length() > strlen(prefix));
        if (!under || !seen.insert(point).second)
            continue;
        Volume volume;
        volume.root = point.EndsWith("/") ? point : point + "/";
        volume.name = point.AfterLast('/');
        if (volume.name.empty())
            volume.name = point;
        volumes.push_back(volume);
    }
    return volumes;
}
