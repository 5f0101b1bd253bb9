#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

#include <map>
#include <set>
#include <unordered_map>
#include <vector>

class Symbol;

// The toolkit's string hash, declared as one that may throw: the standard library then keeps
// each name's hash with its entry instead of hashing the names again whenever it walks a
// bucket or grows. The hash values, and so the order of a walk, stay the toolkit's.
struct SymbolNameHash
{
    size_t operator()(const wxString& name) const { return wxStringHash()(name); }
};

// Name to symbol; exact, case-sensitive names.
using SymbolTable = std::unordered_map<wxString, Symbol*, SymbolNameHash, wxStringEqual>;
using SymbolArray = std::vector<Symbol*>;
// Page number to the symbols on that page, sorted by offset and kind.
using SymbolPageLists = std::map<int, SymbolArray>;
using SymbolNameSet = std::set<wxString>;
