/*
 * Runs the patch chooser on a real frame and sizer, with a list of patch descriptions that are
 * built from file names alone. The fixture hands this list to the manager by pointer; the tests
 * then change the combo boxes and radio buttons, send the events by hand and read the lists or the
 * selected patch back. Selections are compared by address, so the manager has to return the very
 * entries of the list. The name of the set and the list have to be in place before rows and stored
 * choices mean anything. One separate table covers which patch paths from a project are accepted.
 */
#include "tools/firmware/PatchManagger.h"

#include "tools/projectfiles/ProjectFixture.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigFile.h"
#include "tools/firmware/PatchUiDesc.h"
#include "tools/projectfiles/Project.h"

#include "support/ComboEntries.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/gbsizer.h>
#include <wx/radiobut.h>

#include <vector>

namespace
{
const wxString C = PatchFileDesc::celsiusText();
const wxString F = PatchFileDesc::fahrenheitText();

// Members go in reverse order, so the manager is destroyed before the file list whose address it
// was given. TearDown runs earlier still and hands the frame with its controls to wx.
class PatchManaggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "patches");
        m_sizer = new wxGridBagSizer(0, 0);
        m_frame->SetSizer(m_sizer);
        m_frame->Show();
    }
    void TearDown() override { m_frame->Destroy(); }

    // Enters a patch without a file on disk: "cltfactor_2k2_1k_Celsius" becomes
    // "coolantfactor/cltfactor_2k2_1k_Celsius.clt", marked valid. The folder is the same for every
    // extension. A name that does not parse fails the test, but the ASSERT leaves this helper only
    // and the caller goes on with a shorter list.
    void addFile(const char* name, const char* extension = "clt")
    {
        auto desc = std::make_unique<PatchFileDesc>();
        ASSERT_TRUE(desc->parseName(name));
        desc->m_extension = extension;
        desc->m_path = wxString("coolantfactor/") + name + "." + extension;
        desc->m_valid = true;
        m_files.push_back(std::move(desc));
    }

    // Picks the radio button as the user would, with its selection event.
    void click(int radioId)
    {
        auto* radio = dynamic_cast<wxRadioButton*>(m_frame->FindWindow(radioId));
        ASSERT_NE(radio, nullptr);
        // SetValue sends no event in wx, so the handler would not hear of the change without the
        // one built below.
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, radioId);
        event.SetEventObject(radio);
        event.SetInt(1);
        radio->GetEventHandler()->ProcessEvent(event);
    }

    // Changes a list as the user would: the selection and its text event.
    static void choose(wxComboBox* combo, const wxString& text)
    {
        // The search minds the case. A text that is not offered fails here, before an event could
        // report a choice the user could not have made.
        ASSERT_NE(combo->FindString(text, true), wxNOT_FOUND) << text;
        combo->SetStringSelection(text);
        wxCommandEvent event(wxEVT_TEXT, combo->GetId());
        event.SetEventObject(combo);
        event.SetString(text);
        combo->GetEventHandler()->ProcessEvent(event);
    }

    // Index 0 is the radio button for no patch, so the first row with lists is at 1. With fewer
    // ids at() throws instead of reading past the end.
    PatchUiDesc* firstRow() const { return m_manager.getRow(m_manager.getRadioIds().at(1)); }

    SettingsDir m_tree;
    wxFrame* m_frame = nullptr;
    wxGridBagSizer* m_sizer = nullptr;
    PatchFileList m_files;
    PatchManagger m_manager;
};
}

