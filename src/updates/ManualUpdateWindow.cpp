#include "updates/ManualUpdateWindow.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
// Long reasons (a refused address, the files that failed) are wrapped to this width.
constexpr int kTextWidth = 380;
}

const char* const ManualUpdateWindow::kTitle = "Update files";

ManualUpdateWindow::ManualUpdateWindow(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, kTitle, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    m_message = new wxStaticText(this, wxID_ANY, wxString());
    auto* close = new wxButton(this, wxID_CLOSE, "Close");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_message, 1, wxALL | wxEXPAND, 10);
    sizer->Add(close, 0, wxALL | wxALIGN_RIGHT, 10);
    SetSizer(sizer);
    // Escape and the Close button both close it; nothing of the update depends on it.
    SetEscapeId(wxID_CLOSE);
    SetAffirmativeId(wxID_CLOSE);
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
    Bind(wxEVT_CLOSE_WINDOW, &ManualUpdateWindow::OnClose, this);
    say(wxString());
}

void ManualUpdateWindow::say(const wxString& message)
{
    m_text = message;
    m_message->SetLabel(message);
    m_message->Wrap(kTextWidth);
    // At least the width of the longest line wrapped, so a later, longer message does not
    // widen the window under the pointer.
    m_message->SetMinSize(wxSize(std::max(kTextWidth, m_message->GetBestSize().x), m_message->GetBestSize().y));
    GetSizer()->SetSizeHints(this);
    Layout();
}

const wxString& ManualUpdateWindow::getMessage() const
{
    return m_text;
}

void ManualUpdateWindow::OnClose(wxCloseEvent&)
{
    // A window shown without a modal loop of its own goes when it closes.
    Destroy();
}
