#include "formats/filereaders/FirmwareConfigParser.h"

#include "foundation/common/LoggedLine.h"
#include "foundation/common/Math.h"
#include "foundation/common/Utils.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "formats/lineparsers/ParserUtil.h"
#include "foundation/platform/UnicodeText.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <string>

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

bool isConfigHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool isConfigNameChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool allOf(const std::string& text, bool (*test)(char))
{
    for (char c : text)
        if (!test(c))
            return false;
    return true;
}

// A name quoted in a sentence: the same first characters a quoted line keeps.
std::string shownName(const std::string& name)
{
    return name.size() > LoggedLine::kShownCharacters ? name.substr(0, LoggedLine::kShownCharacters) + "..." : name;
}

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The size of a file that exists, or -1.
wxFileOffset fileSize(const wxString& path)
{
    if (!wxFileName::FileExists(path))
        return -1;
    wxLogNull quiet;
    wxFile file;
    return file.Open(path) ? file.Length() : -1;
}

enum class LineKind
{
    Other,
    Values,
};

// What the check learns of one line.
struct LineFacts
{
    LineKind kind = LineKind::Other;
    // The fewest digits of a value or cell.
    size_t shortest = std::string::npos;
    // The key of a table's width: the table, each axis and each row of h apart.
    std::string table;
    size_t cells = 0;
    // As the reader stores it: the scalar's name with its letter index decoded, or the table
    // (t, t_r, t_k, h5) and the row within it.
    std::string stored;
    unsigned long row = 0;
    // The table of a row line, and for an axis its letter (r or k).
    std::string base;
    char axis = 0;
    // The row or axis as a message names it: j[1], j[r].
    std::string label;
};

