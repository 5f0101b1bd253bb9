#include "tools/firmware/BootLoaderUpgradeWizard.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/BootFileType.h"
#include "foundation/events/GeneralEvent.h"
#include "tools/firmware/CheckDevicePage.h"
#include "tools/firmware/SessionPage.h"
#include "tools/firmware/UploadBootLoaderPage.h"
#include "tools/firmware/WelcomePage.h"
#include "shell/gui/HelpHelper.h"

#include "FirmwareWizardTestSupport.h"
#include "WizardCloseAttempts.h"
#include "support/EventPump.h"
#include "support/HttpTestServer.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TestPaths.h"
#include "support/HttpTestServerSetting.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <algorithm>
#include <memory>
#include <ostream>

namespace
{
class BootLoaderUpgradeWizardTest : public ::testing::Test
{
protected:
    BootLoaderUpgradeWizardTest() : frame(new wxFrame(nullptr, wxID_ANY, "main"))
    {
        wxInitAllImageHandlers();
        // No page may ask the real update server.
        getConfigFile(0)->write("/updates/updateserver", wxString::FromUTF8(server.baseUrl()));
        allowHttpTestServer();
        frame->Show();
        testCatalogue().put(
            new QuorMessage(QuorMessage::MSG_INFO, "bluw_welcome_page", "Boot loader upgrade", "Boot loader intro"));
    }
    ~BootLoaderUpgradeWizardTest() override
    {
        wizard.reset();
        frame->Destroy();
        EventPump::forMs(10);
    }

    BootLoaderUpgradeWizard* open(BootFileType kind = BOOT_SHEX)
    {
        device.getFirmwareInfo()->setBootFileType(kind);
        wizard = std::make_unique<BootLoaderUpgradeWizard>(frame, &device);
        return wizard.get();
    }

    // A grey banner, so that both the white and the red title show.
    static void writeBanner() { writeWizardBanner(BootLoaderUpgradeWizard::bannerPath(), 90); }
    static void installFont() { installWizardTitleFont(BootLoaderUpgradeWizard::titleFontPath()); }

    SettingsDir settings;
    HttpTestServer server;
    RecordingDeviceController device;
    wxFrame* frame;
    std::unique_ptr<BootLoaderUpgradeWizard> wizard;
};

bool whiteAt(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 235 && image.GetGreen(x, y) > 235 && image.GetBlue(x, y) > 235;
}

bool redAt(const wxImage& image, int x, int y)
{
    return std::abs(image.GetRed(x, y) - 190) <= 40 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60;
}

wxHtmlHelpFrame* openHelpFrame()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = wxDynamicCast(window, wxHtmlHelpFrame))
            if (!wxTheApp->IsScheduledForDestruction(frame))
                return frame;
    return nullptr;
}

struct VerdictRow
{
    BootFileType kind;
    const char* verdict;
    wxColour colour;
    bool universal;
};

void PrintTo(const VerdictRow& row, std::ostream* out)
{
    *out << "boot file kind " << static_cast<int>(row.kind);
}

const char* const kNet = "You have net bootloader.\nYou could upgrade bootloader.";

class WelcomeVerdict : public BootLoaderUpgradeWizardTest, public ::testing::WithParamInterface<VerdictRow>
{
};

class CancelOnPage : public BootLoaderUpgradeWizardTest, public ::testing::WithParamInterface<unsigned>
{
};
}

TEST_F(BootLoaderUpgradeWizardTest, CaptionOnlyWizardWithHelpAndFourPagesInChain)
{
    BootLoaderUpgradeWizard* w = open();
    EXPECT_EQ(w->GetTitle(), "BootLoader Upgrade Wizard");
    EXPECT_EQ(w->GetWindowStyleFlag() & (wxSYSTEM_MENU | wxCLOSE_BOX), 0);
    EXPECT_NE(w->FindWindow(wxID_HELP), nullptr);
    EXPECT_TRUE(wxDynamicCast(static_cast<wxObject*>(w), BootLoaderUpgradeWizard));

    EXPECT_NE(dynamic_cast<WelcomePage*>(w->getPage(0)), nullptr);
    EXPECT_NE(dynamic_cast<CheckDevicePage*>(w->getPage(1)), nullptr);
    EXPECT_NE(dynamic_cast<SessionPage*>(w->getPage(2)), nullptr);
    EXPECT_NE(dynamic_cast<UploadBootLoaderPage*>(w->getPage(3)), nullptr);
    expectPagesInChain(w, 4u);
}

