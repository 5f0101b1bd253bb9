/*
 * Stores one outcome's values as given, without checking the level's range.
 */
#include "formats/description/CriteriaItem.h"

CriteriaItem::CriteriaItem(const wxString& expression, int type, const wxString& msg, const wxArrayString& vars)
    : m_text(expression), m_level(type), m_message(msg), m_variables(vars)
{
}
