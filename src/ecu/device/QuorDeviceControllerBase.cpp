#include "ecu/device/QuorDeviceControllerBase.h"

#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/ECUInfo.h"

QuorDeviceControllerBase::QuorDeviceControllerBase()
    : m_communicationController(nullptr),
      m_commBase(nullptr),
      m_client(nullptr),
      m_replacedClient(nullptr),
      m_eventHandler(nullptr),
      m_interWriteDelay(0),
      m_timeout(0)
{
}

QuorDeviceControllerBase::~QuorDeviceControllerBase() = default;

void QuorDeviceControllerBase::onConnectionLost()
{
}

wxString QuorDeviceControllerBase::getDeviceTypeString() const
{
    return ECUInfo::deviceTypeToString(m_deviceInfo.deviceType);
}

bool QuorDeviceControllerBase::isBootloaderMode() const
{
    return m_deviceInfo.deviceMode == ECUInfo::Boot;
}

bool QuorDeviceControllerBase::isManMode() const
{
    return m_deviceInfo.deviceMode == ECUInfo::Man;
}

void QuorDeviceControllerBase::setCommunicationClient(CommunicationControllerClient* client)
{
    // Installing the active client again must not free it.
    if (client != m_client)
        delete m_client;
    m_client = client;
    if (m_client)
    {
        m_client->m_timeout = m_timeout;
        m_client->m_interWriteDelay = m_interWriteDelay;
    }
    if (m_communicationController)
        m_communicationController->setClient(m_client);
}

void QuorDeviceControllerBase::startCommunication()
{
    if (m_communicationController)
        m_communicationController->start(CommunicationController2::kPriority);
}
