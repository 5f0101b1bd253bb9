#include "formats/filereaders/FirmwareConfigDiff.h"

#include "foundation/common/StringHelper.h"

namespace
{
struct ListText
{
    wxArrayString FirmwareConfigDiff::*list;
    const char* summary;
    const char* heading;
};

// In the order the lists are reported.
const ListText kLists[] = {
    {&FirmwareConfigDiff::missingScalars, "Found %d missing scalar(s)!", "Missing scalar(s) found!"},
    {&FirmwareConfigDiff::filteredScalars, "Found %d intentionally filtered scalar(s)!",
     "Intentionally filtered scalar(s) found!"},
    {&FirmwareConfigDiff::extraScalars, "Found %u extra scalar(s)!", "Extra scalar(s) found!"},
    {&FirmwareConfigDiff::differentScalars, "Found %u different scalar value(s)!",
     "Different scalar value(s) found! "},
    {&FirmwareConfigDiff::missingTables, "Found %u missing tables(s)!", "Missing tables(s) found! "},
    {&FirmwareConfigDiff::extraTables, "Found %u extra tables(s)!", "Extra tables(s) found! "},
    {&FirmwareConfigDiff::differentTables, "Found %u different table value(s)!",
     "Different table value(s) found! "},
};

bool hasMarkup(const wxString& lineEnd)
{
    return lineEnd.Contains("<");
}
}

bool FirmwareConfigDiff::isEmpty() const
{
    return missingScalars.empty() && extraScalars.empty() && differentScalars.empty() &&
           missingTables.empty() && extraTables.empty() && differentTables.empty();
}

void FirmwareConfigDiff::clear()
{
    for (const ListText& entry : kLists)
        (this->*entry.list).Clear();
}

wxString FirmwareConfigDiff::getSummary(const wxString& lineEnd) const
{
    wxString text;
    for (const ListText& entry : kLists)
    {
        const wxArrayString& list = this->*entry.list;
        if (list.empty())
            continue;
        // The first two texts count with %d, the rest with %u.
        if (wxString(entry.summary).Contains("%d"))
            text += wxString::Format(entry.summary, static_cast<int>(list.size()));
        else
            text += wxString::Format(entry.summary, static_cast<unsigned>(list.size()));
        text += lineEnd;
    }
    return text;
}

wxString FirmwareConfigDiff::getDetails(const wxString& indent, const wxString& lineEnd) const
{
    const bool markup = hasMarkup(lineEnd);
    wxString text;
    for (const ListText& entry : kLists)
    {
        const wxArrayString& list = this->*entry.list;
        if (list.empty())
            continue;
        text += entry.heading;
        text += lineEnd;
        for (const wxString& line : list)
            text += indent + (markup ? StringHelper::escapeHtml(line) : line) + lineEnd;
    }
    return text;
}
