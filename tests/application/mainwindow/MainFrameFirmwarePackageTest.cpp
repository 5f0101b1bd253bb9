// The firmware package that ships with the program, uploaded from the menu of the running
// main window into the simulated K5 of the sample firmware, on a fresh writable tree.
#include "tools/configtransfer/CfgUploadDlg.h"
#include "tools/firmware/SimpleFwDlg.h"
#include "tools/firmware/SimpleFwPanel.h"

#include "ecusim/BootLoaderPagePersona.h"
#include "ecusim/ConfigTextPersona.h"
#include "support/ComboEntries.h"
#include "support/HexFilePages.h"
#include "support/HexRecord.h"
#include "support/SampleK5Window.h"

#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Bytes = EcuSimulator::Bytes;
using Flash = std::map<unsigned, Bytes>;

// The shipped package's image, page by page.
Flash shippedImage()
{
    return hexFilePages(std::string(TestPaths::programDir()) + "/quorprojects/firmware_" + SampleFirmwareEcu::kVersion +
                        "/quor.uhex");
}

// The shipped package copied into the user's projects folder, where it hides the shipped one;
// hexPath is the copy's image file.
void copyShippedPackage(std::string& hexPath)
{
    const wxString shipped =
        wxString(TestPaths::programDir()) + "/quorprojects/firmware_" + SampleFirmwareEcu::kVersion + "/";
    const wxString own = DirHelper::getDir(DirHelper::DIR_PROJECTS, true) + "firmware_" + SampleFirmwareEcu::kVersion +
                         DirHelper::getSeparator();
    ASSERT_TRUE(wxFileName::Mkdir(own, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    wxArrayString files;
    wxDir::GetAllFiles(shipped, &files, wxEmptyString, wxDIR_FILES);
    ASSERT_FALSE(files.empty());
    for (const wxString& file : files)
        ASSERT_TRUE(wxCopyFile(file, own + wxFileName(file).GetFullName()));
    hexPath = (own + "quor.uhex").ToStdString();
}

class MainFrameFirmwarePackageTest : public SampleK5Window
{
protected:
    // The K5 answers its configuration text, made from its pages when asked, as the download
    // before a firmware upload asks for it.
    MainFrameFirmwarePackageTest()
    {
        if (!loaded)
            return;
        ConfigTextPersona::install(
            ecu, [this] { return firmware.settingsText(ecuPages()); }, [this] { return firmware.tablesText(ecuPages()); });
    }
    // Called on the simulator's thread; the pages are copied under the persona's own lock.
    SampleFirmwareEcu::Pages ecuPages() const
    {
        SampleFirmwareEcu::Pages held;
        for (const auto& page : firmware.defaultPages())
            held[page.first] = persona->megatune().pageImage(page.first);
        return held;
    }
    // The K5's boot loader behind its run-time firmware: the same ECU answers as before until
    // it is switched into its loader.
    std::shared_ptr<BootLoaderPagePersona::State> installLoader()
    {
        BootLoaderPagePersona::Script script;
        script.otherModes = persona->megatune().byteFilter();
        return BootLoaderPagePersona::install(ecu, script);
    }
    // The same, its flash holding the pages already.
    std::shared_ptr<BootLoaderPagePersona::State> installLoaderHolding(const Flash& pages)
    {
        auto flash = installLoader();
        std::lock_guard<std::mutex> lock(flash->mutex);
        flash->flash = pages;
        return flash;
    }
};

// The configurations in the backup folder, where a firmware upload saves the ECU's first.
wxArrayString backups()
{
    wxArrayString files;
    if (wxDirExists(DirHelper::getEcuSaveDir()))
        wxDir::GetAllFiles(DirHelper::getEcuSaveDir(), &files, "*.quorcfg");
    return files;
}

// The chosen menu's entry below one of its submenus.
int submenuItem(wxFrame* frame, const wxString& menuTitle, const wxString& submenu, const wxString& label)
{
    wxMenuBar* bar = frame->GetMenuBar();
    const int index = bar ? bar->FindMenu(menuTitle) : wxNOT_FOUND;
    if (index == wxNOT_FOUND)
        return wxNOT_FOUND;
    for (wxMenuItem* item : bar->GetMenu(index)->GetMenuItems())
    {
        if (item->GetItemLabelText() != submenu || !item->GetSubMenu())
            continue;
        for (wxMenuItem* entry : item->GetSubMenu()->GetMenuItems())
            if (entry->GetItemLabelText() == label)
                return entry->GetId();
    }
    return wxNOT_FOUND;
}

// Every dialog the upload shows, in order. The firmware choice takes the shipped package,
// message boxes are read and confirmed, the configuration offered afterwards is declined.
class UploadDialogs : public NameTheEcuHook
{
public:
    std::vector<std::vector<wxString>> lists;
    std::vector<wxString> boxes;
    std::vector<wxString> captions;
    std::vector<wxString> titles;
    int offers = 0;

protected:
    int answer(wxDialog* dialog) override
    {
        titles.push_back(dialog->GetTitle());
        if (auto* choice = dynamic_cast<SimpleFwDlg*>(dialog))
        {
            SimpleFwPanel* panel = choice->getPanel();
            lists = {comboEntries(panel->getDeviceCombo()), comboEntries(panel->getVersionCombo()),
                     comboEntries(panel->getTypeCombo())};
            chooseEntry(panel->getDeviceCombo(), "k5");
            chooseEntry(panel->getVersionCombo(), SampleFirmwareEcu::kVersion);
            chooseEntry(panel->getTypeCombo(), "PS2");
            return wxID_OK;
        }
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        {
            boxes.push_back(box->GetMessage());
            captions.push_back(box->GetCaption());
            return wxID_OK;
        }
        if (dynamic_cast<CfgUploadDlg*>(dialog))
        {
            ++offers;
            return wxID_CANCEL;
        }
        return wxID_NONE;
    }
};
} // namespace

TEST_F(MainFrameFirmwarePackageTest, TheShippedPackageIsOfferedUploadedAndVerified)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened) << server.error();
    const Flash image = shippedImage();
    const Flash marker = hexFilePages(std::string(TestPaths::programDir()) + "/config/fw/markerword_erase.uhex");
    ASSERT_FALSE(image.empty());
    ASSERT_EQ(marker.size(), 1u);
    auto flash = installLoader();

    UploadDialogs dialogs;
    ASSERT_TRUE(startedOnline());
    const int upload = submenuItem(frame.get(), "Tools", "Firmware", "Firmware upload");
    ASSERT_NE(upload, wxNOT_FOUND);
    command(upload);
    ASSERT_TRUE(EventPump::until([&] { return dialogs.boxes.size() >= 2; }, 120000)) << "no report of the upload";

    // Device, version and type of the package, one of each.
    EXPECT_EQ(dialogs.lists, (std::vector<std::vector<wxString>>{{"k5"}, {SampleFirmwareEcu::kVersion}, {"PS2"}}));
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    const wxString done = "Config download completed successfully!\n";
    EXPECT_TRUE(dialogs.boxes[0].StartsWith(done)) << "the ECU's configuration saved first";
    EXPECT_EQ(dialogs.boxes[1], "Firmware verify was successful!");
    // The marker page first, then the image: the flash holds exactly the image, since its
    // upload begins with the erase of the whole flash.
    const std::vector<std::string> commands = flash->commandList();
    ASSERT_GE(commands.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 5),
              (std::vector<std::string>{"e", "AFB80", "Dkk", "e", "A0000"}));
    EXPECT_TRUE(flash->flashPages() == image) << flash->flashPages().size() << " pages in the flash";
    EXPECT_EQ(flash->pageWrites, static_cast<int>(image.size() + marker.size()));
    const wxArrayString saved = backups();
    ASSERT_EQ(saved.size(), 1u) << "the configuration saved before the upload";
    EXPECT_EQ(saved[0], dialogs.boxes[0].Mid(done.length()));

    // The K5 comes back from its loader, and the window offers a configuration for it.
    EXPECT_TRUE(EventPump::until([&] { return dialogs.offers > 0; }, 60000));
    EXPECT_TRUE(EventPump::until([&] { return online(); }, 30000));
    EXPECT_EQ(dialogs.unexpected, std::vector<wxString>());
}

