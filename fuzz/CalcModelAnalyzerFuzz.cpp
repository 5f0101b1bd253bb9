// Arbitrary bytes as "calcmodel.db" of the configuration folder, read by the analyzer of the
// calculated model (`CalcModelAnalyzer`), which then checks records built around every limit
// it took: on, inside and beyond each limit, of both signs, not a number, infinite, with
// record indexes beyond the record limit and one that is no number. A database error that
// leaves as wxSQLite3Exception is its caller's to handle. Only symbols of the table are kept
// and analysed, every result lies strictly inside a row of its symbol's limits (or is not a
// number), and no result comes from a record at or past the record limit.
#include "foundation/common/DirHelper.h"
#include "foundation/common/UserLog.h"
#include "ecudata/realtime/CalcModelAnalyzer.h"

#include "FuzzStoreSupport.h"
#include "FuzzSupport.h"

#include <wx/filefn.h>
#include <wx/utils.h>
#include <wx/wxsqlite3.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace
{
constexpr int kRecordLimit = 6;
const char* const kNames[] = {"rpm", "map", "tps", "clt", "afr1"};

const SymbolTable& symbols()
{
    static const SymbolTable table = [] {
        SymbolTable made;
        for (const char* name : kNames)
            made[name] = nullptr;
        return made;
    }();
    return table;
}

bool insideSomeRow(const CalcSymbolArray& rows, const wxString& name, double value)
{
    if (std::isnan(value))
        return true;
    for (const CalcSymbol& row : rows)
        if (row.symbol_name == name && std::fabs(value) > row.diff_limit_min && std::fabs(value) < row.diff_limit_max)
            return true;
    return false;
}

std::vector<double> probesAround(const CalcSymbol& row)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double middle = row.diff_limit_min / 2 + row.diff_limit_max / 2;
    return {row.diff_limit_min, row.diff_limit_max, middle, -middle, std::nextafter(row.diff_limit_min, inf),
            std::nextafter(row.diff_limit_max, -inf), nan, inf, -inf, 0.0};
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    static DiscardingLogWindow window;
    UserLog::setWindow(&window, UserLog::kDefaultLevel);
    wxUnsetEnv("QUORDIR_RW");
    DirHelper::init(fuzzTempPath("tree"));
    DirHelper::makePath(DirHelper::getDir(DirHelper::DIR_CONFIG));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString path = CalcModelAnalyzer::getDatabasePath();
    std::remove((path + "-journal").utf8_str());
    if (!writeFuzzInput(path, data, size))
        return 0;
    std::unique_ptr<CalcModelAnalyzer> analyzer;
    try
    {
        analyzer = std::make_unique<CalcModelAnalyzer>(&symbols());
    }
    catch (const wxSQLite3Exception&)
    {
        return 0;
    }
    for (const CalcSymbol& row : analyzer->m_calcSymbols)
    {
        fuzzCheck(symbols().count(row.symbol_name) == 1);
        fuzzCheck(analyzer->getSymbols().count(row.symbol_name) == 1);
    }
    fuzzCheck(analyzer->getSymbols().size() <= analyzer->m_calcSymbols.size());

    analyzer->setRecordLimit(kRecordLimit);
    analyzer->analyze(nullptr);
    const double indexes[] = {0, 1, 1.5, -3, std::numeric_limits<double>::quiet_NaN(), 5, 6, 1e12};
    size_t next = 0;
    for (const CalcSymbol& row : analyzer->m_calcSymbols)
    {
        for (const double value : probesAround(row))
        {
            DoubleHash record;
            record["rtidx"] = indexes[next++ % (sizeof indexes / sizeof indexes[0])];
            for (const char* name : kNames)
                record[name] = value;
            record["unlisted"] = value;
            analyzer->analyze(&record);
        }
    }
    for (const auto& found : analyzer->m_results)
    {
        fuzzCheck(analyzer->getSymbols().count(found.first) == 1);
        for (const CalcModelResult& result : found.second)
        {
            fuzzCheck(insideSomeRow(analyzer->m_calcSymbols, found.first, result.diff));
            fuzzCheck(result.rtidx < kRecordLimit);
        }
    }
    return 0;
}
