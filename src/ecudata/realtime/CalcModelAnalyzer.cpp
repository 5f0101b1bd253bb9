/*
 * Picks out values of calculated symbols whose size lies between two limits and stores them with
 * their record index. The constructor reads the limits once from calcmodel.db; analyze then tests
 * each set of values against them and appends the hits to m_results.
 */
#include "ecudata/realtime/CalcModelAnalyzer.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/sqlite/wxSqliteHelper.h"

#include <wx/wxsqlite3.h>

#include <cmath>

CalcModelAnalyzer::CalcModelAnalyzer(const SymbolTable* symbols)
{
    wxSQLite3Database db;
    wxSqliteHelper::StoreShape shape;
    shape.tables.Add("calc_symbols");
    wxSqliteHelper::OpenStore(db, getDatabasePath(), shape);
    wxArrayString names;
    try
    {
        wxSQLite3ResultSet rows = db.ExecuteQuery("SELECT * FROM calc_symbols");
        while (rows.NextRow())
        {
            const wxString name = wxSqliteHelper::ReadText(rows, "symbol_name");
            // Without a symbol table every row is skipped, and analyze finds nothing to test.
            if (symbols == nullptr || symbols->find(name) == symbols->end())
                continue;
            Logger::logMessage(0, "%s in line:%d found:%s", "CalcModelAnalyzer::CalcModelAnalyzer()", 40, name);
            const double minimum = rows.GetDouble("diff_limit_min", 0.0);
            const double maximum = rows.GetDouble("diff_limit_max", 0.0);
            // A symbol with several rows is listed once in names but keeps each pair of limits.
            if (names.Index(name, true) == wxNOT_FOUND)
                names.Add(name);
            m_calcSymbols.emplace_back(name, minimum, maximum);
        }
    }
    catch (const wxSQLite3Exception&)
    {
        // A missing table or a damaged row: the rows read so far are the limits.
    }
    db.Close();
    setSymbols(names);
}

CalcModelAnalyzer::~CalcModelAnalyzer() = default;

wxString CalcModelAnalyzer::getDatabasePath()
{
    return DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "calcmodel.db";
}

void CalcModelAnalyzer::analyze(DoubleHash* values)
{
    if (values == nullptr)
        return;
    bool indexRead = false;
    int32_t index = 0;
    for (const CalcSymbol& limits : m_calcSymbols)
    {
        const auto found = values->find(limits.symbol_name);
        if (found == values->end())
            continue;
        const double value = found->second;
        const double size = std::fabs(value);
        // Both limits are exclusive and the sign is ignored: with 5 and 100, -20 is stored as -20,
        // while 5 and 100 are passed over.
        if (size <= limits.diff_limit_min || size >= limits.diff_limit_max)
            continue;
        if (!indexRead)
        {
            // Read once per call, at the first hit. The lower bound is -2147483649 because
            // -2147483648.5 still truncates to a valid int32_t.
            const double raw = (*values)["rtidx"];
            // Truncated toward zero; a value outside the 32-bit range is no record index.
            index = std::isfinite(raw) && raw > -2147483649.0 && raw < 2147483648.0 ? static_cast<int32_t>(raw) : 0;
            indexRead = true;
        }
        // The index is the same for all symbols of this call, so the remaining ones need no test.
        if (index >= m_recordLimit)
            return;
        m_results[limits.symbol_name].emplace_back(index, value);
    }
}
