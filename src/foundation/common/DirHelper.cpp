#include "foundation/common/DirHelper.h"

#include "foundation/common/Logger.h"
#include "foundation/common/WriteTroubleNotice.h"
#include "foundation/platform/UnicodeText.h"

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <map>
#include <system_error>
#include <vector>

namespace
{
struct DirSpec
{
    unsigned id;
    bool writable;
    const char* parts[4];
};

// Registration order; creation follows the order of the ids.
const DirSpec kLayout[] = {
    {DirHelper::DIR_CACHE, true, {"graphics", "cache"}},
    {DirHelper::DIR_PROJECTS, true, {"quorprojects"}},
    {DirHelper::DIR_CONFIG, true, {"config"}},
    {DirHelper::DIR_ECU, true, {"QUOR_Files"}},
    {DirHelper::DIR_WEBCACHE, true, {"webcache"}},
    {DirHelper::DIR_ECU_ROOT, true, {"QUOR_Files"}},
    {DirHelper::DIR_HOTKEYS, true, {"config", "hotkeys"}},
    {DirHelper::DIR_MAPS, true, {"graphics", "cache", "maps"}},
    {DirHelper::DIR_TILES, true, {"graphics", "cache", "maps", "tiles"}},
    {DirHelper::DIR_LOGS, true, {"logs"}},
    {DirHelper::DIR_FW_DESC, true, {"config", "fw_desc"}},
    {DirHelper::DIR_PROGRAM, false, {}},
    {DirHelper::DIR_ICONS, false, {"graphics", "icons"}},
    {DirHelper::DIR_GRAPHICS, false, {"graphics"}},
    {DirHelper::DIR_FONTS, false, {"fonts"}},
    {DirHelper::DIR_CONFIGLETS, false, {"configlets"}},
    {DirHelper::DIR_CONFIGFILTERS, false, {"configfilters"}},
    {DirHelper::DIR_DEFAULT_FW_CONFIGS, false, {"defaultfirmwareconfigs"}},
    {DirHelper::DIR_HELP, false, {"help"}},
    {DirHelper::DIR_HELP_HTML, false, {"help2", "htmls"}},
    {DirHelper::DIR_DEFAULT_STATEMENTS, false, {"config", "defaultstatements"}},
};

const wxString& separator()
{
    static const wxString sep(wxFileName::GetPathSeparator());
    return sep;
}

std::map<unsigned, wxString>& table()
{
    static std::map<unsigned, wxString> dirs;
    return dirs;
}

namespace fs = std::filesystem;

// What init laid out: the two roots, the shipped folders and the last ECU folder that may
// take files.
struct Trees
{
    fs::path program;
    fs::path writable;
    std::vector<fs::path> shipped;
    wxString ecuSaveDir;
};

Trees& trees()
{
    static Trees t;
    return t;
}

// Absolute, with links resolved as far as the path exists, and without a trailing separator.
fs::path normalised(const wxString& path)
{
    std::error_code error;
    fs::path p(path.fn_str().data());
    const fs::path absolute = fs::absolute(p, error);
    if (!error)
        p = absolute;
    const fs::path canonical = fs::weakly_canonical(p, error);
    if (!error)
        p = canonical;
    p = p.lexically_normal();
    if (p.has_relative_path() && p.filename().empty())
        p = p.parent_path();
    return p;
}

wxString pathText(const fs::path& path)
{
    return wxString(path.c_str(), *wxConvFileName);
}

// The number of levels of the folder when the path lies in it or is it, else 0.
size_t depthWithin(const fs::path& path, const fs::path& folder)
{
    if (folder.empty())
        return 0;
    size_t levels = 0;
    auto at = path.begin();
    for (const fs::path& part : folder)
    {
        if (at == path.end() || *at != part)
            return 0;
        ++at;
        ++levels;
    }
    return levels;
}

wxString writableRoot(const wxString& programDir)
{
    wxString root;
    // An empty value must never put the writable tree at the file-system root.
    if (!wxGetEnv("QUORDIR_RW", &root) || root.empty())
        return programDir;
    // Made absolute now: start-up changes the current directory afterwards.
    wxFileName fn = wxFileName::DirName(root);
    fn.MakeAbsolute();
    wxString abs = fn.GetPath();
    return abs.empty() ? root : abs;
}

bool dirExists(const wxString& path)
{
    return !path.empty() && wxDirExists(path);
}

// Two copies of the program started together lay out the same tree: a folder that the other
// one made a moment ago counts as made. The toolkit's mkdir would report that as a system
// error; real failures go to the program's log with their reason.
bool createFolder(const wxString& path, const wxString& wanted)
{
    std::error_code error;
    std::filesystem::create_directory(std::filesystem::path(path.fn_str().data()), error);
    if (!error)
        return true;
    const wxString where = path == wanted ? wxString() : " at '" + path + "'";
    Logger::log(Logger::LEVEL_ERROR,
                "DirHelper: cannot create folder '" + wanted + "'" + where + ": " + wxString(error.message()));
    return false;
}

// A folder that is not there: why its first missing level cannot be made (a read-only disk,
// no permission), which says more than "no such file".
int whyNotMade(const wxString& folder)
{
    fs::path missing(folder.fn_str().data());
    std::error_code error;
    while (missing.has_parent_path() && missing.parent_path() != missing &&
           !fs::exists(missing.parent_path(), error))
        missing = missing.parent_path();
    if (::mkdir(missing.c_str(), 0777) != 0)
        return errno;
    ::rmdir(missing.c_str());
    return ENOENT;
}

// Whether the folder takes a file: a byte written to a file of its own, which goes again. 0,
// or the system's reason; a full disk refuses the byte, a read-only one the file.
int probeWrite(const wxString& folder)
{
    static std::atomic<unsigned> counter{0};
    const std::string name = std::string(folder.fn_str().data()) + "/.write-probe-" + std::to_string(::getpid()) +
                             "-" + std::to_string(counter++);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == ENOENT ? whyNotMade(folder) : errno;
    int error = 0;
    const char byte = 0;
    ssize_t n;
    while ((n = ::write(fd, &byte, 1)) < 0 && errno == EINTR)
        ;
    if (n < 0)
        error = errno;
    else if (n == 0)
        error = ENOSPC;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    ::unlink(name.c_str());
    return error;
}

// Every folder of the writable tree that takes no file is noted for the start notice; when
// none does, the tree itself is named once.
void probeWritableTree(const std::map<unsigned, wxString>& dirs, const wxString& rwRoot)
{
    std::vector<std::pair<wxString, int>> failed;
    size_t probed = 0;
    for (const DirSpec& spec : kLayout)
    {
        if (!spec.writable || spec.id == DirHelper::DIR_ECU || spec.id == DirHelper::DIR_ECU_ROOT)
            continue;
        const wxString& folder = dirs.at(spec.id);
        ++probed;
        if (const int error = probeWrite(folder))
            failed.emplace_back(folder, error);
    }
    if (failed.empty())
        return;
    for (const auto& f : failed)
        Logger::log(Logger::LEVEL_ERROR, "DirHelper: the folder '" + f.first + "' takes no file: " +
                                             WriteTroubleNotice::describe(f.second));
    if (failed.size() == probed)
    {
        WriteTroubleNotice::noteFolder(rwRoot, failed.front().second);
        return;
    }
    for (const auto& f : failed)
        WriteTroubleNotice::noteFolder(f.first, f.second);
}
}

