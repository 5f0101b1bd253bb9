/*
 * Checks the firmware selection dialog from outside: the tests build small directory trees, open
 * the dialog for a made-up ECU or project, work its lists and radio buttons, and compare the lists
 * and the records it hands back. The fixture fills the trees before a test body runs, and its
 * helpers act on the one dialog it holds. Because setting a control from code sends no event, the
 * helpers follow each such change with the event a user's click would have caused. Some results
 * appear only when a dialog is destroyed, such as the remembered patch and the emptied device
 * table, so several tests drop the dialog before they look.
 */
#include "tools/firmware/SimpleFwDlg.h"

#include "tools/projectfiles/ProjectFixture.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/BootFileType.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/config/FwDeviceTable.h"
#include "tools/firmware/PatchUiDesc.h"
#include "tools/firmware/SimpleFwPanel.h"
#include "shell/gui/WebInterfacePanel.h"
#include "foundation/platform/UnicodeText.h"
#include "tools/projectfiles/Project.h"

#include "support/ComboEntries.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Both unit texts come from PatchFileDesc, so the expected lists follow its wording instead of
// repeating it here.
const wxString kCelsiusUnit = PatchFileDesc::celsiusText();
const wxString kFahrenheitUnit = PatchFileDesc::fahrenheitText();
// A lone Intel HEX end-of-file record: no data bytes, type 01, checksum FF. It is a well-formed
// image that holds no program.
const char* const kHexImage = ":00000001FF\n";

FirmwareInfo ecu(const char* version, BootFileType kind = BOOT_HEX)
{
    FirmwareInfo info;
    info.setDevice(1);
    info.setVersionString(version);
    info.setBootFileType(kind);
    return info;
}

// A writable tree with installed firmware and the shipped patch files.
class SimpleFwDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The device table is shared by the whole process, so entries left by an earlier test
        // would otherwise be visible here.
        FwDeviceTable::table().clear();
        // The versions are picked for their differences: 1.1.49 names its builds by table size and
        // the later ones by PS2, 1.1.51 and 1.1.9 have a single image, and 1.1.9 sorts differently
        // as text than as numbers.
        installFirmware("firmware_1.1.49", true);
        installFirmware("firmware_1.1.50", true);
        installFirmware("firmware_1.1.51", false);
        installFirmware("firmware_1.1.52", true);
        installFirmware("firmware_1.1.9", false);
        makeDir(projects() + "orbel_1.4.0");
        // A folder that fits no device name. It must not turn up in the device list, which is
        // expected to hold just k5 and orbel.
        makeDir(projects() + "unrelated");
        const wxString program = DirHelper::getDir(DirHelper::DIR_PROGRAM, true);
        makeDir(program + "coolantfactor");
        makeDir(program + "matfactor");
        // Two files in each set are usable. cltfactor_bad.clt has the right prefix but lacks the
        // resistor values, and other_1_2_3.clt has the wrong prefix, so neither may be offered.
        // The content plays no part in these checks, hence the single letter.
        for (const char* name : {"coolantfactor/cltfactor_2k2_1k_Celsius.clt", "coolantfactor/cltfactor_2k2_3k.clt",
                                 "coolantfactor/cltfactor_bad.clt", "coolantfactor/other_1_2_3.clt",
                                 "matfactor/airXfactor_2k2_1k.air", "matfactor/airXfactor_4k7_1k_Celsius.air"})
            TempDir::writeText(program + name, "x");
    }

    static wxString projects() { return DirHelper::getDir(DirHelper::DIR_PROJECTS, true); }
    static void makeDir(const wxString& path)
    {
        // A fatal assertion in a helper returns from the helper alone; the test is marked as
        // failed but its body goes on. The full flag also creates missing parents, which
        // installFirmware relies on to get the firmware folder and its subfolder in one call.
        ASSERT_TRUE(wxFileName::Mkdir(path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) << path;
    }
    static void installFirmware(const wxString& folder, bool secondBuild)
    {
        // The subfolder is made even when there is no second build. A version with the folder but
        // no image in it, such as 1.1.51, must still offer one type, so the image has to count and
        // not the folder.
        makeDir(projects() + folder + "/my_make.16x14");
        TempDir::writeText(projects() + folder + "/quor.hex", kHexImage);
        if (secondBuild)
            TempDir::writeText(projects() + folder + "/my_make.16x14/quor.hex", kHexImage);
    }

    SimpleFwDlg& open(const FirmwareInfo& device, bool upload = true)
    {
        // The new dialog is constructed before the assignment destroys the old one, so for a
        // moment both exist. Tests that need the old one closed first call m_dialog.reset()
        // themselves. References taken from the old dialog or its panel are invalid afterwards.
        m_dialog = std::make_unique<SimpleFwDlg>(nullptr, upload, device);
        return *m_dialog;
    }
    SimpleFwPanel& panel() const { return *m_dialog->getPanel(); }

    // Picks an entry of a patch row list and reports it as a text change. The exact,
    // case-sensitive search comes first so that a missing entry fails with its name instead of
    // leaving the old choice in place unnoticed.
    static void chooseText(wxComboBox* combo, const wxString& text)
    {
        ASSERT_NE(combo->FindString(text, true), wxNOT_FOUND) << text;
        combo->SetStringSelection(text);
        // SetStringSelection emits no command event, so without this one the handlers would not
        // learn of the choice. ProcessEvent runs them before it returns, and the caller can check
        // the result at once.
        wxCommandEvent event(wxEVT_TEXT, combo->GetId());
        event.SetEventObject(combo);
        combo->GetEventHandler()->ProcessEvent(event);
    }
    // Selects the patch row behind the radio button at index 1, the same index the tests use to
    // reach a row's lists. The set decides whether that is a coolant or an air patch.
    void choosePatchRow(PatchManagger& set)
    {
        const int id = set.getRadioIds().at(1);
        auto* radio = dynamic_cast<wxRadioButton*>(panel().FindWindow(id));
        ASSERT_NE(radio, nullptr);
        // SetValue moves the mark but emits no event, so the handler has to be reached by the
        // event sent below.
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetEventObject(radio);
        radio->GetEventHandler()->ProcessEvent(event);
    }
    // Returns the records for the present state of the controls in a new list, so records from an
    // earlier call cannot mix in. The dialog must be open.
    FirmwareConfigItemList items()
    {
        FirmwareConfigItemList list;
        m_dialog->getFirmwareItems(list);
        return list;
    }

    // Members are destroyed in reverse order, so a dialog still open at the end of a test closes
    // while m_tree exists. Keep this order, since closing a dialog can write settings.
    SettingsDir m_tree;
    std::unique_ptr<SimpleFwDlg> m_dialog;
};

