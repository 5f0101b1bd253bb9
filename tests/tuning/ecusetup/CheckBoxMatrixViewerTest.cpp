/*
 * Opens the viewer over a small in-memory configuration and a throwaway output-channel database,
 * then acts on it the way a user would, by changing a control and sending the matching wx event.
 * Settings and channel rows go in before open(), because the viewer is expected to show them as
 * soon as it exists. Results are read back from the row bits, the usage labels, the pin colours,
 * and the commands caught by the receiver and the text recorder. Tests that open the viewer more
 * than once delete it and null the pointer first, since the fixture's destructor deletes whatever
 * is left.
 */
#include "tuning/ecusetup/CheckBoxMatrixViewer.h"

#include "foundation/config/OutputChannelSQL.h"
#include "foundation/config/SymbolMgr.h"
#include "tuning/ecusetup/CheckBoxMatrix.h"
#include "tuning/ecusetup/CheckBoxMatrixDesc.h"
#include "tuning/ecusetup/EconosealPanel.h"
#include "tuning/ecusetup/STViewerCBMatrix.h"
#include "foundation/sqlite/SQLiteRegistry.h"

#include "TextCommandRecorder.h"
#include "ecudata/staticdata/ManagerTestSupport.h"
#include "support/EventPump.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/wxsqlite3.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The viewer over the real configuration image (page I/O over a recording receiver), a
// description holding "h0" and the settings the usage labels read, and a real
// outputchannels.s3db in the configuration folder.
class CheckBoxMatrixViewerTest : public ManagerFixture
{
protected:
    CheckBoxMatrixViewerTest() : desc(CheckBoxMatrixDesc::createInjOutVisual())
    {
        // The cache is reached through static calls and so can outlive a test. Clearing it here
        // and again in the destructor keeps one test's channel rows from showing up in the next.
        OutputChannelSQL::clearCache();
        db.Open(OutputChannelSQL::getDatabasePath());
        db.ExecuteUpdate("CREATE TABLE symbols (name TEXT, fullname TEXT, dualsymbol TEXT, s_order INTEGER)");
        frame = new wxFrame(nullptr, wxID_ANY, "injectors");
        // Takes offsets 20 to 27, one element per matrix row. Scalar settings start at 40, so they
        // cannot overlap it.
        h0 = &add("h0", 20, 8);
    }
    ~CheckBoxMatrixViewerTest() override
    {
        // The viewer goes while the members it was handed are still alive: deleting it can send
        // switch-off commands to the recorder and ends its registration with the manager. After a
        // test that closed the viewer itself the pointer is null and this does nothing.
        delete viewer;
        frame->Destroy();
        // The handles on the database are closed in the destructor body, before the members, and
        // with them the settings folder, are torn down.
        db.Close();
        SQLiteRegistry::closeAll();
        OutputChannelSQL::clearCache();
        symbolMgr.clear();
    }