TEST_F(BootLoaderUpgradeWizardTest, OpeningStopsTheDeviceQuietlyAndTalksToNobody)
{
    open();
    EventPump::forMs(30);
    EXPECT_EQ(device.stops, std::vector<bool>{true});
    EXPECT_EQ(std::count(device.codes.begin(), device.codes.end(), QuorDeviceControllerEvent::QDC_EVENT_STOPPED), 0);
    EXPECT_EQ(device.restarts, 0);
    EXPECT_TRUE(device.starts.empty());
    EXPECT_EQ(device.getCommunicationClient(), nullptr);
}

TEST_F(BootLoaderUpgradeWizardTest, BannerTitleIsWhiteWithADarkRedCopyOnePixelRightAndDown)
{
    writeBanner();
    installFont();
    const wxImage image = open()->GetBitmap().ConvertToImage();
    ASSERT_EQ(image.GetSize(), wxSize(120, 300));
    int white = 0;
    int redBelowRight = 0;
    int red = 0;
    wxRect redBox;
    for (int y = 0; y + 1 < image.GetHeight(); ++y)
        for (int x = 0; x + 1 < image.GetWidth(); ++x)
        {
            if (redAt(image, x, y))
            {
                ++red;
                redBox = redBox.IsEmpty() ? wxRect(x, y, 1, 1) : redBox.Union(wxRect(x, y, 1, 1));
            }
            if (!whiteAt(image, x, y))
                continue;
            ++white;
            if (redAt(image, x + 1, y + 1))
                ++redBelowRight;
        }
    ASSERT_GT(red, 50) << "no red title";
    ASSERT_GT(white, 10) << "no white edge";
    // The white text shows only where the red one, shifted by (1, 1), leaves it uncovered.
    EXPECT_GT(redBelowRight * 10, white * 6) << redBelowRight << " of " << white;
    // Two lines running upwards along the banner, ending near y 241.
    EXPECT_GT(redBox.GetHeight(), 2 * redBox.GetWidth());
    EXPECT_LE(redBox.GetBottom(), 243);
}

TEST_F(BootLoaderUpgradeWizardTest, MissingBannerOrFontStillOpens)
{
    EXPECT_FALSE(open()->GetBitmap().IsOk());
    wizard.reset();
    writeBanner();
    const wxImage image = open()->GetBitmap().ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    EXPECT_FALSE(redAt(image, 60, 150));
    EXPECT_NE(wizard->getPage(3), nullptr);
}

TEST_F(BootLoaderUpgradeWizardTest, HelpOpensTheBootloaderUpgradeTopicOfTheShippedHelp)
{
    // The book the program adds at start-up, once for the process: the help keeps its books.
    static const bool added = HelpHelper::addBook(wxString(TestPaths::programDir()) + "/help2/quortune.hhp");
    ASSERT_TRUE(added);

    BootLoaderUpgradeWizard* w = open();
    wxWizardEvent help(wxEVT_WIZARD_HELP, w->GetId(), true, w->getPage(1));
    help.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(help);
    ASSERT_TRUE(EventPump::until([] { return openHelpFrame() != nullptr; }, 10000));
    wxHtmlWindow* page = openHelpFrame()->GetHelpWindow()->GetHtmlWindow();
    // The topic's page, not the book's default one.
    EXPECT_TRUE(EventPump::until([page] { return page->GetOpenedPage().EndsWith("htmls/bootloader.html"); }, 10000))
        << page->GetOpenedPage();
    EXPECT_EQ(page->GetOpenedPageTitle(), "Bootloader Upgrade");
    openHelpFrame()->Destroy();
    EventPump::forMs(20);
}

TEST_F(BootLoaderUpgradeWizardTest, FinishStartsTheDeviceWithSixOnlyAfterACompletedUpload)
{
    for (bool completed : {false, true})
    {
        device.starts.clear();
        BootLoaderUpgradeWizard* w = open();
        w->setRestartDevice(completed);
        wxWizardEvent finished(wxEVT_WIZARD_FINISHED, w->GetId(), false, w->getPage(3));
        finished.SetEventObject(w);
        w->GetEventHandler()->ProcessEvent(finished);
        EXPECT_EQ(device.starts, completed ? std::vector<int>{6} : std::vector<int>{}) << completed;
        EXPECT_EQ(device.restarts, 0);
    }
}

TEST_F(BootLoaderUpgradeWizardTest, AGeneralEventThatReachesTheWizardIsOnlyLogged)
{
    BootLoaderUpgradeWizard* w = open();
    LogCapture log;
    GeneralEvent stray(4711);
    stray.setText("RESULT_OK");
    w->GetEventHandler()->ProcessEvent(stray);
    EXPECT_EQ(log.countContaining("BootLoaderUpgradeWizard::OnGeneralEvent"), 1u);
    EXPECT_EQ(device.restarts, 0);
    EXPECT_TRUE(device.starts.empty());
}

