/*
 * Loads descriptions and firmware headers through MTConfigHelper from files laid out in a
 * temporary program tree, and checks what reaches the global MTConfigData or one owned by the
 * test. The fixture builds the global description and the config files for each test and registers
 * an event recorder as the listener. A typical test writes a file whose name carries a version,
 * parses for a firmware version, then checks the result, the symbols, the loaded flag and the
 * events. The result and the flag matter separately, because a failed load can leave older symbols
 * in place.
 */
#include "formats/description/MTConfigHelper.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "formats/lineparsers/ParserException.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <vector>

namespace
{
// Turns the two load events into words in order of arrival, so a test can compare a whole sequence
// with one expectation.
class EventRecorder : public wxEvtHandler
{
public:
    EventRecorder()
    {
        Bind(wxEVT_MTCONFIG_LOADED, [this](wxThreadEvent& e) { record("loaded", e); });
        Bind(wxEVT_MTCONFIG_NOT_FOUND, [this](wxThreadEvent& e) { record("not found", e); });
    }

    // Delivers what is waiting and returns the events since the previous call. Tests also call it
    // just to discard the notice of a preparatory load.
    std::vector<wxString> take()
    {
        // The notices are queued, not delivered at once; without this step the list could still be
        // empty. It needs a running wxApp object.
        wxTheApp->ProcessPendingEvents();
        std::vector<wxString> seen;
        // The swap hands the list over and leaves m_seen empty for the next call.
        seen.swap(m_seen);
        return seen;
    }

private:
    void record(const wxString& what, wxThreadEvent& event)
    {
        EXPECT_EQ(event.GetId(), -1);
        m_seen.push_back(what);
    }

    std::vector<wxString> m_seen;
};

// A program tree in a temporary directory with the global description and a listening
// main window stand-in.
class MTConfigHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(m_root.path());
        ConfigBase::registerConfigFiles();
        MTConfigData::createGlobal();
        MTConfigHelper::setEventHandler(&m_events);
    }

    void TearDown() override
    {
        // The recorder is a member of the fixture and dies with it, so the helper must let go of
        // the pointer first.
        MTConfigHelper::setEventHandler(nullptr);
        // One test installs a reader of its own; resetting it here keeps that from reaching the
        // next test.
        MTConfigHelper::setProjectParamsReader(nullptr);
        // One test has already destroyed the global description at this point, so a second call
        // has to be harmless.
        MTConfigData::destroyGlobal();
        ConfigBase::destroyConfigFiles();
    }

    static wxString dir(unsigned id) { return DirHelper::getDir(id, true); }

    // Creates the folder if needed and writes the file. The default text is a bare section header,
    // which is enough for a load to succeed.
    static void touch(const wxString& path, const std::string& text = "[MegaTune]\n")
    {
        DirHelper::makePath(wxFileName(path).GetPath());
        TempDir::writeText(path, text);
    }

    // Device 1 belongs to the quorTune-k5 file names that the tests write.
    static FirmwareInfo k5(const wxString& version)
    {
        FirmwareInfo info;
        info.setDevice(1);
        info.setVersionString(version);
        return info;
    }

    // Valid only while the global description exists, so not after destroyGlobal().
    static MTConfigData& global() { return *MTConfigData::getGlobal(); }

    TempDir m_root;
    EventRecorder m_events;
};
}

TEST_F(MTConfigHelperTest, LoadAddsTheVersionSymbolsAndAnnouncesItself)
{
    touch(dir(DirHelper::DIR_CONFIG) + "quorTune-k5-1.2.31.ini");
    EXPECT_TRUE(MTConfigHelper::parseMTConfigData(k5("1.2.31"), nullptr, true));
    SymbolMgr& table = global().getSymbolMgr();
    // The three parts of the firmware version become expressions in braces: 1.2.31 gives {1}, {2}
    // and {31}.
    const std::pair<const char*, const char*> expected[] = {{"fw_major", "{1}"}, {"fw_minor", "{2}"}, {"fw_build", "{31}"}};
    for (const auto& row : expected)
    {
        const Symbol* symbol = table.find(row.first);
        ASSERT_NE(symbol, nullptr) << row.first;
        EXPECT_EQ(symbol->m_expr, row.second);
        EXPECT_EQ(symbol->getLevel(), 0);
        EXPECT_EQ(table.getExprSymbols().count(row.first), 1u);
    }
    EXPECT_EQ(global().getVersion(), "1.2.31");
    EXPECT_TRUE(global().isLoaded());
    EXPECT_EQ(m_events.take(), std::vector<wxString>{"loaded"});

    // Loads again into the same description, this time passed explicitly. Symbols or graph nodes
    // left from the first load would push the counts above 3.
    EXPECT_TRUE(MTConfigHelper::parseMTConfigData(k5("1.2.31"), MTConfigData::getGlobal(), true));
    EXPECT_EQ(table.getSymbols().size(), 3u) << "a second load refills, it does not add";
    EXPECT_EQ(table.m_graph.getNodes().size(), 3u);
    EXPECT_EQ(MTConfigHelper::getSymbolNames().size(), 3u);
}

