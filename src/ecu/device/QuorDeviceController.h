#pragma once

#include "foundation/config/CommunicationConfig.h"
#include "ecu/device/QuorDeviceControllerBase.h"
#include "ecu/device/VoruPacketReceiver.h"
#include "ecu/ecuclients/MegatuneConfig.h"
#include "ecu/ecuclients/RealtimeStatistics.h"
#include "ecu/eculink/DeviceInfo.h"
#include "ecu/eculink/ECUInfo.h"

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/hashmap.h>
#include <wx/timer.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

class CommunicationEvent;
class InputBatchEvent;
class InputEvent;
class Megatune;
class QuorDeviceControllerEvent;
class QuorDeviceControllerFSM;
class VORUDescriptor;

// Posted by the controller to itself so the detection timer starts on the GUI thread.
wxDECLARE_EVENT(wxEVT_QDC_START_TIMER, wxCommandEvent);

// The one object through which the program reaches the ECU: it builds the port from the
// connection settings, runs the connection-phase clients that its state machine asks for,
// repeats detection every second while nothing answers, reacts to port failures and lost
// connections, and posts every device event to its event handler (the event dispatcher).
//
// The state machine decides, the controller acts. Client results arrive on the exchange
// driver's worker thread; the driver and the detection timer are started on the GUI thread
// only, through events the controller posts to itself.
class QuorDeviceController : public QuorDeviceControllerBase, public VoruPacketReceiver
{
public:
    // Start flags, or-ed together.
    static constexpr int FLAG_NONE = 0;
    // Start flag: leave boot mode without asking when the device is found in it.
    static constexpr int FLAG_LEAVE_BOOT_MODE = 2;
    // Start flag: never take the device for the one of the last connection.
    static constexpr int FLAG_NOT_RECONNECTED = 4;
    static constexpr int kDetectionTimerId = 5100;
    static constexpr int kClearingReads = 64;
    static constexpr int kPauseBeforeClearingMs = 64;

    explicit QuorDeviceController(const CommunicationConfig& config);
    ~QuorDeviceController() override;

    void startDevice(int flags) override;
    void stopDevice(bool quiet) override;
    void restartDetection() override;
    // Called by the state machine when a client timed out while connecting or connected.
    void onConnectionLost() override;
    bool isConnected() const override;
    void changeBaudRate(size_t baudRate) override;
    // Packets reach the program as InputEvents; this road takes none.
    void onVoruPacket(const VORUPacket& packet) override;
    // A device event carrying a count (the page total of the syncing event).
    void postEvent(int code, int count);
    // Hands the command to the active client, which owns it then; without one it is deleted.
    void request(QuorCommand* command) override;
    // The active client's answer on whether it sends the command; without a client the
    // command is released and nothing goes.
    bool tryRequest(QuorCommand* command) override;

    void start(const CommunicationConfig& config, int flags);
    // The counts of every run-time client this controller starts, for its whole life.
    const std::shared_ptr<RealtimeStatistics>& getRealtimeStatistics() const { return m_statistics; }
    bool isBootMode() const;
    bool isWorking() const { return m_isWorking; }
    // Commands queued at the connected ECU's client and not sent yet; 0 without one.
    size_t getQueuedCommands() const;
    // Keeps the current device record as that of the last connection.
    void save();

    // What the state machine asks of the controller; any thread.
    void postEvent(int code);
    void registerAndStartCommunicationClient(CommunicationControllerClient* client);
    void startDetectingTimer();
    void deviceNotFound();
    void countDeviceFound()
    {
        ++m_foundCount;
        m_portOpenedSinceNotice = true;
    }
    void resetFlags();
    bool isDeviceReconnected() const;
    bool isSameDevice() const;
    bool isSameBaudrate() const;
    bool isSerial() const;
    // The port as the user set it, with the device it stands for where that differs.
    wxString describePort() const;
    bool shouldLeaveBootMode() const { return (m_flags & FLAG_LEAVE_BOOT_MODE) != 0; }
    bool differsFromPreferredBaudRate() const;
    // Switches the real-time polling on when the run-time client is the active one.
    void refreshMegatuneClient();

    // The connection phases: each posts its progress event and installs the client that
    // does the work. Called by the state machine on the worker thread of a finished client.
    void checkPassword();
    void fetchFirmwareInfo();
    void detectBootState();
    void selectMegatuneMode();
    // False when the firmware found has no description that reads: nothing of it is read,
    // the user is told, and detection goes on (the state machine is back in Detecting).
    bool startSync();
    void startConnected();
    // The run-time client with its polling on: a resumed link that needs no page read.
    void startMegatune();
    // Re-reads every page of the known configuration; the packets are collected, not passed
    // on, until the read ends.
    void readAllPages();
    // The filter's decision on one packet (GUI thread): true at the end of the read, which
    // also unbinds the filter.
    bool handlePageReadPacket(InputEvent& event);
    void initDetectedMegatuneConfig();
    void logConnectionParams();
    // The text logConnectionParams writes after its prefix.
    wxString connectionParamsText() const;

