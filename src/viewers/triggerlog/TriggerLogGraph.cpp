// TriggerLogGraph, split by concern: construction, controls, layout, paint, mouse, zoom, buttons and the live capture.
#include "viewers/triggerlog/TriggerLogGraph.h"

#include "toolkit/bitmapcanvas/TextItem.h"
#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcCheckBox.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/FileDialogPath.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBrush.h"
#include "toolkit/drawing/wxAggPen.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/triggerframes/TriggerLogEvent.h"
#include "viewers/triggerlog/TriggerLog.h"
#include "viewers/triggerlog/TriggerLogChart.h"
#include "viewers/triggerlog/TriggerLogGraphColors.h"
#include "viewers/triggerlog/TriggerLogGraphSettings.h"
#include "viewers/triggerlog/TriggerLogImg.h"
#include "viewers/triggerlog/TriggerLogManager.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <cmath>

// The event table below takes these ids. Initialisation within one source file runs from top to
// bottom, so the definitions have to stay above the table.
const int TriggerLogGraph::ID_SCROLLBAR = wxNewId();
// In device-independent pixels: it goes through FromDIP before it is compared with, or set as, a
// window size.
const wxSize TriggerLogGraph::kLeastSize(640, 400);
const int TriggerLogGraph::ID_PNG = wxNewId();
const int TriggerLogGraph::ID_WAV = wxNewId();
const int TriggerLogGraph::ID_FOLLOW = wxNewId();
const int TriggerLogGraph::ID_PAUSE = wxNewId();
const int TriggerLogGraph::ID_REFRESH_TIMER = wxNewId();
const int TriggerLogGraph::ID_BLINK_TIMER = wxNewId();
const int TriggerLogGraph::ID_CLOSE = wxNewId();
const int TriggerLogGraph::ID_HELP = wxNewId();
const int TriggerLogGraph::ID_SETTINGS = wxNewId();
const int TriggerLogGraph::ID_START = wxNewId();
const int TriggerLogGraph::ID_STOP = wxNewId();
const int TriggerLogGraph::ID_RESULT = wxNewId();
const int TriggerLogGraph::ID_MAXIMISE = wxNewId();

namespace
{
// One title bar is dragged at a time, whichever window it belongs to.
bool g_titleDragging = false;
// Client position where the title strip was grabbed. OnMouse moves the window by the pointer's
// distance from it, so the grabbed spot stays under the pointer.
wxPoint g_titleDragStart;
// All graph windows blink in step.
bool g_blinkPhase = false;

const wxColour kCommColour(180, 0, 0, 255);
// The drawn button's look: face, text and outline colours, margin and font size.
constexpr unsigned kButtonFace = 2000;
constexpr unsigned kButtonText = 2002;
constexpr unsigned kButtonOutline = 2003;
constexpr unsigned kButtonMargin = 2008;
constexpr unsigned kButtonFontSize = 2010;
const char* const kCommErrorText = "Communication error. Check cables\nand the AC/DC adapter";

// The newest time of a series, 0 for an empty one. It reads the last element alone, which is the
// largest as long as times are appended in rising order; countTriggers relies on the same order.
double lastTime(const DoubleArray& times)
{
    return times.size() > 0 ? times[times.size() - 1] : 0.0;
}

// "1.1.78" as numbers; text after the digits of a part is ignored.
std::vector<long> versionNumbers(const wxString& version)
{
    std::vector<long> numbers;
    wxStringTokenizer parts(version, ".");
    while (parts.HasMoreTokens())
    {
        const wxString part = parts.GetNextToken();
        // A part that starts with no digit counts as 0: "1.1.78b" gives 1, 1, 78 and "1.x.78"
        // gives 1, 0, 78.
        long value = 0;
        size_t i = 0;
        while (i < part.length() && part[i] >= '0' && part[i] <= '9')
        {
            value = value * 10 + (part[i] - '0');
            ++i;
        }
        numbers.push_back(value);
    }
    return numbers;
}
}

// Entries for the same event are tried in this order, and a later one runs when the earlier
// handler skips the event. Motion therefore passes through OnMouse first and reaches OnMotion if
// OnMouse skips it; a wheel turn reaches OnMouse if OnMouseWheel skipped it. The scroll bar has no
// entry for thumb tracking, so a dragged thumb moves the view on release.
wxBEGIN_EVENT_TABLE(TriggerLogGraph, wxFrame)
    EVT_PAINT(TriggerLogGraph::OnPaint)
    EVT_SIZE(TriggerLogGraph::OnSize)
    EVT_ACTIVATE(TriggerLogGraph::OnActivate)
    EVT_LEFT_DCLICK(TriggerLogGraph::OnLeftDClick)
    EVT_MOUSEWHEEL(TriggerLogGraph::OnMouseWheel)
    EVT_MOUSE_EVENTS(TriggerLogGraph::OnMouse)
    EVT_MOTION(TriggerLogGraph::OnMotion)
    EVT_COMMAND_SCROLL_TOP(ID_SCROLLBAR, TriggerLogGraph::OnScroll)
    EVT_COMMAND_SCROLL_BOTTOM(ID_SCROLLBAR, TriggerLogGraph::OnScroll)
    EVT_COMMAND_SCROLL_LINEUP(ID_SCROLLBAR, TriggerLogGraph::OnScroll)
    EVT_COMMAND_SCROLL_LINEDOWN(ID_SCROLLBAR, TriggerLogGraph::OnScroll)
    EVT_COMMAND_SCROLL_PAGEUP(ID_SCROLLBAR, TriggerLogGraph::OnScroll)
    EVT_COMMAND_SCROLL_PAGEDOWN(ID_SCROLLBAR, TriggerLogGraph::OnScroll)
    EVT_COMMAND_SCROLL_THUMBRELEASE(ID_SCROLLBAR, TriggerLogGraph::OnScroll)
    EVT_BUTTON(wxID_ANY, TriggerLogGraph::OnButton)
    EVT_TIMER(ID_REFRESH_TIMER, TriggerLogGraph::OnRefreshTimer)
    EVT_TIMER(ID_BLINK_TIMER, TriggerLogGraph::OnBlinkTimer)
    EVT_KEY_DOWN(TriggerLogGraph::OnKeyDown)
    EVT_KEY_UP(TriggerLogGraph::OnKeyUp)
    EVT_CHAR(TriggerLogGraph::OnChar)
    EVT_CHAR_HOOK(TriggerLogGraph::OnChar)
    EVT_CLOSE(TriggerLogGraph::OnClose)
wxEND_EVENT_TABLE()

