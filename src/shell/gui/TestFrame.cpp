/*
 * Edits a text from key presses and redraws the whole frame after each change. OnChar alters
 * m_text and calls Refresh, and the paint handler that follows clears a buffer and lets drawOn put
 * the text on it.
 */
#include "shell/gui/TestFrame.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "toolkit/drawing/wxAgg2.h"

#include <wx/dcbuffer.h>

// clang-format off
wxBEGIN_EVENT_TABLE(TestFrame, wxFrame)
    EVT_PAINT(TestFrame::OnPaint)
    EVT_SIZE(TestFrame::OnSize)
    EVT_CHAR(TestFrame::OnChar)
wxEND_EVENT_TABLE()
// clang-format on

TestFrame::TestFrame(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, "TestFrame", wxDefaultPosition, wxSize(320, 240), wxDEFAULT_FRAME_STYLE)
{
    // The buffered paint DC covers every pixel.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

void TestFrame::OnChar(wxKeyEvent& event)
{
    // Control combinations leave the text untouched.
    if (event.ControlDown())
        return;
    // Keys without a Unicode character report WXK_NONE, and their key code is used instead.
    const int code = event.GetUnicodeKey() != WXK_NONE ? int(event.GetUnicodeKey()) : event.GetKeyCode();
    if (code == WXK_BACK)
    {
        if (!m_text.empty())
            m_text.RemoveLast();
    }
    else
        m_text += wxUniChar(code & 0xffff);
    Logger::logMessage(0, "c=%i", code);
    // No background erase is asked for, since OnPaint clears the full buffer itself.
    Refresh(false);
}

void TestFrame::OnSize(wxSizeEvent&)
{
    Refresh(false);
}

void TestFrame::OnPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    drawOn(dc);
}

void TestFrame::drawOn(wxDC& dc) const
{
    // Text beyond this 200 by 200 area is cut off, however large the frame is.
    wxAgg2 context(200, 200, wxColour(0, 0, 0, 0));
    const wxString fonts = DirHelper::getDir(DirHelper::DIR_FONTS, true);
    DirHelper::makePath(fonts);
    context.setFont(fonts + "arial.ttf", 12, 0, 0);
    context.setPenColour(wxColour(180, 0, 0, 255));
    context.drawTextGetRect(m_text, 10, 10, 0);
    context.blitTo(dc, 0, 0);
}
