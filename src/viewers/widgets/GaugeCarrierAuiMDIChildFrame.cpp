#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"

#include "toolkit/bitmapcanvas/InfoPanel.h"
#include "toolkit/bitmapcanvas/InfoPanelRegistry.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/FileDialogPath.h"
#include "foundation/common/FileDropRegistrator.h"
#include "foundation/common/FileHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/SignatureName.h"
#include "foundation/config/DisplaySizeProvider.h"
#include "toolkit/drawing/ThemesHelper.h"
#include "foundation/platform/CheckedTextConv.h"
#include "foundation/platform/CoveredPaints.h"
#include "ecudata/staticdata/STDataViewerBase.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/widgets/GaugePageArea.h"
#include "viewers/widgets/GaugeSetIO.h"
#include "viewers/widgets/GroupMemberObject.h"
#include "viewers/widgets/QuorControlBase.h"

#include <wx/clipbrd.h>
#include <wx/colour.h>
#include <wx/dataobj.h>
#include <wx/dcbuffer.h>
#include <wx/event.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "viewers/widgets/QuorWidgetBase.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

const char* const GaugeCarrierAuiMDIChildFrame::kHelpPanelName = "GaugeCarrierAuiMDIChildFramePanel";
const char* const GaugeCarrierAuiMDIChildFrame::kHelpPanelTitle = "Edit mode help";
const char* const GaugeCarrierAuiMDIChildFrame::kHelpPage = "editmodehelp.html";
const char* const GaugeCarrierAuiMDIChildFrame::kHeldValuesText =
    "Edit mode: the needles, bars and numbers are held, not live, until edit mode ends.";

namespace
{
// An edge of the layout scaled to the page, kept where a window's coordinates can reach.
int scaledEdge(double edge, double scale)
{
    const double far = 1 << 24;
    return static_cast<int>(std::lround(std::clamp(edge * scale, -far, far)));
}

const wxColour kDockedEditBackground(128, 128, 128);
const wxColour kDockedEditChecker(230, 230, 230);
const int kDockedHelpAlpha = 180;
const wxSize kDockedHelpSize(270, 400);
const wxColour kHeldNoticeBackground(255, 221, 87);
const int kHeldNoticeMargin = 4;

// A copy, so that a widget acting on a call may change the carrier's list.
std::vector<QuorControlBase*> dockedWidgetsOf(const WidgetByIdHash& widgets)
{
    std::vector<QuorControlBase*> list;
    for (const auto& entry : widgets)
        if (entry.second != nullptr)
            list.push_back(entry.second);
    return list;
}

// The add-gauge submenu: label and gauge type name.
const char* const kAddGaugeEntries[][2] = {
    {"QuorGauge", "QuorGauge"},
    {"Digital", "Digital"},
    {"Text", "Text"},
    {"Flag", "Flag"},
    {"Graph", "Graph"},
    {"Graph (GL)", "GraphHWA"},
    {"ArcBar", "ArcBar"},
    {"Differ", "Differ"},
    {"ColumnsGauge", "ColumnsGauge"},
    {"Multi Graph", "MultiGraph"},
    {"Table", "table"},
    {"Table 3D", "table3d"},
    {"Expression Grid", "ExpressionGrid"},
    {"GPS Compass", "Compass"},
    {"GPS route", "GPS route"},
    {"Custom expression", "CustomValue"},
};

// Texts this short cannot hold a gauge set.
const size_t kShortestGaugeSetText = 41;

std::function<wxDateTime()>& exportClock()
{
    static std::function<wxDateTime()> clock;
    return clock;
}

// The clipboard's text; false when it cannot be opened or holds none. Closed on every path.
bool readClipboardText(wxString& text)
{
    if (wxTheClipboard == nullptr || !wxTheClipboard->Open())
        return false;
    bool found = false;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT))
    {
        wxTextDataObject data;
        found = wxTheClipboard->GetData(data);
        if (found)
            text = data.GetText();
    }
    wxTheClipboard->Close();
    return found;
}

// Each window once. Unbinding first would leave a gap in the window's handler table, which
// the toolkit closes at its next event; a gauge that resizes itself within its own size event
// then meets the gap twice and the toolkit asserts.
void bindDockedKeys(wxWindow* window, GaugeCarrierAuiMDIChildFrame* carrier,
                    const std::shared_ptr<std::set<wxWindow*>>& bound)
{
    if (bound->insert(window).second)
    {
        window->Bind(wxEVT_KEY_DOWN, &GaugeCarrierAuiMDIChildFrame::OnKeyDown, carrier);
        // The set outlives the carrier: its own windows go after its members.
        window->Bind(wxEVT_DESTROY, [bound, window](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == window)
                bound->erase(window);
            event.Skip();
        });
    }
    for (wxWindow* child : window->GetChildren())
        bindDockedKeys(child, carrier, bound);
}
} // namespace

#ifdef __WXGTK__
void GaugeCarrierAuiMDIChildFrame::GTKHandleRealized()
{
    // A page of the tabbed area is a plain child window here, not a top-level one: the frame's
    // own step would treat it as a GTK window (a GTK critical on every group shown).
    wxWindow::GTKHandleRealized();
}
#endif

GaugeCarrierAuiMDIChildFrame::GaugeCarrierAuiMDIChildFrame(wxAuiMDIParentFrame* parent, QuorContext* context,
                                                           wxWindowID id, const wxString& title)
    : GaugeCarrierBase(context),
      m_groupName(title),
      m_addGaugePos(new wxPoint(0, 0)),
      m_lassoStart(wxDefaultPosition)
{
    // Made here rather than by the base's constructor, so that the realize step below is ours.
    wxAuiMDIChildFrame::Create(parent, id, title, wxDefaultPosition, wxDefaultSize,
                               wxVSCROLL | wxHSCROLL | wxSUNKEN_BORDER);
    m_area = new GaugePageArea(this);
    m_area->SetSize(GetClientSize());
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        m_area->SetSize(GetClientSize());
        fitLayoutToPage();
        placeHeldNotice();
        event.Skip();
    });
    setPanel(m_area);
    m_area->SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Its paint clears all of it first: the windows above need not paint under it, and the
    // frame, which it fills, has nothing to erase (the toolkit's erase context looked up the
    // frame's style for each gauge picture).
    CoveredPaints::markOpaque(m_area);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(wxColour(0, 0, 0, 255));
    m_area->SetBackgroundColour(wxColour(0, 0, 0, 255));
    m_quality = 2;
    m_reshapable = false;
    m_gaugeType = -1;
    // The page holds many gauges: each moves and sizes itself, never the area under them all.
    m_parentFollows = false;
    if (context != nullptr)
    {
        m_groupManager = dynamic_cast<GaugeGroupManager*>(context->getObject("GaugeGroupManager"));
        m_dropManager = dynamic_cast<FileDropRegistrator*>(context->getObject("FileDropRegistrator"));
    }
    if (m_dropManager != nullptr)
        m_dropManager->RegisterTarget(this);
    m_area->EnableScrolling(true, true);

    Bind(wxEVT_KEY_DOWN, &GaugeCarrierAuiMDIChildFrame::OnKeyDown, this);
    Bind(wxEVT_CLOSE_WINDOW, &GaugeCarrierAuiMDIChildFrame::OnClose, this);
    m_area->Bind(wxEVT_KEY_DOWN, &GaugeCarrierAuiMDIChildFrame::OnKeyDown, this);
    m_area->Bind(wxEVT_LEFT_DOWN, &GaugeCarrierAuiMDIChildFrame::OnLeftDown, this);
    m_area->Bind(wxEVT_LEFT_UP, &GaugeCarrierAuiMDIChildFrame::OnLeftUp, this);
    m_area->Bind(wxEVT_MOTION, &GaugeCarrierAuiMDIChildFrame::OnMotion, this);
    m_area->Bind(wxEVT_RIGHT_DOWN, &GaugeCarrierAuiMDIChildFrame::OnRightDown, this);
    Bind(wxEVT_MENU, &GaugeCarrierAuiMDIChildFrame::OnMenuCommand, this, 0, 9);
    m_area->Bind(wxEVT_PAINT, &GaugeCarrierAuiMDIChildFrame::OnPaint, this);
    m_area->Bind(wxEVT_LEAVE_WINDOW, &GaugeCarrierAuiMDIChildFrame::OnLeaveWindow, this);
    for (const wxEventTypeTag<wxScrollWinEvent>& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
          wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        m_area->Bind(type, &GaugeCarrierAuiMDIChildFrame::OnScroll, this);
    // A group shown while the layout is edited takes no frames from the start either.
    showHeldNotice(isEditMode());
}

