#include "tuning/editors/UserDialogFrameBase.h"

#include "foundation/common/FunctionTimeLogger.h"
#include "foundation/common/Logger.h"
#include "tuning/editors/DialogsLayoutManager.h"
#include "tuning/editors/SendBurnNotice.h"
#include "tuning/editors/StaticControlPanel.h"
#include "tuning/editors/StaticViewersController.h"
#include "shell/gui/HelpHelper.h"
#include "toolkit/bitmapcanvas/ProgramIcon.h"
#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "shell/gui/UserDialogStepIF.h"

#include <wx/event.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <exception>

namespace
{
const int kControlPanelId = StaticControlPanel::BUTTON_NEXT * 2; // a button's id would make the row find itself

// The first button row among the window's descendants.
StaticControlPanel* rowWithin(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* row = dynamic_cast<StaticControlPanel*>(child))
            return row;
        if (StaticControlPanel* row = rowWithin(child))
            return row;
    }
    return nullptr;
}

// Rows that the grid's items reach, whether or not it has been laid out yet.
int gridRows(wxGridBagSizer& grid)
{
    int rows = 0;
    for (wxSizerItem* item : grid.GetChildren())
    {
        int row = 0;
        int column = 0;
        static_cast<wxGBSizerItem*>(item)->GetEndPos(row, column);
        rows = std::max(rows, row + 1);
    }
    return rows;
}
}

wxBEGIN_EVENT_TABLE(UserDialogFrameBase, wxFrame)
    EVT_CLOSE(UserDialogFrameBase::OnClose)
    EVT_ACTIVATE(UserDialogFrameBase::OnActivate)
wxEND_EVENT_TABLE()

int UserDialogFrameBase::controlPanelId()
{
    return kControlPanelId;
}

UserDialogFrameBase::UserDialogFrameBase(wxWindow* parent, ConfigValidator* validator,
                                         DialogsLayoutManager* layoutMgr)
    : wxFrame(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT),
      m_configValidator(validator), m_layoutMgr(layoutMgr)
{
    SetSizer(new wxBoxSizer(wxVERTICAL));
    SetDropTarget(new FileDropTarget<UserDialogFrameBase>(this));
}

UserDialogFrameBase::~UserDialogFrameBase()
{
    storeLayout();
}

void UserDialogFrameBase::closeNow()
{
    if (m_sendBurnNotice)
        m_sendBurnNotice->leave();
    if (m_stViewersCtrl)
        m_stViewersCtrl->detachViewers();
    delete this;
}

void UserDialogFrameBase::storeLayout()
{
    if (!m_layoutMgr)
        return;
    // A frame goes whether or not its layout could be kept; nothing may leave a destructor.
    try
    {
        const wxPoint position = GetPosition();
        // The inside, not the outside: a frame closed by the window manager is gone from the
        // screen before it is deleted, and its outside then no longer counts the manager's
        // frame, so it would open smaller at every such close.
        const wxSize size = GetClientSize();
        m_layoutMgr->saveLayout(GetTitle(), position.x, position.y, size.GetWidth(), size.GetHeight(), IsMaximized());
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "%s in line:%d layout of %s not stored: %s", __PRETTY_FUNCTION__, __LINE__,
                           GetTitle(), e.GetMessage());
    }
    catch (const std::exception& e)
    {
        Logger::logMessage(0, "%s in line:%d layout of %s not stored: %s", __PRETTY_FUNCTION__, __LINE__,
                           GetTitle(), e.what());
    }
    catch (...)
    {
        Logger::logMessage(0, "%s in line:%d layout of %s not stored", __PRETTY_FUNCTION__, __LINE__, GetTitle());
    }
}

