/*
 * Checks how the samples of a log become the cells of a mixture map, where a bin of pressure and
 * speed gets a text of mean lambda, sample count and target, and a band for how far the two lie
 * apart. Logs are built in memory with RaceLogRows or read from disk by QUORLogParser, then passed
 * to MixtureCells::collect. The result is compared whole, as a map keyed by row and column, so an
 * extra cell fails a test just as a lacking one does.
 */
#include "tools/races/MixtureCells.h"

#include "formats/filereaders/QUORLogParser.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include "tools/races/RaceLogRows.h"

#include <wx/filename.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

namespace
{
using Band = MixtureCells::Band;
using Shown = std::map<std::pair<int, int>, std::pair<wxString, Band>>;

Shown shown(const QUORDataLogDesc& desc)
{
    Shown cells;
    // Keying by position makes the comparison independent of the order in which collect returns
    // the cells.
    for (const MixtureCells::Cell& cell : MixtureCells::collect(desc))
        cells[{cell.row, cell.col}] = {cell.text, cell.band};
    return cells;
}

wxString text(double lambda, unsigned count, double target)
{
    return wxString::Format("lambda=%3.2f\nCollected=%u\nlambda_Target=%3.2f", lambda, count, target);
}
}

TEST(MixtureCellsTest, BandsFollowTheDistanceOfTheMeans)
{
    struct Case
    {
        float lambda;
        float target;
        Band band;
    };
    // The distance is absolute: 0.03 is close, 0.05 and 0.07 are near, 0.1 and 0.12 are far. Its
    // sign does not matter, and NaN counts as far.
    const Case cases[] = {
        {0.93f, 0.90f, MixtureCells::BAND_CLOSE}, {0.97f, 0.90f, MixtureCells::BAND_NEAR},
        {0.78f, 0.90f, MixtureCells::BAND_FAR},   {0.90f, 0.90f, MixtureCells::BAND_CLOSE},
        {0.05f, 0.0f, MixtureCells::BAND_NEAR},   {-0.05f, 0.0f, MixtureCells::BAND_NEAR},
        {0.1f, 0.0f, MixtureCells::BAND_FAR},     {0.0f, 0.1f, MixtureCells::BAND_FAR},
        {NAN, 0.9f, MixtureCells::BAND_FAR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.band, MixtureCells::bandOf(c.lambda, c.target)) << c.lambda << " against " << c.target;
}

TEST(MixtureCellsTest, RowsLandInTheirBinsAndOnlyShownCellsAreFilled)
{
    RaceLogRows log({"RPM", "MAP", "lambda", "lambdaTarget"});
    // A cell's row is MAP / 10 and its column RPM / 500, both cut to whole numbers, so 8499 rpm at
    // 259 gives {25, 16}. Speeds from 8500 up, negative bins and non-finite values leave no cell.
    const double rows[][4] = {
        {8499, 259, 0.93, 0.9}, {8500, 100, 0.9, 0.9},   {499.9, 10, 0.97, 0.9}, {1000, 30, 0.78, 0.9},
        {3000, 50, 1.0, 0.9},   {3100, 55, 1.0, 0.9},    {3499, 59.9, 0.7, 0.9}, {-600, 10, 1, 1},
        {3000, -11, 1, 1},      {49999, 10, 1, 1},       {50000, 10, 1, 1},      {NAN, 10, 1, 1},
        {3000, INFINITY, 1, 1}, {1e300, 1e300, 1, 1},
    };
    for (const auto& r : rows)
        log.add({r[0], r[1], r[2], r[3]});
    // The {5, 6} cell gathers three rows: (1.0 + 1.0 + 0.7) / 3 = 0.90.
    const Shown expected = {
        {{25, 16}, {text(0.93, 1, 0.9), MixtureCells::BAND_CLOSE}},
        {{1, 0}, {text(0.97, 1, 0.9), MixtureCells::BAND_NEAR}},
        {{3, 2}, {text(0.78, 1, 0.9), MixtureCells::BAND_FAR}},
        {{5, 6}, {"lambda=0.90\nCollected=3\nlambda_Target=0.90", MixtureCells::BAND_CLOSE}},
    };
    EXPECT_EQ(expected, shown(*log.desc()));
}

TEST(MixtureCellsTest, ColumnNameRowsOfParsedFilesAreNoSamples)
{
    TempDir logs;
    ASSERT_TRUE(wxFileName::Mkdir(logs.file("sub"), wxS_DIR_DEFAULT, 0));
    const std::string head = "mixture\nlambda\tRPM\tMAP\tlambdaTarget\n";
    TempDir::writeText(logs.file("sub/a.xls"), head + "1.0\t3000\t50\t0.9\n0.2\t100\t5\t0.2\n");
    TempDir::writeText(logs.file("sub/b.xls"), head + "0.64\t3200\t51\t0.9\n");
    QUORLogParser parser;
    ASSERT_EQ(2, parser.parseDirectory(logs.path(), "*.xls"));
    ASSERT_EQ(2u, parser.getLogDesc()->getNameRows().size());
    // Samples of both files meet in {5, 6}: (1.0 + 0.64) / 2 = 0.82, which is 0.08 from the target
    // and so near.
    const Shown expected = {
        {{0, 0}, {text(0.2, 1, 0.2), MixtureCells::BAND_CLOSE}},
        {{5, 6}, {text(0.82, 2, 0.9), MixtureCells::BAND_NEAR}},
    };
    EXPECT_EQ(expected, shown(*parser.getLogDesc()));
}

TEST(MixtureCellsTest, AMissingColumnOrNoRowFillsNothing)
{
    RaceLogRows empty({"RPM", "MAP", "lambda", "lambdaTarget"});
    EXPECT_TRUE(shown(*empty.desc()).empty());
    for (const char* lacking : {"RPM", "MAP", "lambda", "lambdaTarget"})
    {
        RaceLogRows log({"RPM", "MAP", "lambda", "lambdaTarget"});
        // The description is handed out const, hence the cast. The row added next has one value
        // for each of the three names left.
        const_cast<QUORDataLogDesc*>(log.desc())->getColumnNames().Remove(lacking);
        log.add({3000, 50, 1});
        LogCapture capture;
        EXPECT_TRUE(shown(*log.desc()).empty()) << lacking;
        EXPECT_EQ(1u, capture.countContaining("lack one of the columns")) << lacking;
    }
    // A row shorter than the columns is never read past its end.
    RaceLogRows shortRow({"RPM", "MAP", "lambda", "lambdaTarget"});
    shortRow.add({3000, 50});
    EXPECT_TRUE(shown(*shortRow.desc()).empty());
}
