/*
 * Builds the shared ECU and GPS ports on demand, each from its own group of the program settings.
 * Every getter returns the port already made, if there is one, so callers share one line and its
 * settings.
 */
#include "ecu/eculink/SerialHelper.h"

#include "foundation/common/Logger.h"
#include "foundation/config/ConfigFile.h"
#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/SerialConfigMgr.h"
#include "ecu/eculink/SerialPortHandler.h"
#include "ecu/eculink/SerialPortHandlerCTB.h"
#include "ecu/eculink/SerialPortHandlerSFile.h"

namespace
{
// Never freed: the ports live as long as the process.
SerialConfig* g_ecuConfig = nullptr;
CommunicationBase* g_ecuPort = nullptr;
SerialConfig* g_gpsConfig = nullptr;
CommunicationBase* g_gpsPort = nullptr;

SerialConfig* loadConfig(const wxString& group)
{
    auto* config = new SerialConfig;
    // The manager is needed only for this call; the filled record stays with the caller.
    SerialConfigMgr(getConfigFile(SETTINGS_PROGRAM), group).load(config);
    return config;
}

template <typename Port>
CommunicationBase* ecuPort(const char* caller)
{
    Logger::log(Logger::LEVEL_MESSAGE, wxString::Format("SerialHelper::%s() START 10", caller));
    // Port matters only on the first call: once getECUComm has made the port, getECUCommCTB
    // returns that same object and not the waiting kind.
    if (!g_ecuPort)
    {
        g_ecuConfig = loadConfig("/");
        // The port keeps the pointer to its settings, so they are made first and must stay alive
        // as long as it does.
        g_ecuPort = new Port(g_ecuConfig);
    }
    Logger::log(Logger::LEVEL_MESSAGE, wxString::Format("SerialHelper::%s() START 70", caller));
    return g_ecuPort;
}
}

CommunicationBase* SerialHelper::getECUComm()
{
    return ecuPort<SerialPortHandlerSFile>("getECUComm");
}

CommunicationBase* SerialHelper::getECUCommCTB()
{
    return ecuPort<SerialPortHandlerCTB>("getECUCommCTB");
}

CommunicationBase* SerialHelper::getGPSComm()
{
    if (!g_gpsPort)
    {
        g_gpsConfig = loadConfig("/gps");
        g_gpsPort = new SerialPortHandler(g_gpsConfig);
    }
    return g_gpsPort;
}

SerialConfig* SerialHelper::getECUConfig()
{
    return g_ecuConfig;
}