void UserDialogFrameBase::addControlPanel(StaticViewersController* controller, int buttons)
{
    Logger::logMessage(0, "%s in line:%d ", "void UserDialogFrameBase::addControlPanel()", 81);
    m_stViewersCtrl = controller;
    auto* panel = new StaticControlPanel(this, controller, controller ? controller->getDataMgr() : nullptr, buttons,
                                         kControlPanelId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_controlPanel = panel;
    GetSizer()->Add(panel, 0, wxEXPAND, 0);
    panel->setPresenceListener([this](bool hasConfiguration) { showConfiguration(hasConfiguration); });
    panel->update();
}

void UserDialogFrameBase::tellSendBurnInRow()
{
    if (m_sendBurnNotice)
        return;
    auto* row = dynamic_cast<StaticControlPanel*>(m_controlPanel);
    if (row == nullptr)
        row = rowWithin(this);
    if (row != nullptr)
        tellSendBurnIn(row);
}

void UserDialogFrameBase::tellSendBurnIn(StaticControlPanel* panel)
{
    m_sendBurnNotice = std::make_unique<SendBurnNotice>(*panel, GetTitle());
    // The line's room, held from now on, is part of what the frame is fitted to.
    growParentsFor(panel);
    m_sendBurnNotice->setShown([this, panel]() {
        growParentsFor(panel);
        fitToNotice();
    });
    panel->setSendBurnRunner([this, panel](int button) {
        // A row built into the content has a controller of its own, which the frame may lack.
        if (StaticViewersController* own = panel->getController())
        {
            m_sendBurnNotice->setTitle(GetTitle());
            m_sendBurnNotice->run(button, *own);
        }
    });
}

void UserDialogFrameBase::growParentsFor(wxWindow* row)
{
    // A row inside the dialog's own content: the panels between it and the frame hold the
    // size they had before the line, which would leave its second line under their edge.
    for (wxWindow* w = row->GetParent(); w != nullptr && w != this; w = w->GetParent())
    {
        const wxSize least = w->GetMinSize();
        const wxSize needed = w->GetSizer() != nullptr ? w->GetSizer()->CalcMin() : least;
        if (least.IsFullySpecified() && (needed.x > least.x || needed.y > least.y))
            w->SetMinSize(wxSize(std::max(least.x, needed.x), std::max(least.y, needed.y)));
    }
}

void UserDialogFrameBase::setFieldLabels(SymbolMgr* symbols, std::vector<std::pair<wxString, wxString>> labels)
{
    if (m_sendBurnNotice)
        m_sendBurnNotice->setLabels(symbols, std::move(labels));
}

void UserDialogFrameBase::sendOrBurn(int button)
{
    if (!m_stViewersCtrl)
        return;
    if (!m_sendBurnNotice)
    {
        if (button == StaticControlPanel::BUTTON_BURN)
            m_stViewersCtrl->burn();
        else
            m_stViewersCtrl->send();
        return;
    }
    m_sendBurnNotice->setTitle(GetTitle());
    m_sendBurnNotice->run(button, *m_stViewersCtrl);
}

void UserDialogFrameBase::fitToNotice()
{
    // The line may need more room than the row had; the frame grows, never shrinks, for it.
    Layout();
    const wxSize fitting = GetSizer()->ComputeFittingWindowSize(this);
    const wxSize now = GetSize();
    const wxRect screen = ScreenFit::workArea(this);
    const wxSize wanted(std::max(now.x, std::min(fitting.x, screen.width)),
                        std::max(now.y, std::min(fitting.y, screen.height)));
    if (wanted != now)
        SetSize(wanted);
}

void UserDialogFrameBase::showConfiguration(bool present)
{
    auto* panel = dynamic_cast<StaticControlPanel*>(m_controlPanel);
    if (panel == nullptr || m_showsNoConfiguration == !present)
        return;
    m_showsNoConfiguration = !present;
    // The frame keeps the size of the content it hides, as the least it can be, until the
    // content returns: fitted to the notice alone, it would lay the returning content out in
    // a sliver (a scrolled page without room for its bar) until it had grown again.
    if (!present)
    {
        m_leastWithContent = GetMinSize();
        const wxSize content = GetSizer()->ComputeFittingWindowSize(this);
        const wxRect screen = ScreenFit::workArea(this);
        SetMinSize(wxSize(std::min(std::max(content.x, m_leastWithContent.x), screen.width),
                          std::min(std::max(content.y, m_leastWithContent.y), screen.height)));
    }
    // The content's values are zeros then: the notice in the button row stands for them.
    for (wxSizerItem* item : GetSizer()->GetChildren())
        if (item->GetWindow() != m_controlPanel)
            item->Show(present);
    panel->showNotice(present ? wxString() : noConfigurationText());
    if (present)
        SetMinSize(m_leastWithContent);
    Layout();
    // A frame placed while only the notice showed is too small for the content that returns.
    if (present)
    {
        const wxSize fitting = GetSizer()->ComputeFittingWindowSize(this);
        const wxSize now = GetSize();
        if (now.x < fitting.x || now.y < fitting.y)
            SetSize(wxSize(std::max(now.x, fitting.x), std::max(now.y, fitting.y)));
    }
}

wxString UserDialogFrameBase::noConfigurationText()
{
    return "No configuration is loaded: the input holds none.\nConnect the ECU or open a configuration file.";
}

void UserDialogFrameBase::setController(StaticViewersController* controller)
{
    m_stViewersCtrl = controller;
    if (auto* panel = dynamic_cast<StaticControlPanel*>(m_controlPanel))
        panel->setController(controller);
}

bool UserDialogFrameBase::restoreLayout(const wxString& title)
{
    if (!m_layoutMgr)
        return false;
    wxPoint position = wxDefaultPosition;
    wxSize size = wxDefaultSize;
    bool maximized = false;
    try
    {
        if (!m_layoutMgr->loadLayout(title, position, size, maximized))
            return false;
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "%s in line:%d layout of %s not read: %s", __PRETTY_FUNCTION__, __LINE__, title,
                           e.GetMessage());
        return false;
    }

    // A laid-out dialog stored lower than its rows need would open cut off.
    wxSizer* sizer = GetSizer();
    if (sizer && !sizer->GetChildren().empty())
    {
        wxSizerItem* first = sizer->GetItem(size_t(0));
        wxWindow* content = first ? first->GetWindow() : nullptr;
        auto* grid = content ? dynamic_cast<wxGridBagSizer*>(content->GetSizer()) : nullptr;
        if (grid && gridRows(*grid) * 25.39 * 0.7 > size.GetHeight())
            size = wxDefaultSize;
    }

    // A frame stored smaller than its content, shrunk by hand or stored by an older layout,
    // would hide rows: it opens at least as large as a first opening fits it.
    if (size != wxDefaultSize && sizer)
    {
        const wxSize fitting = sizer->ComputeFittingClientSize(this);
        size.SetWidth(std::max(size.GetWidth(), fitting.GetWidth()));
        size.SetHeight(std::max(size.GetHeight(), fitting.GetHeight()));
    }

    Move(position);
    if (size == wxDefaultSize)
        SetInitialSize(wxDefaultSize);
    else
        SetClientSize(size);
    Maximize(maximized);
    return true;
}

