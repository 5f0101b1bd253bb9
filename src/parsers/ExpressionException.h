#pragma once

#include <wx/string.h>

// The error of an infix expression: code, position, the expression and the offending name.
// The message is composed from a fixed catalogue whenever code, row or column change.
class ExpressionException
{
public:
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