GaugeCarrierAuiMDIChildFrame::~GaugeCarrierAuiMDIChildFrame()
{
    // The main window takes its registry entry back before its registry of drops goes.
    if (m_dropManager != nullptr && m_context != nullptr &&
        m_context->getObject("FileDropRegistrator") == m_dropManager)
        m_dropManager->UnregisterTarget(this);
    releaseMenuBindings();
    delete m_addGaugePos;
}

bool GaugeCarrierAuiMDIChildFrame::isEditMode() const
{
    // Without a manager there is no edit mode.
    return m_groupManager != nullptr && m_groupManager->isEditMode();
}

void GaugeCarrierAuiMDIChildFrame::connectKeys(wxWindow* window)
{
    if (window != nullptr)
        bindDockedKeys(window, this, m_keyWindows);
}

void GaugeCarrierAuiMDIChildFrame::CloseCarrier()
{
    std::vector<int> ids;
    for (const auto& entry : m_widgets)
        ids.push_back(entry.first);
    for (int id : ids)
        CloseGauge(id, false);
    m_widgets.clear();
    Destroy();
}

void GaugeCarrierAuiMDIChildFrame::CloseGauge(int windowId, bool remove)
{
    const WidgetByIdHash::iterator found = m_widgets.find(windowId);
    Logger::logMessage(0, "close: %i, size=%i", windowId, static_cast<int>(m_widgets.size()));
    Logger::logMessage(0, "%s in line:%d m_desc->m_IDtoControls.find(winid) == m_desc->m_IDtoControls.end(): %d",
                       signatureName(__PRETTY_FUNCTION__), __LINE__, found == m_widgets.end() ? 1 : 0);
    Logger::logMessage(0, "%s in line:%d m_desc->m_IDtoControls[winid]: %p", signatureName(__PRETTY_FUNCTION__),
                       __LINE__, found == m_widgets.end() ? nullptr : static_cast<void*>(found->second));
    if (windowId == -1 || found == m_widgets.end() || found->second == nullptr)
    {
        Logger::logMessage(0, "%s in line:%d ", signatureName(__PRETTY_FUNCTION__), __LINE__);
        // The whole carrier goes: the manager must not keep listing it.
        if (m_groupManager != nullptr)
            m_groupManager->forgetCarrier(this);
        Destroy();
        return;
    }
    QuorControlBase* widget = found->second;
    widget->Hide();
    // The widgets sit on the scrolled area, so the page's parent is the widget's grandparent's.
    if (GetParent() != nullptr)
        GetParent()->SetFocus();
    if (auto* configViewer = dynamic_cast<STDataViewerBase*>(widget))
        configViewer->detachFromDataMgr();
    // The widget base also leaves its live-data manager here.
    widget->unregisterViewer();
    if (remove)
    {
        m_widgets.erase(found);
        m_layoutPlaces.erase(windowId);
        m_fittedPlaces.erase(windowId);
    }
    fitLayoutToPage();
}

void GaugeCarrierAuiMDIChildFrame::resetPeaks()
{
    for (QuorControlBase* widget : dockedWidgetsOf(m_widgets))
        widget->resetPeaks();
}

void GaugeCarrierAuiMDIChildFrame::setFocusGauge(int windowId)
{
    if (windowId == -1)
        return;
    const WidgetByIdHash::const_iterator found = m_widgets.find(windowId);
    if (found != m_widgets.end() && found->second != nullptr)
        found->second->SetFocus();
}

wxString GaugeCarrierAuiMDIChildFrame::editModeHelp()
{
    // The user's own page first; else the one the program ships, or its update.
    wxString path = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + kHelpPage;
    if (!wxFileExists(path))
        path = DirHelper::updatedFile(DirHelper::getDir(DirHelper::DIR_PROGRAM, true) + "config" +
                                      DirHelper::getSeparator() + kHelpPage);
    const wxString html = wxFileExists(path) ? FileHelper::readFile(path, CheckedTextConv()) : wxString();
    if (!html.empty())
        return html;
    return wxString("<p>The help page for edit mode is missing: ") + kHelpPage + " was not found in " +
           DirHelper::getDir(DirHelper::DIR_CONFIG) + " nor in the program's own config folder.</p>";
}

void GaugeCarrierAuiMDIChildFrame::setEditMode(bool editMode)
{
    m_area->Refresh();
    showHeldNotice(editMode);
    if (editMode)
    {
        // Gauges are placed and saved in the layout's own size.
        m_area->Scroll(0, 0);
        for (QuorControlBase* widget : dockedWidgetsOf(m_widgets))
        {
            const auto place = m_layoutPlaces.find(widget->GetId());
            if (place != m_layoutPlaces.end())
                widget->SetSize(place->second);
        }
        updateScrollArea();
    }
    InfoPanel* panel = findInfoPanel(kHelpPanelName);
    if (editMode && panel == nullptr)
    {
        panel = new InfoPanel(GetParent(), editModeHelp(), kHelpPanelTitle, wxID_ANY, wxPoint(0, 0));
        panel->setRestingAlpha(kDockedHelpAlpha);
        panel->Bind(wxEVT_CLOSE_WINDOW, &GaugeCarrierAuiMDIChildFrame::OnHelpPanelClose);
        panel->SetSize(kDockedHelpSize);
        setInfoPanel(panel, kHelpPanelName);
    }
    if (panel != nullptr)
    {
        panel->Show(editMode);
        const wxPoint corner = GetScreenPosition();
        panel->Move(corner.x + GetSize().GetWidth() - panel->GetSize().GetWidth(), corner.y);
    }
    if (!editMode)
    {
        deselectAll();
        // Out of edit mode the page shows its layout from the corner, whatever was dragged
        // or focused into view while editing.
        m_area->Scroll(0, 0);
        takeLayoutPlaces();
        fitLayoutToPage();
    }
}

