#pragma once

#include "foundation/common/QuorExceptionBase.h"

// A gauge-group database that is missing or unusable; the detail is usually the file's path.
class GroupManagerException : public QuorExceptionBase
{
public:
    enum Code
    {
        GGME_DB_NOT_FOUND = 0,
        GGME_DB_NOT_SUITABLE = 1,
        GGME_DB_EMPTY_GROUPS_DB = 2,
        GGME_NOT_VALID_MTCONFIG = 3
    };

    GroupManagerException(int code, const wxString& detail) : QuorExceptionBase(code), m_detail(detail) {}

    wxString getMessage() const override;
    wxString getErrorName() const override;
    virtual wxString getDetail() const { return m_detail; }

protected:
    wxString m_detail;
};
