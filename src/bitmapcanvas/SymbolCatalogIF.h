#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>
#include <vector>

// One symbol of the gauge descriptors as the symbol chooser lists it.
struct SymbolRecord
{
    wxString type;
    wxString name;
    wxString title;
    wxString group;
};

// What the symbol chooser reads of the descriptor stores. The gauge-descriptor manager, which
// lives above this area, implements it.
class SymbolCatalogIF
{
public:
    virtual ~SymbolCatalogIF() = default;

    // Adds the group of every symbol the current firmware defines, each once; a sorted array
    // ends up in ascending case-sensitive order. Returns the element count.
    virtual size_t getSymbolGroups(wxArrayString& groups) = 0;
    // Appends the records of that group (the catalogue keeps them) and sorts the array by
    // title, case-insensitively. Returns the element count.
    virtual size_t getSymbolsOfGroup(const wxString& group, std::vector<const SymbolRecord*>& records) = 0;
    // The title of the symbol, or "" for a name the catalogue does not know.
    virtual wxString getSymbolTitle(const wxString& name) = 0;
    // The titles of the flag groups in stored order.
    virtual wxArrayString getFlagGroupTitles() = 0;
    // Every flag name with the title of its group.
    virtual std::map<wxString, wxString> getFlagGroupTitleByName() = 0;
};
