#pragma once

#include <wx/frame.h>

class wxCommandEvent;
class wxComboBox;
class wxRadioBox;

// The presentation options every 3D table view reads when it is made: how the arrow keys move
// its cursor, the corners of its value labels and their font size. Save writes them to the
// program settings file; open views keep what they read.
class TableEditor3DPreferencesFrame : public wxFrame
{
public:
    static const char* const kTitle;

    // Focuses the open frame under the parent, or makes and shows a new one.
    static void open(wxWindow* parent);

    explicit TableEditor3DPreferencesFrame(wxWindow* parent);

    wxRadioBox* getCursorModeBox() const;
    wxRadioBox* getSelectedAlignBox() const;
    wxRadioBox* getMarkedAlignBox() const;
    wxComboBox* getFontSizeBox() const;

private:
    void createControls();
    void loadValues();
    void OnSave(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};