// What the lists must show once a version is chosen, in display order. The unit lists belong to
// the coolant and air rows at index 1.
struct TypeRow
{
    const char* version;
    std::vector<wxString> types;
    std::vector<wxString> coolantUnits;
    std::vector<wxString> airUnits;
};
}

TEST_F(SimpleFwDlgTest, EachVersionOffersItsBuildsAndPatchUnits)
{
    // Version 0.9 is not installed and no project is given, so nothing can be preselected: both
    // devices are listed, none is chosen, and the version list stays empty until a device is
    // picked.
    open(ecu("0.9")).FillDlg(nullptr);
    EXPECT_EQ(comboEntries(panel().getDeviceCombo()), (std::vector<wxString>{"k5", "orbel"}));
    EXPECT_EQ(panel().getDeviceCombo()->GetSelection(), wxNOT_FOUND);
    EXPECT_TRUE(panel().getVersionCombo()->GetCount() == 0u);
    chooseEntry(panel().getDeviceCombo(), "k5");
    // Newest first, compared number by number: 1.1.9 comes last because 9 is less than 49,
    // although as text it would rank above 1.1.52.
    EXPECT_EQ(comboEntries(panel().getVersionCombo()),
              (std::vector<wxString>{"1.1.52", "1.1.51", "1.1.50", "1.1.49", "1.1.9"}));
    EXPECT_TRUE(panel().isPatchGridShown());

    // A patch file without the Celsius ending counts as Fahrenheit, so airXfactor_2k2_1k.air gives
    // that unit in all five rows. For coolant, 1.1.50 and later show Celsius from
    // cltfactor_2k2_1k_Celsius.clt, while 1.1.49 and 1.1.9 show Fahrenheit alone.
    const TypeRow rows[] = {
        {"1.1.49", {"16X14", "12X12"}, {kFahrenheitUnit}, {kFahrenheitUnit}},
        {"1.1.50", {"non-PS2", "PS2"}, {kCelsiusUnit}, {kFahrenheitUnit}},
        {"1.1.51", {"PS2"}, {kCelsiusUnit}, {kFahrenheitUnit}},
        {"1.1.52", {"non-PS2", "PS2"}, {kCelsiusUnit}, {kFahrenheitUnit}},
        {"1.1.9", {"12X12"}, {kFahrenheitUnit}, {kFahrenheitUnit}},
    };
    for (const TypeRow& row : rows)
    {
        chooseEntry(panel().getVersionCombo(), row.version);
        EXPECT_EQ(comboEntries(panel().getTypeCombo()), row.types) << row.version;
        // The first build is chosen again after every change of version, so the type list is never
        // left without a selection here.
        EXPECT_EQ(panel().getTypeCombo()->GetSelection(), 0) << row.version;
        EXPECT_TRUE(panel().getTypeCombo()->IsShown()) << row.version;
        // The ids and rows are looked up anew for each version, so the check does not depend on
        // them outlasting the change.
        const int coolant = panel().getCoolantPatches().getRadioIds().at(1);
        const int air = panel().getAirPatches().getRadioIds().at(1);
        EXPECT_EQ(comboEntries(panel().getCoolantPatches().getRow(coolant)->getUnitCombo()), row.coolantUnits)
            << row.version;
        EXPECT_EQ(comboEntries(panel().getAirPatches().getRow(air)->getUnitCombo()), row.airUnits) << row.version;
    }

    // The display has no table variants and takes no patches.
    chooseEntry(panel().getDeviceCombo(), "orbel");
    EXPECT_EQ(comboEntries(panel().getVersionCombo()), (std::vector<wxString>{"1.4.0"}));
    EXPECT_FALSE(panel().getTypeCombo()->IsShown());
    EXPECT_FALSE(panel().isPatchGridShown());
    const FirmwareConfigItemList list = items();
    // Fatal, because the lines below index the list. SetUp creates no image in the orbel folder,
    // so the record names orbel.chex without the file being there.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->value, projects() + "orbel_1.4.0" + DirHelper::getSeparator());
    EXPECT_EQ(list[1]->value, "orbel.chex");
}

