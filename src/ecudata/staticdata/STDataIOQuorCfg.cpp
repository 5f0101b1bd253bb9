/*
 * Serialises the model's bytes as text lines, either into a string, a stream or a file, or as rows
 * fed straight into a FirmwareConfigData. getText() builds the whole text first and both saveTo()
 * forms only deliver it, so a table has one textual form whatever the destination.
 * appendRowBytes() is the shared step: it reads the model byte by byte and applies the lambda
 * conversion, and fillConfigData() cuts its output back into cells. Symbols supply the page,
 * offset and shape, so they must describe the same layout as the model.
 */
#include "ecudata/staticdata/STDataIOQuorCfg.h"

#include "foundation/common/FileHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "ecudata/staticdata/STDataModelBase.h"

#include <wx/arrstr.h>
#include <wx/stream.h>

#include <cstdio>

namespace
{
void appendHex(std::string& out, uint8_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    out += digits[value >> 4];
    out += digits[value & 0x0F];
}

// A negative extent counts as zero, so a symbol without a proper shape gives empty rows instead of
// a negative loop bound or offset.
int columnsOf(const Symbol& symbol)
{
    return symbol.m_shape[0] > 0 ? symbol.m_shape[0] : 0;
}

int rowsOf(const Symbol& symbol)
{
    return symbol.m_shape[1] > 0 ? symbol.m_shape[1] : 0;
}

std::string utf8(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

// The axis suffix: what follows the name's last underscore.
wxString axisSuffix(const wxString& name)
{
    const int underscore = name.Find('_', true);
    return underscore == wxNOT_FOUND ? name : name.Mid(underscore + 1);
}
} // namespace

// The index is read as hexadecimal and turned into one character: "1A" is 26, and 26 + 55 is 81,
// the code of 'Q'. 16 becomes 'G' and 35 becomes 'Z'.
wxString STDataIOQuorCfg::rewriteScalarName(const wxString& name)
{
    const int open = name.Find('[');
    const int close = name.Find(']', true);
    if (open == wxNOT_FOUND || close == wxNOT_FOUND || close <= open)
        return name;
    const wxString index = name.Mid(open + 1, close - open - 1);
    unsigned long value = 0;
    size_t digits = 0;
    for (const wxUniChar c : index)
    {
        if (++digits > 8)
            break;
        const int d = wxIsxdigit(c) ? (c <= '9' ? c - '0' : (wxTolower(c) - 'a' + 10)) : -1;
        if (d < 0)
        {
            // Zero falls in the range left unchanged below, so an index with a non-hex character
            // keeps its name.
            value = 0;
            break;
        }
        value = value * 16 + static_cast<unsigned long>(d);
    }
    // Beyond Z the letter would be a bracket or a lower-case letter the reader cannot tell apart.
    if (value <= 15 || value > 35)
        return name;
    return name.Left(open) + wxString::Format("[%c]", static_cast<char>(value + 55));
}

// Stored 147 gives x = 220 and (65535 - 44000) / 220 = 97. Up to stored 71 the quotient is 255 or
// more and is held at 255; at stored 255 it is -65 / 328, which truncates to 0.
uint8_t STDataIOQuorCfg::convertLambda(uint8_t stored)
{
    const int x = stored + 73;
    const int value = static_cast<int16_t>((65535 - 200 * x) / x);
    if (value > 255)
        return 255;
    return static_cast<uint8_t>(value < 0 ? 0 : value);
}

// Cells are one byte each and lie row after row, so cell j of a row sits at row * columns + j from
// the table's offset. Blanks go only between cells: n columns give 3n - 1 characters, a spacing
// fillConfigData() relies on.
void STDataIOQuorCfg::appendRowBytes(const Symbol& table, int row, bool rawLambda, std::string& out)
{
    const int columns = columnsOf(table);
    const bool lambda = table.m_name == "l" && !rawLambda;
    for (int j = 0; j < columns; ++j)
    {
        uint8_t value = m_model.getRawData(table.m_pageNo, table.getOffset() + row * columns + j);
        if (lambda)
            value = convertLambda(value);
        if (j > 0)
            out += ' ';
        appendHex(out, value);
    }
}

std::string STDataIOQuorCfg::getText(const wxString& header, const SymbolArray& scalars, const SymbolMgr& symbols,
                                     bool rawLambda)
{
    m_rawLambda = rawLambda;
    std::string text = utf8(header);
    text += '\n';
    for (const Symbol* scalar : scalars)
    {
        // The header index also holds a nameless symbol for every byte of each configuration
        // array; those bytes are in the table rows, and a line without a name reads back as
        // nothing.
        if (scalar == nullptr || scalar->m_name.empty())
            continue;
        text += utf8(rewriteScalarName(scalar->m_name));
        text += '=';
        appendHex(text, m_model.getRaw(*scalar));
        text += '\n';
    }
    for (const Symbol* table : symbols.getSymbolArray())
    {
        // Axes are skipped here because each is written right after the table it belongs to.
        if (table == nullptr || table->isAxisArray())
            continue;
        wxString letter;
        int family = 0;
        const bool inFamily = Symbol::splitConfigArrayName(table->m_name, letter, family);
        for (int row = 0; row < rowsOf(*table); ++row)
        {
            // A table whose name splits into a letter and a number is written under that number;
            // any other table has its row index in hex, so row 10 reads "[A]".
            text += inFamily ? utf8(wxString::Format("%s[%d]=", letter, family))
                             : utf8(wxString::Format("%s[%X]=", table->m_name, row));
            appendRowBytes(*table, row, rawLambda, text);
            text += '\n';
        }
        for (const char* axisName : {"_r", "_k"})
        {
            const Symbol* axis = symbols.find(table->m_name + axisName);
            if (axis == nullptr)
                continue;
            // The axis goes out under its table's name with its suffix as index: "v_r" becomes
            // "v[r]=".
            text += utf8(table->m_name + "[" + axisSuffix(axis->m_name) + "]=");
            // Axes are written as stored, lambda or not.
            appendRowBytes(*axis, 0, true, text);
            text += '\n';
        }
    }
    return text;
}

bool STDataIOQuorCfg::saveTo(const wxString& header, const SymbolArray& scalars, const SymbolMgr& symbols,
                             wxOutputStream& out, bool rawLambda)
{
    Logger::logMessage(0, "%s in line:%d", __PRETTY_FUNCTION__, __LINE__);
    const std::string text = getText(header, scalars, symbols, rawLambda);
    out.Write(text.data(), text.size());
    // A short write is reported as a failure even if the stream still calls itself good.
    return out.LastWrite() == text.size() && out.IsOk();
}

bool STDataIOQuorCfg::saveTo(const wxString& header, const SymbolArray& scalars, const SymbolMgr& symbols,
                             const wxString& path, bool rawLambda)
{
    Logger::logMessage(0, "%s in line:%d %s", __PRETTY_FUNCTION__, __LINE__, path);
    const std::string text = getText(header, scalars, symbols, rawLambda);
    wxString reason;
    if (FileHelper::writeAtomically(path, text.data(), text.size(), &reason))
        return true;
    Logger::log(Logger::LEVEL_ERROR, wxString::Format("%s in line:%d cannot write the config file %s: %s",
                                                      __PRETTY_FUNCTION__, __LINE__, path, reason));
    return false;
}

void STDataIOQuorCfg::fillConfigData(FirmwareConfigData& target, SymbolMgr& symbols, bool rawLambda)
{
    m_rawLambda = rawLambda;
    for (const auto& entry : symbols.m_headerSymbols)
    {
        // The array elements filed under keys such as "v[3]" have no name: the file holds
        // their bytes as table rows, not as scalars.
        if (entry.second == nullptr || entry.first.empty() || entry.second->m_name.empty())
            continue;
        target.setScalar(entry.first, m_model.getRaw(*entry.second), 0);
    }
    // Axes are in this index too and go in as tables under their own names; the lambda conversion
    // matches only the name "l" and so passes them by.
    for (const auto& entry : symbols.rebuildIndex())
    {
        const Symbol* symbol = entry.second;
        if (symbol == nullptr)
            continue;
        for (int row = 0; row < rowsOf(*symbol); ++row)
        {
            std::string bytes;
            appendRowBytes(*symbol, row, rawLambda, bytes);
            wxArrayString cells;
            // Each cell takes two digits and a blank: "0A FF" has 5 characters and is cut at 0 and
            // 3. An empty row adds no cells.
            for (size_t at = 0; at + 1 < bytes.size(); at += 3)
                cells.Add(wxString(bytes.substr(at, 2)));
            target.addTableRow(entry.first, row, cells);
        }
    }
}