    // A setting in both the models' table and the description, holding a value.
    Symbol& add(const wxString& name, int offset, int elements = 1)
    {
        // The returned reference points into the models' table. It is kept in h0 and in the
        // settings map, so entries there must not move when later settings are added.
        Symbol& s = elements > 1 ? symbols.array(name, 2, offset, elements, 1) : symbols.scalar(name, 2, offset);
        // The description receives its own copy, so clearing symbolMgr leaves the models' entry
        // usable.
        symbolMgr.addSymbol(new Symbol(s));
        return s;
    }
    void setting(const wxString& name, double value)
    {
        // A name seen before reuses its symbol and just takes the new value. A new one gets the
        // next offset from the number already stored: the first lands at 40, the second at 41.
        auto it = settings.find(name);
        if (it == settings.end())
            it = settings.emplace(name, &add(name, 40 + int(settings.size()))).first;
        // Both models get the same value, so nothing counts as changed at the start and the
        // commands recorded later come from the test's own action.
        working.setCellValue(*it->second, 0, 0, value);
        ecu.setCellValue(*it->second, 0, 0, value);
    }
    void channel(const wxString& name, const wxString& fullname, int order, int code)
    {
        // Adds the database row that gives the channel its display name and order. The code saying
        // which output it uses is stored separately, as an ordinary setting of the same name.
        db.ExecuteUpdate(
            wxString::Format("INSERT INTO symbols VALUES ('%s', '%s', '', %d)", name, fullname, order));
        setting(name, code);
    }
    void rows(const std::vector<int>& bits)
    {
        // Element i holds the bits of matrix row i. A shorter vector leaves the remaining rows as
        // they are.
        for (size_t i = 0; i < bits.size(); ++i)
        {
            working.setCellValue(*h0, 0, int(i), bits[i]);
            ecu.setCellValue(*h0, 0, int(i), bits[i]);
        }
    }
    void open()
    {
        // The description is passed as a raw pointer and stays owned by the fixture.
        viewer = new CheckBoxMatrixViewer(desc.get(), &manager, &commands, &symbolMgr, frame);
    }
    void click(int row, int column)
    {
        wxCheckBox* box = viewer->getMatrix()->getCell(row, column);
        // SetValue changes the box without raising an event, so the state is flipped first and the
        // event is then sent by hand, in the order a real click produces.
        box->SetValue(!box->GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        box->ProcessWindowEvent(event);
    }
    void testMode(const wxString& choice)
    {
        // As with the check boxes, setting the text raises no wxEVT_COMBOBOX, so the handler runs
        // because of the event sent below.
        viewer->getTestModeCombo()->SetValue(choice);
        wxCommandEvent event(wxEVT_COMBOBOX, viewer->getTestModeCombo()->GetId());
        event.SetEventObject(viewer->getTestModeCombo());
        viewer->getTestModeCombo()->ProcessWindowEvent(event);
    }
    void press(int row)
    {
        wxToggleButton* toggle = viewer->getMatrix()->getTestButton(row);
        toggle->SetValue(!toggle->GetValue());
        wxCommandEvent event(wxEVT_TOGGLEBUTTON, toggle->GetId());
        event.SetEventObject(toggle);
        toggle->ProcessWindowEvent(event);
    }
    wxString usage(int row) { return viewer->getMatrix()->getUsageLabel(row)->GetLabel(); }
    bool red(int row)
    {
        return viewer->getMatrix()->getUsageLabel(row)->GetForegroundColour() == wxColour(255, 0, 0);
    }

    // Declared ahead of the other members so that the folder exists before the constructor body
    // creates the database and is destroyed after them.
    SettingsDir settingsDir;
    wxSQLite3Database db;
    std::unique_ptr<CheckBoxMatrixDesc> desc;
    SymbolMgr symbolMgr;
    std::map<wxString, Symbol*> settings;
    Symbol* h0 = nullptr;
    TextCommandRecorder commands;
    wxFrame* frame;
    CheckBoxMatrixViewer* viewer = nullptr;
};
}

TEST_F(CheckBoxMatrixViewerTest, TickTakesTheOutputFromTheOtherRowStoresCommitsAllAndPaintsThePin)
{
    // Row 5 starts with value 8, which is bit 3 and therefore the tick in column 3. That column
    // belongs to pin 20, whose colour tells which row drives it.
    rows({0, 0, 0, 0, 0, 8, 0, 0});
    setting("alternateCyl", 3);
    open();
    EXPECT_EQ(viewer->getRowBits(5), 8);
    EXPECT_EQ(viewer->getPinPanel()->getPinColour(20), wxColour("#000080"));
    EXPECT_EQ(viewer->getCBViewer()->getName(), "STViewerCBMatrix - h0");
    // Online, a commit reaches the recording receiver. The switch back at the end leaves the
    // manager offline for teardown.
    manager.setOnline(true);
    // An output belongs to one row at a time: ticking column 3 in row 2 must also take the 8 away
    // from row 5. The writes land at offsets 20 + 2 = 22 and 20 + 5 = 25.
    click(2, 3);
    EXPECT_EQ(viewer->getRowBits(2), 8);
    EXPECT_EQ(viewer->getRowBits(5), 0);
    EXPECT_FALSE(viewer->getMatrix()->getCell(5, 3)->GetValue());
    EXPECT_DOUBLE_EQ(double(manager.getValue(*h0, 0, 2)), 8);
    EXPECT_DOUBLE_EQ(double(manager.getValue(*h0, 0, 5)), 0);
    // Every element was committed; the two that differ went to the ECU.
    EXPECT_EQ(receiver.taken, (std::vector<SentCommand>{writeOf(2, 22, 8), writeOf(2, 25, 0)}));
    EXPECT_EQ(viewer->getPinPanel()->getPinColour(20), wxColour("#008080"));

    // Clearing paints the pin white; the deferred refresh keeps the ticks.
    click(2, 3);
    EXPECT_EQ(viewer->getPinPanel()->getPinColour(20), wxColour("#FFFFFF"));
    // The refresh waits in the event queue. Without pumping, the last check would run before it
    // and could not show that the cleared tick stays cleared.
    EventPump::forMs(50);
    EXPECT_EQ(viewer->getRowBits(2), 0);
    manager.setOnline(false);
}