void GaugeCarrierAuiMDIChildFrame::showHeldNotice(bool show)
{
    if (!show)
    {
        if (m_heldNotice != nullptr)
            m_heldNotice->Hide();
        return;
    }
    if (m_heldNotice == nullptr)
    {
        // The widgets ignore frames while the layout is edited: the numbers on the page are
        // old ones, and the page says so where they stand.
        auto* notice = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE);
        notice->SetBackgroundColour(kHeldNoticeBackground);
        // Only to be read: the keys stay with the gauges being placed.
        notice->SetCanFocus(false);
        auto* text = new wxStaticText(notice, wxID_ANY, kHeldValuesText);
        text->SetForegroundColour(*wxBLACK);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(text, 0, wxALL, kHeldNoticeMargin);
        notice->SetSizerAndFit(sizer);
        m_heldNotice = notice;
    }
    m_heldNotice->Show();
    placeHeldNotice();
}

void GaugeCarrierAuiMDIChildFrame::placeHeldNotice()
{
    if (m_heldNotice == nullptr || !m_heldNotice->IsShown())
        return;
    const wxSize page = GetClientSize();
    const wxSize size = m_heldNotice->GetBestSize();
    m_heldNotice->SetSize(kHeldNoticeMargin, std::max(0, page.GetHeight() - size.GetHeight() - kHeldNoticeMargin),
                          std::min(size.GetWidth(), std::max(1, page.GetWidth() - 2 * kHeldNoticeMargin)),
                          size.GetHeight());
    // Above the area, and so above every gauge on it.
    m_heldNotice->Raise();
}

void GaugeCarrierAuiMDIChildFrame::takeLayoutPlaces()
{
    for (QuorControlBase* widget : dockedWidgetsOf(m_widgets))
        m_layoutPlaces[widget->GetId()] = GaugeCarrierBase::layoutPlaceOf(widget);
}

wxRect GaugeCarrierAuiMDIChildFrame::layoutPlaceOf(const QuorControlBase* widget) const
{
    const auto place = m_layoutPlaces.find(widget->GetId());
    if (isEditMode() || place == m_layoutPlaces.end())
        return GaugeCarrierBase::layoutPlaceOf(widget);
    // Moved or sized since the page fitted it: what it was given is its own now, while what
    // only the fit scaled keeps the layout's. The page's border is the page's, not the layout's.
    const auto fitted = m_fittedPlaces.find(widget->GetId());
    if (fitted == m_fittedPlaces.end())
        return place->second;
    const wxRect now = GaugeCarrierBase::layoutPlaceOf(widget);
    wxRect own = place->second;
    if (fitted->second.GetPosition() != now.GetPosition())
        own.SetPosition(now.GetPosition() - wxPoint(m_fitBorder, m_fitBorder));
    if (fitted->second.GetSize() != now.GetSize() && !trimmedToShape(widget, fitted->second, now))
        own.SetSize(now.GetSize());
    return own;
}

bool GaugeCarrierAuiMDIChildFrame::trimmedToShape(const QuorControlBase* widget, const wxRect& fitted,
                                                  const wxRect& now)
{
    // A gauge of a fixed shape cuts the side the fit gave it too long, in place: the size is
    // still the one the page gave, and the layout's own stays. Saving it would shrink the
    // gauge a little at every start, and by the page's scale on a small window.
    const auto* live = dynamic_cast<const QuorWidgetBase*>(widget);
    const double ratio = live != nullptr ? live->getAspectRatio() : -1.0;
    if (ratio <= 0.0 || now.GetPosition() != fitted.GetPosition() || now.GetWidth() > fitted.GetWidth() ||
        now.GetHeight() > fitted.GetHeight())
        return false;
    // Of the shape to within the whole pixels it is cut to, with the side it kept as long as
    // it was given but for that rounding: a cut taking more than that off both sides is no
    // cut to shape.
    const double w = now.GetWidth();
    const double h = now.GetHeight();
    const bool shaped = std::abs(w - h * ratio) < ratio + 1.0;
    const bool keptWidth = fitted.GetWidth() - w < ratio + 1.0;
    const bool keptHeight = fitted.GetHeight() - h < 1.0 / ratio + 1.0;
    return shaped && (keptWidth || keptHeight);
}

void GaugeCarrierAuiMDIChildFrame::fitLayoutToPage()
{
    if (isEditMode())
    {
        updateScrollArea();
        return;
    }
    // Far edges in doubles: a stored place can hold any int, and its edge past the largest.
    double right = 0.0;
    double bottom = 0.0;
    for (const auto& place : m_layoutPlaces)
    {
        right = std::max(right, static_cast<double>(place.second.x) + place.second.width);
        bottom = std::max(bottom, static_cast<double>(place.second.y) + place.second.height);
    }
    const wxSize room = m_area->GetSize();
    if (right <= 0.0 || bottom <= 0.0 || room.GetWidth() <= 0 || room.GetHeight() <= 0)
    {
        updateScrollArea();
        return;
    }
    // One factor for both axes, so that every gauge keeps the shape it was laid out in; the
    // layout stands in the middle of the room it leaves on the other axis. Most gauges paint
    // up to their edges: a strip of the page's own background all round keeps a bezel or a
    // frame from reading as cut by the page or running into the status bar below it.
    int border = kPageBorder;
    int roomWidth = std::max(1, room.GetWidth() - 2 * border);
    int roomHeight = std::max(1, room.GetHeight() - 2 * border);
    double scale = std::min(static_cast<double>(roomWidth) / right, static_cast<double>(roomHeight) / bottom);
    if (scale < kSmallestLayoutScale)
    {
        // The page scrolls over the axis the layout overflows, and that scroll bar takes room
        // from the other one; a page that scrolls shows its gauges cut anyway, and its scroll
        // range reaches only as far as the gauges.
        border = 0;
        roomWidth = room.GetWidth();
        roomHeight = room.GetHeight();
        scale = kSmallestLayoutScale;
        const bool wide = right * scale > roomWidth;
        if (wide)
            roomHeight -= wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, m_area);
        if (bottom * scale > roomHeight)
        {
            roomWidth -= wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_area);
            if (!wide && right * scale > roomWidth)
                roomHeight -= wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, m_area);
        }
    }
    m_fitBorder = border;
    const wxPoint margin(border + std::max(0, (roomWidth - scaledEdge(right, scale)) / 2),
                         border + std::max(0, (roomHeight - scaledEdge(bottom, scale)) / 2));
    const wxPoint start = m_area->CalcScrolledPosition(margin);
    for (QuorControlBase* widget : dockedWidgetsOf(m_widgets))
    {
        const auto found = m_layoutPlaces.find(widget->GetId());
        if (found == m_layoutPlaces.end())
            continue;
        const wxRect& place = found->second;
        // Edges are scaled, not sizes, so that gauges side by side stay side by side.
        const int left = scaledEdge(place.x, scale);
        const int top = scaledEdge(place.y, scale);
        const int width = scaledEdge(static_cast<double>(place.x) + place.width, scale) - left;
        const int height = scaledEdge(static_cast<double>(place.y) + place.height, scale) - top;
        const wxRect shown(start.x + left, start.y + top, std::max(width, 1), std::max(height, 1));
        if (widget->GetRect() != shown)
            widget->SetSize(shown);
        m_fittedPlaces[widget->GetId()] =
            wxRect(m_area->CalcUnscrolledPosition(widget->GetPosition()), widget->GetSize());
    }
    updateScrollArea();
}

