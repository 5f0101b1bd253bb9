/*
 * Reads a log packet by packet until a GPS packet yields a usable date, then queues one event with
 * the outcome. process runs searchLog, which tests packets with decodeGPSDate, and hands the code
 * to postResult. What the pass needs lives in a shared Pass, which stays valid even when the
 * worker object goes first.
 */
#include "tools/filebrowser/GPSAnalyzer.h"

#include "ecu/device/QuorLogReader.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"
#include "foundation/events/GeneralEvent.h"

#include <wx/event.h>
#include <wx/filefn.h>

namespace
{
constexpr unsigned kDatePayload = 21;
constexpr int kFirstYear = 10;
}

GPSAnalyzer::GPSAnalyzer(const wxString& logPath, wxEvtHandler* handler, uint32_t packetLimit)
    : m_pass(std::make_shared<Pass>())
{
    m_pass->logPath = logPath;
    m_pass->handler = handler;
    m_pass->packetLimit = packetLimit;
}

GPSAnalyzer::~GPSAnalyzer()
{
    stop();
}

void GPSAnalyzer::interrupt()
{
    // Both flags are set because searchLog polls the one in the Pass, not the one of this object.
    setInterrupted();
    m_pass->interrupt();
}

void GPSAnalyzer::stop()
{
    ProcessBase::stop();
    // Taking the lock waits out a postResult in progress; once the flag is set, no further event
    // is queued.
    std::lock_guard<std::mutex> lock(m_pass->lock);
    m_pass->abandoned = true;
}

bool GPSAnalyzer::decodeGPSDate(const VORUPacket& packet, wxString& date)
{
    if (packet.getSize() < 4 + kDatePayload || packet.getType() != Voru::REALTIME ||
        packet.getPageIndex() != Voru::GPS_PAGE || packet.getLength() < kDatePayload ||
        packet.getSize() < 4u + packet.getLength())
        return false;
    // Big-endian words: day in the top 5 bits, month in the next 4, year in the low 7, so 0x7B18
    // is 15 June 2024. A time word of 14305 becomes 14.30.50, with seconds in steps of ten.
    const uint8_t* payload = packet.getPayload();
    const unsigned dateWord = unsigned(payload[17]) << 8 | payload[18];
    const int year = static_cast<int>(dateWord & 0x7F);
    if (year <= kFirstYear)
        return false;
    const int month = static_cast<int>((dateWord >> 7) & 0x0F);
    const int day = static_cast<int>(dateWord >> 11);
    const int timeWord = static_cast<int>(unsigned(payload[19]) << 8 | payload[20]);
    date.Printf("%d.%02d.%02d-%02d.%02d.%02d", year + 2000, month, day, timeWord / 1000, timeWord % 1000 / 10,
                timeWord % 10 * 10);
    return true;
}

int GPSAnalyzer::searchLog(const wxString& logPath, uint32_t packetLimit, const Interruptable* stop, wxString& date)
{
    if (!wxFileExists(logPath))
        return NO_LOG;
    QuorLogReader reader;
    reader.open(logPath);
    if (reader.ParseHeader() < 0)
        return NO_LOG;
    reader.seekToData();
    VORUPacket packet;
    uint32_t count = 0;
    for (;;)
    {
        // Any failure of the reader ends the data as its end does: it would make no progress.
        if (reader.getNext(packet) < 0)
            return NOT_FOUND;
        // Tested after the read, so with a limit of 2 a log of two packets still gives NOT_FOUND;
        // a third packet gives LIMIT_REACHED without being decoded.
        if (++count > packetLimit && packetLimit != kNoLimit)
            return LIMIT_REACHED;
        if (stop && stop->isInterrupted())
            return INTERRUPTED;
        if (decodeGPSDate(packet, date))
            return FOUND;
    }
}

bool GPSAnalyzer::process()
{
    if (m_ran)
        return false;
    m_ran = true;
    // This local reference keeps the Pass alive to the end; from here on the member fields are not
    // touched.
    const std::shared_ptr<Pass> pass = m_pass;
    wxString date;
    const int code = searchLog(pass->logPath, pass->packetLimit, pass.get(), date);
    postResult(*pass, code, code == FOUND ? date : wxString());
    return false;
}

void GPSAnalyzer::postResult(Pass& pass, int code, const wxString& date)
{
    std::lock_guard<std::mutex> lock(pass.lock);
    if (pass.abandoned || pass.handler == nullptr)
        return;
    auto* event = new GeneralEvent(0);
    event->setIntValue(code);
    event->setText(date);
    event->setSender(&pass);
    wxQueueEvent(pass.handler, event);
}