// Bytes of a name that are not UTF-8 can come back from the folder as values that are no
// character, which no list can show: such a patch file is passed over and said so.
TEST_F(SimpleFwDlgTest, PatchFileNamedWithBytesThatAreNoCharacterIsPassedOver)
{
    // The names go through std::ofstream as raw bytes, since a wxString could not carry them
    // unchanged. F5 can never occur in UTF-8, which makes both names invalid. An escape runs on as
    // long as hex digits follow, so the dot and the underscore after the last ones also end them.
    const std::string folder(DirHelper::getDir(DirHelper::DIR_PROGRAM, true).utf8_str());
    for (const char* name : {"matfactor/airXfactor_2k2_\xce\xf5\x9c\x9c\x93\x8b\x99\x9e.air",
                             "coolantfactor/cltfactor_\xf5\x9c\x9c\x93_1k.clt"})
        std::ofstream(folder + name) << "x";
    // Capturing starts before the dialog is opened and filled, so messages from the search for
    // patch files are caught.
    LogCapture log;
    open(ecu("1.1.52")).FillDlg(nullptr);
    // The well-named files from SetUp are still found, two in each set; the bad name costs its own
    // file and not the rest of the folder.
    EXPECT_EQ(panel().getAirPatchFiles().size(), 2u);
    EXPECT_EQ(panel().getCoolantPatchFiles().size(), 2u);
    for (const PatchFileList* files : {&panel().getAirPatchFiles(), &panel().getCoolantPatchFiles()})
        for (const auto& file : *files)
            EXPECT_TRUE(UnicodeText::isEncodable(file->m_path)) << file->m_path;
    EXPECT_EQ(log.countContaining("Passed over a patch file whose name holds bytes that are no character"), 2u);
}