void GaugeCarrierAuiMDIChildFrame::OnHelpPanelClose(wxCloseEvent& event)
{
    setInfoPanel(nullptr, kHelpPanelName);
    event.Skip();
}

void GaugeCarrierAuiMDIChildFrame::onGroupCommand(wxVariantHash& command)
{
    for (QuorControlBase* widget : dockedWidgetsOf(m_widgets))
        widget->onGroupCommand(command);
}

wxPoint GaugeCarrierAuiMDIChildFrame::placeOnPage(const wxPoint& at, const wxSize& size) const
{
    if (m_area == nullptr)
        return at;
    const wxSize room = m_area->GetClientSize();
    const auto along = [](int place, int length, int roomLength) {
        return std::max(0, std::min(place, roomLength - length));
    };
    return wxPoint(along(at.x, size.GetWidth(), room.GetWidth()), along(at.y, size.GetHeight(), room.GetHeight()));
}

wxPoint GaugeCarrierAuiMDIChildFrame::freePlaceOnPage(const wxSize& size)
{
    // Outside edit mode a new gauge's place becomes its layout place and the page fits the
    // layout anew: the scaled gauges shown say nothing of where the layout has room.
    if (m_area == nullptr || !isEditMode())
        return placeOnPage(wxPoint(0, 0), size);
    // In edit mode the page shows the layout's own places, scrolled.
    std::vector<wxRect> gauges;
    for (QuorControlBase* widget : dockedWidgetsOf(m_widgets))
        gauges.push_back(GaugeCarrierBase::layoutPlaceOf(widget));
    // The notice and the help panel stand over the page where it shows, whatever it shows: a
    // gauge under them is neither seen nor reached.
    std::vector<wxRect> over;
    for (wxWindow* window : {m_heldNotice, static_cast<wxWindow*>(findInfoPanel(kHelpPanelName))})
        if (window != nullptr && window->IsShown())
            over.emplace_back(m_area->ScreenToClient(window->GetScreenPosition()), window->GetSize());
    const wxPoint view = m_area->CalcUnscrolledPosition(wxPoint(0, 0));
    // The best place starts at the page's edge or the gap past another's far edge.
    std::vector<int> lefts{0};
    std::vector<int> tops{0};
    for (const wxRect& place : gauges)
    {
        lefts.push_back(place.GetRight() + 1 + kFreePlaceGap);
        tops.push_back(place.GetBottom() + 1 + kFreePlaceGap);
    }
    for (const wxRect& place : over)
    {
        lefts.push_back(view.x + place.GetRight() + 1 + kFreePlaceGap);
        tops.push_back(view.y + place.GetBottom() + 1 + kFreePlaceGap);
    }
    for (std::vector<int>* edges : {&lefts, &tops})
    {
        std::sort(edges->begin(), edges->end());
        edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
    }
    double right = 0.0;
    double bottom = 0.0;
    for (const wxRect& place : gauges)
    {
        right = std::max(right, static_cast<double>(place.x) + place.width);
        bottom = std::max(bottom, static_cast<double>(place.y) + place.height);
    }
    // Where the page has no room left, the layout grows where the fit outside edit mode then
    // shrinks it least.
    const wxSize room = m_area->GetClientSize();
    const auto fitScale = [&](const wxRect& wanted) {
        const double wide = std::max(right, static_cast<double>(wanted.x) + wanted.width);
        const double tall = std::max(bottom, static_cast<double>(wanted.y) + wanted.height);
        return std::min({1.0, room.GetWidth() / wide, room.GetHeight() / tall});
    };
    // Of the places clear of every gauge: the one the windows over the page cover least, then
    // the one where the layout shrinks least.
    wxPoint best = wxDefaultPosition;
    wxPoint bestView = wxDefaultPosition;
    long long bestCovered = 0;
    double bestScale = 0.0;
    for (int top : tops)
        for (int left : lefts)
        {
            if (left < 0 || top < 0)
                continue;
            const wxRect wanted(wxPoint(left, top), size);
            if (std::any_of(gauges.begin(), gauges.end(),
                            [&wanted](wxRect place) { return place.Inflate(kFreePlaceGap).Intersects(wanted); }))
                continue;
            long long covered = 0;
            const wxPoint shows = viewShowing(wanted, over, right, bottom, &covered);
            const double scale = fitScale(wanted);
            if (best == wxDefaultPosition || covered < bestCovered || (covered == bestCovered && scale > bestScale))
            {
                best = wanted.GetPosition();
                bestView = shows;
                bestCovered = covered;
                bestScale = scale;
            }
        }
    if (best == wxDefaultPosition)
        return placeOnPage(wxPoint(0, 0), size);
    // Found past the page's visible part, it is shown there.
    scrollToShow(wxRect(best, size), bestView);
    return m_area->CalcScrolledPosition(best);
}