TriggerLogGraph::TriggerLogGraph(wxWindow* parent, QuorTuneEventDispatcher* dispatcher, const wxString& fileDirectory)
    : m_refreshTimer(this, ID_REFRESH_TIMER), m_blinkTimer(this, ID_BLINK_TIMER)
{
    m_keyHoldWatch.Start();
    if (dispatcher != nullptr)
    {
        m_dispatcher = dispatcher;
        dispatcher->addHandler(this);
    }
    // The defaults go in before createControls, which loads graphcolors.xml and copies the
    // resulting colours into this window.
    TriggerLogGraphColors::setDefaults();
    m_chartDc = std::make_unique<wxMemoryDC>();
    createControls(parent);
    Bind(wxEVT_TRIGGER_LOG, &TriggerLogGraph::OnTriggerLogEvent, this);
    Bind(wxEVT_COMMUNICATION, &TriggerLogGraph::OnCommunicationEvent, this);
    m_chart = new TriggerLogChart(nullptr, this);
    resetView();
    m_fileDirectory = fileDirectory;
    m_commError = false;
    m_live = false;
    // Runs for a file as well as for a live source: the first tick that finds event times
    // stretches a file's view over them and stops the timer.
    m_refreshTimer.Start(m_refreshInterval);
    init(this);
    clearData();
    Show();
    // Set once shown: a large least size on this undecorated window before GTK maps it
    // leaves it unmapped and without the focus.
    SetMinSize(FromDIP(kLeastSize));
}

TriggerLogGraph::~TriggerLogGraph()
{
    // Destroying a std::thread that is still joinable ends the program, so a running export is
    // waited for here. Closing the window can block until it is done.
    if (m_exportThread.joinable())
        m_exportThread.join();
    if (m_progressDialog != nullptr)
        m_progressDialog->Destroy();
    if (m_dispatcher != nullptr)
        m_dispatcher->removeHandler(this);
    m_refreshTimer.Stop();
    m_blinkTimer.Stop();
    // A bitmap must not be destroyed while a DC still holds it, and the chart bitmap goes with the
    // members after this body.
    if (m_chartDc)
        m_chartDc->SelectObject(wxNullBitmap);
    delete m_chart;
    // The manager handed to setManager belongs to this window from then on.
    delete m_manager;
}

void TriggerLogGraph::createControls(wxWindow* parent)
{
    loadColors();
    Create(parent, wxID_ANY, "Triggers", wxDefaultPosition, wxSize(400, 200),
           wxRESIZE_BORDER | wxFRAME_FLOAT_ON_PARENT);
    // wxAutoBufferedPaintDC needs this style, and OnPaint clears the whole client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddStretchSpacer(10);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(10, 20);
    sizer->Add(row, 0, wxALL, 5);
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);

    createKeySink();
    createBarButtonsAndLabels();
    styleControls();

    // Size events raised by the calls above come before the controls are complete; OnSize leaves
    // them alone until this is set.
    m_initialised = true;
    // The usual size, kept within the screen's work area. The controls are placed by hand
    // under the chart: the least size (set once shown) holds the two button rows, the
    // statistics and some chart, so the window never shrinks to a sliver whose scroll bar
    // cannot be drawn.
    const wxRect work = (parent != nullptr ? wxDisplay(parent) : wxDisplay()).GetClientArea();
    const wxSize least = FromDIP(kLeastSize);
    // At a scale of 1, a work area of 1920 by 1040 gives 720 by 630, and one 600 high gives a
    // height of 600. One only 360 high still gives 400, because the least size wins over the
    // screen.
    SetSize(std::max(least.x, std::min(720, work.width)), std::max(least.y, std::min(630, work.height)));
    setScrollBar(0, 1, 1);
}

void TriggerLogGraph::createKeySink()
{
    // GTK gives a frame's own surface no key presses: a one-pixel child under the scroll bar
    // takes the focus and hands its keys to the window.
    m_keySink = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxSize(1, 1), wxWANTS_CHARS | wxBORDER_NONE);
    // The copy names this window as its source, so the handlers see the key as the window's own.
    // When none of them takes it, the original is skipped and the sink's default handling goes on.
    const auto handOn = [this](wxKeyEvent& event) {
        wxKeyEvent copy(event);
        copy.SetEventObject(this);
        copy.SetId(GetId());
        if (!ProcessWindowEvent(copy))
            event.Skip();
    };
    m_keySink->Bind(wxEVT_KEY_DOWN, handOn);
    m_keySink->Bind(wxEVT_KEY_UP, handOn);
    m_keySink->Bind(wxEVT_CHAR, handOn);
}

void TriggerLogGraph::createBarButtonsAndLabels()
{
    // Positions stay at their defaults here. layoutControls places the controls on size events,
    // except the help label, which toggleHelp moves.
    m_scrollBar = new wxScrollBar(this, ID_SCROLLBAR, wxDefaultPosition, wxSize(400, 20), wxSB_HORIZONTAL);
    m_scrollBar->SetForegroundColour(*wxBLACK);
    const long labelStyle = bcLabel::BCL_STYLE_AUTO_SIZE | bcLabel::BCL_STYLE_TRANSPARENT | bcLabel::BCL_STYLE_NO_BORDER;
    const long textButtonStyle = bcButton::kStandardStyle;
    const long titleButtonStyle = bcButton::BCB_STYLE_CENTRE_H | bcButton::BCB_STYLE_CENTRE_V;
    m_helpLabel = new bcLabel(this, -1, helpText(), wxDefaultPosition, wxSize(230, 80),
                              bcLabel::BCL_STYLE_AUTO_SIZE | bcLabel::BCL_STYLE_ARC_CORNERS, true);
    m_pauseButton = new bcButton(this, ID_PAUSE, "Pause", wxDefaultPosition, wxSize(80, 20), textButtonStyle);
    m_followButton =
        new bcButton(this, ID_FOLLOW, "Scroll as real-time", wxDefaultPosition, wxSize(120, 20), textButtonStyle);
    // Without the pictures the buttons say what they do.
    m_savePngButton = imageButton(ID_PNG, "savetopng.png", "PNG");
    m_saveWavButton = imageButton(ID_WAV, "savetowav.png", "WAV");
    m_savePngButton->SetToolTip("Save to PNG");
    m_saveWavButton->SetToolTip("Create WAV file from triggerlog");
    m_settingsButton =
        new bcButton(this, ID_SETTINGS, "Change settings", wxDefaultPosition, wxSize(120, 20), textButtonStyle);
    m_startButton = new bcButton(this, ID_START, "Start K5", wxDefaultPosition, wxSize(70, 20), textButtonStyle);
    m_stopButton = new bcButton(this, ID_STOP, "Stop K5", wxDefaultPosition, wxSize(70, 20), textButtonStyle);
    m_resultButton = new bcButton(this, ID_RESULT, "Result", wxDefaultPosition, wxSize(70, 20), textButtonStyle);
    m_secondaryTriggerCheck = new bcCheckBox(this, -1, "Trigger on sec.trig", wxDefaultPosition, wxDefaultSize,
                                             BCCB_AUTO_SIZE | BCCB_CHECK_MARK);
    m_closeButton = new bcButton(this, ID_CLOSE, "X", wxDefaultPosition, wxSize(16, 16), titleButtonStyle);
    m_helpButton = new bcButton(this, ID_HELP, "?", wxDefaultPosition, wxSize(16, 16), titleButtonStyle);
    m_maximiseButton = new bcButton(this, ID_MAXIMISE, wxString::FromUTF8("\u2195"), wxDefaultPosition,
                                    wxSize(16, 16), titleButtonStyle);
    m_commLabel = new bcLabel(this, -1, wxEmptyString, wxDefaultPosition, wxDefaultSize, labelStyle, true);
    m_hintLabel = new bcLabel(this, -1, "Press F1 for help", wxDefaultPosition, wxDefaultSize, labelStyle, true);
    m_totalTimeLabel = new bcLabel(this, -1, "Total time", wxDefaultPosition, wxSize(400, 20), labelStyle, true);
    m_statisticsLabel = new bcLabel(this, -1, wxEmptyString, wxDefaultPosition, wxDefaultSize, labelStyle, true);
    for (bcButton* button : {m_pauseButton, m_followButton, m_savePngButton, m_saveWavButton, m_settingsButton,
                             m_startButton, m_stopButton, m_resultButton})
        button->addFlags(bcButton::BCB_STYLE_GLOW);
}

