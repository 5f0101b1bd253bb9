#pragma once

#include <wx/grid.h>

#include <memory>

class RaceLogAnalyser;

// The races table in a grid: the bin header gives the column labels, each race takes ten
// rows from a multiple of ten, and a click on a race's gear cell (column 3 of its first row)
// steps the gear, left up and right down, from 1 to 6 and round.
class QUORRacesDataView : public wxGrid
{
public:
    // Takes the analyser over.
    QUORRacesDataView(wxWindow* parent, RaceLogAnalyser* analyser);
    ~QUORRacesDataView() override;

    void showRacesTable();
    RaceLogAnalyser* getAnalyser() const { return m_analyser.get(); }

    // The gear a click makes of a gear cell's text.
    static int nextGear(const wxString& text, bool up);

private:
    void OnLeftClick(wxGridEvent& event);
    void OnRightClick(wxGridEvent& event);
    // False when the cell is no gear cell.
    bool stepGear(int row, int col, bool up);
    void writeTable();

    std::unique_ptr<RaceLogAnalyser> m_analyser;
};
