#pragma once

#include "toolkit/bitmapcanvas/bcLinkInfo.h"
#include "toolkit/bitmapcanvas/bcParentDialog.h"
#include "foundation/common/Int2wxVariantHash.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxCommandEvent;
class wxKeyEvent;

// The program's message box, drawn on its canvas: an icon chosen by the style, the message,
// a web link under it when one is given, and a row of buttons: the standard ones the style
// asks for (Yes 2, No 8, OK 4, Cancel 16: the style bits are the answers), then the caller's
// own (key 0 the id, key 1 the label). Return, keypad Enter and Space press the focused
// button; Escape answers Cancel, else No, else closes the box, which answers wxID_CANCEL.
class bcMessageDialog : public bcParentDialog
{
public:
    bcMessageDialog(wxWindow* parent, const wxString& message, const wxString& caption,
                    const bcLinkInfo& link = bcLinkInfo(), const wxPoint& position = wxDefaultPosition);

    // Shows the box modal and answers the id of the button that ended it.
    static int ShowMessage(const wxString& message, const wxString& caption, long style,
                           const Int2wxVariantHashArray& buttons = Int2wxVariantHashArray(),
                           wxWindow* parent = nullptr);
    static int ShowMessage(const wxString& message, const bcLinkInfo& link, const wxString& caption, long style,
                           const Int2wxVariantHashArray& buttons = Int2wxVariantHashArray(),
                           wxWindow* parent = nullptr);

    // Builds the content once; later calls add nothing.
    void createControls(long style, const Int2wxVariantHashArray& buttons);

    const wxString& getMessage() const { return m_message; }
    const bcLinkInfo& getLinkInfo() const { return m_linkInfo; }
    // The icon's file for the style: question over warning over error over information.
    static wxString iconFor(long style);

private:
    void OnButtonClicked(wxCommandEvent& event);
    void OnButtonKeyUp(wxKeyEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void finish(int answer);

    wxString m_message;
    bcLinkInfo m_linkInfo;
    bool m_created = false;
    // The answer Escape gives; wxID_NONE closes the box as its close box does.
    int m_escapeAnswer = wxID_NONE;
};