void DirHelper::init(const wxString& programDir)
{
    const wxString rwRoot = writableRoot(programDir);
    auto& dirs = table();
    dirs.clear();
    Trees& t = trees();
    t = Trees();
    t.program = normalised(programDir);
    t.writable = normalised(rwRoot);
    for (const DirSpec& spec : kLayout)
    {
        wxString path = spec.writable ? rwRoot : programDir;
        for (const char* part : spec.parts)
        {
            if (!part)
                break;
            path += separator() + wxString::FromUTF8(part);
        }
        dirs[spec.id] = path;
        // Only one tree for both needs its shipped folders to tell them from the writable
        // ones; resolving each path's links costs a look at every level.
        if (!spec.writable && spec.id != DIR_PROGRAM && t.program == t.writable)
            t.shipped.push_back(normalised(path));
    }
    t.ecuSaveDir = dirs[DIR_ECU];
    for (const auto& entry : dirs)
    {
        if (entry.first == DIR_ECU || entry.first == DIR_ECU_ROOT)
            continue;
        makePath(entry.second);
    }
    WriteTroubleNotice::reset();
    probeWritableTree(dirs, rwRoot);
}

wxString DirHelper::getDir(unsigned id, bool withSeparator)
{
    const auto& dirs = table();
    auto it = dirs.find(id);
    // An id without a path stays "" with the separator too: "/" would be the file-system root.
    if (it == dirs.end() || it->second.empty())
        return wxString();
    return withSeparator ? it->second + separator() : it->second;
}

wxString DirHelper::getSeparator()
{
    return separator();
}

void DirHelper::ensureDir(unsigned id, const wxString& path)
{
    if (path.empty())
        return;
    if (!dirExists(path) && !createFolder(path, path))
        return;
    table()[id] = path;
    if (id == DIR_ECU && !isInProgramTree(path))
        trees().ecuSaveDir = path;
}

wxString DirHelper::getEcuSaveDir(bool withSeparator)
{
    wxString dir = getDir(DIR_ECU);
    if (dir.empty() || isInProgramTree(dir))
        dir = trees().ecuSaveDir;
    if (dir.empty())
        return wxString();
    return withSeparator ? dir + separator() : dir;
}

bool DirHelper::isInProgramTree(const wxString& path)
{
    const Trees& t = trees();
    if (path.empty() || t.program.empty())
        return false;
    const fs::path p = normalised(path);
    if (t.program != t.writable)
    {
        // The deeper of the two roots decides: either may lie inside the other.
        const size_t program = depthWithin(p, t.program);
        return program > 0 && program >= depthWithin(p, t.writable);
    }
    for (const fs::path& folder : t.shipped)
        if (depthWithin(p, folder) > 0)
            return true;
    return false;
}

