#include "foundation/web/SupportFileList.h"

#include "foundation/web/wxCurlUploader.h"

#include <wx/filename.h>
#include <wx/tokenzr.h>

namespace
{
const size_t kDigestLength = 32;
}

const char* const SupportFileList::kSupportFileKinds[] = {"ini", "xml", "cfg", "txt", "json", "quorcfg", nullptr};

bool SupportFileList::isSupportFileKind(const wxString& name)
{
    wxString last = name;
    last.Replace("\\", "/");
    last = last.AfterLast('/');
    const size_t dot = last.rfind('.');
    // A name that is only an extension (".ini") is a hidden file, not a support file.
    if (dot == wxString::npos || dot == 0)
        return false;
    const wxString extension = last.Mid(dot + 1).Lower();
    for (const char* const* kind = kSupportFileKinds; *kind; ++kind)
        if (extension == *kind)
            return true;
    return false;
}

SupportFileList SupportFileList::read(const wxString& reply)
{
    SupportFileList list;
    const wxString first = reply.BeforeFirst('\n');
    list.downloadBase = first.BeforeFirst('|');
    if (list.downloadBase.EndsWith("/"))
        list.downloadBase.RemoveLast();
    if (first.find('|') != wxString::npos)
        list.revision = first.AfterFirst('|').Trim(true).Trim(false);
    if (reply.find('\n') == wxString::npos)
        return list;
    wxStringTokenizer lines(reply.AfterFirst('\n'), "\n", wxTOKEN_STRTOK);
    while (lines.HasMoreTokens())
    {
        const wxString line = lines.GetNextToken();
        if (line.length() <= kDigestLength + 1)
        {
            ++list.dropped;
            continue;
        }
        const wxString digest = line.Left(kDigestLength);
        const wxString name = line.Mid(kDigestLength + 1);
        if (!isDigest(digest) || !isSafeName(name) || !isSupportFileKind(name))
        {
            ++list.dropped;
            continue;
        }
        const auto listed = list.digests.find(name);
        if (listed != list.digests.end())
            listed->second = digest.Lower();
        else if (++list.named <= kMaxFiles)
            list.digests[name] = digest.Lower();
    }
    return list;
}

bool SupportFileList::isSafeName(const wxString& name)
{
    if (name.empty())
        return false;
    for (const wxUniChar c : name)
        if (c < 0x20 || c == 0x7f || c == ':')
            return false;
    wxStringTokenizer levels(name, "/\\", wxTOKEN_RET_EMPTY_ALL);
    while (levels.HasMoreTokens())
    {
        const wxString level = levels.GetNextToken();
        // An empty first level is an absolute name.
        if (level.empty() || level == "." || level == "..")
            return false;
    }
    return true;
}

bool SupportFileList::isDigest(const wxString& text)
{
    if (text.length() != kDigestLength)
        return false;
    for (const wxUniChar c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

wxString SupportFileList::localPath(const wxString& folder, const wxString& name)
{
    if (!isSafeName(name) || !isSupportFileKind(name) || folder.empty())
        return wxString();
    wxString relative = name;
    relative.Replace("\\", "/");
    relative.Replace("/", wxString(wxFileName::GetPathSeparator()));
    const wxString path = folder + relative;
    // The joined path, once its levels are resolved, must still lie below the folder.
    wxFileName resolved(path);
    resolved.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    wxFileName base = wxFileName::DirName(folder);
    base.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    const wxString inside = base.GetPath(wxPATH_GET_SEPARATOR);
    if (!resolved.GetFullPath().StartsWith(inside) || resolved.GetFullPath().length() <= inside.length())
        return wxString();
    return path;
}

wxString SupportFileList::sourceUrl(const wxString& base, const wxString& name)
{
    return encodeSpaces(base + "/" + name);
}
