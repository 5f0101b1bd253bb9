#include "foundation/config/ConfigFile.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/FileHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/Utils.h"
#include "foundation/common/WriteTroubleNotice.h"
#include "foundation/config/SaveFailureNotice.h"
#include "foundation/platform/CheckedTextConv.h"
#include "foundation/platform/UnicodeText.h"

#include <wx/file.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/regex.h>
#include <wx/thread.h>

#include <wx/debug.h>

#include <algorithm>
#include <map>
#include <string>

namespace
{
// Restores the current group when a group operation ends, whatever way it ends.
class PathRestorer
{
public:
    explicit PathRestorer(ConfigFile& file) : m_file(file), m_saved(file.getPath()) {}
    ~PathRestorer() { m_file.setPath(m_saved); }

private:
    ConfigFile& m_file;
    wxString m_saved;
};

// "." components name the group they stand in; the library would keep them as part of a name.
wxString withoutDotComponents(const wxString& path)
{
    if (path != "." && !path.StartsWith("./") && !path.Contains("/./") && !path.EndsWith("/."))
        return path;
    wxArrayString kept;
    for (const wxString& part : wxSplit(path, '/', 0))
    {
        if (part != ".")
            kept.push_back(part);
    }
    return wxJoin(kept, '/', 0);
}
}

const char* const ConfigFile::kEndGroup = "file_end";
const char* const ConfigFile::kEndKey = "written_whole";

ConfigFile::ConfigFile(const wxString& path) : m_path(path)
{
    open();
}

ConfigFile::ConfigFile(const wxString& path, std::vector<wxString> neededEntries)
    : m_path(path), m_checked(true), m_neededEntries(std::move(neededEntries))
{
    open();
}

ConfigFile::~ConfigFile() = default;

bool ConfigFile::createIfMissing(const wxString& path)
{
    if (wxFileExists(path))
        return true;
    // A link whose file is missing keeps the settings where it points: that file is made when
    // its folder is there, and nothing else is ever made or replaced through it.
    const wxString target = FileHelper::followLinks(path);
    if (target.empty())
    {
        Logger::log(Logger::LEVEL_ERROR, "ConfigFile: the links of '" + path + "' lead nowhere; the settings are not kept");
        return false;
    }
    if (target != path && !wxDirExists(wxFileName(target).GetPath()))
    {
        Logger::log(Logger::LEVEL_ERROR, "ConfigFile: '" + path + "' is a link into the missing folder of '" + target +
                                             "'; the settings are not kept");
        return false;
    }
    wxFile file;
    bool created = false;
    unsigned long error = 0;
    {
        // Exclusive creation: a file that appeared meanwhile is never truncated. Another copy
        // of the program on the same tree may have made it a moment ago, which is no error:
        // the toolkit's report of it stays quiet.
        wxLogNull quiet;
        created = file.Create(target, false, wxS_DEFAULT);
        error = wxSysErrorCode();
    }
    if (created)
        return file.Close();
    if (wxFileExists(target))
        return true;
    const wxString reason = wxSysErrorMsgStr(error);
    Logger::log(Logger::LEVEL_ERROR, "ConfigFile: cannot create '" + target + "': " + reason);
    WriteTroubleNotice::noteFile(target, reason);
    return false;
}

