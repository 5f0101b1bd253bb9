/*
 * Drives the configlet panel through its combo box and checks what each choice does to the
 * configuration image. A choice reads a file from the panel's folder, stages its values as changed
 * cells in the working model and records them in the panel; another choice or the panel's end
 * takes uncommitted cells back. Most tests use two offline models, where the ECU's copy is the
 * yardstick for what counts as changed. The last ones put the panel in a real dialog and then on a
 * simulated ECU, where a send has to write just the differing bytes.
 */
#include "tuning/editors/ConfigletPanel.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/UserDialog.h"
#include "tuning/editors/StaticViewersController.h"
#include "tuning/editors/UserDialogFrameBase.h"
#include "tuning/editors/UserDialogTemplate.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include "RefreshProbe.h"
#include "ecusim/ConnectionPersona.h"
#include "ecusim/MegatunePersona.h"
#include "support/EventPump.h"
#include "support/K5PageLink.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Searches depth first and tests a child before its own children, so the first match in that order
// wins. The window passed in is not tested itself, and null means that nothing below it has the
// type.
template <typename T>
T* findDescendant(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
        if (T* deeper = findDescendant<T>(child))
            return deeper;
    }
    return nullptr;
}

// Gives the entries in list order, so an index into the result can be handed to pick(). Without a
// combo box the result is empty.
std::vector<wxString> entriesOf(ConfigletPanel* panel)
{
    std::vector<wxString> entries;
    if (auto* combo = findDescendant<wxComboBox>(panel))
        for (const wxString& entry : combo->GetStrings())
            entries.push_back(entry);
    return entries;
}

// What the user does: pick the entry in the list, which sends the selection event.
void pick(ConfigletPanel* panel, int index)
{
    // A failed ASSERT in here leaves only this helper; the calling test runs on with the old
    // selection.
    auto* combo = findDescendant<wxComboBox>(panel);
    ASSERT_NE(combo, nullptr);
    ASSERT_LT(index, int(combo->GetCount()));
    // SetSelection() sends no event of its own, so the one a user's click would cause is built and
    // processed by hand. ProcessEvent() handles it before it returns, so callers can check the
    // cells at once.
    combo->SetSelection(index);
    wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
    event.SetEventObject(combo);
    event.SetInt(index);
    event.SetString(combo->GetString(unsigned(index)));
    combo->GetEventHandler()->ProcessEvent(event);
}

// Finds the first entry of that name. Where a name is listed twice, the second one can only be
// reached with pick() and its index.
void pickNamed(ConfigletPanel* panel, const wxString& name)
{
    const std::vector<wxString> entries = entriesOf(panel);
    const auto at = std::find(entries.begin(), entries.end(), name);
    ASSERT_NE(at, entries.end()) << name;
    pick(panel, int(at - entries.begin()));
}

// Flattens the recorded cells to name and column, in the order they were staged. Tables are
// addressed by one running column in row 0, so the six cells of h1 are columns 0 to 5; the row is
// checked here for all callers.
std::vector<std::pair<wxString, int>> cellsOf(const ConfigletPanel* panel)
{
    std::vector<std::pair<wxString, int>> cells;
    for (const auto& cell : panel->getCells())
    {
        EXPECT_EQ(cell->m_row, 0);
        cells.emplace_back(cell->m_symbol.m_name, cell->m_column);
    }
    return cells;
}

// The symbols a configlet names, on page 2 of the simulated K5: byte i of that page starts as
// 32 + 7 i there.
void addSymbols(SymbolMgr& symbols)
{
    // The offsets are kept apart so that a byte written to the ECU tells which cell it came from:
    // h1 takes 20 to 25, h0 takes 30 to 33. The two-byte "wide" and the table h6 are there to be
    // refused or passed over.
    symbols.addSymbol(Symbol::newConstant("idleRpm", 2, 10));
    symbols.addSymbol(Symbol::newConstant("fanOn", 2, 11));
    Symbol* wide = Symbol::newConstant("wide", 2, 12);
    wide->setStorage(false, 2);
    symbols.addSymbol(wide);
    symbols.addSymbol(Symbol::newArray("h0", 4, 1, 2, 30));
    symbols.addSymbol(Symbol::newArray("h1", 3, 2, 2, 20));
    symbols.addSymbol(Symbol::newArray("h6", 2, 1, 2, 40));
}

