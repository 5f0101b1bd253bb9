#include "ecu/eculink/CommunicationController2.h"

#include "foundation/common/Logger.h"
#include "foundation/common/SerialException.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/CommunicationControllerErrorHandler.h"

#include <wx/utils.h>

#include <cstring>
#include <limits>

wxDEFINE_EVENT(wxEVT_COMMUNICATION_START, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_COMMUNICATION_WATCHDOG, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_COMMUNICATION_CLOSED, wxCommandEvent);

namespace
{
const int kWriteBufferSize = 256;
}

CommunicationController2::CommunicationController2() : CommunicationController2(nullptr, nullptr, nullptr)
{
}

CommunicationController2::CommunicationController2(wxEvtHandler* eventHandler,
                                                   CommunicationControllerClient* client,
                                                   CommunicationBase* port)
    : m_errorHandler(nullptr),
      m_client(client),
      m_commBase(port),
      m_eventHandler(eventHandler),
      m_status(STATUS_NONE),
      m_sleepBeforeClearing(0),
      m_clearingReadCount(0)
{
    std::memset(m_readBuffer, 0, sizeof(m_readBuffer));
    std::memset(m_writeBuffer, 0, sizeof(m_writeBuffer));
    m_errorHandler = new CommunicationControllerErrorHandler(this);
}

CommunicationController2::~CommunicationController2()
{
    // A worker thread may still be reporting through the handler: it goes after the thread.
    if (isRunning())
        stop();
    delete m_errorHandler;
}

bool CommunicationController2::process()
{
    try
    {
        if (!m_client || !m_commBase)
        {
            Logger::logMessage(0, "%s in line:%d no client or no port!", __PRETTY_FUNCTION__, __LINE__);
            m_status = STATUS_FAILURE;
            return false;
        }

        {
            // A stop wakes the client's wait; the pass after it ends the loop.
            wxCriticalSectionLocker lock(m_critSect);
            if (m_stopped)
                return false;
        }
        m_client->setInputPort(m_commBase);
        m_client->prepare();
        if (!m_commBase->isOpen())
            m_commBase->open();

        if (m_clearingReadCount > 0)
        {
            if (m_sleepBeforeClearing != 0)
            {
                Logger::logMessage(0, "%s in line:%d m_clearingReadCount: %d, m_sleepBeforeClearing: %d",
                                   __PRETTY_FUNCTION__, __LINE__, m_clearingReadCount, m_sleepBeforeClearing);
                wxMilliSleep(static_cast<unsigned long>(m_sleepBeforeClearing));
                m_sleepBeforeClearing = 0;
            }
            --m_clearingReadCount;
            m_commBase->readAvailable(reinterpret_cast<char*>(m_readBuffer), 1);
            return true;
        }

        int length = 0;
        m_client->write(m_writeBuffer, length);
        if (length > 0)
        {
            if (length > kWriteBufferSize)
                length = kWriteBufferSize;
            m_answerBytes.store(0, std::memory_order_relaxed);
            const int sent = m_commBase->SendString(reinterpret_cast<const char*>(m_writeBuffer), length);
            // A serial port throws when its write fails; a TCP link that broke or stalled returns
            // short. The client takes the next read as its bytes having gone out (a write or burn
            // counted as taken), so a short write ends the exchange as a failed one does.
            if (sent < length)
            {
                Logger::logMessage(0, "%s in line:%d short write: %d of %d bytes", __PRETTY_FUNCTION__,
                                   __LINE__, sent, length);
                m_status = STATUS_FAILURE;
                return false;
            }
            const int delay = m_client->getInterWriteDelay();
            if (delay > 0)
                wxMilliSleep(static_cast<unsigned long>(delay));
        }

        m_readBuffer[0] = 0;
        const int n = m_commBase->readAvailable(reinterpret_cast<char*>(m_readBuffer), 1);
        if (n < 0)
        {
            m_status = STATUS_READ_ERROR;
            return false;
        }
        if (n > 0 && m_answerBytes.load(std::memory_order_relaxed) < std::numeric_limits<int>::max())
            m_answerBytes.fetch_add(1, std::memory_order_relaxed);
        m_client->read(m_readBuffer, n > 0 ? 1 : 0);
        return !m_client->isFinished();
    }
    catch (const SerialException& e)
    {
        Logger::logMessage(0, "%s in line:%d SERIAL EXCEPTION: %s", __PRETTY_FUNCTION__, __LINE__,
                           e.getErrorName());
        m_status = e.getCode() == SerialException::SP_CANNOT_OPEN ? STATUS_CANNOT_OPEN : STATUS_FAILURE;
    }
    catch (...)
    {
        Logger::logMessage(0, "%s in line:%d UNKNOWN EXCEPTION", __PRETTY_FUNCTION__, __LINE__);
        m_status = STATUS_FAILURE;
    }
    return false;
}

void CommunicationController2::start(int /*priority*/)
{
    {
        wxCriticalSectionLocker lock(m_critSect);
        // The exchange under way keeps its status.
        if (m_thread)
            return;
        m_status = STATUS_NONE;
        m_stopped = false;
        m_answerBytes.store(0, std::memory_order_relaxed);
    }
    ProcessBase::start(kPriority);
}

void CommunicationController2::stop()
{
    {
        wxCriticalSectionLocker lock(m_critSect);
        m_stopped = true;
    }
    // A client waiting for input until its next deadline ends that wait now. A driver already
    // stopped leaves the port alone: its owner may have let it go since.
    if (m_commBase && isRunning())
        m_commBase->interruptWait();
    ProcessBase::stop();
}

void CommunicationController2::reset()
{
}

void CommunicationController2::finished()
{
    if (m_status != STATUS_NONE)
    {
        m_errorHandler->handleError();
        return;
    }
    if (m_stopped || !m_client)
        return;
    // This runs in the worker thread's teardown, where an escaping exception would end the
    // program.
    try
    {
        m_client->finish();
    }
    catch (...)
    {
        Logger::logMessage(0, "%s in line:%d UNKNOWN EXCEPTION", __PRETTY_FUNCTION__, __LINE__);
    }
}

void CommunicationController2::setClient(CommunicationControllerClient* client)
{
    m_client = client;
}

CommunicationController2* CommunicationController2::setCommunicationBase(CommunicationBase* port)
{
    if (port != m_commBase)
        ++m_portNumber;
    m_commBase = port;
    return this;
}

void CommunicationController2::setEventHandler(wxEvtHandler* eventHandler)
{
    m_eventHandler = eventHandler;
}

void CommunicationController2::setClearingReads(int count, int sleepMs)
{
    m_clearingReadCount = count;
    m_sleepBeforeClearing = sleepMs;
}