wxPoint GaugeCarrierAuiMDIChildFrame::viewShowing(const wxRect& place, const std::vector<wxRect>& over, double right,
                                                  double bottom, long long* covered) const
{
    const wxSize room = m_area->GetClientSize();
    const wxPoint now = m_area->CalcUnscrolledPosition(wxPoint(0, 0));
    const auto down = [](long long pixels) { return static_cast<int>(pixels / kScrollUnit * kScrollUnit); };
    const auto up = [](long long pixels) {
        return static_cast<int>((pixels + kScrollUnit - 1) / kScrollUnit * kScrollUnit);
    };
    // Along one axis, the starts of views the page can scroll to, in whole units, that show
    // the place whole: the nearest to the view of now first, then those that put it just
    // clear of a window over the page.
    const auto starts = [&](int viewStart, int placeStart, int length, int roomLength, double farEdge,
                            const std::vector<std::pair<int, int>>& covers) {
        const long long end = static_cast<long long>(placeStart) + length;
        // The range ends on the whole unit at or past the layout's far edge, and the view
        // stops where its whole units of room reach that end.
        const double far = std::max(farEdge, static_cast<double>(end));
        const long long last = std::max<long long>(0, up(static_cast<long long>(std::ceil(far))) - down(roomLength));
        const int lowest = up(std::max(0LL, end - roomLength));
        const int highest = down(std::min(static_cast<long long>(placeStart), last));
        if (lowest > highest)
            // Larger than the page: its start first.
            return std::vector<int>{highest};
        const auto within = [&](long long start) {
            return static_cast<int>(std::max<long long>(lowest, std::min<long long>(highest, start)));
        };
        std::vector<int> found{within(viewStart)};
        for (const auto& cover : covers)
        {
            found.push_back(within(up(end + kFreePlaceGap - cover.first)));
            found.push_back(within(down(static_cast<long long>(placeStart) - cover.second - kFreePlaceGap)));
        }
        return found;
    };
    std::vector<std::pair<int, int>> acrossX;
    std::vector<std::pair<int, int>> acrossY;
    for (const wxRect& cover : over)
    {
        acrossX.emplace_back(cover.x, cover.x + cover.width);
        acrossY.emplace_back(cover.y, cover.y + cover.height);
    }
    wxPoint best = wxDefaultPosition;
    long long bestCovered = 0;
    long long bestScroll = 0;
    for (int x : starts(now.x, place.x, place.width, room.GetWidth(), right, acrossX))
        for (int y : starts(now.y, place.y, place.height, room.GetHeight(), bottom, acrossY))
        {
            const wxRect shown(place.GetPosition() - wxPoint(x, y), place.GetSize());
            long long hidden = 0;
            for (wxRect cover : over)
            {
                const wxRect under = cover.Inflate(kFreePlaceGap).Intersect(shown);
                if (!under.IsEmpty())
                    hidden += static_cast<long long>(under.width) * under.height;
            }
            const long long scroll =
                std::llabs(static_cast<long long>(x) - now.x) + std::llabs(static_cast<long long>(y) - now.y);
            if (best == wxDefaultPosition || hidden < bestCovered || (hidden == bestCovered && scroll < bestScroll))
            {
                best = wxPoint(x, y);
                bestCovered = hidden;
                bestScroll = scroll;
            }
        }
    *covered = bestCovered;
    return best;
}

void GaugeCarrierAuiMDIChildFrame::scrollToShow(const wxRect& place, const wxPoint& view)
{
    if (view == m_area->CalcUnscrolledPosition(wxPoint(0, 0)))
        return;
    const auto units = [](int pixels) { return (std::max(0, pixels) + kScrollUnit - 1) / kScrollUnit; };
    // The range reaches the place before a gauge there widens it.
    int wide = 0;
    int tall = 0;
    m_area->GetVirtualSize(&wide, &tall);
    int x = 0;
    int y = 0;
    m_area->GetViewStart(&x, &y);
    m_area->SetScrollbars(kScrollUnit, kScrollUnit, units(std::max(wide, place.GetRight() + 1)),
                          units(std::max(tall, place.GetBottom() + 1)), x, y, true);
    m_area->Scroll(view.x / kScrollUnit, view.y / kScrollUnit);
}

void GaugeCarrierAuiMDIChildFrame::onWidgetAdded(GaugeProperties& /*properties*/)
{
    const bool editing = m_activeWidget != nullptr && isEditMode() &&
                         (m_groupManager == nullptr || !m_groupManager->isBuildingStoredPage());
    if (editing)
        keepOnPage(m_activeWidget);
    if (m_activeWidget != nullptr)
        m_layoutPlaces[m_activeWidget->GetId()] = GaugeCarrierBase::layoutPlaceOf(m_activeWidget);
    fitLayoutToPage();
    if (!editing)
        return;
    // The page's scroll bars may have taken room from it meanwhile.
    if (keepOnPage(m_activeWidget))
        updateScrollArea();
    // Over whatever it lands on, with the reading of now rather than nothing until edit mode
    // ends.
    m_activeWidget->Raise();
    if (auto* live = dynamic_cast<QuorWidgetBase*>(m_activeWidget))
        live->takeCurrentValue();
}

bool GaugeCarrierAuiMDIChildFrame::keepOnPage(QuorControlBase* widget)
{
    const wxRect place = widget->GetRect();
    const wxPoint onPage = placeOnPage(place.GetPosition(), place.GetSize());
    if (onPage == place.GetPosition())
        return false;
    widget->Move(onPage);
    return true;
}

void GaugeCarrierAuiMDIChildFrame::updateScrollArea()
{
    wxRect area(0, 0, 0, 0);
    for (QuorControlBase* widget : dockedWidgetsOf(m_widgets))
    {
        const wxRect place = widget->GetRect();
        if (area.GetWidth() == 0 || area.GetHeight() == 0)
            area = place;
        else if (place.GetWidth() != 0 && place.GetHeight() != 0)
            area.Union(place);
    }
    // Wide: an imported place may lie at the very end of the int range.
    const int x = area.GetLeft() < 0 ? static_cast<int>(-static_cast<long long>(area.GetLeft()) / kScrollUnit) : 0;
    const int y = area.GetTop() < 0 ? static_cast<int>(-static_cast<long long>(area.GetTop()) / kScrollUnit) : 0;
    // Rounded up where the gauges reach past the page, so that the last pixels of the lowest or
    // rightmost one are reached too; rounded down where they fit in it, or the few pixels over
    // would bring a scroll bar that covers the gauges at the page's edge.
    const wxSize whole = m_area->GetSize();
    const int barHeight = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, m_area);
    const int barWidth = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_area);
    const bool wide = area.GetWidth() > whole.GetWidth();
    const bool tall = area.GetHeight() > whole.GetHeight() - (wide ? barHeight : 0);
    const bool across = wide || (tall && area.GetWidth() > whole.GetWidth() - barWidth);
    const auto units = [](int pixels, bool scrolls) {
        return static_cast<int>((static_cast<long long>(pixels) + (scrolls ? kScrollUnit - 1 : 0)) / kScrollUnit);
    };
    m_area->SetScrollbars(kScrollUnit, kScrollUnit, units(area.GetWidth(), across), units(area.GetHeight(), tall), x, y,
                          true);
    m_area->Refresh(false);
}

void GaugeCarrierAuiMDIChildFrame::deselectAll()
{
    wxVariantHash command;
    command["groupname"] = m_groupName;
    command["cmd"] = GaugeGroupManagerIF::kCommandDeselect;
    command["target_id"] = wxString("0");
    command["sender_id"] = wxString("0");
    onGroupCommand(command);
}