// Checks that a connected ECU narrows the device list to its own device and picks the installed
// version and build that match it.
TEST_F(SimpleFwDlgTest, ConnectedEcuPreselectsItsFirmwareAndBuild)
{
    struct Row
    {
        const char* version;
        const char* compileOptions;
        const char* signature;
        const char* type;
    };
    // The two 1.1.52 rows differ in the compile options alone, so these must decide between PS2
    // and non-PS2. The 1.1.49 rows also carry a signature that names the table size. 1.1.51 has
    // one build, so there is just one type to pick.
    const Row rows[] = {
        {"1.1.52", "00000001", "", "PS2"},
        {"1.1.52", "00000000", "", "non-PS2"},
        {"1.1.49", "00000001", "k5 12x12", "12X12"},
        {"1.1.49", "00000000", "k5 16x14", "16X14"},
        {"1.1.51", "00000001", "", "PS2"},
    };
    for (const Row& row : rows)
    {
        FirmwareInfo device = ecu(row.version);
        device.setFirmwareCompileOptions(row.compileOptions);
        device.setSignature(row.signature);
        open(device).setDeviceInfo(device);
        EXPECT_EQ(comboEntries(panel().getDeviceCombo()), (std::vector<wxString>{"k5"})) << row.version;
        EXPECT_EQ(panel().getDeviceCombo()->GetValue(), "k5");
        EXPECT_EQ(panel().getVersionCombo()->GetValue(), row.version);
        EXPECT_EQ(panel().getTypeCombo()->GetValue(), row.type) << row.version << " " << row.compileOptions;
        m_dialog.reset();
    }

    // A version that is not installed leaves the newest selected and no build chosen for it.
    open(ecu("1.1.99")).setDeviceInfo(ecu("1.1.99"));
    EXPECT_EQ(panel().getVersionCombo()->GetValue(), "1.1.52");
    m_dialog.reset();

    // Not a device the dialog knows: controls without a choice.
    FirmwareInfo unknown = ecu("2.0.0");
    open(unknown).setDeviceInfo(unknown);
    EXPECT_EQ(comboEntries(panel().getDeviceCombo()), (std::vector<wxString>{"k5", "orbel"}));
    EXPECT_TRUE(panel().getVersionCombo()->GetCount() == 0u);
    // Without a chosen version there is no folder to name, so the result is an empty list and not
    // records with empty values.
    EXPECT_TRUE(items().empty());
}

// Follows the chosen version, type and patches into the records the dialog returns: base folder,
// image, then the coolant and air files if chosen.
TEST_F(SimpleFwDlgTest, RecordsNameTheChosenFolderImageAndPatches)
{
    open(ecu("1.1.52")).setDeviceInfo(ecu("1.1.52"));
    const wxString sep = DirHelper::getSeparator();
    const wxString main = projects() + "firmware_1.1.52" + sep;
    const wxString second = main + "my_make.16x14" + sep;

    const wxString older = projects() + "firmware_1.1.49" + sep;
    struct Row
    {
        const char* version;
        const char* type;
        wxString base;
        bool use16x14;
    };
    // The flag and the folder must agree. For 1.1.52, non-PS2 means the image in my_make.16x14 and
    // PS2 the one in the main folder; for 1.1.49 the same two places are called 16X14 and 12X12.
    for (const Row& row : {Row{"1.1.52", "non-PS2", second, true}, Row{"1.1.52", "PS2", main, false},
                           Row{"1.1.49", "16X14", older + "my_make.16x14" + sep, true},
                           Row{"1.1.49", "12X12", older, false}})
    {
        chooseEntry(panel().getVersionCombo(), row.version);
        chooseEntry(panel().getTypeCombo(), row.type);
        const FirmwareConfigItemList list = items();
        ASSERT_EQ(list.size(), 2u) << row.type;
        EXPECT_EQ(list[0]->type, "base");
        EXPECT_EQ(list[0]->name, "Base");
        EXPECT_EQ(list[0]->value, row.base) << row.type;
        EXPECT_EQ(list[0]->parentName, "Base");
        EXPECT_FALSE(list[0]->isFile);
        EXPECT_EQ(list[1]->type, "firmware");
        EXPECT_EQ(list[1]->name, "Hex file");
        EXPECT_EQ(list[1]->value, "quor.hex");
        // The image record points to the base record in the same list, and its path is the base
        // value followed by its own: the chosen folder plus quor.hex. The pointer is usable as
        // long as the list keeps the base record.
        EXPECT_EQ(list[1]->parent, list[0].get());
        EXPECT_EQ(list[1]->getPath(), row.base + "quor.hex");
        for (const auto& item : list)
            EXPECT_TRUE(item->active && item->validate && item->mandatory);
        // Empty names stand for the current choice in the lists; further down the same method is
        // asked for k5 and 1.1.51 by name.
        FwPath* entry = m_dialog->findFirmware("", "");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->m_use16x14, row.use16x14) << row.type;
    }

    // One build only: the main folder whatever is chosen.
    chooseEntry(panel().getVersionCombo(), "1.1.51");
    EXPECT_EQ(items()[0]->value, projects() + "firmware_1.1.51" + sep);
    EXPECT_FALSE(m_dialog->findFirmware("k5", "1.1.51")->m_use16x14);

    // An air patch alone makes a third record.
    choosePatchRow(panel().getAirPatches());
    FirmwareConfigItemList list = items();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2]->type, "firmware_patch");
    EXPECT_EQ(list[2]->name, "Air file");
    // Patch paths are relative, starting at the matfactor or coolantfactor folder, and have no
    // parent record, unlike the image, which hangs on the base folder.
    EXPECT_EQ(list[2]->value, "matfactor" + sep + "airXfactor_2k2_1k.air");
    EXPECT_TRUE(list[2]->parentName.empty());
    EXPECT_EQ(list[2]->parent, nullptr);

    // With the coolant patch too, coolant comes first; the old records are replaced.
    choosePatchRow(panel().getCoolantPatches());
    // The list still holds the three records from before. A count of four shows that the call
    // empties it first; appending would give seven.
    m_dialog->getFirmwareItems(list);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2]->name, "Coolant file");
    EXPECT_EQ(list[2]->value, "coolantfactor" + sep + "cltfactor_2k2_1k_Celsius.clt");
    EXPECT_EQ(list[3]->name, "Air file");

    // Only well-named files with the set's prefix are offered.
    EXPECT_EQ(panel().getCoolantPatchFiles().size(), 2u);
    EXPECT_EQ(panel().getAirPatchFiles().size(), 2u);
}

