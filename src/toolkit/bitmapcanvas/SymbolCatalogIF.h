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
    wxString groupName;
};

// What the symbol chooser reads of the descriptor stores. The gauge-descriptor manager, which
// lives above this area, implements it.
class SymbolCatalogIF
{
public:
    virtual ~SymbolCatalogIF() = default;

    // Adds the group of every symbol the current firmware defines, each once; a sorted array
    // ends up in ascending case-sensitive order. Returns the element count.
    virtual int getSymbolGroups(wxArrayString& groups) const = 0;
    // Appends the records of that group (the catalogue keeps them) and sorts the array by
    // title, case-insensitively. Returns the element count.
    virtual int getSymbolsOfGroup(const wxString& groupName, std::vector<const SymbolRecord*>& records) const = 0;
    // The title of the symbol, or "" for a name the catalogue does not know.
    virtual wxString getSymbolTitle(const wxString& symbolName) const = 0;
    // The titles of the flag groups in stored order.
    virtual wxArrayString getFlagGroupTitles() const = 0;
    // Every flag name with the title of its group.
    virtual std::map<wxString, wxString> getFlagGroupTitleByName() const = 0;
};