TEST_F(CheckBoxMatrixViewerTest, UpdateThatClearsABitLeavesThePinColour)
{
    rows({1, 0, 0, 0, 0, 0, 0, 0});
    open();
    EXPECT_EQ(viewer->getPinPanel()->getPinColour(7), wxColour("#FF0000"));
    // Changes the stored value behind the viewer's back. The reload drops the bit but leaves pin 7
    // red, unlike a click, which paints a cleared pin white.
    working.setCellValue(*h0, 0, 0, 0);
    viewer->updateAll();
    EXPECT_EQ(viewer->getRowBits(0), 0);
    EXPECT_EQ(viewer->getPinPanel()->getPinColour(7), wxColour("#FF0000"));
}

TEST_F(CheckBoxMatrixViewerTest, RowsAreLabelledInjectorStagingOrNoneByCylindersAndStaging)
{
    struct Case
    {
        // The stored number is one below the count of injector rows: 3 labels rows 0 to 3 as
        // injectors.
        int cylinders;
        double stagingStart; // < 0: no such setting
        std::vector<const char*> labels;
    };
    // The first case runs before the staging setting exists.
    const Case cases[] = {
        {3, -1, {"Injector 0", "Injector 1", "Injector 2", "Injector 3", "(none)", "(none)", "(none)", "(none)"}},
        {3, 100, {"Injector 0", "Injector 1", "Injector 2", "Injector 3", "(none)", "(none)", "(none)", "(none)"}},
        {3, 50, {"Injector 0", "Injector 1", "Injector 2", "Injector 3", "Staging 0", "Staging 1", "Staging 2",
                 "Staging 3"}},
        {3, 99.5, {"Injector 0", "Injector 1", "Injector 2", "Injector 3", "(none)", "(none)", "(none)", "(none)"}},
        {3, 99.4, {"Injector 0", "Injector 1", "Injector 2", "Injector 3", "Staging 0", "Staging 1", "Staging 2",
                   "Staging 3"}},
        {4, 50, {"Injector 0", "Injector 1", "Injector 2", "Injector 3", "Injector 4", "Staging 0", "Staging 1",
                 "(none)"}},
        {6, 50, {"Injector 0", "Injector 1", "Injector 2", "Injector 3", "Injector 4", "Injector 5", "Injector 6",
                 "(none)"}},
        {1, 50, {"Injector 0", "Injector 1", "Staging 0", "Staging 1", "(none)", "(none)", "(none)", "(none)"}},
    };
    // Staging at 99.4 still labels rows and at 99.5 no longer does, the same as at 100. The viewer
    // is rebuilt for each case so that the labels come from that case's settings.
    for (const Case& c : cases)
    {
        setting("alternateCyl", c.cylinders);
        if (c.stagingStart >= 0)
            setting("inj_stage2_start_tps", c.stagingStart);
        open();
        for (int row = 0; row < 8; ++row)
        {
            EXPECT_EQ(usage(row), c.labels[size_t(row)]) << c.cylinders << " " << c.stagingStart << " row " << row;
            EXPECT_FALSE(red(row)) << row;
        }
        delete viewer;
        viewer = nullptr;
    }
}

TEST_F(CheckBoxMatrixViewerTest, SixCylindersWithStagingMarkTheLastRowsSingleUserAsConflicted)
{
    setting("alternateCyl", 6);
    setting("inj_stage2_start_tps", 50);
    // Code 112 is 7 * 16, which is row 7. Without a user this row reads "(none)" at six cylinders;
    // a single user is enough to turn it into a staging row in conflict.
    channel("boost_channel", "Boost valve", 1, 112);
    open();
    EXPECT_EQ(usage(7), "Staging 0 (CONFLICTED: Boost valve)");
    EXPECT_TRUE(red(7));
}

TEST_F(CheckBoxMatrixViewerTest, DualIdleSolenoidConflictsWithInjectorsOrLabelsFreeRows)
{
    struct Case
    {
        int bits;
        // Maps a row to its expected label and whether that label is red. Rows not listed are not
        // checked.
        std::map<int, std::pair<const char*, bool>> rows;
    };
    const Case cases[] = {
        {2, {{2, {"Injector 2 (CONFLICTED: Idle solenoid)", true}},
             {3, {"Injector 3 (CONFLICTED: Idle solenoid (dual))", true}},
             {6, {"(none)", false}}}},
        {6, {{2, {"Injector 2", false}}, {6, {"Idle solenoid", false}}, {7, {"Idle solenoid (dual)", false}}}},
    };
    setting("alternateCyl", 3);
    setting("iac_dualsol", 1);
    setting("iac_sol_channel_names", 0);
    for (const Case& c : cases)
    {
        // The value is the first solenoid's row and the second takes the next one. With 3 stored,
        // injectors fill rows 0 to 3, so 2 collides on rows 2 and 3 while 6 names the free rows 6
        // and 7.
        setting("iac_sol_channel_bits_dual", c.bits);
        open();
        for (const auto& [row, expected] : c.rows)
        {
            EXPECT_EQ(usage(row), expected.first) << c.bits << " row " << row;
            EXPECT_EQ(red(row), expected.second) << c.bits << " row " << row;
        }
        delete viewer;
        viewer = nullptr;
    }
}