// Opens the dialog with a project instead of an ECU. The ECU's version 1.0.0 is not installed, so
// a correct selection can come only from the project.
TEST_F(SimpleFwDlgTest, ProjectPreselectsTheBuildItsImageLiesIn)
{
    struct Row
    {
        const char* version;
        bool use16x14;
        const char* type;
    };
    for (const Row& row : {Row{"1.1.49", true, "16X14"}, Row{"1.1.49", false, "12X12"},
                           Row{"1.1.52", true, "non-PS2"}, Row{"1.1.52", false, "PS2"}})
    {
        TempDir folder;
        // The second argument says which build the project's image lies in: for 1.1.49, 1 must
        // lead to 16X14 and 0 to 12X12.
        const std::unique_ptr<Project> project = projectFromText(folder, projectXml(row.version, row.use16x14 ? 1 : 0, ""));
        ASSERT_TRUE(project);
        open(ecu("1.0.0")).FillDlg(project.get());
        EXPECT_EQ(panel().getDeviceCombo()->GetValue(), "k5");
        EXPECT_EQ(panel().getVersionCombo()->GetValue(), row.version);
        EXPECT_EQ(panel().getTypeCombo()->GetValue(), row.type) << row.version << " " << row.use16x14;
        m_dialog.reset();
    }

    // A version text that would leave the projects directory reads as no firmware.
    TempDir folder;
    const std::unique_ptr<Project> escaping = projectFromText(folder, projectXml("../../x", 0, ""));
    ASSERT_TRUE(escaping);
    open(ecu("1.0.0")).FillDlg(escaping.get());
    EXPECT_TRUE(panel().getVersionCombo()->GetCount() == 0u);
}

TEST_F(SimpleFwDlgTest, TitleButtonsAndWarnings)
{
    EXPECT_EQ(open(ecu("1.1.52"), true).GetTitle(), "Firmware upload");
    EXPECT_EQ(open(ecu("1.1.52"), false).GetTitle(), "Firmware verify");
    // This constructor takes the title as given, where the other one derives it from the upload
    // flag.
    m_dialog = std::make_unique<SimpleFwDlg>(nullptr, "New project firmware", ecu("1.1.52"));
    EXPECT_EQ(m_dialog->GetTitle(), "New project firmware");
    m_dialog->FillDlg(nullptr);
    EXPECT_NE(m_dialog->FindWindow(wxID_OK), nullptr);
    EXPECT_NE(m_dialog->FindWindow(wxID_CANCEL), nullptr);
    auto* web = dynamic_cast<wxButton*>(panel().FindWindow(SimpleFwPanel::ID_FW_WEBTOOL));
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->GetLabel(), "Firmware Web tool");

    // Collects the labels by colour, in the order the panel lists its children, so a missing,
    // added, reordered or differently coloured warning fails the comparison. Texts nested in other
    // child windows are not looked at.
    std::vector<wxString> red;
    for (wxWindow* child : panel().GetChildren())
    {
        auto* text = dynamic_cast<wxStaticText*>(child);
        if (text && text->GetForegroundColour() == wxColour(255, 0, 0))
            red.push_back(text->GetLabel());
    }
    EXPECT_EQ(red, (std::vector<wxString>{"Important:", " Turn off fuel pump, remove injector connectors,",
                                          " remove ignition coil fuses or connectors!", " Make sure supply is stable!",
                                          " After firmware upgrade, upload some config.",
                                          " Validate and review config!",
                                          "Uploading a new firmware might require a newer QuorTune as well!"}));
}