void TriggerLogGraph::styleControls()
{
    // The help waits faded out; only a drawn label can fade.
    m_helpLabel->setPropertyVariant(bcLabel::PROP_FILL, wxColour(255, 255, 255, 180));
    setLabelText(m_helpLabel, helpText(), *wxBLACK, 13);
    m_helpLabel->DrawWidget();
    m_helpLabel->setFadeLevel(0, false);

    for (bcButton* button : {m_closeButton, m_helpButton, m_maximiseButton})
    {
        button->setPropertyDouble(kButtonFontSize, 10);
        button->setPropertyDouble(kButtonMargin, 0.5);
        button->setPropertyVariant(kButtonFace, button == m_closeButton ? wxColour(244, 43, 1, 255) : *wxBLACK);
        button->setPropertyVariant(kButtonOutline, wxColour(128, 128, 128, 160));
        button->setPropertyVariant(kButtonText, wxColour(255, 255, 255, 255), true);
    }
    TextItem comm = m_commLabel->getTextItem(0);
    comm.m_colour = kCommColour;
    m_commLabel->setTextItem(comm);

    // The capture controls wait for setManager: an ECU source enables the start button and the
    // check box, a TriggerLogImg log the result button. Stop and Result are otherwise switched by
    // OnCaptureButton as a capture starts and ends.
    m_startButton->Enable(false);
    m_stopButton->Enable(false);
    m_resultButton->Enable(false);
    m_secondaryTriggerCheck->Enable(false);
}

void TriggerLogGraph::setLabelText(bcLabel* label, const wxString& text, const wxColour& colour, double size)
{
    TextItem item;
    item.m_text = text;
    item.m_colour = colour;
    item.m_height = size;
    item.m_fontFile = "arial.ttf";
    label->updateTextItem(item);
    label->refresh(false);
}

bcButton* TriggerLogGraph::imageButton(int id, const wxString& picture, const wxString& fallback)
{
    const wxString path = DirHelper::getDir(DirHelper::DIR_ICONS, true) + picture;
    wxImage image;
    // Keeps wxWidgets from reporting a damaged picture to the user while this function runs; the
    // text button is the answer to that case.
    wxLogNull quiet;
    // Registered when no PNG handler is there yet, so repeated calls do not add another. wxImage
    // owns the handler once it is added.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    if (wxFileExists(path) && image.LoadFile(path, wxBITMAP_TYPE_PNG))
        return new bcButton(this, id, image, wxDefaultPosition, wxSize(55, 20), bcButton::kStandardStyle);
    return new bcButton(this, id, fallback, wxDefaultPosition, wxSize(55, 20), bcButton::kStandardStyle);
}

// Compares part by part as numbers, and the first part that differs decides. Against 1.1.78,
// "1.1.9" fails since 9 is less than 78, "1.1.100" passes, and "1.2" passes at its second part.
// Missing parts count as 0, so "1.1" fails. An empty serial number passes whatever the version.
bool TriggerLogGraph::isFirmwareSupported(const wxString& version, const wxString& serialNumber)
{
    const std::vector<long> have = versionNumbers(version);
    const std::vector<long> need = {1, 1, 78};
    bool newEnough = true;
    for (size_t i = 0; i < need.size(); ++i)
    {
        const long part = i < have.size() ? have[i] : 0;
        if (part != need[i])
        {
            newEnough = part > need[i];
            break;
        }
    }
    return newEnough || serialNumber.empty();
}

// Takes ownership of the manager, which the destructor deletes. Call it after construction,
// because the controls it enables must exist. With a null manager, or one without a log, the
// firmware verdict, the log pointer and the buttons stay as they were.
void TriggerLogGraph::setManager(TriggerLogManager* manager)
{
    m_manager = manager;
    if (manager == nullptr || manager->getLog() == nullptr)
        return;
    wxString version, created, serial;
    manager->getLog()->getHeaderInfo(version, created, serial);
    m_firmwareVersion = version;
    // The verdict decides whether OnPaint shows the chart or the version message, and zoom does
    // nothing without it.
    m_firmwareSupported = isFirmwareSupported(version, serial);
    m_live = manager->isSourceEcu();
    m_triggerLog = manager->getLog();
    if (dynamic_cast<TriggerLogImg*>(m_triggerLog) != nullptr)
        m_resultButton->Enable(true);
    if (manager->isSourceFile() && m_firmwareSupported)
    {
        // A file's frames are all there already, so their times are taken in one go, while live
        // frames arrive one at a time in OnTriggerLogEvent. The tick offset and last tick carry
        // over from frame to frame, so the frames must be walked in their recorded order.
        for (const auto& frame : m_triggerLog->m_frames)
            frame->appendTimes(m_eventTimes, m_tickOffset, m_lastTick);
    }
    else if (manager->isSourceEcu())
    {
        m_startButton->Enable(true);
        m_secondaryTriggerCheck->Enable(true);
    }
    Refresh(false);
}

void TriggerLogGraph::loadColors()
{
    const wxString path = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "graphcolors.xml";
    TriggerLogGraphColors::load(path);
    m_backgroundColour = TriggerLogGraphColors::backgroundColor;
    m_scopeColour = TriggerLogGraphColors::scopeColor;
    m_textColour = TriggerLogGraphColors::textColor;
}

void TriggerLogGraph::saveColors()
{
    // What is written are the shared static colours, not this window's copies of them.
    const wxString path = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "graphcolors.xml";
    if (!TriggerLogGraphColors::save(path))
        wxMessageBox("Could not save color settings", "Error", wxOK | wxICON_ERROR, this);
}

