/*
 * Drives one button that reads, writes or burns the configuration image, with the operation text
 * choosing the branch in each method. Clicks go to the static data manager, whose update() calls
 * then set enabling and picture from the online state and the pending cells. Live values take a
 * second path: refresh() reads the watched symbol and SetValue() turns its changes into starting
 * or stopping the blink timer. The two managers are separate, m_dataMgr for the image and
 * m_manager for live values, and the destructor leaves both.
 */
#include "shell/toolbars/TbTbStaticControl.h"

#include "foundation/common/LiveValue.h"
#include "foundation/common/Logger.h"
#include "viewers/widgets/ToolbarCode.h"
#include "ecudata/realtime/LiveReading.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "ecudata/staticdata/STDataMgrBase.h"

#include <wx/toolbar.h>
#include <wx/window.h>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbStaticControl, QuorToolBarToolBase);

namespace
{
struct OperationLook
{
    const char* operation;
    const char* active;
    const char* inactive;
    const char* warning;
    const char* help;
};

const OperationLook kLooks[] = {
    {"Read", "tbRead48-active.png", "tbRead48-inactive.png", "tbRead48-warning.png",
     "Read data from ECU\nHotkey: Alt-R"},
    {"Write", "tbWrite48-active.png", "tbWrite48-inactive.png", "tbWrite48-warning.png",
     "Write data to ECU\nHotkey: Alt-W"},
    {"Burn", "tbBurn48-active.png", "tbBurn48-inactive.png", "tbBurn48-warning.png",
     "Burn data to ECU\nHotkey: Alt-B"},
};
}

// Leaves the operation empty, so no picture is added and clicks match no branch.
TbTbStaticControl::TbTbStaticControl() : QuorToolBarToolBase(-1), m_timer(this, wxWindow::NewControlId())
{
}

TbTbStaticControl::TbTbStaticControl(int toolId, const wxString& operation)
    : QuorToolBarToolBase(toolId), m_timer(this, wxWindow::NewControlId())
{
    // The text has to equal a table entry exactly; an unknown operation gets neither pictures nor
    // help.
    for (const OperationLook& look : kLooks)
    {
        if (operation != look.operation)
            continue;
        addStateFiles(STATE_ACTIVE, look.active);
        addStateFiles(STATE_INACTIVE, look.inactive);
        addStateFiles(STATE_WARNING, look.warning);
        setShortHelp(look.help);
        setLongHelp(look.help);
    }
    m_watchedSymbol = "isEEBusy";
    m_operation = operation;
    Bind(wxEVT_TIMER, &TbTbStaticControl::OnTimer, this);
}

TbTbStaticControl::~TbTbStaticControl()
{
    // The timer stops first, so no tick reaches a tool that is being taken apart. The symbol is
    // released while the live manager still knows this viewer.
    m_timer.Stop();
    detachFromDataMgr();
    if (m_manager != nullptr)
    {
        unregisterSymbols();
        m_manager->unregisterViewer(this);
    }
}

void TbTbStaticControl::initTool()
{
    loadStateBitmaps();
    setInitialBitmaps(getStateBitmap(STATE_ACTIVE), getStateBitmap(STATE_INACTIVE));
    addNeed(kStaticControlManagerCode);
}

bool TbTbStaticControl::SendObject(int code, wxObject* object, const wxString&)
{
    if (code != kStaticControlManagerCode)
        return true;
    // A manager handed over again replaces the first.
    detachFromDataMgr();
    // Cleared before the cast, so a wrong object leaves the tool without a manager and clicks do
    // nothing.
    m_dataMgr = nullptr;
    auto* manager = dynamic_cast<STDataMgrBase*>(object);
    if (manager == nullptr)
    {
        Logger::logMessage(0, locationLine(__PRETTY_FUNCTION__, __LINE__) + "Cannot cast to STDataMgrBase");
        return true;
    }
    manager->registerViewer(this);
    return true;
}

wxString TbTbStaticControl::getName()
{
    return "TbTbStaticControl - " + m_operation;
}

bool TbTbStaticControl::isOnline() const
{
    return m_dataMgr != nullptr && m_dataMgr->isConnected() && m_dataMgr->isOnline();
}

// Without a tool bar the item counts as enabled.
bool TbTbStaticControl::isItemEnabled() const
{
    return getToolBar() == nullptr || getToolBar()->GetToolEnabled(getToolId());
}

