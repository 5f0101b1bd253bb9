#pragma once

#include "ecu/device/QuorDeviceControllerBase.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/CommunicationControllerClient.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/QuorCommand.h"
#include "foundation/events/FirmwareUploadEvent.h"
#include "foundation/events/FirmwareVerifyEvent.h"
#include "foundation/events/GeneralEvent.h"

#include <wx/event.h>

#include <mutex>
#include <string>
#include <vector>

// What the boot-loader task tests share: a device controller that only owns a link (its
// driver runs the installed client on the port given) and a window that records what it is
// posted, in arrival order.
namespace BootLinkTestSupport
{
class LinkController : public QuorDeviceControllerBase
{
public:
    LinkController(CommunicationBase* port, int mode, int deviceType = 1, const wxString& version = "1.1.90")
    {
        m_communicationController = new CommunicationController2();
        m_communicationController->setCommunicationBase(port);
        m_commBase = port;
        m_deviceInfo.deviceMode = mode;
        m_deviceInfo.deviceType = deviceType;
        m_deviceInfo.firmwareInfo.setDevice(deviceType);
        m_deviceInfo.firmwareInfo.setVersionString(version);
        m_baudrates.Add(115200);
        setTimeout(500);
    }
    ~LinkController() override
    {
        m_communicationController->stop();
        delete m_communicationController;
        delete m_client;
    }

    void startDevice(int) override {}
    void stopDevice(bool) override {}
    void restartDetection() override {}
    bool isConnected() const override { return true; }
    void changeBaudRate(size_t) override {}
    void request(QuorCommand* command) override { delete command; }

    bool isRunning() const { return m_communicationController->isRunning(); }
    // Before anything the running client reports to goes.
    void stopLink() { m_communicationController->stop(); }
};

struct Posted
{
    char kind; // 'U' upload, 'V' verify, 'C' communication, 'G' general
    int id;
    int pageCount;
    int pageIndex;
    std::string text;
    const void* object;
    long deviceMode;
    size_t values;
};

class Window : public wxEvtHandler
{
public:
    Window()
    {
        Bind(wxEVT_FIRMWARE_UPLOAD, [this](FirmwareUploadEvent& e) {
            add({'U', e.GetId(), e.getPageCount(), e.getPageIndex(), "", e.GetEventObject(), -1, 0});
        });
        Bind(wxEVT_FIRMWARE_VERIFY, [this](FirmwareVerifyEvent& e) {
            add({'V', e.GetId(), e.getPageCount(), e.getPageIndex(), e.getMessage().ToStdString(), e.GetEventObject(),
                 -1, 0});
        });
        Bind(wxEVT_COMMUNICATION, [this](CommunicationEvent& e) {
            add({'C', e.GetId(), 0, 0, e.getTypeName().ToStdString(), e.GetEventObject(), -1, 0});
        });
        Bind(wxEVT_GENERAL, [this](GeneralEvent& e) {
            wxVariantHash& values = e.getValues();
            const long mode = values.find("device_mode") != values.end() ? values["device_mode"].GetLong() : -1;
            add({'G', e.GetId(), 0, 0, e.getText().ToStdString(), e.GetEventObject(), mode, values.size()});
        });
    }

    std::vector<Posted> all() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_posted;
    }
    // "V1 V1 V4" in arrival order, without the entries given ("U2": the erase waits, as many
    // as the erase took).
    std::string sequence(const std::string& skipped = "") const
    {
        std::string text;
        for (const Posted& p : all())
        {
            const std::string entry = std::string(1, p.kind) + std::to_string(p.id);
            if (entry != skipped)
                text += (text.empty() ? "" : " ") + entry;
        }
        return text;
    }

private:
    void add(const Posted& posted)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_posted.push_back(posted);
    }

    mutable std::mutex m_mutex;
    std::vector<Posted> m_posted;
};
}
