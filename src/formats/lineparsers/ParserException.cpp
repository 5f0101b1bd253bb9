/*
 * Keeps a rejected line's reason and number apart, joining them only in getMessage.
 */
#include "formats/lineparsers/ParserException.h"

ParserException::ParserException(const wxString& message, int line)
    : m_message(message), m_line(line)
{
}

wxString ParserException::getMessage() const
{
    return wxString::Format("%s in line :%d", m_message, m_line);
}
