#include "parsers/FirmwareConfigParser.h"

#include "common/Math.h"
#include "common/Utils.h"
#include "parsers/FirmwareConfigData.h"
#include "parsers/ParserUtil.h"

#include <wx/tokenzr.h>

#include <climits>

namespace
{
// Element indexes from 16 on are written as the letters G, H, ... and read back as the
// hexadecimal numbers they stand for: "ign[H]" is "ign[11]".
wxString decodeLetterIndex(const wxString& name)
{
    const int open = name.Find('[');
    if (open == wxNOT_FOUND || name.length() < size_t(open) + 3 || name[open + 2] != ']')
        return name;
    const wxUniChar letter = name[open + 1];
    if (letter < 'G' || letter > 'Z')
        return name;
    const int index = 16 + static_cast<int>(letter.GetValue() - 'G');
    return name.Left(open) + wxString::Format("[%X]", index) + name.Mid(open + 3);
}
}

FirmwareConfigParser::FirmwareConfigParser(FirmwareConfigData& target)
    : m_target(target),
      // Lazy, so that the digits of a major version of two or more digits stay with it.
      m_versionRegex("Version:.*?(\\d+\\.\\d+\\.\\d+)", true),
      m_shortVersionRegex("Version:.*?(\\d+\\.\\d+)", true),
      m_rowRegex("^\\s*([^\\[]+)\\[(\\w+)\\]")
{
}

int FirmwareConfigParser::parseHeaderOnly(const wxString& path)
{
    const int result = openFile(path);
    if (result != 0)
        return result;
    while (readNextLine() == 1 && m_currentLine.StartsWith("#"))
    {
    }
    closeFile();
    return 0;
}

void FirmwareConfigParser::parseLine()
{
    const wxString& line = m_currentLine;
    parseVersion(line);

    if (line.StartsWith("#"))
    {
        wxString text = line.Mid(1);
        text.Trim(false);
        const int colon = text.Find(':');
        if (colon == wxNOT_FOUND)
            m_target.getHeader()[text] = wxString();
        else
            m_target.getHeader()[text.Left(colon)] = text.Mid(colon + 1);
        return;
    }

    wxString name;
    wxString value;
    if (ParserUtil::parseAssignment(line, name, value) != 0)
        return;
    if (getBaseName(name).length() == 1)
        parseTableRow(line);
    else
        parseScalar(name, value);
}

void FirmwareConfigParser::parseVersion(const wxString& line)
{
    wxString version;
    wxString unused;
    if (m_versionRegex.matchTwo(line, version, unused))
        m_target.version = version;
    else if (m_shortVersionRegex.matchTwo(line, version, unused))
        m_target.version = version + ".0";
}

wxString FirmwareConfigParser::getBaseName(const wxString& name)
{
    const int open = name.Find('[');
    return open == wxNOT_FOUND ? name : name.Left(open);
}

void FirmwareConfigParser::parseScalar(const wxString& name, const wxString& value)
{
    m_target.setScalar(decodeLetterIndex(name), static_cast<int32_t>(Math::hexToInt(value)), m_lineIndex);
    ++m_target.configLineCount;
}

void FirmwareConfigParser::parseTableRow(const wxString& line)
{
    wxArrayString parts;
    Utils::tokenize(line, "=", parts);
    if (parts.size() != 2)
        return;
    wxArrayString values;
    wxStringTokenizer blanks(parts[1], " ", wxTOKEN_STRTOK);
    while (blanks.HasMoreTokens())
        values.Add(blanks.GetNextToken());

    wxString tableName;
    wxString index;
    // A one-letter name without a row index names no table; its values go nowhere.
    if (!m_rowRegex.matchTwo(parts[0], tableName, index))
        return;
    if (index == L"r" || index == L"k")
    {
        tableName += "_" + index;
        index = "0";
    }
    const uint32_t number = Math::hexToInt(index);
    int row = number > uint32_t(INT_MAX) ? INT_MAX : static_cast<int>(number);
    if (tableName == L"h")
    {
        tableName = wxString::Format("h%i", row);
        row = 0;
    }
    m_target.addTableRow(tableName, row, values);
}
