#include "tools/firmware/FirmwareDirector.h"

#include "foundation/config/BootFileType.h"
#include "foundation/config/CommunicationConfig.h"
#include "foundation/config/FirmwareConfigItem.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "foundation/events/FirmwareVerifyEvent.h"
#include "formats/filereaders/FirmwareData.h"
#include "tools/firmware/SimpleFwDlg.h"

#include "support/CanvasDialogSupport.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
::testing::Environment* const kDirectorTheme = ::testing::AddGlobalTestEnvironment(new CanvasDialogSupport::DefaultTheme);

// Two data bytes at the address, then the end record.
std::string hexAt(unsigned address, uint8_t a, uint8_t b)
{
    const unsigned sum = 2u + (address >> 8) + (address & 0xFF) + a + b;
    char line[64];
    snprintf(line, sizeof line, ":02%04X00%02X%02X%02X\n:00000001FF\n", address, a, b, (0x100 - (sum & 0xFF)) & 0xFF);
    return line;
}

std::unique_ptr<FirmwareConfigItem> item(const wxString& type, const wxString& path, bool active)
{
    auto record = std::make_unique<FirmwareConfigItem>();
    record->type = type;
    record->value = path;
    record->isFile = true;
    record->active = active;
    return record;
}

class FirmwareDirectorTest : public ::testing::Test
{
protected:
    FirmwareDirectorTest() : frame(new wxFrame(nullptr, wxID_ANY, "main"))
    {
        frame->Show();
        CommunicationConfig config;
        // Restarts stay quiet: no port is searched.
        config.commEnabled = 0;
        device = std::make_unique<QuorDeviceController>(config);
        director = std::make_unique<FirmwareDirector>(frame, device.get());
        folder = wxFileName::DirName(dir.path()).GetPath(wxPATH_GET_SEPARATOR);
    }
    ~FirmwareDirectorTest() override
    {
        director.reset();
        device.reset();
        frame->Destroy();
        EventPump::forMs(10);
    }

    void setBootKind(BootFileType kind) { device->getFirmwareInfo()->setBootFileType(kind); }

    SettingsDir settings;
    TempDir dir;
    wxString folder;
    wxFrame* frame;
    std::unique_ptr<QuorDeviceController> device;
    std::unique_ptr<FirmwareDirector> director;
};
}

TEST_F(FirmwareDirectorTest, SelectionGivesTheFirstHexAndTheActivePatchesInOrder)
{
    FirmwareConfigItemList items;
    items.push_back(item("firmware_base", folder, true));
    items.push_back(item("firmware_patch", folder + "a.hex", true));
    items.push_back(item("firmware", folder + "quor.hex", true));
    items.push_back(item("firmware_patch", folder + "off.hex", false));
    items.push_back(item("firmware", folder + "second.hex", true));
    items.push_back(item("firmware_patch", folder + "b.hex", true));
    EXPECT_EQ(FirmwareDirector::getFirmwarePath(items), folder + "quor.hex");
    const wxArrayString patches = FirmwareDirector::getPatchFiles(items);
    ASSERT_EQ(patches.size(), 2u);
    EXPECT_EQ(patches[0], folder + "a.hex");
    EXPECT_EQ(patches[1], folder + "b.hex");

    FirmwareConfigItemList none;
    none.push_back(item("firmware_patch", folder + "a.hex", true));
    EXPECT_EQ(FirmwareDirector::getFirmwarePath(none), "");
}

