/*
 * Puts the reason into a wrapped static text on a panel and enlarges the frame when the text needs
 * more room than it has.
 */
#include "tools/races/NoTableReason.h"

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace
{
const int kBorder = 12;
}

NoTableReason::NoTableReason(wxFrame* frame, const wxString& reason) : wxPanel(frame)
{
    const wxSize client = frame->GetClientSize();
    m_text = new wxStaticText(this, wxID_ANY, reason);
    // The wrap width stays at 200 DIP or more, so a very narrow frame grows instead.
    m_text->Wrap(std::max(FromDIP(200), client.x - 2 * FromDIP(kBorder) - FromDIP(6)));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_text, 0, wxALL, FromDIP(kBorder));
    SetSizer(sizer);
    const wxSize needed = sizer->GetMinSize();
    if (needed.x > client.x || needed.y > client.y)
        frame->SetClientSize(std::max(needed.x, client.x), std::max(needed.y, client.y));
}
