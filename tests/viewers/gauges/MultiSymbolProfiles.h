#pragma once

#include "toolkit/gaugestores/MultiSymbolGaugeDesc.h"
#include "toolkit/gaugestores/MultiSymbolGaugeDescMgr.h"

#include <initializer_list>

// Puts the profile in the store with one untitled row per symbol, in place of any with its id.
inline MultiSymbolGaugeDesc& storeProfile(MultiSymbolGaugeDescMgr* store, int id, MultiSymbolGaugeDesc profile,
                                          std::initializer_list<const char*> symbols)
{
    for (const char* symbol : symbols)
    {
        wxVariantHash row;
        row["symbol_name"] = wxString(symbol);
        row["custom_symbol_title"] = wxString();
        profile.symbols.Add(row);
    }
    store->descriptors.erase(id);
    return store->descriptors.emplace(id, profile).first->second;
}
