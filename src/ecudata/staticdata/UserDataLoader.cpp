#include "ecudata/staticdata/UserDataLoader.h"

#include "foundation/common/Logger.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "ecudata/staticdata/STDataModelBase.h"

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/tokenzr.h>

#include <cstdint>

namespace
{
// Up to the first 8 characters as hexadecimal; anything else in them makes it 0.
uint32_t parseHexValue(const wxString& text)
{
    uint32_t value = 0;
    const wxString digits = text.Left(8);
    for (const wxUniChar c : digits)
    {
        const wxUniChar::value_type code = c.GetValue();
        uint32_t digit;
        if (code >= '0' && code <= '9')
            digit = code - '0';
        else if (code >= 'a' && code <= 'f')
            digit = code - 'a' + 10;
        else if (code >= 'A' && code <= 'F')
            digit = code - 'A' + 10;
        else
            return 0;
        value = (value << 4) | digit;
    }
    return value;
}
}

void UserDataLoader::loadToModel(const std::vector<UserDataEntry>& entries, const SymbolMgr& symbols,
                                 STDataModelBase& model)
{
    for (const UserDataEntry& entry : entries)
    {
        const Symbol* symbol = symbols.find(entry.name);
        if (symbol == nullptr || symbol->m_order == 0)
            continue;
        const wxArrayString values = wxStringTokenize(entry.value, " \t", wxTOKEN_STRTOK);
        const int64_t capacity = int64_t(symbol->m_shape[0] > 0 ? symbol->m_shape[0] : 0) *
                                 (symbol->m_shape[1] > 0 ? symbol->m_shape[1] : 0);
        for (size_t j = 0; j < values.size(); ++j)
        {
            if (int64_t(j) >= capacity)
            {
                Logger::logMessage(0,
                                   "-----UserDataLoader::loadToModel() - %s user data size mismatch ( symbol: %d, "
                                   "user: %d )",
                                   symbol->m_name, static_cast<int>(capacity), static_cast<int>(values.size()));
                break;
            }
            const int64_t offset = int64_t(symbol->getOffset()) + int64_t(j);
            if (offset < 0 || offset >= model.getPageSize(symbol->m_pageNo))
                continue;
            model.setByte(static_cast<uint8_t>(parseHexValue(values[j]) & 0xFF), symbol->m_pageNo,
                          static_cast<int>(offset), STDataModelBase::USER);
        }
    }
}
