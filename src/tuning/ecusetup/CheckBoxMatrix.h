#pragma once

#include "foundation/common/Observable.h"

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/string.h>

#include <map>
#include <vector>

class CheckBoxMatrixDesc;
class wxCheckBox;
class wxCommandEvent;
class wxStaticBitmap;
class wxStaticText;
class wxToggleButton;

// A grid of colour-coded check boxes as a descriptor lays it out, the bit value of every row
// from its ticks, a usage label per row, the red firing-order arrow and one output-test toggle
// per row. It talks to nothing itself: its observers hear, in this program's hook names,
// notify(int) 1 or 0 for a box ticked or cleared, then notify(int, int) with its row and
// column, and notify(text) with an ECU command text to send.
class CheckBoxMatrix : public wxPanel, public Observable
{
public:
    // The descriptor is not owned and must outlive the panel.
    CheckBoxMatrix(const CheckBoxMatrixDesc* desc, wxWindow* parent, wxWindowID id);

    // Null outside the grid.
    wxCheckBox* getCell(int row, int column) const;
    int getRowBits(int row) const;
    void recomputeRowBits(int row);
    // No click event and no observer call.
    void setCell(int row, int column, bool value);
    void setRowUsage(int row, const wxString& label, bool conflicted, const wxString& conflictText);
    void setArrowLength(int count);
    void setTestMode(bool on);
    void SwitchOffTests(int row);
    // Switches every running test off and releases its toggle.
    void switchOffAllTests();

    static wxBitmap drawArrow(int x0, int y0, int x1, int y1);
    static void setBoldFont(wxWindow* window);

    // The command texts of a row's output test.
    static wxString testOnText(int row);
    static wxString testOffText(int row);

    int getRowCount() const;
    int getColumnCount() const;
    wxToggleButton* getTestButton(int row) const;
    wxStaticText* getUsageLabel(int row) const;
    const wxBitmap& getArrowPicture() const { return m_arrowPicture; }

    void OnCheckBox(wxCommandEvent& event);
    void OnTestButton(wxCommandEvent& event);

protected:
    void createControls();

private:
    void notifyText(const wxString& text);
    void showArrow(const wxBitmap& bitmap);

    const CheckBoxMatrixDesc* m_desc;
    wxStaticBitmap* m_arrowBitmap = nullptr;
    wxBitmap m_arrowPicture;
    std::vector<wxStaticText*> m_usageLabels;
    std::vector<wxToggleButton*> m_testButtons;
    std::vector<int> m_testButtonIds;
    std::map<int, int> m_idToRow;
    std::map<int, int> m_idToColumn;
    std::map<int, wxCheckBox*> m_cells;
    std::map<int, int> m_rowBits;

    wxDECLARE_EVENT_TABLE();
};
