/*
 * Leads the user through measuring the throttle sensor's two end positions and burns them as the
 * limits tps_high and tps_low. The constructor remembers the limits found; going on from the
 * welcome page opens them to 255 and 0, the two reading pages supply the new values, and the last
 * page shows old and new. Finish sends a BURN event to the wizard itself, whose handler writes,
 * burns and reports. Until limits have been written with the ECU online, m_restoreOnExit makes the
 * destructor put the old ones back. Live values arrive through refresh(), model changes through
 * update().
 */
#include "tools/calibration/TPSCalibrationWizard.h"

#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "tools/calibration/CalibrationDialogParts.h"
#include "tools/calibration/TPSCalibrationWizardFinishedPage.h"
#include "tools/calibration/TPSCalibrationWizardMinMaxTPSPage.h"
#include "tools/calibration/TPSCalibrationWizardWelcomePage.h"
#include "foundation/common/Logger.h"
#include "foundation/config/SymbolMgr.h"
#include "foundation/events/GeneralEvent.h"
#include "ecudata/realtime/LiveReading.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/staticdata/CutLinkReport.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelBase.h"

#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

namespace
{
const char* const kTpsWizardTitle = "TPS Calibration Wizard";

// How often waitForBurn() looks whether the outcome has come.
const int kBurnCheckMs = 20;
// Beyond the report's own wait for the ECU: it always settles before this.
const int kBurnSettleMs = CutLinkReport::kHeardWaitMs + 5000;

// "the throttle limits (0 % at 23, 100 % at 211)" for the cells given.
wxString describeLimits(const CutLinkReport::Cells& cells)
{
    CutLinkReport::Cells ordered = cells;
    // The low limit goes first whatever order the cells come in; the sort is stable, so the others
    // keep theirs.
    std::stable_sort(ordered.begin(), ordered.end(), [](const CutLinkReport::Cell& a, const CutLinkReport::Cell& b) {
        return a.name == "tps_low" && b.name != "tps_low";
    });
    wxString limits;
    for (const CutLinkReport::Cell& cell : ordered)
    {
        wxString entry;
        if (cell.name == "tps_low")
            entry = wxString::Format("0 %% at %ld", std::lround(cell.value));
        else if (cell.name == "tps_high")
            entry = wxString::Format("100 %% at %ld", std::lround(cell.value));
        else
            entry = CutLinkReport::defaultDescription({cell});
        limits += (limits.empty() ? "" : ", ") + entry;
    }
    return (cells.size() == 1 ? "the throttle limit (" : "the throttle limits (") + limits + ")";
}

// The working value of a limit truncated toward zero; the fallback for a limit the
// description lacks.
long double tpsLimitValue(STDataMgrFacade* manager, const Symbol* symbol, int fallback)
{
    if (symbol == nullptr)
        return fallback;
    const long double value = manager->getValue(*symbol, 0, 0);
    // A value of 211.7 gives 211. Infinity and NaN give the fallback, as they have no whole part
    // to use.
    return std::isfinite(static_cast<double>(value)) ? std::trunc(value) : fallback;
}

// A limit is one byte: a model value outside it keeps its low bits, as the ECU's byte does.
uint8_t tpsLowByte(long double value)
{
    // Converting a value beyond the range of long long is undefined in C++, so huge values are
    // settled before the cast.
    if (value > 1e15L || value < -1e15L)
        return value > 0 ? 255 : 0;
    // 300 becomes 44 and -1 becomes 255.
    return static_cast<uint8_t>(static_cast<long long>(value) & 0xFF);
}
} // namespace

