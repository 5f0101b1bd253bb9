#pragma once

#include "foundation/common/Observable.h"
#include "foundation/common/ProcessBase.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include <atomic>
#include <cstdint>

class CommunicationBase;
class wxVariantHash;

// A search for a GPS receiver on a worker thread: every port of a list at every rate of a
// list, one try per pair, in list order. A try opens the port, waits, takes what arrived and
// calls the port a receiver when that holds "$GPGGA". After each try the observers get a
// record (notify(wxVariantHash&)) and the count of tries done (notify(int)), on the worker
// thread; the search ends at the first receiver, after the last try (both with the total),
// or at a stop (without it). It reads only: nothing is ever written to a port.
//
// Record keys: "sender" (void*, this process), "status" (long: 0 found, -2 no GGA sentence at
// this rate, -1 the port did not open), "comport" (the name as listed), "baudrate" (long,
// not when the port did not open), "position" (the position text, only when found).
// Runs once: after the search, a stop or the thread's end, start does nothing.
class GPSDetectProcess : public ProcessBase, public Observable
{
public:
    enum Status
    {
        STATUS_FOUND = 0,
        STATUS_CANNOT_OPEN = -1,
        STATUS_NO_GGA = -2
    };
    static constexpr int kSampleWaitMs = 1000;
    static constexpr unsigned kSampleSize = 256;

    // Rate texts that do not read as decimal numbers are left out.
    GPSDetectProcess(const wxArrayString& ports, const wxArrayString& rateTexts);
    // A search still under way is stopped first: its try ends before the lists go.
    ~GPSDetectProcess() override;

    bool process() override;
    // GUI thread: the search ends after the try under way, whose notifications still go out;
    // returns when the worker has left it.
    void stop() override;
    void reset() override {}
    void finished() override;

    // One sample of an opened port: purge, wait, then what has arrived (at most kSampleSize
    // bytes, without waiting further), one character per byte.
    static wxString readSample(CommunicationBase& port, int waitMs = kSampleWaitMs);
    // "Current position:\nN47.476208, E19.233717" (decimal degrees) from the first whole GGA
    // sentence with a matching checksum of a sample at 4728.5725 N, 01914.0230 E, or "No
    // satellite in use" (none in use, or no such sentence).
    static wxString getPositionText(const wxString& sample);

    unsigned getTotal() const { return m_total; }
    const wxArrayString& getPorts() const { return m_ports; }
    const wxArrayInt& getRates() const { return m_rates; }
    bool isSearching() const { return m_running; }
    // The wait before each sample; a shorter one for the tests.
    void setSampleWait(int ms) { m_sampleWaitMs = ms; }

private:
    void notifyRecord(wxVariantHash& record);
    void markEnded();

    uint16_t m_total;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stopFlag{false};
    // Set while the worker is inside its pass.
    std::atomic<bool> m_inPass{false};
    wxArrayString m_ports;
    wxArrayInt m_rates;
    int m_sampleWaitMs = kSampleWaitMs;
};
