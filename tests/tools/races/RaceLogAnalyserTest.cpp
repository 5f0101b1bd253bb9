/*
 * Checks how a log is split into races, which are pulls of rising engine speed, and how each race
 * is turned into a block of table rows with gradients, averages and torques per speed bin. The
 * fixture's analyse() runs the steps in the order they depend on: set the log, find the races, bin
 * them. The tests then read the races, the file starts and the table, change gears, or save the
 * table as CSV. Expected figures are worked out apart from the analyser, from fixed numbers or
 * from torqueAtDefaults().
 */
#include "tools/races/RaceLogAnalyser.h"

#include "foundation/common/DirHelper.h"
#include "formats/filereaders/QUORLogParser.h"

#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "support/TextLines.h"

#include "tools/races/RaceLogRows.h"

#include <wx/filename.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
using Races = std::vector<RaceLogAnalyser::Race>;
using Cells = std::vector<wxString>;

// A log of one file sampled every 0.1 s at the given speeds.
void addPull(RaceLogRows& log, const std::vector<double>& rpms, double t0 = 0)
{
    // Rows carry six values even where a test names only three or four columns. Row 1 lies at t0 +
    // 0.1, which is why races that begin there show a start of 0.100 sec.
    for (size_t i = 0; i < rpms.size(); ++i)
        log.add({t0 + 0.1 * static_cast<double>(i), rpms[i], 100, 0.9, 800, 20});
}

// The pull whose bins the table checks, at uneven times: the fitted gradient must take
// the samples as evenly spaced between a fit's two ends.
void addUnevenPull(RaceLogRows& log)
{
    // The last row falls from 3000 to 2000 only to end the pull, since a race still open at the
    // end of a log is dropped. It takes no part in the expected figures.
    const double rows[][6] = {
        {0.0, 1000, 50, 1.0, 700, 10},   {0.1, 1300, 60, 0.9, 710, 12},  {0.25, 1650, 80, 0.8, 720, 14},
        {0.3, 1800, 90, 0.85, 730, 16},  {0.5, 2150, 100, 0.95, 740, 18}, {0.55, 2400, 110, 0.9, 750, 20},
        {0.7, 2690, 120, 0.88, 760, 22}, {0.9, 3000, 130, 0.86, 770, 24}, {1.0, 2000, 40, 1.0, 700, 10},
    };
    for (const auto& r : rows)
        log.add({r[0], r[1], r[2], r[3], r[4], r[5]});
}

// Three decimals, as in the table's value cells, so that expected and shown figures can be
// compared as text.
std::string printed(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// The torque a gradient in rpm/s stands for at the car's default figures (radius 0.3 m,
// 1600 kg, a0 0.2943 m/s2, F0 500 N): wheel acceleration, tractive force, back to the engine.
double torqueAtDefaults(double rpmPerSecond, double ratio)
{
    // For 2500 rpm/s at ratio 1 the acceleration is 2500 / 60 * 2 * 3.14 * 0.3 = 78.5, the force
    // (78.5 + 0.2943) * 1600 + 500 = 126570.88 and the torque 0.3 times that, 37971.264. The
    // constant 3.14 must stay as it is: a more exact pi would change the printed decimals.
    const double radius = 0.3;
    const double acceleration = rpmPerSecond / 60.0 / ratio * 2.0 * 3.14 * radius;
    const double force = (acceleration + 0.2943) * 1600.0 + 500.0;
    return radius * force / ratio;
}

class RaceLogAnalyserTest : public ::testing::Test
{
protected:
    // The order matters: binRaces() sorts the rows of the races that findRaces() has found.
    // Changing a gear later needs neither step again.
    std::unique_ptr<RaceLogAnalyser> analyse(const QUORDataLogDesc* desc)
    {
        auto analyser = std::make_unique<RaceLogAnalyser>();
        analyser->setLogDesc(desc);
        analyser->findRaces();
        analyser->binRaces();
        return analyser;
    }
    // Cells 1 .. 13 of a race's value row.
    static Cells binCells(const RaceLogAnalyser::Table& table, int race, int valueRow)
    {
        // Row 0 is the table's header and each race takes ten rows: one head row, then nine value
        // rows. Value row 7 of race 2 is thus table row 2 + 20 + 7 = 29. The first cell is the
        // label and is left out.
        const auto& row = table.at(static_cast<size_t>(2 + 10 * race + valueRow));
        return Cells(row.begin() + 1, row.end());
    }

    // Each test gets its own fixture and so its own settings. The analysers are locals of the test
    // bodies and are destroyed before this member, so it still exists when their destructors keep
    // the gears.
    SettingsDir settings;
};
}

