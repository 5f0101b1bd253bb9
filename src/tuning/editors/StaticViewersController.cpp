/*
 * Carries out one dialog's commands on its own list of viewers and on a data manager shared with
 * other windows. Values go from each viewer through store and commit to the manager; a send then
 * reads the pages back, and a burn sends before it gives the burn command. Manager, calibration
 * and dialog manager may each be null, and the commands that need them then do less or nothing.
 * The manager has to be set before viewers and calibration are added, since both are given the one
 * held at that moment.
 */
#include "tuning/editors/StaticViewersController.h"

#include "tools/calibration/CalibrationBase.h"
#include "foundation/common/Logger.h"
#include "tuning/editors/UnsentEditsQuestion.h"
#include "shell/gui/HelpHelper.h"
#include "shell/gui/UserDialogStepIF.h"
#include "ecudata/staticdata/STDataMgrBase.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/window.h>

#include <algorithm>

StaticViewersController::StaticViewersController(wxWindow* parent, const wxString& helpTopic)
    : m_parentWindow(parent), m_helpTopic(helpTopic)
{
}

StaticViewersController::~StaticViewersController()
{
    // The viewers must still be alive here; one that is destroyed earlier has to leave through
    // removeViewer first.
    detachViewers();
}

bool StaticViewersController::settleBeforeRead()
{
    // The controller's own question comes first, and a refusal there spares the user the second
    // one.
    if (!settleUnsentEdits())
        return false;
    // Without a manager or offline the result is true and no box opens: settleAll is reached only
    // online.
    return m_dataMgr == nullptr || !m_dataMgr->isOnline() || UnsentEditsQuestion::settleAll(m_parentWindow, *m_dataMgr);
}

void StaticViewersController::refresh()
{
    if (!m_dataMgr)
        return;
    if (m_dataMgr->isOnline())
    {
        // The read brings the pages of every open window: changed values of any of them would
        // go with it.
        if (!UnsentEditsQuestion::settleAll(m_parentWindow, *m_dataMgr))
            return;
        m_dataMgr->requestReadPage();
        return;
    }
    restoreOwnPagesOffline();
}

// The manager restores the pages of every registered viewer; offline that would throw away
// the unsent edits of the other open dialogs. So only this controller's viewers take part:
// the others leave the manager for the call and come back in their order. The refresh the
// manager posts reaches all of them, as it is handled later.
void StaticViewersController::restoreOwnPagesOffline()
{
    // Copies, because the calls below change the manager's lists while these are walked.
    const std::vector<STDataViewerBase*> viewers = m_dataMgr->getViewers();
    const std::vector<STDataViewerBase*> observers = m_dataMgr->getObservers();
    const auto own = [this](STDataViewerBase* viewer) {
        return std::find(m_viewers.begin(), m_viewers.end(), viewer) != m_viewers.end();
    };
    for (STDataViewerBase* viewer : viewers)
        if (!own(viewer))
            m_dataMgr->unregisterViewer(viewer);
    m_dataMgr->requestReadPage();
    // The own viewers leave too, so that one pass can rebuild the saved order: of A, B, C with
    // only B own, B alone is registered at this point, and adding just A and C would not put A
    // back in front of it.
    for (STDataViewerBase* viewer : viewers)
        m_dataMgr->unregisterViewer(viewer);
    for (STDataViewerBase* viewer : viewers)
        m_dataMgr->registerViewer(viewer);
    for (STDataViewerBase* observer : observers)
    {
        // Fetched anew on each turn, so an observer that never left, or that came back with the
        // viewers, is not registered a second time.
        const auto& now = m_dataMgr->getObservers();
        if (std::find(now.begin(), now.end(), observer) == now.end())
            m_dataMgr->registerObserver(observer);
    }
}

void StaticViewersController::storeAndWriteAll()
{
    // A copy: a viewer may add or remove viewers while it stores.
    const std::vector<STDataViewerBase*> viewers = m_viewers;
    for (STDataViewerBase* viewer : viewers)
    {
        // Store goes before commit, so that the commit works on what this viewer was just told to
        // store. A viewer added during the loop waits for the next pass.
        viewer->storeValues();
        viewer->commitValues();
    }
}

void StaticViewersController::send()
{
    if (!m_dataMgr || !m_dataMgr->isOnline())
        return;
    // The edits have to go out before the read, which would otherwise bring the ECU's values over
    // them. If cells are still marked as changed afterwards, refresh asks about them, and Cancel
    // there leaves out only the read.
    storeAndWriteAll();
    refresh();
}

