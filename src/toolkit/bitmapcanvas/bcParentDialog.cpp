/*
 * Makes a wxDialog able to host drawn widgets: the constructor creates the window, then hands it
 * to init, and paint events go to bcCanvasPainter. It also builds rows of standard buttons from
 * wxWidgets flag bits.
 */
#include "toolkit/bitmapcanvas/bcParentDialog.h"

#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcCanvasPainter.h"
#include "toolkit/bitmapcanvas/bcStdDialogButtonSizer.h"

#include <wx/app.h>
#include <wx/event.h>

wxBEGIN_EVENT_TABLE(bcParentDialog, wxDialog)
    EVT_PAINT(bcParentDialog::OnPaint)
wxEND_EVENT_TABLE()

bcParentDialog::bcParentDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                               const wxSize& size, long style, const wxString& name)
{
    // With wxTheApp null the parent stays null and the dialog is created without one.
    if (!parent && wxTheApp)
        parent = wxTheApp->GetTopWindow();
    // The wxDialog base was default-constructed, so there is no window until Create has run; init
    // comes after it for that reason.
    Create(parent, id, title, position, size, style, name);
    init(this);
}

// The widgets go (with their wrappers) before the dialog's windows do.
bcParentDialog::~bcParentDialog() = default;

bool bcParentDialog::Show(bool show)
{
    return wxDialog::Show(show);
}

void bcParentDialog::OnPaint(wxPaintEvent&)
{
    bcCanvasPainter::paintHost(this, *this);
}

bcStdDialogButtonSizer* bcParentDialog::CreateStdDialogButtonSizer(long flags)
{
    static const struct
    {
        long flag;
        int id;
        const char* label;
    } kButtons[] = {
        {wxOK, wxID_OK, "OK"},       {wxCANCEL, wxID_CANCEL, "Cancel"}, {wxYES, wxID_YES, "Yes"},
        {wxNO, wxID_NO, "No"},       {wxHELP, wxID_HELP, "Help"},
    };
    auto* sizer = new bcStdDialogButtonSizer();
    bcButton* ok = nullptr;
    bcButton* yes = nullptr;
    bcButton* no = nullptr;
    for (const auto& entry : kButtons)
    {
        if (!(flags & entry.flag))
            continue;
        auto* button = new bcButton(this, entry.id, entry.label, wxDefaultPosition, wxDefaultSize,
                                    bcButton::kStandardStyle);
        sizer->AddButton(button);
        if (entry.id == wxID_OK)
            ok = button;
        else if (entry.id == wxID_YES)
            yes = button;
        else if (entry.id == wxID_NO)
            no = button;
    }
    // wxYES | wxNO focuses Yes; adding wxNO_DEFAULT focuses No. With wxNO_DEFAULT but no No
    // button, nothing is focused here. OK goes before Yes when both are asked for.
    if (flags & wxNO_DEFAULT)
    {
        if (no)
            no->SetFocus();
    }
    else if (ok)
        ok->SetFocus();
    else if (yes)
        yes->SetFocus();

    // OK again wins over Yes; with neither, the dialog keeps the affirmative id it had.
    if (flags & wxOK)
        SetAffirmativeId(wxID_OK);
    else if (flags & wxYES)
        SetAffirmativeId(wxID_YES);
    sizer->Realize();
    return sizer;
}