TEST_F(PatchManaggerTest, ListsCascadeFromUnitToTypeToReferences)
{
    // Four Celsius files, three of them NTC and one PTC, and one file without a unit in its name,
    // which counts as Fahrenheit. The expected lists below all follow from these five names.
    addFile("cltfactor_2k2_1k_Celsius");
    addFile("cltfactor_2k2_3k_Celsius");
    addFile("cltfactor_4k7_1k_Celsius");
    addFile("cltptc_xxxx5k_1k_Celsius");
    addFile("cltfactor_9k_8k");
    m_manager.setName("clt");
    m_manager.createRows(m_frame, m_sizer, &m_files, nullptr);
    // Without a project the five files share one row, so there are two ids: none and that row.
    ASSERT_EQ(m_manager.getRadioIds().size(), 2u);
    EXPECT_EQ(m_sizer->GetRows(), 2);
    PatchUiDesc* row = firstRow();
    ASSERT_NE(row, nullptr);

    // Preselected: the first file, nothing stored yet.
    EXPECT_EQ(comboEntries(row->getUnitCombo()), (std::vector<wxString>{C, F}));
    EXPECT_EQ(comboEntries(row->getTypeCombo()), (std::vector<wxString>{"NTC", "PTC"}));
    // 2k2 occurs in two files but is listed once. The list for ARef then holds the partners of the
    // chosen 2k2 only, 1k and 3k.
    EXPECT_EQ(comboEntries(row->getRRefCombo()), (std::vector<wxString>{"2k2", "4k7"}));
    EXPECT_EQ(comboEntries(row->getARefCombo()), (std::vector<wxString>{"1k", "3k"}));

    // RRef refills ARef only.
    choose(row->getRRefCombo(), "4k7");
    EXPECT_EQ(comboEntries(row->getARefCombo()), (std::vector<wxString>{"1k"}));
    EXPECT_EQ(comboEntries(row->getTypeCombo()), (std::vector<wxString>{"NTC", "PTC"}));

    // Type refills both references.
    choose(row->getTypeCombo(), "PTC");
    // A PTC name carries its values the other way round: "cltptc_xxxx5k_1k" gives RRef 1k and ARef
    // 5k, while "cltfactor_2k2_1k" gives RRef 2k2 and ARef 1k.
    EXPECT_EQ(comboEntries(row->getRRefCombo()), (std::vector<wxString>{"1k"}));
    EXPECT_EQ(comboEntries(row->getARefCombo()), (std::vector<wxString>{"5k"}));

    // Unit refills all three.
    choose(row->getUnitCombo(), F);
    // PTC was chosen but no Fahrenheit file has it, so the type falls back to NTC and the
    // references follow from there.
    EXPECT_EQ(comboEntries(row->getTypeCombo()), (std::vector<wxString>{"NTC"}));
    EXPECT_EQ(row->getTypeCombo()->GetValue(), "NTC");
    EXPECT_EQ(comboEntries(row->getRRefCombo()), (std::vector<wxString>{"9k"}));
    EXPECT_EQ(comboEntries(row->getARefCombo()), (std::vector<wxString>{"8k"}));

    // A choice still offered after a refill stays.
    choose(row->getUnitCombo(), C);
    choose(row->getRRefCombo(), "2k2");
    choose(row->getARefCombo(), "3k");
    // Acts as if the type had changed, which refills both reference lists. 3k is the second entry
    // of its list, so a refill that went back to the first would show 1k.
    row->refreshChoices(PatchUiDesc::ID_TYPE);
    EXPECT_EQ(row->getRRefCombo()->GetValue(), "2k2");
    EXPECT_EQ(row->getARefCombo()->GetValue(), "3k");
}

TEST_F(PatchManaggerTest, RadioButtonsChooseOneRowOrNone)
{
    addFile("cltfactor_2k2_1k_Celsius");
    addFile("cltfactor_2k2_3k_Celsius");
    m_manager.setName("clt");
    m_manager.createRows(m_frame, m_sizer, &m_files, nullptr);
    PatchUiDesc* row = firstRow();
    ASSERT_NE(row, nullptr);
    // The choice for no patch is the one set at the start, so the row is off and its lists cannot
    // be changed.
    EXPECT_FALSE(row->isEnabled());
    EXPECT_EQ(m_manager.getSelectedPatch(), nullptr);
    EXPECT_FALSE(row->getARefCombo()->IsEnabled());

    click(m_manager.getRadioIds()[1]);
    EXPECT_TRUE(row->isEnabled());
    // The preselected 2k2 and 1k lead to file 0; changing ARef to 3k below leads to file 1.
    EXPECT_EQ(m_manager.getSelectedPatch(), m_files[0].get());
    // One unit and one type: nothing to choose there; the references stay open.
    EXPECT_FALSE(row->getUnitCombo()->IsEnabled());
    EXPECT_FALSE(row->getTypeCombo()->IsEnabled());
    EXPECT_TRUE(row->getRRefCombo()->IsEnabled());
    EXPECT_TRUE(row->getARefCombo()->IsEnabled());
    choose(row->getARefCombo(), "3k");
    EXPECT_EQ(m_manager.getSelectedPatch(), m_files[1].get());

    click(m_manager.getRadioIds()[0]);
    EXPECT_FALSE(row->isEnabled());
    EXPECT_EQ(m_manager.getSelectedPatch(), nullptr);

    // An id of another group changes nothing.
    wxCommandEvent other(wxEVT_RADIOBUTTON, wxWindow::NewControlId());
    m_manager.OnRadio(other);
    EXPECT_EQ(m_manager.getSelectedPatch(), nullptr);
}

