#include "ecu/ecuclients/EepromReaderClient.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/Math.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/UnicodeHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/RawLogHelper.h"
#include "ecu/ecuclients/DeviceModeSelector.h"
#include "ecu/eculink/CommunicationClientEventHandler.h"
#include "ecu/eculink/EscapedCrcFrame.h"
#include "ecu/eculink/Unescaper.h"
#include "foundation/events/EepromRawDataEvent.h"
#include "foundation/events/GeneralEvent.h"

#include <wx/datetime.h>
#include <wx/event.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
const int kClientEventFinished = 9;
const int kClientEventPoll = 10;

// The program's diagnostic form: signature, source line, text. Logged as it is, since the
// command's bytes may hold anything.
void logEepromAt(const char* signature, int line, const wxString& text)
{
    Logger::log(0, wxString(signature) + wxString::Format(" in line:%d ", line) + text);
}

uint16_t crcOf(const uint8_t* bytes, int count, uint16_t crc = 0xFFFF)
{
    for (int i = 0; i < count; ++i)
        crc = Math::crc16Update(crc, bytes[i]);
    return crc;
}

// The unescaped bytes of raw[0, count) into out, which has room for count bytes.
int unescape(const uint8_t* raw, int count, uint8_t* out)
{
    Unescaper unescaper;
    int n = 0;
    for (int i = 0; i < count; ++i)
    {
        uint8_t byte = 0;
        if (unescaper.parse(raw[i], byte))
            out[n++] = byte;
    }
    return n;
}

// The bytes as ISO 8859-1 text; control characters (the address byte 0 among them) as "\xNN",
// since a raw one would cut or garble the log line.
wxString readableLatin1(const uint8_t* bytes, int count)
{
    wxString text;
    for (int i = 0; i < count; ++i)
    {
        const uint8_t b = bytes[i];
        if (b < 0x20 || (b >= 0x7F && b <= 0x9F))
            text += wxString::Format("\\x%02X", b);
        else
            text += wxUniChar(static_cast<unsigned>(b));
    }
    return text;
}
}

EepromReaderClient::EepromReaderClient(CommunicationClientEventHandler* handler, wxEvtHandler* target,
                                       CommunicationBase* port, const wxArrayInt& baudRates,
                                       ECUInfo::EcuMode currentMode)
    : m_dumpEnabled(false),
      m_handler(handler),
      m_target(target),
      m_state(STATE_SEND_COMMAND),
      m_frameLength(0),
      m_emptyReads(0),
      m_frameOverflow(false),
      m_currentMode(currentMode),
      m_modeSelector(nullptr),
      m_blockAddress(0),
      m_dumpCount(0),
      m_dumpPendingCount(0),
      m_image(4800),
      m_retryCount(0)
{
    std::memset(m_frame, 0, sizeof(m_frame));
    if (m_currentMode != ECUInfo::Man)
    {
        m_modeSelector = new DeviceModeSelector(this, this, port, baudRates, m_currentMode, ECUInfo::Man, nullptr, false);
        m_state = STATE_START_MODE_SWITCH;
    }
}

EepromReaderClient::~EepromReaderClient()
{
    closeDumpFile();
    delete m_modeSelector;
}

bool EepromReaderClient::prepare()
{
    if (m_modeSelector && (m_state == STATE_START_MODE_SWITCH || m_state == STATE_MODE_SWITCH))
        m_modeSelector->prepare();
    return true;
}

void EepromReaderClient::write(uint8_t* buffer, int& length)
{
    switch (m_state)
    {
    case STATE_START_MODE_SWITCH:
        m_modeSelector->m_timeout = m_timeout;
        m_modeSelector->m_interWriteDelay = m_interWriteDelay;
        m_modeSelector->write(buffer, length);
        m_state = STATE_MODE_SWITCH;
        break;
    case STATE_MODE_SWITCH:
        // The selector probes and retries through its own writes.
        m_modeSelector->write(buffer, length);
        break;
    case STATE_SEND_COMMAND:
        sendCommand(buffer, length);
        break;
    case STATE_TIMEOUT:
        logEepromAt("virtual void EepromReaderClient::write()", 105, "Timeout!!!");
        endDownload();
        break;
    case STATE_BLOCK_FAILED:
        endDownload();
        break;
    default:
        break;
    }
}

void EepromReaderClient::read(uint8_t* data, int length)
{
    if (m_state == STATE_MODE_SWITCH)
    {
        m_modeSelector->read(data, length);
        if (m_modeSelector->isFinished())
            m_modeSelector->finish();
    }
    else if (m_state == STATE_WAIT_ANSWER)
    {
        waitData(data, length);
    }
}

bool EepromReaderClient::isFinished()
{
    if (m_handler)
        m_handler->onClientEvent(kClientEventPoll);
    return m_state == STATE_FINISHED;
}

