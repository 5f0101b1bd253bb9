#include "ecudata/realtime/CalcModelAnalyzer.h"

#include "foundation/config/Symbol.h"

#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
class CalcModelAnalyzerTest : public ::testing::Test
{
protected:
    CalcModelAnalyzerTest()
    {
        if (!wxDirExists(SettingsDir::configDir()))
            wxMkdir(SettingsDir::configDir());
        for (const char* name : {"a", "b", "c", "open", "nan"})
        {
            owned.push_back(std::make_unique<Symbol>());
            owned.back()->setDefinition(name, "", false, 0, 0);
            symbols[name] = owned.back().get();
        }
    }
    // Rows of (name, min, max); a null text stands for NULL.
    void writeDb(const std::vector<std::vector<const char*>>& rows)
    {
        wxSQLite3Database db;
        db.Open(CalcModelAnalyzer::getDatabasePath());
        db.ExecuteUpdate("CREATE TABLE calc_symbols (id INTEGER, symbol_name TEXT, diff_limit_min REAL, "
                         "diff_limit_max REAL, note TEXT)");
        for (const auto& row : rows)
        {
            wxSQLite3Statement insert =
                db.PrepareStatement("INSERT INTO calc_symbols (symbol_name, diff_limit_min, diff_limit_max) "
                                    "VALUES (?, ?, ?)");
            for (int i = 0; i < 3; ++i)
            {
                if (row[static_cast<size_t>(i)] == nullptr)
                    insert.BindNull(i + 1);
                else if (i == 0)
                    insert.Bind(1, wxString(row[0]));
                else
                    insert.Bind(i + 1, std::atof(row[static_cast<size_t>(i)]));
            }
            insert.ExecuteUpdate();
        }
        db.Close();
    }
    static DoubleHash record(double index, std::initializer_list<std::pair<const char*, double>> values)
    {
        DoubleHash map;
        map["rtidx"] = index;
        for (const auto& value : values)
            map[value.first] = value.second;
        return map;
    }

    SettingsDir settings;
    std::vector<std::unique_ptr<Symbol>> owned;
    SymbolTable symbols;
};
}

TEST_F(CalcModelAnalyzerTest, OnlyValuesStrictlyBetweenTheLimitsAreCollectedWithTheirSign)
{
    writeDb({{"a", "2", "5"}, {"unknown", "0", "100"}, {"b", "1", "10"}, {"b", "0", "3"}, {"open", "1", nullptr},
             {"nan", "5", "1"}});
    LogCapture log;
    CalcModelAnalyzer analyzer(&symbols);
    ASSERT_EQ(analyzer.m_calcSymbols.size(), 5u) << "the unknown symbol is skipped, b is kept twice";
    EXPECT_EQ(analyzer.getSymbols().size(), 4u);
    EXPECT_EQ(log.countContainingAtAnyLine("CalcModelAnalyzer::CalcModelAnalyzer() in line:# found:b"), 2u);
    EXPECT_EQ(log.countContaining("found:unknown"), 0u);
    EXPECT_EQ(analyzer.m_calcSymbols[3].diff_limit_max, 0.0) << "NULL reads as 0";

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double rtidx;
        double a;
        double b;
    } rows[] = {{0, 2.0, 2.0}, {1, 5.0, 10.0}, {2, -3.0, 2.5}, {12.9, 4.99, 0.0}, {13, nan, 3.0}};
    for (const auto& row : rows)
    {
        DoubleHash values = record(row.rtidx, {{"a", row.a}, {"b", row.b}, {"open", 7.0}, {"nan", 3.0}});
        analyzer.refresh(&values);
    }
    DoubleHash noIndex;
    noIndex["a"] = 3.0;
    analyzer.refresh(&noIndex);
    EXPECT_EQ(noIndex.count("rtidx"), 1u);
    DoubleHash withoutSymbols = record(20, {});
    analyzer.refresh(&withoutSymbols);

    const CalcModelResultArray& a = analyzer.m_results["a"];
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].rtidx, 2);
    EXPECT_EQ(a[0].diff, -3.0);
    EXPECT_EQ(a[1].rtidx, 12) << "12.9 is truncated";
    EXPECT_EQ(a[2].rtidx, 13);
    EXPECT_TRUE(std::isnan(a[2].diff)) << "a value that is not a number is flagged";
    EXPECT_EQ(a[3].rtidx, 0) << "a missing index is 0";
    const CalcModelResultArray& b = analyzer.m_results["b"];
    // Records 0 (2.0) and 2 (2.5) fit both listings and fill two rows each; 3.0 fits one.
    ASSERT_EQ(b.size(), 5u);
    const int32_t indexes[] = {0, 0, 2, 2, 13};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(b[i].rtidx, indexes[i]) << i;
    EXPECT_EQ(analyzer.m_results.count("open"), 0u) << "a max of NULL flags nothing";
    EXPECT_EQ(analyzer.m_results.count("nan"), 0u) << "max below min flags nothing";
}

TEST_F(CalcModelAnalyzerTest, RecordsPastTheLimitAreNotExamined)
{
    writeDb({{"a", "0", "10"}});
    CalcModelAnalyzer analyzer(&symbols);
    analyzer.setRecordLimit(2);
    for (int i = 0; i < 4; ++i)
    {
        DoubleHash values = record(i, {{"a", 1.0}});
        analyzer.refresh(&values);
    }
    EXPECT_EQ(analyzer.m_results["a"].size(), 2u);
}

TEST_F(CalcModelAnalyzerTest, AMissingDatabaseIsCreatedAndGivesNoSymbols)
{
    ASSERT_FALSE(wxFileExists(CalcModelAnalyzer::getDatabasePath()));
    CalcModelAnalyzer analyzer(&symbols);
    EXPECT_TRUE(wxFileExists(CalcModelAnalyzer::getDatabasePath()));
    EXPECT_TRUE(analyzer.m_calcSymbols.empty());
    EXPECT_TRUE(analyzer.getSymbols().empty());
    DoubleHash values = record(1, {{"a", 1.0}});
    analyzer.refresh(&values);
    EXPECT_TRUE(analyzer.m_results.empty());
}

TEST_F(CalcModelAnalyzerTest, ADatabaseThatCannotBeOpenedThrows)
{
    // A folder where the file should be.
    wxMkdir(CalcModelAnalyzer::getDatabasePath());
    EXPECT_THROW(CalcModelAnalyzer analyzer(&symbols), wxSQLite3Exception);
}
