#include "formats/expressions/CustomValueTextFormat.h"

#include "foundation/common/LiveValue.h"
#include "formats/expressions/ExpressionException.h"
#include "formats/expressions/ExpressionParser.h"
#include "formats/expressions/VariableList.h"

#include <wx/strconv.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace
{
bool isIdentifierLetter(wxUniChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

bool isIdentifierStart(wxUniChar c)
{
    return isIdentifierLetter(c) || c == '_';
}

bool isIdentifierChar(wxUniChar c)
{
    return isIdentifierStart(c) || isAsciiDigit(c);
}

// Characters that stay in a requested symbol name; any other one ends it.
bool isSymbolNameChar(wxUniChar c)
{
    return isIdentifierChar(c) || c == '[' || c == ']';
}

bool isFormatConversion(wxUniChar c)
{
    return c == 'c' || c == 'd' || c == 'i' || c == 'x' || c == 'X' || c == 'f' || c == 'o';
}

bool isLengthModifier(wxUniChar c)
{
    return c == 'h' || c == 'l' || c == 'L' || c == 'u';
}

// Out of range, infinite and NaN values alike become the smallest integer.
int32_t formatterInteger(double value)
{
    const double t = std::trunc(value);
    if (!(t >= INT32_MIN && t <= INT32_MAX))
        return INT32_MIN;
    return static_cast<int32_t>(t);
}

template <typename Value>
wxString printedValue(const std::string& format, Value value)
{
    char shortText[64];
    const int length = std::snprintf(shortText, sizeof shortText, format.c_str(), value);
    if (length < 0)
        return wxS("(ERR)");
    // %c may give any byte: one character per byte.
    if (static_cast<size_t>(length) < sizeof shortText)
        return wxString(shortText, wxConvISO8859_1, static_cast<size_t>(length));
    std::string out(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(&out[0], out.size(), format.c_str(), value);
    return wxString(out.data(), wxConvISO8859_1, static_cast<size_t>(length));
}

wxString formatErrorMessage(const char* text, size_t column, wxUniChar c, bool applied)
{
    wxString message = wxString::Format(text, static_cast<int>(column));
    message += c;
    if (applied)
        message += wxS("\n(already applied)");
    return message;
}
}

void CustomValueTextFormat::clear()
{
    m_pieces.clear();
    m_expressions.clear();
    m_readNames.clear();
    m_symbolNames.clear();
    m_formatterCount = 0;
    m_messageKind = MESSAGE_NONE;
    m_message.clear();
}

void CustomValueTextFormat::fail(const wxString& message)
{
    clear();
    m_messageKind = MESSAGE_ERROR;
    m_message = message;
}

void CustomValueTextFormat::parse(const wxString& definition)
{
    clear();
    wxString text(definition);
    text.Trim(true).Trim(false);
    if (!text.empty() && text[0] != '"')
    {
        fail(wxS("The text/format should be between quotation marks (\"\")"));
        return;
    }

    wxString format;
    wxString arguments;
    bool closed = false;
    bool escape = false;
    for (size_t i = 1; i < text.length() && !closed; ++i)
    {
        const wxUniChar c = text[i];
        if (escape)
        {
            if (c == '\\')
                format += '\\';
            else if (c == 'n')
                format += '\n';
            else if (c == '"')
                format += '"';
            else
            {
                fail(wxString::Format(wxS("Invalid escape char in column %d"), static_cast<int>(i)));
                return;
            }
            escape = false;
        }
        else if (c == '\\')
            escape = true;
        else if (c == '"')
        {
            closed = true;
            arguments = text.Mid(i + 1);
        }
        else
            format += c;
    }
    if (!closed)
    {
        fail(wxS("Missing quote"));
        return;
    }

    // A comma always separates: there is no comma inside an expression, not even between the
    // arguments of a function.
    size_t start = 0;
    while (start <= arguments.length())
    {
        size_t comma = arguments.find(',', start);
        if (comma == wxString::npos)
            comma = arguments.length();
        wxString part = arguments.Mid(start, comma - start);
        part.Trim(true).Trim(false);
        if (!part.empty())
            m_expressions.Add(part);
        start = comma + 1;
    }
    for (const wxString& expression : m_expressions)
        collectSymbolNames(expression);

    format.Replace(wxS("%%"), wxS("~~"));
    if (!splitFormat(format))
        return;

    const int expressions = static_cast<int>(m_expressions.size());
    if (expressions < m_formatterCount)
    {
        m_messageKind = MESSAGE_WARNING;
        m_message = wxS("No. of formatters is greater than the no. of arguments!\nIt will be displayed as -unknown-");
    }
    else if (expressions > m_formatterCount)
    {
        m_messageKind = MESSAGE_WARNING;
        m_message = wxS("No. of formatters is less than the no. of arguments!\nSpare arguments will be omitted");
    }
}

bool CustomValueTextFormat::splitFormat(const wxString& format)
{
    wxString current;
    bool inFormatter = false;
    bool point = false;
    bool sign = false;
    bool modifier = false;
    int digits = 0;
    for (size_t i = 0; i < format.length(); ++i)
    {
        const wxUniChar c = format[i];
        if (c == '%')
        {
            if (!current.empty())
                m_pieces.Add(current);
            current = wxS("%");
            inFormatter = true;
            point = sign = modifier = false;
            digits = 0;
        }
        else if (!inFormatter)
            current += c;
        else if (isAsciiDigit(c))
        {
            // Width and precision each take three digits at most: longer ones would make the
            // formatter print thousands of characters.
            if (++digits > kMaxDigits)
            {
                fail(formatErrorMessage("Invalid formatting character at column %d: ", i, c, false));
                return false;
            }
            current += c;
        }
        else if (c == '.')
        {
            if (point)
            {
                fail(formatErrorMessage("Invalid character in column %d: ", i, c, true));
                return false;
            }
            point = true;
            digits = 0;
            current += c;
        }
        else if (c == '-' || c == '+' || isLengthModifier(c))
        {
            bool& seen = isLengthModifier(c) ? modifier : sign;
            if (seen)
            {
                fail(formatErrorMessage("Invalid modifier in column %d: ", i, c, true));
                return false;
            }
            seen = true;
            current += c;
        }
        else if (isFormatConversion(c))
        {
            current += c;
            m_pieces.Add(current);
            current.clear();
            ++m_formatterCount;
            inFormatter = false;
        }
        else
        {
            fail(formatErrorMessage("Invalid formatting character at column %d: ", i, c, false));
            return false;
        }
    }
    if (inFormatter)
    {
        fail(wxS("Unterminated formatter"));
        return false;
    }
    if (!current.empty())
        m_pieces.Add(current);
    return true;
}

void CustomValueTextFormat::collectSymbolNames(const wxString& expression)
{
    // Requested names: runs of letters, digits, brackets and underscores not starting with a
    // digit (numbers are no names; function names are requested like symbols).
    wxString token;
    for (size_t i = 0; i <= expression.length(); ++i)
    {
        if (i < expression.length() && isSymbolNameChar(expression[i]))
        {
            token += expression[i];
            continue;
        }
        if (!token.empty() && !isAsciiDigit(token[0]))
            m_symbolNames.insert(token);
        token.clear();
    }

    // Read names: every identifier the evaluator could look up, and harmless extras (the
    // letters inside a number), so that a copy of just these values reads like the whole map.
    std::set<wxString> read;
    for (size_t i = 0; i < expression.length(); ++i)
    {
        if (!isIdentifierStart(expression[i]) || (i > 0 && isIdentifierStart(expression[i - 1])))
            continue;
        size_t end = i;
        while (end < expression.length() && isIdentifierChar(expression[end]))
            ++end;
        read.insert(expression.Mid(i, end - i));
    }
    m_readNames.emplace_back(read.begin(), read.end());
}

bool CustomValueTextFormat::readsLostChannel(size_t index, const DoubleHash& values) const
{
    for (const wxString& name : m_readNames[index])
    {
        const DoubleHash::const_iterator found = values.find(name);
        if (found != values.end() && !LiveValue::isLive(found->second))
            return true;
    }
    return false;
}

double CustomValueTextFormat::evaluate(size_t index, const DoubleHash& values, ExpressionParser& parser,
                                       const VariableList& constants) const
{
    // Copying only what the expression can read keeps a few hundred live values from being
    // copied for every formatter.
    VariableList variables(constants);
    for (const wxString& name : m_readNames[index])
    {
        const DoubleHash::const_iterator found = values.find(name);
        // The constants of the list win over live values of their names.
        if (found != values.end() && constants.find(name) == constants.end())
            variables[name] = found->second;
    }
    // The parser must not keep the list once it is gone, also after a failure.
    parser.setVariables(&variables);
    try
    {
        const double value = parser.parse(m_expressions[index], false, true);
        parser.setVariables(nullptr);
        return value;
    }
    catch (const ExpressionException&)
    {
        parser.setVariables(nullptr);
        throw;
    }
}

wxString CustomValueTextFormat::compose(const DoubleHash& values) const
{
    wxString result;
    size_t next = 0;
    // One evaluator serves every formatter: it keeps nothing from one expression to the next
    // but its function tables, and each expression gets a list of its own.
    ExpressionParser parser;
    const VariableList constants;
    for (const wxString& piece : m_pieces)
    {
        if (piece.empty() || piece[0] != '%')
        {
            result += piece;
            continue;
        }
        if (next < m_expressions.size() && readsLostChannel(next, values))
            result += wxS("N/A");
        else if (next < m_expressions.size())
        {
            try
            {
                result += formatPiece(piece, evaluate(next, values, parser, constants));
            }
            catch (const ExpressionException&)
            {
                result += wxS("-NA-");
            }
        }
        else
            result += wxS("-N/A-");
        ++next;
    }
    // A doubled percent sign of the format text shows as one.
    result.Replace(wxS("~~"), wxS("%"));
    return result;
}

wxString CustomValueTextFormat::formatPiece(const wxString& piece, double value)
{
    const wxString error(wxS("(ERR)"));
    if (piece.length() < 2 || piece[0] != '%')
        return error;
    const wxUniChar conversion = piece.Last();
    if (conversion != 'c' && conversion != 'd' && conversion != 'i' && conversion != 'x' && conversion != 'f')
        return error;
    std::string flags;
    std::string width;
    std::string precision;
    bool point = false;
    for (size_t i = 1; i + 1 < piece.length(); ++i)
    {
        const wxUniChar c = piece[i];
        if (isAsciiDigit(c))
        {
            std::string& digits = point ? precision : width;
            if (digits.size() >= static_cast<size_t>(kMaxDigits))
                return error;
            digits += static_cast<char>(c.GetValue());
        }
        else if (c == '.')
        {
            if (point)
                return error;
            point = true;
        }
        else if (c == '-' || c == '+')
        {
            if (flags.find(static_cast<char>(c.GetValue())) == std::string::npos)
                flags += static_cast<char>(c.GetValue());
        }
        // A length modifier would make printf read a long or a long double where an int or a
        // double is passed: it is left out.
        else if (!isLengthModifier(c))
            return error;
    }
    if (conversion == 'c')
    {
        // A zero flag or a precision means nothing defined for a character.
        width.erase(0, width.find_first_not_of('0') == std::string::npos ? width.size()
                                                                         : width.find_first_not_of('0'));
        point = false;
    }
    std::string format = "%" + flags + width;
    if (point)
        format += "." + precision;
    format += static_cast<char>(conversion.GetValue());
    if (conversion == 'f')
        return printedValue(format, value);
    const int32_t integer = formatterInteger(value);
    if (conversion == 'x')
        return printedValue(format, static_cast<unsigned>(integer));
    return printedValue(format, static_cast<int>(integer));
}
