#include "editors/UnsentEditsQuestion.h"

#include <wx/generic/msgdlgg.h>

UnsentEditsQuestion::Answer UnsentEditsQuestion::ask(wxWindow* parent, const wxString& what, bool canSend)
{
    const long buttons = canSend ? (wxYES_NO | wxCANCEL) : wxYES_NO;
    // The toolkit's own box: a window closed from outside must be able to end it.
    wxGenericMessageDialog dialog(parent, what + " has changed values that are not on the ECU yet.", title(),
                                  buttons | wxICON_QUESTION);
    if (canSend)
    {
        dialog.SetExtendedMessage("Send writes them to the ECU, Drop puts the ECU's values back, Cancel keeps "
                                  "them as they are.");
        dialog.SetYesNoCancelLabels("Send", "Drop", "Cancel");
        dialog.SetEscapeId(wxID_CANCEL);
    }
    else
    {
        dialog.SetExtendedMessage("The ECU is not connected: Drop puts the values it held back, Cancel keeps them "
                                  "for a later Send.");
        dialog.SetYesNoLabels("Drop", "Cancel");
        dialog.SetEscapeId(wxID_NO);
    }
    const int answer = dialog.ShowModal();
    if (canSend)
        return answer == wxID_YES ? SEND : answer == wxID_NO ? DROP : STAY;
    return answer == wxID_YES ? DROP : STAY;
}