TEST_F(MainFrameFirmwarePackageTest, ADamagedPackageIsRefusedWholeAndAVerifyNamesTheDifferingPages)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened) << server.error();
    // The shipped package copied into the user's projects folder, where it hides the shipped
    // one, with three of its records damaged as a bad download or disk leaves them.
    std::string hexPath;
    ASSERT_NO_FATAL_FAILURE(copyShippedPackage(hexPath));
    const std::string goodText = TempDir::readText(hexPath);
    std::vector<std::string> lines;
    {
        std::istringstream in(goodText);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    ASSERT_GT(lines.size(), 100u);
    for (size_t index : {16u, 39u, 99u})
        ASSERT_EQ(lines[index].substr(0, 3), ":10") << "line " << index + 1 << " is a data record";
    // Line 17: one digit of its data changed; line 40: cut short; line 100: a letter in it.
    lines[16][12] = lines[16][12] == '0' ? '1' : '0';
    lines[39].resize(24);
    lines[99][14] = 'Y';
    std::string damagedText;
    for (const std::string& line : lines)
        damagedText += line + "\n";
    TempDir::writeText(hexPath, damagedText);

    // The flash holds the package already; every page of it is there to compare.
    const Flash image = shippedImage();
    ASSERT_GT(image.size(), 12u);
    auto flash = installLoaderHolding(image);

    UploadDialogs dialogs;
    ASSERT_TRUE(startedOnline());
    const wxString damage = "The firmware file is damaged at line 17 (checksum error), and 2 more bad lines:\n" +
                            wxString(hexPath) + "\n\n";
    const struct
    {
        const char* what;
        const char* label;
        const char* caption;
        wxString text;
    } refusals[] = {
        {"upload", "Firmware upload", "Upload Firmware",
         damage + "Nothing was sent to the ECU. Install the firmware package again, or choose another file."},
        {"verify", "Firmware verify", "Verify Firmware",
         damage + "The flash was not compared with it. Install the firmware package again, or choose another file."},
    };
    for (const auto& refusal : refusals)
    {
        SCOPED_TRACE(refusal.what);
        dialogs.boxes.clear();
        dialogs.captions.clear();
        const int entry = submenuItem(frame.get(), "Tools", "Firmware", refusal.label);
        ASSERT_NE(entry, wxNOT_FOUND);
        command(entry);
        ASSERT_TRUE(EventPump::until([&] { return !dialogs.boxes.empty(); }, 60000)) << "no report";
        EXPECT_EQ(dialogs.boxes, std::vector<wxString>{refusal.text});
        EXPECT_EQ(dialogs.captions, std::vector<wxString>{refusal.caption});
        // Refused before the ECU heard of it: never in its boot loader, the flash as it was.
        EXPECT_TRUE(flash->commandList().empty());
        EXPECT_EQ(flash->pageWrites, 0);
        EXPECT_TRUE(flash->flashPages() == image);
        EXPECT_TRUE(liveFramesResume());
    }

    // The package mended, but two pages of the flash not the image's: the verify names them.
    TempDir::writeText(hexPath, goodText);
    std::vector<unsigned> changed;
    {
        std::lock_guard<std::mutex> lock(flash->mutex);
        auto page = flash->flash.begin();
        for (int i = 0; i < 5; ++i)
            ++page;
        page->second[7] ^= 0x5A;
        changed.push_back(page->first);
        for (int i = 0; i < 6; ++i)
            ++page;
        page->second[200] ^= 0x01;
        changed.push_back(page->first);
    }
    dialogs.boxes.clear();
    const int verify = submenuItem(frame.get(), "Tools", "Firmware", "Firmware verify");
    ASSERT_NE(verify, wxNOT_FOUND);
    command(verify);
    ASSERT_TRUE(EventPump::until([&] { return !dialogs.boxes.empty(); }, 120000)) << "no report of the verify";
    EXPECT_EQ(dialogs.boxes, std::vector<wxString>{wxString::Format(
                                 "Firmware verify was failed!\n\nThese pages of the flash differ from the image: "
                                 "%u, %u.\n\nUpload the firmware to the ECU if it should hold this one.",
                                 changed[0], changed[1])});
    EXPECT_EQ(flash->pageWrites, 0) << "a verify writes nothing";
    EXPECT_EQ(flash->checksumRequests, static_cast<int>(image.size()));
    EXPECT_TRUE(liveFramesResume());
    EXPECT_EQ(dialogs.unexpected, std::vector<wxString>());
}

