#pragma once

#include <wx/string.h>

// The error of an infix expression: code, position, the expression and the offending name.
// The message is composed from a fixed catalogue whenever code, row or column change.
class ExpressionException
{
public:
    // The codes of the catalogue; the parser throws them and callers may keep the number. 2
    // and 5 are the catalogue's second numbers of the same texts.
    enum Code
    {
        SYNTAX_ERROR = 1,
        SYNTAX_ERROR_ALT = 2,
        PARENTHESIS_MISSING = 3,
        EMPTY_EXPRESSION = 4,
        UNEXPECTED_END_ALT = 5,
        UNEXPECTED_END = 6,
        VALUE_EXPECTED = 7,
        UNKNOWN_OPERATOR = 101,
        UNKNOWN_FUNCTION = 102,
        UNKNOWN_VARIABLE = 103,
        TOO_LONG = 200,
        DEFINING_VARIABLE_FAILED = 300,
        INTEGER_EXPECTED = 400
    };

    // The name is ISO 8859-1 (one byte per character); null gives an empty name.
    ExpressionException(int row, int column, int code, const wxString& expression,
                        const char* name);

    void setRow(int row);
    void setColumn(int column);

    const wxString& getMessage() const { return m_message; }
    int getCode() const { return m_code; }
    int getRow() const { return m_row; }
    int getColumn() const { return m_column; }
    const wxString& getExpression() const { return m_expression; }
    const wxString& getName() const { return m_name; }

    // A line feed, the expression, a line feed and a caret under the failing column.
    wxString caretLine() const;

private:
    void composeMessage();

    wxString m_message;
    int m_code;
    int m_row;
    int m_column;
    wxString m_expression;
    wxString m_name;
};