TEST_F(CheckBoxMatrixViewerTest, ChannelCodesDropTheirTopBitAndCamshaftBitsFold)
{
    setting("alternateCyl", 1);
    // The row is the code without its top bit, divided by 16: 160 - 128 = 32 gives row 2, and 48
    // gives row 3. The third channel's 64 would be row 4.
    channel("boost_channel", "Boost valve", 2, 160);
    channel("fan_channel", "Fan", 3, 48);
    channel("unknown_channel", "Ghost", -1, 64);
    setting("camshaft_out_type", 1);
    setting("vvti_channel_names", 0);
    // Puts the camshaft output on the last row. Its dual partner would need row 8, and the check
    // on row 0 shows that it does not wrap round.
    setting("vvti_channel_bits", 7);
    open();
    EXPECT_EQ(usage(2), "Boost valve");
    EXPECT_FALSE(red(2));
    EXPECT_EQ(usage(7), "Camshaft intake channel");
    EXPECT_EQ(usage(0), "Injector 0");
    EXPECT_FALSE(red(0));
    // Records below order 0 are not read.
    EXPECT_EQ(usage(4), "(none)");
    // The two are the boost valve and the fan; the camshaft settings have no row in the table.
    ASSERT_EQ(viewer->getCBViewer()->getOutputSymbols().size(), 2u);
    delete viewer;
    viewer = nullptr;

    // 9 folds to 9 - 8 = 1, so the partner falls on row 2 beside the boost valve. Two users
    // conflict even on a row without an injector, whereas the fan alone on row 3 is just its
    // label.
    setting("vvti_channel_bits", 9);
    open();
    EXPECT_EQ(usage(1), "Injector 1 (CONFLICTED: Camshaft intake channel)");
    EXPECT_EQ(usage(2), "Camshaft intake channel (dual), Boost valve (CONFLICTED: Camshaft intake channel (dual), "
                        "Boost valve)");
    EXPECT_TRUE(red(2));
    EXPECT_EQ(usage(3), "Fan");
    EXPECT_EQ(usage(7), "(none)");
}

TEST_F(CheckBoxMatrixViewerTest, WithoutTheSymbolClicksOnlyChangeTheMatrix)
{
    // Takes h0 out of the description while the models keep it. The empty command and change lists
    // below therefore show that the click stored nothing.
    symbolMgr.clear();
    open();
    EXPECT_EQ(viewer->getCBViewer(), nullptr);
    EXPECT_TRUE(viewer->getViewers().empty());
    manager.setOnline(true);
    click(0, 0);
    EXPECT_EQ(viewer->getRowBits(0), 1);
    EXPECT_EQ(viewer->getPinPanel()->getPinColour(7), wxColour("#FF0000"));
    EXPECT_TRUE(receiver.taken.empty());
    EXPECT_TRUE(manager.getChangedCells().empty());
    manager.setOnline(false);
}

TEST_F(CheckBoxMatrixViewerTest, TestModeSendsTogglesAndClosingSwitchesRunningTestsOff)
{
    open();
    testMode("ON");
    EXPECT_TRUE(viewer->getMatrix()->getTestButton(0)->IsShown());
    press(3);
    press(6);
    // The hex digit after "h" is the row, plus 8 when switching on: row 3 sends b and row 6 sends
    // e. Switching off sends the bare 3 and 6.
    EXPECT_EQ(commands.texts, (std::vector<std::string>{"Manmdhb0bye", "Manmdhe0bye"}));
    commands.texts.clear();
    delete viewer;
    viewer = nullptr;
    EXPECT_EQ(commands.texts, (std::vector<std::string>{"Manmdh30bye", "Manmdh60bye"}));
    // The viewer's registration went with it.
    EXPECT_TRUE(manager.getViewers().empty());

    commands.texts.clear();
    open();
    testMode("ON");
    press(1);
    // Leaving test mode stops the running test itself, so closing the viewer afterwards has
    // nothing left to send.
    testMode("OFF");
    EXPECT_EQ(commands.texts, (std::vector<std::string>{"Manmdh90bye", "Manmdh10bye"}));
    EXPECT_FALSE(viewer->getMatrix()->getTestButton(1)->IsShown());
    commands.texts.clear();
    delete viewer;
    viewer = nullptr;
    EXPECT_TRUE(commands.texts.empty());
}
