#include "tools/firmware/FirmwareUpgradeWizard.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/FwDeviceTable.h"
#include "foundation/events/FirmwareUploadedEvent.h"
#include "tools/firmware/FUWDownloadFirmwareListPage.h"
#include "tools/firmware/FUWSelectFirmwarePage.h"
#include "tools/firmware/FUWWelcomePage.h"

#include "FirmwareWizardTestSupport.h"
#include "WizardCloseAttempts.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/HttpTestServer.h"
#include "support/SettingsDir.h"
#include "support/TestPaths.h"
#include "support/HttpTestServerSetting.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <algorithm>
#include <memory>

namespace
{
const wxString kWelcomeName = "fuw_welcome_page";

class FirmwareUpgradeWizardTest : public ::testing::Test
{
protected:
    FirmwareUpgradeWizardTest() : frame(new wxFrame(nullptr, wxID_ANY, "main"))
    {
        wxInitAllImageHandlers();
        // The list page asks the server when it is shown: never the real one.
        getConfigFile(0)->write("/updates/updateserver", wxString::FromUTF8(server.baseUrl()));
        allowHttpTestServer();
        server.route("/k5update/fwupdate.php", HttpTestServer::text(200, "{\"firmwares\":[]}"));
        frame->Bind(wxEVT_FIRMWARE_UPLOADED, [this](FirmwareUploadedEvent& event) { uploadedIds.push_back(event.GetId()); });
        frame->Show();
        setWelcome("Welcome text");
    }
    ~FirmwareUpgradeWizardTest() override
    {
        wizard.reset();
        frame->Destroy();
        EventPump::forMs(10);
    }

    static void setWelcome(const wxString& content)
    {
        QuorMessageHashClass& catalogue = testCatalogue();
        if (content.empty())
        {
            auto found = catalogue.find(kWelcomeName);
            if (found != catalogue.end())
            {
                delete found->second;
                catalogue.erase(found);
            }
            return;
        }
        catalogue.put(new QuorMessage(QuorMessage::MSG_INFO, kWelcomeName, "Firmware upgrade", content));
    }

    FirmwareUpgradeWizard* open()
    {
        wizard = std::make_unique<FirmwareUpgradeWizard>(frame, &device);
        return wizard.get();
    }

    static void writeBanner() { writeWizardBanner(FirmwareUpgradeWizard::bannerPath(), 255); }
    static void installFont() { installWizardTitleFont(FirmwareUpgradeWizard::titleFontPath()); }

    // The box around the banner's dark red pixels (anti-aliased edges left out); empty
    // when there are none.
    static wxRect titleBox(const wxBitmap& bitmap)
    {
        const wxImage image = bitmap.ConvertToImage();
        wxRect box;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
            {
                const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
                if (std::abs(r - 192) <= 12 && g <= 12 && b <= 12)
                    box = box.IsEmpty() ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
            }
        return box;
    }

    SettingsDir settings;
    HttpTestServer server;
    RecordingDeviceController device;
    wxFrame* frame;
    std::unique_ptr<FirmwareUpgradeWizard> wizard;
    std::vector<int> uploadedIds;
};

// A wizard page's cancel, as the Cancel button sends it.
class CancelOnPage : public FirmwareUpgradeWizardTest, public ::testing::WithParamInterface<unsigned>
{
};
}

TEST_F(FirmwareUpgradeWizardTest, CaptionOnlyWizardOfFivePagesInChain)
{
    FirmwareUpgradeWizard* w = open();
    EXPECT_EQ(w->GetTitle(), "Firmware Upgrade Wizard");
    EXPECT_EQ(w->GetWindowStyleFlag() & (wxSYSTEM_MENU | wxCLOSE_BOX), 0);
    EXPECT_EQ(w->FindWindow(wxID_HELP), nullptr);
    EXPECT_TRUE(wxDynamicCast(static_cast<wxObject*>(w), FirmwareUpgradeWizard)) << "checked casts find the wizard";

    EXPECT_NE(dynamic_cast<FUWWelcomePage*>(w->getPage(0)), nullptr);
    EXPECT_NE(dynamic_cast<FUWDownloadFirmwareListPage*>(w->getPage(1)), nullptr);
    EXPECT_NE(dynamic_cast<FUWSelectFirmwarePage*>(w->getPage(2)), nullptr);
    expectPagesInChain(w, 5u);
}

TEST_F(FirmwareUpgradeWizardTest, OpeningStopsTheDeviceQuietlyAndFollowsTheBootKind)
{
    struct Row
    {
        BootFileType kind;
        const char* k5File;
    };
    const int holders = FwDeviceTable::holders();
    for (const Row& row : {Row{BOOT_SHEX, "quor.shex"}, Row{BOOT_LHEX, "quor.hex"}, Row{BOOT_UHEX, "quor.uhex"}})
    {
        device.stops.clear();
        device.codes.clear();
        device.getFirmwareInfo()->setBootFileType(row.kind);
        open();
        EventPump::forMs(30);
        EXPECT_EQ(device.stops, std::vector<bool>{true}) << row.kind;
        EXPECT_EQ(std::count(device.codes.begin(), device.codes.end(), QuorDeviceControllerEvent::QDC_EVENT_STOPPED), 0)
            << "no stopped notice";
        EXPECT_EQ(FwDeviceTable::getString("k5", "filename"), row.k5File) << row.kind;
        EXPECT_EQ(FwDeviceTable::holders(), holders + 1);
        wizard.reset();
        EXPECT_EQ(FwDeviceTable::holders(), holders);
    }
    EXPECT_EQ(device.restarts, 0);
    EXPECT_TRUE(device.starts.empty());
}