TEST_F(FirmwareDirectorTest, MarkerFileFollowsTheBootFileKind)
{
    const struct
    {
        BootFileType kind;
        const char* marker;
    } rows[] = {
        {BOOT_HEX, ""},
        {BOOT_CHEX, "markerword_erase.chex"},
        {BOOT_CHEX2, "markerword_erase.chex2"},
        {BOOT_UHEX, "markerword_erase.uhex"},
        {BOOT_SHEX, ""},
        {BOOT_LHEX, ""},
        {BOOT_VHEX, "markerword_erase.uhex"},
        {BOOT_UNKNOWN, ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(FirmwareDirector::markerFileName(row.kind), row.marker) << row.kind;
}

TEST_F(FirmwareDirectorTest, PatchesAreReadAsUhexOnlyForKindThreeAndMissingOnesAreListed)
{
    TempDir::writeText(folder + "air.hex", hexAt(0x0100, 1, 2));
    TempDir::writeText(folder + "air.uhex", hexAt(0x0200, 3, 4));
    TempDir::writeText(folder + "ign.hex", hexAt(0x0300, 5, 6));
    FirmwareConfigItemList items;
    items.push_back(item("firmware_patch", folder + "air.hex", true));
    items.push_back(item("firmware_patch", folder + "ign.hex", true));

    const struct
    {
        BootFileType kind;
        int missing;
        const char* missingPath;
        bool airHexRead;
        bool airUhexRead;
        bool ignRead;
    } rows[] = {
        {BOOT_UHEX, 1, "ign.uhex", false, true, false},
        {BOOT_VHEX, 0, "", true, false, true},
        {BOOT_HEX, 0, "", true, false, true},
        {BOOT_CHEX, 0, "", true, false, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.kind);
        setBootKind(row.kind);
        FirmwareData image(device->getDeviceType());
        LogCapture log;
        EXPECT_EQ(director->addPatchFiles(items, image), row.missing);
        ASSERT_EQ(director->getMissingPatches().size(), static_cast<size_t>(row.missing));
        if (row.missing)
        {
            EXPECT_EQ(director->getMissingPatches()[0], folder + row.missingPath);
            EXPECT_EQ(log.countContaining("Warning: Patch File not found:" + folder + row.missingPath + "!"), 1u);
        }
        EXPECT_EQ(log.countContaining("Patch file: "), 2u);
        EXPECT_GT(image.getPageCount(), 0u);
        // Each patch that was read changed the image; the ones not read left it alone.
        const size_t expectedPages = (row.airHexRead || row.airUhexRead ? 1u : 0u) + (row.ignRead ? 1u : 0u);
        EXPECT_LE(image.getPageCount(), expectedPages);
    }
}

TEST_F(FirmwareDirectorTest, ADamagedPatchIsLeftOutWholeAndItsBadLineLogged)
{
    // The second record's checksum is wrong: the patch's first record alone would flash a hole.
    std::string damaged = hexAt(0x0300, 5, 6) + hexAt(0x0310, 7, 8);
    damaged[damaged.find("\n:00000001FF\n:02") + 26] ^= 0x01;
    TempDir::writeText(folder + "air.hex", hexAt(0x0100, 1, 2));
    TempDir::writeText(folder + "ign.hex", damaged);
    FirmwareConfigItemList items;
    items.push_back(item("firmware_patch", folder + "air.hex", true));
    items.push_back(item("firmware_patch", folder + "ign.hex", true));
    setBootKind(BOOT_HEX);
    FirmwareData image(device->getDeviceType());
    LogCapture log;
    EXPECT_EQ(director->addPatchFiles(items, image), 1);
    ASSERT_EQ(director->getMissingPatches().size(), 1u);
    EXPECT_EQ(director->getMissingPatches()[0], folder + "ign.hex");
    EXPECT_EQ(image.getPageNumbers(), (std::vector<unsigned int>{1}));
    EXPECT_EQ(log.countContaining("Error: hex file " + folder + "ign.hex is damaged at line 3 (checksum error)"), 1u);
}

TEST_F(FirmwareDirectorTest, ACancelledSelectionDoesNothing)
{
    setBootKind(BOOT_CHEX);
    int selections = 0;
    DialogTestSupport::BoxAnswerer boxes;
    LogCapture log;
    for (bool upload : {true, false})
    {
        SCOPED_TRACE(upload);
        DialogTestSupport::WhenModal<SimpleFwDlg> cancel([&](SimpleFwDlg* d) {
            ++selections;
            EXPECT_EQ(d->GetTitle(), upload ? "Firmware upload" : "Firmware verify");
            d->EndModal(wxID_CANCEL);
        });
        if (upload)
            director->uploadFirmware();
        else
            director->verifyFirmware();
    }
    // Verify asks for a connected device first and never opens the selection without one.
    EXPECT_EQ(selections, 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], "ECU is not detected!");
    EXPECT_FALSE(director->isBusy());
    EXPECT_EQ(director->getProgressDialog(), nullptr);
    EXPECT_EQ(log.countContaining("hexfile: "), 0u);
}

TEST_F(FirmwareDirectorTest, ASelectionWithoutAReadableHexSaysFileNotFound)
{
    setBootKind(BOOT_HEX);
    DialogTestSupport::BoxAnswerer boxes;
    LogCapture log;
    DialogTestSupport::WhenModal<SimpleFwDlg> accept([](SimpleFwDlg* d) { d->EndModal(wxID_OK); });
    director->uploadFirmware();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].StartsWith("File not found!\n")) << boxes.shown[0];
    EXPECT_EQ(boxes.captions[0], "Upload Firmware");
    EXPECT_EQ(log.countContaining("Error: hex File does not exist!"), 1u);
    EXPECT_FALSE(director->isBusy());
    EXPECT_EQ(director->getProgressDialog(), nullptr);
}