namespace
{
// The toolkit asserts on two kinds of line that hand-edited settings hold, a group named a
// second time and an entry without a name, and then reads past them. Its assert box would
// stop the program over a settings file, so while one is parsed those two become log lines.
wxAssertHandler_t g_outerAssertHandler = nullptr;
wxArrayString* g_parseComplaints = nullptr;

void noteParseComplaint(const wxString& file, int line, const wxString& func, const wxString& cond,
                        const wxString& msg)
{
    if (g_parseComplaints && file.EndsWith("fileconf.cpp") && (func == "SetLine" || func == "wxFileConfigEntry"))
    {
        g_parseComplaints->push_back(msg.empty() ? cond : msg);
        return;
    }
    if (g_outerAssertHandler)
        g_outerAssertHandler(file, line, func, cond, msg);
}

std::unique_ptr<wxFileConfig> parseSettings(wxMemoryInputStream& stream, wxArrayString& complaints)
{
    // Only the GUI thread opens settings; a worker keeps the toolkit's handling.
    if (!wxThread::IsMain())
        return std::make_unique<wxFileConfig>(stream, CheckedTextConv());
    g_parseComplaints = &complaints;
    g_outerAssertHandler = wxSetAssertHandler(noteParseComplaint);
    auto config = std::make_unique<wxFileConfig>(stream, CheckedTextConv());
    wxSetAssertHandler(g_outerAssertHandler);
    g_outerAssertHandler = nullptr;
    g_parseComplaints = nullptr;
    return config;
}
}

bool ConfigFile::open()
{
    m_unreadable = false;
    createIfMissing(m_path);

    wxMemoryBuffer content;
    bool ok = true;
    if (wxFileExists(m_path))
    {
        wxFile file;
        ok = file.Open(m_path, wxFile::read);
        const wxFileOffset length = ok ? file.Length() : -1;
        if (length < 0)
            ok = false;
        else if (length > 0)
        {
            const size_t got = file.Read(content.GetWriteBuf(static_cast<size_t>(length)), static_cast<size_t>(length));
            ok = got == static_cast<size_t>(length);
            content.UngetWriteBuf(ok ? got : 0);
        }
        // A file that is no UTF-8 (a code point past Unicode or a surrogate included) could not
        // be written back as it was read.
        if (ok && content.GetDataLen() > 0 &&
            !UnicodeText::isUtf8(static_cast<const char*>(content.GetData()), content.GetDataLen()))
        {
            Logger::logMessage(0, "%s", "ConfigFile::open() not UTF-8, kept read-only: " + m_path);
            ok = false;
        }
        if (!ok && !m_path.empty())
        {
            Logger::logMessage(0, "%s", "ConfigFile::open() cannot read: " + m_path);
            m_unreadable = true;
            content.SetDataLen(0);
        }
    }
    wxMemoryInputStream stream(content.GetData(), content.GetDataLen());
    wxArrayString complaints;
    m_config = parseSettings(stream, complaints);
    for (const wxString& complaint : complaints)
        Logger::log(Logger::LEVEL_WARNING, "ConfigFile::open() a line of " + m_path + " was read past: " + complaint);
    m_config->DisableAutoSave();
    m_changed = false;
    m_cutReport.clear();
    m_endLineMissing = false;
    if (ok && m_checked)
        checkWhole(static_cast<const char*>(content.GetData()), content.GetDataLen());
    return ok;
}

// A file this program saved ends with the end entry and its line end. Short of that, a crash
// or a full disk during a copy, or an editor, cut it, or a user wrote it by hand: what it
// holds is used, and the user hears which of the entries every setup needs take defaults.
void ConfigFile::checkWhole(const char* bytes, size_t length)
{
    if (length == 0)
        return;
    const bool unterminated = bytes[length - 1] != '\n';
    const size_t lines = static_cast<size_t>(std::count(bytes, bytes + length, '\n')) + (unterminated ? 1 : 0);
    const wxString endEntry = wxString("/") + kEndGroup + "/" + kEndKey;
    if (!unterminated && m_config->HasEntry(endEntry))
        return;
    m_endLineMissing = true;
    wxArrayString missing;
    for (const wxString& entry : m_neededEntries)
        if (!m_config->HasEntry("/" + entry))
            missing.push_back(entry);
    wxFileName name(m_path);
    const wxArrayString dirs = name.GetDirs();
    const wxString shown = (dirs.empty() ? wxString() : dirs.back() + "/") + name.GetFullName();
    const auto line = static_cast<unsigned long long>(lines);
    // An older version wrote no end line: a whole file of its own reads like this too, so the
    // text claims no cut, only what is sure.
    wxString text = "The settings file " + shown +
                    " does not end with the line this program writes last: it may have been cut short, or "
                    "written by an older version or by hand.";
    if (unterminated)
        text += wxString::Format(" It ends inside line %llu, whose value may be cut short.", line);
    else
        text += wxString::Format(" It ends at line %llu.", line);
    if (!missing.empty())
    {
        wxString list;
        for (const wxString& key : missing)
            list += (list.empty() ? "" : ", ") + key;
        text += " It lacks " + list + ": these take their defaults.";
    }
    else if (!m_neededEntries.empty())
        text += " No connection setting is missing: none takes its default.";
    else
        text += " Any setting it lacks takes its default.";
    // Told (and logged) by the window that shows it; a load writes no log line of its own.
    m_cutReport = text;
}

