/*
 * Checks how the selector panel turns the offered firmware versions and patch files into lists,
 * and which values it reports as the selection. A test fills descs, then builds the panel over a
 * pointer to it, then acts as the user through helpers that set a control and send its event by
 * hand, because wxWidgets sends none for these changes made from code. The outcome is read from
 * the combo boxes or from the map that selection() fills. The last test follows the same choice
 * through the selection page of the real upgrade wizard.
 */
#include "tools/firmware/FirmwareAndPatchSelectorPanel.h"

#include "tools/firmware/FUWDownloadFirmwareListPage.h"
#include "tools/firmware/FUWSelectFirmwarePage.h"
#include "tools/firmware/FirmwareUpgradeWizard.h"
#include "tools/firmware/PatchManagger.h"
#include "tools/firmware/PatchUiDesc.h"
#include "foundation/web/FirmwaresAndPatchesDescs.h"

#include "FirmwareWizardTestSupport.h"
#include "support/ComboEntries.h"
#include "support/EventPump.h"
#include "support/HttpTestServer.h"
#include "support/SettingsDir.h"
#include "support/HttpTestServerSetting.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/radiobut.h>

#include <memory>
#include <ostream>
#include <vector>

namespace
{
const wxString C = PatchFileDesc::celsiusText();
const wxString F = PatchFileDesc::fahrenheitText();

// A name that cannot be parsed gives a null record. The ASSERT then leaves only this helper, so
// the test itself goes on with a shorter list.
void addFiles(PatchFileList& list, std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        auto record = PatchFileDesc::fromFileName(name);
        ASSERT_NE(record, nullptr) << name;
        list.push_back(std::move(record));
    }
}

class SelectorPanelTest : public ::testing::Test
{
protected:
    SelectorPanelTest() : frame(new wxFrame(nullptr, wxID_ANY, "selector")) { frame->Show(); }
    ~SelectorPanelTest() override
    {
        // The panel is a child of the frame and was given a pointer to descs. Pumping lets the
        // delayed deletion run while descs still exists.
        frame->Destroy();
        EventPump::forMs(10);
    }

    // Adds the versions in the order given and keeps duplicates; sorting is left to the panel.
    // Call it before build().
    void offer(std::initializer_list<const char*> versions)
    {
        for (const char* version : versions)
            descs.firmwares.push_back(FirmwareDesc{"k5", version, false});
    }
    FirmwareAndPatchSelectorPanel* build()
    {
        panel = new FirmwareAndPatchSelectorPanel(frame, wxID_ANY, &descs);
        return panel;
    }

    // As the user picks a version: the selection and its event.
    void chooseVersion(const wxString& version)
    {
        wxComboBox* versions = panel->getVersionChoice();
        // SetStringSelection fails for a text that is not in the list, which also shows that the
        // version was offered.
        ASSERT_TRUE(versions->SetStringSelection(version)) << version;
        wxCommandEvent event(wxEVT_COMBOBOX, versions->GetId());
        event.SetEventObject(versions);
        event.SetString(version);
        versions->GetEventHandler()->ProcessEvent(event);
    }
    // For the combo boxes inside a patch row. It sends wxEVT_TEXT, where chooseVersion sends
    // wxEVT_COMBOBOX.
    static void choose(wxComboBox* combo, const wxString& text)
    {
        ASSERT_TRUE(combo->SetStringSelection(text)) << text;
        wxCommandEvent event(wxEVT_TEXT, combo->GetId());
        event.SetEventObject(combo);
        event.SetString(text);
        combo->GetEventHandler()->ProcessEvent(event);
    }
    // Button 0 is the group's "none" and button 1 its first patch row. An index past the end
    // throws from at().
    void pick(PatchManagger* group, size_t button)
    {
        const int id = group->getRadioIds().at(button);
        auto* radio = wxDynamicCast(panel->FindWindow(id), wxRadioButton);
        ASSERT_NE(radio, nullptr);
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetEventObject(radio);
        event.SetInt(1);
        radio->GetEventHandler()->ProcessEvent(event);
    }
    // Skips the "none" button at 0 and takes the first patch row. It needs a group that has one;
    // with "none" alone, at(1) throws.
    static PatchUiDesc* row(PatchManagger* group) { return group->getRow(group->getRadioIds().at(1)); }
    // Starts from an empty map at each call, so a key found in it was written by this call and is
    // not left from an earlier one.
    wxVariantHash selection() const
    {
        wxVariantHash chosen;
        panel->getSelection(chosen);
        return chosen;
    }

