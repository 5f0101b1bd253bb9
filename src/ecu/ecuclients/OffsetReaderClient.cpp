#include "ecu/ecuclients/OffsetReaderClient.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/DoubleHash.h"
#include "foundation/common/FileHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "ecu/ecuclients/DeviceModeSelector.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/VORUPacket.h"
#include "foundation/events/OffsetReaderEvent.h"

#include <wx/datetime.h>
#include <wx/event.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstring>

namespace
{
void logOffsetAt(const char* signature, int line, const wxString& text)
{
    Logger::log(0, wxString(signature) + wxString::Format(" in line:%d ", line) + text);
}

bool isHex(wxUniChar c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isRowCode(const wxString& code)
{
    return code.length() == 2 && isHex(code[0]) && isHex(code[1]);
}
}

OffsetReaderClient::OffsetReaderClient(ECUInfo::EcuMode currentMode, const wxStringToStringHashMap& symbols,
                                       wxEvtHandler* target, bool crcFlag, CommunicationBase* port,
                                       const wxArrayInt& baudRates)
    : m_crcFlag(crcFlag),
      m_outputMode(OUTPUT_EVENT),
      m_state(STATE_SEND),
      m_startMode(currentMode),
      m_modeSelector(nullptr),
      m_target(target),
      m_symbols(symbols),
      m_byteIndex(0),
      m_rowIndex(0),
      m_received(0),
      m_totalLength(0),
      m_emptyReads(0),
      m_csvOpen(false),
      m_port(port),
      m_baudRates(baudRates),
      m_answerTimedOut(false)
{
    wxArrayString rows;
    if (!m_symbols.empty())
    {
        const auto first = m_symbols.begin();
        m_symbolName = first->first;
        const wxString& spec = first->second;
        if (spec.length() == 3 && isRowCode(spec.Left(2)) && isHex(spec[2]))
        {
            rows.Add(spec.Left(2));
            m_byteIndex = static_cast<int>(Math::hexToInt(spec.Right(1)));
        }
        else
        {
            logOffsetAt("OffsetReaderClient::OffsetReaderClient()", __LINE__,
                  "not a read specification of three hex digits: \"" + spec + "\"");
        }
    }
    init(rows);
}

OffsetReaderClient::OffsetReaderClient(CommunicationBase* port, const wxArrayInt& baudRates,
                                       ECUInfo::EcuMode currentMode, const wxArrayString& rows, bool crcFlag)
    : OffsetReaderClient(currentMode, wxStringToStringHashMap(), nullptr, crcFlag, port, baudRates)
{
    init(rows);
}

OffsetReaderClient::OffsetReaderClient(ECUInfo::EcuMode currentMode, const wxArrayString& rows, int, bool crcFlag)
    : OffsetReaderClient(currentMode, wxStringToStringHashMap(), nullptr, crcFlag)
{
    init(rows);
}

void OffsetReaderClient::init(const wxArrayString& rows)
{
    m_rows.clear();
    for (const wxString& row : rows)
    {
        if (isRowCode(row))
            m_rows.Add(row);
        else
            logOffsetAt("OffsetReaderClient::init()", __LINE__, "not a row code of two hex digits: \"" + row + "\"");
    }
    m_totalLength = static_cast<int>(m_rows.size()) * getRecordSize();
    m_records.assign(static_cast<size_t>(m_totalLength) + 2, 0);
    m_received = 0;
    m_rowIndex = 0;

    delete m_modeSelector;
    m_modeSelector = nullptr;
    if (m_rows.empty())
    {
        // Nothing to poll: the ECU is left where it is.
        m_state = STATE_DONE;
        return;
    }
    if (m_startMode == ECUInfo::Man)
    {
        m_state = STATE_SEND;
        return;
    }
    m_state = STATE_START_MAN;
    m_modeSelector = new DeviceModeSelector(this, this, m_port, m_baudRates, m_startMode, ECUInfo::Man, nullptr, false);
}

OffsetReaderClient::~OffsetReaderClient()
{
    // Rows read before the driver stopped or failed are not lost.
    if (m_outputMode == OUTPUT_CSV)
        flushCsv();
    delete m_modeSelector;
}

wxString OffsetReaderClient::csvFileName(const wxDateTime& time)
{
    return "offset-" + time.Format("%Y.%m.%d-%H.%M.%S") + ".csv";
}

int OffsetReaderClient::rowValue(size_t index) const
{
    return static_cast<int>(Math::hexToInt(m_rows[index]));
}

bool OffsetReaderClient::prepare()
{
    const int state = m_state.load();
    if (m_modeSelector && (state == STATE_SWITCHING_MAN || state == STATE_SWITCHING_BACK))
        m_modeSelector->prepare();
    return true;
}

void OffsetReaderClient::write(uint8_t* buffer, int& length)
{
    m_timeout = kEmptyReadLimit;
    switch (m_state.load())
    {
    case STATE_START_MAN:
        goMan(buffer, length);
        break;
    case STATE_SWITCHING_MAN:
    case STATE_SWITCHING_BACK:
        // The selector probes and retries through its own writes.
        if (m_modeSelector)
            m_modeSelector->write(buffer, length);
        break;
    case STATE_SEND:
        sendCommand(buffer, length);
        break;
    case STATE_CSV:
        writeToCsv();
        break;
    case STATE_EVENT:
        postEvent();
        clearRecords();
        m_state = nextOr(STATE_SEND);
        break;
    case STATE_PACKETS:
        sendPackets();
        clearRecords();
        m_state = nextOr(STATE_SEND);
        break;
    case STATE_START_BACK:
        delete m_modeSelector;
        m_modeSelector = nullptr;
        if (m_startMode == ECUInfo::Man)
        {
            m_state = m_answerTimedOut ? STATE_TIMEOUT : STATE_DONE;
            break;
        }
        m_modeSelector = new DeviceModeSelector(this, this, m_port, m_baudRates, ECUInfo::Man, m_startMode, nullptr, false);
        resetDevMode(buffer, length);
        break;
    case STATE_STOP:
        if (m_outputMode == OUTPUT_CSV)
            flushCsv();
        m_state = STATE_START_BACK;
        break;
    default:
        break;
    }
}

void OffsetReaderClient::read(uint8_t* data, int length)
{
    switch (m_state.load())
    {
    case STATE_SWITCHING_MAN:
    case STATE_SWITCHING_BACK:
        if (!m_modeSelector)
            break;
        m_modeSelector->read(data, length);
        // Its finish reports through OnDeviceModeSelected or OnTimeout.
        if (m_modeSelector->isFinished())
            m_modeSelector->finish();
        break;
    case STATE_COLLECT:
        getResponse(data, length);
        break;
    default:
        break;
    }
}

bool OffsetReaderClient::isFinished()
{
    const int state = m_state.load();
    return state == STATE_TIMEOUT || state == STATE_DONE;
}

void OffsetReaderClient::finish()
{
    if (m_outputMode == OUTPUT_CSV)
        flushCsv();
    if (m_state.load() == STATE_DONE)
        logOffsetAt("virtual void OffsetReaderClient::finish()", 339, "Done");
    else
        logOffsetAt("virtual void OffsetReaderClient::finish()", 343, "TIMEOUT!!");
}

void OffsetReaderClient::onClientEvent(int code)
{
    if (code == DEVICE_MODE_SELECTED)
    {
        int expected = STATE_SWITCHING_MAN;
        if (!m_state.compare_exchange_strong(expected, STATE_SEND))
        {
            expected = STATE_SWITCHING_BACK;
            m_state.compare_exchange_strong(expected, m_answerTimedOut ? STATE_TIMEOUT : STATE_DONE);
        }
    }
    else if (code == TIMEOUT)
    {
        m_state = STATE_TIMEOUT;
    }
}

void OffsetReaderClient::interrupt()
{
    setInterrupted();
    // Only a poll in progress is cut short; a switch to Man ends first (the flag then
    // sends it back), and a switch back or an end is not started over.
    int state = m_state.load();
    while (state >= STATE_SEND && state <= STATE_PACKETS)
    {
        if (m_state.compare_exchange_weak(state, STATE_STOP))
            break;
    }
}

void OffsetReaderClient::OnDeviceModeSelected(ECUInfo::EcuMode)
{
    // The selector's end is the end of the switch.
    onClientEvent(DEVICE_MODE_SELECTED);
}

void OffsetReaderClient::OnTimeout()
{
    // The mode switch failed: the ECU is in no known mode, so nothing is switched back.
    onClientEvent(TIMEOUT);
}

void OffsetReaderClient::runSelector(uint8_t* buffer, int& length)
{
    m_modeSelector->m_timeout = m_timeout;
    m_modeSelector->m_interWriteDelay = m_interWriteDelay;
    m_modeSelector->write(buffer, length);
}

void OffsetReaderClient::goMan(uint8_t* buffer, int& length)
{
    logOffsetAt("void OffsetReaderClient::goMan(uint8_t*, int&)", 450, "Going to MAN mode, please wait ");
    runSelector(buffer, length);
    m_state = STATE_SWITCHING_MAN;
}

void OffsetReaderClient::resetDevMode(uint8_t* buffer, int& length)
{
    logOffsetAt("void OffsetReaderClient::resetDevMode(uint8_t*, int&)", 778,
          "Going back to original device mode, please wait");
    runSelector(buffer, length);
    m_state = STATE_SWITCHING_BACK;
}

void OffsetReaderClient::sendCommand(uint8_t* buffer, int& length)
{
    const wxString& row = m_rows[m_rowIndex];
    buffer[0] = 'm';
    buffer[1] = 'd';
    buffer[2] = 'x';
    buffer[3] = static_cast<uint8_t>(row[0].GetValue());
    buffer[4] = static_cast<uint8_t>(row[1].GetValue());
    length = 5;
    m_rowIndex = (m_rowIndex + 1) % m_rows.size();
    m_emptyReads = 0;
    m_state = nextOr(STATE_COLLECT);
}

bool OffsetReaderClient::recordCrcMatches(int offset) const
{
    uint16_t crc = 0xFFFF;
    for (int i = 0; i < kRecordSize; ++i)
        crc = Math::crc16Update(crc, m_records[static_cast<size_t>(offset + i)]);
    const unsigned sent = static_cast<unsigned>(m_records[static_cast<size_t>(offset + kRecordSize)] |
                                                (m_records[static_cast<size_t>(offset + kRecordSize + 1)] << 8));
    return crc == sent;
}

void OffsetReaderClient::getResponse(uint8_t* data, int length)
{
    if (length <= 0)
    {
        wxMilliSleep(static_cast<unsigned long>(std::max(m_idleSleep, 0)));
        if (++m_emptyReads > kEmptyReadLimit)
        {
            // Polling is over, but what was read is kept and the ECU still goes back to
            // where it was; the end is then reported as a time-out.
            m_answerTimedOut = true;
            m_state = STATE_STOP;
        }
        return;
    }
    m_emptyReads = 0;

    const int recordSize = getRecordSize();
    // In packet mode the buffer holds one record at a time.
    const int wanted = m_outputMode == OUTPUT_PACKETS ? recordSize : m_totalLength;
    const int room = wanted - m_received;
    const int count = std::min(length, room);
    if (count < length)
        logOffsetAt("void OffsetReaderClient::getResponse(uint8_t*, int)", __LINE__,
              wxString::Format("%d bytes beyond the answer dropped", length - count));
    if (count <= 0)
        return;
    std::memcpy(&m_records[static_cast<size_t>(m_received)], data, static_cast<size_t>(count));
    const bool recordDone = (m_received / recordSize) != ((m_received + count) / recordSize);
    m_received += count;
    if (!recordDone)
        return;

    if (m_crcFlag && !recordCrcMatches(m_received - recordSize))
    {
        logOffsetAt("void OffsetReaderClient::getResponse(uint8_t*, int)", 566, "crc error");
        m_state = STATE_STOP;
        return;
    }
    if (m_outputMode == OUTPUT_PACKETS)
    {
        m_state = nextOr(STATE_PACKETS);
        return;
    }
    if (m_received < m_totalLength)
    {
        m_state = nextOr(STATE_SEND);
        return;
    }
    m_state = nextOr(m_outputMode == OUTPUT_CSV ? STATE_CSV : STATE_EVENT);
}

void OffsetReaderClient::writeToCsv()
{
    if (!m_csvOpen)
    {
        const wxString directory = DirHelper::getDir(DirHelper::DIR_ECU, true);
        m_csvPath = directory + csvFileName(wxDateTime::Now());
        m_csvText.clear();
        for (size_t r = 0; r < m_rows.size(); ++r)
        {
            for (int j = 0; j < kRecordSize; ++j)
                m_csvText += wxString::Format("\"%03X\";", rowValue(r) * 16 + j).ToStdString();
        }
        m_csvText += "\n";
        m_csvOpen = true;
        logOffsetAt("void OffsetReaderClient::writeToCsv()", 641, "CSV File created as " + m_csvPath);
    }
    for (int i = 0; i < m_totalLength; ++i)
        m_csvText += wxString::Format("%d;", m_records[static_cast<size_t>(i)]).ToStdString();
    m_csvText += "\n";
    clearRecords();
    m_state = nextOr(STATE_SEND);
}

void OffsetReaderClient::flushCsv()
{
    if (!m_csvOpen)
        return;
    m_csvOpen = false;
    const wxString directory = DirHelper::getDir(DirHelper::DIR_ECU, true);
    if (!directory.empty())
        DirHelper::makePath(directory);
    wxString reason;
    if (!FileHelper::writeAtomically(m_csvPath, m_csvText.data(), m_csvText.size(), &reason))
        Logger::log(Logger::LEVEL_ERROR,
                    "void OffsetReaderClient::flushCsv() cannot write " + m_csvPath + ": " + reason);
}

void OffsetReaderClient::postEvent()
{
    if (!m_target)
        return;
    OffsetReaderEvent event(0);
    event.getValues()[m_symbolName] = static_cast<double>(m_records[static_cast<size_t>(m_byteIndex)]);
    m_target->AddPendingEvent(event);
}

void OffsetReaderClient::sendPackets()
{
    if (!m_target)
        return;
    if (m_rowIndex == 0)
    {
        InputEvent wrap(0);
        wrap.setPacket(VORUPacket(0, kWrapPacketType, 0));
        m_target->ProcessEvent(wrap);
    }
    // The row index already points at the next row to ask.
    const size_t row = (m_rowIndex + m_rows.size() - 1) % m_rows.size();
    const uint32_t address = static_cast<uint32_t>(rowValue(row)) * 16u;
    uint8_t payload[4 + kRecordSize];
    payload[0] = static_cast<uint8_t>(address >> 24);
    payload[1] = static_cast<uint8_t>(address >> 16);
    payload[2] = static_cast<uint8_t>(address >> 8);
    payload[3] = static_cast<uint8_t>(address);
    std::memcpy(payload + 4, m_records.data(), kRecordSize);
    InputEvent record(0);
    record.setPacket(VORUPacket(0, kRecordPacketType, sizeof(payload), payload));
    m_target->ProcessEvent(record);
}

void OffsetReaderClient::clearRecords()
{
    m_received = 0;
    std::fill(m_records.begin(), m_records.end(), 0);
}
