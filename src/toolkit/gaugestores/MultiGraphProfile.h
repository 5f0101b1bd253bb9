#pragma once

#include "toolkit/gaugestores/MultiGraphNode.h"

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <vector>

// A log graph profile: the lanes it stacks, top to bottom, with their symbol entries. Ids
// below 0 mark lanes and entries made in memory that the next save inserts.
class MultiGraphProfile
{
public:
    MultiGraphProfile() = default;
    // A copy is an unmodified, independent record.
    MultiGraphProfile(const MultiGraphProfile& other);
    MultiGraphProfile& operator=(const MultiGraphProfile& other);

    void getSymbolNames(wxArrayString& names) const;
    wxString getLastSymbolName() const;
    wxString getFirstSymbolName() const;
    // The first entry whose key holds the value; with a non-null skip value, entries that lack
    // the skip key or hold the skip value under it are passed over.
    wxVariantHash* findSymbol(const wxVariant& value, const wxString& key, const wxVariant& skipValue,
                              const wxString& skipKey);
    int nextTempId();

    MultiGraphNodeArray nodes;
    int id = 0;
    wxString title;
    bool modified = false;
    std::vector<int> deletedSymbolIds;
    std::vector<int> deletedNodeIds;
    int tempIdCounter = 0;
};
