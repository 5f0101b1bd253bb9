#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// What a comparison of two configurations, or of a configuration with the firmware's
// symbols, found: seven lists of names or text lines, plain data for message boxes and the
// HTML debug view.
class FirmwareConfigDiff
{
public:
    // Filtered scalars were left out on purpose, so they alone leave the record empty.
    bool isEmpty() const;
    void clear();

    // One count line per list that has entries.
    wxString getSummary(const wxString& lineEnd) const;
    wxString getSummary() const { return getSummary("\n"); }
    wxString getSummaryHtml() const { return getSummary("<br>"); }
    // Each list that has entries: its heading, then one indented line per entry. With a
    // markup line end ("<br>") the entries are HTML-escaped: they carry names from files.
    wxString getDetails(const wxString& indent, const wxString& lineEnd) const;
    wxString getDetails() const { return getDetails("\t\t", "\n"); }
    wxString getDetailsHtml() const { return getDetails("&nbsp;&nbsp;&nbsp;&nbsp;", "<br>"); }

    wxArrayString missingScalars;
    wxArrayString filteredScalars;
    wxArrayString extraScalars;
    wxArrayString differentScalars;
    wxArrayString missingTables;
    wxArrayString extraTables;
    wxArrayString differentTables;
};
