#pragma once

#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/TxData.h"

#include <cstdint>

class ConfigBase;
class FirmwareData;
class FirmwareUploaderListener;
class TimeoutListener;

// Writes a firmware image into a device whose boot loader runs, page by page: a preamble
// chosen at construction (erase 'e' and for big images 'E', or the marker page erase, or
// none), then for every page 'A' with its address, "Dkk" or "Dcc", the bytes one per pass and
// the checksum. Progress goes to the listener as FirmwareUploadEvents (codes 1 to 7); a
// failed upload is reported once through the time-out listener from finish. No page is
// retried.
class FirmwareUploader : public CommunicationControllerClient
{
public:
    enum Step
    {
        STEP_SEND_MARKER_ADDRESS = 0,
        STEP_WAIT_MARKER_ADDRESS = 1,
        STEP_SEND_MARKER_ERASE = 2,
        STEP_WAIT_MARKER_ERASE = 3,
        STEP_SEND_ERASE = 4,
        STEP_WAIT_ERASE = 5,
        STEP_SEND_BIG_ERASE = 6,
        STEP_START_DISCARD = 7,
        STEP_DISCARD = 8,
        STEP_FIRST_PAGE = 9,
        STEP_SEND_PAGE_ADDRESS = 10,
        STEP_WAIT_PAGE_ADDRESS = 11,
        STEP_SEND_PAGE = 12,
        STEP_WAIT_PAGE = 13,
        STEP_DONE = 14,
        STEP_FAILED = 15
    };

    enum EventCode
    {
        EVENT_ERASE_SENT = 1,
        EVENT_ERASE_WAIT = 2,
        EVENT_ERASE_DONE = 3,
        EVENT_ERASE_FAILED = 4,
        EVENT_PAGES_STARTED = 5,
        EVENT_PAGE_WRITTEN = 6,
        EVENT_ALL_WRITTEN = 7
    };

    // The length of the guard that lets the boot loader erase the marker page.
    static constexpr int kMarkerGuardLength = 4;
    // Images with at least this many pages are erased with 'E' after 'e'.
    static constexpr unsigned int kBigImagePages = 503;
    static constexpr unsigned int kEraseWaits = 30;
    static constexpr unsigned int kEraseWaitMs = 100;
    static constexpr unsigned int kDiscardPasses = 64;
    static constexpr int kMarkerEraseCommands = 5;

    // Nothing is owned; the image must stay unchanged until the client has finished.
    // bootFileType is the device's (FirmwareInfo), which picks the marker procedure.
    FirmwareUploader(FirmwareUploaderListener* listener, TimeoutListener* timeoutListener, FirmwareData* image,
                     int bootFileType);
    ~FirmwareUploader() override;

    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override;
    void finish() override;

    // The four bytes after 'D' that let the boot loader erase the marker page:
    // "/devices/markerPageGuard" of the settings as eight hex digits, the built-in value
    // when missing, malformed or without settings.
    static TxData readMarkerGuard(const ConfigBase* settings);

    int getStep() const { return m_step; }
    int getPageIndex() const { return m_pageIndex; }
    unsigned getMarkerEraseAttempts() const { return m_markerEraseAttempts; }

private:
    void sendMarkerPageAddress(uint8_t* buffer, int& length);
    void waitMarkerPageAddress(uint8_t* data, int length);
    void sendEraseMarkerPage(uint8_t* buffer, int& length);
    void waitEraseMarkerPage(uint8_t* data, int length);
    void sendErase(uint8_t* buffer, int& length);
    void waitErase(uint8_t* data, int length);
    void sendFirstPageEvent();
    void sendPageAddress(uint8_t* buffer, int& length);
    void waitPageAddressOk(uint8_t* data, int length);
    void sendPageData(uint8_t* buffer, int& length);
    void waitSendPageOk(uint8_t* data, int length);
    // Counts a silent pass; true (and failed) when the count reached the limit.
    bool silentPass(unsigned limit, const char* message);
    // On to the next page after one was written or skipped.
    void nextPage();
    void postEvent(int code);
    void fail();
    unsigned int currentPage() const;

    FirmwareUploaderListener* m_listener;
    TimeoutListener* m_timeoutListener;
    FirmwareData* m_image;
    int m_step;
    int m_pageIndex;
    unsigned m_eraseWaits;
    unsigned m_emptyReads;
    bool m_pageCommandSent;
    int m_byteIndex;
    unsigned m_discardCount;
    unsigned m_discardLimit;
    unsigned m_markerEraseAttempts;
    TxData m_markerGuard;
};
