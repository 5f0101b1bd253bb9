#include "toolkit/bitmapcanvas/InfoWindow.h"

#include "toolkit/bitmapcanvas/IconBitmap.h"
#include "toolkit/bitmapcanvas/OwnStaticText.h"
#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "foundation/common/DirHelper.h"

#include <wx/app.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace
{
struct KindLook
{
    wxColour title;
    wxColour text;
    const char* icon;
};

KindLook lookOf(InfoWindow::Kind kind)
{
    switch (kind)
    {
    case InfoWindow::KIND_ERROR:
        return {wxColour(82, 0, 0), wxColour(82, 0, 0), "ul-error-l.png"};
    case InfoWindow::KIND_WARNING:
        return {wxColour(216, 143, 1), wxColour(0, 0, 0), "ul-warning-l.png"};
    default:
        return {wxColour(32, 83, 188), wxColour(40, 44, 163), "ul-info-l.png"};
    }
}
}

std::list<std::pair<InfoWindow::Kind, wxString>>& InfoWindow::registry()
{
    static std::list<std::pair<Kind, wxString>> list;
    return list;
}

std::list<InfoWindow::Slot>& InfoWindow::stacking()
{
    static std::list<Slot> list;
    return list;
}

InfoWindow::Kind InfoWindow::kindOf(int flags)
{
    if (flags & INFO_WINDOW_ERROR)
        return KIND_ERROR;
    if (flags & INFO_WINDOW_WARNING)
        return KIND_WARNING;
    return KIND_INFORMATION;
}

InfoWindow* InfoWindow::findOpen(const wxString& message, int flags)
{
    const Kind kind = kindOf(flags);
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto* info = dynamic_cast<InfoWindow*>(window);
        if (info && info->m_kind == kind && info->m_registryEntry->second == message)
            return info;
    }
    return nullptr;
}

void InfoWindow::showInfo(wxWindow* parent, const wxString& title, const wxString& message, int flags,
                          int holdTime, int delay)
{
    // Keyed by kind as well, so an error never hides behind an information with its text.
    const Kind kind = kindOf(flags);
    for (const auto& entry : registry())
        if (entry.first == kind && entry.second == message)
            return;
    new InfoWindow(parent, title, message, flags, holdTime, delay);
}

InfoWindow::InfoWindow(wxWindow* parent, const wxString& title, const wxString& message, int flags, int holdTime,
                       int delay)
    : m_timer(this)
{
    m_fadePeriod = 50;
    m_state = STATE_WAITING;
    m_slideOutStep = 2;
    m_holdTime = holdTime;
    m_fade = (flags & INFO_WINDOW_FADE) != 0;
    m_slide = (flags & INFO_WINDOW_SLIDE) != 0;
    if (!m_fade && !m_slide)
        m_slide = true;

    const int titleChars = static_cast<int>(title.length());
    wxSize titleSize = wxDefaultSize;
    if (10 * static_cast<int>(message.length()) < 12 * titleChars + 56)
        titleSize = wxSize(12 * titleChars + 56, -1);

    if (!parent)
        parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    // Without a main window the toolkit offers any top-level window, another info window
    // too; this one must not die with that.
    if (dynamic_cast<InfoWindow*>(parent))
        parent = nullptr;
    Create(parent, wxID_ANY, wxEmptyString, wxPoint(-21, -21), wxDefaultSize,
           wxFRAME_NO_TASKBAR | wxFRAME_TOOL_WINDOW | wxSTAY_ON_TOP | wxCLIP_CHILDREN | wxBORDER_SIMPLE);

    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    const wxString icons = DirHelper::getDir(DirHelper::DIR_ICONS, true);
    const wxString logoPath = icons + "quorlogo-icon-24.png";

    m_kind = kindOf(flags);
    const KindLook look = lookOf(m_kind);
    m_titleBackground = look.title;
    m_messageBackground = wxColour(255, 255, 255);
    m_messageColour = look.text;
    const wxString iconPath = icons + look.icon;

    registry().emplace_front(m_kind, message);
    m_registryEntry = registry().begin();

    layoutTexts(parent, title, message, titleSize);
    addIcons(iconPath, logoPath);

    // Never larger than the work area, whatever the texts ask for.
    const wxSize capped(std::min(GetSize().x, m_area.width), std::min(GetSize().y, m_area.height));
    SetMinSize(capped);
    SetSize(capped);
    takeSlot();

    Bind(wxEVT_TIMER, &InfoWindow::OnTimer, this);
    Bind(wxEVT_MOTION, &InfoWindow::OnMouseMove, this);
    Bind(wxEVT_LEFT_DOWN, &InfoWindow::OnMouseClick, this);
    Bind(wxEVT_RIGHT_DOWN, &InfoWindow::OnMouseClick, this);

    Move(m_x, m_currentY);
    m_opacity = 0;
    // GTK changes the opacity of a shown window only when it had one before it was shown.
    SetTransparent(m_fade ? 0 : 255);
    Show();
    m_timer.Start(std::max(1, delay), wxTIMER_CONTINUOUS);
}