// The fan byte at offset 11 starts as 32 + 77 = 109, hex 6D. A configlet naming that value asks
// for no change on the ECU.
constexpr int kEcuFanOn = 32 + 7 * 11;

// A configlet folder in a temporary directory, a small description and the configuration image
// over it, offline; the panel lives in a frame as in a dialog.
class ConfigletPanelTest : public ::testing::Test
{
protected:
    // The symbols have to be in place before the models are built from them. Both models start
    // with equal contents, so no cell counts as changed until a test stages one.
    ConfigletPanelTest()
    {
        addSymbols(symbols);
        // The trailing separator belongs to the folder: file names are simply appended to it, here
        // and in write().
        folder = dir.path() + DirHelper::getSeparator() + "engine" + DirHelper::getSeparator();
        wxMkdir(folder);
        working = std::make_unique<STDataModelSerial>(symbols.getSymbols(), nullptr);
        mirror = std::make_unique<STDataModelSerial>(symbols.getSymbols(), nullptr);
        manager.setWorkingModel(working.get());
        manager.setEcuModel(mirror.get());
        // Offline, a commit sends nothing and leaves the cells pending, which the tests on closing
        // rely on.
        manager.setOnline(false);
        manager.registerViewer(&probe);
        frame = new wxFrame(nullptr, wxID_ANY, "dialog");
    }
    ~ConfigletPanelTest() override
    {
        // Before the image: the panel takes its cells back as it goes.
        delete frame;
    }

    void write(const wxString& name, const std::string& text) { TempDir::writeText(folder + name, text); }

    // Registers the panel as a viewer, so that a write request to the manager reaches it. The
    // frame owns the panel: a test may delete it earlier, otherwise it goes with the frame.
    ConfigletPanel* makePanel()
    {
        auto* panel = new ConfigletPanel(frame, folder, &symbols);
        manager.registerViewer(panel);
        return panel;
    }

    const Symbol& symbol(const wxString& name) { return *symbols.find(name); }
    double value(const wxString& name, int column = 0)
    {
        return double(manager.getValue(symbol(name), 0, column));
    }
    // Tells whether the manager lists the cell as changed. Staging alone is not enough: a value
    // equal to the one in the ECU's copy is recorded by the panel but not listed here.
    bool changed(const wxString& name, int column = 0)
    {
        const auto found = manager.getChangedCells().find(name);
        return found != manager.getChangedCells().end() && found->second.count(column) != 0;
    }

    TempDir dir;
    wxString folder;
    SymbolMgr symbols;
    std::unique_ptr<STDataModelSerial> working;
    std::unique_ptr<STDataModelSerial> mirror;
    STDataMgrFacade manager;
    RefreshProbe probe;
    wxFrame* frame = nullptr;
};
}

