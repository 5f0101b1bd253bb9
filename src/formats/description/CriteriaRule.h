#pragma once

#include "formats/description/CriteriaItem.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>
#include <vector>

// One validation rule: its outcomes in file order, its name and texts, and the settings it
// concerns. The validation manager records the item that decided it, so that the item's
// own text reaches the error message.
class CriteriaRule
{
public:
    CriteriaRule(const wxString& key, const wxString& errorMsg, const wxString& warningMsg, bool allError,
                 const wxArrayString& vars);

    void setErrorDetail(const wxString& text) { m_errorDetail = text; }
    const wxString& getErrorDetail() const { return m_errorDetail; }
    // errorMsg, followed by the deciding item's msg when an item decided.
    wxString getErrorMessage() const;
    // -1 for none; an index outside the items counts as none.
    void setMatchedItem(int index) { m_matchedItem = index; }
    int getMatchedItem() const { return m_matchedItem; }

    const std::vector<std::unique_ptr<CriteriaItem>>& getItems() const { return m_items; }
    const wxString& getKey() const { return m_key; }
    const wxString& getErrorMsg() const { return m_errorMessage; }
    const wxString& getWarningMsg() const { return m_warningMessage; }
    const wxArrayString& getVars() const { return m_variables; }
    bool isAllError() const { return m_allError; }

    std::vector<std::unique_ptr<CriteriaItem>> m_items;
    wxString m_key;
    wxString m_errorMessage;
    wxString m_errorDetail;
    wxString m_warningMessage;
    wxArrayString m_variables;
    int m_matchedItem;
    bool m_allError;
};