TEST_F(FirmwareDirectorTest, CommunicationEventsOutsideAnOperationAreIgnored)
{
    DialogTestSupport::BoxAnswerer boxes;
    for (int code = 0; code <= 4; ++code)
    {
        CommunicationEvent event(code);
        director->ProcessEvent(event);
    }
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(director->isBusy());
}

TEST_F(FirmwareDirectorTest, VerifyResultListsEachFoundPatchOnceAndDifferencesAreAFailure)
{
    const auto progress = [this](int code, int page, const wxString& patch) {
        FirmwareVerifyEvent event(code);
        event.setPageIndex(page);
        event.setPageCount(10);
        event.setMessage(patch);
        director->onVerifyProgress(event);
    };
    const struct
    {
        const char* name;
        int code;
        std::vector<unsigned> differing;
        const char* text;
    } rows[] = {
        {"clean", 4, {}, "Firmware verify was successful!\n\nFound patches:\nair\nign\n"},
        {"pages passed over", 4, {7, 300},
         "Firmware verify was failed!\n\nThese pages of the flash differ from the image: 7, 300.\n\n"
         "Upload the firmware to the ECU if it should hold this one."},
        {"stopped at too many differences", 3, {1, 2, 3},
         "Firmware verify was failed!\n\nThese pages of the flash differ from the image: 1, 2, 3.\n"
         "The verify stopped there; more pages may differ.\n\n"
         "Upload the firmware to the ECU if it should hold this one."},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        DialogTestSupport::BoxAnswerer boxes;
        progress(1, 0, "");
        progress(2, 1, "ign");
        progress(2, 2, "air");
        progress(2, 3, "ign");
        EXPECT_EQ(director->getFoundPatches().size(), 2u);
        FirmwareVerifyEvent done(row.code);
        done.setDifferences(static_cast<int>(row.differing.size()));
        done.setDifferingPages(row.differing);
        if (row.code == 4)
            director->onVerifySucceeded(done);
        else
            director->onVerifyFailed(done);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0], row.text);
        EXPECT_EQ(boxes.captions[0], "Firmware verify");
        EXPECT_TRUE(director->getFoundPatches().empty());
    }
    // Nothing found: the plain text.
    DialogTestSupport::BoxAnswerer boxes;
    FirmwareVerifyEvent done(4);
    director->onVerifySucceeded(done);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], "Firmware verify was successful!");
}
