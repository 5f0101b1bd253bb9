/*
 * Checks the colour settings of the trigger-log graph in both directions: what a save writes to
 * XML, what a load takes from it, and what the defaults restore. The tables are static and shared
 * by all tests, so each test starts by setting the defaults. Saved files are examined with
 * xmllint, a separate program, so that a mistake shared by save and load cannot hide itself. Files
 * to be loaded are written as plain text into a temporary directory.
 */
#include "viewers/triggerlog/TriggerLogGraphColors.h"

#include "support/CommandOutput.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace
{
using Colors = TriggerLogGraphColors;

// What an independent reader finds in the file.
std::string xpath(const wxString& file, const std::string& expression)
{
    // The expression stands in double quotes for the shell, so it may use only single quotes
    // inside. Error output is joined in, so a failed query shows its message in the comparison
    // instead of an empty text.
    return commandOutput("xmllint --xpath \"" + expression + "\" '" + std::string(file.utf8_str()) + "' 2>&1");
}

// Leaves out the alpha value, so tests that depend on it check Alpha() themselves. A colour that
// could not be read becomes "unset" and cannot be mistaken for black.
wxString hex(const wxColour& colour)
{
    return colour.IsOk() ? wxString::Format("#%02x%02x%02x", colour.Red(), colour.Green(), colour.Blue())
                         : wxString("unset");
}

class TriggerLogGraphColorsTest : public ::testing::Test
{
protected:
    // The tables outlive a test, so without this a changed name or offset would leak into the next
    // one.
    void SetUp() override { Colors::setDefaults(); }
    // A settings file with these children of the root.
    wxString colorsFile(const std::string& children, const std::string& root = "colors")
    {
        const wxString path = dir.file("graphcolors.xml");
        TempDir::writeText(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">" + children + "</" +
                                     root + ">\n");
        return path;
    }

    TempDir dir;
};
} // namespace

TEST_F(TriggerLogGraphColorsTest, DefaultsAreWrittenInListOrderWithoutTheSpecialFrames)
{
    const wxString path = dir.file("graphcolors.xml");
    ASSERT_TRUE(Colors::save(path));

    EXPECT_EQ(xpath(path, "string(/colors/comment())"), "QuorTune TriggerLogGraph color settings");
    EXPECT_EQ(xpath(path, "name(/colors/*[1])"), "background");
    EXPECT_EQ(xpath(path, "string(/colors/background)"), "#e7dabe");
    EXPECT_EQ(xpath(path, "name(/colors/*[2])"), "scope");
    EXPECT_EQ(xpath(path, "string(/colors/scope)"), "#84c2fb");
    EXPECT_EQ(xpath(path, "name(/colors/*[3])"), "textcolor");
    EXPECT_EQ(xpath(path, "string(/colors/textcolor)"), "#000000");
    // Background, scope and text colour plus 15 events make 18 children.
    EXPECT_EQ(xpath(path, "count(/colors/*)"), "18");
    EXPECT_EQ(xpath(path, "count(/colors/event)"), "15");
    // Counts the events whose offset is anything but 0, so a result of "0" covers all of them in
    // one query.
    EXPECT_EQ(xpath(path, "count(/colors/event[@voffset!='0'])"), "0");
    // XPath counts from 1, and so do the ids here: the event at position i must carry id i, which
    // fixes the order as well.
    for (int i = 1; i <= 15; ++i)
        EXPECT_EQ(xpath(path, "string(/colors/event[" + std::to_string(i) + "]/@id)"), std::to_string(i));
    EXPECT_EQ(xpath(path, "count(/colors/event[@id='16' or @id='32' or @id='64'])"), "0");
    EXPECT_EQ(xpath(path, "string(/colors/event[1]/@name)"), "Primary trigger");
    EXPECT_EQ(xpath(path, "string(/colors/event[1])"), "#133ac1");
    EXPECT_EQ(xpath(path, "string(/colors/event[15]/@name)"), "trigger Nr.15");
    EXPECT_EQ(xpath(path, "string(/colors/event[15])"), "#4b2258");
    // The attributes in their order.
    EXPECT_NE(TempDir::readText(path).find("<event id=\"8\" name=\"Spark Event\" voffset=\"0\">#ff00ff</event>"),
              std::string::npos);

    // The special frames keep their look in memory.
    EXPECT_EQ(Colors::eventNames.at(64), "data+timestamp");
    // Id 32 has a fully transparent colour in memory, though no event with that id is written.
    EXPECT_EQ(Colors::eventColors.at(32).Alpha(), 0);
    // The list of ids holds only the 15 that are saved; names also exist for 16, 32 and 64, which
    // makes 18 of them.
    EXPECT_EQ(Colors::eventIds.size(), 15u);
}

