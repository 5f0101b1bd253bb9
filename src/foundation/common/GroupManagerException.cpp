#include "foundation/common/GroupManagerException.h"

wxString GroupManagerException::getMessage() const
{
    wxString message;
    switch (m_code)
    {
    case GGME_DB_NOT_FOUND:
        message = "The database file is not found!";
        break;
    case GGME_DB_NOT_SUITABLE:
        message = "The current database is not suitable.";
        break;
    case GGME_DB_EMPTY_GROUPS_DB:
        message = "Empty groups database!";
        break;
    case GGME_NOT_VALID_MTCONFIG:
        message = "Realtime descriptors not found.";
        break;
    default:
        message = "Unknown error.";
        break;
    }
    if (!m_detail.empty())
        message += "\n" + m_detail;
    return message;
}

wxString GroupManagerException::getErrorName() const
{
    switch (m_code)
    {
    case GGME_DB_NOT_FOUND:
        return "GGME_DB_NOT_FOUND";
    case GGME_DB_NOT_SUITABLE:
        return "GGME_DB_NOT_SUITABLE";
    case GGME_DB_EMPTY_GROUPS_DB:
        return "GGME_DB_EMPTY_GROUPS_DB";
    case GGME_NOT_VALID_MTCONFIG:
        return "GGME_NOT_VALID_MTCONFIG";
    default:
        return "UNKOWN";
    }
}