// The boot file type selects the names of the patch sets, and the set name forms the settings key:
// sclt is stored as last_patch_sclt. Choices made for one kind of image therefore stay apart from
// those of another.
TEST_F(SimpleFwDlgTest, ClosingRemembersTheChosenPatchPerSet)
{
    open(ecu("1.1.52", BOOT_SHEX)).setDeviceInfo(ecu("1.1.52", BOOT_SHEX));
    EXPECT_EQ(panel().getCoolantPatches().getName(), "sclt");
    EXPECT_EQ(panel().getAirPatches().getName(), "sair");
    choosePatchRow(panel().getCoolantPatches());
    // The choice reaches the disk when the dialog is destroyed, so the settings must be read after
    // this.
    m_dialog.reset();
    SettingsDir::KeysByGroup keys = SettingsDir::keysOnDisk(1);
    // One key alone: no air patch was chosen, so the air set leaves no entry.
    EXPECT_EQ(keys["dialogcontentlayouts/SimpleFwPanel"], (std::vector<std::string>{"last_patch_sclt"}));
    EXPECT_NE(SettingsDir::fileText(1).find("last_patch_sclt=cltfactor_2k2_1k_Celsius"), std::string::npos);

    // The next dialog offers it again; this time the second coolant file is chosen.
    open(ecu("1.1.49", BOOT_SHEX)).setDeviceInfo(ecu("1.1.49", BOOT_SHEX));
    const int id = panel().getCoolantPatches().getRadioIds().at(1);
    PatchUiDesc* row = panel().getCoolantPatches().getRow(id);
    EXPECT_EQ(row->getRRefCombo()->GetValue(), "2k2");
    choosePatchRow(panel().getCoolantPatches());
    // Changing the unit moves the row to another file. With 2k2 and Fahrenheit the match is
    // cltfactor_2k2_3k.clt, since the 1k file is the Celsius one, and that name must replace the
    // stored one on closing.
    chooseText(row->getUnitCombo(), kFahrenheitUnit);
    ASSERT_NE(panel().getCoolantPatches().getSelectedPatch(), nullptr);
    m_dialog.reset();
    EXPECT_NE(SettingsDir::fileText(1).find("last_patch_sclt=cltfactor_2k2_3k"), std::string::npos);

    // Nothing chosen: nothing written for the other kinds' sets.
    open(ecu("1.1.52", BOOT_UHEX)).setDeviceInfo(ecu("1.1.52", BOOT_UHEX));
    EXPECT_EQ(panel().getCoolantPatches().getName(), "cclt");
    m_dialog.reset();
    // The search text fits last_patch_cclt but not the last_patch_sclt entry written earlier,
    // which is still in the file.
    EXPECT_EQ(SettingsDir::fileText(1).find("last_patch_c"), std::string::npos);
}

// The device table is shared by all open panels. It must survive as long as one of them is left
// and be emptied when the last one closes.
TEST_F(SimpleFwDlgTest, ClosingOnePanelLeavesTheDeviceTableToTheOther)
{
    open(ecu("1.1.52")).setDeviceInfo(ecu("1.1.52"));
    {
        // The inner scope ends this second dialog while the first is still open, which is the case
        // under test.
        SimpleFwDlg other(nullptr, false, ecu("1.1.52"));
        other.FillDlg(nullptr);
    }
    EXPECT_TRUE(FwDeviceTable::getBool("k5", "ispatch"));
    choosePatchRow(panel().getAirPatches());
    // Base folder, image and air patch: the remaining dialog still gets its answers from the table
    // after the other has gone.
    EXPECT_EQ(items().size(), 3u);
    m_dialog.reset();
    EXPECT_TRUE(FwDeviceTable::table().empty());
}