TEST_F(TriggerLogGraphColorsTest, LoadOverlaysOnlyWhatTheFileNames)
{
    // Each row: the root's children, then what the tables hold for id 4 and the background.
    struct Case
    {
        const char* what;
        std::string children;
        wxString background;
        wxString name4;
        wxString colour4;
        double offset4;
    } cases[] = {
        {"no children", "", "#e7dabe", "trigger Nr.4", "#00ff00", 0},
        {"comments and other names", "<!-- x --><Background>#010203</Background><Event id=\"4\">#010101</Event>",
         "#e7dabe", "trigger Nr.4", "#00ff00", 0},
        {"later wins", "<background>#010203</background><background>#a0b0c0</background>", "#a0b0c0",
         "trigger Nr.4", "#00ff00", 0},
        {"no colour text", "<background>grey-ish</background>", "unset", "trigger Nr.4", "#00ff00", 0},
        {"no name", "<event id=\"4\" voffset=\"3\">#102030</event>", "#e7dabe", "trigger Nr.4", "#102030", 3},
        {"empty name", "<event id=\"4\" name=\"\">#102030</event>", "#e7dabe", "", "#102030", 0},
        {"bad offset", "<event id=\"4\" name=\"A\" voffset=\"up\">#102030</event>", "#e7dabe", "A", "#102030", 0},
        {"fraction", "<event id=\"4\" name=\"A\" voffset=\"12.6\">#102030</event>", "#e7dabe", "A", "#102030", 12.6},
        {"no offset keeps it", "<event id=\"4\" voffset=\"-7\"/><event id=\"4\" name=\"B\">#102030</event>",
         "#e7dabe", "B", "#102030", -7},
        {"bad colour", "<event id=\"4\" name=\"A\">nope</event>", "#e7dabe", "A", "unset", 0},
        {"no id", "<event name=\"A\">#102030</event>", "#e7dabe", "trigger Nr.4", "#00ff00", 0},
        {"id -1", "<event id=\"-1\" name=\"A\">#102030</event>", "#e7dabe", "trigger Nr.4", "#00ff00", 0},
        {"id no number", "<event id=\"4x\" name=\"A\">#102030</event>", "#e7dabe", "trigger Nr.4", "#00ff00", 0},
    };
    // Shows that a load replaces only what is given. In "no offset keeps it" the first event sets
    // -7; the second has no voffset, so -7 stays while its name and colour are taken. A missing
    // name keeps the old one, an empty name replaces it, and an unreadable colour leaves the entry
    // unset.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Needed in every pass, since a load lays its values over the tables and would keep those
        // of the row before.
        Colors::setDefaults();
        Colors::load(colorsFile(c.children));
        EXPECT_EQ(hex(Colors::backgroundColor), c.background);
        EXPECT_EQ(Colors::eventNames.at(4), c.name4);
        EXPECT_EQ(hex(Colors::eventColors.at(4)), c.colour4);
        EXPECT_DOUBLE_EQ(Colors::eventOffsets.at(4), c.offset4);
        // Both sizes stay as they were: an event without a usable id must not add an entry.
        EXPECT_EQ(Colors::eventIds.size(), 15u);
        EXPECT_EQ(Colors::eventNames.size(), 18u);
    }
}

TEST_F(TriggerLogGraphColorsTest, UnreadableFilesChangeNothing)
{
    // A value that differs from the default shows that a failed load does not reset the tables
    // either.
    Colors::eventNames[4] = "mine";
    const std::pair<const char*, wxString> files[] = {
        {"missing", dir.file("none.xml")},
        {"other root", colorsFile("<background>#010203</background>", "colours")},
        {"root case", colorsFile("<background>#010203</background>", "Colors")},
    };
    for (const auto& [what, path] : files)
    {
        SCOPED_TRACE(what);
        Colors::load(path);
        EXPECT_EQ(hex(Colors::backgroundColor), "#e7dabe");
        EXPECT_EQ(Colors::eventNames.at(4), "mine");
    }
    const wxString broken = dir.file("broken.xml");
    // The closing tag is missing, so the text is not well-formed XML. The complete background
    // element in front of the error must not be applied.
    TempDir::writeText(broken, "<colors><background>#010203</background>");
    Colors::load(broken);
    EXPECT_EQ(hex(Colors::backgroundColor), "#e7dabe");
}