// The end entry read with the file goes; each save writes it anew as the last line, where a
// cut anywhere before it takes it away.
void ConfigFile::dropEndEntry()
{
    const wxString path = m_config->GetPath();
    m_config->DeleteGroup(wxString("/") + kEndGroup);
    m_config->SetPath(path);
}

bool ConfigFile::save()
{
    if (refusesSaving())
    {
        Logger::logMessage(0, "%s", "ConfigFile::save() not saved, " + m_refusal + ": " + m_path);
        // The settings hold in memory for this run, as the user is told.
        SaveFailureNotice::heldBack(m_path, m_refusal);
        return true;
    }
    if (m_unreadable)
    {
        Logger::logMessage(0, "%s", "ConfigFile::save() refused, the file could not be read: " + m_path);
        return false;
    }
    // Nothing written since the file was read or saved: it stays byte for byte as it is,
    // unless it lacks the end line, which this save gives it so the start stops telling.
    if (!m_changed && !m_endLineMissing && wxFileExists(m_path))
        return true;
    if (m_checked)
        dropEndEntry();
    wxMemoryOutputStream out;
    if (!m_config->Save(out, wxConvUTF8))
    {
        Logger::logMessage(0, "%s", "ConfigFile::save() cannot format: " + m_path);
        return false;
    }
    const wxStreamBuffer* buffer = out.GetOutputStreamBuffer();
    std::string text(static_cast<const char*>(buffer->GetBufferStart()), out.GetSize());
    if (m_checked)
    {
        // Put after the toolkit's text, not through it: it files a new group before the
        // subgroups of a parent that has no line of its own.
        if (!text.empty() && text.back() != '\n')
            text += '\n';
        text += std::string("[") + kEndGroup + "]\n" + kEndKey + "=1\n";
    }
    wxString reason;
    if (!FileHelper::writeAtomically(m_path, text.data(), text.size(), &reason))
    {
        Logger::log(Logger::LEVEL_ERROR, "ConfigFile::save() cannot write: " + m_path + ": " + reason);
        return false;
    }
    m_cutReport.clear();
    m_changed = false;
    m_endLineMissing = false;
    return true;
}

bool ConfigFile::flush()
{
    return m_config->Flush();
}

void ConfigFile::setPath(const wxString& path)
{
    const wxString cleaned = withoutDotComponents(path);
    if (cleaned.empty() && !path.empty())
        return;
    m_config->SetPath(cleaned);
}

const wxString& ConfigFile::getPath() const
{
    static const wxString root("/");
    const wxString& path = m_config->GetPath();
    return path.empty() ? root : path;
}

bool ConfigFile::read(const wxString& key, wxString& value) const
{
    return m_config->Read(withoutDotComponents(key), &value);
}

bool ConfigFile::read(const wxString& key, wxString& value, const wxString& defaultValue) const
{
    return m_config->Read(withoutDotComponents(key), &value, defaultValue);
}

wxString ConfigFile::read(const wxString& key, const wxString& defaultValue) const
{
    return m_config->Read(withoutDotComponents(key), defaultValue);
}

bool ConfigFile::read(const wxString& key, long& value) const
{
    return m_config->Read(withoutDotComponents(key), &value);
}