TEST_F(ConfigletPanelTest, EntriesAreDefaultThenConfigurationFilesThenTextFiles)
{
    struct Case
    {
        const char* what;
        std::vector<wxString> files;
        std::vector<wxString> folders;
        std::set<wxString> quorcfg;
        std::set<wxString> txt;
        // Pairs of entry name and file name in the map's order, sorted by name. Entries of equal
        // name share one pair, so this list can be shorter than the combo box's.
        std::vector<std::pair<wxString, wxString>> filed;
    };
    const Case cases[] = {
        {"empty folder", {}, {}, {}, {}, {}},
        {"both kinds",
         {"b.txt", "sport.quorcfg", "eco.quorcfg"},
         {},
         {"sport", "eco"},
         {"b"},
         {{"b", "b.txt"}, {"eco", "eco.quorcfg"}, {"sport", "sport.quorcfg"}}},
        {"same base name twice: the text file is filed last",
         {"idle.quorcfg", "idle.txt"},
         {},
         {"idle"},
         {"idle"},
         {{"idle", "idle.txt"}}},
        {"a file named default", {"default.txt"}, {}, {}, {"default"}, {{"default", "default.txt"}}},
        {"hidden files, folders and other kinds are left out",
         {".hidden.quorcfg", ".hidden.txt", "notes.md", "sport.quorcfg.bak"},
         {"folder.txt", "folder.quorcfg"},
         {},
         {},
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDir caseDir;
        // Each case gets its own folder, so files of an earlier case cannot show up in the list.
        folder = caseDir.path() + DirHelper::getSeparator();
        for (const wxString& file : c.files)
            write(file, "idleRpm=1\n");
        for (const wxString& sub : c.folders)
            wxMkdir(folder + sub);
        ConfigletPanel* panel = makePanel();
        const std::vector<wxString> entries = entriesOf(panel);
        // Has to be fatal: the iterators below step over the default entry and the configuration
        // files, and would run past the end of a shorter list. Two files named "idle" count twice
        // here, giving 1 + 1 + 1 = 3 entries.
        ASSERT_EQ(entries.size(), 1 + c.quorcfg.size() + c.txt.size());
        EXPECT_EQ(entries[0], "default");
        // The listing's own order within each kind carries no meaning.
        const auto firstTxt = entries.begin() + 1 + long(c.quorcfg.size());
        EXPECT_EQ(std::multiset<wxString>(entries.begin() + 1, firstTxt),
                  std::multiset<wxString>(c.quorcfg.begin(), c.quorcfg.end()));
        EXPECT_EQ(std::multiset<wxString>(firstTxt, entries.end()),
                  std::multiset<wxString>(c.txt.begin(), c.txt.end()));
        using Filed = std::vector<std::pair<wxString, wxString>>;
        EXPECT_EQ(Filed(panel->getFiles().begin(), panel->getFiles().end()), c.filed);
        auto* combo = findDescendant<wxComboBox>(panel);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->GetValue(), "default");
        EXPECT_TRUE(panel->getCells().empty());
        EXPECT_EQ(panel->getName(), "ConfigletPanel");
        delete panel;
    }
}

TEST_F(ConfigletPanelTest, BoxIsLabelledDefaultsInBold)
{
    ConfigletPanel* panel = makePanel();
    auto* box = findDescendant<wxStaticBox>(panel);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetLabel(), "Defaults");
    EXPECT_EQ(box->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    // The panel shows a static text only in place of the list, when there is no description.
    EXPECT_EQ(findDescendant<wxStaticText>(panel), nullptr);
}

TEST_F(ConfigletPanelTest, FolderThatIsNoFolderListsOnlyDefault)
{
    TempDir::writeText(dir.file("plain"), "idleRpm=1\n");
    for (const char* name : {"missing", "plain"})
    {
        SCOPED_TRACE(name);
        // The separator is added even behind the plain file, so both names reach the panel in the
        // form of a folder path.
        folder = dir.path() + DirHelper::getSeparator() + name + DirHelper::getSeparator();
        ConfigletPanel* panel = makePanel();
        EXPECT_EQ(entriesOf(panel), std::vector<wxString>{"default"});
        delete panel;
    }
}

TEST_F(ConfigletPanelTest, FolderThatCannotBeReadListsOnlyDefault)
{
    // Permission bits do not stop root, so the folder would be listed after all and the
    // expectation would fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads any folder";
    write("sport.quorcfg", "idleRpm=1\n");
    ASSERT_EQ(chmod(folder.fn_str(), 0), 0);
    ConfigletPanel* panel = makePanel();
    // The panel lists the folder while it is constructed, so the permissions can be restored
    // before the entries are checked. Without that, the temporary directory could not be emptied
    // at the end.
    chmod(folder.fn_str(), 0755);
    EXPECT_EQ(entriesOf(panel), std::vector<wxString>{"default"});
}