    // Device tasks.
    void restorePreviousBaudRate();
    void changeToPreferredBaudRate();
    void postBaudRateChanged();
    // GUI thread.
    void leaveBootMode();
    // Starts an offset reader for the names, or with start false or no names interrupts the
    // running one. GUI thread.
    void readOffset(bool start, const wxStringToStringHashMap& names, wxEvtHandler* receiver);
    void readOffset(bool start, const wxArrayString& names);
    // The firmware reads offsets with a CRC: 1.1.80 or newer.
    bool offsetReaderFirmware() const;

    // Where the phases find the firmware description's pages; never null.
    VORUDescriptor* getDescriptor() const;
    MegatuneConfig& editMegatuneConfig() { return m_megatuneConfig; }
    bool isPageReadFilterBound() const { return m_pageReadFilterBound; }
    static bool isCollectingPages() { return s_collectingPages; }

    QuorDeviceControllerFSM* getStateMachine() const { return m_fsm; }
    const DeviceInfo& getPrevDeviceInfo() const { return m_prevDeviceInfo; }
    const MegatuneConfig& getMegatuneConfig() const { return m_megatuneConfig; }
    const CommunicationConfig& getConfig() const { return m_config; }
    unsigned getFoundCount() const { return m_foundCount; }
    int getFlags() const { return m_flags; }
    bool isDetectionTimerRunning() const { return m_detectionTimer.IsRunning(); }

private:
    // The line's state from here on is what the next three finds are judged by.
    void markLineErrors();
    // A page that came whole but of another size, when it is news to the user.
    void noticePageOfAnotherSize();
    // The device record onto the event, then queued at the handler (which the caller checked).
    void postWithDevice(QuorDeviceControllerEvent& event);
    friend class QuorDeviceControllerFSM;

    void OnStartEvent(wxCommandEvent& event);
    void OnStartTimer(wxCommandEvent& event);
    void OnStartDetection(wxTimerEvent& event);
    void OnCommunicationEvent(CommunicationEvent& event);
    // Hands the packets of a worker's batch to the controller's input handlers one by one.
    void OnInputBatch(InputBatchEvent& event);

    void initCommunication();
    void clearCommBase();
    // Tells the user that the port cannot be opened: once for a port, and again only after
    // it has opened in between or the setting names another port.
    void noticePortCannotOpen();
    void startDetecting();
    void stopExchange();
    void forgetDevice();
    // Binding and unbinding run on the GUI thread, where the packets are dispatched; from
    // another thread they are queued ahead of any packet that follows.
    void bindPageReadFilter();
    void unbindPageReadFilter();
    void doBindPageReadFilter();
    void doUnbindPageReadFilter();
    Megatune* makeMegatune();
    // Reads the description of the firmware found into the global one; false, with the
    // global one left as it was, when it does not read.
    bool parseDescription();
    // The firmware found cannot be described: it is named to the user once, and the link is
    // detected anew until a firmware that can be described answers.
    void awaitDescribedFirmware();

    // Page packets of a re-read are being collected; one flag for the program.
    static bool s_collectingPages;

    CommunicationConfig m_config;
    QuorDeviceControllerFSM* m_fsm;
    DeviceInfo m_prevDeviceInfo;
    MegatuneConfig m_megatuneConfig;
    const std::shared_ptr<RealtimeStatistics> m_statistics = std::make_shared<RealtimeStatistics>();
    bool m_isFirstDetection;
    bool m_isWorking;
    bool m_forwardPortError;
    wxTimer m_detectionTimer;
    int32_t m_detectionDelay;
    int32_t m_flags;
    uint32_t m_foundCount;
    // The statistics' line errors when m_foundCount last started from 0.
    unsigned m_lineErrorMark = 0;
    // Since then, a step after a find failed on an answer that came, cut short, too long or
    // garbled, rather than on silence.
    bool m_answerDamagedSinceMark = false;
    // A synchronisation began and no connection completed since: the page layout it cleared
    // is not whole, so the same firmware again is synchronised anew, not read by it.
    bool m_syncPending = false;
    // The firmware the user was last told of as one without a description, since the last
    // completed connection or start; worker thread.
    wxString m_undescribedNamed;
    // The page of another size the user was last told of, since the same; worker thread.
    RealtimeStatistics::PageOfAnotherSize m_pageOfAnotherSizeTold;
    // GUI thread only.
    bool m_pageReadFilterBound;
    // Where a mode selector may put the mode it reached.
    ECUInfo::EcuMode m_reachedMode;
    // The port the user was last told cannot be opened (GUI thread); set from the worker
    // when a run got the port open.
    wxString m_portNoticeFor;
    std::atomic<bool> m_portOpenedSinceNotice{false};
    // A connection completed since the device was last reported lost; set and read on the
    // worker thread and the GUI thread.
    std::atomic<bool> m_connectionCompleted{false};
};
