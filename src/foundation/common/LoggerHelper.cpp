/*
 * Names, creates, lists and prunes the log files in one directory. The directory is a file-wide
 * value that setLogDir must set before the other methods are used; until then it is empty and
 * names are relative to the working directory. createLogFile reserves a name by creating the file,
 * and keepNewestLogFiles works on what listLogFiles finds.
 */
#include "foundation/common/LoggerHelper.h"

#include "foundation/common/FileHelper.h"

#include <wx/filefn.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <unistd.h>

// Exactly ten digits: a file named with -1 does not match, so it is neither listed nor pruned.
const char* const LoggerHelper::kLogFilePattern = "filelog\\-[0-9]{10}\\.log";

namespace
{
wxString g_logDir;
}

void LoggerHelper::setLogDir(const wxString& dir)
{
    g_logDir = dir;
}

wxString LoggerHelper::getLogDir()
{
    return g_logDir;
}

wxString LoggerHelper::makeLogFileName()
{
    return makeLogFileName(std::time(nullptr));
}

wxString LoggerHelper::makeLogFileName(std::time_t when)
{
    long long seconds = static_cast<long long>(when);
    // The limit itself is refused too: 2147483646 is the last time that keeps its value.
    if (seconds < 0 || seconds >= std::numeric_limits<int>::max())
        seconds = -1;
    // No separator is added, so the directory must end with one.
    return g_logDir + "filelog" + wxString::Format("-%i.log", static_cast<int>(seconds));
}

wxString LoggerHelper::createLogFile()
{
    return createLogFile(std::time(nullptr));
}

wxString LoggerHelper::createLogFile(std::time_t when)
{
    // A minute of starts within one second is more than ever happens; past that something
    // else is wrong with the folder.
    constexpr int kSecondsToTry = 60;
    for (int step = 0; step < kSecondsToTry; ++step)
    {
        const wxString name = makeLogFileName(when + step);
        // O_EXCL makes the check and the creation one step: of two programs trying the same name,
        // only one succeeds.
        const int fd = ::open(name.fn_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
        {
            ::close(fd);
            return name;
        }
        // Only a name already taken is worth another second; a missing folder or a lack of rights
        // would fail again.
        if (errno != EEXIST)
            break;
    }
    return wxString();
}

int LoggerHelper::listLogFiles(wxArrayString& files)
{
    const size_t before = files.size();
    // Collected apart, so that entries already in files stay and are not counted.
    wxArrayString found;
    FileHelper::listDirSorted(g_logDir, found, kLogFilePattern, 0, FileHelper::SORT_ASCENDING);
    for (const wxString& f : found)
        files.push_back(f);
    return static_cast<int>(files.size() - before);
}

bool LoggerHelper::keepNewestLogFiles(int count)
{
    // Refused before anything is listed, so a count of 0 cannot delete every log.
    if (count < 1 || count > 10000)
        return false;
    wxArrayString files;
    listLogFiles(files);
    // The ten-digit time is the only part that varies, so descending puts the newest first.
    std::sort(files.begin(), files.end(), std::greater<wxString>());
    // Starts behind the newest count files; with no more than that many, nothing is deleted.
    for (size_t i = static_cast<size_t>(count); i < files.size(); ++i)
        wxRemoveFile(files[i]);
    return true;
}
