/*
 * Turns an error code and its optional details into a fixed name and a readable message, with the
 * details on a line below.
 */
#include "viewers/loggraph/MultiValueGraphException.h"

wxString MultiValueGraphException::getErrorName() const
{
    return m_code == MVGE_SYMBOL_LIMIT_REACHED ? "MVGE_SYMBOL_LIMIT_REACHED" : "UNKOWN";
}

wxString MultiValueGraphException::getMessage() const
{
    wxString message;
    if (m_code == MVGE_SYMBOL_LIMIT_REACHED)
        message = "The symbol limit reached.";
    if (!m_details.empty())
        message += "\n" + m_details;
    return message;
}
