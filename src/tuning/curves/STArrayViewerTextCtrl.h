#pragma once

#include "foundation/config/Symbol.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/textctrl.h>
#include <wx/validate.h>

class CurveEditor;
class wxHotKeyManager;

// One value field of a curve: a one-line field bound to one cell of an array symbol. It shows
// the working value with the symbol's decimals (red while it differs from the ECU's), applies
// a typed value on Enter or when the focus leaves, steps it by the owner's hot keys and keeps
// the owner's graph in step with its text.
class STArrayViewerTextCtrl : public wxTextCtrl, public STDataViewerBase
{
public:
    STArrayViewerTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                          const wxValidator& validator = wxDefaultValidator,
                          const wxString& name = wxTextCtrlNameStr);
    // Its manager would otherwise keep a dangling viewer.
    ~STArrayViewerTextCtrl() override;

    void update() override;
    void requestRead() override;
    // The shown number within the symbol's limits, into the working image.
    void storeValues() override;
    void commitValues() override;
    wxString getName() override;

    // A value from the graph; stores nothing.
    void setValueText(double value);
    // From the shown text, held at the symbol's limits; stored and committed.
    void stepValue(double delta);

    void setCell(int index, int index2)
    {
        m_index = index;
        m_index2 = index2;
    }
    void setDigits(int digits) { m_format = wxString::Format("%%.%df", digits); }
    // The cell of the image the field shows.
    int getRow() const;
    int getColumn() const;
    // The leading number of the text (0 when there is none); whether the text is that number in full.
    static bool parseNumber(const wxString& text, double& value);

    CurveEditor* m_owner = nullptr;
    wxString m_format;
    int m_index = 0;
    int m_index2 = 0;
    Symbol m_symbol;
    double m_stepSmall = 1.0;
    double m_stepLarge = 10.0;
    // The owner's; not owned.
    wxHotKeyManager* m_hotKeys = nullptr;

private:
    double limited(double value) const;
    wxString formatted(double value) const;

    // A typed number into the working image and to the ECU; other text brings the value back.
    void applyTyped();

    void OnEnter(wxCommandEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);

    wxDECLARE_EVENT_TABLE();
};