void GaugeCarrierAuiMDIChildFrame::finishLasso()
{
    if (m_lassoStart == wxDefaultPosition || !isEditMode())
        return;
    const wxPoint mouse = wxGetMousePosition() - m_area->GetScreenPosition();
    wxRect lasso(m_lassoStart, wxSize(mouse.x - m_lassoStart.x, mouse.y - m_lassoStart.y));
    if (lasso.width < 0)
    {
        lasso.x += lasso.width;
        lasso.width = -lasso.width;
    }
    if (lasso.height < 0)
    {
        lasso.y += lasso.height;
        lasso.height = -lasso.height;
    }
    if (lasso.width > 0 && lasso.height > 0)
    {
        wxVariantHash command;
        command["groupname"] = m_groupName;
        command["cmd"] = GaugeGroupManagerIF::kCommandSelect;
        for (QuorControlBase* widget : dockedWidgetsOf(m_widgets))
            if (widget->GetRect().Intersects(lasso))
            {
                command["target_id"] = static_cast<long>(widget->GetId());
                widget->onGroupCommand(command);
            }
    }
    m_lassoStart = wxDefaultPosition;
    m_area->Refresh(false);
}

bool GaugeCarrierAuiMDIChildFrame::acceptsDrops()
{
    return isEditMode() && IsShown();
}

bool GaugeCarrierAuiMDIChildFrame::DropFiles(const wxArrayString& files)
{
    if (!isEditMode())
        return false;
    for (const wxString& path : files)
        if (wxFileName::FileExists(path))
            GaugeSetIO::importGaugeSetFile(path, m_groupManager, this);
    return true;
}

void GaugeCarrierAuiMDIChildFrame::OnClose(wxCloseEvent& /*event*/)
{
    // The manager closes this carrier with the rest of the group; a carrier it does not list
    // closes alone.
    if (m_groupManager == nullptr || m_groupManager->hideGroup(m_groupName, true) != 1)
        Destroy();
}

void GaugeCarrierAuiMDIChildFrame::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE)
    {
        if (GetParent() != nullptr)
            GetParent()->SetFocus();
        return;
    }
    if (event.AltDown() && (key == 'R' || key == 'W' || key == 'B'))
    {
        for (QuorControlBase* widget : dockedWidgetsOf(m_widgets))
        {
            if (key == 'R')
                widget->refreshConfig();
            else if (key == 'W')
                widget->sendConfig();
            else
                widget->burnConfig();
        }
        return;
    }
    OnEditModeKey(event);
}

void GaugeCarrierAuiMDIChildFrame::OnLeftDown(wxMouseEvent& event)
{
    if (isEditMode())
    {
        m_lassoStart = event.GetPosition();
        m_area->SetFocus();
    }
    if (!event.ShiftDown())
        deselectAll();
}

void GaugeCarrierAuiMDIChildFrame::OnMotion(wxMouseEvent& event)
{
    if (!isEditMode() || m_lassoStart == wxDefaultPosition)
        return;
    if (!event.LeftIsDown())
        finishLasso();
    else
        m_area->Refresh(false);
}

void GaugeCarrierAuiMDIChildFrame::OnLeftUp(wxMouseEvent& /*event*/)
{
    if (m_lassoStart == wxDefaultPosition)
        updateScrollArea();
    else
        finishLasso();
}

void GaugeCarrierAuiMDIChildFrame::OnLeaveWindow(wxMouseEvent& /*event*/) {}

void GaugeCarrierAuiMDIChildFrame::OnScroll(wxScrollWinEvent& event)
{
    m_area->Refresh(false);
    event.Skip();
}

void GaugeCarrierAuiMDIChildFrame::OnPaint(wxPaintEvent& /*event*/)
{
    // A gauge that paints all of itself hides what lies under it.
    if (CoveredPaints::covered(m_area, m_area->GetUpdateRegion()))
        return;
    ++m_areaPaints;
    wxAutoBufferedPaintDC dc(m_area);
    const wxSize size = m_area->GetClientSize();
    if (!isEditMode())
    {
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        return;
    }
    dc.SetBackground(wxBrush(kDockedEditBackground));
    dc.Clear();
    dc.SetBrush(wxBrush(kDockedEditChecker));
    dc.SetPen(wxPen(kDockedEditChecker, 1));
    for (int y = 0; y < size.GetHeight(); y += kScrollUnit)
    {
        const int first = (y % (2 * kScrollUnit)) == 0 ? kScrollUnit : 0;
        for (int x = first; x < size.GetWidth(); x += 2 * kScrollUnit)
            dc.DrawRectangle(x, y, kScrollUnit, kScrollUnit);
    }
    if (m_lassoStart != wxDefaultPosition)
    {
        const wxPoint mouse = wxGetMousePosition() - m_area->GetScreenPosition();
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(wxColour(255, 0, 0), 2, wxPENSTYLE_LONG_DASH));
        dc.DrawRectangle(m_lassoStart.x, m_lassoStart.y, mouse.x - m_lassoStart.x, mouse.y - m_lassoStart.y);
    }
}

void GaugeCarrierAuiMDIChildFrame::selectAll()
{
    if (!isEditMode())
        return;
    wxVariantHash command;
    command["groupname"] = m_groupName;
    command["cmd"] = GaugeGroupManagerIF::kCommandSelect;
    for (QuorControlBase* widget : dockedWidgetsOf(m_widgets))
    {
        command["target_id"] = static_cast<long>(widget->GetId());
        widget->onGroupCommand(command);
    }
    m_area->Refresh(false);
}

bool GaugeCarrierAuiMDIChildFrame::hasSelection() const
{
    for (QuorControlBase* widget : dockedWidgetsOf(m_widgets))
        if (widget->isSelected())
            return true;
    return false;
}

void GaugeCarrierAuiMDIChildFrame::deleteSelected(bool ask)
{
    GaugePropertiesArray gauges;
    for (QuorControlBase* widget : dockedWidgetsOf(m_widgets))
        if (widget->isSelected())
        {
            GaugeProperties copy = widget->getGroupProperties();
            // The store closes the gauge by this id; any other id would close the carrier.
            copy.windowId = widget->GetId();
            copy.groupName = m_groupName;
            gauges.Add(copy);
        }
    if (gauges.GetCount() == 0 || m_groupManager == nullptr)
        return;
    if (ask)
    {
        wxString question = "Do you really want to delete the selected ";
        if (gauges.GetCount() == 1)
            question += "gauge?";
        else
            question += wxString::Format("%i gauges?", static_cast<int>(gauges.GetCount()));
        if (wxMessageBox(question, "Confirm", wxYES_NO | wxICON_QUESTION, this) != wxYES)
            return;
    }
    m_groupManager->beginTransaction();
    for (size_t i = 0; i < gauges.GetCount(); ++i)
        m_groupManager->DoRemoveGauge(gauges[i]);
    m_groupManager->commitTransaction();
}

void GaugeCarrierAuiMDIChildFrame::collectGaugeProperties(GaugePropertiesArray& array, bool selectedOnly) const
{
    for (QuorControlBase* widget : dockedWidgetsOf(m_widgets))
    {
        if (selectedOnly && !widget->isSelected())
            continue;
        GaugeProperties copy = widget->getGroupProperties();
        const wxRect place = widget->GetRect();
        copy.x = place.x;
        copy.y = place.y;
        copy.width = place.width;
        copy.height = place.height;
        array.Add(copy);
    }
}

