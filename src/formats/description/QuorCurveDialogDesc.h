#pragma once

#include <wx/object.h>
#include <wx/string.h>

// One curve editor of a firmware description: the symbols of its two axes, their captions,
// ranges and grid, and the edit steps.
class QuorCurveDialogDesc : public wxObject
{
public:
    ~QuorCurveDialogDesc() override = default;

    wxString name;
    wxString title;
    wxString topicHelp;
    wxString xColumnLabel;
    wxString xAxisFormat;
    wxString yColumnLabel;
    wxString yAxisFormat;
    wxString xBinSymbol;
    wxString xRealTimeName;
    wxString yBinSymbol;
    wxString yRealTimeName;
    wxString gauge;
    double xAxisMin = 0.0;
    double xAxisMax = 0.0;
    double yAxisMin = 0.0;
    double yAxisMax = 0.0;
    bool readonly = false;
    wxInt32 xAxisGridLines = 0;
    wxInt32 yAxisGridLines = 0;
    bool showHorizontalHelpLine = false;
    bool showVerticalHelpLine = false;
    double xSmallStep = 0.0;
    double xLargeStep = 0.0;
    double ySmallStep = 0.0;
    double yLargeStep = 0.0;

private:
    wxDECLARE_CLASS(QuorCurveDialogDesc);
};