TEST_F(SimpleFwDlgTest, WebToolClosingRescansWithoutRepeats)
{
    // Set up before the tool is first opened, so that both messages are recorded and can be
    // counted at the end.
    ModalRecorder answers;
    open(ecu("1.1.52")).FillDlg(nullptr);
    chooseEntry(panel().getDeviceCombo(), "k5");
    chooseEntry(panel().getVersionCombo(), "1.1.50");
    chooseEntry(panel().getTypeCombo(), "PS2");

    // Two rounds, because repeated entries could build up with each rescan.
    for (const char* installed : {"firmware_1.1.60", "firmware_1.1.61"})
    {
        wxCommandEvent press(wxEVT_BUTTON, SimpleFwPanel::ID_FW_WEBTOOL);
        panel().GetEventHandler()->ProcessEvent(press);
        WebInterfacePanel* web = nullptr;
        for (wxWindow* child : panel().GetChildren())
            if (auto* found = dynamic_cast<WebInterfacePanel*>(child))
                web = found;
        ASSERT_NE(web, nullptr);
        // Installed while the tool's window is open, so the new folder can enter the lists only
        // through the rescan on closing.
        installFirmware(installed, false);
        web->Close(true);
        // Close may leave the window's destruction to the event loop. Waiting until the panel has
        // no such child lets the rescan finish and keeps the next round from finding the old
        // window.
        ASSERT_TRUE(EventPump::until([&] {
            for (wxWindow* child : panel().GetChildren())
                if (dynamic_cast<WebInterfacePanel*>(child))
                    return false;
            return true;
        }));
    }
    // The settings carry no web service: the window said so each time.
    EXPECT_EQ(answers.shown.size(), 2u);
    EXPECT_EQ(comboEntries(panel().getDeviceCombo()), (std::vector<wxString>{"k5", "orbel"}));
    // Five versions from SetUp plus the two new ones make seven; a rescan that added to the old
    // entries would show more.
    EXPECT_EQ(comboEntries(panel().getVersionCombo()),
              (std::vector<wxString>{"1.1.61", "1.1.60", "1.1.52", "1.1.51", "1.1.50", "1.1.49", "1.1.9"}));
    // The user's choice of 1.1.50 is kept, although newer versions have appeared above it.
    EXPECT_EQ(panel().getVersionCombo()->GetValue(), "1.1.50");
    EXPECT_EQ(comboEntries(panel().getTypeCombo()), (std::vector<wxString>{"non-PS2", "PS2"}));
    EXPECT_EQ(panel().getCatalogue().at("k5").size(), 7u);
    EXPECT_EQ(panel().getCatalogue().at("orbel").size(), 1u);
}