TEST_F(ConfigletPanelTest, WithoutADescriptionTheBoxSaysTheFirmwareIsNotInstalled)
{
    // The registered objects live in a process-wide context, which another test may already have
    // created.
    if (!QuorContext::getInstance())
        QuorContext::createInstance();
    FirmwareInfo identity;
    identity.setVersionString("2.14.3");
    write("sport.quorcfg", "idleRpm=1\n");
    SymbolMgr empty;
    struct Case
    {
        FirmwareInfo* registered;
        const char* text;
    };
    // With no firmware registered the version is empty, which leaves two blanks in a row in the
    // text.
    const Case cases[] = {
        {&identity,
         "Firmware 2.14.3 not installed!\nFirmware can be downloaded with Tools/Firmware/Firmware Web Tool."},
        {nullptr, "Firmware  not installed!\nFirmware can be downloaded with Tools/Firmware/Firmware Web Tool."},
    };
    for (const Case& c : cases)
    {
        // The message is put together in the constructor, so the registration is needed only
        // around it. It is taken back at once because the identity is a local of this test and
        // must not stay registered beyond it.
        QuorContextHelper::setObject("FirmwareInfo", c.registered);
        auto* panel = new ConfigletPanel(frame, folder, &empty);
        manager.registerViewer(panel);
        QuorContextHelper::setObject("FirmwareInfo", nullptr);
        auto* text = findDescendant<wxStaticText>(panel);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetLabel(), c.text);
        EXPECT_EQ(text->GetForegroundColour(), *wxRED);
        EXPECT_EQ(findDescendant<wxComboBox>(panel), nullptr);
        // A commit on a panel without a list has to do nothing, which the empty cells here and the
        // empty change list after the loop confirm.
        panel->commitValues();
        EXPECT_TRUE(panel->getCells().empty());
        delete panel;
    }
    EXPECT_TRUE(manager.getChangedCells().empty());
}

TEST_F(ConfigletPanelTest, ChoosingAConfigletStagesItsScalarsAndTablesOnly)
{
    // Mirror and working image agree on the fan byte the configlet also names.
    mirror->setRawModelData(symbol("fanOn"), 0, 0, 0x5A);
    working->setRawModelData(symbol("fanOn"), 0, 0, 0x5A);
    // Each line covers one rule. 15A is too large for a byte and keeps its low byte, 0x15A - 0x100
    // = 0x5A. "ghost" has no symbol, h[1] gives four values for six cells, h[0] six for four, and
    // h[6] lies past the tables that are read. The h[1] line stands before h[0] to show that the
    // tables are staged in index order, not in the file's.
    write("sport.quorcfg", "#Version: 2.14.3\n"
                           "idleRpm=2F\n"
                           "fanOn=15A\n"
                           "ghost=07\n"
                           "wide=09\n"
                           "h[1]=01 02 03 04\n"
                           "h[0]=11 12 13 14 15 16\n"
                           "h[6]=61 62\n");
    ConfigletPanel* panel = makePanel();
    // Started after the panel is built, so the counts below cover the choice alone.
    LogCapture log;
    pickNamed(panel, "sport");

    // Scalars in the file's order, then the tables h0 to h5 in their order.
    const std::vector<std::pair<wxString, int>> expected = {
        {"idleRpm", 0}, {"fanOn", 0}, {"wide", 0}, {"h0", 0}, {"h0", 1}, {"h0", 2},
        {"h0", 3},      {"h1", 0},    {"h1", 1},   {"h1", 2}, {"h1", 3},
    };
    EXPECT_EQ(cellsOf(panel), expected);
    EXPECT_EQ(value("idleRpm"), 0x2F);
    EXPECT_TRUE(changed("idleRpm"));
    // The low byte of the value, equal to the ECU's: recorded but not marked.
    EXPECT_EQ(value("fanOn"), 0x5A);
    EXPECT_FALSE(changed("fanOn"));
    // Wider than a byte: the image refuses it, the cell is still recorded.
    EXPECT_EQ(value("wide"), 0);
    EXPECT_FALSE(changed("wide"));
    EXPECT_EQ(log.count("Symbol ghost not found in global.h!!!"), 1u);
    EXPECT_EQ(log.countContaining("FirmwareConfigData - Parsed scalar info"), 1u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(value("h1", i), i + 1) << i;
        EXPECT_TRUE(changed("h1", i)) << i;
        EXPECT_EQ(value("h0", i), 0x11 + i) << i;
    }
    // Cells the file does not give, and a table past h5, stay as they were.
    for (int i = 4; i < 6; ++i)
    {
        EXPECT_EQ(value("h1", i), 0) << i;
        EXPECT_FALSE(changed("h1", i)) << i;
    }
    EXPECT_EQ(value("h6"), 0);
    EXPECT_EQ(manager.getChangedCells().count("h6"), 0u);

    // The refresh is delivered through the event loop after the choice has returned, hence the
    // pump. The eleven recorded cells bring one update, not one each.
    const int before = probe.updates;
    EventPump::until([&] { return probe.updates > before; }, 2000);
    EXPECT_EQ(probe.updates, before + 1);
}

