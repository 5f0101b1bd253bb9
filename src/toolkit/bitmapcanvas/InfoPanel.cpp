/*
 * Shows an HTML page in a captioned frame sized to it, above a slider that sets the resting
 * opacity. Pointer events switch between opaque and that resting value, and toggleOpen moves the
 * frame between its open position and one above it. Clicked links pass isAllowedLink before the
 * HTML window may follow them.
 */
#include "toolkit/bitmapcanvas/InfoPanel.h"

#include "toolkit/bitmapcanvas/InfoPanelRegistry.h"
#include "toolkit/bitmapcanvas/ProgramIcon.h"
#include "foundation/common/DirHelper.h"
#include "foundation/platform/AddressText.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/sizer.h>

// The scroll entries listen for id 1, which the constructor gives the slider.
wxBEGIN_EVENT_TABLE(InfoPanel, wxFrame)
    EVT_ENTER_WINDOW(InfoPanel::OnMouseEnter)
    EVT_LEAVE_WINDOW(InfoPanel::OnMouseLeave)
    EVT_COMMAND_SCROLL_THUMBTRACK(1, InfoPanel::OnOpacityScroll)
    EVT_COMMAND_SCROLL_THUMBRELEASE(1, InfoPanel::OnOpacityScroll)
    EVT_COMMAND_SCROLL_TOP(1, InfoPanel::OnOpacityScroll)
    EVT_COMMAND_SCROLL_BOTTOM(1, InfoPanel::OnOpacityScroll)
    EVT_COMMAND_SCROLL_LINEUP(1, InfoPanel::OnOpacityScroll)
    EVT_COMMAND_SCROLL_LINEDOWN(1, InfoPanel::OnOpacityScroll)
    EVT_COMMAND_SCROLL_PAGEUP(1, InfoPanel::OnOpacityScroll)
    EVT_COMMAND_SCROLL_PAGEDOWN(1, InfoPanel::OnOpacityScroll)
wxEND_EVENT_TABLE()

InfoPanel::InfoPanel(wxWindow* parent, const wxString& html, const wxString& title, int id,
                     const wxPoint& position)
    : wxFrame(parent, id, title, wxPoint(0, 0), wxDefaultSize, wxCAPTION | wxFRAME_FLOAT_ON_PARENT, wxFrameNameStr)
{
    ProgramIcon::apply(this);
    m_openPosition = position;

    m_html = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO, "htmlWindow");
    m_html->SetBorders(2);
    m_html->SetPage(html);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_html, 1, wxEXPAND, 0);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    SetBackgroundColour(face);
    m_html->SetBackgroundColour(face);
    SetSizer(sizer);
    // Meaningful only after SetPage has laid the page out.
    const wxSize page = m_html->GetVirtualSize();
    sizer->SetItemMinSize(m_html, page.x + 20, page.y + 5);
    sizer->Layout();
    // How far toggleOpen lifts the frame: a page 200 pixels high gives 203, so a panel open at y
    // 300 closes to y 97.
    m_closeOffset = page.y + 3;
    Refresh();

    // Mouse events do not travel up to the parent, and the page covers most of the frame, so the
    // frame's own table entries would miss the pointer here.
    m_html->Bind(wxEVT_ENTER_WINDOW, &InfoPanel::OnMouseEnter, this);
    m_html->Bind(wxEVT_LEAVE_WINDOW, &InfoPanel::OnMouseLeave, this);
    m_html->Bind(wxEVT_HTML_LINK_CLICKED, &InfoPanel::OnLinkClicked, this);

    // The start value matches the initial m_restingAlpha; the range 0 to 255 is that of an alpha
    // byte.
    m_slider = new wxSlider(this, 1, 180, 0, 255, wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL);
    sizer->Add(m_slider, 0, wxEXPAND | wxALL, 5);
    sizer->Layout();
}

InfoPanel::~InfoPanel()
{
    // A panel that goes without its owner's close handler must not stay registered.
    forgetInfoPanel(this);
}

void InfoPanel::applyAlpha(int alpha)
{
    // Only the low byte counts: 255 stays opaque, but 300 becomes 44.
    m_appliedAlpha = alpha & 0xFF;
    SetTransparent(static_cast<wxByte>(m_appliedAlpha));
}

void InfoPanel::setRestingAlpha(int alpha)
{
    m_restingAlpha = alpha;
    applyAlpha(alpha);
}

void InfoPanel::setOpenPosition(const wxPoint& position)
{
    m_openPosition = position;
    Move(position);
}

void InfoPanel::toggleOpen()
{
    const wxPoint now = GetPosition();
    // No open flag is kept; the position alone decides. A panel dragged elsewhere counts as
    // closed, so the next toggle brings it back to the open position.
    if (now == m_openPosition)
    {
        Move(m_openPosition.x, m_openPosition.y - m_closeOffset);
        if (m_toggleControl)
            m_toggleControl->SetLabel("Open");
    }
    else
    {
        Move(m_openPosition);
        if (m_toggleControl)
            m_toggleControl->SetLabel("Close");
    }
}

void InfoPanel::OnMouseEnter(wxMouseEvent&)
{
    applyAlpha(255);
}

void InfoPanel::OnMouseLeave(wxMouseEvent&)
{
    applyAlpha(m_restingAlpha);
}

void InfoPanel::OnOpacityScroll(wxScrollEvent& event)
{
    m_restingAlpha = event.GetPosition();
    applyAlpha(m_restingAlpha);
}

bool InfoPanel::isAllowedLink(const wxString& href)
{
    if (href.StartsWith("#"))
        return true;
    // The fragment is cut off first, so "page.html#part" is judged by its file alone.
    wxString path = href.BeforeFirst('#');
    if (path.StartsWith("file:"))
        path = wxFileName::URLToFileName(path).GetFullPath();
    else if (path.Contains("://") || path.StartsWith("mailto:"))
        return false;
    wxFileName file(path);
    // Dots are resolved before the comparison, so a path that climbs out of a help folder with
    // ".." is judged by where it ends. A relative path is taken from the current directory.
    file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    const wxString full = file.GetFullPath();
    for (unsigned id : {unsigned(DirHelper::DIR_HELP), unsigned(DirHelper::DIR_HELP_HTML)})
    {
        const wxString dir = DirHelper::getDir(id, true);
        // An empty folder has to be passed over, because every path starts with an empty string
        // and would be allowed.
        if (!dir.empty() && full.StartsWith(dir))
            return true;
    }
    return false;
}

void InfoPanel::OnLinkClicked(wxHtmlLinkEvent& event)
{
    const wxString href = event.GetLinkInfo().GetHref();
    // Skipping hands the click on to the HTML window's own link handling; without it the link is
    // not followed.
    if (isAllowedLink(href))
        event.Skip();
    else
        wxLogMessage("InfoPanel: link outside the help folders not opened: %s", AddressText::withoutUserInfo(href));
}
