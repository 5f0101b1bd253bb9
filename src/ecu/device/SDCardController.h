#pragma once

#include "ecu/cardclients/SDFileEntry.h"
#include "ecu/ecuclients/BaudRateSelectorListener.h"
#include "ecu/ecuclients/DeviceModeSelectorListener.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/TimeoutListener.h"

#include <wx/event.h>

#include <cstddef>

class CommunicationControllerClient;
class QuorDeviceControllerBase;
class SDCardEvent;

// Runs the SD-card tasks on request from a window: the file search (at the SD-card baud rate
// of the settings and in Man mode, switching both first when needed), the summary and the
// download of one log, and the logger commands (in Man mode). Every SDCardEvent of its
// clients is passed on to the target unchanged. A selector that times out is reported as
// SDCardEvent 0, so the window does not wait for ever.
//
// The operations run on the GUI thread; the listener calls come from the worker thread.
class SDCardController : public wxEvtHandler,
                         public DeviceModeSelectorListener,
                         public BaudRateSelectorListener,
                         public TimeoutListener
{
public:
    enum Task
    {
        TASK_NONE = 0,
        TASK_SEARCH = 1,
        TASK_DOWNLOAD = 2,
        TASK_SUMMARY = 3,
        TASK_START_LOG = 4,
        TASK_STOP_LOG = 5,
        TASK_ERASE = 6,
        TASK_CHECK_VERSION = 7
    };

    SDCardController();
    // Neither is owned.
    SDCardController(QuorDeviceControllerBase* device, wxEvtHandler* target);
    ~SDCardController() override;

    void search();
    void createSummary(const MMCFilesDesc& file);
    void download(const MMCFilesDesc& file);
    void startLog();
    void stopLog();
    void eraseCard();
    void checkCardVersion();
    // Cancels a running summary or download; the others cannot be cancelled.
    void abort();
    // The SD-card baud rate of the settings, read again on every call.
    size_t getConfigBaudrate();

    void OnDeviceModeSelected(ECUInfo::EcuMode mode) override;
    void OnBaudrateChanged(size_t baudRate) override;
    void OnTimeout() override;

    void setDeviceController(QuorDeviceControllerBase* device) { m_device = device; }
    void setEventHandler(wxEvtHandler* target) { m_target = target; }
    int getTask() const { return m_task; }
    int getPortBaudrate() const;
    bool isConfigBaudrate();
    // The mode switch without starting the exchange.
    void registerModeSelector();

private:
    void init();
    void onSDCardEvent(SDCardEvent& event);
    void onStart(wxCommandEvent& event);
    // From the GUI thread: install and start at once.
    void registerAndStart(CommunicationControllerClient* client);
    // From a finishing client's listener call on the worker: install, and start from the GUI
    // thread once the worker is done.
    void registerAndPostStart(CommunicationControllerClient* client);
    CommunicationControllerClient* newModeSelector();
    CommunicationControllerClient* newLogger(int task);
    void startLoggerTask(int task);

    ECUInfo::EcuMode m_modeWord;
    wxEvtHandler* m_target;
    QuorDeviceControllerBase* m_device;
    int m_task;

    wxDECLARE_DYNAMIC_CLASS(SDCardController);
};
