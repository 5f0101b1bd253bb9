/*
 * Turns the exchange driver's write and read calls into a two-command text download followed by a
 * device check. m_state decides what each call does: write sends a command, read gathers bytes
 * into m_line, and a silence moves on from "mcd" to "mct" and then to a nested DeviceDetector,
 * which gets the write and read calls in its turn. DONE and FAILED make isFinished true, and
 * finish then tells one listener the outcome.
 */
#include "ecu/device/ConfigDownloader.h"

#include "foundation/common/Logger.h"
#include "ecu/device/ConfigDownloadListener.h"
#include "ecu/device/VoruPacketReceiver.h"
#include "ecu/ecuclients/DeviceDetector.h"
#include "ecu/eculink/ECUInfo.h"
#include "ecu/eculink/TimeoutListener.h"
#include "ecu/eculink/VORUPacket.h"

#include <wx/utils.h>

#include <cstring>

namespace
{
const uint8_t kLinePacketType = 140;
}

ConfigDownloader::ConfigDownloader(ConfigDownloadListener* downloadListener, TimeoutListener* timeoutListener,
                                   VoruPacketReceiver* receiver)
    : m_downloadListener(downloadListener),
      m_timeoutListener(timeoutListener),
      m_receiver(receiver),
      m_state(SEND_COMMAND),
      m_firstCommand(true),
      m_lineLength(0),
      m_lineCount(0),
      m_emptyLineCount(0)
{
    std::memset(m_line, 0, sizeof(m_line));
}

// Defined here, where DeviceDetector is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
ConfigDownloader::~ConfigDownloader() = default;

void ConfigDownloader::write(uint8_t* buffer, int& length)
{
    if (m_state == SEND_COMMAND)
        sendCommand(buffer, length);
    else if (m_state == CHECKING && m_detector)
        m_detector->write(buffer, length);
}

void ConfigDownloader::read(uint8_t* data, int length)
{
    if (m_state == RECEIVING)
    {
        if (length > 0)
        {
            receive(data[0]);
            return;
        }
        wxMilliSleep(static_cast<unsigned long>(getIdleSleep()));
        if (m_timer.isExpired())
            silence();
    }
    else if (m_state == CHECKING && m_detector)
    {
        m_detector->read(data, length);
        // The detector is run from here and not by the driver, so its finish must be called here.
        // Its result comes back through OnDeviceFound or OnDeviceNotFound, which set the final
        // state and must leave m_detector alive while it is still calling.
        if (m_detector->isFinished())
            m_detector->finish();
    }
}

bool ConfigDownloader::isFinished()
{
    return m_state == DONE || m_state == FAILED;
}

// To be called only once isFinished is true: any state other than FAILED is told as a success.
void ConfigDownloader::finish()
{
    if (m_state == FAILED)
    {
        if (m_timeoutListener)
            m_timeoutListener->OnTimeout();
    }
    else if (m_downloadListener)
    {
        m_downloadListener->OnConfigDownloaded();
    }
}

void ConfigDownloader::OnDeviceFound(int deviceType, int deviceMode)
{
    if (deviceMode == ECUInfo::Man)
    {
        m_state = DONE;
        return;
    }
    Logger::logMessage(0, "virtual void ConfigDownloader::OnDeviceFound() in line:%d device %d answers in mode %d, "
                          "not in Man mode",
                       __LINE__, deviceType, deviceMode);
    m_state = FAILED;
}

void ConfigDownloader::OnDeviceNotFound()
{
    Logger::logMessage(0, "virtual void ConfigDownloader::OnDeviceNotFound() in line:%d no device after the download",
                       __LINE__);
    m_state = FAILED;
}

void ConfigDownloader::sendCommand(uint8_t* buffer, int& length)
{
    const char* command = m_firstCommand ? "mcd" : "mct";
    std::memcpy(buffer, command, 3);
    length = 3;
    m_timer.start(silenceMs());
    m_state = RECEIVING;
}

void ConfigDownloader::receive(uint8_t byte)
{
    m_line[m_lineLength++] = byte;
    // This test comes before the size test, so a line of exactly 256 bytes still passes: 254
    // characters, CR and LF become a payload of 255, the most a uint8_t holds.
    if (m_lineLength >= 2 && m_line[m_lineLength - 2] == '\r' && m_line[m_lineLength - 1] == '\n')
    {
        lineComplete();
        return;
    }
    // A packet's payload length is one byte: a longer line cannot be passed on whole.
    if (m_lineLength >= kLineSize)
    {
        Logger::logMessage(0, "void ConfigDownloader::receive() in line:%d line %u longer than %d bytes, download "
                              "failed",
                           __LINE__, m_lineCount + 1, kLineSize);
        m_state = FAILED;
    }
}

void ConfigDownloader::lineComplete()
{
    ++m_lineCount;
    if (m_lineLength == 2)
    {
        // The count runs on across both commands: one empty line after "mcd" and one after "mct"
        // make 2 and fail the download. The first is still passed on, as a single 0 byte.
        ++m_emptyLineCount;
        if (m_emptyLineCount >= kMaxEmptyLines)
        {
            Logger::logMessage(0, "void ConfigDownloader::lineComplete() in line:%d empty line %u, download failed",
                               __LINE__, m_emptyLineCount);
            m_state = FAILED;
            return;
        }
    }
    // The 0 overwrites the CR, so "abc" CR LF (5 bytes) goes on as 4 bytes: the text and the 0.
    m_line[m_lineLength - 2] = 0;
    const VORUPacket packet(0, kLinePacketType, static_cast<uint8_t>(m_lineLength - 1), m_line);
    if (m_receiver)
        m_receiver->onVoruPacket(packet);
    // Only a complete line restarts the silence time; single bytes do not.
    m_timer.start(silenceMs());
    m_lineLength = 0;
}

void ConfigDownloader::silence()
{
    if (m_lineCount < kMinLines)
    {
        Logger::logMessage(0, "void ConfigDownloader::silence() in line:%d %u lines after \"%s\", download failed",
                           __LINE__, m_lineCount, m_firstCommand ? "mcd" : "mct");
        m_state = FAILED;
        return;
    }
    if (m_firstCommand)
    {
        m_firstCommand = false;
        m_timer.start(silenceMs());
        // Drops a line left without its CR LF, so that its bytes do not run into the first line of
        // "mct".
        m_lineLength = 0;
        m_state = SEND_COMMAND;
        return;
    }
    m_detector = std::make_unique<DeviceDetector>(this);
    // The driver does not know the detector, so the timing is copied over from this client.
    m_detector->m_timeout = m_timeout;
    m_detector->m_interWriteDelay = m_interWriteDelay;
    m_state = CHECKING;
}
