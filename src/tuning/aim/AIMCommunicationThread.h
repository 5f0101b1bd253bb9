#pragma once

#include "foundation/config/QuorDeviceControllerConfig.h"

#include <wx/event.h>

class AIMDetectorEvent;
class AIMDeviceController;
class CommunicationEvent;
class InputEvent;
class SerialConfig;
class VORUPacket;

// The AiM dash link of a window (its owner): starts and stops an AiM device controller on the
// dash's port. Despite the name it lives on the GUI thread. It stands between the controller
// and the owner so that frames (read on the worker thread), port events and the dash's
// silence all reach the owner as posted events, handled on the GUI thread; silence stops the
// controller and becomes GeneralEvent 520 "timeout".
class AIMCommunicationThread : public wxEvtHandler
{
public:
    static constexpr int kTimeoutNoticeId = 520;
    static constexpr const char* kTimeoutNoticeText = "timeout";
    static constexpr int kReceiveTimeout = 40;
    static constexpr int kInterWriteDelay = 20;

    // The owner is not owned; it may be null (then nothing is passed on).
    AIMCommunicationThread(const SerialConfig& settings, wxEvtHandler* owner);
    ~AIMCommunicationThread() override;

    AIMCommunicationThread(const AIMCommunicationThread&) = delete;
    AIMCommunicationThread& operator=(const AIMCommunicationThread&) = delete;

    // Takes effect for the next controller this link creates.
    void setSerialConfig(const SerialConfig& settings);
    void start();
    // Starts only when no controller exists.
    void startNew();
    void stop();
    void sendPacket(const VORUPacket& packet);
    bool isRunning() const { return m_running; }

    AIMDeviceController* getController() const { return m_controller; }
    const QuorDeviceControllerConfig& getSettings() const { return m_settings; }

    void OnDetectorEvent(AIMDetectorEvent& event);

private:
    void createController();
    // Runs on the worker thread: only hands the packet on.
    void onPacket(InputEvent& event);
    void onCommunicationEvent(CommunicationEvent& event);

    QuorDeviceControllerConfig m_settings;
    wxEvtHandler* m_owner;
    AIMDeviceController* m_controller;
    bool m_running;
};