TEST_F(RaceLogAnalyserTest, RacesArePullsOfRisingSpeedWithOneDipForgiven)
{
    struct Case
    {
        const char* name;
        std::vector<double> rpms;
        Races races;
    };
    // A race needs at least three rows and a span above 1500 rpm from its first row to its last:
    // 1100 to 2600 fails, 1100 to 2601 passes. One fall of up to 50 rpm is forgiven, after which
    // even 3000 to 2999 ends the pull. The row that ends a pull may begin the next, as row 4 does
    // in the last case, while row 0 of these logs joins no race.
    const Case cases[] = {
        {"fall ends the pull, the open one is dropped", {1000, 1100, 1800, 2600, 3000, 2900}, {{1, 2, 3, 4}}},
        {"a dip of 30 survives, the next fall ends it",
         {1000, 1100, 1600, 1570, 2200, 2800, 3000, 2999, 3500},
         {{1, 2, 3, 4, 5, 6}}},
        {"a fall of 50 is a dip", {1000, 1100, 1600, 1550, 2200, 2800, 3000, 2000}, {{1, 2, 3, 4, 5, 6}}},
        {"a span of 1500 is not enough", {1000, 1100, 2000, 2600, 2500}, {}},
        {"a span of 1501 is", {1000, 1100, 2000, 2601, 2500}, {{1, 2, 3}}},
        {"two rows are no race", {1000, 1100, 5000, 4000, 3000}, {}},
        {"a log ending during a pull", {1000, 1100, 2000, 3000, 4000}, {}},
        {"two races", {1000, 1100, 2000, 3000, 2000, 2500, 3000, 4000, 1000}, {{1, 2, 3}, {4, 5, 6, 7}}},
    };
    for (const Case& c : cases)
    {
        RaceLogRows log({"Time", "RPM", "MAP"});
        for (size_t i = 0; i < c.rpms.size(); ++i)
            log.add({0.1 * static_cast<double>(i), c.rpms[i], 100});
        std::unique_ptr<RaceLogAnalyser> analyser = analyse(log.desc());
        EXPECT_EQ(c.races, analyser->getRaces()) << c.name;
        // Without column-name rows the whole log counts as one file that starts at row 0.
        EXPECT_EQ(std::vector<int>{0}, analyser->getFileStarts()) << c.name;
    }
}

TEST_F(RaceLogAnalyserTest, ALogWithoutTimeSpeedOrPressureHasNoRaces)
{
    for (const char* missing : {"Time", "RPM", "MAP"})
    {
        // Names are matched exactly, case included, so "rpm" or "Map" is as good as no column. The
        // pull itself would be a race, which leaves the renamed column as the only reason for
        // finding none.
        RaceLogRows log({missing == std::string("Time") ? "Tme" : "Time", missing == std::string("RPM") ? "rpm" : "RPM",
                         missing == std::string("MAP") ? "Map" : "MAP"});
        addPull(log, {1000, 1100, 2000, 3000, 4000, 1000});
        std::unique_ptr<RaceLogAnalyser> analyser = analyse(log.desc());
        EXPECT_TRUE(analyser->getRaces().empty()) << missing;
        EXPECT_TRUE(analyser->getFileStarts().empty()) << missing;
        // Only the header row with the bin names is left.
        EXPECT_EQ(1u, analyser->getRacesTable().size()) << missing;
    }
}