TEST_F(TriggerLogGraphColorsTest, AnUnlistedIdIsKeptUnsavedUntilTheDefaults)
{
    // Id 20 is not in the id list, yet the load stores its name, colour and offset.
    Colors::load(colorsFile("<event id=\"20\" name=\"Extra\" voffset=\"5\">#112233</event>"));
    EXPECT_EQ(Colors::eventNames.at(20), "Extra");
    EXPECT_EQ(hex(Colors::eventColors.at(20)), "#112233");
    EXPECT_DOUBLE_EQ(Colors::eventOffsets.at(20), 5);

    const wxString saved = dir.file("saved.xml");
    ASSERT_TRUE(Colors::save(saved));
    // The save goes by the listed ids, so the extra entry stays out and the count remains 15.
    EXPECT_EQ(xpath(saved, "count(/colors/event[@id='20'])"), "0");
    EXPECT_EQ(xpath(saved, "count(/colors/event)"), "15");

    // The defaults must empty the tables before filling them; merely writing over the known ids
    // would leave 20 behind.
    Colors::setDefaults();
    EXPECT_EQ(Colors::eventNames.count(20), 0u);
    EXPECT_EQ(Colors::eventColors.count(20), 0u);
    EXPECT_EQ(Colors::eventOffsets.count(20), 0u);
}

TEST_F(TriggerLogGraphColorsTest, ReadColoursAreOpaqueAndOffsetsRoundOnSave)
{
    Colors::load(colorsFile("<event id=\"1\" name=\"Crank\" voffset=\"12.6\">#133ac1</event>"
                            "<scope>#84c2fb</scope>"));
    // The file holds red, green and blue only, so a colour read from it gets full alpha, while the
    // default for this event has 180.
    EXPECT_EQ(Colors::eventColors.at(1).Alpha(), 255);
    EXPECT_EQ(Colors::scopeColor.Alpha(), 255);
    EXPECT_DOUBLE_EQ(Colors::eventOffsets.at(1), 12.6);

    const wxString saved = dir.file("saved.xml");
    ASSERT_TRUE(Colors::save(saved));
    // Rounding happens on the way to the file: the table still holds 12.6, the file gets 13, and a
    // later load brings back 13.
    EXPECT_EQ(xpath(saved, "string(/colors/event[@id='1']/@voffset)"), "13");
    EXPECT_EQ(xpath(saved, "string(/colors/event[@id='1']/@name)"), "Crank");

    // Read back, the file gives what was saved.
    Colors::setDefaults();
    // Back at the defaults first, so the values checked after the load can only come from the
    // file.
    EXPECT_EQ(Colors::eventColors.at(1).Alpha(), 180);
    EXPECT_EQ(Colors::scopeColor.Alpha(), 180);
    Colors::load(saved);
    EXPECT_EQ(Colors::eventNames.at(1), "Crank");
    EXPECT_DOUBLE_EQ(Colors::eventOffsets.at(1), 13);
}

TEST_F(TriggerLogGraphColorsTest, AFailedSaveSaysSoAndKeepsTablesAndFile)
{
    const wxString readOnly = dir.file("locked");
    ASSERT_EQ(::mkdir(readOnly.utf8_str(), 0755), 0);
    const wxString path = readOnly + "/graphcolors.xml";
    TempDir::writeText(path, "<colors/>");
    // Locks the directory, not the file in it. An overwrite in place could still succeed, so the
    // expected failure depends on the save having to create an entry in the directory.
    ASSERT_EQ(::chmod(readOnly.utf8_str(), 0555), 0);
    // A privileged user may write in spite of the mode bits; the locked case is then left out.
    const bool writable = ::access(readOnly.utf8_str(), W_OK) == 0;

    Colors::eventNames[3] = "cam";
    if (!writable)
    {
        EXPECT_FALSE(Colors::save(path));
        EXPECT_EQ(TempDir::readText(path), "<colors/>");
    }
    // A save does not create missing directories, it reports failure.
    EXPECT_FALSE(Colors::save(dir.file("no/such/dir/graphcolors.xml")));
    // Below a plain file nobody can write, whoever runs the test.
    TempDir::writeText(dir.file("plain"), "x");
    EXPECT_FALSE(Colors::save(dir.file("plain/graphcolors.xml")));
    // After all failed saves the tables still hold the changed name and the untouched defaults.
    EXPECT_EQ(Colors::eventNames.at(3), "cam");
    EXPECT_EQ(Colors::eventIds.size(), 15u);
    EXPECT_EQ(hex(Colors::backgroundColor), "#e7dabe");
    ::chmod(readOnly.utf8_str(), 0755);
}
