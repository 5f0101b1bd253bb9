#pragma once

#include <wx/dialog.h>
#include <wx/gdicmn.h>

class wxTextCtrl;

// The modal "Set size and position" dialog of a dashboard widget: four whole numbers in the
// coordinates of the target window's parent.
class SizePosDialog : public wxDialog
{
public:
    explicit SizePosDialog(wxWindow* parent);
    ~SizePosDialog() override;

    void setValues(int x, int y, int width, int height);
    wxPoint getPosition() const;
    wxSize getSize() const;
    // Moves, then sizes the target (the dialog's parent when null). A field holding -1 or
    // left empty keeps that coordinate or extent.
    void apply(wxWindow* target);

    wxTextCtrl* m_xField = nullptr;
    wxTextCtrl* m_yField = nullptr;
    wxTextCtrl* m_widthField = nullptr;
    wxTextCtrl* m_heightField = nullptr;
};