TPSCalibrationWizard::TPSCalibrationWizard(wxWindow* parent, STDataMgrFacade* stDataMgr, RTDataMgrFacade* rtDataMgr,
                                           SymbolMgr* symbols)
    : m_stDataMgr(stDataMgr), m_rtDataMgr(rtDataMgr), m_symbols(symbols)
{
    // Without its data the wizard is a single blank page. m_initialized is not set and no handler
    // is bound on this path, so the destructor returns before it touches the managers.
    if (stDataMgr == nullptr || rtDataMgr == nullptr || symbols == nullptr)
    {
        Create(parent, wxID_ANY, kTpsWizardTitle);
        m_pages[PAGE_WELCOME] = new wxWizardPageSimple(this);
        GetPageAreaSizer()->Add(m_pages[PAGE_WELCOME]);
        return;
    }
    Create(parent, wxID_ANY, kTpsWizardTitle, CalibrationDialogParts::loadBanner("TPS Calibration", 240));

    // The names have to be in the list before the wizard is registered, because registerSymbols()
    // asks for what the list holds.
    m_watched.Add("tpsADC");
    m_watched.Add("rpm");
    m_manager = rtDataMgr;
    rtDataMgr->setViewersChanged();
    setDataMgr(stDataMgr);
    rtDataMgr->registerViewer(this);
    stDataMgr->registerViewer(this);

    m_pages[PAGE_WELCOME] = new TPSCalibrationWizardWelcomePage(this);
    m_pages[PAGE_MAXIMUM] = new TPSCalibrationWizardMinMaxTPSPage(this, rtDataMgr, true);
    m_pages[PAGE_MINIMUM] = new TPSCalibrationWizardMinMaxTPSPage(this, rtDataMgr, false);
    m_pages[PAGE_FINISHED] = new TPSCalibrationWizardFinishedPage(this);
    // Each page is linked to the next in the order of the indexes: welcome, maximum, minimum,
    // finished.
    for (int i = 0; i + 1 < PAGE_COUNT; ++i)
        wxWizardPageSimple::Chain(static_cast<wxWizardPageSimple*>(m_pages[i]),
                                  static_cast<wxWizardPageSimple*>(m_pages[i + 1]));
    // Only the first page is added: wxWizard follows the chain from it when it works out the size
    // for all of them.
    GetPageAreaSizer()->Add(m_pages[PAGE_WELCOME]);

    // Read before any page can open the limits, since these are the values a cancelled run goes
    // back to. A limit the description lacks counts as fully open.
    const long double high = tpsLimitValue(stDataMgr, symbols->find("tps_high"), 255);
    const long double low = tpsLimitValue(stDataMgr, symbols->find("tps_low"), 0);
    m_origHigh = tpsLowByte(high);
    m_origLow = tpsLowByte(low);
    getFinishedPage()->setOldValues(m_origHigh, m_origLow);

    Bind(wxEVT_WIZARD_PAGE_CHANGING, &TPSCalibrationWizard::OnPageChanging, this);
    Bind(wxEVT_WIZARD_PAGE_CHANGED, &TPSCalibrationWizard::OnPageChanged, this);
    Bind(wxEVT_WIZARD_CANCEL, &TPSCalibrationWizard::OnWizardCancel, this);
    Bind(wxEVT_WIZARD_FINISHED, &TPSCalibrationWizard::OnWizardFinished, this);
    Bind(wxEVT_GENERAL, &TPSCalibrationWizard::OnGeneralEvent, this);
    // Set last: update() does nothing before this, so a call during registration cannot reach for
    // a page that is not made yet.
    m_initialized = true;
    m_restoreOnExit = true;
}

TPSCalibrationWizard::~TPSCalibrationWizard()
{
    if (!m_initialized)
        return;
    // Restoring refreshes the viewers, the wizard perhaps among them, so it comes before the
    // wizard is unregistered. The pages still exist here, as wxWidgets deletes child windows in
    // the base destructor.
    if (m_restoreOnExit)
        restoreOriginalValues();
    detachFromDataMgr();
    m_rtDataMgr->unregisterViewer(this);
}

wxWizardPage* TPSCalibrationWizard::getPage(int index) const
{
    if (index < 0 || index >= PAGE_COUNT || m_pages[index] == nullptr)
        return m_pages[PAGE_WELCOME];
    return m_pages[index];
}

