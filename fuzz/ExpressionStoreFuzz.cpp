// Arbitrary bytes as "expressiondb.db", the store of the user's named expressions and filters
// and of the expressions' colour scales (`ExpressionSQL`), opened the program's way (a
// damaged file set aside for a fresh one), then everything read: both lists in both orders,
// every listed entry looked up by its name and its scales by its text, the scales of a few
// colouring types; then an entry of each kind saved, checked for and deleted. Database
// errors the store lets leave as wxSQLite3Exception are its callers' to handle; anything
// else that escapes, a scale colour beyond 24 bits or a memory error is a finding. The boxes
// the store shows on a database error are counted, not shown.
#include "foundation/common/DirHelper.h"
#include "foundation/common/UserLog.h"
#include "viewers/rtdatastat/ExpressionSQL.h"

#include "FuzzStoreSupport.h"
#include "FuzzSupport.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
int g_boxes = 0;

// The store keeps one connection and opens it again only for another file: the runs take
// turns between two trees, so the file of a run is never the one still open.
wxString g_trees[2];
unsigned g_run = 0;

void checkSteps(const ExpressionSQL::ColorSteps& steps)
{
    for (const DoubleHash& step : steps)
    {
        const auto colour = step.find("color");
        fuzzCheck(colour != step.end() && colour->second >= 0 && colour->second <= 0xFFFFFF);
        fuzzCheck(step.find("value") != step.end());
    }
}

template <class Step>
void guarded(Step step)
{
    try
    {
        step();
    }
    catch (const wxSQLite3Exception&)
    {
    }
}

void readEntries(const ExpressionSQL::EntryList& entries, bool expressions)
{
    for (const auto& entry : entries)
    {
        const auto name = entry.find("name");
        const auto text = entry.find("expr");
        fuzzCheck(name != entry.end() && text != entry.end());
        if (expressions)
            ExpressionSQL::getExpressionByName(name->second);
        else
            ExpressionSQL::getFilterByName(name->second);
        guarded([&] { checkSteps(ExpressionSQL::getExpressionColor(text->second)); });
        guarded([&] { ExpressionSQL::checkForExpression(name->second); });
    }
}
} // namespace

// The store's error box, counted instead of shown: there is no window to show it on.
int wxMessageBox(const wxString&, const wxString&, long, wxWindow*, int, int)
{
    ++g_boxes;
    return wxOK;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    static DiscardingLogWindow window;
    UserLog::setWindow(&window, UserLog::kDefaultLevel);
    wxUnsetEnv("QUORDIR_RW");
    g_trees[0] = fuzzTempPath("tree0");
    g_trees[1] = fuzzTempPath("tree1");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DirHelper::init(g_trees[g_run++ % 2]);
    // Set-aside copies and journals of the run before go with the folder.
    const std::string config(DirHelper::getDir(DirHelper::DIR_CONFIG).utf8_str());
    std::error_code ignored;
    std::filesystem::remove_all(config, ignored);
    std::filesystem::create_directories(config, ignored);
    if (!writeFuzzInput(ExpressionSQL::getDatabasePath(), data, size))
        return 0;

    guarded([] { ExpressionSQL::checkDb(); });
    for (const bool byName : {true, false})
    {
        readEntries(ExpressionSQL::getExpressions(byName), true);
        readEntries(ExpressionSQL::getFilters(byName), false);
    }
    for (const int type : {0, 1, 2, -1})
        guarded([&] { checkSteps(ExpressionSQL::getExpressionColor(type)); });

    ExpressionSQL::saveExpression("fuzz expression", "rpm > 1000");
    ExpressionSQL::saveFilter("fuzz expression", "tps < 5");
    guarded([] { ExpressionSQL::checkForExpression("fuzz expression"); });
    guarded([] { ExpressionSQL::deleteExpression("fuzz expression"); });
    guarded([] { ExpressionSQL::deleteFilter("fuzz expression"); });
    return 0;
}
