#pragma once

#include <wx/frame.h>

#include <memory>

class QUORLogParser;
class QUORRacesDataView;
class wxStaticText;

// The race analysis of a chosen directory of race logs (*.csv, subdirectories included): it
// writes races.csv and shows the races table, whose gears the user steps with the mouse.
class QUORRacesFrame : public wxFrame
{
public:
    // Asks for the directory and analyses it. Without a table to show (no folder chosen, no
    // log in it, no race found) the window says why instead. The opener shows the window.
    QUORRacesFrame(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size);
    ~QUORRacesFrame() override;

    // Null when there is no table.
    QUORRacesDataView* getDataView() const { return m_view; }
    // Why there is no table; empty while there is one.
    const wxString& getReason() const { return m_reason; }
    wxStaticText* getReasonText() const { return m_reasonText; }

private:
    wxString noRaceReason(const wxString& folder, int files) const;
    void showReason(const wxString& reason);

    // The grid's analyser reads the parser's description at every gear change.
    std::unique_ptr<QUORLogParser> m_parser;
    QUORRacesDataView* m_view;
    wxString m_reason;
    wxStaticText* m_reasonText = nullptr;
};
