/*
 * Builds a row of buttons from a set of flags, passes their clicks to the controller and shows a
 * line of text below. Create() registers the panel with the data manager, whose refreshes arrive
 * in update(); that sets the buttons first and then calls the listeners. Clicks arrive in
 * OnButton(), where Send and Burn go to a runner if one is set. Refresh is switched off for the
 * length of a read and comes back through update() or, failing that, a timer. The notice is
 * created on first need, and the panel is laid out anew only when its size has to change.
 */
#include "tuning/editors/StaticControlPanel.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "tuning/editors/StaticViewersController.h"
#include "foundation/common/FileDialogPath.h"
#include "shell/gui/WrappedLine.h"
#include "ecudata/staticdata/STDataMgrBase.h"

#include <wx/button.h>
#include <wx/colour.h>
#include <wx/filedlg.h>
#include <wx/font.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/wrapsizer.h>

#include <vector>

namespace
{
// The flag serves as the bit tested in the set of flags and as the window id that FindWindow() and
// the event table use. A null tooltip sets none; exactFit keeps the button as narrow as its label.
struct ButtonDesc
{
    int flag;
    const char* label;
    const char* tooltip;
    bool exactFit;
};

// The order in which the buttons stand.
const ButtonDesc kButtons[] = {
    {StaticControlPanel::BUTTON_REFRESH, "Refresh", "Read data from ECU\nHotkey: Alt-R", true},
    {StaticControlPanel::BUTTON_SEND, "Send", "Send data to ECU\nHotkey: Alt-W", true},
    {StaticControlPanel::BUTTON_BURN, "Burn", "Burn data to ECU\nHotkey: Alt-B", true},
    {StaticControlPanel::BUTTON_REMAP, "Remap", nullptr, false},
    {StaticControlPanel::BUTTON_MAPPER, "Remap", nullptr, false},
    {StaticControlPanel::BUTTON_IMPORT, "Import", nullptr, true},
    {StaticControlPanel::BUTTON_EXPORT, "Export", nullptr, false},
    {StaticControlPanel::BUTTON_START_CAL, "Start Cal.", nullptr, false},
    {StaticControlPanel::BUTTON_STOP_CAL, "Stop Cal.", nullptr, false},
    {StaticControlPanel::BUTTON_PREVIOUS, "<", nullptr, true},
    {StaticControlPanel::BUTTON_NEXT, ">", nullptr, true},
    {StaticControlPanel::BUTTON_CLOSE, "Close", nullptr, true},
};

bool sameColour(const wxColour& a, const wxColour& b)
{
    return a.Red() == b.Red() && a.Green() == b.Green() && a.Blue() == b.Blue() && a.Alpha() == b.Alpha();
}
}

// The range relies on BUTTON_REFRESH being the lowest id and BUTTON_NEXT the highest. A button
// added above 2048 would never reach OnButton() unless the range grew with it.
wxBEGIN_EVENT_TABLE(StaticControlPanel, wxPanel)
    EVT_COMMAND_RANGE(StaticControlPanel::BUTTON_REFRESH, StaticControlPanel::BUTTON_NEXT, wxEVT_BUTTON,
                      StaticControlPanel::OnButton)
wxEND_EVENT_TABLE()

StaticControlPanel::StaticControlPanel(wxWindow* parent, StaticViewersController* controller, STDataMgrBase* dataMgr,
                                       int flags, wxWindowID id, const wxPoint& position, const wxSize& size,
                                       long style)
{
    Create(parent, controller, dataMgr, flags, id, position, size, style);
}

StaticControlPanel::~StaticControlPanel()
{
    m_refreshTimer.Stop();
    detachFromDataMgr();
}

bool StaticControlPanel::Create(wxWindow* parent, StaticViewersController* controller, STDataMgrBase* dataMgr,
                                int flags, wxWindowID id, const wxPoint& position, const wxSize& size, long style)
{
    m_controller = controller;
    // SetOwner() gives the timer its id, so it has to come before the Bind() that reads it.
    m_refreshTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &StaticControlPanel::OnRefreshTimeout, this, m_refreshTimer.GetId());
    if (dataMgr)
        dataMgr->registerViewer(this);
    wxPanel::Create(parent, id, position, size, style, wxPanelNameStr);
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_buttonRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(m_buttonRow, 0, wxEXPAND);
    SetSizer(column);
    // Needs the controller and m_buttonRow already set: the row is filled here, and Previous and
    // Next ask the controller whether they may be pressed.
    createButtons(flags);
    SetInitialSize(wxDefaultSize);
    return true;
}