bool ConfigFile::read(const wxString& key, long& value, long defaultValue) const
{
    return m_config->Read(withoutDotComponents(key), &value, defaultValue);
}

long ConfigFile::read(const wxString& key, const long& defaultValue) const
{
    return m_config->ReadLong(withoutDotComponents(key), defaultValue);
}

bool ConfigFile::read(const wxString& key, double& value) const
{
    return m_config->Read(withoutDotComponents(key), &value);
}

bool ConfigFile::read(const wxString& key, double& value, double defaultValue) const
{
    return m_config->Read(withoutDotComponents(key), &value, defaultValue);
}

double ConfigFile::read(const wxString& key, const double& defaultValue) const
{
    return m_config->ReadDouble(withoutDotComponents(key), defaultValue);
}

bool ConfigFile::read(const wxString& key, bool& value) const
{
    return m_config->Read(withoutDotComponents(key), &value);
}

bool ConfigFile::read(const wxString& key, bool& value, bool defaultValue) const
{
    return m_config->Read(withoutDotComponents(key), &value, defaultValue);
}

bool ConfigFile::read(const wxString& key, const bool& defaultValue) const
{
    return m_config->ReadLong(withoutDotComponents(key), defaultValue ? 1 : 0) != 0;
}

wxString ConfigFile::readFromGroup(const wxString& group, const wxString& key, const wxString& defaultValue)
{
    PathRestorer restore(*this);
    setPath(group);
    return read(key, defaultValue);
}

bool ConfigFile::writeToGroup(const wxString& group, const wxString& key, const wxString& value)
{
    PathRestorer restore(*this);
    setPath(group);
    const bool written = write(key, value);
    flush();
    const bool saved = save();
    return written && saved;
}

bool ConfigFile::storedText(const wxString& key, wxString& text) const
{
    // The text as the file holds it: a "$NAME" in it is not the value it stands for.
    const bool expanding = m_config->IsExpandingEnvVars();
    m_config->SetExpandEnvVars(false);
    const bool found = m_config->Read(withoutDotComponents(key), &text);
    m_config->SetExpandEnvVars(expanding);
    return found;
}

// A value written as it already stands leaves its line as the user wrote it (spacing, a
// number's own spelling) and the file untouched by the next save.
bool ConfigFile::write(const wxString& key, const wxString& value)
{
    wxString stored;
    wxString expanded;
    // A window shows a "$NAME" as it reads: that reading written back is no change either.
    if (storedText(key, stored) &&
        (stored == value || (m_config->Read(withoutDotComponents(key), &expanded) && expanded == value)))
        return true;
    m_changed = true;
    return m_config->Write(withoutDotComponents(key), value);
}

bool ConfigFile::write(const wxString& key, long value)
{
    wxString stored;
    long number = 0;
    if (storedText(key, stored) && stored.ToLong(&number) && number == value)
        return true;
    m_changed = true;
    return m_config->Write(withoutDotComponents(key), value);
}

bool ConfigFile::write(const wxString& key, double value)
{
    wxString stored;
    double number = 0;
    if (storedText(key, stored) && stored.ToCDouble(&number) && number == value)
        return true;
    m_changed = true;
    return m_config->Write(withoutDotComponents(key), value);
}

bool ConfigFile::write(const wxString& key, bool value)
{
    return write(key, value ? 1L : 0L);
}

size_t ConfigFile::getNumberOfEntries(bool recursive) const
{
    return m_config->GetNumberOfEntries(recursive);
}

bool ConfigFile::getFirstEntry(wxString& name, long& index) const
{
    return m_config->GetFirstEntry(name, index);
}

bool ConfigFile::getNextEntry(wxString& name, long& index) const
{
    return m_config->GetNextEntry(name, index);
}

ConfigEntryType ConfigFile::getEntryType(const wxString& name) const
{
    const int type = m_config->GetEntryType(withoutDotComponents(name));
    return type >= EntryString && type <= EntryFloat ? static_cast<ConfigEntryType>(type) : EntryUnknown;
}

