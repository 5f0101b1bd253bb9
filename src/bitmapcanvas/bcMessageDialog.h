#pragma once

#include "common/Int2wxVariantHash.h"

#include <wx/dialog.h>

class wxCommandEvent;
class wxKeyEvent;

// The program's message box: an icon chosen by the style, the message, and a row of buttons:
// the standard ones the style asks for (Yes 2, No 8, OK 4, Cancel 16: the style bits are the
// answers), then the caller's own (key 0 the id, key 1 the label). A close request answers
// wxID_CANCEL.
class bcMessageDialog : public wxDialog
{
public:
    bcMessageDialog(wxWindow* parent, const wxString& message, const wxString& caption,
                    const wxPoint& position = wxDefaultPosition);

    // Shows the box modal and answers the id of the button that ended it.
    static int ShowMessage(const wxString& message, const wxString& caption, long style,
                           const Int2wxVariantHashArray& buttons = Int2wxVariantHashArray(),
                           wxWindow* parent = nullptr);

    // Builds the content once; later calls add nothing.
    void createControls(long style, const Int2wxVariantHashArray& buttons);

private:
    void OnButtonClicked(wxCommandEvent& event);
    void OnButtonKeyUp(wxKeyEvent& event);

    wxString m_message;
    bool m_created = false;
};