// What the reader would lose of the line, as the end of a sentence that starts with the line's
// number; empty when it takes the line whole.
std::string lineFault(const std::string& text, LineFacts& facts)
{
    facts = LineFacts();
    LineKind& kind = facts.kind;
    size_t& shortest = facts.shortest;
    std::string& table = facts.table;
    size_t& cells = facts.cells;
    const std::string line = trimmed(text);
    if (line.empty() || line[0] == '#')
        return std::string();
    const size_t equals = line.find('=');
    if (equals == std::string::npos || equals == 0)
        return "is neither a header line nor a value";
    const std::string name = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    const size_t open = name.find('[');
    const std::string base = name.substr(0, open);
    std::string index;
    if (open != std::string::npos)
    {
        if (name.back() != ']' || name.size() < open + 3)
            return "has a name with an unclosed or empty index: \"" + shownName(name) + "\"";
        index = name.substr(open + 1, name.size() - open - 2);
    }
    if (base.empty() || !allOf(base, isConfigNameChar) || !allOf(index, isConfigNameChar))
        return "has no valid name before \"=\"";
    if (value.empty() || value[0] == ' ' || value[0] == '\t')
        return "has no value after \"=\"";
    kind = LineKind::Values;

    if (base.size() > 1)
    {
        if (!allOf(value, isConfigHexDigit))
            return "gives " + shownName(name) + " a value that is no hexadecimal number";
        if (value.size() > FirmwareConfigParser::kMaxValueDigits)
            return "gives " + shownName(name) + " a value of " + std::to_string(value.size()) + " digits, at most " +
                   std::to_string(FirmwareConfigParser::kMaxValueDigits) + " are read";
        shortest = value.size();
        facts.stored = decodeLetterIndex(wxString::FromAscii(name.c_str())).ToStdString();
        // Every setting of the file is one byte of the image: the loader would drop a wider value
        // and the configuration would open without it.
        const unsigned long number = std::stoul(value, nullptr, 16);
        if (number > 0xFF)
        {
            char shown[24];
            std::snprintf(shown, sizeof shown, "0x%lX", number);
            return "gives " + shownName(name) + " the value " + shown + ", outside 0..255 (a setting is one byte)";
        }
        return std::string();
    }

    // One letter: a row of a table, or an axis (r, k).
    if (open == std::string::npos)
        return "names the table " + base + " without a row";
    if (index != "r" && index != "k")
    {
        if (!allOf(index, isConfigHexDigit) || index.size() > 2)
            return "has a row index that is no hexadecimal number: \"" + shownName(index) + "\"";
        if (base != "h" && std::stoul(index, nullptr, 16) >= 32)
            return "gives row " + index + " of table " + base + ", a table has at most 32 rows";
    }
    table = base + (index == "r" || index == "k" || base == "h" ? index : std::string());
    facts.base = base;
    if (index == "r" || index == "k")
    {
        facts.axis = index[0];
        facts.stored = base + "_" + index;
        facts.label = name;
    }
    else
    {
        facts.row = std::stoul(index, nullptr, 16);
        char shown[24];
        std::snprintf(shown, sizeof shown, "[%lX]", facts.row);
        facts.label = base + shown;
        facts.stored = base == "h" ? "h" + std::to_string(facts.row) : base;
        if (base == "h")
            facts.row = 0;
    }
    size_t at = 0;
    while (at < value.size())
    {
        const size_t end = std::min(value.find(' ', at), value.size());
        const std::string cell = value.substr(at, end - at);
        at = value.find_first_not_of(' ', end);
        if (at == std::string::npos)
            at = value.size();
        if (cell.empty())
            continue;
        ++cells;
        if (cell.size() > 2 || !allOf(cell, isConfigHexDigit))
            return "has a value that is no hexadecimal byte in table " + base + ": \"" + cell.substr(0, 16) + "\"";
        shortest = std::min(shortest, cell.size());
    }
    if (cells > 32)
        return "gives " + std::to_string(cells) + " values for a row of table " + base + ", a row has at most 32";
    return std::string();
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

int FirmwareConfigParser::parseFile(const wxString& path, bool parseLines)
{
    if (fileSize(path) > static_cast<wxFileOffset>(kMaxFileBytes))
        return -2;
    return ParserBase::parseFile(path, parseLines);
}

bool FirmwareConfigParser::checkFile(const wxString& path, wxString& problem, size_t maxBytes)
{
    problem.clear();
    const wxFileOffset size = fileSize(path);
    if (size < 0)
    {
        problem = "The file cannot be read.";
        return false;
    }
    if (static_cast<unsigned long long>(size) > maxBytes)
    {
        problem = wxString::Format("The file is too large: %llu bytes, a configuration file has at most %llu.",
                                   static_cast<unsigned long long>(size), static_cast<unsigned long long>(maxBytes));
        return false;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    {
        wxLogNull quiet;
        wxFile file;
        if (!file.Open(path) || (size > 0 && file.Read(&bytes[0], bytes.size()) != static_cast<ssize_t>(size)))
        {
            problem = "The file cannot be read.";
            return false;
        }
    }
    return checkText(bytes, problem);
}

bool FirmwareConfigParser::checkText(const std::string& bytes, wxString& problem)
{
    problem.clear();
    const bool mark = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    const size_t start = mark ? 3 : 0;
    if (bytes.find_first_not_of(" \t\r\n", start) == std::string::npos)
    {
        problem = "The file is empty.";
        return false;
    }
    for (size_t i = start; i < bytes.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F)
        {
            problem = wxString::Format("The file is not text: byte %llu is the control character 0x%02X.",
                                       static_cast<unsigned long long>(i + 1), static_cast<unsigned>(c));
            return false;
        }
    }
    // The reader takes a file marked as UTF-8 only as UTF-8; unmarked, any bytes read as Latin-1.
    if (mark)
        for (size_t at = start, number = 1; at < bytes.size(); ++number)
        {
            const size_t end = std::min(bytes.find('\n', at), bytes.size());
            if (!UnicodeText::isUtf8(bytes.data() + at, end - at))
            {
                problem = wxString::Format("The file is marked as UTF-8 text, but line %llu is no UTF-8.",
                                           static_cast<unsigned long long>(number));
                return false;
            }
            at = end + 1;
        }
    // The first bad line is the one named. The walk goes on past a bad line: whether a row fits
    // its table is known only once the whole table is read.
    size_t badLine = 0;
    wxString badSentence;
    std::string badText;
    const auto refuse = [&](size_t line, const wxString& sentence, const std::string& text) {
        if (badLine != 0 && badLine <= line)
            return;
        badLine = line;
        badSentence = sentence;
        badText = text;
    };
    const auto lineSentence = [](size_t line, const std::string& rest) {
        // A name quoted from the line may be in no encoding at all.
        wxString said = UnicodeText::fromUtf8(rest.c_str());
        if (said.empty())
            said = wxString::From8BitData(rest.c_str());
        return wxString::Format("Line %llu ", static_cast<unsigned long long>(line)) + said + ".";
    };
    struct Placed
    {
        size_t line;
        size_t cells;
        std::string text;
    };
    std::map<std::string, size_t> scalarLines;
    std::map<std::pair<std::string, unsigned long>, size_t> rowLines;
    // The row lines of each table in file order, its row count, and its axes.
    std::map<std::string, std::vector<Placed>> tableRows;
    std::map<std::string, unsigned long> rowCounts;
    std::map<std::pair<std::string, char>, Placed> axes;
    bool values = false;
    size_t number = 0;
    size_t lastLine = 0;
    bool lastEnded = true;
    // The cell count of each table's first row.
    std::map<std::string, size_t> widths;
    for (size_t at = start; at < bytes.size();)
    {
        ++number;
        size_t end = bytes.find('\n', at);
        const bool ended = end != std::string::npos;
        if (!ended)
            end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        at = ended ? end + 1 : end;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lastLine = number;
        lastEnded = ended;
        if (line.size() > kMaxLineLength)
        {
            refuse(number,
                   wxString::Format("Line %llu is too long: %llu characters, a configuration line has at most %llu.",
                                    static_cast<unsigned long long>(number),
                                    static_cast<unsigned long long>(line.size()),
                                    static_cast<unsigned long long>(kMaxLineLength)),
                   line);
            continue;
        }
        LineFacts facts;
        const std::string fault = lineFault(line, facts);
        const auto width = facts.table.empty() ? widths.end() : widths.emplace(facts.table, facts.cells).first;
        // The writer ends every line, writes two digits a byte and rows of equal length: a last
        // line without its end that is faulty, has a shorter value or a shorter row is where the
        // file was cut.
        if (!ended && (!fault.empty() || (facts.kind == LineKind::Values && facts.shortest < 2) ||
                       (width != widths.end() && facts.cells < width->second)))
        {
            refuse(number, lineSentence(number, "is cut off: the file ends inside it"), line);
            continue;
        }
        if (!fault.empty())
        {
            refuse(number, lineSentence(number, fault), line);
            continue;
        }
        if (facts.kind != LineKind::Values)
            continue;
        values = true;
        // A second line of the same name or row would silently replace the first.
        const auto twice = [&](const std::string& what, size_t first) {
            refuse(number,
                   wxString::Format("Line %llu: the ", static_cast<unsigned long long>(number)) +
                       wxString::FromAscii(what.c_str()) +
                       wxString::Format(" is given twice (lines %llu and %llu).",
                                        static_cast<unsigned long long>(first), static_cast<unsigned long long>(number)),
                   line);
        };
        if (facts.base.empty())
        {
            const auto placed = scalarLines.emplace(facts.stored, number);
            if (!placed.second)
                twice("name " + shownName(facts.stored), placed.first->second);
            continue;
        }
        const auto placed = rowLines.emplace(std::make_pair(facts.stored, facts.row), number);
        if (!placed.second)
        {
            twice(std::string(facts.axis != 0 ? "axis " : "row ") + facts.label, placed.first->second);
            continue;
        }
        if (facts.axis != 0)
            axes[std::make_pair(facts.base, facts.axis)] = Placed{number, facts.cells, line};
        else
        {
            tableRows[facts.stored].push_back(Placed{number, facts.cells, line});
            unsigned long& rows = rowCounts[facts.stored];
            rows = std::max(rows, facts.row + 1);
        }
    }

    // Rows of a table as wide as most of its rows; axes as long as its rows and its columns.
    const auto misfit = [&](const Placed& placed, size_t expected, const std::string& why) {
        if (placed.cells == expected)
            return;
        if (placed.line == lastLine && !lastEnded)
            refuse(placed.line, lineSentence(placed.line, "is cut off: the file ends inside it"), placed.text);
        else
            refuse(placed.line,
                   wxString::Format("Line %llu: %llu values expected, %llu found (",
                                    static_cast<unsigned long long>(placed.line),
                                    static_cast<unsigned long long>(expected),
                                    static_cast<unsigned long long>(placed.cells)) +
                       wxString::FromAscii(why.c_str()) + ").",
                   placed.text);
    };
    std::map<std::string, size_t> tableWidths;
    for (const auto& table : tableRows)
    {
        std::map<size_t, size_t> seen;
        for (const Placed& row : table.second)
            ++seen[row.cells];
        // Ties go to the width found first.
        size_t common = table.second.front().cells;
        for (const Placed& row : table.second)
            if (seen[row.cells] > seen[common])
                common = row.cells;
        tableWidths[table.first] = common;
        for (const Placed& row : table.second)
            misfit(row, common, "as many as in the other rows of table " + table.first);
    }
    for (const auto& axis : axes)
    {
        const std::string& table = axis.first.first;
        if (tableWidths.count(table) == 0)
            continue;
        if (axis.first.second == 'r')
            misfit(axis.second, tableWidths[table], "one for each column of table " + table);
        else
            misfit(axis.second, rowCounts[table], "one for each row of table " + table);
    }

    if (badLine != 0)
    {
        // The line as every message of the program quotes one: its number and first characters.
        wxString text = UnicodeText::fromUtf8(badText);
        if (text.empty())
            text = wxString::From8BitData(badText.c_str());
        problem = badSentence + "\n" + LoggedLine::of(badLine, text);
        return false;
    }
    if (!values)
    {
        // A file cut inside its header reads as one without values: where it ends tells which.
        problem = wxString::Format("The file holds no configuration values. It ends at line %llu.",
                                   static_cast<unsigned long long>(lastLine));
        return false;
    }
    return true;
}

int FirmwareConfigParser::parseHeaderOnly(const wxString& path)
{
    if (fileSize(path) > static_cast<wxFileOffset>(kMaxFileBytes))
        return -2;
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