wxString DirHelper::getUpdatesDir(bool withSeparator)
{
    const Trees& t = trees();
    if (t.writable.empty())
        return wxString();
    const wxString dir = pathText(t.writable) + separator() + "updates";
    return withSeparator ? dir + separator() : dir;
}

wxString DirHelper::updatedFile(const wxString& programPath)
{
    const Trees& t = trees();
    if (programPath.empty() || t.program.empty() || t.writable.empty())
        return programPath;
    const fs::path p = normalised(programPath);
    const fs::path updates = normalised(getUpdatesDir());
    // Already the updated copy, or somewhere else.
    if (depthWithin(p, updates) > 0 || depthWithin(p, t.program) == 0)
        return programPath;
    const fs::path copy = updates / p.lexically_relative(t.program);
    std::error_code error;
    if (!fs::is_regular_file(copy, error))
        return programPath;
    return pathText(copy);
}

void DirHelper::setEcuDir(const wxString& serialNumber, const wxString& ecuName)
{
    // Without a name or a serial there is no folder to point at; the ECU folder stays.
    if (serialNumber.empty() || ecuName.empty())
        return;
    const wxString folder = ecuName + "-" + serialNumber;
    // The serial number comes from the device or a file header: it must not steer the
    // folder out of the per-ECU root.
    if (!isSafeFolderName(ecuName) || !isSafeFolderName(folder))
    {
        Logger::log(1, "DirHelper::setEcuDir() - refused folder name: " + folder);
        return;
    }
    ensureDir(DIR_ECU, getDir(DIR_ECU_ROOT, true) + folder);
}

bool DirHelper::isSafeFolderName(const wxString& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (wxUniChar c : name)
    {
        // A value that is no character has no form in a path.
        if (c == '/' || c == '\\' || c.GetValue() < 0x20 || c.GetValue() == 0x7f ||
            !UnicodeText::isScalarValue(c.GetValue()))
            return false;
    }
    return true;
}

bool DirHelper::makeDir(const wxString& path)
{
    if (wxDirExists(path))
        return false;
    createFolder(path, path);
    return true;
}

bool DirHelper::makePath(const wxString& path)
{
    const wxString& sep = separator();
    wxString current;
    // The levels below the first piece, outermost first.
    std::vector<wxString> levels;
    size_t start = 0;
    bool first = true;
    while (start <= path.length())
    {
        size_t pos = path.find(sep, start);
        const bool last = pos == wxString::npos;
        if (last)
            pos = path.length();
        const wxString piece = path.substr(start, pos - start);
        if (last && piece.empty() && !first)
            break; // a trailing separator adds no piece
        if (first)
        {
            current = piece;
            first = false;
        }
        else
        {
            current += sep + piece;
            levels.push_back(current);
        }
        if (last)
            break;
        start = pos + sep.length();
    }
    // Most folders are there already, and the others mostly lack only their last levels:
    // looked for from the inside out, an existing folder costs one look instead of one a level.
    size_t missing = levels.size();
    while (missing > 0 && !wxDirExists(levels[missing - 1]))
        --missing;
    for (size_t i = missing; i < levels.size(); ++i)
    {
        // Below a level that failed every level fails too: one line says it all.
        if (!createFolder(levels[i], path))
            return false;
    }
    return true;
}

wxString DirHelper::makeDatedFileName(const wxString& fileName, const wxString& directory,
                                      bool withTime, bool withDate)
{
    const wxDateTime now = wxDateTime::Now();
    wxString datePart, timePart;
    if (withDate)
        datePart.Printf("-%i.%.2i.%.2i", now.GetYear(), static_cast<int>(now.GetMonth()) + 1,
                        static_cast<int>(now.GetDay()));
    if (withTime)
        timePart.Printf("-%.2i.%.2i.%.2i", static_cast<int>(now.GetHour()),
                        static_cast<int>(now.GetMinute()), static_cast<int>(now.GetSecond()));

    wxString dir, name, ext;
    wxFileName::SplitPath(fileName, &dir, &name, &ext);
    const wxString extPart = ext.empty() ? wxString() : "." + ext;
    const wxString stem = name + datePart + timePart;

    wxString candidate = stem + extPart;
    for (int counter = 0; wxFileExists(directory + candidate); ++counter)
        candidate = stem + wxString::Format("-%i", counter) + extPart;
    return directory + candidate;
}

bool DirHelper::hasSvnFolder(const wxString& directory)
{
    return wxDirExists(directory + separator() + ".svn");
}

bool DirHelper::isSvnCheckout()
{
    return hasSvnFolder(getDir(DIR_PROGRAM));
}

bool DirHelper::isUnderSvn(const wxString& filePath)
{
    wxString volume, folder, name, ext;
    wxFileName::SplitPath(filePath, &volume, &folder, &name, &ext);
    if (!volume.empty())
        folder = volume + wxFileName::GetVolumeSeparator() + folder;
    if (!hasSvnFolder(folder))
        return false;
    const wxString fileName = ext.empty() ? name : name + "." + ext;
    const wxString& sep = separator();
    return wxFileExists(folder + sep + ".svn" + sep + "text-base" + sep + fileName + ".svn-base");
}