TEST_P(CancelOnPage, RestartsDetectionOnTheFirstThreePagesOnly)
{
    const unsigned index = GetParam();
    BootLoaderUpgradeWizard* w = open();
    wxWizardEvent cancel(wxEVT_WIZARD_CANCEL, w->GetId(), false, w->getPage(index));
    cancel.SetEventObject(w);
    w->getPage(index)->GetEventHandler()->ProcessEvent(cancel);
    EXPECT_TRUE(cancel.IsAllowed());
    EXPECT_EQ(device.restarts, index < 3 ? 1 : 0);
    EXPECT_TRUE(device.starts.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryPage, CancelOnPage, ::testing::Values(0u, 1u, 2u, 3u));

TEST_F(BootLoaderUpgradeWizardTest, FinishOfAUniversalLoaderClosesTheRunningWizardAndRestartsDetection)
{
    BootLoaderUpgradeWizard* w = open(BOOT_UHEX);
    bool pressed = false;
    wxTimer answer;
    answer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxButton* cancel = wizardButton(w, wxID_CANCEL);
        if (!cancel || !w->IsModal())
            return;
        answer.Stop();
        pressed = true;
        EXPECT_EQ(cancel->GetLabel(), "Finish");
        EXPECT_FALSE(wizardButton(w, wxID_FORWARD)->IsEnabled());
        clickButton(cancel);
    });
    // Stops a wizard that did not close, so that the test cannot hang.
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (w->IsModal())
            w->EndModal(wxID_ABORT);
    });
    answer.Start(20);
    guard.StartOnce(20000);
    EXPECT_FALSE(w->RunWizard(w->getPage(0)));
    EXPECT_TRUE(pressed);
    EXPECT_EQ(w->GetReturnCode(), wxID_CANCEL);
    EXPECT_EQ(device.restarts, 1);
    EXPECT_TRUE(device.starts.empty());
}

TEST_F(BootLoaderUpgradeWizardTest, WindowManagerCloseIsCancelUnlessCancelIsDisabled)
{
    BootLoaderUpgradeWizard* w = open();
    WizardCloseAttempts closes(w, device);
    EXPECT_FALSE(w->RunWizard(w->getPage(0)));
    EXPECT_EQ(closes.attempts, 2);
    EXPECT_EQ(device.restarts, 1);
}

TEST_P(WelcomeVerdict, FollowsTheBootFileKindOfTheLastConnection)
{
    const VerdictRow& row = GetParam();
    BootLoaderUpgradeWizard* w = open(row.kind);
    auto* welcome = dynamic_cast<WelcomePage*>(w->getPage(0));
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->getVerdictText()->GetLabel(), row.verdict);
    EXPECT_EQ(welcome->getVerdictText()->GetForegroundColour(), row.colour);
    EXPECT_EQ(welcome->getVerdictText()->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(welcome->getVerdictText()->GetFont().GetPointSize(), 12);
    EXPECT_FALSE(wizardButton(w, wxID_BACKWARD)->IsEnabled());
    EXPECT_EQ(wizardButton(w, wxID_FORWARD)->IsEnabled(), !row.universal);
    EXPECT_EQ(wizardButton(w, wxID_CANCEL)->GetLabel() == "Finish", row.universal);
    ASSERT_EQ(welcome->getHintText() != nullptr, row.universal);
    if (row.universal)
    {
        EXPECT_EQ(welcome->getHintText()->GetLabel(), "Click Finish to exit");
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllKinds, WelcomeVerdict,
    ::testing::Values(VerdictRow{BOOT_UHEX, "You have universal bootloader.\nYou don't need bootloader upgrade.",
                                 wxColour(0, 128, 64), true},
                      VerdictRow{BOOT_HEX, "You have old bootloader.\nYou need bootloader upgrade.",
                                 wxColour(192, 0, 0), false},
                      VerdictRow{BOOT_CHEX, kNet, wxColour(255, 128, 0), false},
                      VerdictRow{BOOT_CHEX2, kNet, wxColour(255, 128, 0), false},
                      VerdictRow{BOOT_SHEX, kNet, wxColour(255, 128, 0), false},
                      VerdictRow{BOOT_LHEX, kNet, wxColour(255, 128, 0), false},
                      VerdictRow{BOOT_VHEX, kNet, wxColour(255, 128, 0), false},
                      VerdictRow{BOOT_UNKNOWN, kNet, wxColour(255, 128, 0), false}));