// Puts the view state back to that of an empty window. It leaves the event times alone; clearData
// empties them as well and is the one to call before new data comes in.
void TriggerLogGraph::resetView()
{
    m_needsRedraw = true;
    m_scrollCentre = 0;
    // -1 marks "no selection"; setChartInfo and zoomToSelection test for it.
    m_selectionStart = m_selectionEnd = -1;
    m_viewEnd = m_viewStart = m_totalTime = m_cursor = 0;
    m_zoomStack.clear();
    m_keySelecting = false;
    // Comes from the manager, so before setManager the window counts as not live.
    m_live = m_manager != nullptr && m_manager->isSourceEcu();
    m_follow = true;
    // Width of the followed view in milliseconds, the unit of the chart's time axis.
    m_followWidth = 800.0;
    m_paused = false;
    // appendTimes carries these two from one frame to the next. They restart together with the
    // times, or a new capture would go on from the clock of the old one.
    m_lastTick = m_tickOffset = 0;
    // No byte count equals -1, so the next tick refreshes the statistics even when nothing has
    // been received.
    m_lastByteCount = -1;
}

void TriggerLogGraph::clearData()
{
    m_eventTimes.clear();
    resetView();
}

// The units are milliseconds of the record: position is the left edge of the view, thumb its
// width, range the total time. The page size equals the thumb, so one page step moves by one view.
// Thumb and range are held to at least 1 and the position to at least 0: (-50, 0, 0) becomes (0,
// 1, 1).
void TriggerLogGraph::setScrollBar(int position, int thumb, int range)
{
    m_scrollBar->SetScrollbar(std::max(0, position), std::max(1, thumb), std::max(1, range), std::max(1, thumb));
}

// Derives the scroll bar from the view. A view from 200 to 600 gives a centre of 400 and a width
// of 400, so the bar's position is 400 - 200 = 200, the left edge.
void TriggerLogGraph::syncScrollBar()
{
    m_scrollCentre = static_cast<unsigned>(static_cast<long long>(m_viewStart + m_viewEnd) * 0.5);
    const int width = static_cast<int>(m_viewEnd - m_viewStart);
    setScrollBar(static_cast<int>(m_scrollCentre) - std::max(1, width) / 2, width, static_cast<int>(m_totalTime));
}

void TriggerLogGraph::layoutControls()
{
    const wxSize client = GetClientSize();
    const int w = client.GetWidth(), h = client.GetHeight();
    // Never narrower than the bar's own arrows and slider, also in a size the window passes
    // through while a window manager maps it.
    m_scrollBar->SetSize(10, h - 85, std::max(m_scrollBar->GetBestSize().x, w - 40), 20);
    m_keySink->SetSize(11, h - 84, 1, 1);
    // The offsets count from the lower and right edges. OnPaint makes the chart 130 pixels lower
    // than the client area to leave room for the scroll bar and the two rows, so the numbers there
    // and here must change together.
    m_pauseButton->setPosition(10, h - 60);
    m_followButton->setPosition(100, h - 60);
    m_savePngButton->setPosition(230, h - 60);
    m_saveWavButton->setPosition(295, h - 60);
    m_settingsButton->setPosition(360, h - 60);
    m_startButton->setPosition(10, h - 30);
    m_stopButton->setPosition(85, h - 30);
    m_resultButton->setPosition(290, h - 30);
    m_secondaryTriggerCheck->setPosition(160, h - 25);
    m_closeButton->setPosition(w - 24, 0);
    m_helpButton->setPosition(w - 44, 0);
    m_maximiseButton->setPosition(w - 64, 0);
    m_commLabel->setPosition(490, h - 30);
    m_hintLabel->setPosition(370, h - 30);
    m_totalTimeLabel->setPosition(490, h - 60);
    m_statisticsLabel->setPosition(20, h - 170);
}

void TriggerLogGraph::OnSize(wxSizeEvent& event)
{
    event.Skip();
    if (!m_initialised)
        return;
    // The cached chart bitmap has the old size, so the chart must be drawn anew instead of copied
    // back.
    m_needsRedraw = true;
    Refresh(false);
    // Half a thumb is taken off because m_scrollCentre is the middle of the view while the bar
    // wants its left edge.
    const int thumb = m_scrollBar->GetThumbSize();
    setScrollBar(static_cast<int>(m_scrollCentre) - thumb / 2, static_cast<int>(m_viewEnd - m_viewStart),
                 static_cast<int>(m_totalTime));
    layoutControls();
    focusKeys();
}

void TriggerLogGraph::focusKeys()
{
    m_keySink->SetFocus();
}

void TriggerLogGraph::OnActivate(wxActivateEvent& event)
{
    Refresh(false);
    event.Skip();
}

// Paints in layers: background, title bar, chart, then BitmapCanvasParentBase. The chart is drawn
// when m_needsRedraw is set; otherwise the picture kept from the last drawing is copied back.
// Whatever changes something the chart shows must set m_needsRedraw, because Refresh alone brings
// back the old picture.
void TriggerLogGraph::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetClientSize();
    dc.SetBackground(wxBrush(m_backgroundColour));
    dc.Clear();

    drawTitleBar(dc, client.GetWidth());

    const int chartW = client.GetWidth() - 40, chartH = client.GetHeight() - 130;
    if (m_firmwareSupported)
    {
        if (m_needsRedraw)
        {
            // The old bitmap is deselected before it is destroyed. The early returns below leave
            // m_needsRedraw set and m_chartBitmap empty, so the mouse handlers ignore the chart
            // meanwhile and the next paint tries again.
            m_chartDc->SelectObject(wxNullBitmap);
            m_chartBitmap.reset();
            // A window this low shows its title bar alone.
            if (client.GetHeight() <= 79)
                return;
            if (chartW < 1 || chartH < 1)
            {
                BitmapCanvasParentBase::paint(dc);
                return;
            }
            m_chartBitmap = std::make_unique<wxBitmap>(chartW, chartH);
            m_chartDc->SelectObject(*m_chartBitmap);
            // The chart borrows the paint DC for this one drawing. The DC is a local of this call,
            // so the pointer is set back to null before it goes.
            m_chart->m_dc = &dc;
            m_chart->setSize(static_cast<unsigned>(chartW), static_cast<unsigned>(chartH));
            m_chart->m_fillColour = m_scopeColour;
            m_chart->m_axisColour = *wxBLACK;
            m_chart->m_gridColour = wxColour(80, 80, 80, 200);
            m_chart->createCanvas(-1);
            m_chart->setAxisTitles("Time (ms)", wxEmptyString);
            m_chart->drawEvents(m_eventTimes, m_viewStart, m_viewEnd, m_cursor, m_secondaryTriggerCheck->isChecked());
            // The copy is taken before BitmapCanvasParentBase::paint runs, so what that call draws
            // is not frozen into the bitmap and is drawn afresh on each paint.
            m_chartDc->Blit(0, 0, chartW, chartH, &dc, 0, 0);
            m_chart->m_dc = nullptr;
            m_needsRedraw = false;
        }
        else if (m_chartBitmap)
        {
            dc.Blit(0, 0, m_chartBitmap->GetWidth(), m_chartBitmap->GetHeight(), m_chartDc.get(), 0, 0);
        }
    }
    else
    {
        wxAgg2 message(client.GetWidth() - 10, 110, m_backgroundColour);
        if (message.isValid())
        {
            message.setFont(fontFile(), 24, 1.2, 0);
            message.setPenColour(*wxBLACK);
            message.drawText(0, 30,
                             "To display triggerlogs, firmware version 1.1.78 or\n\ngreater is required (found: " +
                                 m_firmwareVersion + ")",
                             0);
            message.blitTo(dc, 20, 240);
        }
    }
    BitmapCanvasParentBase::paint(dc);
}