void UserDialogFrameBase::placeAndShow(const wxString& title)
{
    if (!restoreLayout(title))
    {
        SetInitialSize(wxDefaultSize);
        CentreOnScreen(wxBOTH);
    }
    showFrame(title);
}

void UserDialogFrameBase::showFrame(const wxString& title)
{
    ProgramIcon::apply(this);
    SetTitle(title);
    connectKeys(this);
    // Sized smaller than its content, by hand or by code, the frame would squeeze its controls
    // below what they show: its content is the least it can be, as far as the screen holds it.
    wxSizer* sizer = GetSizer();
    if (sizer && !sizer->GetChildren().empty())
    {
        const wxSize content = sizer->ComputeFittingWindowSize(this);
        const wxSize least = GetMinSize();
        const wxRect screen = ScreenFit::workArea(this);
        SetMinSize(wxSize(std::min(std::max(content.x, least.x), screen.width),
                          std::min(std::max(content.y, least.y), screen.height)));
    }
    Show();
}

void UserDialogFrameBase::connectKeys(wxWindow* window)
{
    window->Bind(wxEVT_KEY_DOWN, &UserDialogFrameBase::OnKeyDown, this);
    window->Bind(wxEVT_KEY_UP, &UserDialogFrameBase::OnKeyUp, this);
    for (wxWindow* child : window->GetChildren())
        connectKeys(child);
}