TEST_F(MTConfigHelperTest, OlderBuildIsUsedAndNamesTheDescriptionVersion)
{
    // Only build 30 is on disk for firmware build 31. The description then reports the version of
    // its file, 1.2.30, while fw_build keeps the number of the firmware, 31.
    touch(dir(DirHelper::DIR_CONFIG) + "quorTune-k5-1.2.30.ini");
    EXPECT_TRUE(MTConfigHelper::parseMTConfigData(k5("1.2.31")));
    EXPECT_EQ(global().getVersion(), "1.2.30");
    EXPECT_EQ(global().getSymbolMgr().find("fw_build")->m_expr, "{31}");
}

TEST_F(MTConfigHelperTest, WithoutNoticeTheLoadIsNotMarkedLoaded)
{
    touch(dir(DirHelper::DIR_CONFIG) + "quorTune-k5-1.2.31.ini");
    // The last argument switches off both the event and the loaded flag; the load itself still
    // succeeds.
    EXPECT_TRUE(MTConfigHelper::parseMTConfigData(k5("1.2.31"), nullptr, false));
    EXPECT_FALSE(global().isLoaded());
    EXPECT_TRUE(m_events.take().empty());
}

TEST_F(MTConfigHelperTest, MissingDescriptionKeepsTheOldOneAndTellsTheMainWindowOnce)
{
    touch(dir(DirHelper::DIR_CONFIG) + "quorTune-k5-1.2.31.ini");
    ASSERT_TRUE(MTConfigHelper::parseMTConfigData(k5("1.2.31")));
    m_events.take();

    // A file for 1.2.31 does not serve firmware 1.3.0. The old symbols and version remain but the
    // loaded flag drops, so the presence of symbols says nothing about success.
    EXPECT_FALSE(MTConfigHelper::parseMTConfigData(k5("1.3.0")));
    EXPECT_EQ(m_events.take(), std::vector<wxString>{"not found"});
    EXPECT_FALSE(global().isLoaded());
    EXPECT_NE(global().getSymbolMgr().find("fw_build"), nullptr);
    EXPECT_EQ(global().getVersion(), "1.2.31");

    MTConfigData own;
    // Both flags are raised first, so that the failed load can be seen to lower only the one of
    // its own target.
    own.setLoaded(true);
    global().setLoaded(true);
    EXPECT_FALSE(MTConfigHelper::parseMTConfigData(k5("1.3.0"), &own));
    EXPECT_TRUE(m_events.take().empty()) << "only the global description tells anybody";
    EXPECT_FALSE(own.isLoaded());
    EXPECT_TRUE(global().isLoaded());
}

TEST_F(MTConfigHelperTest, UnreadableDescriptionIsNotReportedAsLoaded)
{
    touch(dir(DirHelper::DIR_CONFIG) + "quorTune-k5-1.2.30.ini");
    ASSERT_TRUE(MTConfigHelper::parseMTConfigData(k5("1.2.30")));
    m_events.take();

    // Folders match the description pattern like files do; an exact match that cannot be read.
    ASSERT_TRUE(wxMkdir(dir(DirHelper::DIR_CONFIG) + "quorTune-k5-1.2.31.ini"));
    LogCapture log;
    // The exact version wins over the readable 1.2.30 file, and when reading it fails there is no
    // fallback to that older file.
    EXPECT_FALSE(MTConfigHelper::parseMTConfigData(k5("1.2.31")));
    EXPECT_TRUE(log.contains("MTConfigHelper::parseMTConfigData() cannot read: " + dir(DirHelper::DIR_CONFIG) +
                             "quorTune-k5-1.2.31.ini"));
    EXPECT_EQ(m_events.take(), std::vector<wxString>{"not found"});
    EXPECT_FALSE(global().isLoaded());
    EXPECT_EQ(global().getVersion(), "1.2.30") << "the previous description stays";
    EXPECT_EQ(global().getSymbolMgr().find("fw_build")->m_expr, "{30}");
}