void StaticViewersController::burn()
{
    // Emptied before the online check, so a burn that does not happen leaves no cells of an
    // earlier one behind.
    m_lastBurnCells.clear();
    if (!m_dataMgr || !m_dataMgr->isOnline())
        return;
    send();
    // Taken after send, so that this call's cells are included, and before burn, which may change
    // the marks.
    m_lastBurnCells = m_dataMgr->getSentCells();
    m_dataMgr->burn();
}

void StaticViewersController::startCalibration()
{
    Logger::logMessage(0, "%s", "StaticViewersController::startCalibration() Start Clalibration()");
    if (!m_calibration)
        return;
    Logger::logMessage(0, "%s", "StaticViewersController::startCalibration()2 Start Clalibration()");
    m_calibration->start();
}

void StaticViewersController::stopCalibration()
{
    if (m_calibration)
        m_calibration->stop();
}

void StaticViewersController::stepTo(bool next)
{
    if (m_dataMgr)
    {
        storeAndWriteAll();
        // Offline there is no refresh: it would put the ECU copy's bytes back over the edits
        // stored just above.
        if (m_dataMgr->isOnline())
            refresh();
    }
    if (!m_dialogManager)
        return;
    // The manager may destroy this controller with its dialog: nothing after the call.
    const wxString name = m_dialogName;
    if (next)
        m_dialogManager->changeToNextDialog(name);
    else
        m_dialogManager->changeToPreviousDialog(name);
}

void StaticViewersController::previousDialog()
{
    stepTo(false);
}

void StaticViewersController::nextDialog()
{
    stepTo(true);
}

bool StaticViewersController::hasNextDialog()
{
    Logger::logMessage(0, "m_dialogManager=%p", static_cast<void*>(m_dialogManager));
    return m_dialogManager != nullptr && m_dialogManager->hasNextDialog(m_dialogName);
}

bool StaticViewersController::hasPreviousDialog()
{
    return m_dialogManager != nullptr && m_dialogManager->hasPreviousDialog(m_dialogName);
}

bool StaticViewersController::openDroppedFile(const wxArrayString& /*filenames*/)
{
    // The base class takes no files; a controller that does overrides this.
    return false;
}

void StaticViewersController::setCalibration(CalibrationBase* calibration)
{
    // Null is accepted and removes the calibration; start and stop then do nothing.
    m_calibration = calibration;
    if (m_calibration)
        m_calibration->setDataMgr(m_dataMgr);
}

void StaticViewersController::addViewer(STDataViewerBase* viewer)
{
    m_viewers.push_back(viewer);
    if (m_dataMgr)
        m_dataMgr->registerViewer(viewer);
}

void StaticViewersController::removeViewer(STDataViewerBase* viewer)
{
    const auto found = std::find(m_viewers.begin(), m_viewers.end(), viewer);
    // A viewer that is not in the list is ignored, as erasing the end iterator is undefined.
    if (found != m_viewers.end())
        m_viewers.erase(found);
}

void StaticViewersController::updateAll()
{
    // A copy, so an update that adds or removes viewers does not disturb the loop.
    const std::vector<STDataViewerBase*> viewers = m_viewers;
    for (STDataViewerBase* viewer : viewers)
        viewer->update();
}

void StaticViewersController::detachViewers()
{
    // This walks the list itself, so detachFromDataMgr must not add or remove viewers here. The
    // entries stay in the list, and a frame that detaches before the destructor runs makes each
    // viewer detach twice.
    for (STDataViewerBase* viewer : m_viewers)
        viewer->detachFromDataMgr();
}

void StaticViewersController::showHelp()
{
    if (!m_helpTopic.empty() && m_parentWindow)
        HelpHelper::toggleContextHelp(m_parentWindow, m_helpTopic);
}

void StaticViewersController::rereadChangedPages()
{
    if (m_dataMgr)
        m_dataMgr->readChangedPages();
}

void StaticViewersController::refreshViewers()
{
    if (m_dataMgr)
        m_dataMgr->refreshViewers();
}

STDataModelBase* StaticViewersController::getWorkingModel() const
{
    // Callers have to expect null as long as no manager is set.
    return m_dataMgr ? m_dataMgr->getWorkingModel() : nullptr;
}
