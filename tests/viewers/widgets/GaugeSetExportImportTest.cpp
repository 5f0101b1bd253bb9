/*
 * Takes gauge sets through export to XML and import into a group store, and checks the text, the
 * database rows and the gauges shown. Export writes an array of records last first; import reads
 * the text in document order, stores the gauges in the group of the carrier it is given, inside
 * one transaction, and shows them there. The fixture installs a store that counts transactions,
 * puts gauge 1 into "Race" and shows that group before a test body runs. New rows therefore start
 * at id 2, and the expected row dumps depend on that first gauge.
 */
#include "viewers/widgets/GaugeSetIO.h"

#include "foundation/common/GroupManagerException.h"
#include "viewers/widgets/GaugeCarrierFrame.h"
#include "viewers/widgets/GaugeCarrierPanel.h"
#include "viewers/widgets/GaugePropertiesArray.h"

#include "GaugeGroupStoreFixture.h"

#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/regex.h>
#include <wx/tokenzr.h>
#include <wx/wxsqlite3.h>

#include <cstdlib>
#include <fstream>

namespace
{
// Fills the eight attributes that a set carries and leaves the other fields at their defaults. The
// name is decoded as UTF-8, so a test can pass letters outside ASCII as bytes.
GaugeProperties record(int type, const char* name, const char* descriptor, const char* theme, int x, int y,
                       int width, int height)
{
    GaugeProperties properties;
    properties.type = type;
    properties.name = wxString::FromUTF8(name);
    properties.descriptor = descriptor;
    properties.theme = theme;
    properties.x = x;
    properties.y = y;
    properties.width = width;
    properties.height = height;
    return properties;
}

// Counts the store's transactions and can refuse an insert, as a failing disk would.
class CountingStore : public GaugeGroupManagerSQL
{
public:
    using GaugeGroupManagerSQL::GaugeGroupManagerSQL;
    // The count goes up before the base class is called, so it tells how often a transaction was
    // asked for, even if the call then throws.
    void beginTransaction() override
    {
        ++begun;
        GaugeGroupManagerSQL::beginTransaction();
    }
    void commitTransaction() override
    {
        ++committed;
        GaugeGroupManagerSQL::commitTransaction();
    }
    void rollbackTransaction() override
    {
        ++rolledBack;
        GaugeGroupManagerSQL::rollbackTransaction();
    }
    int begun = 0;
    int committed = 0;
    int rolledBack = 0;
};

// The gauge set's lines with the export time taken out, so that the rest compares exactly.
std::vector<wxString> linesWithoutTime(const wxString& text, wxString* time = nullptr)
{
    // The part in round brackets catches the time alone, which is handed out through the pointer
    // when the caller gives one.
    wxRegEx stamp("exporting_time=\"([^\"]*)\"");
    std::vector<wxString> lines;
    // Empty lines between others are kept, so a stray blank line in the export breaks the
    // comparison. The newline at the very end adds no extra entry.
    for (wxString line : wxStringTokenize(text, "\n", wxTOKEN_RET_EMPTY))
    {
        if (stamp.Matches(line))
        {
            if (time != nullptr)
                *time = stamp.GetMatch(line, 1);
            // The placeholder must be the same as the one at the end of kRoot.
            stamp.Replace(&line, "exporting_time=\"T\"");
        }
        lines.push_back(line);
    }
    return lines;
}

// Stops before the closing bracket, so a test can add ">" for a root with gauges or "/>" for an
// empty one.
const char* const kRoot = "<GaugeSet program=\"QuorTune 2011.05.27\" ver_major=\"0\" ver_minor=\"20\" "
                          "ver_build=\"46\" exporting_time=\"T\"";

// "Race" shown docked with gauge 1; the set goes into its window.
class GaugeSetImportTest : public GroupStore::Fixture
{
protected:
    GaugeSetImportTest()
    {
        install(std::make_unique<CountingStore>(docking, nullptr, &description, nullptr));
        // Group 1 is "Race"; the tests that use "Street" find its gauges under group 2.
        gaugesSql("INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES "
                  "(1, 'rpm', 'Digital', 0, 0, 100, 60, 'defaultdesc', 'Gold', 1);");
        open();
    }
    // The tests pass this group's carrier to the import and count gauge 1 among the widgets built,
    // so the group has to be on show first. A failure here keeps the test body from running.
    void SetUp() override { ASSERT_EQ(manager->showGroup("Race", false), 1); }
    // The cast holds because the constructor installed a CountingStore; a test that installs
    // another kind of store must not call this.
    CountingStore& store() { return static_cast<CountingStore&>(*manager); }
    bool import(const wxString& text) { return GaugeSetIO::importGaugeSet(text, manager.get(), carrier("Race")); }
    // Gives one line per gauge with the columns joined by '|'. Sorting by id makes the dump show
    // the order in which the gauges were stored.
    std::string rows() const
    {
        return gaugesSql("SELECT id, name, type, x, y, width, height, descriptor, theme, group_id FROM gauges "
                         "ORDER BY id;");
    }
};

using GaugeSetExportTest = GaugeSetImportTest;
} // namespace