TEST_F(MTConfigHelperTest, CommonParseReportsAFileItCannotRead)
{
    BoolHash defines;
    MTConfigData own;
    // The result is false, yet the three version symbols are in the table afterwards; callers must
    // go by the result.
    EXPECT_FALSE(MTConfigHelper::commonParse(defines, &own, "quorTune-k5-9.9.9.ini", FirmwareVersion(9, 9, 9)));
    EXPECT_EQ(own.getSymbolMgr().getSymbols().size(), 3u);
}

TEST_F(MTConfigHelperTest, SessionParametersBecomeDefinesOverTheOptions)
{
    ConfigFile* settings = getConfigFile(0);
    // Covers three kinds of stored value: "0" turns a define off even if the options had it on,
    // while "5" and the empty text both turn it on.
    settings->write("/sessions/params/PS2KEYBOARD", "0");
    settings->write("/sessions/params/LAUNCH", "5");
    settings->write("/sessions/params/ALS", "");
    // Moves the current path elsewhere, to see that the parse puts it back after reading the
    // session group.
    settings->setPath("/audio");
    BoolHash defines{{"PS2KEYBOARD", true}, {"A340E", true}};
    MTConfigData own;
    touch(dir(DirHelper::DIR_CONFIG) + "quorTune-k5-1.2.31.ini");
    EXPECT_TRUE(MTConfigHelper::commonParse(defines, &own, "quorTune-k5-1.2.31.ini", FirmwareVersion(1, 2, 31)));
    // The reader looks 12X12 up in the table it is given, which adds it as false.
    EXPECT_EQ(defines, (BoolHash{{"PS2KEYBOARD", false}, {"A340E", true}, {"LAUNCH", true}, {"ALS", true},
                                 {"12X12", false}}));
    EXPECT_EQ(settings->getPath(), "/audio");

    // An installed reader takes the place of the built-in one. It is handed the group path, and
    // LAUNCH and ALS no longer show up although they are still stored.
    MTConfigHelper::setProjectParamsReader([](BoolHash& d, const wxString& group) { d[group] = true; });
    BoolHash other;
    MTConfigHelper::commonParse(other, &own, "quorTune-k5-1.2.31.ini", FirmwareVersion(1, 2, 31));
    EXPECT_EQ(other, (BoolHash{{"/sessions/params/", true}, {"12X12", false}}));
}

TEST_F(MTConfigHelperTest, CalculatedSymbolsDependOnTheCalculatedSymbolsTheyUse)
{
    SymbolMgr table;
    // Adds a calculated symbol to the table and returns the pointer, so that its level can be
    // checked later.
    auto calc = [&](const char* name, const char* expr) {
        auto* s = new Symbol;
        s->setExpression(name, expr);
        table.addSymbol(s);
        return s;
    };
    table.addSymbol(Symbol::newConstant("raw", 1, 0));
    Symbol* b = calc("b", "{ raw * 2 }");
    // The index in b[2] is ignored, so this depends on b. The constant raw and the unknown name
    // add no dependency, which puts a one level above b.
    Symbol* a = calc("a", "{ b[2] + raw + unknown }");
    // A symbol that uses itself, and the pair below that use each other, can never be placed after
    // what they need; they keep level -1.
    Symbol* self = calc("self", "{ self + 1 }");
    Symbol* loopA = calc("loopA", "{ loopB }");
    Symbol* loopB = calc("loopB", "{ loopA }");
    LogCapture log;
    MTConfigHelper::buildDependencies(table);
    EXPECT_EQ(b->getLevel(), 0);
    EXPECT_EQ(a->getDependencies(), GraphNodeSet({b}));
    EXPECT_EQ(a->getLevel(), 1);
    for (const Symbol* looping : {self, loopA, loopB})
        EXPECT_EQ(looping->getLevel(), -1) << looping->m_name;
    EXPECT_TRUE(log.contains("MTConfigHelper::buildDependencies() calculated symbols without a level: 3"));
    // The nodes are b, a, self, loopA and loopB; the constant raw gets none.
    EXPECT_EQ(table.m_graph.getNodes().size(), 5u);
    table.m_graph.clear();
}

