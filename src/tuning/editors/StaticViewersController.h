#pragma once

#include "tuning/editors/StaticControlPanelClientIF.h"
#include "ecudata/staticdata/STDataMgrBase.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

class CalibrationBase;
class STDataMgrBase;
class STDataModelBase;
class STDataViewerBase;
class UserDialogStepIF;
class wxWindow;

// Binds the configuration viewers of one panel or dialog to the configuration-image manager
// and runs the commands that act on all of them: Refresh, Send, Burn, calibration, and the
// step to the neighbouring user dialog. Values typed into the viewers reach the working model
// only on Send, Burn or a step. Viewers, manager, calibration and dialog manager are not
// owned; the viewers are unregistered when the controller goes.
class StaticViewersController : public StaticControlPanelClientIF
{
public:
    explicit StaticViewersController(wxWindow* parent = nullptr, const wxString& helpTopic = wxString());
    StaticViewersController(const StaticViewersController&) = delete;
    StaticViewersController& operator=(const StaticViewersController&) = delete;
    ~StaticViewersController() override;

    // Reads the pages of the viewers from the ECU; offline, puts the ECU mirror's bytes of this
    // controller's pages back into the working model.
    void refresh() override;
    // Online only: every viewer stores and writes, then the configuration is read back.
    void send() override;
    // Online only: Send, then the burn command.
    void burn() override;
    void startCalibration() override;
    void stopCalibration() override;
    void remap() override {}
    void openMapper() override {}
    void exportToFile() override {}
    void importFromFile(const wxString& /*path*/) override {}
    // Every viewer stores and writes (offline the cells stay changed for a later Send), then
    // the dialog manager opens the neighbour.
    void previousDialog() override;
    void nextDialog() override;
    bool hasNextDialog() override;
    bool hasPreviousDialog() override;

    virtual void openLinkedView() {}
    // Before the window goes: whether it may, once the user was asked about changed values of
    // its own that the ECU does not hold yet. Nothing to ask here.
    virtual bool settleUnsentEdits() { return true; }
    // Before a read of the ECU's values (or, offline, of the ECU copy's pages): the questions
    // the read would ask, asked first; false when the user keeps the values (Cancel), and then
    // there is no read.
    virtual bool settleBeforeRead();
    // Whether the dropped files were taken.
    virtual bool openDroppedFile(const wxArrayString& filenames);

    void setDataMgr(STDataMgrBase* dataMgr) { m_dataMgr = dataMgr; }
    STDataMgrBase* getDataMgr() const { return m_dataMgr; }
    void setDialogManager(UserDialogStepIF* dialogManager) { m_dialogManager = dialogManager; }
    UserDialogStepIF* getDialogManager() const { return m_dialogManager; }
    void setCalibration(CalibrationBase* calibration);
    // The same viewer may be added twice; it is registered once but stored twice.
    void addViewer(STDataViewerBase* viewer);
    // The first entry only; the viewer stays registered.
    void removeViewer(STDataViewerBase* viewer);
    void updateAll();
    void detachViewers();
    // Opens the help frame beside the parent at the topic, or closes the open one.
    void showHelp();
    void rereadChangedPages();
    void refreshViewers();
    STDataModelBase* getWorkingModel() const;

    const std::vector<STDataViewerBase*>& getViewers() const { return m_viewers; }
    // The cells the last Burn covered: those sent and not burned when its command went out.
    const STDataCellMarks& getLastBurnCells() const { return m_lastBurnCells; }
    const wxString& getHelpTopic() const { return m_helpTopic; }

    // Set by the code that builds the dialog; the key for previous and next.
    wxString m_dialogName;

protected:
    void storeAndWriteAll();
    void stepTo(bool next);
    void restoreOwnPagesOffline();

    std::vector<STDataViewerBase*> m_viewers;
    STDataMgrBase* m_dataMgr = nullptr;
    wxWindow* m_parentWindow;
    wxString m_helpTopic;
    CalibrationBase* m_calibration = nullptr;
    UserDialogStepIF* m_dialogManager = nullptr;
    STDataCellMarks m_lastBurnCells;
};