TEST_F(ConfigletPanelTest, TableRowsStageAtMostTheSymbolsCells)
{
    struct Case
    {
        const char* row;
        std::vector<int> staged;
    };
    // More values than cells, exactly as many, and fewer. The surplus 07 and 08 of the first row
    // are dropped, since h1 has 3 * 2 = 6 cells.
    const Case cases[] = {
        {"h[1]=01 02 03 04 05 06 07 08", {0, 1, 2, 3, 4, 5}},
        {"h[1]=01 02 03 04 05 06", {0, 1, 2, 3, 4, 5}},
        {"h[1]=01 02", {0, 1}},
        {"h[1]=01", {0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.row);
        write("t.txt", std::string(c.row) + "\n");
        ConfigletPanel* panel = makePanel();
        LogCapture log;
        pickNamed(panel, "t");
        std::vector<std::pair<wxString, int>> expected;
        for (const int cell : c.staged)
            expected.emplace_back("h1", cell);
        EXPECT_EQ(cellsOf(panel), expected);
        // A file of tables only names no missing symbol.
        EXPECT_EQ(log.countContaining("not found in global.h"), 0u);
        // The given values are all different from the initial 0, so here a staged cell is also a
        // changed one, and the two sets have to match cell by cell.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(changed("h1", i), std::count(c.staged.begin(), c.staged.end(), i) == 1) << i;
        // Deleted within the loop, so that the next case starts from an unchanged image and a
        // panel that reads the rewritten file.
        delete panel;
        // The uncommitted panel took its cells back as it went.
        EXPECT_TRUE(manager.getChangedCells().empty());
    }
}

TEST_F(ConfigletPanelTest, AnotherChoiceTakesTheStagedCellsBackFirst)
{
    write("sport.quorcfg", "idleRpm=2F\nh[1]=01 02\n");
    write("eco.quorcfg", "fanOn=44\n");
    write("default.txt", "idleRpm=77\n");
    ConfigletPanel* panel = makePanel();

    pickNamed(panel, "sport");
    EXPECT_EQ(value("idleRpm"), 0x2F);
    pickNamed(panel, "eco");
    // The cells of the first choice are gone from the panel as well as from the image; had they
    // stayed, closing the panel would take back cells that are no longer its own.
    EXPECT_EQ(cellsOf(panel), (std::vector<std::pair<wxString, int>>{{"fanOn", 0}}));
    EXPECT_EQ(value("idleRpm"), 0);
    EXPECT_EQ(value("h1", 1), 0);
    EXPECT_EQ(value("fanOn"), 0x44);
    EXPECT_EQ(manager.getChangedCells().size(), 1u);

    // Either "default" entry, the file of that name too, only takes the cells back.
    const std::vector<wxString> entries = entriesOf(panel);
    // One is the built-in entry, the other comes from default.txt. The loop goes by index because
    // pickNamed() would find the first one both times.
    ASSERT_EQ(std::count(entries.begin(), entries.end(), "default"), 2);
    for (int i = 0; i < int(entries.size()); ++i)
    {
        if (entries[size_t(i)] != "default")
            continue;
        // Stages something again, so that there is a cell to take back for each of the two
        // entries.
        pickNamed(panel, "eco");
        pick(panel, i);
        EXPECT_TRUE(panel->getCells().empty()) << i;
        EXPECT_TRUE(manager.getChangedCells().empty()) << i;
        // Stays 0 although default.txt holds 77: that file is listed but its contents are not
        // applied.
        EXPECT_EQ(value("idleRpm"), 0) << i;
        EXPECT_EQ(value("fanOn"), 0) << i;
    }
}

TEST_F(ConfigletPanelTest, EqualNamesBothLoadTheTextFile)
{
    write("idle.quorcfg", "idleRpm=11\n");
    write("idle.txt", "idleRpm=22\n");
    ConfigletPanel* panel = makePanel();
    const std::vector<wxString> entries = entriesOf(panel);
    for (int i = 1; i < int(entries.size()); ++i)
    {
        // Going back to the default first clears the cells, so the value checked next comes from
        // this entry's own choice. Both entries lead to the one filed name, idle.txt, and so to
        // 0x22 rather than 0x11.
        pick(panel, 0);
        pick(panel, i);
        EXPECT_EQ(value("idleRpm"), 0x22) << i;
    }
}

TEST_F(ConfigletPanelTest, ChoosingTheChosenConfigletAgainKeepsEditsMadeMeanwhile)
{
    write("sport.quorcfg", "idleRpm=2F\nfanOn=10\n");
    ConfigletPanel* panel = makePanel();
    pickNamed(panel, "sport");
    // Another viewer of the dialog changes one of the staged cells.
    manager.setValue(symbol("idleRpm"), 0, 0, 0x30);
    // A reload would put 0x2F back over the edit. Choosing the same entry again therefore has to
    // leave both the image and the recorded cells alone.
    pickNamed(panel, "sport");
    EXPECT_EQ(value("idleRpm"), 0x30);
    EXPECT_EQ(value("fanOn"), 0x10);
    EXPECT_EQ(panel->getCells().size(), 2u);
    EXPECT_TRUE(changed("idleRpm"));
}

TEST_F(ConfigletPanelTest, UnreadableOrEmptyFileStillTakesTheOldCellsBack)
{
    write("sport.quorcfg", "idleRpm=2F\n");
    write("gone.quorcfg", "fanOn=10\n");
    write("blank.txt", "just words\n\n");
    ConfigletPanel* panel = makePanel();
    // Removed only after the panel has listed it, so the entry is still there to be chosen while
    // its file cannot be opened.
    wxRemoveFile(folder + "gone.quorcfg");
    for (const char* next : {"gone", "blank"})
    {
        SCOPED_TRACE(next);
        pickNamed(panel, "sport");
        EXPECT_TRUE(changed("idleRpm"));
        LogCapture log;
        const int before = probe.updates;
        pickNamed(panel, next);
        EXPECT_TRUE(panel->getCells().empty());
        EXPECT_TRUE(manager.getChangedCells().empty());
        EXPECT_EQ(value("idleRpm"), 0);
        // The parser reports its end even when the file is missing or has no line of the form
        // name=value. Such a choice runs its full course and simply stages nothing.
        EXPECT_EQ(log.countContaining("FirmwareConfigData - Parsed scalar info"), 1u);
        EXPECT_TRUE(EventPump::until([&] { return probe.updates > before; }, 2000));
    }
}

// Compares the two ways a panel can end. Its destructor takes back staged cells unless they were
// committed, and it leaves the manager's list of viewers either way.
TEST_F(ConfigletPanelTest, GoingAwayTakesBackWhatWasNeverCommitted)
{
    write("sport.quorcfg", "idleRpm=2F\nh[1]=05\n");
    struct Case
    {
        const char* what;
        bool commit;
        double idleAfter;
    };
    const Case cases[] = {
        {"closed without a commit", false, 0},
        // Offline the commit leaves the cells pending for a later Send.
        {"closed after a commit", true, 0x2F},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The image outlives the panels of this loop, so what an earlier case left pending has to
        // go first.
        manager.revertAll();
        ConfigletPanel* panel = makePanel();
        pickNamed(panel, "sport");
        LogCapture log;
        // The request goes to the manager, which passes it on to its viewers; the log line shows
        // that it arrived at the panel.
        if (c.commit)
            manager.requestWriteAll();
        EXPECT_EQ(log.count("ConfigletPanel::requestWriteData()"), c.commit ? 1u : 0u);
        // A commit does not empty the list of cells. The destructor cannot judge by that list
        // whether there is something to take back.
        EXPECT_EQ(panel->getCells().size(), 2u);
        const int before = probe.updates;
        delete panel;
        EXPECT_EQ(value("idleRpm"), c.idleAfter);
        EXPECT_EQ(changed("idleRpm"), c.commit);
        EXPECT_EQ(changed("h1"), c.commit);
        // A panel that stayed registered would leave the manager with a pointer to a deleted
        // window.
        EXPECT_EQ(std::count(manager.getViewers().begin(), manager.getViewers().end(), panel), 0);
        if (!c.commit)
        {
            EXPECT_TRUE(EventPump::until([&] { return probe.updates > before; }, 2000));
        }
    }
}

// The dialogs the description defines carry the box when their folder exists.
TEST(ConfigletPanelInDialogTest, DialogWithAFolderCarriesARegisteredPanel)
{
    SettingsDir settings;
    SymbolMgr symbols;
    addSymbols(symbols);
    STDataModelSerial working(symbols.getSymbols(), nullptr);
    STDataModelSerial mirror(symbols.getSymbols(), nullptr);
    STDataMgrFacade manager;
    manager.setWorkingModel(&working);
    manager.setEcuModel(&mirror);
    const wxString configlets = DirHelper::getDir(DirHelper::DIR_CONFIGLETS, true);
    // Only "engine" gets a folder, the one whose name matches the first dialog below.
    DirHelper::makePath(configlets + "engine");
    TempDir::writeText(configlets + "engine" + DirHelper::getSeparator() + "sport.quorcfg", "idleRpm=2F\n");
    struct Case
    {
        const char* dialog;
        bool panel;
    };
    // "limits" has no folder. ".." does name an existing directory, the parent of the configlets,
    // so finding a folder is not enough for a panel: the name must not lead out of the configlets.
    for (const Case& c : {Case{"engine", true}, Case{"limits", false}, Case{"..", false}})
    {
        SCOPED_TRACE(c.dialog);
        UserDialog dialog(c.dialog, "Engine", 1);
        dialog.addField("Idle", "idleRpm", wxString());
        auto* frame = new UserDialogFrameBase(nullptr, nullptr, nullptr);
        StaticViewersController* controller =
            UserDialogTemplate::createInFrame(frame, &dialog, nullptr, &symbols, &manager, nullptr, {});
        auto* content = dynamic_cast<UserDialogTemplate*>(controller);
        ASSERT_NE(content, nullptr);
        ConfigletPanel* panel = content->getConfigletPanel();
        EXPECT_EQ(panel != nullptr, c.panel);
        if (panel)
        {
            EXPECT_EQ(panel->getFolder(), configlets + "engine" + DirHelper::getSeparator());
            EXPECT_EQ(entriesOf(panel), (std::vector<wxString>{"default", "sport"}));
            // The dialog registers the panel itself, once with the manager and once with its
            // controller; a double entry would have it handle each request twice.
            EXPECT_EQ(std::count(manager.getViewers().begin(), manager.getViewers().end(), panel), 1);
            EXPECT_EQ(std::count(controller->getViewers().begin(), controller->getViewers().end(), panel), 1);
            pickNamed(panel, "sport");
            EXPECT_EQ(manager.getChangedCells().count("idleRpm"), 1u);
        }
        // Deletes the panel with the dialog while its choice is still uncommitted. The manager
        // outlives both, so it can be checked for left-over viewers and cells.
        delete frame;
        EXPECT_TRUE(manager.getViewers().empty());
        EXPECT_TRUE(manager.getChangedCells().empty());
    }
}

namespace
{
// The real device controller on the simulated K5's pty with the configuration image over it.
class ConfigletPanelEndToEndTest : public ::testing::Test
{
protected:
    ConfigletPanelEndToEndTest()
    {
        addSymbols(symbols);
        // The image has to be open before the controller is given the manager, and the symbols
        // filled before either.
        link.openImage(symbols.getSymbols());
        controller.setDataMgr(manager.get());
        folder = dir.path() + DirHelper::getSeparator();
        frame = new wxFrame(nullptr, wxID_ANY, "dialog");
    }
    ~ConfigletPanelEndToEndTest() override
    {
        // The controller outlives the panel here, unlike in a dialog.
        controller.removeViewer(panel);
        delete frame;
        // Comes last, since the panel still takes its cells back from the link's image while the
        // frame is deleted.
        link.stop();
    }

    void connect() { ASSERT_NO_FATAL_FAILURE(link.connectOnPty()); }

    SymbolMgr symbols;
    K5PageLink link;
    // This reference and the next one point into the link, which therefore has to be declared
    // before them.
    ConnectionPersona& persona = link.k5.persona;
    std::unique_ptr<STDataMgrFacade>& manager = link.manager;
    StaticViewersController controller{nullptr, "Engine"};
    TempDir dir;
    wxString folder;
    wxFrame* frame = nullptr;
    ConfigletPanel* panel = nullptr;
};
}

TEST_F(ConfigletPanelEndToEndTest, StagedOfflineTheNextOnlineSendWritesJustTheCellsThatDiffer)
{
    // The fan byte equals the ECU's; h1 gives four of its six cells.
    const std::string fan = wxString::Format("%02X", kEcuFanOn).ToStdString();
    TempDir::writeText(folder + "sport.quorcfg", "idleRpm=2F\nfanOn=" + fan + "\nh[1]=01 02 03 04\n");
    panel = new ConfigletPanel(frame, folder, &symbols);
    controller.addViewer(panel);
    pickNamed(panel, "sport");
    // Commits while offline: nothing reaches the ECU, but the cells stay pending and are picked up
    // by the send after the connection.
    controller.send();
    EXPECT_TRUE(persona.megatune().writes().empty());

    ASSERT_NO_FATAL_FAILURE(connect());
    // Connecting alone must not write the pending cells; that takes another send.
    EXPECT_TRUE(persona.megatune().writes().empty());
    // Begun after the first send, so the one request counted is that of the second.
    LogCapture log;
    controller.send();
    EXPECT_EQ(log.count("ConfigletPanel::requestWriteData()"), 1u);
    // Five writes are expected, but stopping at the fifth would hide a sixth. The extra 300 ms
    // give a surplus write time to arrive before the list is compared.
    ASSERT_TRUE(EventPump::until([&] { return persona.megatune().writes().size() >= 5; }, 10000));
    EventPump::forMs(300);
    std::vector<std::pair<int, int>> written;
    for (const MegatunePersona::Write& write : persona.megatune().writes())
    {
        EXPECT_EQ(write.pageNo, 2);
        written.emplace_back(write.offset, write.value);
    }
    // idleRpm lies at offset 10 and the four given cells of h1 at 20 to 23. The fan byte at 11
    // already holds its value, and the cells at 24 and 25 are not in the file, so none of the
    // three is sent.
    const std::vector<std::pair<int, int>> expected = {{10, 0x2F}, {20, 1}, {21, 2}, {22, 3}, {23, 4}};
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(manager->getChangedCells().empty());
    // The panel still records all it staged, the unsent fan byte included: 1 + 1 + 4 = 6.
    EXPECT_EQ(panel->getCells().size(), 6u);

    // The ECU now holds the configlet: taking it back changes nothing, and sends nothing more.
    pickNamed(panel, "default");
    EXPECT_DOUBLE_EQ(double(manager->getValue(*symbols.find("idleRpm"), 0, 0)), 0x2F);
    controller.send();
    EventPump::forMs(300);
    // Still the same five writes after the wait: neither the return to the default nor the send
    // that follows it adds one.
    EXPECT_EQ(persona.megatune().writes().size(), expected.size());
}