void UserDialogFrameBase::updateHelp()
{
    if (m_stViewersCtrl && HelpHelper::isContextHelpShown())
        m_stViewersCtrl->showHelp();
}

void UserDialogFrameBase::restoreAndFocus()
{
    Maximize(false);
    SetFocus();
}

bool UserDialogFrameBase::Destroy()
{
    if (m_sendBurnNotice)
        m_sendBurnNotice->leave();
    if (m_stViewersCtrl)
        m_stViewersCtrl->detachViewers();
    return wxFrame::Destroy();
}

void UserDialogFrameBase::OnClose(wxCloseEvent& event)
{
    Logger::logMessage(0, "%s in line:%d m_stViewersCtrl: %p", "void UserDialogFrameBase::OnClose()", 280,
                       static_cast<void*>(m_stViewersCtrl));
    // Close box, Escape and Close alike: changed values not sent are not dropped unasked.
    if (event.CanVeto() && m_stViewersCtrl && !m_stViewersCtrl->settleUnsentEdits())
    {
        event.Veto();
        return;
    }
    if (m_stViewersCtrl)
    {
        UserDialogStepIF* udMgr = m_stViewersCtrl->getDialogManager();
        Logger::logMessage(0, "%s in line:%d udMgr: %p", "void UserDialogFrameBase::OnClose()", 285,
                           static_cast<void*>(udMgr));
        if (udMgr)
            udMgr->unActivate(m_menuId);
    }
    event.Skip();
}

void UserDialogFrameBase::OnActivate(wxActivateEvent& event)
{
    FunctionTimeLogger timer("OnActivate", false);
    Logger::log(Logger::LEVEL_MESSAGE, "UserDialogFrameBase::OnActivate()");
    event.Skip();
}

void UserDialogFrameBase::OnKeyDown(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (code == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE)
    {
        // As its close box: what was typed and not sent goes with the window. Sending the focus
        // to the main window instead left the keys that followed acting there.
        Close(false);
        return;
    }
    if (code == WXK_PAGEUP || code == WXK_PAGEDOWN)
        return; // acted on at release, so holding the key does not run through the dialogs
    if (code == WXK_F1)
    {
        if (m_stViewersCtrl)
            m_stViewersCtrl->showHelp();
        event.Skip();
        return;
    }
    if (code == 'G')
    {
        if (m_stViewersCtrl)
            m_stViewersCtrl->openLinkedView();
        return;
    }
    if (event.AltDown() && (code == 'R' || code == 'W' || code == 'B'))
    {
        if (m_stViewersCtrl)
        {
            if (code == 'R')
                m_stViewersCtrl->refresh();
            else
                sendOrBurn(code == 'W' ? StaticControlPanel::BUTTON_SEND : StaticControlPanel::BUTTON_BURN);
        }
        return;
    }
    if (event.AltDown() && code == 'C')
    {
        Close(false);
        return;
    }
    event.Skip();
}

void UserDialogFrameBase::OnKeyUp(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (code == WXK_PAGEUP || code == WXK_PAGEDOWN)
    {
        if (m_stViewersCtrl)
        {
            if (code == WXK_PAGEUP)
                m_stViewersCtrl->previousDialog();
            else
                m_stViewersCtrl->nextDialog();
        }
        return;
    }
    event.Skip();
}

bool UserDialogFrameBase::OnDropFiles(const wxArrayString& filenames)
{
    if (!m_stViewersCtrl)
    {
        Logger::logMessage(0, "%s", "UserDialogFrameBase::OnDropFiles() - m_stViewersCtrl is NULL");
        return false;
    }
    return m_stViewersCtrl->openDroppedFile(filenames);
}
