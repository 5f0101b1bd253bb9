#pragma once

#include "tuning/sparktest/RTSignalViewerBase.h"

#include <wx/frame.h>

class UpdateViewerEvent;
class wxGrid;
class wxScrollEvent;

// The spark tester's table by time: one row per value set with spark phase, engine speed and
// dwell, labelled with the time of day it came; a row whose phase jumped by more than 2 from
// the previous set is red. Rows are never dropped.
class GridByTime : public wxFrame, public RTSignalViewerBase
{
public:
    GridByTime(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);
    ~GridByTime() override;

    // Consumer thread: copies the four values into an event for the frame.
    void refresh(DoubleHash* table) override;
    // GUI thread: appends and fills one row.
    void refresh(UpdateViewerEvent& event);
    void scrollGrid(wxScrollEvent& event);

    wxGrid* getGrid() const { return m_grid; }

private:
    wxGrid* m_grid;
    int32_t m_lastPhase = 0;
    bool m_hasLastPhase = false;

    wxDECLARE_EVENT_TABLE();
};