bool ConfigFile::hasEntry(const wxString& name) const
{
    return m_config->HasEntry(withoutDotComponents(name));
}

wxArrayString ConfigFile::getGroupNames(const wxString& group) const
{
    wxArrayString names;
    const wxString cleaned = withoutDotComponents(group);
    // Setting the path of a missing group would create it, and the next save would write it.
    if (!m_config->HasGroup(cleaned))
        return names;
    const wxString remembered = m_config->GetPath();
    m_config->SetPath(cleaned);
    wxString name;
    long cookie = 0;
    for (bool more = m_config->GetFirstGroup(name, cookie); more; more = m_config->GetNextGroup(name, cookie))
        names.push_back(name);
    m_config->SetPath(remembered);
    return names;
}

wxString makeUniqueFileName(const wxString& name, const wxString& directory, const wxString& extension)
{
    wxString base(name);
    wxRegEx notAllowed("[^a-zA-Z0-9_]");
    notAllowed.ReplaceAll(&base, wxString());
    const wxString suffix = "." + extension;
    if (wxFileExists(directory + base + suffix))
    {
        for (int i = 0;; ++i)
        {
            const wxString candidate = base + wxString::Format("-%i", i);
            if (!wxFileExists(directory + candidate + suffix))
            {
                base = candidate;
                break;
            }
        }
    }
    return base + suffix;
}

namespace
{
wxString autosavedGroup(const wxString& name)
{
    return "/autosaveddata/" + name;
}

wxString classNameOf(const wxObject* frame)
{
    const wxClassInfo* info = frame ? frame->GetClassInfo() : nullptr;
    return info && info->GetClassName() ? wxString(info->GetClassName()) : wxString();
}
}

bool saveAutosavedData(const wxString& name, const wxVariantHash& values, ConfigFile* file)
{
    if (!file)
        return false;
    file->setPath(autosavedGroup(name));
    for (const auto& entry : values)
    {
        const wxVariant& value = entry.second;
        const wxString type = value.GetType();
        wxString text;
        if (type == "bool")
            text = value.GetBool() ? "1" : "0";
        else if (type == "long")
            text = wxString::Format("%ld", value.GetLong());
        else
            text = value.MakeString();
        file->write(entry.first, text);
    }
    file->flush();
    return file->save();
}

void loadAutosavedData(const wxString& name, wxVariantHash& values, ConfigFile* file)
{
    if (!file)
        return;
    file->setPath(autosavedGroup(name));
    for (auto& entry : values)
    {
        wxVariant& value = entry.second;
        const wxString type = value.GetType();
        if (type == "long")
            value = file->read(entry.first, value.GetLong());
        else if (type == "double")
            value = file->read(entry.first, value.GetDouble());
        else if (type == "bool")
            value = file->read(entry.first, value.GetBool());
        else
            value = file->read(entry.first, value.MakeString());
    }
}

bool saveAutosavedDataOfFrame(const wxObject* frame, const wxVariantHash& values, ConfigFile* file)
{
    return saveAutosavedData(classNameOf(frame), values, file);
}

void loadAutosavedDataOfFrame(const wxObject* frame, wxVariantHash& values, ConfigFile* file)
{
    loadAutosavedData(classNameOf(frame), values, file);
}

bool loadHistory(const wxString& group, wxArrayString& items, ConfigFile* file)
{
    if (!file)
        return false;
    file->setPath(group);
    const wxString stored = file->read("history", wxString());
    items.clear();
    Utils::tokenize(stored, ";", items);
    return !items.empty();
}

bool saveHistory(const wxString& group, const wxArrayString& items, ConfigFile* file)
{
    if (!file)
        return false;
    file->setPath(group);
    wxString joined;
    for (const wxString& item : items)
        joined += item + ";";
    if (!joined.empty())
        joined.RemoveLast();
    if (joined.empty())
        return false;
    file->write("history", joined);
    return file->save();
}