void GaugeCarrierAuiMDIChildFrame::copyGauges()
{
    if (wxTheClipboard == nullptr || !wxTheClipboard->Open())
        return;
    GaugePropertiesArray gauges;
    collectGaugeProperties(gauges, true);
    wxTheClipboard->SetData(new wxTextDataObject(GaugeSetIO::exportGaugeSet(gauges)));
    wxTheClipboard->Close();
}

bool GaugeCarrierAuiMDIChildFrame::canPaste()
{
    wxString text;
    if (!readClipboardText(text))
        return false;
    return isPastableText(text);
}

bool GaugeCarrierAuiMDIChildFrame::isPastableText(const wxString& text)
{
    return !text.empty() && text.length() > kShortestGaugeSetText && GaugeSetIO::isGaugeSet(text);
}

void GaugeCarrierAuiMDIChildFrame::pasteGauges()
{
    wxString text;
    if (!readClipboardText(text))
        return;
    // The same set pasted again steps on from the last copy rather than covering it.
    m_pasteCount = text == m_pastedText ? m_pasteCount + 1 : 1;
    m_pastedText = text;
    const wxRect page(m_area->CalcScrolledPosition(wxPoint(0, 0)),
                      wxSize(std::max(m_area->GetVirtualSize().GetWidth(), m_area->GetClientSize().GetWidth()),
                             std::max(m_area->GetVirtualSize().GetHeight(), m_area->GetClientSize().GetHeight())));
    const int step = kPasteStep * std::min(m_pasteCount, kMostPasteSteps);
    GaugeSetIO::importGaugeSet(text, m_groupManager, this, "the gauge set on the clipboard",
                               [page, step](std::vector<GaugeProperties>& gauges) {
                                   if (gauges.empty())
                                       return;
                                   wxRect set(gauges.front().x, gauges.front().y, gauges.front().width,
                                              gauges.front().height);
                                   for (const GaugeProperties& gauge : gauges)
                                       set.Union(wxRect(gauge.x, gauge.y, gauge.width, gauge.height));
                                   const wxPoint shift = pasteShift(set, page, step);
                                   for (GaugeProperties& gauge : gauges)
                                   {
                                       gauge.x += shift.x;
                                       gauge.y += shift.y;
                                   }
                               });
}

wxPoint GaugeCarrierAuiMDIChildFrame::pasteShift(const wxRect& set, const wxRect& page, int step)
{
    // Down and to the right where the page has room, else the other way; never out of the
    // page where the set fits in it.
    const auto along = [step](long start, long length, long pageStart, long pageLength) {
        const long end = start + length;
        const long pageEnd = pageStart + pageLength;
        long shift = end + step <= pageEnd ? step : -step;
        shift = std::min(shift, pageEnd - end);
        shift = std::max(shift, pageStart - start);
        return static_cast<int>(std::clamp(shift, -static_cast<long>(step), static_cast<long>(step)));
    };
    return wxPoint(along(set.x, set.width, page.x, page.width), along(set.y, set.height, page.y, page.height));
}

void GaugeCarrierAuiMDIChildFrame::applyThemeToGauges(const wxString& themeName, bool selectedOnly)
{
    for (QuorControlBase* widget : dockedWidgetsOf(m_widgets))
        if (!selectedOnly || widget->isSelected())
            widget->setTheme(themeName);
}

void GaugeCarrierAuiMDIChildFrame::releaseMenuBindings()
{
    for (int id : m_addGaugeIds)
        Unbind(wxEVT_MENU, &GaugeGroupManagerIF::OnAddGaugeMenu, static_cast<GaugeGroupManagerIF*>(m_groupManager),
               id, id);
    for (int id : m_themeAllIds)
        Disconnect(id, wxEVT_MENU, wxCommandEventHandler(GaugeCarrierAuiMDIChildFrame::OnThemeAll));
    for (int id : m_themeSelectedIds)
        Disconnect(id, wxEVT_MENU, wxCommandEventHandler(GaugeCarrierAuiMDIChildFrame::OnThemeSelected));
    m_addGaugeIds.clear();
    m_themeAllIds.clear();
    m_themeSelectedIds.clear();
}

void GaugeCarrierAuiMDIChildFrame::appendAddGaugeMenu(wxMenu* menu)
{
    auto* gauges = new wxMenu;
    for (const auto& entry : kAddGaugeEntries)
    {
        const int id = wxNewId();
        gauges->Append(id, entry[0]);
        if (m_groupManager == nullptr)
            continue;
        // The position is read when the entry is chosen: the click that opened this menu.
        Bind(wxEVT_MENU, &GaugeGroupManagerIF::OnAddGaugeMenu, static_cast<GaugeGroupManagerIF*>(m_groupManager), id,
             id, new GroupMemberObject(this, m_groupName, entry[1], -1, -1, m_addGaugePos));
        m_addGaugeIds.push_back(id);
    }
    menu->AppendSubMenu(gauges, "Add new gauge");
}

void GaugeCarrierAuiMDIChildFrame::appendExportMenu(wxMenu* menu)
{
    auto* targets = new wxMenu;
    targets->Append(CARRIER_CMD_EXPORT_ALL, "All");
    if (isEditMode())
        targets->Append(CARRIER_CMD_EXPORT_SELECTED, "Selected only")->Enable(hasSelection());
    menu->AppendSubMenu(targets, "Export gauges to file");
}

void GaugeCarrierAuiMDIChildFrame::appendClipboardItems(wxMenu* menu)
{
    menu->Append(CARRIER_CMD_COPY, "Copy\tCtrl+C")->Enable(hasSelection());
    menu->Append(CARRIER_CMD_PASTE, "Paste\tCtrl+V")->Enable(canPaste());
}

void GaugeCarrierAuiMDIChildFrame::appendThemeMenu(wxMenu* menu, bool selectedOnly)
{
    const wxObjectEventFunction handler = selectedOnly
                                              ? wxCommandEventHandler(GaugeCarrierAuiMDIChildFrame::OnThemeSelected)
                                              : wxCommandEventHandler(GaugeCarrierAuiMDIChildFrame::OnThemeAll);
    wxMenu* themes = ThemesHelper::createThemesMenu(&ThemesHelper::s_themes, this, handler, nullptr,
                                                    "USE_CHECK_ITEM", wxString());
    std::vector<int>& ids = selectedOnly ? m_themeSelectedIds : m_themeAllIds;
    for (wxMenuItem* item : themes->GetMenuItems())
        ids.push_back(item->GetId());
    wxMenuItem* entry =
        menu->AppendSubMenu(themes, wxString("Set theme for ") + (selectedOnly ? "selected gauge" : "all gauge in group"));
    if (selectedOnly)
        entry->Enable(hasSelection());
}