TEST_F(FirmwareUpgradeWizardTest, BannerCarriesTheTitleUpwardsInDarkRed)
{
    writeBanner();
    installFont();
    const wxBitmap banner = open()->GetBitmap();
    ASSERT_TRUE(banner.IsOk());
    EXPECT_EQ(banner.GetSize(), wxSize(120, 300));
    const wxRect box = titleBox(banner);
    ASSERT_FALSE(box.IsEmpty()) << "no title drawn";
    // Two lines running upwards: a tall narrow block ending at y 240, set off from x 72.
    EXPECT_GT(box.GetHeight(), 2 * box.GetWidth()) << box.x << "," << box.y << " " << box.width << "x" << box.height;
    EXPECT_LE(box.GetBottom(), 242);
    EXPECT_GE(box.GetRight(), 40);
    EXPECT_LE(box.GetLeft(), 80);
}

TEST_F(FirmwareUpgradeWizardTest, MissingBannerOrFontStillOpens)
{
    // No banner file at all.
    FirmwareUpgradeWizard* w = open();
    EXPECT_FALSE(w->GetBitmap().IsOk());
    EXPECT_NE(w->getPage(0), nullptr);
    wizard.reset();

    // A banner but no font: the banner stays as it is.
    writeBanner();
    w = open();
    ASSERT_TRUE(w->GetBitmap().IsOk());
    EXPECT_TRUE(titleBox(w->GetBitmap()).IsEmpty());
    EXPECT_NE(w->getPage(4), nullptr);
}

TEST_P(CancelOnPage, RestartsDetectionAndTellsTheMainWindowNothing)
{
    FirmwareUpgradeWizard* w = open();
    bool ran = true;
    wxTimer answer;
    answer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        {
            // The upload page finds no image here and says so in a box.
            ModalRecorder boxes;
            if (GetParam() > 0)
                w->ShowPage(w->getPage(GetParam()));
            EventPump::forMs(20);
        }
        wxButton* cancel = wizardButton(w, wxID_CANCEL);
        ASSERT_NE(cancel, nullptr);
        cancel->Enable();
        clickButton(cancel);
    });
    answer.StartOnce(50);
    ran = w->RunWizard(w->getPage(0));
    EXPECT_FALSE(ran);
    EXPECT_EQ(device.restarts, 1) << "page " << GetParam();
    EXPECT_TRUE(device.starts.empty());
    EventPump::forMs(20);
    EXPECT_TRUE(uploadedIds.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryPage, CancelOnPage, ::testing::Values(0u, 1u, 2u, 3u, 4u));

TEST_F(FirmwareUpgradeWizardTest, WindowManagerCloseIsCancelUnlessCancelIsDisabled)
{
    FirmwareUpgradeWizard* w = open();
    WizardCloseAttempts closes(w, device);
    EXPECT_FALSE(w->RunWizard(w->getPage(0)));
    EXPECT_EQ(closes.attempts, 2);
    EXPECT_EQ(device.restarts, 1);
}

TEST_F(FirmwareUpgradeWizardTest, FinishTellsTheMainWindowOnlyAfterAVerifiedUpload)
{
    struct Row
    {
        bool uploaded;
        size_t events;
        std::vector<int> starts;
        int restarts;
    };
    // After a failed upload the ECU sits in its boot loader with the link stopped: detection
    // gives it back.
    for (const Row& row : {Row{true, 1, {6}, 0}, Row{false, 0, {}, 1}})
    {
        device.starts.clear();
        device.restarts = 0;
        uploadedIds.clear();
        FirmwareUpgradeWizard* w = open();
        w->setFirmwareUploaded(row.uploaded);
        wxWizardEvent finished(wxEVT_WIZARD_FINISHED, w->GetId(), false, nullptr);
        finished.SetEventObject(w);
        w->GetEventHandler()->ProcessEvent(finished);
        EXPECT_TRUE(uploadedIds.empty()) << "queued, not sent at once";
        EXPECT_EQ(device.starts, row.starts);
        EXPECT_EQ(device.restarts, row.restarts);
        EventPump::forMs(20);
        EXPECT_EQ(uploadedIds.size(), row.events);
        if (!uploadedIds.empty())
        {
            EXPECT_EQ(uploadedIds[0], 0);
        }
        wizard.reset();
    }
}

TEST_F(FirmwareUpgradeWizardTest, WelcomePageShowsTitleCatalogueTextAndHint)
{
    setWelcome("First line.\nSecond line & more.");
    auto* page = dynamic_cast<FUWWelcomePage*>(open()->getPage(0));
    ASSERT_NE(page, nullptr);
    const wxFont title = page->getTitleText()->GetFont();
    EXPECT_EQ(page->getTitleText()->GetLabel(), "Welcome to the Firmware Upgrade Wizard");
    EXPECT_EQ(title.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(title.GetPointSize(), 14);
    EXPECT_NE(page->getBodyText()->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(page->getBodyText()->GetLabelText(), "First line.\nSecond line & more.");
    EXPECT_EQ(page->getHintText()->GetLabel(), "Click Next to continue...");
    wizard->ShowPage(page);
    wizard->Show();
    EventPump::forMs(20);
    EXPECT_GT(page->getHintText()->GetPosition().y,
              page->getBodyText()->GetPosition().y + page->getBodyText()->GetSize().y);
    EXPECT_GT(page->getBodyText()->GetSize().y, page->getHintText()->GetSize().y) << "two lines";
    wizard->Hide();
}

TEST_F(FirmwareUpgradeWizardTest, WelcomePageWithoutItsEntryShowsTheCatalogueError)
{
    setWelcome(wxString());
    auto* page = dynamic_cast<FUWWelcomePage*>(open()->getPage(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getBodyText()->GetLabelText(), "<b>Message handler error!</b><br>Msg name not found!");
}