int TPSCalibrationWizard::getPageIndex() const
{
    wxWizardPage* shown = GetCurrentPage();
    // The test for null matters when no page is shown: an empty slot in m_pages would otherwise
    // match it. The result is then -1, which none of the page checks takes for a page.
    for (int i = 0; i < PAGE_COUNT; ++i)
        if (shown != nullptr && m_pages[i] == shown)
            return i;
    return -1;
}

TPSCalibrationWizardMinMaxTPSPage* TPSCalibrationWizard::getReadingPage(bool maximum) const
{
    // The cast relies on the constructor having put reading pages into these two slots; in the
    // wizard without data they hold none.
    return static_cast<TPSCalibrationWizardMinMaxTPSPage*>(m_pages[maximum ? PAGE_MAXIMUM : PAGE_MINIMUM]);
}

TPSCalibrationWizardFinishedPage* TPSCalibrationWizard::getFinishedPage() const
{
    return static_cast<TPSCalibrationWizardFinishedPage*>(m_pages[PAGE_FINISHED]);
}

void TPSCalibrationWizard::writeLimits(int high, int low)
{
    // A limit the description lacks is left out and the other one is still written.
    if (const Symbol* symbol = m_symbols->find("tps_high"))
    {
        m_stDataMgr->setValue(*symbol, 0, 0, high);
        m_stDataMgr->commitCell(*symbol, 0, 0);
    }
    if (const Symbol* symbol = m_symbols->find("tps_low"))
    {
        m_stDataMgr->setValue(*symbol, 0, 0, low);
        m_stDataMgr->commitCell(*symbol, 0, 0);
    }
}

void TPSCalibrationWizard::restoreOriginalValues()
{
    // Written but not burned: the wizard does not burn the opened limits either, so there is
    // nothing burned to undo.
    writeLimits(m_origHigh, m_origLow);
    Logger::logMessage(0, "void TPSCalibrationWizard::restoreOriginalValues() in line:%d Original values restored",
                       __LINE__);
    m_stDataMgr->refreshViewers();
}

bool TPSCalibrationWizard::engineStoppedOrAccepted()
{
    // An engine speed of 0 or less, also before any reading has come, passes without a question. A
    // Yes is remembered for the rest of the run, while after a No the next try asks again.
    if (m_rpm <= 0 || m_engineAccepted)
        return true;
    const wxString question = wxString::Format("The engine is running (%.0f rpm).\n"
                                               "Stop the engine before the throttle sensor is calibrated.\n\n"
                                               "Go on with the engine running?",
                                               m_rpm);
    m_engineAccepted = wxMessageBox(question, kTpsWizardTitle, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, this) == wxYES;
    return m_engineAccepted;
}

void TPSCalibrationWizard::OnPageChanging(wxWizardEvent& event)
{
    // A veto counts only from an event that was handled, not skipped.
    const int index = event.GetDirection() ? getPageIndex() : -1;
    // Leaving the welcome page writes the open limits to the ECU.
    if (index == PAGE_WELCOME && !engineStoppedOrAccepted())
    {
        event.Veto();
        return;
    }
    // Finish without a throttle reading would burn the pages' start values as the limits.
    if (index == PAGE_FINISHED && m_manager != nullptr && m_watched.Index("tpsADC") == wxNOT_FOUND)
    {
        wxMessageBox("The loaded firmware description has no tpsADC: nothing was burned.\n\n"
                     "Cancel to leave the limits as they were.",
                     kTpsWizardTitle, wxOK | wxICON_ERROR, this);
        event.Veto();
        return;
    }
    // Finish: a burn that cannot reach the ECU must not end the run as if it had.
    if (index == PAGE_FINISHED && !m_stDataMgr->isOnline())
    {
        wxMessageBox("The ECU is offline: nothing was burned.\n\n"
                     "Connect the ECU and press Finish again, or Cancel to leave the limits as they were.",
                     kTpsWizardTitle, wxOK | wxICON_ERROR, this);
        event.Veto();
        return;
    }
    // Skipping lets wxWizard go on with the page change; steps back come straight here, as their
    // index is -1.
    event.Skip();
}

