/*
 * Runs a small text tip on a one-shot timer. Each showTip call starts the timer, fits the frame to
 * the new text and returns the focus to the anchor window; the timer's event or hideTip takes the
 * frame away again.
 */
#include "toolkit/bitmapcanvas/WindowTipper.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

WindowTipper::WindowTipper(wxWindow* anchor, int id, const wxPoint& position)
    : wxFrame(anchor, id, wxString(), position, wxDefaultSize,
              wxBORDER_SIMPLE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR),
      m_anchor(anchor), m_timer(this)
{
    const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
    SetBackgroundColour(background);
    ClearBackground();
    m_sizer = new wxBoxSizer(wxVERTICAL);
    m_label = new wxStaticText(this, wxID_ANY, wxString());
    m_label->SetBackgroundColour(background);
    m_sizer->Add(m_label, 1, wxEXPAND | wxALL, 2);
    SetSizer(m_sizer);
    m_sizer->Fit(this);
    SetMinSize(GetSize());
    Bind(wxEVT_TIMER, &WindowTipper::OnTimer, this);
}

WindowTipper::~WindowTipper()
{
    m_timer.Stop();
}

void WindowTipper::showTip(const wxString& text, int milliseconds, bool moveToAnchor)
{
    Show();
    // Starting a running timer restarts it, so a new text gets its full time.
    m_timer.StartOnce(milliseconds);
    m_label->SetLabel(text);
    m_sizer->Fit(this);
    if (!m_anchor)
        return;
    if (moveToAnchor)
        Move(m_anchor->GetScreenPosition());
    // Showing a frame can take the focus, and typing should go on in the anchor.
    m_anchor->SetFocus();
}

void WindowTipper::hideTip()
{
    Hide();
    m_timer.Stop();
}

wxString WindowTipper::getText() const
{
    return m_label->GetLabel();
}

void WindowTipper::OnTimer(wxTimerEvent& event)
{
    Hide();
}
