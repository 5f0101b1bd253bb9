// The tool windows the Tools and Dev commands open; one of the files implementing MainFrame.h.
#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "tools/calibration/CalibrationWBO2.h"
#include "tools/calibration/STDataViewerCalibration.h"
#include "tools/calibration/TPSCalibrationWizard.h"
#include "tools/calibration/WBO2CalibrationDialog.h"
#include "ecu/cardclients/SDImageHandler.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/FileDialogPath.h"
#include "foundation/common/Logger.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/MTConfigChecker.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/device/QuorTuneEventDispatcher.h"
#include "ecu/eculink/CommandRequestBase.h"
#include "tuning/ecusetup/OutputChannelsCfg.h"
#include "tuning/ecusetup/TriggerTestFrame.h"
#include "tools/gaugedesign/MVG_ProfilesEditor.h"
#include "tools/gaugedesign/NewGaugeDescriptorDialog.h"
#include "tools/gaugedesign/QuorFlagDescEditor.h"
#include "shell/gui/HelpHelper.h"
#include "tuning/locks/IgnitionLockFrame.h"
#include "tools/logtools/CalcModelAnalyzerViewer.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "application/mainwindow/TriggerFrameCreator.h"
#include "foundation/platform/UnicodeText.h"
#include "tools/races/QUORMixtureViewFrame.h"
#include "tools/races/QUORRacesFrame.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "viewers/rtdatastat/RTDataAquisition.h"
#include "viewers/rtdatastat/RTDataStat.h"
#include "viewers/rtdatastat/RTLiveAnalyzer.h"
#include "tools/sdcard/SDCardDialog.h"
#include "tools/sdcard/SDCardDirector.h"
#include "tools/sdcard/SDCardSaveDialog.h"
#include "tuning/aim/AIMTestFrame.h"
#include "tuning/setupwizard/ECUSetupWizard.h"
#include "tuning/sparktest/SignalGenWx.h"
#include "tuning/sparktest/SoundFrame.h"
#include "tuning/sparktest/SoundPanel.h"
#include "tuning/sparktest/SparkMyFrame.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelBase.h"
#include "viewers/triggerlog/TriggerLogGraph.h"
#include "viewers/triggerlog/TriggerLogManager.h"
#include "viewers/triggerlog/TriggerLogSelector.h"
#include "tuning/userdialogs/GaugeCarrierAdvFrame.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeProperties.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <vector>

// Runs the analysis on the log history, or on a null history when there is no controller. The
// viewer is a child window created with new, so on success it lives on after this handler returns.
void MainFrame::OnCalculationModelAnalysis(wxCommandEvent&)
{
    auto* viewer = new CalcModelAnalyzerViewer(this, "Analyzer result ");
    viewer->setLogHistory(m_quorTuneController ? m_quorTuneController->getLogHistory() : nullptr);
    try
    {
        viewer->startAnalysis();
    }
    catch (...)
    {
        // The application's handler tells what failed; a window that never shows goes.
        viewer->Destroy();
        // Rethrows the same exception: Destroy() just disposes of the window, and the failure
        // still has to reach the application's handler.
        throw;
    }
}

void MainFrame::OnWinceTest2(wxCommandEvent&)
{
    // Whatever the wizard changes goes into the configuration image through its pages.
    ECUSetupWizard wizard(this, m_quorTuneController ? m_quorTuneController->getSTDataMgr() : nullptr);
    wizard.RunWizard(wizard.getPage(0));
}

void MainFrame::OnDevTriggerFrameCreator(wxCommandEvent&)
{
    TriggerFrameCreator::run(this);
}

