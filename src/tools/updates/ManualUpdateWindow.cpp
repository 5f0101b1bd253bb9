#include "tools/updates/ManualUpdateWindow.h"

#include "shell/gui/WrappedLine.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

namespace
{
// Room from the start for the longest outcome, a summary with five names and its "...", so
// the window keeps its size from "Checking" to the end.
constexpr int kLines = 8;
// As wide as a refusal's first line; longer ones are wrapped to it.
const char* const kWidest = "The update server lists 10000 files, more than the 1000 an update";

wxBitmap iconOf(InfoWindow::Kind kind)
{
    const wxArtID art = kind == InfoWindow::KIND_INFORMATION ? wxART_INFORMATION
                        : kind == InfoWindow::KIND_WARNING   ? wxART_WARNING
                                                             : wxART_ERROR;
    return wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX);
}
}

const char* const ManualUpdateWindow::kTitle = "Update files";

ManualUpdateWindow::ManualUpdateWindow(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, kTitle, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    m_icon = new wxStaticBitmap(this, wxID_ANY, iconOf(m_kind));
    m_message = new WrappedLine(this, kLines, kWidest);
    auto* close = new wxButton(this, wxID_CLOSE, "Close");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_icon, 0, wxALL | wxALIGN_TOP, 10);
    row->Add(m_message, 1, wxTOP | wxBOTTOM | wxRIGHT | wxEXPAND, 10);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 1, wxEXPAND);
    sizer->Add(close, 0, wxALL | wxALIGN_RIGHT, 10);
    SetSizerAndFit(sizer);
    // Escape, Enter and the Close button all close it; nothing of the update depends on it.
    SetEscapeId(wxID_CLOSE);
    SetAffirmativeId(wxID_CLOSE);
    close->SetDefault();
    close->SetFocus();
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
    Bind(wxEVT_CLOSE_WINDOW, &ManualUpdateWindow::OnClose, this);
    CentreOnParent();
}

void ManualUpdateWindow::say(const wxString& message, InfoWindow::Kind kind)
{
    m_told.push_back({message, kind});
    if (kind != m_kind)
    {
        m_kind = kind;
        m_icon->SetBitmap(iconOf(kind));
    }
    // Only a text longer than the room held for it makes the window grow.
    if (m_message->setText(message))
        Fit();
    Layout();
}

const wxString& ManualUpdateWindow::getMessage() const
{
    return m_message->getText();
}

InfoWindow::Kind ManualUpdateWindow::getKind() const
{
    return m_kind;
}

void ManualUpdateWindow::OnClose(wxCloseEvent&)
{
    // A window shown without a modal loop of its own goes when it closes.
    Destroy();
}
