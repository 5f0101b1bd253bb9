#pragma once

#include "ecu/eculink/CommunicationControllerClient.h"
#include "formats/filereaders/NTCFinder.h"

#include <cstdint>
#include <vector>

class FirmwareData;
class FirmwareVerifierListener;
class TimeoutListener;

// Compares the firmware in a device whose boot loader runs with an image, page by page: 'A'
// with the page's address, then "Dll" or "DCC" for the device's 4-byte page checksum. Pages
// at list positions 1 to 3 that hold a known sensor calibration are reported with the
// calibration file's name instead of as a difference. The verify stops at the 15th
// difference; every difference counts in the outcome.
class FirmwareVerifier : public CommunicationControllerClient
{
public:
    enum Step
    {
        STEP_SEND_ADDRESS = 0,
        STEP_WAIT_ADDRESS = 1,
        STEP_SEND_CHECKSUM_REQUEST = 2,
        STEP_WAIT_CHECKSUM = 3,
        STEP_DONE = 4
    };

    enum Result
    {
        RESULT_DONE = 0,
        RESULT_TOO_MANY_DIFFERENCES = 1,
        RESULT_NO_ANSWER = 2
    };

    enum EventCode
    {
        EVENT_PAGE_COMPARED = 1,
        EVENT_CALIBRATION_FOUND = 2,
        EVENT_TOO_MANY_DIFFERENCES = 3,
        EVENT_DONE = 4
    };

    // Differences passed over before the verify stops.
    static constexpr unsigned kDifferenceLimit = 14;

    // Nothing is owned; the image must stay unchanged until the client has finished. Reads
    // every calibration file on the calling thread.
    FirmwareVerifier(FirmwareVerifierListener* listener, TimeoutListener* timeoutListener, FirmwareData* image);
    ~FirmwareVerifier() override;

    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override;
    void finish() override;

    int getStep() const { return m_step; }
    int getResult() const { return m_result; }
    unsigned getDifferences() const { return m_differences; }
    const std::vector<unsigned>& getDifferingPages() const { return m_differingPages; }
    unsigned getPageIndex() const { return m_pageIndex; }

private:
    void sendAddress(uint8_t* buffer, int& length);
    void waitChecksum(uint8_t byte);
    void postEvent(int code, const wxString& text = wxString());
    void end(int result);

    FirmwareVerifierListener* m_listener;
    TimeoutListener* m_timeoutListener;
    FirmwareData* m_image;
    int m_step;
    int m_result;
    unsigned m_pageCount;
    unsigned m_pageIndex;
    unsigned m_differences;
    std::vector<unsigned> m_differingPages;
    uint8_t m_answer[4];
    unsigned m_answerLength;
    NTCFinder m_finder;
};