void EepromReaderClient::finish()
{
    if (m_handler)
        m_handler->onClientEvent(kClientEventFinished);
}

void EepromReaderClient::OnDeviceModeSelected(ECUInfo::EcuMode)
{
    m_state = STATE_SEND_COMMAND;
}

void EepromReaderClient::OnTimeout()
{
    m_state = STATE_TIMEOUT;
}

wxString EepromReaderClient::dumpNamePrefix(const wxString& serialNumber)
{
    wxString kept;
    for (wxUniChar c : serialNumber)
    {
        const wxUint32 v = c.GetValue();
        if ((v >= 'A' && v <= 'Z') || (v >= 'a' && v <= 'z') || (v >= '0' && v <= '9') || v == '.' || v == '_' ||
            v == '-')
            kept += c;
    }
    return kept.empty() ? wxString("unknown-") : kept + "-";
}

void EepromReaderClient::sendCommand(uint8_t* buffer, int& length)
{
    buffer[0] = 'm';
    buffer[1] = 'c';
    buffer[2] = 'R';
    buffer[3] = static_cast<uint8_t>(m_blockAddress);
    length = 4;
    m_frameLength = 0;
    m_frameOverflow = false;
    m_emptyReads = 0;
    logEepromAt("void EepromReaderClient::sendCommand()", 184, readableLatin1(buffer, 4) + " sent");
    m_state = STATE_WAIT_ANSWER;
}

void EepromReaderClient::waitData(uint8_t* data, int length)
{
    if (length < 1)
    {
        wxMilliSleep(kEmptyReadSleepMs);
        if (++m_emptyReads >= kEmptyReadLimit)
            m_state = STATE_TIMEOUT;
        return;
    }

    const uint8_t byte = data[0];
    if (!m_frameOverflow && m_frameLength < kMaxFrameLength)
    {
        m_frame[m_frameLength++] = byte;
        if (byte != EscapedCrcFrame::kEnd)
            return;
        uint8_t payload[kMaxFrameLength];
        int payloadLength = 0;
        unsigned computed = 0;
        unsigned received = 0;
        if (decodeFrame(payload, payloadLength, computed, received))
        {
            blockReceived(payload, payloadLength);
            return;
        }
        logEepromAt("void EepromReaderClient::waitData()", 214,
              wxString::Format("CRC error: calculated=%0x, received=%0x", computed, received));
        blockFailed();
        return;
    }

    // Too long for any block: the rest of it is dropped and the block counts as garbled.
    m_frameOverflow = true;
    if (byte != EscapedCrcFrame::kEnd)
        return;
    m_frameOverflow = false;
    logEepromAt("void EepromReaderClient::waitData()", __LINE__,
          wxString::Format("answer frame longer than %d bytes", kMaxFrameLength));
    blockFailed();
}

bool EepromReaderClient::decodeFrame(uint8_t* payload, int& payloadLength, unsigned& computed, unsigned& received)
{
    const int beforeEnd = m_frameLength - 1;

    // Payload, type and CRC all escaped, as the link's frames are.
    uint8_t whole[kMaxFrameLength];
    const int wholeLength = unescape(m_frame, beforeEnd, whole);
    if (wholeLength >= 3)
    {
        computed = crcOf(whole, wholeLength - 2);
        received = static_cast<unsigned>(whole[wholeLength - 2] | (whole[wholeLength - 1] << 8));
        if (computed == received && wholeLength - 3 <= kMaxPayloadLength)
        {
            payloadLength = wholeLength - 3;
            std::copy(whole, whole + payloadLength, payload);
            return true;
        }
    }

    // Older firmware escapes the payload only and sends type and CRC as they are.
    if (beforeEnd < 3)
        return false;
    const int rawTail = m_frameLength - 4;
    uint8_t part[kMaxFrameLength];
    const int partLength = unescape(m_frame, rawTail, part);
    if (partLength > kMaxPayloadLength)
        return false;
    const uint16_t crc = crcOf(&m_frame[rawTail], 1, crcOf(part, partLength));
    const unsigned sent = static_cast<unsigned>((m_frame[m_frameLength - 2] << 8) | m_frame[m_frameLength - 3]);
    if (crc != sent)
    {
        if (wholeLength < 3)
        {
            computed = crc;
            received = sent;
        }
        return false;
    }
    payloadLength = partLength;
    std::copy(part, part + partLength, payload);
    return true;
}

