/*
 * Builds and runs a message box out of canvas widgets. ShowMessage makes the dialog on the stack,
 * has createControls fill it with icon, text, optional link and buttons, and then blocks in
 * ShowModal. The buttons share one click handler, which ends the modal loop with the id of the
 * clicked button, and that id travels back as the result of ShowMessage. Escape takes the route of
 * a close request instead.
 */
#include "bitmapcanvas/bcMessageDialog.h"

#include "bitmapcanvas/bcButton.h"
#include "bitmapcanvas/bcLabel.h"
#include "bitmapcanvas/bcLinkLabel.h"
#include "bitmapcanvas/bcStaticBitmap.h"
#include "bitmapcanvas/bcWrapper.h"
#include "drawing/DrawHelper.h"

#include <wx/event.h>
#include <wx/sizer.h>

#include <vector>

namespace
{
// Brings standard and caller-supplied buttons into one form, so that a single loop can create and
// bind them.
struct ButtonSpec
{
    int id;
    wxString label;
};

constexpr long kButtonStyle = bcButton::BCB_STYLE_CENTRE_H | bcButton::BCB_STYLE_CENTRE_V |
                              bcButton::BCB_STYLE_TEXT_SHADOW;
}

// Makes only the window; createControls has to run before it is shown, or the box comes up empty.
bcMessageDialog::bcMessageDialog(wxWindow* parent, const wxString& message, const wxString& caption,
                                 const bcLinkInfo& link, const wxPoint& position)
    : bcParentDialog(parent, wxID_ANY, caption, position, wxDefaultSize,
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "dialogBox"),
      m_message(message), m_linkInfo(link)
{
}

int bcMessageDialog::ShowMessage(const wxString& message, const wxString& caption, long style,
                                 const Int2wxVariantHashArray& buttons, wxWindow* parent)
{
    return ShowMessage(message, bcLinkInfo(), caption, style, buttons, parent);
}

int bcMessageDialog::ShowMessage(const wxString& message, const bcLinkInfo& link, const wxString& caption,
                                 long style, const Int2wxVariantHashArray& buttons, wxWindow* parent)
{
    bcMessageDialog dialog(parent, message, caption, link);
    dialog.createControls(style, Int2wxVariantHashArray(buttons));
    return dialog.ShowModal();
}

// The tests run in turn and the last match wins, so wxICON_ERROR | wxICON_QUESTION gives
// question48.png; with none of the three bits the info icon stays.
wxString bcMessageDialog::iconFor(long style)
{
    wxString icon = "info48.png";
    if (style & wxICON_ERROR)
        icon = "error48.png";
    if (style & wxICON_EXCLAMATION)
        icon = "warning48.png";
    if (style & wxICON_QUESTION)
        icon = "question48.png";
    return icon;
}

void bcMessageDialog::createControls(long style, const Int2wxVariantHashArray& buttons)
{
    if (m_created)
        return;

    auto* icon = new bcStaticBitmap(this, -1, DrawHelper::GetImage(iconFor(style)), wxDefaultPosition, wxDefaultSize, 0);
    auto* text = new bcLabel(this, -1, m_message, wxDefaultPosition, wxDefaultSize, bcLabel::kDialogStyle, true);
    bcLinkLabel* link = m_linkInfo.isUrl() ? new bcLinkLabel(this, m_linkInfo, -1) : nullptr;

    // Alignments that a box sizer ignores in its own direction are left out: wx refuses them.
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    auto* content = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(content, 1, wxEXPAND | wxALL, 3);
    // A sizer places windows, so each widget goes in through a bcWrapper that stands for it.
    content->Add(new bcWrapper(icon), 0, wxALL | wxALIGN_CENTER_VERTICAL, 10);
    auto* column = new wxBoxSizer(wxVERTICAL);
    content->Add(column, 0, wxALL | wxALIGN_CENTER, 5);
    column->Add(new bcWrapper(text), 0, 0, 0);
    if (link)
        column->Add(new bcWrapper(link), 0, wxTOP, 1);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(row, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 3);

    std::vector<ButtonSpec> specs;
    // The style bit itself becomes the button id: wxYES | wxNO | wxCANCEL is 2 + 8 + 16 = 26 and
    // gives Yes, No and Cancel in this fixed order, with the ids 2, 8 and 16.
    if (style & wxYES)
        specs.push_back({wxYES, "Yes"});
    if (style & wxNO)
        specs.push_back({wxNO, "No"});
    if (style & wxOK)
        specs.push_back({wxOK, "OK"});
    if (style & wxCANCEL)
        specs.push_back({wxCANCEL, "Cancel"});
    for (size_t i = 0; i < buttons.GetCount(); ++i)
    {
        const Int2wxVariantHash& entry = buttons[i];
        const auto id = entry.find(0);
        const auto label = entry.find(1);
        // A missing or null entry does not drop the button: its id falls back to 0 and its label
        // to an empty text.
        specs.push_back({id == entry.end() || id->second.IsNull() ? 0 : static_cast<int>(id->second.GetLong()),
                         label == entry.end() || label->second.IsNull() ? wxString() : label->second.GetString()});
    }

    bool first = true;
    for (const ButtonSpec& spec : specs)
    {
        auto* button = new bcButton(this, spec.id, spec.label, wxDefaultPosition, wxDefaultSize, kButtonStyle);
        // The order of the specs also decides which button starts with the focus.
        if (first)
            button->SetFocus();
        first = false;
        button->addFlags(bcButton::BCB_STYLE_GLOW | bcButton::BCB_STYLE_FOCUS_RECT);
        row->Add(new bcWrapper(button), 0, 0, 0);
        const int id = static_cast<int>(button->getPropertyLong(BitmapCanvasWidgetBase::PROP_ID, 0));
        Bind(wxEVT_BUTTON, &bcMessageDialog::OnButtonClicked, this, id);
        // Key events do not climb to the parent window as command events do, so Escape has to be
        // caught at each button.
        button->Bind(wxEVT_KEY_UP, &bcMessageDialog::OnButtonKeyUp, this);
    }

    // Fitting needs the finished content and centring needs the fitted size, hence this order at
    // the end.
    SetSizerAndFit(mainSizer);
    m_created = true;
    Centre(wxBOTH | wxCENTRE_ON_SCREEN);
}

void bcMessageDialog::OnButtonClicked(wxCommandEvent& event)
{
    // A box shown modeless has no loop to end: the button puts it away.
    if (IsModal())
        EndModal(event.GetId());
    else
    {
        // With no modal loop to carry the answer, it is kept as the dialog's return code.
        SetReturnCode(event.GetId());
        Hide();
    }
}

void bcMessageDialog::OnButtonKeyUp(wxKeyEvent& event)
{
    // Close sends a close event, so Escape and the title bar's close box share one path.
    if (event.GetKeyCode() == WXK_ESCAPE)
        Close(false);
    event.Skip();
}
