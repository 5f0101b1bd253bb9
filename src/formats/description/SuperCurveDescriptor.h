#pragma once

#include <wx/object.h>
#include <wx/string.h>

#include <vector>

// One curve of a super curve and the condition under which it is the one shown.
struct SuperCurveEntry
{
    wxString curve;
    wxString condition;
};

// A curve editor that shows one of several curves, chosen by conditions.
class SuperCurveDescriptor : public wxObject
{
public:
    ~SuperCurveDescriptor() override = default;

    void addEntry(const SuperCurveEntry& entry) { entries.push_back(entry); }

    wxString name;
    std::vector<SuperCurveEntry> entries;

private:
    wxDECLARE_DYNAMIC_CLASS(SuperCurveDescriptor);
};