    wxFrame* frame;
    FirmwaresAndPatchesDescs descs;
    FirmwareAndPatchSelectorPanel* panel = nullptr;
};

struct VersionRow
{
    const char* version;
    // In the order of the list: the first entry is also the one expected to be selected.
    std::vector<wxString> types;
    wxString coolantUnit;
    wxString airUnit;
};

void PrintTo(const VersionRow& row, std::ostream* out)
{
    *out << row.version;
}

class SelectorVersion : public SelectorPanelTest, public ::testing::WithParamInterface<VersionRow>
{
};
}

TEST_F(SelectorPanelTest, VersionsNewestFirstComparedAsVersions)
{
    // As plain text, "1.1.9" would sort above "1.1.55"; compared number by number it comes last.
    // The version offered twice is listed twice.
    offer({"1.1.9", "1.1.50", "1.1.55", "1.1.50"});
    build();
    EXPECT_EQ(comboEntries(panel->getVersionChoice()), (std::vector<wxString>{"1.1.55", "1.1.50", "1.1.50", "1.1.9"}));
    EXPECT_EQ(panel->getVersionChoice()->GetValue(), "1.1.55");
}

TEST_P(SelectorVersion, VersionFixesTypesAndUnits)
{
    const VersionRow& expected = GetParam();
    offer({"1.1.9", "1.1.52", "1.1.55"});
    // Each group gets one file marked Celsius and one without a unit, which counts as Fahrenheit,
    // so either unit has a file to match and the version alone decides which is listed.
    addFiles(descs.matfactors, {"mat_1k_2k_Celsius.mat", "mat_3k_4k.mat"});
    addFiles(descs.coolants, {"clt_2k49_2k49_Celsius.clt", "clt_2k49_1k.clt"});
    build();
    chooseVersion(expected.version);
    EXPECT_EQ(comboEntries(panel->getTypeChoice()), expected.types);
    EXPECT_EQ(panel->getTypeChoice()->GetValue(), expected.types[0]);
    EXPECT_EQ(comboEntries(row(panel->getCoolantPatches())->getUnitCombo()), std::vector<wxString>{expected.coolantUnit});
    EXPECT_EQ(comboEntries(row(panel->getAirPatches())->getUnitCombo()), std::vector<wxString>{expected.airUnit});
}

// One row for each combination: Fahrenheit for both groups, Celsius for the coolant only, and
// Celsius for both. The type names change between the first and the second row.
INSTANTIATE_TEST_SUITE_P(Versions, SelectorVersion,
                         ::testing::Values(VersionRow{"1.1.9", {"16X14", "12X12"}, F, F},
                                           VersionRow{"1.1.52", {"non-PS2", "PS2"}, C, F},
                                           VersionRow{"1.1.55", {"non-PS2", "PS2"}, C, C}));

