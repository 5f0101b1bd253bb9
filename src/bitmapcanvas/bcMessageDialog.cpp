#include "bitmapcanvas/bcMessageDialog.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <vector>

namespace
{
struct ButtonSpec
{
    int id;
    wxString label;
};

wxArtID iconFor(long style)
{
    wxArtID icon = wxART_INFORMATION;
    if (style & wxICON_ERROR)
        icon = wxART_ERROR;
    if (style & wxICON_EXCLAMATION)
        icon = wxART_WARNING;
    if (style & wxICON_QUESTION)
        icon = wxART_QUESTION;
    return icon;
}
}

bcMessageDialog::bcMessageDialog(wxWindow* parent, const wxString& message, const wxString& caption,
                                 const wxPoint& position)
    : wxDialog(parent, wxID_ANY, caption, position, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "dialogBox"),
      m_message(message)
{
}

int bcMessageDialog::ShowMessage(const wxString& message, const wxString& caption, long style,
                                 const Int2wxVariantHashArray& buttons, wxWindow* parent)
{
    bcMessageDialog dialog(parent, message, caption);
    dialog.createControls(style, Int2wxVariantHashArray(buttons));
    return dialog.ShowModal();
}

void bcMessageDialog::createControls(long style, const Int2wxVariantHashArray& buttons)
{
    if (m_created)
        return;

    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    auto* content = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(content, 1, wxEXPAND | wxALL, 3);
    content->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(iconFor(style), wxART_MESSAGE_BOX)), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, 10);
    auto* text = new wxStaticText(this, wxID_ANY, wxString());
    // The message is shown as written: no mnemonics, no markup.
    text->SetLabelText(m_message);
    content->Add(text, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    std::vector<ButtonSpec> specs;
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
        specs.push_back({id == entry.end() ? 0 : static_cast<int>(id->second.GetLong()),
                         label == entry.end() ? wxString() : label->second.GetString()});
    }

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(row, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 3);
    bool first = true;
    for (const ButtonSpec& spec : specs)
    {
        auto* button = new wxButton(this, spec.id, wxString());
        button->SetLabelText(spec.label);
        if (first)
            button->SetFocus();
        first = false;
        row->Add(button, 0, wxLEFT | wxRIGHT, 2);
        Bind(wxEVT_BUTTON, &bcMessageDialog::OnButtonClicked, this, spec.id);
        button->Bind(wxEVT_KEY_UP, &bcMessageDialog::OnButtonKeyUp, this);
    }

    SetSizerAndFit(mainSizer);
    m_created = true;
    Centre(wxBOTH | wxCENTRE_ON_SCREEN);
}

void bcMessageDialog::OnButtonClicked(wxCommandEvent& event)
{
    EndModal(event.GetId());
}

void bcMessageDialog::OnButtonKeyUp(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
        Close(false);
    event.Skip();
}
