#pragma once

#include "foundation/common/DirHelper.h"
#include "foundation/config/CommunicationConfig.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/eculink/CommunicationController2.h"

#include "ecu/eculink/SelectorTestSupport.h"
#include "ecusim/BootLoaderPagePersona.h"
#include "ecusim/SessionPersona.h"
#include "support/EventPump.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"
#include "foundation/web/PackageZip.h"

#include <wx/button.h>
#include <wx/event.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/textfile.h>
#include <wx/wizard.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// What the tests of the wizard's download and upload pages share: the simulated K5 behind a
// pseudo-terminal with its session and page personas, a real device controller on that
// link (detection and restarts only recorded), and the images and packages the update
// server would send.
namespace FirmwarePagesBench
{
const char* const kScript = "/k5update/fwupdate.php";

class PtyDeviceController : public QuorDeviceController
{
public:
    PtyDeviceController(CommunicationBase* port, int mode) : QuorDeviceController(CommunicationConfig())
    {
        m_commBase = port;
        m_communicationController->setCommunicationBase(port);
        m_communicationController->setEventHandler(this);
        m_deviceInfo.deviceMode = mode;
        m_deviceInfo.deviceType = 1;
        m_deviceInfo.firmwareInfo.setDevice(1);
        m_deviceInfo.firmwareInfo.setVersionString("1.1.90");
        m_baudrates.Clear();
        m_baudrates.Add(115200);
        setTimeout(300);
    }
    ~PtyDeviceController() override
    {
        stopLink();
        // The port belongs to the link of the test.
        m_communicationController->setCommunicationBase(nullptr);
        m_commBase = nullptr;
    }

    void restartDetection() override { ++restarts; }
    void startDevice(int flags) override { starts.push_back(flags); }
    void stopDevice(bool quiet) override { stops.push_back(quiet); }
    bool isRunning() const { return m_communicationController->isRunning(); }
    void stopLink() { m_communicationController->stop(); }

    int restarts = 0;
    std::vector<int> starts;
    std::vector<bool> stops;
};

// The K5 in its run-time firmware, answering the boot entry, "sK" and the page protocol.
struct Link
{
    explicit Link(const SessionPersona::Answers& answers, const std::vector<std::string>& laterSessions = {},
                  const BootLoaderPagePersona::Script& script = BootLoaderPagePersona::Script(),
                  int mode = EcuSimulator::MODE_MEGATUNE)
        : ecu(mode, 0, 115200), device(ecu.port.get(), mode)
    {
        pages = BootLoaderPagePersona::install(ecu.ecu, script);
        sessions = SessionPersona::install(ecu.ecu, answers, laterSessions);
    }
    ~Link() { device.stopLink(); }

    SelectorTestSupport::EcuLink ecu;
    PtyDeviceController device;
    std::shared_ptr<BootLoaderPagePersona::State> pages;
    std::shared_ptr<SessionPersona::Counters> sessions;
};

inline std::string session()
{
    return SessionPersona::sessionOf("123456", 'L');
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An Intel HEX image of whole 256-byte pages made by srec_cat, with the first line given.
inline std::string hexImage(unsigned pages, const std::string& firstLine, const std::string& folder)
{
    const std::string binary = folder + "/image.bin";
    const std::string hex = folder + "/image.hex";
    {
        std::ofstream out(binary, std::ios::binary);
        for (unsigned i = 0; i < pages * 256; ++i)
            out.put(static_cast<char>((i * 7 + i / 256) & 0xff));
    }
    const std::string command = "srec_cat '" + binary + "' -binary -o '" + hex + "' -intel -output_block_size=16";
    if (std::system(command.c_str()) != 0)
        return std::string();
    return firstLine + "\n" + readFile(hex);
}

// A gethex answer: the package as an attachment under the name.
inline HttpTestServer::Response packageAnswer(const std::string& fileName, const std::string& bytes)
{
    HttpTestServer::Response response;
    response.headers.push_back({"Content-Type", "application/zip"});
    response.headers.push_back({"Content-Disposition", "attachment; filename=\"" + fileName + "\""});
    response.body = bytes;
    return response;
}

inline wxWindow* button(wxWindow* wizard, int id)
{
    return wizard->FindWindow(id);
}

inline void click(wxWindow* wizard, int id)
{
    wxWindow* target = wizard->FindWindow(id);
    if (!target)
        return;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(event);
}
}