void TPSCalibrationWizard::OnPageChanged(wxWizardEvent& event)
{
    // The new page is already the current one when this event comes, so the index is that of the
    // page entered, not the one left.
    const int index = getPageIndex();
    const bool forward = event.GetDirection();
    if (index == PAGE_WELCOME)
        return;
    if (index == PAGE_MAXIMUM && forward)
    {
        // A second pass from the welcome page starts afresh: the limits are opened again, and
        // update() may fill the new fields until the next readings are shown.
        m_readingsShown = false;
        writeLimits(255, 0);
        m_stDataMgr->refreshViewers();
        return;
    }
    if (index == PAGE_MINIMUM && forward)
    {
        // The reading is taken on the way forward, when the maximum page has just been left.
        // Coming back to that page and going on again takes it anew.
        m_maxValue = getReadingPage(true)->getValue();
        return;
    }
    if (index == PAGE_FINISHED)
    {
        m_minValue = getReadingPage(false)->getValue();
        getFinishedPage()->setNewValues(m_maxValue, m_minValue, true);
        // From here on update() leaves the fields alone, so a refresh cannot put the opened limits
        // over the readings.
        m_readingsShown = true;
        return;
    }
    event.Skip();
}

void TPSCalibrationWizard::OnWizardCancel(wxWizardEvent& event)
{
    // Done here as well as in the destructor, because a SEND with the ECU online clears
    // m_restoreOnExit, and Cancel has to bring the old limits back even then.
    restoreOriginalValues();
    event.Skip();
}

void TPSCalibrationWizard::OnWizardFinished(wxWizardEvent& event)
{
    int low = 0;
    int high = 0;
    // Low comes first here while setNewValues() takes high first; both are plain integers, so the
    // compiler would not notice a swap.
    getFinishedPage()->getNewValues(low, high);
    GeneralEvent burn(0);
    burn.setText("BURN");
    burn.getValues()["tps_high"] = wxVariant(static_cast<long>(high));
    burn.getValues()["tps_low"] = wxVariant(static_cast<long>(low));
    // ProcessEvent() runs the handler at once, so the burn has been waited for and reported before
    // the wizard closes.
    ProcessEvent(burn);
    event.Skip();
}

void TPSCalibrationWizard::OnGeneralEvent(GeneralEvent& event)
{
    const wxString& text = event.getText();
    const bool burn = text == "BURN";
    if (!burn && text != "SEND")
    {
        event.Skip();
        return;
    }
    // The names in the event are looked up as symbols, and one the description lacks is passed
    // over. SEND and BURN write the cells alike; only BURN goes on to burn them.
    for (const auto& entry : event.getValues())
        if (const Symbol* symbol = m_symbols->find(entry.first))
        {
            m_stDataMgr->setValue(*symbol, 0, 0, static_cast<double>(entry.second.GetLong()));
            m_stDataMgr->commitCell(*symbol, 0, 0);
        }
    // Asked before the burn, because the link may be lost during it, and what counts below is
    // whether the limits just written could reach the ECU.
    const bool online = m_stDataMgr->isOnline();
    if (burn)
        burnAndReport(event);
    m_stDataMgr->refreshViewers();
    if (!online)
    {
        // Left for the restore at the end: the ECU never had these limits.
        wxMessageBox(burn ? "The ECU is offline: nothing was burned." : "The ECU is offline: nothing was sent.", kTpsWizardTitle,
                     wxOK | wxICON_ERROR, this);
        return;
    }
    // The ECU has the new limits now, so they stay even when the burn failed; the message for that
    // case tells the user to press Burn.
    m_restoreOnExit = false;
}

