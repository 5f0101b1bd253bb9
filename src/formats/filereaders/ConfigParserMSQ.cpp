/*
 * Checks MSQ files and reads their fuel table. The static checkDocument runs expat and a line
 * meter over the same chunks and leaves nothing behind for a parser. An instance is a state
 * machine fed one line at a time: m_stage moves from LOOKING through the table and its two axes to
 * DONE, and m_insideConstant tells whether a constant is open. Table rows go to the target at
 * once, while axis values gather in m_values until their constant ends. getShapeProblem judges the
 * stage and counts left behind, so it belongs after the last line.
 */
#include "formats/filereaders/ConfigParserMSQ.h"

#include "foundation/common/LoggedLine.h"
#include "foundation/common/Logger.h"
#include "foundation/common/Utils.h"
#include "formats/filereaders/FirmwareConfigData.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <expat.h>

#include <memory>
#include <string>

namespace
{
// What the scan saw of the document's elements.
struct Elements
{
    bool rootSeen = false;
    std::string root;
};

// Expat calls this for start tags in document order, so the first call carries the root and later
// ones return at once.
void XMLCALL onElementStart(void* data, const XML_Char* name, const XML_Char** /*attributes*/)
{
    auto* elements = static_cast<Elements*>(data);
    if (elements->rootSeen)
        return;
    elements->rootSeen = true;
    // Copied into the string, because expat's name is not guaranteed to stay valid after the
    // handler returns.
    elements->root = name;
}

// The structure is all the scan checks, and it is ASCII in every encoding a file of the family
// declares: one the parser does not know is taken byte for byte, as the line reader takes it.
int XMLCALL onUnknownEncoding(void* /*data*/, const XML_Char* /*name*/, XML_Encoding* info)
{
    // No entry is negative, so no byte starts a multi-byte sequence and expat needs no convert
    // function.
    for (int i = 0; i < 256; ++i)
        info->map[i] = i;
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

// Lets a unique_ptr own the parser, so the early returns of checkDocument free it too.
struct ParserFree
{
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

// Counts the lines of the bytes as they come, a line ending in LF, CR LF or a lone CR as the
// line reader splits them, and tells the first line that grows past the bound.
class LineMeter
{
public:
    explicit LineMeter(size_t maxLength) : m_max(maxLength) {}
    // False once a line is longer than the bound.
    bool take(const char* bytes, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
        {
            const char c = bytes[i];
            if (c == '\n')
            {
                // An LF right after a CR belongs to the break already counted. The flag is a
                // member, so a CR LF pair split between two chunks still counts as one line end.
                if (!m_afterCr)
                    ++m_line;
                m_length = 0;
                m_afterCr = false;
                continue;
            }
            if (c == '\r')
            {
                ++m_line;
                m_length = 0;
                m_afterCr = true;
                continue;
            }
            m_afterCr = false;
            // With a bound of 16384 the 16384th byte of a line passes and the next one fails. The
            // line's end has not been counted yet, so line() then names the line that is too long.
            if (++m_length > m_max)
                return false;
        }
        return true;
    }
    // One-based.
    size_t line() const { return m_line + 1; }

private:
    const size_t m_max;
    size_t m_line = 0;
    size_t m_length = 0;
    bool m_afterCr = false;
};
} // namespace

wxString ConfigParserMSQ::checkDocument(const wxString& path, uint64_t maxBytes, uint64_t* bytesRead)
{
    uint64_t taken = 0;
    // Hands the count to the caller from its destructor, so every return below reports it, with 0
    // when nothing was read. It refers to taken, which is declared before it and therefore
    // outlives it.
    struct Report
    {
        uint64_t* target;
        const uint64_t& taken;
        ~Report()
        {
            if (target != nullptr)
                *target = taken;
        }
    } report{bytesRead, taken};

    if (!wxFileName::FileExists(path) || !wxFileName::IsFileReadable(path))
        return "it cannot be read";
    const wxULongLong size = wxFileName::GetSize(path);
    if (size == wxInvalidSize)
        return "it cannot be read";
    if (size.GetValue() > maxBytes)
        return wxString::Format("it is %s bytes long, more than the %llu an MSQ file may have", size.ToString(),
                                static_cast<unsigned long long>(maxBytes));
    wxFile file;
    {
        // Silences wxWidgets' own message about a failed open, since the reason is returned to the
        // caller instead.
        wxLogNull quiet;
        if (!file.Open(path))
            return "it cannot be read";
    }
    // No encoding is forced: expat goes by what the document declares and asks onUnknownEncoding
    // about one it lacks.
    const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser)
        return "it cannot be read";
    Elements elements;
    XML_SetUserData(parser.get(), &elements);
    XML_SetStartElementHandler(parser.get(), &onElementStart);
    XML_SetUnknownEncodingHandler(parser.get(), &onUnknownEncoding, nullptr);

    LineMeter lines(kMaxLineBytes);
    bool endsWithBreak = false;
    const size_t kChunk = 64 * 1024;
    std::unique_ptr<char[]> chunk(new char[kChunk]);
    for (;;)
    {
        const ssize_t got = file.Read(chunk.get(), kChunk);
        if (got < 0)
            return "it cannot be read";
        taken += static_cast<uint64_t>(got);
        // The file may have grown since its size was taken.
        if (taken > maxBytes)
            return wxString::Format("it is more than the %llu bytes an MSQ file may have",
                                    static_cast<unsigned long long>(maxBytes));
        // Measured before expat sees the chunk, so an overlong line is reported as such even when
        // the same chunk is also broken XML.
        if (!lines.take(chunk.get(), static_cast<size_t>(got)))
            return wxString::Format("line %zu is longer than %zu characters, more than a row of the largest table "
                                    "takes",
                                    lines.line(), kMaxLineBytes);
        // A read of 0 bytes is the end of the file. It still goes through XML_Parse, with the
        // final flag set, because that call is what reveals elements left open.
        const bool last = got == 0;
        if (got > 0)
            endsWithBreak = chunk[static_cast<size_t>(got) - 1] == '\n' || chunk[static_cast<size_t>(got) - 1] == '\r';
        if (XML_Parse(parser.get(), chunk.get(), static_cast<int>(got), last ? 1 : 0) != XML_STATUS_OK)
        {
            // Every byte was taken and the document is still open: the file was cut short.
            if (last)
                return wxString::Format("it is not well-formed XML: it ends at line %zu before its document is "
                                        "closed, so it looks cut off",
                                        lines.line() - (endsWithBreak && lines.line() > 1 ? 1 : 0));
            return "it is not well-formed XML";
        }
        if (last)
            break;
    }
    if (!elements.rootSeen)
        return "it is not well-formed XML";
    // Expat hands over names in UTF-8 whatever the encoding of the file. Left bounds how much of a
    // long name gets into the message.
    if (elements.root != "msq")
        return "its root element is \"" + wxString::FromUTF8(elements.root.c_str()).Left(LoggedLine::kShownCharacters) +
               "\", not \"msq\"";
    return wxString();
}

ConfigParserMSQ::ConfigParserMSQ(FirmwareConfigData& target, bool halveLoad)
    : m_target(target), m_halveLoad(halveLoad), m_insideConstant(false), m_stage(LOOKING),
      m_row(0), m_rangeErrors(0)
{
}

// 300 becomes "255" and -5 becomes "0". Each such value raises m_rangeErrors, which
// getShapeProblem reports later, so a held value does not pass unnoticed. The last one logged
// carries the note that further ones are only counted.
wxString ConfigParserMSQ::checkedByte(long value, const wxString& table)
{
    if (value < 0 || value > 255)
    {
        // A file may hold millions of them: the first few tell the story.
        if (++m_rangeErrors <= kLoggedRangeErrors)
            Logger::logMessage(0,
                               "ConfigParserMSQ::parseLine() value %ld of %s in line %d is out of "
                               "the byte range 0..255%s",
                               value, table, m_lineIndex + 1,
                               m_rangeErrors == kLoggedRangeErrors ? "; further ones are only counted" : "");
        value = value < 0 ? 0 : 255;
    }
    return wxString::Format("%i", static_cast<int>(value));
}

// The tests follow the order of the stages, because the axis counts mean something only once both
// axes are stored; until then they are 0. Columns go with rpm and rows with load: a table of 12
// rows with 16 values each needs 16 rpm and 12 load values.
wxString ConfigParserMSQ::getShapeProblem() const
{
    if (m_stage == LOOKING || m_row == 0)
        return "it holds no fuel table (veTable) with values";
    if (m_raggedRow >= 0)
        return wxString::Format("row %d of its fuel table (veTable) holds another number of values than the first "
                                "(%d)",
                                m_raggedRow + 1, static_cast<int>(m_columns));
    if (m_stage < LOAD_AXIS)
        return "its fuel table (veTable) is not followed by the rpm and load axes";
    if (m_stage < DONE)
        return "its fuel table (veTable) is not followed by the load axis";
    if (m_rpmCount != m_columns)
        return wxString::Format("its rpm axis holds %d values for the %d columns of the fuel table",
                                static_cast<int>(m_rpmCount), static_cast<int>(m_columns));
    if (m_loadCount != static_cast<size_t>(m_row))
        return wxString::Format("its load axis holds %d values for the %d rows of the fuel table",
                                static_cast<int>(m_loadCount), m_row);
    if (m_rangeErrors > 0)
        return wxString::Format("%u of its values do not fit the byte the ECU keeps (0 to 255)", m_rangeErrors);
    return wxString();
}

void ConfigParserMSQ::storeAxis(const wxString& table)
{
    (table == "j_r" ? m_rpmCount : m_loadCount) = m_values.size();
    Logger::logMessage(0, "ConfigParserMSQ::parseLine() parse %s[0]:%s", table,
                       m_values.empty() ? wxString() : m_values[0]);
    m_target.addTableRowDecimal(table, 0, m_values);
    // Both axes gather in m_values, so without this the load axis would begin with the rpm values.
    m_values.Clear();
}

void ConfigParserMSQ::parseLine()
{
    const wxString line = m_currentLine.Clone().Trim(true).Trim(false);
    if (m_stage == DONE)
        return;

    if (m_insideConstant)
    {
        parseConstantLine(line);
        return;
    }

    if (!line.StartsWith("<constant"))
        return;
    // A constant written on one line is complete: it must not swallow the lines after it.
    const size_t inlineEnd = line.find("</constant>");
    if (inlineEnd != wxString::npos)
    {
        // An axis on one line is replayed through parseLine as two lines, its value and the
        // closing tag. For 6500 on the rpm axis the first pass adds 65, and the second stores the
        // axis with that single value and moves to LOAD_AXIS. While LOOKING, such a constant is
        // passed over whole.
        if (m_stage == RPM_AXIS || m_stage == LOAD_AXIS)
        {
            const size_t valueStart = line.find('>');
            m_currentLine = line.substr(valueStart + 1, inlineEnd - valueStart - 1);
            m_insideConstant = true;
            parseLine();
            m_currentLine = "</constant>";
            parseLine();
        }
        return;
    }
    // Set for a constant of no interest as well: parseConstantLine then consumes its lines and
    // does nothing with them while LOOKING.
    m_insideConstant = true;
    // After the fuel table the next two constants are taken by position, so their names are not
    // read.
    if (m_stage != LOOKING)
        return;
    wxString name;
    const size_t key = line.find("name=");
    if (key != wxString::npos)
    {
        const size_t open = line.find('"', key);
        // Unless both quotes are found, name stays empty and the constant is treated as one of no
        // interest.
        const size_t close = open == wxString::npos ? wxString::npos : line.find('"', open + 1);
        if (close != wxString::npos)
            name = line.substr(open + 1, close - open - 1);
    }
    if (name == "veTable")
    {
        Logger::logMessage(0, "ConfigParserMSQ::parseLine() tableName: veTable in line %d", m_lineIndex + 1);
        m_stage = FUEL_TABLE;
    }
}

// A line within a constant: its end moves on to the next stage (storing an axis that is
// complete), else a table row or an axis value of the constant being read.
void ConfigParserMSQ::parseConstantLine(const wxString& line)
{
    if (line.StartsWith("</constant>"))
    {
        m_insideConstant = false;
        // The end of a constant met while LOOKING matches no branch, so the search goes on with
        // the next one.
        if (m_stage == FUEL_TABLE)
        {
            m_stage = RPM_AXIS;
        }
        else if (m_stage == RPM_AXIS)
        {
            storeAxis("j_r");
            m_stage = LOAD_AXIS;
        }
        else if (m_stage == LOAD_AXIS)
        {
            storeAxis("j_k");
            m_stage = DONE;
        }
        return;
    }
    // A blank line holds no row and no axis value.
    if (line.empty())
        return;
    if (m_stage == FUEL_TABLE)
    {
        wxArrayString fields;
        Utils::tokenize(line, " ", fields);
        wxArrayString values;
        for (const wxString& field : fields)
            values.push_back(checkedByte(FirmwareConfigData::readDecimal(field), "j"));
        // The first row fixes the width and m_raggedRow keeps the first row that differs: widths
        // 16, 16, 15, 14 leave it at 2. Such rows are stored all the same, and getShapeProblem
        // reports them afterwards.
        if (m_row == 0)
            m_columns = values.size();
        else if (values.size() != m_columns && m_raggedRow < 0)
            m_raggedRow = m_row;
        m_target.addTableRowDecimal("j", m_row, values);
        ++m_row;
    }
    else if (m_stage == RPM_AXIS)
    {
        // Divided before the range check, with the remainder dropped: 6550 gives 65 and 25599
        // still gives 255, while 25600 gives 256, which is held at 255 and counted as an error.
        m_values.push_back(checkedByte(FirmwareConfigData::readDecimal(line) / 100, "j_r"));
    }
    else if (m_stage == LOAD_AXIS)
    {
        long value = FirmwareConfigData::readDecimal(line);
        // Halving also comes before the check, so 510 becomes 255 and fits; an odd 101 becomes 50.
        if (m_halveLoad)
            value /= 2;
        m_values.push_back(checkedByte(value, "j_k"));
    }
}