// Shows one window for editing the output channels. The title doubles as the key by which an open
// one is found, so it must stay the same for the search and for the new frame.
void MainFrame::OnOutputChannelsConfig(wxCommandEvent&)
{
    const wxString title = "Output channels configuration";
    // wxTopLevelWindows holds plain wxWindow pointers, hence the cast before the title can be
    // read. A window already being deleted is passed over, and a new one is made.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* open = dynamic_cast<wxTopLevelWindow*>(window))
            if (open->GetTitle() == title && !open->IsBeingDeleted())
            {
                open->Raise();
                open->SetFocus();
                return;
            }
    // Owned by this window, so the panel never outlives the configuration image it edits.
    auto* frame = new wxFrame(this, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                              wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxRESIZE_BORDER | wxCLIP_CHILDREN);
    MTConfigData* description = MTConfigData::getGlobal();
    CommandRequestBase* device = m_quorTuneController ? m_quorTuneController->getDevice() : nullptr;
    auto* panel = new OutputChannelsCfg(frame, m_stDataMgr, device, description ? &description->getSymbolMgr() : nullptr,
                                        nullptr, nullptr);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(panel, 1, wxALL | wxEXPAND, 0);
    frame->SetSizer(sizer);
    sizer->Fit(frame);
    frame->Show();
    // The viewers are refreshed before the window is fitted, so the size is measured with the
    // values in place.
    if (m_stDataMgr)
        m_stDataMgr->refreshViewers();
    ScreenFit::fitContent(frame);
}

// Every use opens another window with a port of its own; each goes with the main window.
void MainFrame::OnAimTest(wxCommandEvent&)
{
    auto* aim = new AIMTestFrame(this);
    ScreenFit::fitContent(aim);
    aim->Show();
}

// Parented on the main window rather than on a hidden frame of its own, which would keep the
// program running after the main window closed.
void MainFrame::OnSparkTester(wxCommandEvent&)
{
    auto* tester = new SparkMyFrame(this, "Spark Tester");
    tester->Show();
    // Its pages decide its size, within the screen.
    ScreenFit::fitContent(tester);
}

// Every use opens another player window; each goes with the main window.
void MainFrame::OnSoundPlayer(wxCommandEvent&)
{
    auto* player = new wxFrame(this, wxID_ANY, "Sound player", wxPoint(50, 50));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new SoundPanel(player, 0, 0, -1, -1), 1, wxEXPAND);
    player->SetSizerAndFit(sizer);
    player->Show();
    // Its pages decide its size, within the screen.
    ScreenFit::fitContent(player);
}

void MainFrame::OnRaceAnalyzer(wxCommandEvent&)
{
    (new QUORRacesFrame(this, "Races Analyzer Test", wxPoint(50, 50), wxSize(450, 340)))->Show();
}

void MainFrame::OnMixtureTableTest(wxCommandEvent&)
{
    (new QUORMixtureViewFrame("Mixture Table View Test", wxPoint(50, 50), wxSize(450, 340)))->Show();
}

// Every use opens another window; each goes with the main window.
void MainFrame::OnTriggerCalcTest(wxCommandEvent&)
{
    TriggerTestFrame::openStandard(this);
}