TEST_F(SelectorPanelTest, ListsKeepEarlierChoicesThatStillFit)
{
    offer({"1.1.52", "1.1.55"});
    addFiles(descs.coolants,
             {"clt_2k49_1k_Celsius.clt", "clt_2k49_2k2_Celsius.clt", "clt_3k_1k_Celsius.clt", "clt_3k_5k_Celsius.clt"});
    build();
    PatchUiDesc* coolant = row(panel->getCoolantPatches());
    pick(panel->getCoolantPatches(), 1);
    EXPECT_EQ(comboEntries(coolant->getRRefCombo()), (std::vector<wxString>{"2k49", "3k"}));
    // RRef has to be chosen before ARef, because 5k exists only in a file with 3k.
    choose(coolant->getRRefCombo(), "3k");
    choose(coolant->getARefCombo(), "5k");
    // Both versions take Celsius coolant files, so the four files still fit after the change. The
    // choices must stay at 3k and 5k and not fall back to the first entries.
    chooseVersion("1.1.52");
    EXPECT_EQ(coolant->getRRefCombo()->GetValue(), "3k");
    EXPECT_EQ(coolant->getARefCombo()->GetValue(), "5k");
    EXPECT_EQ(selection()["coolants"].GetString(), "clt_3k_5k_Celsius.clt");
}

TEST_F(SelectorPanelTest, FilesDifferingInARefShareOneRRef)
{
    offer({"1.1.55"});
    addFiles(descs.coolants, {"clt_2k49_1k_Celsius.clt", "clt_2k49_2k2_Celsius.clt"});
    build();
    PatchUiDesc* coolant = row(panel->getCoolantPatches());
    EXPECT_EQ(comboEntries(coolant->getRRefCombo()), std::vector<wxString>{"2k49"});
    EXPECT_EQ(comboEntries(coolant->getARefCombo()), (std::vector<wxString>{"1k", "2k2"}));
}

TEST_F(SelectorPanelTest, SelectionHoldsVersionTypeAndChosenFilesOnly)
{
    offer({"1.1.9", "1.1.55"});
    addFiles(descs.matfactors, {"mat_1k_2k_Celsius.mat"});
    addFiles(descs.coolants, {"cltptc_abcd1k_2k2_Celsius.clt"});
    build();

    wxVariantHash chosen = selection();
    // The version and the table size are present even when no patch is chosen; a patch key appears
    // only with a chosen file.
    EXPECT_EQ(chosen.size(), 2u) << "none chosen in both groups";
    EXPECT_EQ(chosen["version"].GetString(), "1.1.55");
    EXPECT_TRUE(chosen["is16"].GetBool());

    pick(panel->getAirPatches(), 1);
    pick(panel->getCoolantPatches(), 1);
    chosen = selection();
    EXPECT_EQ(chosen["matfactors"].GetString(), "mat_1k_2k_Celsius.mat");
    EXPECT_EQ(chosen["coolants"].GetString(), "cltptc_abcd1k_2k2_Celsius.clt");

    pick(panel->getAirPatches(), 0);
    chosen = selection();
    // Asked with count(), because operator[] would add the missing key. Going back to "none" must
    // remove the key and not leave it with an empty text.
    EXPECT_EQ(chosen.count("matfactors"), 0u) << "none again";
    EXPECT_EQ(chosen.count("coolants"), 1u);

    // The old version's Fahrenheit matches no file: the chosen row yields nothing.
    chooseVersion("1.1.9");
    // The row's button is still on, but with the unit now Fahrenheit and a Celsius file only, its
    // lists are empty and the coolant key has to go.
    EXPECT_TRUE(row(panel->getCoolantPatches())->getTypeCombo()->GetCount() == 0);
    chosen = selection();
    EXPECT_EQ(chosen.count("coolants"), 0u);
    EXPECT_EQ(chosen["version"].GetString(), "1.1.9");
}

TEST_F(SelectorPanelTest, TypeDecidesTheTableSize)
{
    struct Row
    {
        const char* version;
        const char* type;
        bool is16;
    };
    offer({"1.1.9", "1.1.55"});
    build();
    for (const Row& r : {Row{"1.1.55", "non-PS2", true}, Row{"1.1.55", "PS2", false}, Row{"1.1.9", "16X14", true},
                         Row{"1.1.9", "12X12", false}})
    {
        // The version comes first, because it decides which type names the list holds.
        chooseVersion(r.version);
        // No event follows this change, so the selection has to reflect the combo box as it stands
        // when asked.
        ASSERT_TRUE(panel->getTypeChoice()->SetStringSelection(r.type)) << r.type;
        EXPECT_EQ(selection()["is16"].GetBool(), r.is16) << r.type;
    }
}