void StaticControlPanel::createButtons(int flags)
{
    wxSizer* sizer = m_buttonRow;
    for (const ButtonDesc& desc : kButtons)
    {
        // Flags of 7, that is 1 + 2 + 4, give Refresh, Send and Burn; 23 adds Close.
        if ((flags & desc.flag) == 0)
            continue;
        // The spacer takes the free width and pushes what follows to the right. With both Previous
        // and Close there are two spacers, which share that width.
        if (desc.flag == BUTTON_PREVIOUS || desc.flag == BUTTON_CLOSE)
            sizer->AddStretchSpacer();
        auto* button = new wxButton(this, desc.flag, desc.label);
        if (desc.tooltip)
            button->SetToolTip(desc.tooltip);
        if (desc.exactFit)
            button->SetWindowStyle(button->GetWindowStyle() | wxBU_EXACTFIT);
        // The highlight is judged by the background colour; the theme's own colour of a new
        // button need not be the face colour, and a first "on" would then be taken as done.
        if (desc.flag == BUTTON_SEND || desc.flag == BUTTON_BURN)
            button->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
        sizer->Add(button, 0, 0, 0);
        if (desc.flag == BUTTON_PREVIOUS)
            button->Enable(m_controller && m_controller->hasPreviousDialog());
        else if (desc.flag == BUTTON_NEXT)
            button->Enable(m_controller && m_controller->hasNextDialog());
    }
    sizer->Add(10, 10);
    GetSizer()->SetSizeHints(this);
}

// The presence listener needs a data manager to ask; the refresh listener runs without one too. It
// comes last, so what it shows goes with buttons already up to date.
void StaticControlPanel::update()
{
    updateButtons();
    if (m_presenceListener && m_dataMgr)
        m_presenceListener(m_dataMgr->hasConfiguration());
    if (m_refreshListener)
        m_refreshListener();
}

void StaticControlPanel::updateButtons()
{
    // Any call counts as the end of a pending read: the timer is stopped and Refresh comes back
    // on.
    m_refreshTimer.Stop();
    enableButton(BUTTON_REFRESH, true);
    if (m_dataMgr && m_dataMgr->isConnected() && m_dataMgr->isOnline())
    {
        enableSendBurn(true);
        const bool toSend = !m_dataMgr->getChangedCells().empty();
        setButtonHighlight(BUTTON_SEND, toSend);
        // Unsent cells turn both buttons red. Once they are sent and only sent marks remain, Send
        // goes plain and Burn stays red.
        setButtonHighlight(BUTTON_BURN, toSend || !m_dataMgr->getSentCells().empty());
    }
    else
    {
        enableSendBurn(false);
        setButtonHighlight(BUTTON_SEND, false);
        setButtonHighlight(BUTTON_BURN, false);
    }
}

void StaticControlPanel::createNotice(int lines)
{
    // Under the buttons, as wide as the row: beside them a longer outcome pushed them aside
    // and widened the window.
    m_notice = new WrappedLine(this, lines);
    GetSizer()->Add(m_notice, 0, wxEXPAND | wxALL, FromDIP(6));
}

// A line that already exists is kept and the number of lines then not used, so a second notice on
// the same panel takes over the first one's line. Nothing here gives the room back.
void StaticControlPanel::holdNoticeRoom(int lines)
{
    if (m_notice == nullptr)
        createNotice(lines);
    m_noticeRoomHeld = true;
    m_notice->Show();
    GetSizer()->Layout();
    SetInitialSize(wxDefaultSize);
}

void StaticControlPanel::showNotice(const wxString& text)
{
    if (m_notice == nullptr)
    {
        if (text.empty())
            return;
        createNotice(0);
        // Hidden at first, so that the comparison below sees it go from hidden to shown and lays
        // out the panel even if setText() reports no growth.
        m_notice->Hide();
    }
    const bool grew = m_notice->setText(text);
    const bool shown = m_noticeRoomHeld || !text.empty();
    // Only a line that comes, goes or needs more room changes the panel's size.
    if (!grew && shown == m_notice->IsShown())
        return;
    m_notice->Show(shown);
    GetSizer()->Layout();
    SetInitialSize(wxDefaultSize);
}

// IsShown() is the line's own flag, so the text is still returned while the panel or a window
// above it is hidden.
wxString StaticControlPanel::getNotice() const
{
    return m_notice != nullptr && m_notice->IsShown() ? m_notice->getText() : wxString();
}

void StaticControlPanel::wrapButtons()
{
    struct Entry
    {
        wxWindow* window;
        wxSize spacer;
        int proportion;
        int flag;
        int border;
    };
    // Clear() destroys the sizer items, so their settings are copied out first. Its false argument
    // keeps the button windows alive, and clearing frees them from the old sizer so that the new
    // one can take them.
    std::vector<Entry> entries;
    for (const wxSizerItem* item : m_buttonRow->GetChildren())
        entries.push_back({item->GetWindow(), item->IsSpacer() ? item->GetSpacer() : wxSize(), item->GetProportion(),
                           item->GetFlag(), item->GetBorder()});
    m_buttonRow->Clear(false);
    // No stretched last item: a button would widen to the end of its line.
    auto* lines = new wxWrapSizer(wxHORIZONTAL, wxREMOVE_LEADING_SPACES);
    lines->SetContainingWindow(this);
    for (const Entry& entry : entries)
        if (entry.window != nullptr)
            lines->Add(entry.window, entry.proportion, entry.flag, entry.border);
        else
            lines->Add(entry.spacer.x, entry.spacer.y, entry.proportion, entry.flag, entry.border);
    // The old row goes with its place.
    GetSizer()->Replace(m_buttonRow, lines);
    // Replace() deletes the old sizer, so a pointer taken from getButtonRow() before this call
    // must not be used again.
    m_buttonRow = lines;
    // The minimum set while building is the width of the whole row in one line; left in place it
    // would keep the panel from getting narrow enough to wrap.
    SetMinSize(wxDefaultSize);
}