TEST_F(GaugeSetExportTest, RecordsAreWrittenLastFirstWithTheirEightAttributesUnderTheProgramsRoot)
{
    GaugePropertiesArray gauges;
    GaugeProperties first = record(1, "rpm", "defaultdesc", "Gold", 10, 20, 100, 60);
    // What the set does not carry.
    first.id = 12;
    first.windowId = 777;
    first.groupName = "Race";
    first.extra = 5;
    first.hotkey = "F2";
    first.properties["showBorder"] = false;
    gauges.Add(first);
    gauges.Add(record(4, "a&b <\"c\">", "", "", -5, 0, 200, 50));
    gauges.Add(record(51, "veTableMap", "1", "Dark", 0, 0, 300, 100));
    const wxDateTime before = wxDateTime::Now();
    wxString time;
    const std::vector<wxString> lines = linesWithoutTime(GaugeSetIO::exportGaugeSet(gauges), &time);
    const wxDateTime after = wxDateTime::Now();
    // The last record added comes first. Empty descriptors and themes are still written, a
    // negative position keeps its sign, and the markup characters in the name become entities.
    // None of the fields set above as not carried may turn up here.
    const std::vector<wxString> expected = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        wxString(kRoot) + ">",
        " <Gauge type=\"table3dhwa\" name=\"veTableMap\" descriptor=\"1\" theme=\"Dark\" x=\"0\" y=\"0\" width=\"300\" "
        "height=\"100\"/>",
        " <Gauge type=\"Flag\" name=\"a&amp;b &lt;&quot;c&quot;&gt;\" descriptor=\"\" theme=\"\" x=\"-5\" y=\"0\" "
        "width=\"200\" height=\"50\"/>",
        " <Gauge type=\"Digital\" name=\"rpm\" descriptor=\"defaultdesc\" theme=\"Gold\" x=\"10\" y=\"20\" "
        "width=\"100\" height=\"60\"/>",
        "</GaugeSet>",
    };
    EXPECT_EQ(lines, expected);

    // The local clock at the export, to the second.
    wxDateTime stamp;
    wxString::const_iterator end;
    ASSERT_TRUE(stamp.ParseFormat(time, "%Y-%m-%d %H:%M:%S", &end)) << time;
    // The format has to use up the whole text, so anything after the seconds fails.
    EXPECT_TRUE(end == time.end());
    // The stamp holds whole seconds, so the lower bound drops its milliseconds. An export at
    // 12:00:05.700 is stamped 12:00:05, which would otherwise lie before the moment the test
    // noted.
    EXPECT_GE(stamp, wxDateTime(before).SetMillisecond(0));
    EXPECT_LE(stamp, after);
}