TEST_F(PatchManaggerTest, SetUnitsOffersFahrenheitBeforeCelsius)
{
    addFile("cltfactor_2k2_1k_Celsius");
    addFile("cltfactor_9k_8k");
    m_manager.setName("clt");
    m_manager.createRows(m_frame, m_sizer, &m_files, nullptr);
    PatchUiDesc* row = firstRow();
    ASSERT_NE(row, nullptr);
    // In the flags 1 stands for Celsius and 2 for Fahrenheit, so 3 offers both and 0 neither.
    struct Row
    {
        int flags;
        std::vector<wxString> units;
        const char* rRef;
    };
    for (const Row& expected : {Row{3, {F, C}, "9k"}, Row{1, {C}, "2k2"}, Row{2, {F}, "9k"}, Row{0, {}, ""}})
    {
        // The unit goes to the first one now offered. With 3 that is Fahrenheit, so RRef shows 9k
        // although Celsius with 2k2 was set before; with 0 all is empty.
        m_manager.setUnits(expected.flags);
        EXPECT_EQ(comboEntries(row->getUnitCombo()), expected.units) << expected.flags;
        EXPECT_EQ(row->getRRefCombo()->GetValue(), expected.rRef) << expected.flags;
    }
}

TEST_F(PatchManaggerTest, LastPatchComesFromTheSettingsElseTheFirstFile)
{
    m_manager.setName("sclt");
    // No file list has been handed over yet, so there is no first file to fall back on.
    EXPECT_EQ(m_manager.getLastPatch(), nullptr);
    addFile("cltfactor_2k2_1k_Celsius");
    addFile("cltfactor_2k2_3k_Celsius");
    m_manager.createRows(m_frame, m_sizer, &m_files, nullptr);
    ConfigFile* gui = getConfigFile(1);
    ASSERT_NE(gui, nullptr);

    struct Row
    {
        const char* stored;
        size_t expected;
    };
    // The rows are a stored name found in the list, a well-formed name that no file has, a text
    // that is no patch name, and an empty entry. The last three give file 0. The stored name is
    // read anew at each call, since the answer changes from 1 to 0 with it.
    for (const Row& row : {Row{"cltfactor_2k2_3k_Celsius", 1}, Row{"cltfactor_2k2_1k_Celsius", 0},
                           Row{"cltfactor_7k_7k_Celsius", 0}, Row{"garbage", 0}, Row{"", 0}})
    {
        gui->writeToGroup("/dialogcontentlayouts/SimpleFwPanel", "last_patch_sclt", row.stored);
        EXPECT_EQ(m_manager.getLastPatch(), m_files[row.expected].get()) << row.stored;
    }
    // Another set's key is not read.
    gui->writeToGroup("/dialogcontentlayouts/SimpleFwPanel", "last_patch_sclt", "");
    // If this key were read, the answer would be file 1.
    gui->writeToGroup("/dialogcontentlayouts/SimpleFwPanel", "last_patch_clt", "cltfactor_2k2_3k_Celsius");
    EXPECT_EQ(m_manager.getLastPatch(), m_files[0].get());
}

