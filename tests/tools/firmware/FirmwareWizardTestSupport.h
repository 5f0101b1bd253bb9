#pragma once

#include "toolkit/bitmapcanvas/bcThemeTables.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/config/CommunicationConfig.h"
#include "foundation/config/ConfigFile.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"

#include "support/HttpTestServerSetting.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/event.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/wizard.h>

#include <string>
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

// A mark picture in the icons folder, told apart from the others by its width.
inline void writeIcon(const char* name, int width)
{
    wxImage icon(width, 8);
    EXPECT_TRUE(icon.SaveFile(DirHelper::getDir(DirHelper::DIR_ICONS, true) + name, wxBITMAP_TYPE_PNG)) << name;
}

// What the pages of the download and upload steps find in a fresh tree: the large ok and
// error marks, the update server's address, the web cache folder when asked for, and the
// catalogue.
inline void prepareUpdateTree(const std::string& serverUrl, int okWidth, int errorWidth, bool webCache)
{
    wxInitAllImageHandlers();
    writeIcon("ul-ok-l.png", okWidth);
    writeIcon("ul-error-l.png", errorWidth);
    getConfigFile(0)->write("/updates/updateserver", wxString::FromUTF8(serverUrl));
    allowHttpTestServer();
    if (webCache)
        wxFileName::Mkdir(DirHelper::getDir(DirHelper::DIR_WEBCACHE, true), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    testCatalogue();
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

// The wizard's pages, each a child of the wizard and linked to its neighbours; a number past
// the last gives the first page.
template <class Wizard> void expectPagesInChain(Wizard* wizard, unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
    {
        EXPECT_EQ(wizard->getPage(i)->GetParent(), wizard) << i;
        EXPECT_EQ(wizard->getPage(i)->GetPrev(), i == 0 ? nullptr : wizard->getPage(i - 1)) << i;
        EXPECT_EQ(wizard->getPage(i)->GetNext(), i == count - 1 ? nullptr : wizard->getPage(i + 1)) << i;
    }
    for (unsigned past : {count, count + 1, 1000u})
        EXPECT_EQ(wizard->getPage(past), wizard->getPage(0)) << past;
}

// A plain banner of one grey level where the wizard looks for it.
inline void writeWizardBanner(const wxString& path, unsigned char grey)
{
    wxImage banner(120, 300);
    banner.SetRGB(wxRect(0, 0, 120, 300), grey, grey, grey);
    ASSERT_TRUE(banner.SaveFile(path, wxBITMAP_TYPE_PNG));
}

// The shipped title font where the wizard looks for it.
inline void installWizardTitleFont(const wxString& path)
{
    ASSERT_TRUE(wxCopyFile(wxString(TestPaths::programDir()) + "/fonts/HFutura2.ttf", path));
}
