#include "foundation/config/QTPreferencesIni.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/FileHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/platform/CheckedTextConv.h"

#include <wx/arrstr.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>

#include <cstdlib>
#include <locale>
#include <sstream>
#include <vector>

namespace
{
long toLong(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::strtol(utf8.data(), nullptr, 10);
}

// The number up to the first character that does not fit, in the C locale whatever the
// user's locale says.
double toDouble(const wxString& text)
{
    std::istringstream in(text.ToStdString(wxConvUTF8));
    in.imbue(std::locale::classic());
    double value = 0.0;
    in >> value;
    return in.fail() && !in.eof() ? 0.0 : value;
}

// The whole file; false when it exists and cannot be read or decoded.
bool readAll(const wxString& path, wxString& text, bool& missing)
{
    missing = !wxFileExists(path);
    if (missing)
        return false;
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return false;
    std::vector<char> bytes;
    char chunk[4096];
    size_t got = 0;
    while ((got = file.Read(chunk, sizeof chunk)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    if (file.Error())
        return false;
    if (bytes.empty())
    {
        text.clear();
        return true;
    }
    // Bytes that are no UTF-8 (a four-byte form above U+10FFFF too) are read one character
    // each, so the text can always be written back.
    text = wxString(bytes.data(), CheckedTextConv(CheckedTextConv::Mode::Auto), bytes.size());
    return !text.empty();
}
}

const char* const QTPreferencesIni::kEndLine = "e;written_whole = 1";

QTPreferencesIni::QTPreferencesIni(const wxString& fileName) : QTPreferencesBase(fileName) {}

wxString QTPreferencesIni::defaultFileName()
{
    return DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "preferences" + DirHelper::getSeparator() +
           "qtsettings.ini";
}

bool QTPreferencesIni::parse(const wxString& text)
{
    bool whole = true;
    wxStringTokenizer lines(text, "\r\n", wxTOKEN_STRTOK);
    while (lines.HasMoreTokens())
    {
        const wxString line = lines.GetNextToken();
        const wxString prefix = line.Left(2);
        if (line == kEndLine)
            continue;
        if (prefix != "i;" && prefix != "s;" && prefix != "f;")
        {
            if (!line.Strip(wxString::both).empty())
                whole = false;
            continue;
        }
        const wxString rest = line.Mid(2);
        const int equals = rest.Find('=');
        wxString name = equals == wxNOT_FOUND ? rest : rest.Left(static_cast<size_t>(equals));
        wxString value = equals == wxNOT_FOUND ? wxString() : rest.Mid(static_cast<size_t>(equals) + 1);
        name.Trim(true).Trim(false);
        value.Trim(true).Trim(false);
        if (prefix == "i;")
            setLong(name, toLong(value));
        else if (prefix == "f;")
            setDouble(name, toDouble(value));
        else
            setString(name, value);
    }
    return whole;
}

void QTPreferencesIni::ReadPreferences()
{
    m_values.clear();
    m_damaged = false;
    m_endLineMissing = false;
    m_cutReport.clear();
    m_readValues.clear();
    m_readTypes.clear();
    wxString text;
    bool missing = false;
    if (!readAll(m_fileName, text, missing))
    {
        // A file that is there but cannot be taken is kept aside before anything replaces it.
        m_damaged = !missing;
        Logger::logMessage(0, "%s", wxString("virtual void QTPreferencesIni::ReadPreferences") + "()" + " in line:" +
                                        wxString::Format("%d", 131) + " " + "Profile file not found: " + m_fileName);
        return;
    }
    // A cut inside the last line before its "=" leaves no value but a piece of a name or of
    // its type: that piece is the cut, told below, not a preference nor a foreign line.
    const bool unterminated = !text.empty() && text.Last() != '\n';
    const int lastBreak = text.Find('\n', true);
    const wxString lastLine = unterminated ? text.Mid(static_cast<size_t>(lastBreak + 1)) : wxString();
    const bool fragment = unterminated && lastLine.Find('=') == wxNOT_FOUND;
    if (!parse(fragment ? text.Left(static_cast<size_t>(lastBreak + 1)) : text))
    {
        m_damaged = true;
        Logger::logMessage(0, "%s", "QTPreferencesIni::ReadPreferences() lines skipped in: " + m_fileName);
    }
    m_readValues = m_values;
    m_readTypes = m_types;
    checkWhole(text);
}

// Written by this program, the file ends with the end line and its line end. Short of that, a
// crash or a full disk during a copy, or an editor, cut it, or a user wrote it by hand: what
// it holds is used, and the user hears that whatever it lacks takes its default.
void QTPreferencesIni::checkWhole(const wxString& text)
{
    if (text.empty())
        return;
    const bool unterminated = text.Last() != '\n';
    wxArrayString lines = wxSplit(text, '\n', '\0');
    if (!unterminated)
        lines.pop_back();
    wxString last = lines.empty() ? wxString() : lines.back();
    if (last.EndsWith("\r"))
        last.RemoveLast();
    // Only the last line end missing loses nothing.
    if (last == kEndLine)
        return;
    m_endLineMissing = true;
    const wxFileName name(m_fileName);
    const wxArrayString dirs = name.GetDirs();
    const wxString shown = (dirs.empty() ? wxString() : dirs.back() + "/") + name.GetFullName();
    const auto count = static_cast<unsigned long long>(lines.size());
    // An older version wrote no end line: its whole file reads like this too, so the text
    // claims no cut, only what is sure.
    m_cutReport = "The settings file " + shown +
                  " does not end with the line this program writes last: it may have been cut short, or written "
                  "by an older version or by hand.";
    if (unterminated)
    {
        const wxString entry = last.Mid(2).BeforeFirst('=').Strip(wxString::both);
        const bool named = last.Find('=') != wxNOT_FOUND && !entry.empty();
        m_cutReport += wxString::Format(" It ends inside line %llu", count) +
                       (named ? " (" + entry + "), whose value may be cut short." : ", which is not read.");
    }
    else
        m_cutReport += wxString::Format(" It ends at line %llu.", count);
    m_cutReport += " Any preference it lacks takes its default.";
}

bool QTPreferencesIni::saveWholeIfCut()
{
    if (!m_endLineMissing || m_damaged)
        return true;
    return writeText(formatValues(m_readValues, m_readTypes));
}

wxString QTPreferencesIni::formatValues(const wxVariantHash& values, const wxStringToStringHashMap& types)
{
    wxString text;
    for (const auto& entry : values)
    {
        auto type = types.find(entry.first);
        if (type == types.end())
            continue;
        if (type->second == "string")
            text += "s;" + entry.first + " = " + entry.second.GetString();
        else if (type->second == "double")
            text += "f;" + entry.first + " = " + wxString::FromCDouble(entry.second.GetDouble(), 6);
        else if (type->second == "long")
            text += "i;" + entry.first + " = " + wxString::Format("%ld", entry.second.GetLong());
        else
            continue;
        text += "\n";
    }
    // Last, so that a cut anywhere before it takes it away.
    return text + kEndLine + "\n";
}

void QTPreferencesIni::WritePreferences()
{
    writeText(formatValues(m_values, m_types));
}

bool QTPreferencesIni::writeText(const wxString& text)
{
    const wxFileName target(m_fileName);
    if (!target.GetPath().empty() && !wxDirExists(target.GetPath()))
        DirHelper::makePath(target.GetPath());
    if (m_damaged && wxFileExists(m_fileName))
    {
        if (!wxCopyFile(m_fileName, m_fileName + ".bak", true))
        {
            Logger::logMessage(0, "%s", "QTPreferencesIni::WritePreferences() cannot keep a copy of: " + m_fileName);
            m_lastWriteOk = false;
            return false;
        }
        Logger::logMessage(0, "%s", "QTPreferencesIni::WritePreferences() old file kept as: " + m_fileName + ".bak");
    }
    const wxScopedCharBuffer utf8 = text.utf8_str();
    wxString reason;
    m_lastWriteOk = FileHelper::writeAtomically(m_fileName, utf8.data(), utf8.length(), &reason);
    if (m_lastWriteOk)
    {
        m_damaged = false;
        m_endLineMissing = false;
        m_cutReport.clear();
    }
    else
        Logger::log(Logger::LEVEL_ERROR,
                    "QTPreferencesIni::WritePreferences() cannot write: " + m_fileName + ": " + reason);
    return m_lastWriteOk;
}
