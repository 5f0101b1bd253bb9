/*
 * Keeps a validation rule's texts and items; a new rule starts undecided.
 */
#include "formats/description/CriteriaRule.h"

CriteriaRule::CriteriaRule(const wxString& key, const wxString& errorMsg, const wxString& warningMsg, bool allError,
                           const wxArrayString& vars)
    : m_key(key), m_errorMessage(errorMsg), m_warningMessage(warningMsg), m_variables(vars), m_matchedItem(-1),
      m_allError(allError)
{
}

wxString CriteriaRule::getErrorMessage() const
{
    // The sign is tested before the cast, because -1 as size_t would become a huge index.
    if (m_matchedItem < 0 || static_cast<size_t>(m_matchedItem) >= m_items.size())
        return m_errorMessage;
    return m_errorMessage + m_items[static_cast<size_t>(m_matchedItem)]->m_message;
}
