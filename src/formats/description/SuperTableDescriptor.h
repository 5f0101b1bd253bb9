#pragma once

#include <wx/object.h>
#include <wx/string.h>

#include <vector>

// One table of a super table and the condition under which it is the one shown.
struct SuperTableEntry
{
    wxString table;
    wxString condition;
};

// A table editor that shows one of several tables, chosen by conditions.
class SuperTableDescriptor : public wxObject
{
public:
    ~SuperTableDescriptor() override = default;

    void addEntry(const SuperTableEntry& entry) { entries.push_back(entry); }

    wxString name;
    std::vector<SuperTableEntry> entries;

private:
    wxDECLARE_DYNAMIC_CLASS(SuperTableDescriptor);
};
