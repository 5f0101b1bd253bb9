#include "common/FileHelper.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/regex.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <functional>
#include <unistd.h>

wxString FileHelper::readFile(const wxString& path, const wxMBConv& conv)
{
    if (!wxFileName::FileExists(path))
        return wxString();
    wxFFile file(path, "r");
    if (!file.IsOpened())
        return wxString();
    wxString text;
    if (!file.ReadAll(&text, conv))
        return wxString();
    return text;
}

bool FileHelper::writeFile(const wxString& path, const wxString& text, const wxMBConv& conv)
{
    const wxCharBuffer bytes = text.mb_str(conv);
    const char* data = bytes.data();
    const size_t length = data ? std::strlen(data) : 0;
    return writeAtomically(path, data ? data : "", length);
}

bool FileHelper::writeAtomically(const wxString& path, const void* data, size_t size)
{
    const wxCharBuffer target = path.fn_str();
    if (!target.data() || !*target.data())
        return false;
    std::string tmp = std::string(target.data()) + ".tmp-XXXXXX";
    int fd = mkstemp(&tmp[0]);
    if (fd < 0)
        return false;
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    bool ok = true;
    while (left > 0)
    {
        ssize_t n = ::write(fd, p, left);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // Keep the permissions of the file being replaced; new files get the usual ones.
    struct stat st;
    if (ok && ::stat(target.data(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    else if (ok)
    {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && std::rename(tmp.c_str(), target.data()) != 0)
        ok = false;
    if (!ok)
        ::unlink(tmp.c_str());
    return ok;
}

int FileHelper::listDirSorted(const wxString& dir, wxArrayString& out, const wxString& regex,
                              unsigned maxCount, int sortMode)
{
    if (dir.empty() || !wxDirExists(dir))
        return 0;
    wxArrayString files;
    {
        wxDir d(dir);
        if (!d.IsOpened())
            return 0;
        wxString name;
        for (bool more = d.GetFirst(&name, wxEmptyString, wxDIR_FILES); more; more = d.GetNext(&name))
            files.push_back(wxFileName(dir, name).GetFullPath());
    }
    if (files.empty())
        return 0;
    wxRegEx re;
    {
        wxLogNull quiet; // a bad expression is answered with 0, not with a log line
        if (!re.Compile(regex, wxRE_EXTENDED))
            return 0;
    }
    if (sortMode == SORT_ASCENDING)
        std::sort(files.begin(), files.end());
    else if (sortMode == SORT_DESCENDING)
        std::sort(files.begin(), files.end(), std::greater<wxString>());
    const size_t limit = maxCount == 0 ? files.size() : maxCount;
    for (const wxString& path : files)
    {
        if (out.size() >= limit)
            break;
        if (re.Matches(wxFileName(path).GetFullName()))
            out.push_back(path);
    }
    return static_cast<int>(out.size());
}

double FileHelper::parseSize(const wxString& text)
{
    static const wxRegEx re("([0-9,\\.]{1,}) ?([kmgtpKMGTP]{0,1})([bB]{0,1})", wxRE_EXTENDED);
    if (!re.IsValid() || !re.Matches(text))
        return 0;
    const wxString number = re.GetMatch(text, 1);
    // Read digits with at most one point; a comma or a second point ends the number.
    wxString digits;
    bool point = false;
    for (wxUniChar c : number)
    {
        if (c == '.' && !point)
            point = true;
        else if (c < '0' || c > '9')
            break;
        digits += c;
    }
    double value = 0;
    if (!digits.ToCDouble(&value))
    {
        // "5." is a number too; ToCDouble wants digits after the point.
        if (!digits.empty() && digits.Last() == '.')
            digits.RemoveLast();
        if (!digits.ToCDouble(&value))
            return 0;
    }
    const wxString unit = re.GetMatch(text, 2).Lower();
    double multiplier = 1;
    if (unit == "k")
        multiplier = 1024.0;
    else if (unit == "m")
        multiplier = 1048576.0;
    else if (unit == "g")
        multiplier = 1073741824.0;
    else if (unit == "t" || unit == "p")
        multiplier = 2147483647.0;
    double bytes = value * multiplier;
    if (re.GetMatch(text, 3) == "b")
        bytes /= 8;
    return bytes;
}