TEST_F(MainFrameFirmwarePackageTest, APackageWithLyingAddressesIsRefusedBeforeTheBackupOrTheEcuHearsOfIt)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened) << server.error();
    // The shipped package copied into the user's projects folder, where it hides the shipped
    // one; each case adds records with good checksums at addresses that lie.
    std::string hexPath;
    ASSERT_NO_FATAL_FAILURE(copyShippedPackage(hexPath));
    std::vector<std::string> lines;
    {
        std::istringstream in(TempDir::readText(hexPath));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.back() == '\r' ? line.substr(0, line.size() - 1) : line);
    }
    ASSERT_GT(lines.size(), 10u);
    ASSERT_EQ(lines.back(), ":00000001FF");
    ASSERT_EQ(lines[4].substr(0, 3), ":10");
    // The added records stand before the end record: the first of them is this line.
    const size_t added = lines.size();

    const Flash image = shippedImage();
    auto flash = installLoaderHolding(image);
    const Bytes sixteen(16, 0x5A);
    const unsigned line5 = static_cast<unsigned>(std::stoul(lines[4].substr(3, 4), nullptr, 16));
    const struct
    {
        const char* what;
        std::vector<std::string> records;
        size_t line;
        const char* reason;
    } cases[] = {
        {"a record over the bytes of line 5", {hexRecord(line5, 0, sixteen)}, added,
         "address 0x%08X: over bytes line 5 gave already"},
        {"a record running past 64 KiB", {hexRecord(0xFFF8, 0, sixteen)}, added,
         "address 0x%08X: the record runs past the end of its 64 KiB segment"},
        {"a record on the boot loader's own pages 504 to 511", {hexRecord(0, 4, {0x00, 0x01}), hexRecord(0xF800, 0, sixteen)},
         added + 1, "address 0x%08X: outside the flash the boot loader writes"},
        {"a record past the flash", {hexRecord(0, 4, {0x00, 0x02}), hexRecord(0x0000, 0, sixteen)}, added + 1,
         "address 0x%08X: outside the flash the boot loader writes"},
        {"a record at 0xFFFFFFF0", {hexRecord(0, 4, {0xFF, 0xFF}), hexRecord(0xFFF0, 0, sixteen)}, added + 1,
         "address 0x%08X: outside the flash the boot loader writes"},
    };
    const unsigned addresses[] = {line5, 0xFFF8, 0x1F800, 0x20000, 0xFFFFFFF0};

    UploadDialogs dialogs;
    ASSERT_TRUE(startedOnline());
    const int upload = submenuItem(frame.get(), "Tools", "Firmware", "Firmware upload");
    ASSERT_NE(upload, wxNOT_FOUND);
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
    {
        const auto& lie = cases[i];
        SCOPED_TRACE(lie.what);
        std::string text;
        for (size_t n = 0; n + 1 < lines.size(); ++n)
            text += lines[n] + "\n";
        for (const std::string& record : lie.records)
            text += record + "\n";
        TempDir::writeText(hexPath, text + lines.back() + "\n");

        dialogs.boxes.clear();
        dialogs.captions.clear();
        const size_t backupsBefore = backups().size();
        command(upload);
        const wxString reason = wxString::Format(lie.reason, addresses[i]);
        const wxString refusal = wxString::Format("The firmware file is damaged at line %u (", static_cast<unsigned>(lie.line)) +
                                 reason + "):\n" + wxString(hexPath) +
                                 "\n\nNothing was sent to the ECU. Install the firmware package again, or choose another file.";
        ASSERT_TRUE(EventPump::until(
            [&] { return std::find(dialogs.boxes.begin(), dialogs.boxes.end(), refusal) != dialogs.boxes.end(); }, 60000))
            << "no refusal; boxes: " << (dialogs.boxes.empty() ? wxString() : dialogs.boxes.back());
        EXPECT_EQ(std::count(dialogs.boxes.begin(), dialogs.boxes.end(), refusal), 1);
        EXPECT_NE(std::find(dialogs.captions.begin(), dialogs.captions.end(), "Upload Firmware"), dialogs.captions.end());
        // Neither the marker's erase nor any page: the ECU keeps its firmware and its mode.
        EXPECT_EQ(flash->commandList(), std::vector<std::string>());
        EXPECT_EQ(flash->pageWrites, 0);
        EXPECT_TRUE(flash->flashPages() == image);
        EXPECT_EQ(backups().size(), backupsBefore) << "a configuration backup for an upload that never began";
        EXPECT_TRUE(liveFramesResume());
    }
    EXPECT_EQ(backups(), wxArrayString());
    EXPECT_EQ(dialogs.unexpected, std::vector<wxString>());
}