void TPSCalibrationWizard::burnAndReport(const GeneralEvent& event)
{
    // The cells of this burn still waiting for one: kept again when the burn is refused.
    STDataCellMarks ours;
    for (const auto& entry : event.getValues())
    {
        const auto sent = m_stDataMgr->getSentCells().find(entry.first);
        if (sent != m_stDataMgr->getSentCells().end())
            ours.insert(*sent);
    }
    // Stays in place on the early returns below: the result changes only once the link has taken
    // the burn.
    m_lastBurn = BURN_NOT_SENT;
    m_cutText.clear();
    const bool online = m_stDataMgr->isOnline();
    m_stDataMgr->burn();
    // Offline, the caller says so.
    if (!online)
        return;
    if (!m_stDataMgr->lastBurnSent())
    {
        m_stDataMgr->keepUnburned(ours);
        reportBurn(event);
        return;
    }
    CutLinkReport* report = m_stDataMgr->getCutLinkReport();
    bool settled = false;
    CutLinkReport::Outcome outcome = CutLinkReport::SILENT;
    // The callback writes to locals of this method by reference, so it may run only while this
    // method does. Only the first outcome counts; later calls find settled already true.
    const int token = report == nullptr ? 0 : report->follow(kTpsWizardTitle, describeLimits,
                                                             [&](CutLinkReport::Outcome what, const wxString& text) {
                                                                 if (settled)
                                                                     return;
                                                                 settled = true;
                                                                 outcome = what;
                                                                 m_cutText = text;
                                                             });
    if (token == 0)
    {
        // Nothing to hear the ECU by: the link took the burn, no more is known.
        m_lastBurn = BURN_QUEUED;
        Logger::logMessage(0, "void TPSCalibrationWizard::burnAndReport() in line:%d burn handed to the ECU link",
                           __LINE__);
        return;
    }
    waitForBurn(settled);
    // The ECU's return, after a cut, is told by the main window once the wizard is gone.
    report->handOver(token);
    if (!settled)
        outcome = CutLinkReport::SILENT;
    // An outcome other than TAKEN or CUT, silence included, counts as unconfirmed.
    m_lastBurn = outcome == CutLinkReport::TAKEN ? BURNED
                 : outcome == CutLinkReport::CUT ? BURN_LINK_LOST
                                                 : BURN_UNCONFIRMED;
    reportBurn(event);
}

// The flag is passed by reference because the callback of burnAndReport() sets it while the loop
// below runs; a copy would stay false and each wait would last until the time limit.
void TPSCalibrationWizard::waitForBurn(const bool& settled)
{
    if (settled)
        return;
    wxBusyCursor busy;
    const wxLongLong until = wxGetLocalTimeMillis() + kBurnSettleMs;
    // The link's events go on meanwhile: a lost link is heard of through them.
    wxGUIEventLoop loop;
    wxTimer check;
    // The timer ends the loop either on the outcome or at the time limit, so a silent ECU cannot
    // hold the wizard for good.
    check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (settled || wxGetLocalTimeMillis() >= until)
            loop.Exit();
    });
    check.Start(kBurnCheckMs);
    // The wizard is ending and the windows behind it must not start another operation on the
    // link meanwhile, or close the window the wizard stands on.
    const wxWindowDisabler quiet;
    loop.Run();
    // A tick after this point would call Exit() on a loop that no longer runs.
    check.Stop();
}

