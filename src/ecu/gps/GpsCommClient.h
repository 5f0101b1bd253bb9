#pragma once

#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/gps/NMEAParse.h"

#include <atomic>
#include <cstdint>

class VORUPacket;
class wxEvtHandler;

// Listens to a GPS receiver: feeds every character to the sentence parser and, after every
// complete sentence, posts the fix as a GPS position packet (type 7, page 32, the long form
// with date and time) to the listener in an InputEvent, as the ECU's packets come. The data
// state goes to the listener as GPSEvents: 1 when sentences arrive, 2 once the receiver fell
// silent for kSilentReads empty reads. It never sends and never finishes by itself. The
// driver calls it on its worker thread; getDataState may come from any thread.
class GpsCommClient : public CommunicationControllerClient
{
public:
    enum DataState
    {
        GPS_DATA_NONE = 0,
        GPS_DATA_RECEIVING = 1,
        GPS_DATA_SILENT = 2
    };
    static constexpr int kSilentReads = 400;
    static constexpr int kEmptyReadMs = 5;
    static constexpr int kSilentPauseMs = 1000;
    // An empty read's longest wait once the receiver is silent; its next byte ends it.
    static constexpr int kSilentWaitMs = 250;
    static constexpr int kPayloadSize = 21;

    // The listener gets the packets and state events (queued); not owned, never null.
    explicit GpsCommClient(wxEvtHandler* listener);

    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override { return false; }
    // Tells the listener the link stopped (running 0).
    void finish() override;

    int getDataState() const { return m_dataState.load(); }
    // The pause after the silence report; the tests shorten it.
    void setSilentPause(int ms) { m_silentPauseMs = ms; }
    // The packet the next complete sentence would give, with this address.
    VORUPacket buildPacket(uint8_t address) const;
    const NMEAParse& getParser() const { return m_parser; }

private:
    void publish();
    void pack();
    void postState(int state);
    // Sleeps, but ends early once the driver's worker is asked to stop.
    static void pause(int ms);
    // An empty read's wait: on the driver's port until the next byte, as long as the empty
    // reads still owed before silence take; how many empty reads it stands for.
    int emptyWait(int silentReads);

    wxEvtHandler* m_listener;
    NMEAParse m_parser;
    uint8_t m_sequence = 1;
    uint8_t m_payload[kPayloadSize];
    std::atomic<int> m_dataState{GPS_DATA_NONE};
    int m_silentReads = 0;
    int m_silentPauseMs = kSilentPauseMs;
};