// An id without a button is passed over, so callers need not know which flags the panel was built
// with.
void StaticControlPanel::enableButton(int id, bool enable)
{
    if (wxWindow* button = FindWindow(id))
        button->Enable(enable);
}

void StaticControlPanel::enableSendBurn(bool enable)
{
    enableButton(BUTTON_SEND, enable);
    enableButton(BUTTON_BURN, enable);
}

void StaticControlPanel::setButtonHighlight(int id, bool on)
{
    // updateButtons() may have switched Send and Burn on just before; while the panel or a parent
    // is disabled they go off again.
    if (!IsEnabled())
        enableSendBurn(false);
    wxWindow* button = FindWindow(id);
    if (!button)
        return;
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // The button's colour is the only record of its state. Leaving when it already fits spares a
    // new font and a repaint at every refresh of the data manager.
    const bool highlighted = !sameColour(button->GetBackgroundColour(), face);
    if (highlighted == on)
        return;
    wxFont font = button->GetFont();
    if (on)
    {
        button->SetBackgroundColour(*wxRED);
        font.SetWeight(wxFONTWEIGHT_BOLD);
    }
    else
    {
        button->SetBackgroundColour(face);
        font.SetWeight(wxFONTWEIGHT_NORMAL);
    }
    button->SetFont(font);
    Refresh();
}

void StaticControlPanel::OnRefreshTimeout(wxTimerEvent& /*event*/)
{
    // An enabled button means the read has already been settled, so there is nothing to undo or
    // log.
    wxWindow* refresh = FindWindow(BUTTON_REFRESH);
    if (!refresh || refresh->IsEnabled())
        return;
    Logger::logMessage(0, "%s in line:%d no refresh after the read: Refresh enabled again", __PRETTY_FUNCTION__,
                       __LINE__);
    refresh->Enable(true);
}

void StaticControlPanel::OnButton(wxCommandEvent& event)
{
    // Close needs only the parent window and works without a controller. The cases below may use
    // m_controller unchecked because of this test.
    if (!m_controller && event.GetId() != BUTTON_CLOSE)
        return;
    switch (event.GetId())
    {
    case BUTTON_REFRESH:
        // The question about unsent values before the button waits for the read: kept, they
        // leave no read to wait for.
        if (!m_controller->settleBeforeRead())
            break;
        // Button and timer are set before the read starts. Should refresh() bring update() within
        // the call, that stops the timer and enables the button; in the other order the button
        // would stay off until the timeout, 15 seconds by default.
        enableButton(BUTTON_REFRESH, false);
        m_refreshTimer.StartOnce(m_refreshTimeoutMs);
        m_controller->refresh();
        break;
    case BUTTON_SEND:
    case BUTTON_BURN:
        // A runner takes over the whole press, so the outcome listener is not told as well.
        if (m_sendBurnRunner)
        {
            m_sendBurnRunner(event.GetId());
            break;
        }
        if (event.GetId() == BUTTON_SEND)
            m_controller->send();
        else
            m_controller->burn();
        if (m_outcomeListener)
            m_outcomeListener(event.GetId());
        break;
    case BUTTON_REMAP:
        m_controller->remap();
        break;
    case BUTTON_MAPPER:
        m_controller->openMapper();
        break;
    case BUTTON_IMPORT:
    {
        wxFileDialog dialog(this, "Choose a file", DirHelper::getDir(DirHelper::DIR_ECU), wxString(),
                            m_controller->getImportWildcard(), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        const wxString path = FileDialogPath::ask(dialog);
        // An empty path means no file was chosen, and the controller is not called.
        if (!path.empty())
            m_controller->importFromFile(path);
        break;
    }
    case BUTTON_START_CAL:
        Logger::logMessage(0, "%s", "StaticControlPanel::OnButton() Start Clalibration()");
        m_controller->startCalibration();
        break;
    case BUTTON_STOP_CAL:
        m_controller->stopCalibration();
        break;
    case BUTTON_PREVIOUS:
        m_controller->previousDialog();
        break;
    case BUTTON_NEXT:
        m_controller->nextDialog();
        break;
    case BUTTON_CLOSE:
        Logger::logMessage(0, "%s in line:%d ", __PRETTY_FUNCTION__, __LINE__);
        // Without force the parent gets a close event it may veto, for instance to ask about
        // unsaved values.
        if (wxWindow* parent = GetParent())
            parent->Close(false);
        break;
    default:
        break;
    }
}