TEST_F(GaugeSetExportTest, EmptyListsAndUnknownTypesStillGiveAGaugeSet)
{
    // Without gauges the root closes itself, leaving two lines in place of a start and an end tag.
    EXPECT_EQ(linesWithoutTime(GaugeSetIO::exportGaugeSet(GaugePropertiesArray())),
              (std::vector<wxString>{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", wxString(kRoot) + "/>"}));

    GaugePropertiesArray unknown;
    unknown.Add(record(33, "rpm", "", "", 0, 0, 1, 1));
    const std::vector<wxString> lines = linesWithoutTime(GaugeSetIO::exportGaugeSet(unknown));
    // The declaration, the root, the gauge and the end tag. Type 33 has no name, so the gauge is
    // written with an empty type and not dropped.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[2].StartsWith(" <Gauge type=\"\" name=\"rpm\"")) << lines[2];
}

TEST_F(GaugeSetExportTest, TheFileIsWholeUtf8WithoutAMarkAndReplacesAnOldOne)
{
    GaugePropertiesArray gauges;
    // The name holds a two-byte and a three-byte UTF-8 character, so a file written in a one-byte
    // encoding would not match.
    gauges.Add(record(2, "\xC3\xB6l \xE2\x82\xAC", "", "", 1, 2, 3, 4));
    const wxString path = dir.file("set.xml");
    // The old content is much longer than the new set, so writing over it without cutting the file
    // short would leave a tail of x's.
    TempDir::writeText(path, std::string(5000, 'x'));
    ASSERT_TRUE(GaugeSetIO::exportGaugeSetFile(gauges, path));

    std::ifstream in(std::string(path.utf8_str()), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u) << "no byte-order mark first";
    EXPECT_NE(bytes.find("name=\"\xC3\xB6l \xE2\x82\xAC\""), std::string::npos);
    // The search starts at the last '>', past the x attributes of the gauge, so an x found there
    // can come only from the old content.
    EXPECT_EQ(bytes.find('x', bytes.rfind('>')), std::string::npos) << "nothing of the old file is left";
    // A separate parser confirms that the file is well-formed. The test needs xmllint on the
    // machine, since a command that cannot be run also gives a result other than 0.
    const std::string check = "xmllint --noout '" + std::string(path.utf8_str()) + "' 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0);
    // Nothing beside it is left over.
    wxArrayString left;
    // The pattern also catches names that continue after "set.xml", such as a temporary or backup
    // copy next to the target.
    wxDir::GetAllFiles(dir.path(), &left, "set.xml*", wxDIR_FILES);
    EXPECT_EQ(left.GetCount(), 1u);
}

TEST_F(GaugeSetExportTest, AFileThatCannotBeWrittenIsReportedAsNotWritten)
{
    GaugePropertiesArray gauges;
    gauges.Add(record(2, "rpm", "", "", 1, 2, 3, 4));
    // The folders do not exist. The export answers false and does not create them.
    const wxString path = dir.file("no/such/folder/set.xml");
    EXPECT_FALSE(GaugeSetIO::exportGaugeSetFile(gauges, path));
    EXPECT_FALSE(wxFileExists(path));
}

TEST_F(GaugeSetImportTest, AnExportedSetComesBackInDocumentOrderBesideTheGroupsGauges)
{
    GaugePropertiesArray gauges;
    gauges.Add(record(1, "map", "defaultdesc", "Gold", 10, 20, 100, 60));
    gauges.Add(record(4, "isRunning", "", "", 200, 0, 200, 50));
    gauges.Add(record(51, "veTableMap", "1", "Dark", 0, 100, 300, 100));
    // Export turns the array round and import keeps the order of the text, so the gauge added last
    // gets the lowest new id: "veTableMap" becomes 2 and "map" becomes 4.
    ASSERT_TRUE(import(GaugeSetIO::exportGaugeSet(gauges)));
    // The third record first; every kind of table comes back as the 2-D table.
    EXPECT_EQ(rows(), "1|rpm|Digital|0|0|100|60|defaultdesc|Gold|1\n"
                      "2|veTableMap|table|0|100|300|100|1|Dark|1\n"
                      "3|isRunning|Flag|200|0|200|50|||1\n"
                      "4|map|Digital|10|20|100|60|defaultdesc|Gold|1\n");
    ASSERT_EQ(widgets.built.size(), 4u) << "the group's own gauge, then the three";
    // Type 51 was exported as "table3dhwa" but is stored as "table", which is type 6. Index 0 is
    // the gauge that was already in the group.
    EXPECT_EQ(widgets.built[1].type, 6);
    EXPECT_EQ(widgets.built[1].id, 2);
    EXPECT_EQ(widgets.built[3].name, "map");
    EXPECT_EQ(shown("Race").size(), 4u) << "shown in the group's window";
    // One transaction covers the three gauges; there is none for each insert.
    EXPECT_EQ(store().begun, 1);
    EXPECT_EQ(store().committed, 1);
    // The log names both types of the same gauge: the one read from the text here, and the one it
    // is built as in the next check.
    EXPECT_TRUE(log.contains("import: gtype=table3dhwa"));
    EXPECT_TRUE(log.contains("importing gauge: table"));
    EXPECT_TRUE(log.contains("import: gtype=Flag"));
    EXPECT_TRUE(log.contains("importing gauge: Digital"));
}

TEST_F(GaugeSetImportTest, NumbersAreReadAsTheirLeadingDigitsAndHeldToTheIntRange)
{
    // Reading stops at the first character that does not fit: "12px" gives 12, "3.9" gives 3, and
    // "abc" or a lone "-" gives 0. Values outside the range go to its nearest end, so 2147483648
    // is stored as 2147483647. Leading zeros do not count as overflow: the long run of them before
    // 42 still gives 42.
    const struct
    {
        const char* attributes;
        const char* stored; // x|y|width|height
    } cases[] = {
        // No size is a size of 0, not the type's default.
        {"x=\"5\" y=\"6\"", "5|6|0|0"},
        {"", "0|0|0|0"},
        {"x=\"12px\" y=\"abc\" width=\"-7\" height=\"+8\"", "12|0|-7|8"},
        {"x=\" 3\" y=\"3.9\" width=\"\" height=\"-\"", "3|3|0|0"},
        {"x=\"99999999999\" y=\"-99999999999\" width=\"2147483647\" height=\"-2147483648\"",
         "2147483647|-2147483648|2147483647|-2147483648"},
        {"x=\"000000000000000000000000042\" y=\"2147483648\"", "42|2147483647|0|0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        ASSERT_TRUE(import(wxString("<GaugeSet><Gauge type=\"Text\" name=\"tps\" ") + c.attributes + "/></GaugeSet>"));
        // The cases add to the same table without clearing it, so the row of the current case is
        // the one with the highest id.
        EXPECT_EQ(gaugesSql("SELECT x, y, width, height FROM gauges WHERE id = (SELECT max(id) FROM gauges);"),
                  std::string(c.stored) + "\n");
    }
}

TEST_F(GaugeSetImportTest, WhatIsNoGaugeSetIsRefusedAndStoresNothing)
{
    // The root's name has to match whole and in case, and the text has to be one complete
    // document: a missing end tag or a second root is refused. A declaration, attributes on the
    // root and a leading byte-order mark are accepted.
    const struct
    {
        const char* text;
        bool gaugeSet;
    } cases[] = {
        {"<GaugeSet/>", true},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GaugeSet a=\"1\">\n <Gauge/>\n</GaugeSet>\n", true},
        {"\xEF\xBB\xBF<GaugeSet/>", true},
        {"<gaugeset><Gauge type=\"Text\"/></gaugeset>", false},
        {"<GAUGESET/>", false},
        {"<GaugeSets/>", false},
        {"<Gauge type=\"Text\"/>", false},
        {"<GaugeSet><Gauge type=\"Text\"/>", false},
        {"GaugeSet", false},
        {"", false},
        {"<GaugeSet/><GaugeSet/>", false},
        // The toolkit reads this as one value past U+10FFFF, which has no UTF-8 form.
        {"\xF4\xB8\x9E\x8A<GaugeSet/>", false},
    };
    // Drops what the set-up may have reported, so the check at the end sees just the messages of
    // these texts.
    userLog.m_lines.clear();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const wxString text = wxString::FromUTF8(c.text);
        EXPECT_EQ(GaugeSetIO::isGaugeSet(text), c.gaugeSet);
        // Texts that do qualify are only asked about and not imported, which keeps the row and
        // transaction checks below valid for the whole table.
        if (!c.gaugeSet)
        {
            EXPECT_FALSE(import(text));
        }
    }
    EXPECT_EQ(rows(), "1|rpm|Digital|0|0|100|60|defaultdesc|Gold|1\n");
    // A refusal comes before a transaction is begun, so there is nothing to roll back.
    EXPECT_EQ(store().begun, 0);
    EXPECT_TRUE(userLog.m_lines.empty()) << "a refused text is an answer, not a report";
}

