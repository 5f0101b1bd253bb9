#include "foundation/common/FileHelper.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/regex.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

namespace
{
std::atomic<FileHelper::WriteCall> g_writeCall{nullptr};

// As many hops as the kernel follows before it answers ELOOP.
constexpr int kMaxLinkHops = 40;

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows the chain of links the path starts; the path is left at the first name that is not
// a link (or does not exist, so that a dangling link gets its file).
bool followLinks(std::string& path, int& error)
{
    for (int hops = 0;; ++hops)
    {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        if (hops == kMaxLinkHops)
        {
            error = ELOOP;
            return false;
        }
        std::vector<char> link(st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 256);
        ssize_t n;
        while ((n = ::readlink(path.c_str(), link.data(), link.size())) >= 0 &&
               static_cast<size_t>(n) == link.size())
            link.resize(link.size() * 2);
        if (n <= 0)
        {
            error = n < 0 ? errno : ENOENT;
            return false;
        }
        const std::string next(link.data(), static_cast<size_t>(n));
        if (next[0] == '/')
            path = next;
        else
        {
            const std::string folder = folderOf(path);
            path = (folder == "/" ? "" : folder) + "/" + next;
        }
    }
}

const char kTemporaryMark[] = ".tmp-";

// The writing process of a temporary name "<file>.tmp-<pid>-<count>", or 0 for any other name.
pid_t writerOfTemporary(const std::string& name)
{
    const size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0)
        return 0;
    const std::string rest = name.substr(mark + sizeof kTemporaryMark - 1);
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size() || dash > 9)
        return 0;
    const auto digits = [](const std::string& text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1)))
        return 0;
    const long pid = std::stol(rest.substr(0, dash));
    return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

// A process we may not signal still runs.
bool processRuns(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

void removeLeftTemporaries(const std::string& folder, int depth, wxArrayString& removed)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> subfolders;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
        {
            if (depth > 0)
                subfolders.push_back(path);
            continue;
        }
        const pid_t writer = writerOfTemporary(name);
        if (!S_ISREG(st.st_mode) || writer == 0 || writer == ::getpid() || processRuns(writer))
            continue;
        if (::unlink(path.c_str()) == 0)
            removed.push_back(wxString(path.c_str(), *wxConvFileName));
    }
    ::closedir(dir);
    for (const std::string& sub : subfolders)
        removeLeftTemporaries(sub, depth - 1, removed);
}

// Opened with 0666 so that the kernel applies the umask: asking for the umask means
// setting it, and that would race with other threads creating files.
int createTemporary(const std::string& target, std::string& tmp, int& error)
{
    static std::atomic<unsigned> counter{0};
    const std::string stem = target + kTemporaryMark + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        tmp = stem + std::to_string(counter++);
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            break;
    }
    error = errno;
    return -1;
}

bool writeAll(int fd, const void* data, size_t size, int& error)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0)
    {
        const FileHelper::WriteCall call = g_writeCall.load();
        const ssize_t n = call ? call(fd, p, size) : ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            error = errno;
            return false;
        }
        // Nothing taken at all: the disk is full, and asking again would never end.
        if (n == 0)
        {
            error = ENOSPC;
            return false;
        }
        p += n;
        size -= std::min(static_cast<size_t>(n), size);
    }
    return true;
}

bool syncFolder(const std::string& folder, int& error)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
    {
        error = errno;
        return false;
    }
    // Some file systems cannot flush a folder and say so with EINVAL; nothing is lost there.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    if (!ok)
        error = errno;
    ::close(fd);
    return ok;
}

bool failWith(wxString* reason, const wxString& what, int error)
{
    if (reason)
        *reason = error != 0 ? what + ": " + wxSysErrorMsgStr(static_cast<unsigned long>(error)) : what;
    return false;
}
}

bool FileHelper::writeFile(const wxString& path, const wxString& text, const wxMBConv& conv, wxString* reason)
{
    const wxCharBuffer bytes = text.mb_str(conv);
    const char* data = bytes.data();
    const size_t length = data ? std::strlen(data) : 0;
    // A failed conversion gives no bytes; saving them would empty the file.
    if (length == 0 && !text.empty() && text[0] != 0)
        return failWith(reason, "the text cannot be converted for the file", 0);
    return writeAtomically(path, data ? data : "", length, reason);
}

bool FileHelper::writeAtomically(const wxString& path, const void* data, size_t size, wxString* reason)
{
    const wxCharBuffer name = path.fn_str();
    if (!name.data() || !*name.data())
        return failWith(reason, "no file name", 0);
    std::string target(name.data());
    int error = 0;
    if (!::followLinks(target, error))
        return failWith(reason, "cannot follow the link", error);
    // Through a link, the reason names the file that was really to be written.
    const wxString where = target != name.data() ? wxString(target.c_str(), *wxConvFileName) + ": " : wxString();
    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return failWith(reason, where + "cannot replace", EISDIR);
    if (exists && !S_ISREG(old.st_mode))
        return failWith(reason, where + "cannot replace something that is not a regular file", 0);

    // Beside the real file, so that the rename stays within one file system.
    std::string tmp;
    const int fd = createTemporary(target, tmp, error);
    if (fd < 0)
        return failWith(reason, where + "cannot create a temporary file", error);
    const char* failed = nullptr;
    if (exists && ::fchmod(fd, old.st_mode & 07777) != 0)
    {
        failed = "cannot keep the file's mode";
        error = errno;
    }
    else if (!writeAll(fd, data, size, error))
        failed = "cannot write";
    else if (::fsync(fd) != 0)
    {
        failed = "cannot flush the file to disk";
        error = errno;
    }
    if (::close(fd) != 0 && !failed)
    {
        failed = "cannot close the file";
        error = errno;
    }
    if (!failed && ::rename(tmp.c_str(), target.c_str()) != 0)
    {
        failed = "cannot rename the temporary file over the old one";
        error = errno;
    }
    if (failed)
    {
        ::unlink(tmp.c_str());
        return failWith(reason, where + failed, error);
    }
    // Until the folder is flushed, a crash may still bring the old file back.
    if (!syncFolder(folderOf(target), error))
        return failWith(reason, where + "the new file is in place, but its folder cannot be flushed", error);
    return true;
}

wxArrayString FileHelper::removeLeftTemporaries(const wxString& folder, int subfolderDepth)
{
    wxArrayString removed;
    const wxCharBuffer name = folder.fn_str();
    if (name.data() && *name.data())
        ::removeLeftTemporaries(name.data(), subfolderDepth, removed);
    return removed;
}

wxString FileHelper::followLinks(const wxString& path)
{
    const wxCharBuffer name = path.fn_str();
    if (!name.data() || !*name.data())
        return wxString();
    std::string target(name.data());
    int error = 0;
    if (!::followLinks(target, error))
        return wxString();
    return wxString(target.c_str(), *wxConvFileName);
}

void FileHelper::setWriteCall(WriteCall call)
{
    g_writeCall.store(call);
}

bool FileHelper::writeToDescriptor(int fd, const void* data, size_t size, int& error)
{
    error = 0;
    return ::writeAll(fd, data, size, error);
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
