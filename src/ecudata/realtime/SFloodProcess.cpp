#include "ecudata/realtime/SFloodProcess.h"

#include "foundation/common/Logger.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/ecuclients/BootStateDetector.h"
#include "ecu/eculink/CommunicationBase.h"
#include "foundation/platform/UnicodeText.h"

#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <exception>

SFloodProcess::SFloodProcess(CommunicationBase* port) : m_port(port) {}

SFloodProcess::~SFloodProcess()
{
    if (isRunning())
        stop();
}

void SFloodProcess::start(int)
{
    if (isRunning())
        stop();
    m_detector.reset();
    m_isStopped = false;
    m_detector = std::make_unique<BootStateDetector>(this, this, true);
    m_detector->m_timeout = kTimeoutMs;
    try
    {
        m_port->open();
        m_port->purge();
    }
    catch (const std::exception& e)
    {
        // The port says why; the detector's time-out then reports the failure as a silence.
        Logger::logMessage(0, wxString::Format("%s in line:%d ", __PRETTY_FUNCTION__, __LINE__) +
                                  UnicodeText::fromUtf8(e.what()));
    }
    ProcessBase::start(kPriority);
    Logger::logMessage(0, L"SFloodProcess::start()");
}

void SFloodProcess::stop()
{
    m_isStopped = true;
    ProcessBase::stop();
    m_port->close();
    m_detector.reset();
}

bool SFloodProcess::process()
{
    sendRequest();
    receiveByte();
    return !m_detector->isFinished();
}

int SFloodProcess::sendRequest()
{
    int length = 0;
    m_detector->write(m_sendBuffer, length);
    if (length <= 0 || length > static_cast<int>(sizeof m_sendBuffer))
        return 0;
    try
    {
        m_port->SendString(reinterpret_cast<const char*>(m_sendBuffer), length);
    }
    catch (const std::exception& e)
    {
        Logger::logMessage(0, wxString::Format("%s in line:%d ", __PRETTY_FUNCTION__, __LINE__) +
                                  UnicodeText::fromUtf8(e.what()));
    }
    return length;
}

int SFloodProcess::receiveByte()
{
    int count = 0;
    wxStopWatch watch;
    while (true)
    {
        count = m_port->read(reinterpret_cast<char*>(m_receiveBuffer), 1);
        if (count != 0 || watch.Time() >= kReadTimeoutMs)
            break;
        wxMilliSleep(1);
    }
    if (count < 0)
        count = 0;
    m_detector->read(m_receiveBuffer, count);
    return count;
}

void SFloodProcess::finished()
{
    Logger::logMessage(0, "%s in line:%d m_isStopped: %d", __PRETTY_FUNCTION__, __LINE__, m_isStopped.load() ? 1 : 0);
    if (!m_isStopped.load() && m_detector)
        m_detector->finish();
}

void SFloodProcess::OnBootStateDetected(const FirmwareInfo& info)
{
    Logger::logMessage(0, "%s in line:%d ", "virtual void SFloodProcess::OnBootStateDetected()", __LINE__);
    notifyObservers(info.getDevice());
}

void SFloodProcess::OnTimeout()
{
    notifyObservers(0);
}
