#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

#include <map>
#include <set>
#include <unordered_map>
#include <vector>

class Symbol;

// Name to symbol; exact, case-sensitive names.
using SymbolTable = std::unordered_map<wxString, Symbol*, wxStringHash, wxStringEqual>;
using SymbolArray = std::vector<Symbol*>;
// Page number to the symbols on that page, sorted by offset and kind.
using SymbolPageLists = std::map<int, SymbolArray>;
using SymbolNameSet = std::set<wxString>;