void TPSCalibrationWizard::reportBurn(const GeneralEvent& event)
{
    const auto limit = [&event](const char* name) {
        // A limit the event does not carry is shown as "-" rather than as a number nobody set.
        const auto found = event.getValues().find(name);
        return found == event.getValues().end() ? wxString("-") : wxString::Format("%ld", found->second.GetLong());
    };
    const wxString limits = "0 % at " + limit("tps_low") + ", 100 % at " + limit("tps_high");
    // The run has ended: the main window carries what is said.
    wxWindow* owner = GetParent();
    switch (m_lastBurn)
    {
    case BURNED:
        InfoWindow::showInfo(nullptr, kTpsWizardTitle,
                             "Burned: the ECU keeps the throttle limits (" + limits + ") when it is switched off.",
                             INFO_WINDOW_INFORMATION_NOTICE, 5000, 1);
        return;
    case BURN_LINK_LOST:
        wxMessageBox(m_cutText, kTpsWizardTitle, wxOK | wxICON_ERROR, owner);
        return;
    case BURN_UNCONFIRMED:
        wxMessageBox("Not burned: the ECU did not answer after the burn of the throttle limits (" + limits +
                         ").\n\nThey are sent and not known to be burned: press Burn to burn them.",
                     kTpsWizardTitle, wxOK | wxICON_ERROR, owner);
        return;
    case BURN_NOT_SENT:
        wxMessageBox("Not burned: the ECU link refused the burn command of the throttle limits (" + limits +
                         ").\n\nThey are sent and not burned: press Burn to burn them.",
                     kTpsWizardTitle, wxOK | wxICON_ERROR, owner);
        return;
    // The link took the burn but nothing can confirm it, so neither success nor failure is
    // claimed.
    case BURN_QUEUED:
        return;
    }
}

void TPSCalibrationWizard::refresh(DoubleHash* values)
{
    if (values == nullptr)
        return;
    // Only once asked for are the names in the values.
    if (m_symbolsRequested)
        tellMissing(CalibrationDialogParts::takeAbsent(m_manager, m_watched, *values));
    LiveReading::read(values, "rpm", m_rpm);
}

void TPSCalibrationWizard::registerSymbols()
{
    if (m_manager == nullptr || m_symbolsRequested)
        return;
    // Set before asking, so that a second call adds no further request for the same names;
    // unregisterSymbols() clears it and gives each request back once.
    m_symbolsRequested = true;
    tellMissing(CalibrationDialogParts::requestKnown(m_manager, m_watched));
}

void TPSCalibrationWizard::tellMissing(const wxString& missing)
{
    if (missing.empty())
        return;
    // Names can be found missing twice, first when they are asked for and later in the live
    // values, so they are added to those already known.
    m_missing = m_missing.empty() ? missing : m_missing + ", " + missing;
    // Worked out now and captured by value, as the list may have changed when the deferred call
    // runs. That call waits for the event loop, so the pages exist by then even if the names were
    // found missing during construction.
    const bool withoutReading = m_watched.Index("tpsADC") == wxNOT_FOUND;
    // Found during the manager's walk, perhaps on its thread: the pages change after it.
    CallAfter([this, missing, withoutReading] {
        for (bool maximum : {true, false})
            getReadingPage(maximum)->showMissing(missing, withoutReading);
    });
}

void TPSCalibrationWizard::unregisterSymbols()
{
    if (m_manager == nullptr || !m_symbolsRequested)
        return;
    // Names found absent have already left the list, and takeAbsent() has released those it took
    // out, so only requests still held are given back.
    for (const wxString& name : m_watched)
        m_manager->releaseSymbol(name);
    m_symbolsRequested = false;
}

void TPSCalibrationWizard::update()
{
    // Once the readings are in the new fields they stay: the image holds the opened limits
    // (255 and 0) until Finish, which would otherwise burn those.
    if (!m_initialized || m_readingsShown)
        return;
    const long double high = tpsLimitValue(m_stDataMgr, m_symbols->find("tps_high"), 255);
    const long double low = tpsLimitValue(m_stDataMgr, m_symbols->find("tps_low"), 0);
    const auto clamp = [](long double value) {
        return static_cast<int>(std::min<long double>(255, std::max<long double>(0, value)));
    };
    // The fields get whole numbers from 0 to 255: a model value of 300 is shown as 255 and -5 as
    // 0.
    getFinishedPage()->setNewValues(clamp(high), clamp(low), false);
}