void InfoWindow::layoutTexts(wxWindow* parent, const wxString& title, const wxString& message,
                             const wxSize& titleSize)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* titleText = new OwnStaticText(this, wxID_ANY, title, wxDefaultPosition, titleSize, wxALIGN_CENTRE);
    titleText->SetBackgroundColour(m_titleBackground);
    titleText->SetForegroundColour(*wxWHITE);
    titleText->SetFont(wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false));
    // wx 3.2 refuses alignment beside wxEXPAND in a box sizer; it had no effect anyway.
    sizer->Add(titleText, 0, wxEXPAND, 5);
    // The work area of the display the parent stands on, asked anew for every notice: a panel,
    // a second display or a new resolution moves its edges.
    m_area = ScreenFit::workArea(parent);
    auto* messageText = new OwnStaticText(this, wxID_ANY, message, wxDefaultPosition, wxDefaultSize, 0);
    // A long text goes over more lines of a readable width rather than past the screen's
    // edges; a word longer than that, such as a path, stays whole.
    messageText->Wrap(std::max(100, std::min(kMessageWidth, m_area.width - 2 * kMessageBorder - 8)));
    messageText->SetForegroundColour(m_messageColour);
    messageText->SetBackgroundColour(m_messageBackground);
    sizer->Add(messageText, 0, wxALL | wxALIGN_CENTRE_HORIZONTAL, kMessageBorder);
    m_titleText = titleText;
    m_messageText = messageText;
    m_message = message;
    SetBackgroundColour(m_messageBackground);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    Layout();
}

void InfoWindow::addIcons(const wxString& iconPath, const wxString& logoPath)
{
    const wxPoint titlePos = m_titleText->GetPosition();
    const wxSize titleExtent = m_titleText->GetSize();
    auto* kindIcon = new IconBitmap(this, wxID_ANY, wxPoint(4, titlePos.y + titleExtent.y - 14), wxSize(24, 24),
                                    iconPath);
    auto* logo = new IconBitmap(this, wxID_ANY,
                                wxPoint(titlePos.x + titleExtent.x - 29, titlePos.y + titleExtent.y - 14),
                                wxSize(24, 24), logoPath);
    for (IconBitmap* icon : {kindIcon, logo})
    {
        icon->m_topColour = m_titleBackground;
        icon->m_bottomColour = m_messageBackground;
    }
}

void InfoWindow::takeSlot()
{
    const wxSize client = GetClientSize();
    const wxSize screen = m_area.GetSize();
    // Rows fill right to left; a window that would pass the left edge starts a row above.
    int base = 0;
    for (m_row = 0;; ++m_row)
    {
        int largest = 0;
        int rowHeight = 0;
        bool used = false;
        for (const Slot& s : stacking())
            if (s.row == m_row)
            {
                used = true;
                largest = std::max(largest, s.slot);
                rowHeight = std::max(rowHeight, s.height);
            }
        m_slot = largest + client.x + 3;
        if (!used || m_slot <= screen.x)
            break;
        base += rowHeight + 3;
    }
    stacking().push_back({m_row, m_slot, client.y});
    // However many rows stand below, a window keeps to the area: rows past its top stay at
    // the top, a window wider than the area at its left edge.
    m_x = m_area.x + std::max(0, screen.x - m_slot);
    m_targetY = m_area.y + std::max(0, screen.y - client.y - base);
    m_currentY = m_area.GetBottom() + 1;
}

InfoWindow::~InfoWindow()
{
    m_timer.Stop();
    auto& slots = stacking();
    for (auto it = slots.begin(); it != slots.end(); ++it)
        if (it->row == m_row && it->slot == m_slot)
        {
            slots.erase(it);
            break;
        }
    registry().erase(m_registryEntry);
}

void InfoWindow::applyOpacity()
{
    m_appliedOpacity = m_opacity;
    SetTransparent(static_cast<wxByte>(m_opacity));
}

void InfoWindow::OnTimer(wxTimerEvent&)
{
    step();
}

void InfoWindow::step()
{
    if (m_closing)
        return;
    const int screenBottom = m_area.GetBottom() + 1;
    switch (m_state)
    {
    case STATE_WAITING:
        // The toolkit settles the texts' sizes once the window is on the screen: a window that
        // came out taller still ends wholly above the work area's bottom.
        m_targetY = std::max(m_area.y, std::min(m_targetY, m_area.GetBottom() + 1 - GetSize().y));
        if (m_fade)
            applyOpacity();
        else
            m_opacity = 255;
        if (!m_slide)
        {
            Move(m_x, m_targetY);
            m_currentY = m_targetY;
        }
        m_state = STATE_APPEARING;
        m_timer.Start(m_fadePeriod, wxTIMER_CONTINUOUS);
        break;
    case STATE_APPEARING:
        if (m_fade)
        {
            applyOpacity();
            m_opacity = std::min(m_opacity + 10, 255);
        }
        if (m_slide)
        {
            m_currentY = std::max(m_currentY - 6, m_targetY);
            Move(m_x, m_currentY);
        }
        if (m_currentY <= m_targetY && m_opacity == 255)
        {
            m_state = STATE_HOLDING;
            m_timer.Start(m_holdTime, wxTIMER_ONE_SHOT);
        }
        break;
    case STATE_HOLDING:
        m_state = STATE_DISAPPEARING;
        m_timer.Start(m_fadePeriod, wxTIMER_CONTINUOUS);
        break;
    default:
    {
        if (m_fade)
        {
            m_opacity = std::max(m_opacity - 10, 0);
            applyOpacity();
        }
        if (m_slide)
        {
            m_currentY += m_slideOutStep;
            Move(m_x, m_currentY);
        }
        const bool slidOut = !m_slide || m_currentY > screenBottom;
        const bool fadedOut = !m_fade || m_opacity == 0;
        if (slidOut && fadedOut)
        {
            m_timer.Stop();
            m_closing = true;
            Hide();
            Destroy();
        }
        break;
    }
    }
}

void InfoWindow::OnMouseMove(wxMouseEvent&)
{
    if (m_state == STATE_HOLDING)
        m_timer.Start(m_holdTime, wxTIMER_ONE_SHOT);
}

void InfoWindow::OnMouseClick(wxMouseEvent&)
{
    m_slideOutStep = 6;
    m_state = STATE_DISAPPEARING;
    m_timer.Start(m_fadePeriod, wxTIMER_CONTINUOUS);
}