wxMenu* GaugeCarrierAuiMDIChildFrame::buildContextMenu(const wxPoint& position)
{
    if (!isEditMode())
        return nullptr;
    *m_addGaugePos = position;
    // Only the entries of the open menu can be chosen; the earlier ones would pile up.
    releaseMenuBindings();
    auto* menu = new wxMenu;
    appendAddGaugeMenu(menu);
    menu->AppendSeparator();
    menu->Append(CARRIER_CMD_SELECT_ALL, "Select all\tCtrl+A");
    const bool selection = hasSelection();
    menu->Append(CARRIER_CMD_DELETE_SELECTED, "Delete selected\tDelete")->Enable(selection);
    menu->Append(CARRIER_CMD_DELETE_SELECTED_NO_ASK, "Delete selected (no ask)\tShift+Delete")->Enable(selection);
    menu->AppendSeparator();
    appendExportMenu(menu);
    menu->Append(CARRIER_CMD_IMPORT, "Import gauges from file");
    menu->AppendSeparator();
    appendClipboardItems(menu);
    menu->AppendSeparator();
    appendThemeMenu(menu, true);
    appendThemeMenu(menu, false);
    menu->AppendSeparator();
    menu->Append(CARRIER_CMD_SAVE_LAYOUT, "Save gauges layout\tCtrl+S");
    return menu;
}

void GaugeCarrierAuiMDIChildFrame::OnRightDown(wxMouseEvent& event)
{
    wxMenu* menu = buildContextMenu(event.GetPosition());
    if (menu == nullptr)
        return;
    PopupMenu(menu, ScreenToClient(wxGetMousePosition()));
    delete menu;
}

void GaugeCarrierAuiMDIChildFrame::OnEditModeKey(wxKeyEvent& event)
{
    event.Skip();
    if (!isEditMode())
        return;
    const int key = event.GetKeyCode();
    if (event.ControlDown())
    {
        if (key == 'A')
            selectAll();
        else if (key == 'C')
            copyGauges();
        else if (key == 'S')
        {
            if (m_groupManager != nullptr)
                m_groupManager->saveGroup(m_groupName);
        }
        else if (key == 'V')
            pasteGauges();
        return;
    }
    if (key == WXK_DELETE)
        deleteSelected(!event.ShiftDown());
}

void GaugeCarrierAuiMDIChildFrame::OnMenuCommand(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case CARRIER_CMD_EXPORT_ALL:
        exportFromDialog(false);
        break;
    case CARRIER_CMD_EXPORT_SELECTED:
        exportFromDialog(true);
        break;
    case CARRIER_CMD_IMPORT:
        importFromDialog();
        break;
    case CARRIER_CMD_COPY:
        copyGauges();
        break;
    case CARRIER_CMD_PASTE:
        pasteGauges();
        break;
    case CARRIER_CMD_SAVE_LAYOUT:
        if (m_groupManager != nullptr)
            m_groupManager->saveGroup(m_groupName);
        break;
    case CARRIER_CMD_SELECT_ALL:
        selectAll();
        break;
    case CARRIER_CMD_DELETE_SELECTED:
        deleteSelected(true);
        break;
    case CARRIER_CMD_DELETE_SELECTED_NO_ASK:
        deleteSelected(false);
        break;
    default:
        break;
    }
}

void GaugeCarrierAuiMDIChildFrame::applyThemeFromMenu(wxCommandEvent& event, bool selectedOnly)
{
    auto* menu = dynamic_cast<wxMenu*>(event.GetEventObject());
    wxMenuItem* item = menu != nullptr ? menu->FindItem(event.GetId()) : nullptr;
    if (item != nullptr)
        applyThemeToGauges(item->GetItemLabelText(), selectedOnly);
}

void GaugeCarrierAuiMDIChildFrame::OnThemeAll(wxCommandEvent& event)
{
    applyThemeFromMenu(event, false);
}

void GaugeCarrierAuiMDIChildFrame::OnThemeSelected(wxCommandEvent& event)
{
    applyThemeFromMenu(event, true);
}

void GaugeCarrierAuiMDIChildFrame::setClock(std::function<wxDateTime()> clock)
{
    exportClock() = std::move(clock);
}

wxString GaugeCarrierAuiMDIChildFrame::proposedExportName(const wxString& groupName, const wxSize& display,
                                                          const wxDateTime& when)
{
    wxString group = groupName;
    group.Replace("/", "_");
    group.Replace("\\", "_");
    wxString name = "Gauges-";
    name += group;
    name += wxString::Format("-%ix%i-", display.GetWidth(), display.GetHeight());
    name += wxString::Format("%i.%.2i.%.2i", when.GetYear(), static_cast<int>(when.GetMonth()) + 1,
                             static_cast<int>(when.GetDay()));
    name += wxString::Format("-%.2i.%.2i.%.2i", static_cast<int>(when.GetHour()), static_cast<int>(when.GetMinute()),
                             static_cast<int>(when.GetSecond()));
    return name + ".xml";
}

bool GaugeCarrierAuiMDIChildFrame::exportGauges(const wxString& path, bool selectedOnly)
{
    GaugePropertiesArray gauges;
    collectGaugeProperties(gauges, selectedOnly);
    if (!GaugeSetIO::exportGaugeSetFile(gauges, path))
    {
        wxMessageBox("The gauges could not be written to " + path, "Export gauges", wxOK | wxICON_ERROR, this);
        return false;
    }
    return true;
}

bool GaugeCarrierAuiMDIChildFrame::importGauges(const wxString& path)
{
    wxString reason;
    if (!GaugeSetIO::importGaugeSetFile(path, m_groupManager, this, &reason))
    {
        wxMessageBox("No gauges could be imported from " + path + (reason.empty() ? wxString() : ": " + reason + "."),
                     "Import gauges", wxOK | wxICON_ERROR, this);
        return false;
    }
    return true;
}

void GaugeCarrierAuiMDIChildFrame::exportFromDialog(bool selectedOnly)
{
    wxSize display = DisplaySizeProvider::get();
    if (display.GetWidth() <= 0 || display.GetHeight() <= 0)
        display = wxGetDisplaySize();
    const wxDateTime now = exportClock() ? exportClock()() : wxDateTime::Now();
    // An existing file is replaced only when the user agrees.
    wxFileDialog dialog(this, "Save to file", DirHelper::getDir(DirHelper::DIR_ECU_ROOT, true),
                        proposedExportName(GetTitle(), display, now), "XML files (*.xml)|*.xml",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    const wxString path = FileDialogPath::ask(dialog);
    if (!path.empty())
        exportGauges(path, selectedOnly);
}

void GaugeCarrierAuiMDIChildFrame::importFromDialog()
{
    wxFileDialog dialog(this, "Load from file", DirHelper::getDir(DirHelper::DIR_ECU_ROOT, true), wxString(),
                        "XML files (*.xml)|*.xml", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    const wxString path = FileDialogPath::ask(dialog);
    if (!path.empty())
        importGauges(path);
}