TEST_F(GaugeSetImportTest, ACarrierOfNoGroupTakesNothing)
{
    const wxString set = "<GaugeSet><Gauge type=\"Text\" name=\"tps\"/></GaugeSet>";
    // Made directly and not through the manager, so the panel belongs to no group and the import
    // has nowhere to store the gauges.
    auto* panel = new GaugeCarrierPanel(docking, &context, wxID_ANY, "loose");
    EXPECT_FALSE(GaugeSetIO::importGaugeSet(set, manager.get(), panel));
    // A null manager and a null carrier get the same answer, false, also before a transaction is
    // begun.
    EXPECT_FALSE(GaugeSetIO::importGaugeSet(set, nullptr, carrier("Race")));
    EXPECT_FALSE(GaugeSetIO::importGaugeSet(set, manager.get(), nullptr));
    EXPECT_EQ(store().begun, 0);
    EXPECT_EQ(rows(), "1|rpm|Digital|0|0|100|60|defaultdesc|Gold|1\n");
    EXPECT_TRUE(panel->getIDtoControls().empty());
    // A wxWidgets window is taken down with Destroy() and not with delete.
    panel->Destroy();
}

TEST_F(GaugeSetImportTest, AnEmptySetIsAnEmptyTransactionAndAnUnknownTypeIsSkipped)
{
    // The program name and version on the root do not decide whether a set is accepted.
    ASSERT_TRUE(import("<GaugeSet program=\"QuorTune 1999.01.01\" ver_major=\"9\"/>"));
    EXPECT_EQ(store().begun, 1);
    EXPECT_EQ(store().committed, 1);
    EXPECT_EQ(rows(), "1|rpm|Digital|0|0|100|60|defaultdesc|Gold|1\n");

    // Any element name is a gauge; a type nobody builds is left out with a line of its own.
    ASSERT_TRUE(import("<GaugeSet><Clock type=\"Sundial\" name=\"sun\"/><!-- note --><Gauge name=\"bare\"/>"
                       "<Gauge type=\"Compass\" name=\"course\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/></GaugeSet>"));
    // The unknown type, the XML comment and the gauge without a type leave no row and use up no
    // id, so the compass gets 2. They do not undo the gauge that can be built either: this import
    // commits as well.
    EXPECT_EQ(rows(), "1|rpm|Digital|0|0|100|60|defaultdesc|Gold|1\n2|course|Compass|1|2|3|4|||1\n");
    EXPECT_TRUE(log.contains("import: gtype=Sundial"));
    EXPECT_TRUE(log.contains("import: unknown gauge type skipped: Sundial"));
    EXPECT_TRUE(log.contains("import: gtype="));
    EXPECT_EQ(store().committed, 2);
}

