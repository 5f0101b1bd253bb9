#pragma once

#include <wx/frame.h>

#include <memory>

class QUORLogParser;
class QUORRacesDataView;

// The race analysis of a chosen directory of race logs (*.csv, subdirectories included): it
// writes races.csv and shows the races table, whose gears the user steps with the mouse.
class QUORRacesFrame : public wxFrame
{
public:
    // Asks for the directory and analyses it; a cancelled choice or a directory without logs
    // leaves the window empty. The opener shows the window.
    QUORRacesFrame(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size);
    ~QUORRacesFrame() override;

    // Null when the window stayed empty.
    QUORRacesDataView* getDataView() const { return m_view; }

private:
    // The grid's analyser reads the parser's description at every gear change.
    std::unique_ptr<QUORLogParser> m_parser;
    QUORRacesDataView* m_view;
};