TEST_F(MTConfigHelperTest, FirmwareHeaderFillsTheHeaderIndexAndRemembersTheDefaultConfig)
{
    EXPECT_EQ(MTConfigHelper::getDefaultConfigFile(), "");
    MTConfigData own;
    // The header index draws on the description's symbols: this 2 by 2 array starts at offset 10
    // on page 3.
    own.getSymbolMgr().addSymbol(Symbol::newArray("h", 2, 2, 3, 10));
    {
        LogCapture log;
        // No header exists yet, so the parse fails and must leave the header index empty.
        EXPECT_FALSE(MTConfigHelper::parseFirmwareHeader(k5("1.2.31"), &own));
        EXPECT_TRUE(log.contains("MTConfigHelper::parseFirmwareHeader() NOT FOUND"));
    }
    EXPECT_TRUE(own.getSymbolMgr().m_headerSymbols.empty());

    touch(dir(DirHelper::DIR_PROJECTS) + "firmware_1.2.31/global.h", "struct config { char h[4]; };\n");
    touch(dir(DirHelper::DIR_DEFAULT_FW_CONFIGS) + "config_1.2.31.quorcfg");
    {
        LogCapture log;
        EXPECT_TRUE(MTConfigHelper::parseFirmwareHeader(k5("1.2.31"), &own));
        EXPECT_TRUE(log.contains("MTConfigHelper::parseFirmwareHeader() headerfile: " + dir(DirHelper::DIR_PROJECTS) +
                                 "firmware_1.2.31/global.h"));
    }
    const SymbolTable& header = own.getSymbolMgr().m_headerSymbols;
    EXPECT_EQ(header.size(), 4u);
    // The header's char h[4] gives the entries h[0] to h[3], one byte apart: 10 + 3 = 13.
    EXPECT_EQ(header.at("h[3]")->getOffset(), 13);
    EXPECT_EQ(MTConfigHelper::getDefaultConfigFile(), dir(DirHelper::DIR_DEFAULT_FW_CONFIGS) + "config_1.2.31.quorcfg");
    // The path was remembered by the parse, but once the file is deleted the answer is empty
    // again, so it is not handed out blindly.
    ASSERT_TRUE(wxRemoveFile(dir(DirHelper::DIR_DEFAULT_FW_CONFIGS) + "config_1.2.31.quorcfg"));
    EXPECT_EQ(MTConfigHelper::getDefaultConfigFile(), "");
}

TEST_F(MTConfigHelperTest, NoGlobalDescriptionMeansNoNames)
{
    // With no global description and no target passed in, the parse has nothing to fill and
    // returns false.
    MTConfigData::destroyGlobal();
    EXPECT_TRUE(MTConfigHelper::getSymbolNames().empty());
    EXPECT_FALSE(MTConfigHelper::parseMTConfigData(k5("1.2.31")));
}

TEST_F(MTConfigHelperTest, ReaderWarningsGoToTheLogAndAStrayEndifReachesTheCaller)
{
    MTConfigData own;
    touch(dir(DirHelper::DIR_CONFIG) + "quorTune-k5-1.2.31.ini", "[UserData]\n#if NOT_DEFINED\n#endif\n");
    BoolHash defines;
    LogCapture log;
    EXPECT_TRUE(MTConfigHelper::commonParse(defines, &own, "quorTune-k5-1.2.31.ini", FirmwareVersion(1, 2, 31)));
    EXPECT_TRUE(log.contains("MTConfigHelper::commonParse() NOT_DEFINED does not match condition!  - line: 1"));

    touch(dir(DirHelper::DIR_CONFIG) + "quorTune-k5-1.2.31.ini", "[UserData]\n#endif\n");
    // An #endif without its #if is no warning: the exception passes through commonParse, so
    // callers have to be ready for it.
    EXPECT_THROW(MTConfigHelper::commonParse(defines, &own, "quorTune-k5-1.2.31.ini", FirmwareVersion(1, 2, 31)),
                 ParserException);
}
