#pragma once

#include "foundation/common/DoubleHash.h"
#include "foundation/common/wxVariantHash.h"

#include <wx/event.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <functional>
#include <memory>
#include <vector>

class CommandRequestBase;
class GaugeCarrierFrame;
class GaugeDescManager;
class GaugeGroupManagerSQL;
class LogFileLoader;
class LogHistoryMgr;
class MTConfigData;
class QuorContext;
class RTDataInputVORU;
class RTDataMgrFacade;
class STDataMgrFacade;
class STDataModelSerial;
class UserDialogManager;
class UserMenuRefresher;
class WidgetFactoryBase;
class WidgetFactoryManager;
class wxMenu;

// A viewer of one data log in a frame of its own. It has a registry of its own with its own
// managers under the usual names, so that the frame's widgets bind to the log and never to
// the main window's live data. Nobody keeps a core: once its frame is gone it ends itself.
// Parameters: "parent" (a window), "logfile" (path), "gaugetype" (long, default 7).
class QuorTuneCore : public wxEvtHandler
{
public:
    static const int kDefaultGaugeType = 7;
    static const int kGaugeWidth = 800;
    static const int kGaugeHeight = 600;

    explicit QuorTuneCore(const wxVariantHash& params);
    ~QuorTuneCore() override;

    QuorTuneCore(const QuorTuneCore&) = delete;
    QuorTuneCore& operator=(const QuorTuneCore&) = delete;

    // Reads the log in this call and shows the frame.
    void Init();
    // The same with the log read on a worker behind a progress display over the parent: the
    // frame comes once the log is in. A parent gone by then ends the core.
    void InitOnWorker();
    // Called once the frame shows the log read whole (InitOnWorker only); set it before.
    void setOnShown(std::function<void()> shown) { m_onShown = std::move(shown); }
    // Releases the description, the value map, the input, the configuration side, the log
    // history and the descriptor store.
    void CleanUp();
    void onFrameClosed(wxCommandEvent& event);

    QuorContext* getContext() const { return m_context; }
    GaugeCarrierFrame* getFrame() const { return m_frame; }
    MTConfigData* getConfigData() const { return m_configData; }
    RTDataMgrFacade* getRTDataMgr() const { return m_rtDataMgr; }
    STDataMgrFacade* getSTDataMgr() const { return m_stDataMgr; }
    LogHistoryMgr* getLogHistory() const { return m_logHistory; }
    GaugeDescManager* getGaugeDescMgr() const { return m_gaugeDescMgr; }
    GaugeGroupManagerSQL* getGaugeGroupMgr() const { return m_gaugeGroupMgr; }
    UserDialogManager* getUserDialogMgr() const { return m_userDialogMgr; }
    WidgetFactoryManager* getWidgetFactoryMgr() const { return m_factoryMgr.get(); }
    // Null unless InitOnWorker was called.
    LogFileLoader* getLogLoader() const { return m_loader.get(); }

    // Cores alive in this process; a closed viewer must not leave one behind.
    static int getLiveCount();
    static std::vector<QuorTuneCore*> getLiveCores();

private:
    // The registry and the managers; false when the parameters name no parent or no log.
    bool buildManagers();
    // Everything that needs the log: the description of its firmware and the frame, then
    // its graph, at once or at the next turn of the event loop.
    void buildFrame(bool inSteps);
    void addGraph();
    // The graph's parts, each at its own turn of the event loop; false once the last is done.
    bool addGraphStep();
    bool makeGraph(bool initLater);
    void fitFrameToGraph();
    // Deletes the core from the event loop, once.
    void endLater();
    void onFrameGoing();
    // The user-dialog manager and the menu refresher, which lean on the frame.
    void releaseFrameHolders();
    // What CleanUp leaves: the holders of description pointers go before it runs.
    void releaseAll();

    wxVariantHash m_params;
    MTConfigData* m_configData;
    DoubleHash* m_values;
    RTDataMgrFacade* m_rtDataMgr;
    RTDataInputVORU* m_rtInput;
    STDataMgrFacade* m_stDataMgr;
    STDataModelSerial* m_userModel;
    STDataModelSerial* m_ecuModel;
    LogHistoryMgr* m_logHistory;
    GaugeDescManager* m_gaugeDescMgr;
    GaugeGroupManagerSQL* m_gaugeGroupMgr;
    GaugeCarrierFrame* m_frame;
    UserDialogManager* m_userDialogMgr;
    UserMenuRefresher* m_menuRefresher;
    QuorContext* m_context;
    wxTimer m_stepTimer;

    // The registry refers to these only, so the core keeps them.
    std::unique_ptr<wxMenu> m_groupMenu;
    std::vector<std::unique_ptr<WidgetFactoryBase>> m_factories;
    std::unique_ptr<WidgetFactoryManager> m_factoryMgr;
    std::unique_ptr<CommandRequestBase> m_commands;
    std::unique_ptr<LogFileLoader> m_loader;
    std::function<void()> m_onShown;
    wxWeakRef<wxWindow> m_parent;
    wxString m_logPath;
    bool m_ending = false;
    int m_graphStep = 0;
};
