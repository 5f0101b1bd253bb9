/*
 * Builds the text of an expression error from its code, name and position. The constructor and
 * both setters go through composeMessage(), so the stored message follows the current row and
 * column.
 */
#include "parsers/ExpressionException.h"

#include <wx/strconv.h>

namespace
{
// Texts that end in an open quote wait for composeMessage() to add the name and the closing quote;
// their codes must match those in namesSomething(). An unknown code gives an empty text.
wxString catalogueText(int code)
{
    switch (code)
    {
    case 1:
    case 2:
        return "Syntax error";
    case 3:
        return "Parentesis ) missing";
    case 4:
        return "Empty expression";
    case 5:
    case 6:
        return "Unexpected end of expression";
    case 7:
        return "Value expected";
    case 101:
        return "Unknown operator '";
    case 102:
        return "Unknown function '";
    case 103:
        return "Unknown variable '";
    case 200:
        return "Too long expression, maximum number of characters exceeded";
    case 300:
        return "Defining variable failed";
    case 400:
        return "Integer value expected in function";
    default:
        return wxString();
    }
}

bool namesSomething(int code)
{
    return code == 101 || code == 102 || code == 103;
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
    // Columns count from 1, so column 3 needs two blanks. The test also keeps column 0 or less
    // from turning into a huge unsigned count.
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
    // A negative row means the expression has no line number: code 103 with name rpm at column 5
    // reads "Unknown variable 'rpm' in column 5".
    if (m_row < 0)
        m_message << wxString::Format(" in column %d", m_column);
    else
        m_message << wxString::Format(" in line %d, column %d", m_row, m_column);
}