void EepromReaderClient::blockReceived(const uint8_t* payload, int length)
{
    logEepromAt("void EepromReaderClient::waitData()", 232, wxString::Format("Addr 0x%x CRC OK", m_blockAddress));
    if (m_dumpEnabled)
        writeToFile(payload, static_cast<size_t>(length));
    m_retryCount = 0;
    m_image.AppendData(payload, static_cast<size_t>(length));
    if (m_target)
    {
        GeneralEvent progress(0);
        progress.setText(EepromRawDataEvent::kProgressText);
        progress.setDoubleValue(static_cast<double>(m_image.GetDataLen()) * 100.0 / kImageSize);
        progress.setSender(this);
        m_target->AddPendingEvent(progress);
    }

    m_blockAddress += kAddressStep;
    if (m_blockAddress <= kLastAddress)
    {
        m_state = STATE_SEND_COMMAND;
        return;
    }
    if (m_dumpEnabled)
        closeDumpFile();
    // A short image is passed on short, so nobody mistakes it for a whole one.
    postResult(std::min(m_image.GetDataLen(), static_cast<size_t>(kImageSize)));
    m_state = STATE_FINISHED;
}

void EepromReaderClient::blockFailed()
{
    logEepromAt("void EepromReaderClient::waitData()", 215, wxString::Format("Reading address 0x%x again", m_blockAddress));
    ++m_retryCount;
    m_state = m_retryCount < kTriesPerBlock ? STATE_SEND_COMMAND : STATE_BLOCK_FAILED;
}

void EepromReaderClient::endDownload()
{
    if (m_dumpEnabled)
        closeDumpFile();
    postResult(0);
    m_state = STATE_FINISHED;
}

void EepromReaderClient::postResult(size_t size)
{
    m_image.SetDataLen(size);
    if (!m_target)
        return;
    EepromRawDataEvent result(0);
    result.setBuffer(m_image);
    m_target->AddPendingEvent(result);
}

void EepromReaderClient::writeToFile(const uint8_t* payload, size_t length)
{
    if (m_dumpCount >= static_cast<size_t>(kImageSize))
        return;
    if (!m_dumpFile.IsOpened() && !openDumpFile())
    {
        m_dumpCount = std::min(m_dumpCount + length, static_cast<size_t>(kImageSize));
        return;
    }
    for (size_t i = 0; i < length && m_dumpCount < static_cast<size_t>(kImageSize); ++i)
    {
        m_dumpPending[m_dumpPendingCount++] = payload[i];
        ++m_dumpCount;
        if (m_dumpPendingCount == sizeof(m_dumpPending))
            writeDumpLine(m_dumpPending, m_dumpPendingCount);
    }
}

bool EepromReaderClient::openDumpFile()
{
    FirmwareInfo* info = wxDynamicCast(QuorContextHelper::getObject("FirmwareInfo"), FirmwareInfo);
    const wxString prefix = info ? dumpNamePrefix(info->getSerialNumber()) : wxString("unknown-");
    const std::string header = info ? UnicodeHelper::toLatin1(RawLogHelper::getAsFileString(*info)) : std::string();

    const wxDateTime now = wxDateTime::Now();
    wxString name = prefix + now.Format("%Y-%m-%d") + "_" + now.Format("%H:%M:%S") + ".raweeprom";
    name.Replace(":", ".");
    const wxString directory = DirHelper::getDir(DirHelper::DIR_ECU, true);
    if (directory.empty())
        return false;
    DirHelper::makePath(directory);
    const wxString path = directory + name;
    bool created = false;
    {
        // Into the program log, not a message box for every block that tries again.
        wxLogNull quiet;
        created = m_dumpFile.Create(path, true, wxS_DEFAULT);
    }
    if (!created)
    {
        logEepromAt("void EepromReaderClient::writeToFile()", __LINE__, "cannot create " + path);
        return false;
    }
    m_dumpPath = path;

    if (header.size() > static_cast<size_t>(RawLogHelper::kHeaderBlockSize))
    {
        logEepromAt("void EepromReaderClient::writeToFile()", __LINE__,
              wxString::Format("header of %d bytes too long, left out", static_cast<int>(header.size())));
    }
    else if (!header.empty())
    {
        logEepromAt("void EepromReaderClient::writeToFile()", 325, "Header written");
        m_dumpFile.Write(header.data(), header.size());
    }
    return true;
}

void EepromReaderClient::writeDumpLine(const uint8_t* bytes, size_t count)
{
    std::string line = wxString::Format("%08x: ", static_cast<unsigned>(m_dumpCount - count)).ToStdString();
    for (size_t i = 0; i < count; ++i)
        line += wxString::Format("%02X ", bytes[i]).ToStdString();
    line += "\r\n";
    m_dumpFile.Write(line.data(), line.size());
    m_dumpPendingCount = 0;
}

void EepromReaderClient::closeDumpFile()
{
    if (!m_dumpFile.IsOpened())
        return;
    if (m_dumpPendingCount > 0)
        writeDumpLine(m_dumpPending, m_dumpPendingCount);
    m_dumpFile.Close();
}
