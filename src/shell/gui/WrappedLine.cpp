#include "shell/gui/WrappedLine.h"

#include <wx/event.h>

#include <algorithm>

WrappedLine::WrappedLine(wxWindow* parent, int lines, const wxString& widest, wxWindowID id)
    : wxStaticText(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE)
{
    // Measured as the toolkit lays the label out: lines as high, a text as wide.
    wxString sample = "Ag";
    for (int line = 1; line < lines; ++line)
        sample += "\nAg";
    SetLabel(sample);
    InvalidateBestSize();
    const int height = lines > 0 ? GetBestSize().y : 0;
    int width = FromDIP(40);
    if (!widest.empty())
    {
        SetLabel(widest);
        InvalidateBestSize();
        width = std::max(width, GetBestSize().x);
    }
    SetLabel(wxString());
    InvalidateBestSize();
    // Both given: the sizer never asks the label's own size, which follows its text.
    SetMinSize(wxSize(width, height));
    Bind(wxEVT_SIZE, &WrappedLine::OnSize, this);
}

bool WrappedLine::setText(const wxString& text)
{
    m_text = text;
    return wrap();
}

bool WrappedLine::wrap()
{
    const int width = GetClientSize().x;
    SetLabel(m_text);
    // Not laid out yet: wrapped once the sizer gives it its width.
    if (width > 0)
        Wrap(width);
    m_wrappedWidth = width;
    InvalidateBestSize();
    const wxSize least = GetMinSize();
    const int needed = m_text.empty() ? 0 : GetBestSize().y;
    if (needed <= least.y)
        return false;
    SetMinSize(wxSize(least.x, needed));
    return true;
}

void WrappedLine::OnSize(wxSizeEvent& event)
{
    event.Skip();
    if (GetClientSize().x != m_wrappedWidth && !m_text.empty())
        wrap();
}