wxString TriggerLogGraph::fontFile()
{
    return DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf";
}

void TriggerLogGraph::drawTitleBar(wxDC& dc, int width)
{
    wxAgg2 bar(width, 20, wxTransparentColour);
    if (!bar.isValid())
        return;
    // The focus usually sits on the key sink, not on the frame itself, so a focused descendant
    // counts as an active window too.
    wxWindow* focus = FindFocus();
    const bool active = focus != nullptr && (focus == this || IsDescendant(focus));
    wxAggBrush* brush = bar.getBrush();
    brush->setStyle(wxAggBrush::STYLE_GRADIENT);
    brush->setColour(active ? *wxBLACK : wxColour(128, 128, 128));
    brush->setColour2(active ? wxColour(128, 128, 128) : wxColour(228, 228, 228));
    bar.setPen(wxAggPen(*wxBLACK, 1, wxAggPen::STYLE_SOLID));
    bar.drawRect(0, 0, width, 20);
    bar.setPenColour(active ? *wxWHITE : wxColour(220, 220, 220));
    bar.setFont(fontFile(), 12, 1.2, 0);
    bar.drawText(2, 16, "Triggers", 0);
    bar.blitTo(dc, 0, 0);
}

void TriggerLogGraph::toggleMaximise()
{
    m_maximised = !m_maximised;
    Maximize(m_maximised);
}

void TriggerLogGraph::OnLeftDClick(wxMouseEvent& event)
{
    const int w = GetClientSize().GetWidth();
    // The same strip as in OnMouse: the upper 19 pixels without the rightmost 70, where the title
    // buttons stand. The leftmost of them starts at width - 64, so a double click on a button does
    // not maximise the window.
    if (event.GetX() >= 0 && event.GetX() < w - 70 && event.GetY() > 0 && event.GetY() <= 19)
        toggleMaximise();
}

void TriggerLogGraph::OnMouseWheel(wxMouseEvent& event)
{
    double x = 0, y = 0;
    // An existing bitmap shows that the chart has been drawn at its present size. Negative
    // coordinates are turned away first, because the cast to unsigned would make them huge.
    if (m_chartBitmap && event.GetX() >= 0 && event.GetY() >= 0 &&
        m_chart->hitTest(static_cast<unsigned>(event.GetX()), static_cast<unsigned>(event.GetY()), &x, &y))
    {
        // While following, the next refresh tick would put the view back on the newest data and
        // undo the zoom.
        m_follow = false;
        zoom(event.GetWheelRotation() > 0);
        return;
    }
    event.Skip();
}

// Serves two drags: the title strip moves the window, and the chart area selects a time range. The
// title is handled first, and its branch returns without skipping while the button is down, so
// OnMotion does not see those moves.
void TriggerLogGraph::OnMouse(wxMouseEvent& event)
{
    const int w = GetClientSize().GetWidth();
    const bool inTitle = event.GetX() >= 0 && event.GetX() < w - 70 && event.GetY() > 0 && event.GetY() <= 19;
    // A running drag goes on when the pointer leaves the strip, as it does when it is faster than
    // the window. The first event with the left button up ends it.
    if (g_titleDragging || inTitle)
    {
        SetCursor(wxCursor(wxCURSOR_ARROW));
        if (event.LeftIsDown())
        {
            // Event positions are relative to the window, which has itself moved, so the
            // difference from the grab point is the step still missing. Grabbed at (100, 10) with
            // the pointer now at (130, 15), the window moves by (30, 5).
            if (g_titleDragging)
                Move(GetPosition() + wxPoint(event.GetX() - g_titleDragStart.x, event.GetY() - g_titleDragStart.y));
            else
            {
                g_titleDragging = true;
                g_titleDragStart = event.GetPosition();
            }
            return;
        }
        g_titleDragging = false;
    }
    if (event.GetEventType() == wxEVT_LEFT_DCLICK || event.GetEventType() == wxEVT_MOUSEWHEEL)
    {
        event.Skip();
        return;
    }

    double x = 0, y = 0;
    if (!m_chartBitmap || event.GetX() < 0 || event.GetY() < 0 ||
        !m_chart->hitTest(static_cast<unsigned>(event.GetX()), static_cast<unsigned>(event.GetY()), &x, &y))
    {
        event.Skip();
        return;
    }
    m_needsRedraw = true;
    // Released where it was pressed: a click, which places the cursor and leaves the selection
    // empty. m_mouseSelecting stays set here and is cleared by the next event over the chart with
    // the button up.
    if (event.LeftUp() && x == m_selectionStart)
    {
        m_cursor = x;
        Refresh(false);
        return;
    }
    if (event.LeftIsDown())
    {
        // The first event with the button down anchors the selection, and later ones move its
        // other end. The anchor stays in m_selectionStart even when the drag goes left: pressed at
        // 500 and dragged to 300, the members hold 500 and 300 while the chart is given 300 to
        // 500.
        if (m_mouseSelecting)
        {
            m_selectionEnd = x;
            m_chart->setSelection(std::min(m_selectionStart, x), std::max(m_selectionStart, x));
            setChartInfo();
        }
        else
        {
            SetCursor(wxCursor(wxCURSOR_SIZEWE));
            m_cursor = x;
            m_mouseSelecting = true;
            m_selectionStart = m_selectionEnd = x;
            m_chart->setSelection(x, x);
            m_chart->setInfoText(wxEmptyString);
        }
    }
    else
        m_mouseSelecting = false;
    event.Skip();
}