void TbTbStaticControl::enableItem(bool enable)
{
    if (getToolBar() != nullptr)
        getToolBar()->EnableTool(getToolId(), enable);
}

void TbTbStaticControl::goTo(int state)
{
    if (getState() != state)
        setState(state, true);
}

void TbTbStaticControl::OnTool(wxCommandEvent&)
{
    if (m_dataMgr == nullptr)
        return;
    if (m_operation == "Read")
    {
        // Disabled before read() starts, so that an update() arriving during the read can enable
        // the button again; the other order could leave it locked.
        enableItem(false);
        if (isOnline())
            setState(STATE_INACTIVE, true);
        // Offline this copies the ECU mirror over the working image: unwritten edits go.
        m_dataMgr->read();
    }
    else if (m_operation == "Write")
    {
        m_dataMgr->requestWriteAll();
        m_dataMgr->refreshViewers();
    }
    else if (m_operation == "Burn")
    {
        // The write request comes before the burn, so edits still pending are included in what is
        // asked to be burned.
        m_dataMgr->requestWriteAll();
        m_dataMgr->burn();
        m_dataMgr->refreshViewers();
    }
}

void TbTbStaticControl::update()
{
    if (m_dataMgr == nullptr)
        return;
    // With one edited cell and nothing sent, both Write and Burn warn. Once the cell has moved
    // from changed to sent, Write turns active and Burn keeps its warning.
    const bool unwritten = !m_dataMgr->getChangedCells().empty();
    const bool unburned = !m_dataMgr->getSentCells().empty() || m_dataMgr->hasUnburnedUpload();
    if (isOnline())
    {
        if (!isItemEnabled())
            enableItem(true);
        if (m_operation == "Read")
            goTo(STATE_ACTIVE);
        else if (m_operation == "Write")
            goTo(unwritten ? STATE_WARNING : STATE_ACTIVE);
        else if (m_operation == "Burn")
            goTo(unburned || unwritten ? STATE_WARNING : STATE_ACTIVE);
        return;
    }
    if (m_operation == "Read")
    {
        // Read stays usable offline. It is touched only when a click has disabled it, while Write
        // and Burn are locked below.
        if (!isItemEnabled())
        {
            enableItem(true);
            goTo(STATE_ACTIVE);
        }
    }
    else if (isItemEnabled())
    {
        enableItem(false);
        setState(STATE_INACTIVE, true);
    }
}

void TbTbStaticControl::refresh(DoubleHash* values)
{
    if (values == nullptr)
        return;
    double value = LiveValue::kNone;
    // When the symbol is not among the values, the last value and its validity stay as they are.
    if (!LiveReading::read(values, m_watchedSymbol, value))
        return;
    // Set before SetValue(), which ignores a value that is not live.
    m_valueValid = LiveValue::isLive(value);
    SetValue(value);
}

void TbTbStaticControl::SetValue(double value)
{
    if (m_operation != "Burn" || !m_valueValid)
        return;
    // Acts on changes between zero and nonzero only. For 0, 1, 1, 0 the timer starts at the first
    // 1, runs on undisturbed through the second and stops at the last 0.
    if (value != 0.0 && m_value == 0.0)
    {
        m_value = value;
        m_timer.Start(kBlinkMs, wxTIMER_CONTINUOUS);
    }
    else if (value == 0.0 && m_value != 0.0)
    {
        m_value = 0.0;
        m_timer.Stop();
        // The blinking can end on either picture, so a fixed one is set.
        setState(STATE_ACTIVE, true);
    }
}

void TbTbStaticControl::OnTimer(wxTimerEvent&)
{
    setState(getState() == STATE_ACTIVE ? STATE_WARNING : STATE_ACTIVE, true);
}

void TbTbStaticControl::registerSymbols()
{
    // The flag pairs one request with one release, however often the two methods are called.
    if (m_symbolsRequested || m_manager == nullptr)
        return;
    m_manager->requestSymbol(m_watchedSymbol);
    m_symbolsRequested = true;
}

void TbTbStaticControl::unregisterSymbols()
{
    if (!m_symbolsRequested || m_manager == nullptr)
        return;
    m_manager->releaseSymbol(m_watchedSymbol);
    m_symbolsRequested = false;
}