TEST_F(GaugeSetImportTest, AFailingInsertRollsTheImportBackAndGoesOn)
{
    // Makes the database refuse one name, so the failure comes on the second insert, when the
    // first gauge is already in the open transaction.
    gaugesSql("CREATE TRIGGER refuse BEFORE INSERT ON gauges WHEN NEW.name = 'bad' "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // The exception still reaches the caller after the rollback; it is not turned into a false
    // result.
    EXPECT_THROW(import("<GaugeSet><Gauge type=\"Text\" name=\"good\"/><Gauge type=\"Text\" name=\"bad\"/>"
                        "</GaugeSet>"),
                 wxSQLite3Exception);
    EXPECT_EQ(store().rolledBack, 1);
    EXPECT_EQ(store().committed, 0);
    EXPECT_EQ(rows(), "1|rpm|Digital|0|0|100|60|defaultdesc|Gold|1\n") << "the first gauge went with it";
    // The connection is free again: the next import is stored.
    ASSERT_TRUE(import("<GaugeSet><Gauge type=\"Text\" name=\"good\"/></GaugeSet>"));
    // Id 2 is free again because the rollback removed the earlier "good".
    EXPECT_EQ(gaugesSql("SELECT name FROM gauges WHERE id = 2;"), "good\n");
}

TEST_F(GaugeSetImportTest, FilesAreReadAsUtf8OrByTheirMark)
{
    const struct
    {
        const char* bytes;
        const char* stored;
    } cases[] = {
        {"<GaugeSet><Gauge type=\"Text\" name=\"\xC3\xB6l\"/></GaugeSet>", "\xC3\xB6l"},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><GaugeSet><Gauge type=\"Text\" name=\"marked\"/>"
         "</GaugeSet>",
         "marked"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        const wxString path = dir.file("in.xml");
        TempDir::writeText(path, c.bytes);
        ASSERT_TRUE(GaugeSetIO::importGaugeSetFile(path, manager.get(), carrier("Race")));
        EXPECT_EQ(gaugesSql("SELECT name FROM gauges WHERE id = (SELECT max(id) FROM gauges);"),
                  std::string(c.stored) + "\n");
    }
    // A missing file and an empty one both answer false and store nothing. The final count of 3 is
    // gauge 1 and the two cases above.
    EXPECT_FALSE(GaugeSetIO::importGaugeSetFile(dir.file("missing.xml"), manager.get(), carrier("Race")));
    const wxString empty = dir.file("empty.xml");
    TempDir::writeText(empty, "");
    EXPECT_FALSE(GaugeSetIO::importGaugeSetFile(empty, manager.get(), carrier("Race")));
    EXPECT_EQ(gaugesSql("SELECT count(*) FROM gauges;"), "3\n");
}

TEST_F(GaugeSetImportTest, AnExportedFileImportsIntoAnotherGroupAsItWasWritten)
{
    ASSERT_EQ(manager->showGroup("Street", false), 1);
    GaugePropertiesArray gauges;
    gauges.Add(record(13, "rpm", "1", "Dark", 4, 5, 50, 400));
    gauges.Add(record(5, "tps", "defaultdesc", "Gold", 60, 5, 300, 100));
    const wxString path = dir.file("street.xml");
    ASSERT_TRUE(GaugeSetIO::exportGaugeSetFile(gauges, path));
    ASSERT_TRUE(GaugeSetIO::importGaugeSetFile(path, manager.get(), carrier("Street")));
    // The set names no group, so the carrier decides: the rows go to group 2 although "Race" is on
    // show too. The order is turned round once, by the export, which puts "tps" first.
    EXPECT_EQ(gaugesSql("SELECT name, type, x, y, width, height, descriptor, theme FROM gauges WHERE group_id = 2 "
                        "ORDER BY id;"),
              "tps|ArcBar|60|5|300|100|defaultdesc|Gold\nrpm|ColumnsGauge|4|5|50|400|1|Dark\n");
}

TEST_F(GaugeSetImportTest, IntoAFloatingGaugesFrameEachGaugeGetsAFrameOfItsOwn)
{
    // Written before the group is shown, since showGroup() makes the carriers. With this value the
    // gauge of "Street" comes up in a GaugeCarrierFrame, which the cast below confirms.
    SettingsDir::settings()->write("/environment/gauge_groups_float_behav", 0L);
    gaugesSql("INSERT INTO gauges (id, name, type, x, y, width, height, group_id) VALUES "
              "(2, 'tps', 'Digital', 30, 40, 100, 60, 2);");
    ASSERT_EQ(manager->showGroup("Street", false), 1);
    const std::vector<GaugeCarrierBase*>* carriers = manager->getGroupCarriers("Street");
    ASSERT_NE(carriers, nullptr);
    ASSERT_EQ(carriers->size(), 1u);
    auto* floating = dynamic_cast<GaugeCarrierFrame*>(carriers->front());
    ASSERT_NE(floating, nullptr);

    ASSERT_TRUE(GaugeSetIO::importGaugeSet("<GaugeSet><Gauge type=\"Text\" name=\"map\" x=\"300\" y=\"200\" "
                                           "width=\"80\" height=\"50\"/></GaugeSet>",
                                           manager.get(), floating));
    EXPECT_EQ(gaugesSql("SELECT name, type, x, y, width, height, group_id FROM gauges WHERE id = 3;"),
              "map|Text|300|200|80|50|2\n");
    // Asked for again because the import changes the group's carriers; the frame it adds stands
    // last.
    carriers = manager->getGroupCarriers("Street");
    ASSERT_EQ(carriers->size(), 2u) << "a frame of its own, not the one it was dropped on";
    auto* added = dynamic_cast<GaugeCarrierFrame*>(carriers->back());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->getIDtoControls().size(), 1u);
    // The frame that was passed in tells the import which group to use and keeps its single gauge.
    EXPECT_EQ(floating->getIDtoControls().size(), 1u);
}
