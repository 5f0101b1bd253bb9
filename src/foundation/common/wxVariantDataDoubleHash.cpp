#include "foundation/common/wxVariantDataDoubleHash.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxVariantDataDoubleHash, wxObject);

bool wxVariantDataDoubleHash::Eq(wxVariantData& data) const
{
    const auto* other = dynamic_cast<const wxVariantDataDoubleHash*>(&data);
    if (!other || other->m_values.size() != m_values.size())
        return false;
    for (const auto& entry : m_values)
    {
        const auto found = other->m_values.find(entry.first);
        if (found == other->m_values.end() || !(found->second == entry.second))
            return false;
    }
    return true;
}
