#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// One outcome of a validation rule: its guard expression, its kind, the text added to the
// rule's error message when it decides the rule, and the settings it concerns.
class CriteriaItem
{
public:
    enum Type
    {
        TYPE_OK = 0,
        TYPE_WARNING = 1,
        TYPE_ERROR = 2
    };

    CriteriaItem(const wxString& expression, int type, const wxString& msg, const wxArrayString& vars);

    const wxString& getExpression() const { return m_text; }
    int getType() const { return m_level; }
    const wxString& getMsg() const { return m_message; }
    const wxArrayString& getVars() const { return m_variables; }

    wxString m_text;
    // 0 ok, 1 warning, 2 error.
    int m_level;
    wxString m_message;
    wxArrayString m_variables;
};