// Turns a trigger.ini in a chosen directory into a wav file. It ends early when the dialog is
// cancelled, the ini file is missing or the generator wrote nothing; the last two are told in a
// message box, a cancel is silent.
void MainFrame::OnGenTrigger(wxCommandEvent&)
{
    wxDirDialog chooser(this, "Select trigger directory", wxEmptyString, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (chooser.ShowModal() != wxID_OK || chooser.GetPath().empty())
        return;
    const wxString path = wxFileName(chooser.GetPath(), "trigger.ini").GetFullPath();
    if (!wxFileExists(path))
    {
        wxMessageBox("There is no trigger.ini in\n" + chooser.GetPath(), "Generate Trigger waw", wxOK | wxICON_ERROR,
                     this);
        return;
    }
    UserLog::log(UserLog::KIND_INFO, "Generating wav file... it may take a while.");
    SignalGenWx generator;
    {
        // The braces end the busy cursor with the generation, so the pointer is normal again when
        // a message box follows.
        wxBusyCursor busy;
        generator.genFromTriggerFile(path);
    }
    // The generator only prints why it stopped; the user reads it here.
    if (!generator.wavWritten())
    {
        // lastError() and wavFilename() are taken as UTF-8, so both are converted explicitly
        // before they are joined to the text the user reads.
        wxMessageBox("No wav file was written from\n" + path + "\n\n" + UnicodeText::fromUtf8(generator.lastError()),
                     "Generate Trigger waw", wxOK | wxICON_ERROR, this);
        return;
    }
    UserLog::log(UserLog::KIND_INFO, "Trigger wav file written: " + UnicodeText::fromUtf8(generator.wavFilename()));
}

// Every use opens another window with a sound controller of its own.
void MainFrame::OnSoundConfig(wxCommandEvent&)
{
    (new SoundFrame(this, "Trigger play", 50, 50))->Show();
}

// Shows a saved log without an ECU: the device is null and the mode tells the manager to work from
// the path.
void MainFrame::openTriggerLog(const wxString& path)
{
    showTriggerLogGraph(nullptr, path, TriggerLogManager::kModeFile);
}

// Asks where the trigger log comes from and opens the graph for it. A result that is neither
// source does nothing, and neither does an empty path from the file dialog.
void MainFrame::OnTriggerLog(wxCommandEvent&)
{
    int source = 0;
    {
        TriggerLogSelector selector(this);
        source = selector.ShowModal();
    }
    if (source == TriggerLogSelector::SOURCE_K5)
    {
        QuorDeviceControllerBase* device = m_quorTuneController ? m_quorTuneController->getDevice() : nullptr;
        showTriggerLogGraph(device, wxEmptyString, TriggerLogManager::kModeK5);
    }
    else if (source == TriggerLogSelector::SOURCE_FILE)
    {
        wxFileDialog dialog(this, "Open triggerlog", wxEmptyString, wxEmptyString,
                            "Log files (*.triggerlog)|*.triggerlog;|Any files (*.*)|*.*", wxFD_OPEN);
        const wxString path = FileDialogPath::ask(dialog);
        if (!path.empty())
            openTriggerLog(path);
    }
}

// Common end of both trigger log sources. It builds the graph and its manager, links them to each
// other and to this window, and remembers the pair in m_triggerLogGraph and m_triggerLogManager
// until that graph is destroyed.
void MainFrame::showTriggerLogGraph(QuorDeviceControllerBase* device, const wxString& path, int mode)
{
    // Only a capture hears the communication events. Pictures and sounds are offered beside the
    // opened log, else in the writable tree: an empty start folder is the working directory,
    // often the program's own.
    const wxString folder = path.empty() ? DirHelper::getDir(DirHelper::DIR_ECU) : wxFileName(path).GetPath();
    auto* graph = new TriggerLogGraph(this, mode == TriggerLogManager::kModeK5 ? m_eventDispatcher : nullptr, folder);
    // The manager needs the graph at construction, while the graph learns of its manager through
    // setManager(), so the graph has to be created first.
    auto* manager = new TriggerLogManager(device, path, graph, mode);
    manager->setOwner(this);
    // From here the graph owns the manager.
    graph->setManager(manager);
    TriggerLogGraph::setHelpHandler([](const wxString& topic) { HelpHelper::displayHelp(topic); });
    m_triggerLogGraph = graph;
    m_triggerLogManager = manager;
    graph->Bind(wxEVT_DESTROY, [this, graph](wxWindowDestroyEvent& event) {
        event.Skip();
        // Destroy events of child windows travel up to this handler too, so the event object is
        // compared with the graph. The second test matters with two graphs: after opening A and
        // then B the members point to B, and closing A must not clear them.
        if (event.GetEventObject() == graph && m_triggerLogGraph == graph)
        {
            m_triggerLogGraph = nullptr;
            m_triggerLogManager = nullptr;
        }
    });
    graph->Show();
}

// ---- Analyser and wizards -----------------------------------------------------------------

void MainFrame::OnLiveVeAnalyzer(wxCommandEvent&)
{
    if (wxWindow* open = wxWindow::FindWindowByName(RTLiveAnalyzer::kWindowName))
        if (!open->IsBeingDeleted())
        {
            open->Raise();
            open->SetFocus();
            return;
        }
    // With false, a description that has neither "alphan" nor both hybrid symbols gives no table,
    // and the command ends without a window.
    QuorTableDesc* table = veTableDescriptor(false);
    if (table == nullptr)
        return;
    MTConfigData* description = MTConfigData::getGlobal();
    // The description needs no test here: veTableDescriptor() returns a table only from a loaded
    // global description.
    auto* analyzer = new RTLiveAnalyzer(this, m_rtDataMgr, m_stDataMgr, &description->getSymbolMgr(), table);
    ScreenFit::fitContent(analyzer);
    analyzer->Show();
}

// Picks the VE table that matches the switches set in the configuration image. "alphan" decides
// alone when the description has it; otherwise either hybrid switch being non-zero chooses the
// throttle table. Null means no loaded description, no data manager, no table of that name, or
// missing switches while pressureWithoutSwitch is false.
QuorTableDesc* MainFrame::veTableDescriptor(bool pressureWithoutSwitch) const
{
    MTConfigData* description = MTConfigData::getGlobal();
    if (!description || !description->isLoaded() || !m_stDataMgr)
        return nullptr;
    bool throttle = false;
    // With "alphan" present and 0 the result is "veTableTbl", even if a hybrid symbol is non-zero,
    // because the other branch is not entered.
    if (Symbol* alphan = description->getSymbol("alphan"))
        throttle = m_stDataMgr->getValue(*alphan, 0, 0) != 0;
    else
    {
        Symbol* hybridA = description->getSymbol("hybrid_rpm_a");
        Symbol* hybridM = description->getSymbol("hybrid_rpm_m");
        if ((!hybridA || !hybridM) && !pressureWithoutSwitch)
            return nullptr;
        // Both symbols must exist before a value is read. With "hybrid_rpm_a" at 0 and
        // "hybrid_rpm_m" at 3000 the result is "veTableTblTPS"; with both at 0, or with one
        // missing and pressureWithoutSwitch true, it is "veTableTbl".
        throttle = hybridA && hybridM &&
                   (m_stDataMgr->getValue(*hybridA, 0, 0) != 0 || m_stDataMgr->getValue(*hybridM, 0, 0) != 0);
    }
    const auto table = description->m_tableDescs.find(throttle ? "veTableTblTPS" : "veTableTbl");
    if (table == description->m_tableDescs.end())
        return nullptr;
    return table->second;
}

void MainFrame::OnRealtimeStatistics(wxCommandEvent& event)
{
    // True accepts a description without the switches, so the pressure table serves as the
    // default.
    QuorTableDesc* table = veTableDescriptor(true);
    LogHistoryMgr* history = m_quorTuneController ? m_quorTuneController->getLogHistory() : nullptr;
    if (table == nullptr || history == nullptr)
    {
        Logger::logMessage(0, "MainFrame::OnRealtimeStatistics(): no VE table or no log history");
        return;
    }
    auto* statistics = new RTDataStat(this, history, m_quorTuneController->getLogHistoryObservable(), table,
                                      event.GetId() == MF_VE_TUNE_BY_STATISTICS);
    // Live data is optional: without the facade the window still opens on the history. Otherwise
    // it is registered as a viewer and given its manager before setViewersChanged() is called.
    if (RTDataMgrFacade* live = m_quorTuneController->getRTDataMgrFacade())
    {
        live->registerViewer(statistics);
        statistics->m_manager = live;
        live->setViewersChanged();
    }
    // Kept as an id and not as a pointer, so nothing dangles once the window is closed.
    m_rtDataStatId = statistics->GetId();
    statistics->Show();
}

// Follows the same steps as OnRealtimeStatistics(), but ends without a log line when the table or
// the history is missing and does not remember the window's id.
void MainFrame::OnDataAcquisition(wxCommandEvent&)
{
    QuorTableDesc* table = veTableDescriptor(true);
    LogHistoryMgr* history = m_quorTuneController ? m_quorTuneController->getLogHistory() : nullptr;
    if (table == nullptr || history == nullptr)
        return;
    auto* acquisition = new RTDataAquisition(this, m_quorTuneController, history,
                                             m_quorTuneController->getLogHistoryObservable(), table);
    if (RTDataMgrFacade* live = m_quorTuneController->getRTDataMgrFacade())
    {
        live->registerViewer(acquisition);
        acquisition->m_manager = live;
        live->setViewersChanged();
    }
    acquisition->Show();
}

// Runs one of two calibrations, both of which need a loaded description and a connected ECU. When
// a condition fails the event is skipped, so another handler may take the command; after a
// calibration has run it is not.
void MainFrame::OnWizards(wxCommandEvent& event)
{
    MTConfigData* description = MTConfigData::getGlobal();
    const bool loaded = description && description->isLoaded();
    const bool ecu = m_quorTuneController && m_quorTuneController->isEcuConnected();
    if (event.GetId() == MF_TPS_CALIBRATION_WIZARD && loaded && ecu)
    {
        TPSCalibrationWizard wizard(this, m_stDataMgr, m_rtDataMgr, &description->getSymbolMgr());
        wizard.RunWizard(wizard.getPage(0));
        return;
    }
    if (event.GetId() == MF_WBO2_CALIBRATION_NEW && loaded && ecu)
    {
        CommandRequestBase* commands = m_quorTuneController->getDevice();
        // The device is checked apart from the connection, because the dialog sends its commands
        // through it and is not opened with null. The event is not skipped in this case.
        if (!commands)
        {
            Logger::logMessage(0, "void MainFrame::OnWizards(wxCommandEvent&) in line:%d Cannot cast to CommandRequestBase*",
                               __LINE__);
            return;
        }
        WBO2CalibrationDialog dialog(this, m_rtDataMgr, m_stDataMgr, &description->getSymbolMgr(), commands);
        dialog.setHeatingThreshold(8.0);
        ScreenFit::fitContent(&dialog);
        dialog.ShowModal();
        return;
    }
    // No description, no ECU or another command: nothing of ours.
    event.Skip();
}

// Builds a calibration window from a dialog in the description plus one dial gauge. The command id
// chooses the names: MF_WBO2_CALIBRATION gives "widebandCalibration" with a gauge on "stallO2",
// another id gives "TPSCalibration" with a gauge on "tpsADC".
void MainFrame::OnAdvFrame(wxCommandEvent& event)
{
    const bool wbo2 = event.GetId() == MF_WBO2_CALIBRATION;
    const wxString dialogName = wbo2 ? "widebandCalibration" : "TPSCalibration";
    const wxString gaugeSymbol = wbo2 ? "stallO2" : "tpsADC";
    const wxString descriptor = wbo2 ? "wbo2Cal" : "adc255Gauge";
    const wxString calibrationSymbol = "wbo2_calibration";
    MTConfigData* description = MTConfigData::getGlobal();
    UserDialog* dialog = description != nullptr ? description->m_userDialogs.findDialog(dialogName) : nullptr;
    if (dialog == nullptr)
    {
        Logger::logMessage(0, "%s%s", "MainFrame::OnAdvFrame() dialogname not found: ", static_cast<const char*>(dialogName.utf8_str()));
        return;
    }
    Symbol* symbol = nullptr;
    if (wbo2)
    {
        // Resolved before the frame exists, so a missing symbol can end the command with nothing
        // to take down. It stays null for the TPS window, which does not read it.
        symbol = description->getSymbol(calibrationSymbol);
        if (symbol == nullptr)
        {
            Logger::logMessage(0, "%s%s", "MainFrame::OnAdvFrame() SYMBOL not found: ",
                               static_cast<const char*>(calibrationSymbol.utf8_str()));
            return;
        }
    }
    Logger::logMessage(0, "%s%s", "MainFrame::OnAdvFrame() create frame: GaugeCarrierAdvFrame: ",
                       static_cast<const char*>(dialogName.utf8_str()));
    auto* frame = new GaugeCarrierAdvFrame(this, wxID_ANY, dialog->m_title, wxPoint(10, 10), 1, wxDEFAULT_FRAME_STYLE);
    frame->setRTDataMgr(m_rtDataMgr);
    frame->setSTDataMgr(m_stDataMgr);
    Logger::logMessage(0, "MainFrame::OnAdvFrame() GaugeCarrierAdvFrame craeted!!!!!!!");
    if (wbo2)
    {
        // Only the wideband window gets a calibration object; its device is null when there is no
        // controller. The viewer is tied to the symbol resolved above, which is non-null on this
        // path.
        auto* calibration = new CalibrationWBO2;
        calibration->setCommandRequest(m_quorTuneController ? m_quorTuneController->getDevice() : nullptr);
        frame->setCalibration(calibration);
        frame->addCalibrationViewer(calibrationSymbol, new STDataViewerCalibration(*symbol));
    }
    frame->addDialogPanel(dialog, &description->getSymbolMgr());
    GaugeProperties gauge;
    gauge.id = -1;
    gauge.x = 0;
    gauge.y = 0;
    gauge.width = 220;
    gauge.height = 220;
    gauge.name = gaugeSymbol;
    gauge.type = GaugeProperties::KIND_DIAL;
    gauge.descriptor = descriptor;
    gauge.properties["showBorder"] = false;
    frame->addGaugePanel(gauge);
    frame->Show();
    ScreenFit::fitContent(frame);
}

// The four lock and control commands differ in the tool constant alone and share openTool() and
// lockCommands().
void MainFrame::OnIgnitionLock(wxCommandEvent&)
{
    IgnitionLockFrame::openTool(IgnitionLockFrame::TOOL_IGNITION_LOCK, this, m_rtDataMgr, lockCommands());
}

void MainFrame::OnIacLock(wxCommandEvent&)
{
    IgnitionLockFrame::openTool(IgnitionLockFrame::TOOL_IAC_LOCK, this, m_rtDataMgr, lockCommands());
}

void MainFrame::OnIacControl(wxCommandEvent&)
{
    IgnitionLockFrame::openTool(IgnitionLockFrame::TOOL_IAC_CONTROL, this, m_rtDataMgr, lockCommands());
}

void MainFrame::OnTachometerLock(wxCommandEvent&)
{
    IgnitionLockFrame::openTool(IgnitionLockFrame::TOOL_TACHOMETER_LOCK, this, m_rtDataMgr, lockCommands());
}

CommandRequestBase* MainFrame::lockCommands() const
{
    return m_quorTuneController ? m_quorTuneController->getDevice() : nullptr;
}

// Deletes the lock windows at once instead of calling Destroy(), which for a frame waits for idle
// time. Call it before the link is stopped.
void MainFrame::closeLockFrames()
{
    // Their releases go out while the link still runs.
    std::vector<wxWindow*> lockFrames;
    // Gathered first, because deleting a child takes it out of GetChildren() and would upset the
    // loop.
    for (wxWindow* child : GetChildren())
        if (dynamic_cast<IgnitionLockFrame*>(child) != nullptr)
            lockFrames.push_back(child);
    for (wxWindow* child : lockFrames)
    {
        // A window closed just before may still wait in wxPendingDelete; taking it off that list
        // keeps the toolkit from deleting it a second time.
        wxPendingDelete.DeleteObject(child);
        delete child;
    }
}

// ---- Descriptor editors ------------------------------------------------------------------

void MainFrame::OnNewSymbolDescriptor(wxCommandEvent&)
{
    if (GaugeDescManager* descriptors = GaugeDescManager::getInstance())
        (new NewGaugeDescriptorDialog(this, descriptors))->Show();
}

void MainFrame::OnFlagsDescriptorEditor(wxCommandEvent&)
{
    // The editor shows itself, or says why it cannot and closes.
    if (GaugeDescManager* descriptors = GaugeDescManager::getInstance())
        new QuorFlagDescEditor(this, descriptors->getFlagDescManager());
}

void MainFrame::OnMultiGraphProfiles(wxCommandEvent&)
{
    // A new one each time; it shows itself.
    if (GaugeDescManager* descriptors = GaugeDescManager::getInstance())
        new MVG_ProfilesEditor(this, descriptors);
}

// The toolkit's default caption says nothing of what a box holds: these name their menu.
static const char* const kSdCardTitle = "SD Card log";

// Sends the SD card commands on by id. Searching, opening an image and the card reader leave the
// checks to their own methods; starting, stopping and erasing the log need the director and a
// connected ECU, and share one test. Erasing also waits for confirmErase().
void MainFrame::OnSdCard(wxCommandEvent& event)
{
    if (event.GetId() == MF_SD_SEARCH)
        searchSdFiles();
    else if (event.GetId() == MF_SD_OPEN_IMAGE)
        openSdImageFile();
    else if (event.GetId() == MF_SD_CARD_READER)
        saveSdCardImage();
    else if (event.GetId() == MF_SD_LOG_START || event.GetId() == MF_SD_LOG_STOP || event.GetId() == MF_SD_LOG_ERASE)
    {
        if (!m_sdCardDirector || !m_quorTuneController || !m_quorTuneController->isConnected())
        {
            UserLog::logById("ecu_not_found_1");
            wxMessageBox("ECU is not detected!", kSdCardTitle, wxOK, this);
        }
        else if (event.GetId() == MF_SD_LOG_START)
            m_sdCardDirector->startLog();
        else if (event.GetId() == MF_SD_LOG_STOP)
            m_sdCardDirector->stopLog();
        else if (m_sdCardDirector->confirmErase())
            m_sdCardDirector->eraseCard();
    }
    else
        Logger::logMessage(0, "MainFrame::OnSdCard(): not available in this build");
}

void MainFrame::searchSdFiles()
{
    MTConfigData* description = MTConfigData::getGlobal();
    if (!description || !description->isLoaded())
    {
        wxMessageBox("No config file loaded!", kSdCardTitle, wxOK, this);
        return;
    }
    QuorDeviceController* device = m_quorTuneController ? m_quorTuneController->getDevice() : nullptr;
    // The order matters: a non-null device proves that the controller exists before isConnected()
    // is called on it.
    if (!device || !m_quorTuneController->isConnected())
    {
        UserLog::logById("ecu_not_found_1");
        wxMessageBox("ECU is not detected!", kSdCardTitle, wxOK, this);
        return;
    }
    // The dialog destroys itself when it closes.
    auto* dialog = new SDCardDialog(this, &m_quorTuneController->getFirmwareInfo(),
                                    m_stDataMgr ? m_stDataMgr->getWorkingModel() : nullptr, description, device);
    dialog->ShowModal();
}

void MainFrame::openSdImageFile()
{
    // Checked before the file dialog opens, so the user does not pick a file in vain;
    // openSdCardImage() checks again because saveSdCardImage() comes to it without a check.
    MTConfigData* description = MTConfigData::getGlobal();
    if (!description || !description->isLoaded())
    {
        wxMessageBox("No config file loaded!", kSdCardTitle, wxOK, this);
        return;
    }
    wxFileDialog chooser(this, "Choose SD Card image file", DirHelper::getDir(DirHelper::DIR_ECU), wxEmptyString,
                         "All files (*.*)|*.*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    const wxString path = FileDialogPath::ask(chooser);
    if (!path.empty())
        openSdCardImage(path);
}

void MainFrame::saveSdCardImage()
{
    wxString path;
    {
        SDCardSaveDialog saver(this);
        // 1 is the one result that goes on to open the image; another ends the command. The path
        // is copied out before the dialog is destroyed.
        if (saver.ShowModal() != 1)
            return;
        path = saver.getImagePath();
    }
    openSdCardImage(path);
}

// Shows a card image from a file in the same dialog that serves the connected card. The last
// argument makes the difference: here an SDImageHandler, in searchSdFiles() the device. No ECU is
// needed, so a null firmware identity is passed when there is no controller.
void MainFrame::openSdCardImage(const wxString& path)
{
    MTConfigData* description = MTConfigData::getGlobal();
    if (!description || !description->isLoaded())
    {
        wxMessageBox("No config file loaded!", kSdCardTitle, wxOK, this);
        return;
    }
    auto* handler = new SDImageHandler(path);
    // A negative size means the image could not be read; 0 passes. The handler has not been given
    // to the dialog yet, so it is deleted here.
    if (handler->getImageSize() < 0)
    {
        delete handler;
        wxMessageBox("Cannot read the SD Card image file:\n" + path, "Error", wxOK | wxICON_ERROR, this);
        return;
    }
    // The dialog destroys itself when it closes.
    auto* dialog = new SDCardDialog(this, m_quorTuneController ? &m_quorTuneController->getFirmwareInfo() : nullptr,
                                    m_stDataMgr ? m_stDataMgr->getWorkingModel() : nullptr, description, handler);
    dialog->ShowModal();
}

void MainFrame::OnConfigCheckerTest(wxCommandEvent&)
{
    MTConfigData* description = MTConfigData::getGlobal();
    if (!description || !description->isLoaded())
    {
        wxMessageBox("No config file loaded!", "ConfigChecker test", wxOK | wxICON_ERROR, this);
        return;
    }
    // Works on the global description, so it checks what the program has loaded now. The message
    // afterwards reports that the check ran, not whether it found something.
    MTConfigChecker checker(description);
    checker.run();
    // What it found is in its log only: say where.
    wxMessageBox("The description has been checked.\nSee " + checker.getLogFileName(), "ConfigChecker test",
                 wxOK | wxICON_INFORMATION, this);
}
