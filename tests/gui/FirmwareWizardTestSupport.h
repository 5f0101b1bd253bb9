#pragma once

#include "bitmapcanvas/bcThemeTables.h"
#include "comm/QuorDeviceControllerEvent.h"
#include "common/QuorContext.h"
#include "common/QuorContextHelper.h"
#include "common/QuorMessageHashClass.h"
#include "config/CommunicationConfig.h"
#include "device/QuorDeviceController.h"

#include <wx/button.h>
#include <wx/event.h>
#include <wx/wizard.h>

#include <vector>

// What the firmware upgrade wizard asks of the device controller, recorded; a real stop,
// so that its notice (or the lack of it) reaches the recorded handler.
class RecordingDeviceController : public QuorDeviceController
{
public:
    RecordingDeviceController() : QuorDeviceController(CommunicationConfig())
    {
        events.Bind(wxEVT_QUOR_DEVICE_CONTROLLER, [this](QuorDeviceControllerEvent& event) {
            codes.push_back(event.GetId());
        });
        setEventHandler(&events);
    }
    ~RecordingDeviceController() override { setEventHandler(nullptr); }

    void restartDetection() override { ++restarts; }
    void startDevice(int flags) override { starts.push_back(flags); }
    void stopDevice(bool quiet) override
    {
        stops.push_back(quiet);
        QuorDeviceController::stopDevice(quiet);
    }

    int restarts = 0;
    std::vector<int> starts;
    std::vector<bool> stops;
    std::vector<int> codes;
    wxEvtHandler events;
};

// The message catalogue of the registry, made once for the test program, and the drawn
// widgets' theme that the program sets up at its start.
inline QuorMessageHashClass& testCatalogue()
{
    static QuorMessageHashClass* catalogue = [] {
        setDefaultTheme(-1);
        if (QuorContext::getInstance() == nullptr)
            QuorContext::createInstance();
        auto* made = new QuorMessageHashClass;
        QuorContextHelper::setObject("QuorMessageHashClass", made);
        return made;
    }();
    return *catalogue;
}

inline wxButton* wizardButton(wxWizard* wizard, int id)
{
    return wxDynamicCast(wizard->FindWindow(id), wxButton);
}

inline void clickButton(wxButton* button)
{
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}
