/*
 * Shows a small frame that edits the options shared by the 3D table views. Opening it builds the
 * controls and then fills them from the program settings through TableEditor3D::loadParams; Save
 * reads the controls back into a fresh View3DSettings and hands it to TableEditor3D::saveParams.
 * In between, the controls themselves hold the state: no member points to them, and the getters
 * look them up by window id.
 */
#include "tuning/tables/TableEditor3DPreferencesFrame.h"

#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "tuning/tables/TableEditor3D.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

// Doubles as the window name, by which open() finds a frame that is already there.
const char* const TableEditor3DPreferencesFrame::kTitle = "TableEditor3D Preferences";

namespace
{
// These ids link createControls() to the getters: a control made with another id would not be
// found.
const int ID_PREFS3D_CURSOR_MODE = int(wxNewId());
const int ID_PREFS3D_SELECTED_ALIGN = int(wxNewId());
const int ID_PREFS3D_MARKED_ALIGN = int(wxNewId());
const int ID_PREFS3D_FONT_SIZE = int(wxNewId());
}

wxBEGIN_EVENT_TABLE(TableEditor3DPreferencesFrame, wxFrame)
    EVT_BUTTON(wxID_SAVE, TableEditor3DPreferencesFrame::OnSave)
wxEND_EVENT_TABLE()

void TableEditor3DPreferencesFrame::open(wxWindow* parent)
{
    wxWindow* open = wxWindow::FindWindowByName(kTitle, parent);
    if (!open)
        open = wxWindow::FindWindowByLabel(kTitle, parent);
    // A closed frame stays in the window tree until wxWidgets deletes it at idle time; such a
    // frame is passed over and a new one made.
    if (open && !open->IsBeingDeleted())
    {
        open->Raise();
        open->SetFocus();
        return;
    }
    // No pointer is kept: the frame shows itself, and wxWidgets destroys it when it is closed or
    // its parent goes.
    new TableEditor3DPreferencesFrame(parent);
}

TableEditor3DPreferencesFrame::TableEditor3DPreferencesFrame(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, kTitle, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, kTitle)
{
    // Must come before loadValues(), which uses the getters' results without a null test.
    createControls();
    loadValues();
}

void TableEditor3DPreferencesFrame::createControls()
{
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The order carries meaning: loadValues() and OnSave() take item 1 as ABSOLUTE and item 0 as
    // RELATIVE.
    const wxString modes[] = {"Relative (Arrow keys follow rotation)", "Absolute (Arrow keys do not follow rotation)"};
    sizer->Add(new wxRadioBox(panel, ID_PREFS3D_CURSOR_MODE, "Cursor moving mode", wxDefaultPosition,
                              wxDefaultSize, 2, modes, 1, wxRA_SPECIFY_COLS),
               0, wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxRadioBox(panel, ID_PREFS3D_SELECTED_ALIGN, "Selected Label Align", wxDefaultPosition,
                            wxDefaultSize, labelAlignTitles(), 1, wxRA_SPECIFY_COLS),
             0, wxALL, 5);
    row->Add(new wxRadioBox(panel, ID_PREFS3D_MARKED_ALIGN, "Marked Label Align", wxDefaultPosition, wxDefaultSize,
                            labelAlignTitles(), 1, wxRA_SPECIFY_COLS),
             0, wxALL, 5);
    auto* fontBox = new wxStaticBoxSizer(wxVERTICAL, panel, "Label Font Size");
    // GTK draws the box's title inside its frame: a box as narrow as the list would cut it.
    wxStaticBox* fontFrame = fontBox->GetStaticBox();
    const int titleWidth = fontFrame->GetTextExtent(fontFrame->GetLabel()).x;
    // A title 90 pixels wide in a font 7 pixels wide asks for 90 + 4 * 7 = 118; -1 leaves the
    // height open.
    fontFrame->SetMinSize(wxSize(titleWidth + 4 * fontFrame->GetCharWidth(), -1));
    fontBox->Add(new wxComboBox(fontBox->GetStaticBox(), ID_PREFS3D_FONT_SIZE, defaultLabelFontSizeTitle(),
                                wxDefaultPosition, wxDefaultSize, labelFontSizeTitles(), wxCB_READONLY),
                 0, wxALL, 5);
    row->Add(fontBox, 0, wxALL, 5);
    sizer->Add(row, 0, 0, 0);
    sizer->Add(new wxButton(panel, wxID_SAVE, "Save"), 0, wxALL, 5);
    panel->SetSizer(sizer);
    Centre(wxBOTH);
    // The toolkit's default frame size knows nothing of the content: it grows to hold it all.
    ScreenFit::fitContent(this);
    Show();
}

wxRadioBox* TableEditor3DPreferencesFrame::getCursorModeBox() const
{
    return dynamic_cast<wxRadioBox*>(FindWindow(ID_PREFS3D_CURSOR_MODE));
}

wxRadioBox* TableEditor3DPreferencesFrame::getSelectedAlignBox() const
{
    return dynamic_cast<wxRadioBox*>(FindWindow(ID_PREFS3D_SELECTED_ALIGN));
}

wxRadioBox* TableEditor3DPreferencesFrame::getMarkedAlignBox() const
{
    return dynamic_cast<wxRadioBox*>(FindWindow(ID_PREFS3D_MARKED_ALIGN));
}

wxComboBox* TableEditor3DPreferencesFrame::getFontSizeBox() const
{
    return dynamic_cast<wxComboBox*>(FindWindow(ID_PREFS3D_FONT_SIZE));
}

void TableEditor3DPreferencesFrame::loadValues()
{
    View3DSettings settings;
    TableEditor3D::loadParams(settings);
    getCursorModeBox()->SetSelection(settings.cursorMovingMode == ABSOLUTE ? 1 : 0);
    for (wxRadioBox* box : {getSelectedAlignBox(), getMarkedAlignBox()})
    {
        const int align = box == getSelectedAlignBox() ? settings.selectedLabelAlign : settings.markedLabelAlign;
        // Looked up by title, not by number, so the box may list its items in another order than
        // the align values.
        const int item = box->FindString(labelAlignTitle(align), true);
        box->SetSelection(item == wxNOT_FOUND ? 0 : item);
    }
    // A size the list does not offer is the user's own: it is shown and saved back as it is.
    wxComboBox* size = getFontSizeBox();
    const wxString stored = wxString::Format("%d", settings.labelFontSize);
    // With 22 stored, the 13 sizes from 8 to 20 gain a 14th item, "22", which can then be
    // selected.
    if (size->FindString(stored, true) == wxNOT_FOUND)
        size->Append(stored);
    size->SetStringSelection(stored);
}

void TableEditor3DPreferencesFrame::OnSave(wxCommandEvent&)
{
    View3DSettings settings;
    settings.cursorMovingMode = getCursorModeBox()->GetSelection() == 1 ? ABSOLUTE : RELATIVE;
    // The boxes hold titles such as "Bottom-Left", which parseLabelAlign() takes as well as the
    // file's keys.
    settings.selectedLabelAlign = parseLabelAlign(getSelectedAlignBox()->GetStringSelection());
    settings.markedLabelAlign = parseLabelAlign(getMarkedAlignBox()->GetStringSelection());
    long size = 0;
    if (getFontSizeBox()->GetValue().ToLong(&size, 10))
        settings.labelFontSize = int(size);
    // The pose fields still hold their defaults here; saveParams() writes just the four options,
    // so no view's stored pose changes.
    TableEditor3D::saveParams(settings);
}
