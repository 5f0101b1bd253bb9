#pragma once

#include "ecu/ecuclients/RealtimeStatistics.h"
#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/CommunicationTimer.h"
#include "ecu/ecuclients/DeviceDetectorListener.h"
#include "ecu/triggerframes/TriggerFrameFSMCRC.h"

#include <wx/dynarray.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <set>
#include <utility>

class DeviceDetector;
class MegatuneConfig;
class MegatuneSyncerListener;
class TimeoutListener;
class VORUDescriptor;
class wxEvtHandler;

// Brings a freshly found ECU's pages into the connection record before the run-time client
// takes over: it measures (or CRC-checks) the real-time answer, asks the ECU for its page
// sizes and CRCs when the firmware answers that, then reads and checks every page of the
// firmware description and leaves the page packets in the record. One byte a pass, one
// 512-byte answer buffer; a page that cannot be read ends the exchange as a time-out.
// Used once per connection.
class MegatuneSyncer : public CommunicationControllerClient, public DeviceDetectorListener
{
public:
    enum State
    {
        REQUEST_RT = 0,
        WAIT_RT = 1,
        REQUEST_SIZES = 2,
        WAIT_SIZES = 3,
        REQUEST_PAGE = 4,
        WAIT_PAGE = 5,
        START_CHECK = 6,
        CHECKING = 7,
        PAUSE = 8,
        FAILED = 9,
        SYNCED = 10
    };

    static constexpr int kBufferSize = 512;
    // Added to the time-out for a page answer, in milliseconds (and in passes for the
    // confirming read of a measured page).
    static constexpr int kPageExtraTimeout = 512;
    static constexpr unsigned kBadPagePauseMs = 256;
    // How long the line stays quiet before an answer that ran past the page's size is judged.
    static constexpr unsigned kOverrunQuietMs = 40;
    static constexpr uint8_t kSizesRequest = 0xF8;
    static constexpr int kSizesFrameType = 0x78;

    // Nothing is owned. The record's page packets and sizes are emptied here; its CRCs stay
    // until a size answer or a page read overwrites them.
    MegatuneSyncer(wxEvtHandler* eventHandler, MegatuneSyncerListener* syncedListener,
                   TimeoutListener* timeoutListener, VORUDescriptor* descriptor, MegatuneConfig* config);
    ~MegatuneSyncer() override;

    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override;
    // FAILED reports a time-out, any other end the synchronised pages; once.
    void finish() override;

    // The device check before giving up: whatever it finds, the synchronisation has failed.
    void OnDeviceFound(int deviceType, int deviceMode) override;
    void OnDeviceNotFound() override;

    // A type-0x78 frame as the decoder gives it (CRCs, lengths, type, frame CRC). False, and
    // nothing stored, for a frame of the wrong length.
    bool setPagesSizeAndCrc(const wxArrayInt& frame);

    int getState() const { return m_state; }
    // Where the answers refused for their CRC are counted; none by default.
    void setStatistics(std::shared_ptr<RealtimeStatistics> statistics) { m_statistics = std::move(statistics); }
    int getPageIndex() const { return m_pageIndex; }
    int getRealtimeLength() const { return m_realtimeLength; }

private:
    void requestRealtime(uint8_t* buffer, int& length);
    void waitRealtime(uint8_t* data, int length);
    void waitRtLengthFirst(uint8_t* data, int length);
    void waitRtLengthSecond(uint8_t* data, int length);
    void waitRtCrc(uint8_t* data, int length);
    bool checkRtCrc();
    void realtimeDone();
    void requestSizes(uint8_t* buffer, int& length);
    void waitSizes(uint8_t* data, int length);
    void sizesAttemptFailed();
    void requestPage(uint8_t* buffer, int& length);
    void waitPage(uint8_t* data, int length);
    void waitPageLengthFirst(uint8_t* data, int length);
    void waitPageSecond(uint8_t* data, int length);
    void waitPageCrc(uint8_t* data, int length);
    void waitPageCrcSizeKnown(uint8_t* data, int length);
    void badPage();
    // The time-out with fewer bytes of the page than announced.
    void pageAnswerCut();
    // The answer ended short of the announced size (the time-out) or past it (a quiet line):
    // a whole answer of another size, or one the line damaged.
    void shortPageEnded(int expected);
    void longPageEnded(int expected);
    // Came whole, its CRC right, of another size than announced: asked for again like a bad
    // page, and noted for the user.
    void pageOfAnotherSize(int expected);
    // What a wait for a page of known size leaves: the page, the bytes come, the size expected.
    wxString waitText(int expected) const;
    void startCheck(uint8_t* buffer, int& length);
    void checking(uint8_t* data, int length);
    void pause(uint8_t* data, int length);
    // A byte into the answer buffer, starting over at the buffer's end or at the record's
    // real-time buffer size.
    void storeRealtimeByte(uint8_t byte);
    // A byte into the answer buffer while it has room; false when it was full.
    bool storePageByte(uint8_t byte);
    // Progress, then the page's packets into the record; count bytes of the buffer are the
    // page image.
    void storePage(int count);
    void postProgress();
    void nextPage();
    void idleSleep();
    unsigned passLimit() const;
    // Counts a pass without an answer; true, after a pause, while the count stays below the
    // limit.
    bool waitedAnotherPass(unsigned limit);

    wxEvtHandler* m_eventHandler;
    MegatuneSyncerListener* m_syncedListener;
    TimeoutListener* m_timeoutListener;
    VORUDescriptor* m_descriptor;
    MegatuneConfig* m_config;
    std::shared_ptr<RealtimeStatistics> m_statistics;

    int m_state = REQUEST_RT;
    int m_nextState = SYNCED;
    uint8_t m_rxBuffer[kBufferSize] = {};
    int m_rxDataLength = 0;
    unsigned m_passCount = 0;
    bool m_measuring = true;
    int m_realtimeLength = 0;
    int m_pageIndex = 0;
    int m_page = -1;
    int m_pageSize = 0;
    unsigned m_rtRetryCount = 0;
    unsigned m_crcRetryCount = 0;
    unsigned m_sizeCrcRetryCount = 0;
    unsigned m_maxRtRetries = 3;
    unsigned m_maxCrcRetries = 3;
    TriggerFrameFSMCRC m_frame;
    std::unique_ptr<DeviceDetector> m_detector;
    // Pages whose size and CRC the ECU announced in this exchange.
    std::set<int> m_announcedPages;
    // The page's announced size came without a valid CRC: the rest of a longer answer may
    // follow, and the answer is judged once the quiet timer runs out.
    bool m_overrun = false;
    CommunicationTimer m_quietTimer;
    bool m_reported = false;
};
