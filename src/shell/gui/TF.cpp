/*
 * Logs the position carried by the scroll bar's thumb-track events. The event table matches on
 * ID_SCROLL_BAR, so the bar must be created with that id; other kinds of scroll event have no
 * entry here.
 */
#include "shell/gui/TF.h"

#include "toolkit/bitmapcanvas/bcScrollBar.h"
#include "foundation/common/Logger.h"

#include <wx/scrolbar.h>

// clang-format off
wxBEGIN_EVENT_TABLE(TF, bcParentFrame)
    EVT_COMMAND_SCROLL_THUMBTRACK(TF::ID_SCROLL_BAR, TF::OnSpin)
wxEND_EVENT_TABLE()
// clang-format on

TF::TF(wxWindow* parent) : bcParentFrame(parent, wxID_ANY, "TF", wxDefaultPosition, wxSize(320, 120))
{
    m_scrollBar = new bcScrollBar(this, ID_SCROLL_BAR, wxPoint(10, 10), wxSize(280, 16), wxSB_HORIZONTAL);
    m_scrollBar->SetScrollbar(0, 10, 100, 10);
}

void TF::OnSpin(wxScrollEvent& event)
{
    Logger::logMessage(0, "Spin val = %d", event.GetPosition());
}
