/*
 * Follows one viewer of a single symbol from registration to release. configUpdated looks the
 * symbol up in the table and decides whether it is valid, purgeViewers then brings the manager's
 * use counts in line with that answer, and pushValues delivers values from the manager's map. A
 * changed description therefore reaches the manager only after both of the first two calls, in
 * that order. The tests read the use counts, the value map and the log lines to see each stage.
 */
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/RTSymbolViewer.h"

#include "LiveDataTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace LiveDataTestSupport;

namespace
{
// The # stands where the logged line number was, so the tests do not depend on where the logging
// code sits.
const wxString kChecked = "bool RTSymbolViewer::isSymbolValid() in line:# ";
const wxString kUpdated = "void RTSymbolViewer::configUpdated() in line:# ";

// What an update logs of the answer, in order: as it was, then as it became when it changed.
std::vector<wxString> updateLines(const LogCapture& log)
{
    std::vector<wxString> texts;
    for (const LogCapture::Line& line : log.lines())
    {
        const wxString text = LogCapture::withAnyLine(line.text);
        if (text.StartsWith(kUpdated))
            texts.push_back(text);
    }
    return texts;
}

class RTSymbolViewerTest : public testing::Test
{
protected:
    RTSymbolViewerTest() : manager(nullptr)
    {
        addChannel(table, "rpm", 0, 2);
        addConstant(table, "reqFuel", 4);
        // Registering does not set m_manager here, so the fixture sets it as well.
        manager.registerViewer(&viewer);
        viewer.m_manager = &manager;
    }

    SymbolMgr table;
    RTDataMgrFacade manager;
    // Declared last, so it is destroyed first: its destructor unregisters it from the manager,
    // which must still exist then.
    RTSymbolViewer viewer{"rpm", &table};
};
}

TEST_F(RTSymbolViewerTest, LiveSymbolIsRequestedAfterTheFirstDescriptionUpdate)
{
    manager.purgeViewers();
    EXPECT_EQ(manager.getUseCount("rpm"), 0) << "not valid before the first update";

    LogCapture log;
    viewer.configUpdated();
    EXPECT_EQ(updateLines(log),
              (std::vector<wxString>{kUpdated + "m_isSymbolValid: 0", kUpdated + "m_isSymbolValid: 1"}));
    manager.purgeViewers();
    EXPECT_EQ(manager.getUseCount("rpm"), 1);
    EXPECT_TRUE(viewer.isRequested());

    (*manager.getValueMap())["rpm"] = 850.0;
    manager.pushValues();
    EXPECT_TRUE(viewer.hasValue());
    EXPECT_DOUBLE_EQ(viewer.getValue(), 850.0);
    // Taking the entry out of the map imitates a symbol that no longer arrives.
    manager.getValueMap()->erase("rpm");
    manager.pushValues();
    EXPECT_DOUBLE_EQ(viewer.getValue(), 850.0) << "the last value stays when the symbol stops coming";
}

TEST_F(RTSymbolViewerTest, MissingAndConstantSymbolsAreLoggedAndNeverRequested)
{
    // The name with %s must come out in the log as it is, not be used as a format.
    const struct
    {
        const char* name;
        const char* line;
    } cases[] = {
        {"noSuch", "Symbol noSuch doesn't exist!"},
        {"reqFuel", "Symbol reqFuel isn't realtime!"},
        {"100%s", "Symbol 100%s doesn't exist!"},
    };
    for (const auto& row : cases)
    {
        RTSymbolViewer other(row.name, &table);
        other.m_manager = &manager;
        manager.registerViewer(&other);
        LogCapture log;
        other.configUpdated();
        // The answer stayed false: no line of it as it became.
        EXPECT_EQ(updateLines(log), std::vector<wxString>{kUpdated + "m_isSymbolValid: 0"}) << row.name;
        // One lookup is enough while the answer stays the same; a changed answer costs a second
        // one, as the test of a vanishing symbol shows.
        EXPECT_EQ(log.countAtAnyLine(kChecked + row.line), 1u) << row.name;
        manager.purgeViewers();
        EXPECT_EQ(manager.getUseCount(row.name), 0) << row.name;
        EXPECT_FALSE(other.isRequested());
    }
}

TEST_F(RTSymbolViewerTest, SymbolLeavingTheDescriptionIsReleasedAtTheNextPurge)
{
    viewer.configUpdated();
    manager.purgeViewers();
    (*manager.getValueMap())["rpm"] = 900.0;
    manager.pushValues();
    ASSERT_TRUE(viewer.hasValue());

    table.clear();
    LogCapture log;
    viewer.configUpdated();
    EXPECT_EQ(log.countAtAnyLine(kChecked + "Symbol rpm doesn't exist!"), 2u) << "checked once more to take the answer";
    EXPECT_EQ(updateLines(log),
              (std::vector<wxString>{kUpdated + "m_isSymbolValid: 1", kUpdated + "m_isSymbolValid: 0"}));
    // The value goes at once with the validity, while the request lasts until the next purge.
    EXPECT_FALSE(viewer.hasValue());
    EXPECT_EQ(manager.getUseCount("rpm"), 1) << "released only by the purge";
    manager.purgeViewers();
    EXPECT_EQ(manager.getUseCount("rpm"), 0);
    // With the last request gone, the manager drops the entry from its map too.
    EXPECT_EQ(manager.getValueMap()->count("rpm"), 0u);
    EXPECT_FALSE(viewer.isRequested());
}

TEST_F(RTSymbolViewerTest, LeavingTheManagerGivesTheRequestBack)
{
    viewer.configUpdated();
    manager.purgeViewers();
    {
        RTSymbolViewer second("rpm", &table);
        second.m_manager = &manager;
        manager.registerViewer(&second);
        second.configUpdated();
        manager.purgeViewers();
        // Requests are counted per viewer, so the symbol stays alive until both have given it up.
        EXPECT_EQ(manager.getUseCount("rpm"), 2);
    }
    EXPECT_EQ(manager.getUseCount("rpm"), 1) << "the destructor unregistered it";
    // The purge must not bring back the request of the destroyed viewer.
    manager.purgeViewers();
    EXPECT_EQ(manager.getViewerCount(), 1);
    manager.unregisterViewer(&viewer);
    EXPECT_EQ(manager.getUseCount("rpm"), 0);
}