TEST_F(SelectorPanelTest, EmptyOfferGivesOldTypesAndNoneButtonsOnly)
{
    build();
    EXPECT_TRUE(panel->getVersionChoice()->GetCount() == 0);
    // With no version to go by, the panel falls back to the type names of the old firmware.
    EXPECT_EQ(comboEntries(panel->getTypeChoice()), (std::vector<wxString>{"16X14", "12X12"}));
    EXPECT_EQ(panel->getAirPatches()->getRadioIds().size(), 1u);
    EXPECT_EQ(panel->getCoolantPatches()->getRadioIds().size(), 1u);
    wxVariantHash chosen = selection();
    EXPECT_EQ(chosen.size(), 2u);
    // The version key is still there, with an empty text.
    EXPECT_EQ(chosen["version"].GetString(), "");
}

// The selection page inside the wizard: Back off, and Next writes the record.
TEST(FUWSelectFirmwarePageTest, NextWritesTheChoiceAndBackStaysDisabled)
{
    SettingsDir settings;
    HttpTestServer server;
    // The server address is written before the wizard is made, so that its pages find the test
    // server in the settings.
    getConfigFile(0)->write("/updates/updateserver", wxString::FromUTF8(server.baseUrl()));
    allowHttpTestServer();
    testCatalogue();
    RecordingDeviceController device;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
    frame->Show();
    {
        // Lives in a block of its own so that it is destroyed before its parent frame.
        FirmwareUpgradeWizard wizard(frame, &device);
        auto* list = dynamic_cast<FUWDownloadFirmwareListPage*>(wizard.getPage(1));
        ASSERT_NE(list, nullptr);
        wizard.Show();
        wizard.ShowPage(wizard.getPage(0));
        wizard.ShowPage(list);
        const wxString file = settings.configDir() + "list.json";
        TempDir::writeText(file, "{\"firmwares\":[{\"version\":\"1.1.50\"},{\"version\":\"1.1.55\"}],"
                                 "\"matfactors\":[\"mat_1k_2k_Celsius.mat\"],\"coolants\":[]}");
        // Reads the catalogue from a local file. This has to come before the selection page is
        // shown, since the panel made there lists what was read.
        ASSERT_TRUE(list->openListFile(file));
        auto* page = dynamic_cast<FUWSelectFirmwarePage*>(wizard.getPage(2));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getPanel(), nullptr) << "made when shown";
        wizard.ShowPage(page);
        ASSERT_NE(page->getPanel(), nullptr);
        EXPECT_FALSE(wizardButton(&wizard, wxID_BACKWARD)->IsEnabled());
        PatchManagger* air = page->getPanel()->getAirPatches();
        auto* radio = wxDynamicCast(page->FindWindow(air->getRadioIds().at(1)), wxRadioButton);
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
        event.SetEventObject(radio);
        radio->GetEventHandler()->ProcessEvent(event);
        page->getPanel()->getTypeChoice()->SetStringSelection("PS2");
        // Choosing alone writes nothing to the wizard; the record appears only when the page is
        // left for the next one.
        EXPECT_TRUE(wizard.getSelection().empty());
        wizard.ShowPage(wizard.getPage(3));
        wxVariantHash chosen = wizard.getSelection();
        // The version, the table size and the air patch; the coolant list is empty and adds no
        // key.
        EXPECT_EQ(chosen.size(), 3u);
        EXPECT_EQ(chosen["version"].GetString(), "1.1.55");
        // The first type in the list would give true, so false shows that the PS2 choice was
        // carried over.
        EXPECT_FALSE(chosen["is16"].GetBool());
        EXPECT_EQ(chosen["matfactors"].GetString(), "mat_1k_2k_Celsius.mat");
        wizard.Hide();
    }
    frame->Destroy();
    EventPump::forMs(10);
}
