// Arbitrary bytes as k5gui.cfg, which users edit by hand, read by the settings managers of
// the link: the connection entries (ConnectionKeys, through both managers that share them),
// the serial-port entries of the ECU, the GPS receiver and the AiM dash (SerialConfigMgr),
// and the TCP address (TcpAddress::parse) of the loaded entry and of every line of the file.
// No read may move the file's current group, both managers must read the shared entries
// alike, and a parsed address must be one the link can use.
#include "foundation/config/CommunicationConfig.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/ConfigMgrCommunication.h"
#include "foundation/config/ConfigMgrQuorDeviceController.h"
#include "foundation/config/ConnectionKeys.h"
#include "foundation/config/QuorDeviceControllerConfig.h"
#include "foundation/config/TcpAddress.h"
#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/SerialConfigMgr.h"

#include "FuzzSupport.h"

#include <wx/arrstr.h>

#include <cstddef>
#include <cstdint>

namespace
{
void checkAddress(const wxString& text)
{
    wxString host = "untouched";
    int port = -7;
    wxString error;
    if (TcpAddress::parse(text, host, port, error))
    {
        fuzzCheck(port >= 1 && port <= 65535);
        fuzzCheck(!host.empty() && host.Find(':') == wxNOT_FOUND);
        return;
    }
    // A refused address leaves the outputs alone and tells the user why.
    fuzzCheck(host == "untouched" && port == -7);
    fuzzCheck(!error.empty());
}

void checkSerialGroup(ConfigFile& file, const wxString& group)
{
    const wxString before = file.getPath();
    SerialConfigMgr manager(&file, group);
    SerialConfig loaded;
    manager.load(&loaded);
    fuzzCheck(file.getPath() == before);
    SerialConfig again;
    manager.getConfig(group, again);
    fuzzCheck(again.getPortName() == loaded.getPortName() && again.getBaudRate() == loaded.getBaudRate() &&
              again.m_enabled == loaded.m_enabled);
    // Any other object is left alone.
    CommunicationConfig other;
    manager.load(&other);
    fuzzCheck(other.port == "COM2" && other.timeout == 10);
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    wxSetAssertHandler(abortOnWxAssert);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const wxString path = fuzzTempPath("k5gui.cfg");
    if (!writeFuzzInput(path, data, size))
        return 0;

    ConfigFile file(path);
    // Reads that name their group must not leave the one the caller stands in.
    file.setPath("/communication/");
    const wxString group = file.getPath();

    CommunicationConfig communication;
    ConfigMgrCommunication(&file).load(&communication);
    fuzzCheck(file.getPath() == group);
    QuorDeviceControllerConfig device;
    ConfigMgrQuorDeviceController(&file).load(&device);
    fuzzCheck(file.getPath() == group);
    CommunicationConfig direct;
    ConnectionKeys::load(file, direct);
    fuzzCheck(file.getPath() == group);

    fuzzCheck(communication.port == device.port && communication.port == direct.port);
    fuzzCheck(communication.timeout == device.timeout && communication.rtErrorCount == device.rtErrorCount);
    fuzzCheck(communication.interWriteDelay == device.interWriteDelay);
    fuzzCheck(communication.preferredBaudrate == device.preferredBaudrate);
    fuzzCheck(communication.firmwareUploadBaudrate == device.firmwareUploadBaudrate);
    fuzzCheck(communication.sdCardBaudrate == device.sdCardBaudrate);
    fuzzCheck(communication.serialBaudrate == device.serialBaudrate);
    fuzzCheck(communication.mode == device.mode && communication.ip == device.ip);
    fuzzCheck(communication.tcpTimeout == device.tcpTimeout);
    fuzzCheck(direct.ip == communication.ip && direct.tcpTimeout == communication.tcpTimeout);

    checkAddress(communication.ip);
    checkSerialGroup(file, "/");
    checkSerialGroup(file, "/gps");
    checkSerialGroup(file, "/aimsettings");

    // The address dialog takes whatever the user typed: every line of the file is a try.
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    for (const wxString& line : wxSplit(text, '\n', '\0'))
        checkAddress(line);
    return 0;
}