TEST_F(RaceLogAnalyserTest, SpeedsFallInBinsBetweenTheirEdgesOnly)
{
    RaceLogAnalyser analyser;
    EXPECT_EQ((std::vector<int>{0, 1250, 1750, 2250, 2750, 3250, 3750, 4250, 4750, 5250, 5750, 6250, 6750, 7250}),
              analyser.getBinEdges());
    // A speed is cut to a whole number first and must then lie strictly between two edges. So
    // 1250.7 becomes 1250, sits on an edge and has no bin, while 1251 falls in bin 1. In the same
    // way 0.9 becomes 0 and is left out, and 1 is the lowest speed with a bin. NaN, infinity and
    // values too large for an int give -1 as well.
    const std::pair<double, int> cases[] = {
        {1250, -1}, {1250.7, -1}, {1251, 1},    {1749.9, 1}, {1750, -1},      {7249.9, 12}, {7250, -1},
        {9000, -1}, {0, -1},      {0.9, -1},    {1, 0},      {-5, -1},        {NAN, -1},    {1e300, -1},
        {-1e300, -1}, {INFINITY, -1}, {3000, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, analyser.getBinIndex(c.first)) << c.first;
}

// Expected gradients from python3's statistics.linear_regression over evenly spaced times.
TEST_F(RaceLogAnalyserTest, TheTableHoldsEachBinsGradientsAveragesAndTorque)
{
    RaceLogRows log({"Time", "RPM", "MAP", "lambda", "EGT #1", "Spark"});
    addUnevenPull(log);
    std::unique_ptr<RaceLogAnalyser> analyser = analyse(log.desc());
    // Row 0, at 1000 rpm, is outside the race, so bin 0 stays empty although the log has a speed
    // for it.
    ASSERT_EQ(Races({{1, 2, 3, 4, 5, 6, 7}}), analyser->getRaces());
    const RaceLogAnalyser::Table table = analyser->getRacesTable();
    ASSERT_EQ(11u, table.size());
    EXPECT_EQ((Cells{"Race nums", "(0-1250)", "(1250-1750)", "(1750-2250)", "(2250-2750)", "(2750-3250)",
                     "(3250-3750)", "(3750-4250)", "(4250-4750)", "(4750-5250)", "(5250-5750)", "(5750-6250)",
                     "(6250-6750)", "(6750-7250)"}),
              table[0]);
    EXPECT_EQ((Cells{"Race Number 0 (Start: 0.100 sec)", "-NA-", "Gear:", "1"}), table[1]);
    const Cells labels = {"Sample count: 7", "(filtered) drmp/dt:", "avg map:",      "drmp/dt/avgmap:",
                          "lambda:",         "EGT:",                "Spark:",        "Engine torque:",
                          "raw drmp/dt:"};
    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(labels[i], table[2 + i][0]);
    // The analyser divides at run time; a compiler may fold this constant division to a NaN of
    // the other sign, which prints otherwise.
    volatile double rpmStep = 3000.0 - 3000.0;
    volatile double timeStep = 0.9 - 0.9;
    const std::string nan = printed(rpmStep / timeStep);
    // Bin 1 holds 1300 and 1650 rpm. Its raw gradient is 350 / 0.15 = 2333.333. The filtered one
    // also takes in the next row, 1800: over 0.1 to 0.3 s the evenly spaced step is 0.1 s and the
    // fit gives 2500. Divided by the average pressure of 70 that is 35.714. Bin 2 is widened on
    // both sides, to rows 2 to 5. Bin 4 has a single row, so its raw gradient is 0 / 0, while the
    // filtered one borrows row 6: 310 / 0.2 = 1550.
    const Cells expected[] = {
        {"--", "2", "2", "2", "1"},
        {"--", "2500.000", "2600.000", "2130.000", "1550.000"},
        {"--", "70.000", "95.000", "115.000", "130.000"},
        {"--", "35.714", "27.368", "18.522", "11.923"},
        {"--", "0.850", "0.900", "0.890", "0.860"},
        {"--", "715.000", "735.000", "755.000", "770.000"},
        {"--", "13.000", "17.000", "21.000", "24.000"},
        {"--", "37971.264", "39478.464", "32394.624", "23652.864"},
        {"--", "2333.333", "1750.000", "1933.333", nan},
    };
    for (int row = 0; row < 9; ++row)
    {
        Cells want = expected[row];
        // Bins 5 to 12 lie above the race's top speed of 3000 and show dashes in every value row.
        want.resize(13, "--");
        EXPECT_EQ(want, binCells(table, 0, row)) << labels[static_cast<size_t>(row)];
    }
    // A bin at the first row cannot widen before it, nor one at the last row after it.
    EXPECT_DOUBLE_EQ(analyser->getSlope("RPM", {0, 1}, false, false), analyser->getSlope("RPM", {0, 1}, true, false));
    EXPECT_DOUBLE_EQ(analyser->getSlope("RPM", {7, 8}, false, false), analyser->getSlope("RPM", {7, 8}, false, true));
}

TEST_F(RaceLogAnalyserTest, MissingAverageColumnsShowDashesAndAreLoggedOnce)
{
    LogCapture capture;
    RaceLogRows log({"Time", "RPM", "MAP", "lambda"});
    addPull(log, {1000, 1300, 1600, 2000, 2400, 2800, 3200, 1000});
    std::unique_ptr<RaceLogAnalyser> analyser = analyse(log.desc());
    const RaceLogAnalyser::Table table = analyser->getRacesTable();
    ASSERT_EQ(11u, table.size());
    // Lambda is present and still averaged: a lacking column empties its own row and not its
    // neighbours.
    EXPECT_EQ("0.900", binCells(table, 0, 4)[1]);
    for (int row : {5, 6})
        for (const wxString& cell : binCells(table, 0, row))
            EXPECT_EQ("--", cell) << row;
    // Both lacking columns are named in a single message, however many bins and rows they leave
    // empty.
    EXPECT_EQ(1u, capture.countContaining("no column \"EGT #1\", \"Spark\""));
}

TEST_F(RaceLogAnalyserTest, ARaceAboveTheTopBinShowsNoBinAndNoStart)
{
    RaceLogRows log({"Time", "RPM", "MAP"});
    // The race runs from 7300 to 9000 rpm, wholly above the top edge of 7250. Row 0, at 7000,
    // would fall in bin 12 but is not part of the race. With no binned row there is no start time
    // to show, hence -1.000 and a count of 0.
    addPull(log, {7000, 7300, 7400, 8000, 9000, 8800});
    std::unique_ptr<RaceLogAnalyser> analyser = analyse(log.desc());
    ASSERT_EQ(Races({{1, 2, 3, 4}}), analyser->getRaces());
    const RaceLogAnalyser::Table table = analyser->getRacesTable();
    EXPECT_EQ("Race Number 0 (Start: -1.000 sec)", table[1][0]);
    EXPECT_EQ("Sample count: 0", table[2][0]);
    for (int row = 0; row < 9; ++row)
        EXPECT_EQ(Cells(13, "--"), binCells(table, 0, row)) << row;
}

// Each parsed file's column-name row is where it begins; races show the file they end in.
TEST_F(RaceLogAnalyserTest, ParsedFilesStartAtTheirNameRowAndRacesShowTheirFile)
{
    TempDir logs;
    ASSERT_TRUE(wxFileName::Mkdir(logs.file("b"), wxS_DIR_DEFAULT, 0));
    const std::string names = "Time\tRPM\tMAP\tlambda\tEGT #1\tSpark\n";
    std::string firstText = "race log\n" + names, secondText = "race log\n" + names;
    const double firstRpm[] = {1000, 1100, 1800, 2600, 3000, 1000};
    // The last sample of each file drops to 1000 rpm, which ends that file's race. In whichever
    // file is read first, that row also begins the next race.
    for (int i = 0; i < 6; ++i)
        firstText += std::to_string(10 + i) + "\t" + std::to_string(int(firstRpm[i])) + "\t90\t0.9\t800\t20\n";
    const double secondRpm[] = {1200, 2000, 2600, 3400, 1000};
    for (int i = 0; i < 5; ++i)
        secondText += std::to_string(1 + i) + "\t" + std::to_string(int(secondRpm[i])) + "\t90\t0.9\t800\t20\n";
    TempDir::writeText(logs.file("a.csv"), firstText);
    TempDir::writeText(logs.file("b/b.csv"), secondText);
    QUORLogParser parser;
    ASSERT_EQ(2, parser.parseDirectory(logs.path(), "*.csv"));
    const wxArrayString& files = *parser.getLogDesc()->getFileList();
    // The order in which the folder is read is not fixed, so the file list decides which of the
    // two expected layouts applies.
    const bool aFirst = files[0].EndsWith("a.csv");
    std::unique_ptr<RaceLogAnalyser> analyser = analyse(parser.getLogDesc());
    // Two name rows plus 6 and 5 samples make 13 rows. The second file's name row is row 7 when
    // a.csv comes first (1 + 6) and row 6 otherwise (1 + 5).
    ASSERT_EQ(13u, parser.getLogDesc()->getRows().size());
    // Rows: name row, then the file's samples, for each file. The race a file's last row
    // begins goes on into the next file, whose name row joins nothing.
    const int second = aFirst ? 7 : 6;
    EXPECT_EQ((std::vector<int>{0, second}), analyser->getFileStarts());
    const RaceLogAnalyser::Table table = analyser->getRacesTable();
    // Here the first sample after the opening name row does belong to a race. With b.csv first,
    // the second race passes from 1000 to 1000 rpm across the name row, and the equal speed does
    // not end it.
    if (aFirst)
        EXPECT_EQ(Races({{1, 2, 3, 4, 5}, {6, 8, 9, 10, 11}}), analyser->getRaces());
    else
        EXPECT_EQ(Races({{1, 2, 3, 4}, {5, 7, 8, 9, 10, 11}}), analyser->getRaces());
    ASSERT_EQ(21u, table.size());
    EXPECT_EQ(files[0], table[1][1]);
    // The second race begins with the last row of files[0] but ends in files[1], and it is the end
    // that counts.
    EXPECT_EQ(files[1], table[11][1]);
    // A name row belongs to no file, while the rows just before and after it do.
    EXPECT_EQ("-NA-", analyser->getFileName(second));
    EXPECT_EQ(files[0], analyser->getFileName(second - 1));
    EXPECT_EQ(files[1], analyser->getFileName(12));
}

TEST_F(RaceLogAnalyserTest, AGearChangeMovesOnlyThatRacesHeaderAndTorques)
{
    // A gear's ratio may be written as a product: gear 3 stands for 1.32 * 4.1 = 5.412. Gear 1 is
    // the one shown until another is set.
    SettingsDir::writeFile(0, "[defaultTorqueConfig]\n1=1.0\n3=1.32*4.1\n");
    RaceLogRows log({"Time", "RPM", "MAP"});
    log.addFile("/logs/run.csv");
    // Each fall to 1000 rpm closes a race. The last row is there to close the third, which would
    // otherwise be dropped as open.
    addPull(log, {1000, 1300, 2000, 3000, 1000, 1300, 2000, 3000, 1000, 1300, 2000, 3000, 1000});
    std::unique_ptr<RaceLogAnalyser> analyser = analyse(log.desc());
    ASSERT_EQ(3u, analyser->getRaces().size());
    const RaceLogAnalyser::Table before = analyser->getRacesTable();
    for (int race = 0; race < 3; ++race)
    {
        EXPECT_EQ("/logs/run.csv", before[static_cast<size_t>(1 + 10 * race)][1]);
        EXPECT_EQ("1", before[static_cast<size_t>(1 + 10 * race)][3]);
    }
    // The first argument is ten times the race number, one less than the race's head row in the
    // table: 20 for race 2, whose head is row 21.
    analyser->setGearNo(20, 2, 3);
    const RaceLogAnalyser::Table after = analyser->getRacesTable();
    ASSERT_EQ(before.size(), after.size());
    for (size_t row = 0; row < after.size(); ++row)
    {
        if (row == 21)
        {
            EXPECT_EQ("3", after[row][3]);
            continue;
        }
        // Row 29 holds the torques of race 2. The rows outside this race and its other value rows,
        // gradients included, must stay as they were, since only the torque depends on the gear.
        if (row != 29)
        {
            EXPECT_EQ(before[row], after[row]) << row;
            continue;
        }
        // The torques of race 2 are those of the ratio 5.412.
        const Cells fitted = binCells(after, 2, 1);
        // Torques are worked out again from the gradients as printed, so the test's speeds must
        // give gradients that three decimals hold exactly, or the last digit could differ.
        const Cells torques = binCells(after, 2, 7);
        for (size_t b = 0; b < torques.size(); ++b)
        {
            double gradient = 0;
            // A lone row without neighbours has no gradient, in either gear.
            if (!fitted[b].ToCDouble(&gradient) || !std::isfinite(gradient))
                continue;
            EXPECT_EQ(printed(torqueAtDefaults(gradient, 1.32 * 4.1)), torques[b].ToStdString());
            EXPECT_NE(before[row][b + 1], torques[b]);
        }
    }
}

TEST_F(RaceLogAnalyserTest, RacesCsvHoldsTheTableCellByCell)
{
    RaceLogRows log({"Time", "RPM", "MAP"});
    addPull(log, {1000, 1300, 2000, 3000, 1000, 1300, 2000, 3000, 1000});
    std::unique_ptr<RaceLogAnalyser> analyser = analyse(log.desc());
    // The folder has to exist before races.csv can be written into it.
    ASSERT_TRUE(wxFileName::Mkdir(DirHelper::getDir(DirHelper::DIR_ECU), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // With this mask a file created as 0666 ends up as 0644, so the mode checked below does not
    // depend on the mask the tests were started with.
    const mode_t before = umask(022);
    ASSERT_TRUE(analyser->saveRacesCsv());
    umask(before);
    const wxString path = DirHelper::getDir(DirHelper::DIR_ECU, true) + "races.csv";
    EXPECT_EQ(path, RaceLogAnalyser::getRacesCsvPath());
    struct stat info = {};
    ASSERT_EQ(0, stat(path.fn_str(), &info));
    EXPECT_EQ(0644u, info.st_mode & 0777u);
    const std::string text = TempDir::readText(path);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ('\n', text.back());
    const std::vector<std::string> lines = textLines(text);
    ASSERT_EQ(21u, lines.size());
    const RaceLogAnalyser::Table table = analyser->getRacesTable();
    ASSERT_EQ(table.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
    {
        // The separator also follows the last cell, so the number of semicolons in a line equals
        // its number of cells.
        EXPECT_EQ(';', lines[i].back()) << i;
        const long cells = std::count(lines[i].begin(), lines[i].end(), ';');
        EXPECT_EQ(i % 10 == 1 ? 4 : 14, cells) << lines[i];
        // Each line is its table row, cell after cell in order.
        std::string row;
        for (const wxString& cell : table[i])
            row += cell.ToStdString() + ";";
        EXPECT_EQ(row, lines[i]) << i;
    }
    EXPECT_EQ("Race nums;(0-1250);", lines[0].substr(0, 19));
    EXPECT_EQ("Race Number 0 (Start: 0.100 sec);-NA-;Gear:;1;", lines[1]);
}

TEST_F(RaceLogAnalyserTest, AnUnwritableRacesCsvIsLoggedAndLeftAlone)
{
    RaceLogRows log({"Time", "RPM", "MAP"});
    addPull(log, {1000, 1300, 2000, 3000, 1000});
    std::unique_ptr<RaceLogAnalyser> analyser = analyse(log.desc());
    // A folder in its place cannot be replaced by a file, not even by root.
    ASSERT_TRUE(wxFileName::Mkdir(RaceLogAnalyser::getRacesCsvPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    LogCapture capture;
    // The failure must show in the result and in exactly one message that names the path, and the
    // folder must survive the attempt.
    EXPECT_FALSE(analyser->saveRacesCsv());
    EXPECT_EQ(1u, capture.countContaining("RaceLogAnalyser::saveRacesCsv() cannot write " +
                                          RaceLogAnalyser::getRacesCsvPath()));
    EXPECT_TRUE(wxDirExists(RaceLogAnalyser::getRacesCsvPath()));
}

// The destructor keeps the gears for the next analysis.
TEST_F(RaceLogAnalyserTest, GearsOutliveTheAnalyser)
{
    RaceLogRows log({"Time", "RPM", "MAP"});
    log.addFile("/logs/keep.csv");
    addPull(log, {1000, 1300, 2000, 3000, 1000});
    {
        // This analyser has to be destroyed before the next one is made, because the gears are
        // kept by its destructor.
        std::unique_ptr<RaceLogAnalyser> analyser = analyse(log.desc());
        analyser->getRacesTable();
        analyser->setGearNo(0, 0, 4);
    }
    std::unique_ptr<RaceLogAnalyser> again = analyse(log.desc());
    // A race without a kept gear would show 1 here, so a 4 can only come from the first analyser.
    EXPECT_EQ("4", again->getRacesTable()[1][3]);
}
