#include "tools/firmware/ManualLinkPanel.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

ManualLinkPanel::ManualLinkPanel(wxWindow* parent, int copyId, int openId, int border, int buttonsProportion)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_errorText = new wxStaticText(this, wxID_ANY, wxString());
    m_hintText = new wxStaticText(this, wxID_ANY, "You can download the new bootloader manually with this link.");
    m_urlText = new wxStaticText(this, wxID_ANY, wxString());
    for (wxStaticText* text : {m_errorText, m_hintText, m_urlText})
        sizer->Add(text, 1, wxEXPAND | wxALL, border);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_copyButton = new wxButton(this, copyId, "Copy URL to clipboard");
    m_openButton = new wxButton(this, openId, "Open");
    buttons->Add(m_copyButton, 0, wxALL, 3);
    buttons->Add(m_openButton, 0, wxALL, 3);
    sizer->Add(buttons, buttonsProportion, wxEXPAND | wxALL, border);
    SetSizer(sizer);
    Hide();
}

void ManualLinkPanel::showFailure(const wxString& error, const wxString& url)
{
    m_errorText->SetLabelText(error);
    m_urlText->SetLabelText(url);
    Show();
}
