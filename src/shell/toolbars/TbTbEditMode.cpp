#include "shell/toolbars/TbTbEditMode.h"

#include "foundation/common/Logger.h"
#include "viewers/widgets/ToolbarCode.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbEditMode, QuorToolBarToolBase);

TbTbEditMode::TbTbEditMode(int toolId) : QuorToolBarToolBase(toolId), m_blinkTimer(this)
{
    addStateFiles(STATE_ON, "tbEditMode48-on.png");
    addStateFiles(STATE_ON_BLINK, "tbEditMode48-on-w.png");
    addStateFiles(STATE_OFF, "tbEditMode48-off.png");
    Bind(wxEVT_TIMER, &TbTbEditMode::onBlinkTimer, this);
}

TbTbEditMode::~TbTbEditMode()
{
    Unbind(wxEVT_TIMER, &TbTbEditMode::onBlinkTimer, this);
    m_blinkTimer.Stop();
    if (m_menuBar != nullptr)
    {
        m_menuBar->Unbind(wxEVT_COMMAND_MENU_SELECTED, &TbTbEditMode::OnSaveMenu, this, m_saveId);
        m_menuBar->Unbind(wxEVT_COMMAND_MENU_SELECTED, &TbTbEditMode::OnSaveMenu, this, m_saveAndViewId);
    }
}

void TbTbEditMode::initTool()
{
    loadStateBitmaps();
    setInitialBitmaps(getStateBitmap(STATE_OFF), nullptr);
    addNeed(kGroupManagerCode);
    setShortHelp("Edit mode");
    setLongHelp("On/Off Edit mode");
    m_menu = std::make_unique<wxMenu>();
    m_saveId = wxNewId();
    m_saveAndViewId = wxNewId();
    m_menu->Append(m_saveId, "Save gauges layout", wxEmptyString);
    m_menu->Append(m_saveAndViewId, "Save gauges layout and switch to View mode", wxEmptyString);
    // The menu pops up on the bar, so its choices arrive there.
    m_menuBar = getToolBar();
    if (m_menuBar != nullptr)
    {
        m_menuBar->Bind(wxEVT_COMMAND_MENU_SELECTED, &TbTbEditMode::OnSaveMenu, this, m_saveId);
        m_menuBar->Bind(wxEVT_COMMAND_MENU_SELECTED, &TbTbEditMode::OnSaveMenu, this, m_saveAndViewId);
    }
}

bool TbTbEditMode::SendObject(int code, wxObject* object, const wxString&)
{
    if (code == kGroupManagerCode)
        m_gaugeGroupManager = dynamic_cast<GaugeGroupManagerIF*>(object);
    return true;
}

void TbTbEditMode::OnTool(wxCommandEvent&)
{
    if (m_gaugeGroupManager == nullptr)
        return;
    // Against the manager's flag: the mode may have been switched elsewhere.
    if (m_gaugeGroupManager->isEditMode())
    {
        // Changes not saved are saved or dropped as the user says; Cancel goes on editing.
        auto* manager = dynamic_cast<GaugeGroupManager*>(m_gaugeGroupManager);
        if (manager != nullptr && !settle(*manager))
            return;
        m_blinkTimer.Stop();
        setState(STATE_OFF, true);
        m_gaugeGroupManager->setEditMode(false);
    }
    else
    {
        m_blinkTimer.Start(kBlinkMs, wxTIMER_CONTINUOUS);
        setState(STATE_ON, true);
        m_gaugeGroupManager->setEditMode(true);
    }
}

bool TbTbEditMode::settle(GaugeGroupManager& manager)
{
    try
    {
        return manager.settleLayout(getToolBar());
    }
    catch (const std::exception& e)
    {
        Logger::logMessage(0, "TbTbEditMode: the gauges layout could not be compared: %s", e.what());
    }
    catch (...)
    {
        // A store that cannot be read leaves edit mode as it always did.
        Logger::logMessage(0, "TbTbEditMode: the gauges layout could not be compared");
    }
    return true;
}

void TbTbEditMode::OnToolR(wxCommandEvent&)
{
    if (m_gaugeGroupManager == nullptr || !m_menu || getToolBar() == nullptr || !m_gaugeGroupManager->isEditMode())
        return;
    getToolBar()->PopupMenu(m_menu.get());
}

void TbTbEditMode::onBlinkTimer(wxTimerEvent&)
{
    setState(getState() == STATE_ON ? STATE_ON_BLINK : STATE_ON, true);
}

bool TbTbEditMode::saveLayout()
{
    if (m_gaugeGroupManager->save(wxEmptyString))
        return true;
    Logger::logMessage(0, "TbTbEditMode: the gauges layout was not saved");
    wxMessageBox("The gauges layout could not be saved. Edit mode stays on.", "Save gauges layout",
                 wxOK | wxICON_ERROR);
    return false;
}

void TbTbEditMode::OnSaveMenu(wxCommandEvent& event)
{
    if (event.GetId() == m_saveId)
    {
        if (m_gaugeGroupManager != nullptr)
            saveLayout();
    }
    else if (event.GetId() == m_saveAndViewId)
    {
        if (m_gaugeGroupManager == nullptr)
        {
            m_blinkTimer.Stop();
            return;
        }
        // Saved while the gauges are still in edit mode; a failed save leaves it on, so that
        // nothing the user arranged is dropped unnoticed.
        if (!saveLayout())
            return;
        m_blinkTimer.Stop();
        setState(STATE_OFF, true);
        m_gaugeGroupManager->setEditMode(false);
    }
}
