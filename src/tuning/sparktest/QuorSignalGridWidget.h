#pragma once

#include "tuning/sparktest/RTSignalViewerBase.h"

#include <wx/frame.h>

#include <array>
#include <atomic>

class UpdateViewerEvent;
class wxGrid;

// The spark tester's listing of the phase and amplitude histogram: one row for every
// non-empty cell (the row's amplitude sum, the phase, the count, the row's sum of squares)
// and one row for every run of empty cells between them, in the order rows and phases are
// walked. Every value set rebuilds the listing from the histogram; only the first 40 rows fit.
class QuorSignalGridWidget : public wxFrame, public RTSignalViewerBase
{
public:
    static constexpr int kRows = 40;
    static constexpr int kColumns = 4;

    QuorSignalGridWidget(wxWindow* parent, wxWindowID id, const wxString& title,
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                         long style = wxDEFAULT_FRAME_STYLE);
    ~QuorSignalGridWidget() override;

    // Consumer thread: asks the frame for a rebuild; the value set itself is not read.
    void refresh(DoubleHash* table) override;
    // GUI thread: the rebuild.
    void OnUpdateViewer(UpdateViewerEvent& event);

    wxGrid* getGrid() const { return m_grid; }

private:
    using Listing = std::array<std::array<wxString, kColumns>, kRows>;

    // Fills the listing's rows from the top; returns how many were written.
    int buildListing(Listing& listing) const;

    wxGrid* m_grid;
    // A rebuild reads the whole histogram anyway, so one waiting is enough however many
    // value sets arrive meanwhile.
    std::atomic<bool> m_rebuildQueued{false};
};
