#pragma once

#include "formats/description/K5iniParser.h"
#include "formats/description/MTConfigData.h"

#include "ecusim/ConnectionPersona.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

// Curves over the simulated K5's pages: a warm-up curve on page 1 (bins at 0, values at 8)
// following the coolant temperature; a curve over a made-up "SEQUENCE" axis whose values
// follow a live y; a curve whose x column is shorter; a read-only x column; a curve with no
// axis, step or label lines; a curve over the shared "rpmBinsSpark"; a curve of a
// two-dimensional (8 x 1) y array; curves naming missing symbols; a menu offering them.
namespace CurveEditorDescription
{
constexpr int kPage = 1;
constexpr int kBinsOffset = 0;
constexpr int kValuesOffset = 8;

constexpr const char* kConstants =
    "[Constants]\n"
    "page = 1\n"
    "cltBins = array, U08, 0, [8], \"C\", 1, -40, -40, 150, 0\n"
    "warmup = array, U08, 8, [8], \"%\", 1, 0, 100, 250, 0\n"
    "shortBins = array, U08, 16, [4], \"kPa\", 1, 0, 0, 250, 0\n"
    "page = 3\n"
    "seqValues = array, U08, 0, [6], \"V\", 0.1, 0, 0, 10, 1\n"
    "rpmBinsSpark = array, U08, 8, [6], \"rpm\", 100, 0, 0, 25500, 0\n"
    "sparkAdvance = array, U08, 16, [6], \"deg\", 1, 0, 0, 60, 0\n"
    "column = array, U08, 24, [8x1], \"%\", 1, 0, 0, 250, 0\n"
    "\n"
    "[SymbolAlias]\n"
    "cltBins = t\n"
    "warmup = w\n"
    "rpmBinsSpark = s_r\n"
    "sparkAdvance = s\n"
    "\n"
    "[OutputChannels]\n"
    "rpm = scalar, U16, 2, \"rpm\", 1, 0, 0, 8000, 0\n"
    "map = scalar, U08, 4, \"kPa\", 1, 0, 0, 250, 0\n"
    "clt = scalar, U08, 5, \"C\", 1, -40, -40, 130, 0\n"
    "batt = scalar, U08, 9, \"V\", 0.1, 0, 8, 16, 1\n"
    "\n"
    "[Menu]\n"
    "menu = Tuning\n"
    "subMenu = warmCurve, \"Warm-up enrichment\", 0\n"
    "subMenu = seqCurve, \"Sequence\", 0\n"
    "\n"
    "[CurveEditor]\n"
    "curve = warmCurve, \"Warm-up enrichment\"\n"
    "topicHelp = engineHelp\n"
    "columnLabel = \"Coolant\", \"Enrichment\"\n"
    "xAxis = -40, 120, 9, \"%.0f\"\n"
    "yAxis = 100, 250, 6, \"%.0f\"\n"
    "xBins = cltBins, clt\n"
    "yBins = warmup\n"
    "showHorizontalHelpLine\n"
    "xBinsSteps = 1, 10\n"
    "yBinsSteps = 2, 5\n"
    "curve = seqCurve, \"Sequence\"\n"
    "columnLabel = \"Step\", \"Voltage\"\n"
    "xAxis = 0, 50, 6, \"%.1f\"\n"
    "yAxis = 0, 10, 6, \"%.0f\"\n"
    "xBins = SEQUENCE\n"
    "yBins = seqValues, batt\n"
    "yBinsSteps = 0.1, 1\n"
    "curve = shortCurve, \"Short\"\n"
    "xAxis = 0, 250, 6, \"%.0f\"\n"
    "yAxis = 100, 250, 6, \"%.0f\"\n"
    "xBins = shortBins\n"
    "yBins = warmup\n"
    "curve = readonlyCurve, \"Read-only\"\n"
    "xAxis = -40, 120, 9, \"%.0f\"\n"
    "yAxis = 100, 250, 6, \"%.0f\"\n"
    "xBins = cltBins, clt, readonly\n"
    "yBins = warmup\n"
    "xBinsSteps = 1, 10\n"
    "curve = bareCurve, \"Bare\"\n"
    "xBins = shortBins\n"
    "yBins = warmup\n"
    "curve = sparkCurve, \"Spark\"\n"
    "xAxis = 0, 8000, 5, \"%.0f\"\n"
    "yAxis = 0, 60, 7, \"%.0f\"\n"
    "xBins = rpmBinsSpark\n"
    "yBins = sparkAdvance\n"
    "curve = columnCurve, \"Column\"\n"
    "xBins = cltBins\n"
    "yBins = column\n"
    "curve = noValues, \"No values\"\n"
    "xBins = cltBins, clt\n"
    "yBins = noSuchArray\n"
    "curve = noBins, \"No bins\"\n"
    "xBins = noSuchBins\n"
    "yBins = warmup\n"
    "curve = noLiveY, \"No live y\"\n"
    "xBins = cltBins\n"
    "yBins = warmup, noSuchChannel\n"
    "curve = noLiveX, \"No live x\"\n"
    "xBins = cltBins, noSuchChannel\n"
    "yBins = warmup\n";

inline std::string text()
{
    return std::string(kConstants) + "\n" + ConnectionPersona::kK5Description;
}

// Read by the program's own reader, as the description of a connected ECU is.
inline void read(MTConfigData& data, const wxString& path)
{
    TempDir::writeText(path, text());
    K5iniParser reader(&data, nullptr);
    reader.parseFile(path, true);
    ASSERT_EQ(data.m_curveDescs.size(), 11u);
    ASSERT_NE(data.getSymbol("warmup"), nullptr);
}

inline void read(MTConfigData& data)
{
    TempDir dir;
    read(data, dir.file("curves.ini"));
}
} // namespace CurveEditorDescription