void TriggerLogGraph::OnMotion(wxMouseEvent& event)
{
    // A followed live view moves by itself under the pointer, so the chart's pointer position is
    // not updated until following ends.
    if (m_live && m_follow)
    {
        event.Skip();
        return;
    }
    double x = 0, y = 0;
    if (m_chartBitmap && event.GetX() >= 0 && event.GetY() >= 0 &&
        m_chart->hitTest(static_cast<unsigned>(event.GetX()), static_cast<unsigned>(event.GetY()), &x, &y))
    {
        // During a selection the pointer keeps the sizing shape OnMouse gave it.
        if (!m_mouseSelecting)
            SetCursor(wxCursor(wxCURSOR_CROSS));
        m_needsRedraw = true;
        m_chart->setCursorPosition(event.GetX(), event.GetY());
    }
    else
    {
        if (!m_mouseSelecting)
            SetCursor(wxCursor(wxCURSOR_ARROW));
        m_chart->setCursorPosition(-1, -1);
    }
}

// The reverse of syncScrollBar: position plus half a thumb is the new centre, and the view keeps
// its width around it. With a width and thumb of 400, position 300 gives centre 500 and a view
// from 300 to 700. The view is cut off at 0 and at the total time.
void TriggerLogGraph::OnScroll(wxScrollEvent& event)
{
    m_follow = false;
    m_scrollCentre = static_cast<unsigned>(std::max(0, event.GetPosition() + m_scrollBar->GetThumbSize() / 2));
    const double half = (m_viewEnd - m_viewStart) * 0.5;
    m_viewStart = std::max(0.0, m_scrollCentre - half);
    m_viewEnd = std::min(m_totalTime, m_scrollCentre + half);
    m_needsRedraw = true;
    Refresh(false);
    event.Skip();
}

void TriggerLogGraph::setChartInfo()
{
    if (m_selectionStart != -1 && m_selectionEnd != -1)
    {
        const auto counts = countTriggers(m_selectionStart, m_selectionEnd);
        m_chart->setInfoText(wxString::Format("Selected: %d primary, %d secondary", counts.first, counts.second));
    }
    else
        m_chart->setInfoText(wxEmptyString);
}

// Counts event types 1 and 2, primary and secondary, in the range from the lower bound up to but
// not including the upper one, so two ranges that meet do not count an event twice. Times 10, 20
// and 30 in a range of 10 to 30 count as 2. The bounds may come in either order; the break needs
// rising times.
std::pair<int, int> TriggerLogGraph::countTriggers(double a, double b)
{
    const double lo = std::min(a, b), hi = std::max(a, b);
    int counts[2] = {0, 0};
    for (int type = 1; type <= 2; ++type)
    {
        const DoubleArray& times = m_eventTimes[type];
        for (size_t i = 0; i < times.size(); ++i)
        {
            const double t = times[i];
            if (t > hi)
                break;
            if (t >= lo && t < hi)
                ++counts[type - 1];
        }
    }
    return {counts[0], counts[1]};
}

void TriggerLogGraph::zoom(bool in)
{
    if (!m_firmwareSupported)
        return;
    // c is the middle of the view and d half its width. Zooming in halves the width and zooming
    // out doubles it, within the record. From 200 to 600, c is 400 and d is 200: in gives 300 to
    // 500, out gives 0 to 800 if the record is that long.
    const double c = (m_viewStart + m_viewEnd) * 0.5;
    const double d = std::fabs(c - m_viewStart);
    if (in)
    {
        m_viewStart = c - d * 0.5;
        m_viewEnd = c + d * 0.5;
    }
    else
    {
        m_viewStart = std::max(0.0, c - 2 * d);
        m_viewEnd = std::min(m_totalTime, c + 2 * d);
    }
    m_needsRedraw = true;
    m_cursor = (m_viewStart + m_viewEnd) * 0.5;
    Refresh(false);
    // The thumb is still the old one here, and half of the new thumb has to come off the centre.
    // With an old thumb of 400, zooming in makes it 200, half of which is 400 / 4; zooming out
    // makes it 800, half of which is the whole 400.
    const int thumb = m_scrollBar->GetThumbSize();
    setScrollBar(static_cast<int>(m_scrollCentre) - (in ? thumb / 4 : thumb), static_cast<int>(m_viewEnd - m_viewStart),
                 static_cast<int>(m_totalTime));
}

// Shows the selected range, or the whole record when nothing is selected. With push, the view
// being left is saved as start and width, so that popZoom can return to it; popZoom itself passes
// false, or each step back would add a new entry.
void TriggerLogGraph::zoomToSelection(bool push)
{
    if (push)
        m_zoomStack.push_back({m_viewStart, m_viewEnd - m_viewStart});
    if (m_selectionStart < 0 || m_selectionEnd < 0)
    {
        m_viewStart = 0;
        m_viewEnd = m_totalTime;
        m_chart->setSelection(-1, -1);
        m_chart->setInfoText(wxEmptyString);
    }
    else
    {
        m_viewStart = std::min(m_selectionStart, m_selectionEnd);
        m_viewEnd = std::max(m_selectionStart, m_selectionEnd);
    }
    m_needsRedraw = true;
    m_cursor = (m_viewStart + m_viewEnd) * 0.5;
    Refresh(false);
    const int thumb = m_scrollBar->GetThumbSize();
    setScrollBar(static_cast<int>(m_scrollCentre) - thumb / 4, static_cast<int>(m_viewEnd - m_viewStart),
                 static_cast<int>(m_totalTime));
}

// Steps back by writing the wanted view into the selection and letting zoomToSelection show it, so
// the selection is overwritten. With no saved view left, the selection is cleared and the whole
// record appears.
void TriggerLogGraph::popZoom()
{
    if (m_zoomStack.empty())
        m_selectionStart = m_selectionEnd = -1;
    else
    {
        const auto saved = m_zoomStack.back();
        m_zoomStack.pop_back();
        const double s = saved.first, w = saved.second;
        // The saved view returns as it was if it still holds the cursor. Otherwise only its width
        // is used, from the present left edge. A saved start of 0 with width 1000 and the cursor
        // at 300 gives 0 to 1000; with a view from 4900 to 5100 and the cursor at 5000 it gives
        // 4900 to 5900.
        if (s <= m_cursor && m_cursor <= s + w)
        {
            m_selectionStart = s;
            m_selectionEnd = s + w;
        }
        else
        {
            m_selectionStart = m_viewStart;
            m_selectionEnd = m_viewStart + w;
        }
    }
    zoomToSelection(false);
}

void TriggerLogGraph::toggleHelp()
{
    const wxSize client = GetClientSize();
    const wxRect rect = m_helpLabel->getRect();
    // Anything but fully faded out counts as shown, so a second press during the fade-in sends the
    // help away again.
    if (m_helpLabel->getFadeLevel() != 0)
    {
        m_helpLabel->startMoveTo(wxPoint(0, 0));
        m_helpLabel->startFade(false);
    }
    else
    {
        m_helpLabel->startMoveTo(
            wxPoint((client.GetWidth() - rect.GetWidth()) / 2, (client.GetHeight() - rect.GetHeight()) / 2));
        m_helpLabel->startFade(true);
    }
    m_needsRedraw = true;
}

