#pragma once

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

#include <vector>

// What a check-box matrix shows: rows with labels and colours, columns with their connector
// pins and bit masks. The row colours and output labels have one entry per row; pins and
// masks one per column.
class CheckBoxMatrixDesc : public wxObject
{
public:
    CheckBoxMatrixDesc() = default;

    // The injector-output table over "h0"; a new object the caller owns.
    static CheckBoxMatrixDesc* createInjOutVisual();

    wxString m_symbolName;
    wxString m_dialogName;
    wxString m_helpTopic;
    wxString m_groupLabel;
    wxArrayString m_rowLabels;
    // "#RRGGBB" texts.
    wxArrayString m_rowColours;
    // Only its length counts: it bounds the rows whose usage label can be set.
    wxArrayString m_outputLabels;
    std::vector<int> m_pins;
    std::vector<int> m_masks;

    wxDECLARE_ABSTRACT_CLASS(CheckBoxMatrixDesc);
};
