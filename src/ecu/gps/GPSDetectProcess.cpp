/*
 * Walks the ports and, for each port, the rates, opening the port anew for each pair and looking
 * for a GGA sentence in a short sample. process makes the whole walk in one pass on the worker
 * thread, while stop only raises a flag and waits for the pass to leave. Three atomics join the
 * two sides: m_running and m_stopFlag refuse a second pass, m_stopFlag is also read before each
 * try, and m_inPass shows whether the worker may still use the lists.
 */
#include "ecu/gps/GPSDetectProcess.h"

#include "foundation/common/ObserverBase.h"
#include "foundation/common/SerialException.h"
#include "foundation/common/wxVariantHash.h"
#include "ecu/device/QUORLogBuffer.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/SerialPortHandler.h"
#include "ecu/gps/NMEAParse.h"

#include <wx/utils.h>

#include <memory>

namespace
{
// Long enough for one try (open, the sample wait, the read, close) on a slow port.
const int kStopWaitMs = 20000;
}

GPSDetectProcess::GPSDetectProcess(const wxArrayString& ports, const wxArrayString& rateTexts) : m_ports(ports)
{
    for (const wxString& text : rateTexts)
    {
        long rate = 0;
        if (text.ToLong(&rate, 10))
            m_rates.Add(static_cast<int>(rate));
    }
    // Counts pairs after the unreadable rates were dropped: 3 ports with 4 usable rates give 12.
    m_total = static_cast<uint16_t>(m_ports.size() * m_rates.size());
}

GPSDetectProcess::~GPSDetectProcess()
{
    // The pass reads m_ports and m_rates, so it has to leave before the members are destroyed.
    if (isRunning() || m_inPass)
        stop();
}

void GPSDetectProcess::markEnded()
{
    // Nothing clears this flag again, which is why a later process returns at once.
    m_stopFlag = true;
    m_running = false;
    wxCriticalSectionLocker lock(m_critSect);
    m_stopped = true;
}

void GPSDetectProcess::stop()
{
    m_running = false;
    // Raised before the wait below, because the pass looks at the flag only between tries.
    markEnded();
    // The base gives a thread 100 ms before it abandons it; a try lasts longer, and an
    // abandoned pass would still tell its observers. So the pass ends first.
    for (int waited = 0; m_inPass && waited < kStopWaitMs; ++waited)
        wxMilliSleep(1);
    ProcessBase::stop();
}

void GPSDetectProcess::finished()
{
    markEnded();
}

void GPSDetectProcess::notifyRecord(wxVariantHash& record)
{
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->notify(record);
}

bool GPSDetectProcess::process()
{
    if (m_running || m_stopFlag)
        return false;
    m_inPass = true;
    m_running = true;
    int count = 0;
    const int rates = static_cast<int>(m_rates.size());
    for (const wxString& portName : m_ports)
    {
        SerialConfig settings;
        settings.setPortName(portName);
        for (int r = 0; r < rates; ++r)
        {
            if (m_stopFlag)
            {
                m_inPass = false;
                return false;
            }
            const int rate = m_rates[static_cast<size_t>(r)];
            settings.setBaudRate(rate);
            wxVariantHash record;
            record["sender"] = wxVariant(static_cast<void*>(this));
            record["comport"] = wxVariant(portName);
            wxString sample;
            bool opened = false;
            {
                // The inner block closes and destroys the port before the observers hear of the
                // try.
                auto port = std::make_unique<SerialPortHandler>(&settings);
                try
                {
                    port->open();
                    sample = readSample(*port, m_sampleWaitMs);
                    // Set only once the sample is in: a SerialException from open or from reading
                    // counts as a port that cannot be opened, while one from the purge after it
                    // keeps the sample.
                    opened = true;
                    port->purge();
                }
                catch (const SerialException&)
                {
                }
                port->close();
            }
            // With 4 rates, a port that fails at r = 1 has counted 1 try and adds 4 - 1 = 3, so
            // the next port starts at 4 and the count still ends at the total.
            if (!opened)
            {
                record["status"] = wxVariant(static_cast<long>(STATUS_CANNOT_OPEN));
                notifyRecord(record);
                // The port's remaining rates count as done.
                count += rates - r;
                notifyObservers(count);
                break;
            }
            record["baudrate"] = wxVariant(static_cast<long>(rate));
            if (!sample.Contains("$GPGGA"))
            {
                ++count;
                record["status"] = wxVariant(static_cast<long>(STATUS_NO_GGA));
                notifyRecord(record);
                notifyObservers(count);
                continue;
            }
            record["status"] = wxVariant(static_cast<long>(STATUS_FOUND));
            record["position"] = wxVariant(getPositionText(sample));
            notifyRecord(record);
            // Jumps to the total although later pairs stay untried, so that the progress ends
            // complete.
            notifyObservers(static_cast<int>(m_total));
            markEnded();
            m_inPass = false;
            return false;
        }
    }
    // Repeats the total after a last try; with an empty list it is the only notification, with 0.
    notifyObservers(static_cast<int>(m_total));
    m_inPass = false;
    return false;
}

wxString GPSDetectProcess::readSample(CommunicationBase& port, int waitMs)
{
    // Drops bytes that came in before the wait, so the sample belongs to this try.
    port.purge();
    wxMilliSleep(static_cast<unsigned long>(waitMs > 0 ? waitMs : 0));
    char buffer[kSampleSize];
    const int got = port.readAvailable(buffer, kSampleSize);
    if (got <= 0)
        return wxString();
    // Latin-1 gives each byte its own character, so the noise of a wrong rate cannot make the
    // conversion fail.
    return wxString(buffer, wxConvISO8859_1, static_cast<size_t>(got));
}

wxString GPSDetectProcess::getPositionText(const wxString& sample)
{
    // The sample begins and ends wherever the receiver was: only a whole sentence is read, so
    // that a cut or damaged one mixes no field into the fix.
    NMEAParse parser;
    bool whole = false;
    for (const wxUniChar c : sample)
    {
        if (parser.parseWholeGga(static_cast<uint8_t>(c.GetValue() & 0xFF)))
        {
            whole = true;
            break;
        }
    }
    const GpsData& fix = parser.gpsdata;
    if (!whole || fix.noofsatellite == 0)
        return "No satellite in use";
    // An indicator of zero would put a null character into the text; a blank stands in for it.
    const char north = fix.latitudeindicator ? fix.latitudeindicator : ' ';
    const char east = fix.longnitudeindicator ? fix.longnitudeindicator : ' ';
    // Degrees and minutes read as every other GPS position in the program reads them.
    return wxString::Format("Current position:\n%c%.6f, %c%.6f", north, QUORLogBuffer::toDecimalDegrees(fix.latitude),
                            east, QUORLogBuffer::toDecimalDegrees(fix.longnitude));
}