void TriggerLogGraph::OnButton(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == ID_START || id == ID_STOP || id == ID_RESULT)
    {
        OnCaptureButton(event);
        return;
    }
    if (id == ID_MAXIMISE)
    {
        toggleMaximise();
        event.Skip();
        return;
    }
    if (id == ID_PNG)
    {
        askSavePng();
        return;
    }
    if (id == ID_WAV)
        askSaveWav();
    if (id == ID_FOLLOW && m_live && !m_follow)
    {
        followLive();
        return;
    }
    if (id == ID_PAUSE && m_live)
    {
        // Pausing holds back the display alone: OnRefreshTimer returns early, while
        // OnTriggerLogEvent goes on adding times. They show up on the first tick after resuming.
        m_paused = !m_paused;
        m_pauseButton->setLabel(m_paused ? "Resume" : "Pause");
        m_pauseButton->refresh();
    }
    if (id == ID_CLOSE)
    {
        // The manager gets the close command while the window still stands, because the destructor
        // deletes it. Destroy comes last, and the handler returns without touching the window
        // again.
        if (m_manager != nullptr)
            m_manager->handleCommand(TriggerLogManager::CMD_CLOSE);
        m_refreshTimer.Stop();
        Destroy();
        return;
    }
    if (id == ID_HELP)
    {
        toggleHelp();
        focusKeys();
    }
    if (id == ID_SETTINGS)
    {
        editSettings();
        return;
    }
    event.Skip();
}