// Accepted is exactly one known folder, spelled in lower case, then one file name. Backslashes
// come back as slashes; whatever else is refused comes back as an empty text, such as a leading
// "..", an absolute path, a subfolder, a doubled slash or a missing file name.
TEST(PatchManaggerPathTest, ProjectPatchPathsStayInThePatchFolders)
{
    struct Row
    {
        const char* path;
        const char* safe;
    };
    const Row rows[] = {
        {"coolantfactor/cltfactor_2k2_1k.clt", "coolantfactor/cltfactor_2k2_1k.clt"},
        {"coolantfactor\\cltfactor_2k2_1k.clt", "coolantfactor/cltfactor_2k2_1k.clt"},
        {"matfactor/airXfactor_1_2.air", "matfactor/airXfactor_1_2.air"},
        {"../coolantfactor/cltfactor_2k2_1k.clt", ""},
        {"coolantfactor/../../etc/passwd", ""},
        {"coolantfactor/..", ""},
        {"/coolantfactor/cltfactor_2k2_1k.clt", ""},
        {"C:\\coolantfactor\\x.clt", ""},
        {"coolantfactor/sub/x.clt", ""},
        {"coolantfactor//x.clt", ""},
        {"other/x.clt", ""},
        {"Coolantfactor/x.clt", ""},
        {"coolantfactor/", ""},
        {"", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PatchManagger::safeProjectPatchPath(row.path), row.safe) << row.path;
}

TEST_F(PatchManaggerTest, ProjectGivesARowPerPatchFileOfThisKind)
{
    // The folder names are appended directly, so the result has to end with a separator.
    const wxString program = DirHelper::getDir(DirHelper::DIR_PROGRAM, true);
    ASSERT_TRUE(wxFileName::Mkdir(program + "coolantfactor", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxFileName::Mkdir(program + "matfactor", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    TempDir::writeText(program + "coolantfactor/cltfactor_2k2_3k_Celsius.clt", "x");
    // Bears the name of a listed patch but lies beside the patch folder, so the "../" entry is
    // turned down for its path and not because no such file exists.
    TempDir::writeText(program + "cltfactor_2k2_1k_Celsius.clt", "x");
    TempDir::writeText(program + "matfactor/airXfactor_2k2_1k.air", "x");
    addFile("cltfactor_2k2_1k_Celsius");
    addFile("cltfactor_2k2_3k_Celsius");

    TempDir folder;
    std::string lines;
    // Of the four entries only the first gives a row. The second leaves the patch folder, the
    // third is of another kind, and the fourth names a file that is not on disk.
    for (const char* path : {"coolantfactor\\cltfactor_2k2_3k_Celsius.clt", "../cltfactor_2k2_1k_Celsius.clt",
                             "matfactor/airXfactor_2k2_1k.air", "coolantfactor/cltfactor_5k_5k.clt"})
        lines += std::string("    <File type=\"firmware_patch\" name=\"patch\" path=\"") + path + "\" active=\"1\"/>\n";
    const std::unique_ptr<Project> project =
        projectFromText(folder, projectXml("1.1.52", 0, "  <FirmwareFiles>\n" + lines + "  </FirmwareFiles>\n"));
    ASSERT_TRUE(project);
    m_manager.setName("clt");
    m_manager.createRows(m_frame, m_sizer, &m_files, project.get());
    // "none" and the one file that is a coolant file of the patch folder and exists.
    ASSERT_EQ(m_manager.getRadioIds().size(), 2u);
    click(m_manager.getRadioIds()[1]);
    // The entry of the project is matched to the list by its file, so the selected patch is entry
    // 1 of the list itself.
    EXPECT_EQ(m_manager.getSelectedPatch(), m_files[1].get());

    PatchManagger empty;
    empty.setName("air");
    const std::unique_ptr<Project> none = projectFromText(folder, projectXml("1.1.52", 0, ""), "none.quorprj");
    empty.createRows(m_frame, m_sizer, &m_files, none.get());
    // A project without patch files leaves only the choice for no patch, even though the file list
    // is not empty.
    EXPECT_EQ(empty.getRadioIds().size(), 1u);
}
