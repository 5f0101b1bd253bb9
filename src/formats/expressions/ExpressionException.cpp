/*
 * Builds the text of an infix error from its code, name and position. The constructor and both
 * setters end in composeMessage, which rewrites the whole message, so the text always matches the
 * fields. The caret line is made on request and is not part of the message.
 */
#include "formats/expressions/ExpressionException.h"

#include <wx/strconv.h>

namespace
{
// The three texts that end in an open quote need the name and closing quote from composeMessage;
// an unlisted code gives an empty text.
wxString catalogueText(int code)
{
    switch (code)
    {
    case ExpressionException::SYNTAX_ERROR:
    case ExpressionException::SYNTAX_ERROR_ALT:
        return "Syntax error";
    case ExpressionException::PARENTHESIS_MISSING:
        return "Parentesis ) missing";
    case ExpressionException::EMPTY_EXPRESSION:
        return "Empty expression";
    case ExpressionException::UNEXPECTED_END_ALT:
    case ExpressionException::UNEXPECTED_END:
        return "Unexpected end of expression";
    case ExpressionException::VALUE_EXPECTED:
        return "Value expected";
    case ExpressionException::UNKNOWN_OPERATOR:
        return "Unknown operator '";
    case ExpressionException::UNKNOWN_FUNCTION:
        return "Unknown function '";
    case ExpressionException::UNKNOWN_VARIABLE:
        return "Unknown variable '";
    case ExpressionException::TOO_LONG:
        return "Too long expression, maximum number of characters exceeded";
    case ExpressionException::DEFINING_VARIABLE_FAILED:
        return "Defining variable failed";
    case ExpressionException::INTEGER_EXPECTED:
        return "Integer value expected in function";
    default:
        return wxString();
    }
}

// Must list the same codes as the texts with an open quote, or the quotes no longer pair.
bool namesSomething(int code)
{
    return code == ExpressionException::UNKNOWN_OPERATOR || code == ExpressionException::UNKNOWN_FUNCTION ||
           code == ExpressionException::UNKNOWN_VARIABLE;
}
}

ExpressionException::ExpressionException(int row, int column, int code,
                                         const wxString& expression, const char* name)
    : m_code(code), m_row(row), m_column(column), m_expression(expression),
      m_name(name ? wxString(name, wxConvISO8859_1) : wxString())
{
    composeMessage();
}

void ExpressionException::setRow(int row)
{
    m_row = row;
    composeMessage();
}

void ExpressionException::setColumn(int column)
{
    m_column = column;
    composeMessage();
}

wxString ExpressionException::caretLine() const
{
    wxString line = "\n" + m_expression + "\n";
    // Columns count from 1: column 3 puts two spaces before the caret, and column 1 or less puts
    // none.
    if (m_column > 1)
        line.append(static_cast<size_t>(m_column - 1), ' ');
    line += "^";
    return line;
}

void ExpressionException::composeMessage()
{
    m_message = catalogueText(m_code);
    if (namesSomething(m_code))
        m_message << m_name << "'";
    // A negative row means the line is not known: code 103, name foo, row -1 and column 5 give
    // "Unknown variable 'foo' in column 5".
    if (m_row < 0)
        m_message << wxString::Format(" in column %d", m_column);
    else
        m_message << wxString::Format(" in line %d, column %d", m_row, m_column);
}