void TriggerLogGraph::askSavePng()
{
    wxFileDialog dialog(this, "Save screenshot", m_fileDirectory, wxEmptyString, "PNG files (*.png)|*.png",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    const wxString path = FileDialogPath::ask(dialog);
    if (!path.empty())
    {
        wxString error;
        if (!saveChartPng(path, error))
            wxMessageBox(error, "Error", wxOK | wxICON_ERROR, this);
    }
}

void TriggerLogGraph::askSaveWav()
{
    wxFileDialog dialog(this, "Save WAV file", m_fileDirectory, wxEmptyString,
                        "WAV files (*.wav)|*.wav|RAW audio (*.raw)|*.raw|All files (*.*)|*.*",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    const wxString path = FileDialogPath::ask(dialog);
    if (!path.empty())
        startAudioExport(path);
}

// The view jumps to the newest data and keeps its width while it follows.
void TriggerLogGraph::followLive()
{
    m_follow = true;
    // The width has to be read before the end of the view is moved.
    m_followWidth = m_viewEnd - m_viewStart;
    m_viewEnd = m_totalTime;
    m_viewStart = m_totalTime - m_followWidth;
    // A record shorter than the view starts at the left edge and fills it up: a total of 300 with
    // a width of 800 would start at -500, so the view becomes 0 to 800.
    if (m_viewStart < 0)
    {
        m_viewStart = 0;
        m_viewEnd = m_followWidth;
    }
    m_needsRedraw = true;
    Refresh(false);
}

// The colours dialog; applied or saved colours show at once.
void TriggerLogGraph::editSettings()
{
    auto* dialog = new TriggerLogGraphSettings(this);
    const int result = dialog->ShowModal();
    bool apply = result == TriggerLogGraphSettings::ID_APPLY_CLOSE_BUTTON;
    if (result == TriggerLogGraphSettings::ID_SAVE_CLOSE_BUTTON)
    {
        saveColors();
        apply = true;
    }
    // The window paints from its own copies of the colours, so the shared ones must be copied over
    // before they show. Any other way out of the dialog leaves the copies as they are.
    if (apply)
    {
        m_backgroundColour = TriggerLogGraphColors::backgroundColor;
        m_scopeColour = TriggerLogGraphColors::scopeColor;
        m_textColour = TriggerLogGraphColors::textColor;
        m_needsRedraw = true;
        Refresh(false);
    }
    dialog->Destroy();
}

wxString TriggerLogGraph::getStatisticsText() const
{
    return m_statisticsText;
}

wxString TriggerLogGraph::getTotalTimeText() const
{
    return m_totalTimeText;
}

wxString TriggerLogGraph::getCommText() const
{
    return m_commText;
}

// Builds the text from the log's frame counts and its number of raw bytes. Without a log, the
// earlier text stays.
void TriggerLogGraph::updateStatistics()
{
    if (m_triggerLog == nullptr)
        return;
    std::map<int, int>& counts = m_triggerLog->m_frameCounts;
    wxString text = "Statistics\n";
    text += wxString::Format("Total number of received bytes: %d\n", static_cast<int>(m_triggerLog->m_rawBytes.size()));
    if (counts.empty())
        text += "No statistics available";
    else
    {
        int total = 0, other = 0;
        for (const auto& entry : counts)
        {
            total += entry.second;
            if (entry.first != 1 && entry.first != 2 && entry.first != 32 && entry.first != 258 && entry.first != 259)
                other += entry.second;
        }
        // As the texts below label them: 1 is primary only, 2 primary with secondary, 32 real-time
        // data, 257 unsupported, 258 small-sized and 259 a CRC error. Indexing adds a zero entry
        // to the log's own map for a missing key, so the empty check and the loop have to come
        // first.
        const int c1 = counts[1], c2 = counts[2], c258 = counts[258], c259 = counts[259], c32 = counts[32],
                  c257 = counts[257];
        // Without a trigger frame there is nothing to divide by, so this text has no percentages.
        // Otherwise the shares are of the trigger frames alone: 30 primary-only and 10 with
        // secondary give 75% and 25%, however many other frames came.
        if (c1 + c2 < 1)
        {
            text += wxString::Format("Total number of frames: %d\n", total);
            text += wxString::Format("Number of real-time data frames: %d\n", c32);
            text += wxString::Format("Small-sized frames: %d, other frames: %d\n", c258, other);
            text += wxString::Format("Frames with CRC-error: %d, unsupported frames: %d", c259, c257);
        }
        else
        {
            const double p1 = c1 * 100.0 / (c1 + c2), p2 = c2 * 100.0 / (c1 + c2);
            text += wxString::Format("Total number of frames: %d\n", total);
            text += wxString::Format("Primary only frame: %d (%.0f%%), primary + secondary trigger frame: %d (%.0f%%)\n",
                                     c1, p1, c2, p2);
            text += wxString::Format("Unsupported frames: %d, small sized frames: %d\n", c257, c258);
            text += wxString::Format("Frames with CRC-error:%d, RT frames=%d, other frames: %d\n", c259, c32, other);
        }
    }
    m_statisticsText = text;
    setLabelText(m_statisticsLabel, text, m_textColour, 12);
}

void TriggerLogGraph::OnTriggerLogEvent(TriggerLogEvent& event)
{
    // Only collects the times. Drawing is left to OnRefreshTimer, so the rate of repaints does not
    // rise with the rate of frames.
    event.getFrame().appendTimes(m_eventTimes, m_tickOffset, m_lastTick);
    // A frame that got through shows that the link works again, so the blinking message is taken
    // down without waiting for an event to say so.
    if (m_commError)
    {
        m_commError = false;
        m_blinkTimer.Stop();
        m_commText.clear();
        setLabelText(m_commLabel, wxEmptyString, kCommColour, 12);
    }
}

// Brings the display up to date with what has arrived since the last tick: total time, statistics,
// view and scroll bar. A capture start must find this timer running, because incoming frames do
// not repaint by themselves.
void TriggerLogGraph::OnRefreshTimer(wxTimerEvent&)
{
    if (m_paused)
        return;
    // The total only grows here; resetView is what sets it back to 0. Each series is looked at,
    // since any of them may hold the newest event.
    for (const auto& entry : m_eventTimes)
        m_totalTime = std::max(m_totalTime, lastTime(entry.second));
    // Checked ahead of the total time, so the statistics also move when bytes arrive that yield no
    // trigger event.
    if (m_triggerLog != nullptr && static_cast<int>(m_triggerLog->m_rawBytes.size()) != m_lastByteCount)
    {
        updateStatistics();
        m_lastByteCount = static_cast<int>(m_triggerLog->m_rawBytes.size());
        Refresh(false);
    }
    if (m_totalTime == 0)
        return;
    m_totalTimeText = wxString::Format("Total time: %.2f", m_totalTime);
    setLabelText(m_totalTimeLabel, m_totalTimeText, m_textColour, 12);
    // A file, or a capture that has been stopped, gets one last update: the view is extended to
    // the end of the record and the timer stops. The start button sets it going again.
    if (!m_live)
    {
        m_viewEnd = m_totalTime;
        m_scrollCentre = static_cast<unsigned>(static_cast<long long>(m_viewStart + m_viewEnd) / 2);
        m_refreshTimer.Stop();
    }
    else if (m_follow)
    {
        m_viewEnd = m_totalTime;
        m_viewStart = m_totalTime - m_followWidth;
        if (m_viewStart < 0)
        {
            m_viewStart = 0;
            m_viewEnd = m_followWidth;
        }
        m_scrollCentre = static_cast<unsigned>(static_cast<long long>(m_viewStart + m_viewEnd) / 2);
    }
    m_needsRedraw = true;
    Refresh(false);
    if (m_live)
    {
        const int thumb = m_scrollBar->GetThumbSize();
        // While following, the bar is sent to its right end. With a total of 5000 and a view of
        // 800 that starts at 4200, this is 5000 - 800 / 800 = 4999. Otherwise the thumb is centred
        // on the present view.
        const int position = m_follow ? static_cast<int>(m_totalTime - (m_totalTime - m_viewStart) / m_followWidth)
                                      : static_cast<int>(m_scrollCentre) - thumb / 2;
        setScrollBar(position, static_cast<int>(m_followWidth), static_cast<int>(m_totalTime));
    }
}

void TriggerLogGraph::OnCaptureButton(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (m_manager == nullptr)
        return;
    if (id == ID_START)
    {
        // The old times go before the start command, so that none of them mix with the new
        // capture. m_live is set after this call, because resetView inside it sets the flag from
        // the manager.
        clearData();
        m_startButton->Enable(false);
        m_stopButton->Enable(true);
        m_resultButton->Enable(false);
        m_live = true;
        // A message left shown by the blinking would otherwise stay up for good.
        if (m_commError)
        {
            m_commError = false;
            m_blinkTimer.Stop();
            m_commText.clear();
            setLabelText(m_commLabel, wxEmptyString, kCommColour, 12);
        }
        m_manager->handleCommand(TriggerLogManager::CMD_START);
        // The timer has stopped itself if an earlier capture was ended or a file was shown.
        if (!m_refreshTimer.IsRunning())
            m_refreshTimer.Start(m_refreshInterval);
    }
    else if (id == ID_STOP)
    {
        m_startButton->Enable(true);
        m_stopButton->Enable(false);
        m_resultButton->Enable(true);
        // With both flags off, the next refresh tick makes its last update and stops the timer.
        m_follow = m_live = false;
        m_manager->handleCommand(TriggerLogManager::CMD_STOP);
        // The log gets its own copy of the converted times, so a later clearData in this window
        // does not take them away from it.
        if (m_triggerLog != nullptr)
            m_triggerLog->m_eventTimes = m_eventTimes;
    }
    else if (id == ID_RESULT)
        m_manager->handleCommand(TriggerLogManager::CMD_RESULTS);
}

void TriggerLogGraph::OnCommunicationEvent(CommunicationEvent& event)
{
    switch (event.GetId())
    {
    case CommunicationEvent::PORT_CLOSED:
        wxMessageBox("The communication port has been closed / the RS232/USB adapter\nhas been unplugged from the "
                     "PC.\nPlease plug-in the adapter then press the Stop button,\nthen the Start button to start "
                     "the logging again",
                     "Information", wxOK | wxICON_EXCLAMATION, this);
        break;
    case CommunicationEvent::COMMUNICATION_ERROR:
        // Only the flag and the timer are set here; the text first appears when OnBlinkTimer fires
        // a second later. An error that clears within that second shows nothing, and repeated
        // errors do not restart a running timer.
        m_commError = true;
        if (!m_blinkTimer.IsRunning())
            m_blinkTimer.Start(1000);
        break;
    // Ends the error display just as a received frame does in OnTriggerLogEvent.
    case CommunicationEvent::INVALID:
        m_commError = false;
        m_blinkTimer.Stop();
        m_commText.clear();
        setLabelText(m_commLabel, wxEmptyString, kCommColour, 12);
        Refresh(false);
        break;
    default:
        break;
    }
}

void TriggerLogGraph::OnBlinkTimer(wxTimerEvent&)
{
    // A tick already on its way when the error was cleared must not bring the message back.
    if (!m_commError)
        return;
    if (g_blinkPhase)
    {
        g_blinkPhase = false;
        m_commText.clear();
    }
    else
    {
        m_commText = kCommErrorText;
        g_blinkPhase = true;
    }
    setLabelText(m_commLabel, m_commText, kCommColour, 12);
    Refresh(false);
}

void TriggerLogGraph::OnClose(wxCloseEvent&)
{
    // The same order as for the close button: the manager is told first, since the destructor
    // deletes it, and Destroy comes last. The event is not vetoed, so a close request ends the
    // window even during a capture.
    if (m_manager != nullptr)
        m_manager->handleCommand(TriggerLogManager::CMD_CLOSE);
    m_refreshTimer.Stop();
    Destroy();
}