// The program tree's own firmware folders beside a writable tree elsewhere (QUORDIR_RW).
TEST(SimpleFwDlgTwoTrees, ShippedFirmwareServesUntilTheUserInstallsOneOfTheSameName)
{
    TempDir program;
    TempDir writable;
    // Set before DirHelper::init, so that the projects directory lies in the writable tree. The
    // check that shipped and own differ guards this: with a single tree the rest of the test would
    // prove nothing.
    wxSetEnv("QUORDIR_RW", writable.path());
    DirHelper::init(program.path());
    ConfigBase::registerConfigFiles();
    FwDeviceTable::table().clear();
    const wxString sep = DirHelper::getSeparator();
    const wxString shipped = DirHelper::getDir(DirHelper::DIR_PROGRAM, true) + "quorprojects" + sep;
    const wxString own = DirHelper::getDir(DirHelper::DIR_PROJECTS, true);
    ASSERT_NE(shipped, own);
    // 1.1.52 exists in both trees, with two builds in the shipped one and one in the user's;
    // 1.1.60 is shipped only. The number of types offered thus tells which 1.1.52 was taken.
    for (const wxString& file : {shipped + "firmware_1.1.52/quor.hex", shipped + "firmware_1.1.52/my_make.16x14/quor.hex",
                                 shipped + "firmware_1.1.60/quor.hex", own + "firmware_1.1.52/quor.hex"})
    {
        ASSERT_TRUE(wxFileName::Mkdir(wxFileName(file).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        TempDir::writeText(file, kHexImage);
    }
    {
        SimpleFwDlg dialog(nullptr, true, ecu("1.1.52"));
        dialog.setDeviceInfo(ecu("1.1.52"));
        SimpleFwPanel& panel = *dialog.getPanel();
        EXPECT_EQ(comboEntries(panel.getVersionCombo()), (std::vector<wxString>{"1.1.60", "1.1.52"}));
        struct Row
        {
            const char* version;
            std::vector<wxString> types;
            wxString base;
        };
        // The user's 1.1.52 has one build; the shipped one with two is not offered.
        for (const Row& row : {Row{"1.1.52", {"PS2"}, own + "firmware_1.1.52" + sep},
                               Row{"1.1.60", {"PS2"}, shipped + "firmware_1.1.60" + sep}})
        {
            SCOPED_TRACE(row.version);
            const int index = panel.getVersionCombo()->FindString(row.version, true);
            ASSERT_NE(index, wxNOT_FOUND);
            // SetSelection emits no event, so the one below tells the panel that the version has
            // changed and the type list has to follow.
            panel.getVersionCombo()->SetSelection(index);
            wxCommandEvent chosen(wxEVT_COMBOBOX, SimpleFwPanel::ID_FW_VERSION);
            chosen.SetEventObject(panel.getVersionCombo());
            panel.GetEventHandler()->ProcessEvent(chosen);
            EXPECT_EQ(comboEntries(panel.getTypeCombo()), row.types);
            FirmwareConfigItemList list;
            dialog.getFirmwareItems(list);
            ASSERT_GE(list.size(), 2u);
            EXPECT_EQ(list[0]->value, row.base);
            EXPECT_EQ(list[1]->getAbsolutePath(), row.base + "quor.hex");
        }
    }
    // The configuration and the environment variable belong to the whole process, so both are
    // undone for the tests that run after this one.
    ConfigBase::destroyConfigFiles();
    wxUnsetEnv("QUORDIR_RW");
}

// Every list of a patch row, shown, is wide enough for the widest entry any patch file can put
// in it, before and after the choices cascade, and never narrower than 55 pixels.
TEST_F(SimpleFwDlgTest, PatchListsAreWideEnoughForTheirWidestEntries)
{
    const wxString program = DirHelper::getDir(DirHelper::DIR_PROGRAM, true);
    // Written before the dialog opens, so its search finds the file. 22k47 and 10k0 are longer
    // than the other coolant values and set the width to be reached.
    TempDir::writeText(program + "coolantfactor/cltfactor_22k47_10k0_Celsius.clt", "x");
    SimpleFwDlg& dialog = open(ecu("1.1.52"));
    dialog.setDeviceInfo(ecu("1.1.52"));
    // Sizes are meaningful only after layout, so the dialog is really shown and events are handled
    // for a while before measuring.
    dialog.Show();
    EventPump::forMs(200);
    // Measures the widest text in the list's own font and lets the control add its borders and
    // button. If that comes to 48 pixels the limit is 55; if it comes to 90 it is 90.
    const auto widthFor = [](wxComboBox* combo, std::vector<wxString> texts) {
        int widest = 0;
        for (const wxString& text : texts)
            widest = std::max(widest, combo->GetTextExtent(text).x);
        return std::max(55, combo->GetSizeFromTextSize(widest).x);
    };
    const auto check = [&](const char* what) {
        SCOPED_TRACE(what);
        for (PatchManagger* set : {&panel().getCoolantPatches(), &panel().getAirPatches()})
        {
            PatchUiDesc* row = set->getRow(set->getRadioIds().at(1));
            ASSERT_NE(row, nullptr);
            const bool coolant = set == &panel().getCoolantPatches();
            using Texts = std::vector<wxString>;
            // The texts are those that all patch files together can bring, not just the ones
            // listed at the moment, because a later choice can bring in the others.
            const std::pair<wxComboBox*, Texts> lists[] = {
                {row->getUnitCombo(), {kCelsiusUnit, kFahrenheitUnit}},
                {row->getTypeCombo(), {"NTC"}},
                {row->getRRefCombo(), coolant ? Texts{"2k2", "22k47"} : Texts{"2k2", "4k7"}},
                {row->getARefCombo(), coolant ? Texts{"1k", "3k", "10k0"} : Texts{"1k"}},
            };
            for (const auto& list : lists)
            {
                std::vector<wxString> texts = list.second;
                // The value on display is measured as well, in case it is wider than the expected
                // entries.
                texts.push_back(list.first->GetValue());
                EXPECT_GE(list.first->GetSize().x, widthFor(list.first, texts))
                    << (coolant ? "coolant " : "air ") << list.first->GetId();
            }
        }
    };
    check("as opened");
    choosePatchRow(panel().getCoolantPatches());
    PatchUiDesc* coolant = panel().getCoolantPatches().getRow(panel().getCoolantPatches().getRadioIds().at(1));
    chooseText(coolant->getRRefCombo(), "22k47");
    // One file alone has 22k47, and its other value is 10k0, so the next list must follow without
    // being touched.
    EXPECT_EQ(coolant->getARefCombo()->GetValue(), "10k0");
    // Gives a layout caused by the choice time to run, so the second check measures the final
    // sizes.
    EventPump::forMs(100);
    check("after a choice");
    dialog.Hide();
}
