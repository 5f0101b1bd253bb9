#pragma once

#include "formats/description/MTConfigData.h"

#include "tuning/editors/DescriptionText.h"

#include <gtest/gtest.h>

// A description for the simulated K5's pages with dialogs chosen by the configuration: three
// 4 x 4 tables on page 3 over shared axes on page 1, two curves, super tables and a super curve
// switched by the selectors selA and selB, and interpolation widgets over page 1 scalars.
namespace SuperEditorsDescription
{
constexpr int kAxisPage = 1;
constexpr int kSelAOffset = 8;
constexpr int kX0Offset = 18;
constexpr int kY0Offset = 20;
constexpr int kCellPage = 3;
constexpr int kCellsAOffset = 0;
constexpr int kCellsBOffset = 16;

constexpr const char* kText =
    "[Constants]\n"
    "page = 1\n"
    "rpmBins = array, U08, 0, [4], \"rpm\", 100, 0, 500, 9000, 0\n"
    "mapBins = array, U08, 4, [4], \"kPa\", 1, 0, 10, 250, 0\n"
    "selA = scalar, U08, 8, \"\", 1, 0, 0, 255, 0\n"
    "selB = scalar, U08, 9, \"\", 1, 0, 0, 255, 0\n"
    "cltBins = array, U08, 10, [4], \"C\", 1, 0, 0, 150, 0\n"
    "warmA = array, U08, 14, [4], \"%\", 1, 0, 0, 250, 0\n"
    "x0Sym = scalar, U16, 18, \"rpm\", 0.1, 0, 0, 6000, 1\n"
    "y0Sym = scalar, U08, 20, \"%\", 1, 0, 0, 200, 0\n"
    "enableSym = scalar, U08, 21, \"\", 1, 0, 0, 255, 0\n"
    "page = 3\n"
    "cellsA = array, U08, 0, [4x4], \"%\", 1, 0, 0, 200, 0\n"
    "cellsB = array, U08, 16, [4x4], \"%\", 1, 0, 0, 200, 0\n"
    "cellsC = array, U08, 32, [4x4], \"%\", 1, 0, 0, 200, 0\n"
    "warmB = array, U08, 48, [4], \"%\", 1, 0, 0, 250, 0\n"
    "\n"
    "[OutputChannels]\n"
    "rpm = scalar, U16, 2, \"rpm\", 1, 0, 0, 8000, 0\n"
    "map = scalar, U08, 4, \"kPa\", 1, 0, 0, 250, 0\n"
    "\n"
    "[TableEditor]\n"
    "table = aTbl, aMap, \"Table A\"\n"
    "xBins = rpmBins, rpm\n"
    "yBins = mapBins, map\n"
    "zBins = cellsA\n"
    "table = bTbl, bMap, \"Table B\"\n"
    "xBins = rpmBins, rpm\n"
    "yBins = mapBins, map\n"
    "zBins = cellsB\n"
    "table = cTbl, cMap, \"Table C\"\n"
    "xBins = rpmBins, rpm\n"
    "yBins = mapBins, map\n"
    "zBins = cellsC\n"
    "\n"
    "[CurveEditor]\n"
    "curve = warmCurveA, \"Warm-up A\"\n"
    "columnLabel = \"Coolant\", \"Enrichment\"\n"
    "xAxis = 0, 150, 4, \"%.0f\"\n"
    "yAxis = 0, 250, 6, \"%.0f\"\n"
    "xBins = cltBins\n"
    "yBins = warmA\n"
    "curve = warmCurveB, \"Warm-up B\"\n"
    "columnLabel = \"Coolant\", \"Enrichment\"\n"
    "xAxis = 0, 150, 4, \"%.0f\"\n"
    "yAxis = 0, 250, 6, \"%.0f\"\n"
    "xBins = cltBins\n"
    "yBins = warmB\n"
    "\n"
    "[SuperTable]\n"
    "supertable = sel\n"
    "table = aTbl, { selA }\n"
    "table = bTbl, { selB }\n"
    "table = cTbl\n"
    "supertable = lastHasCondition\n"
    "table = aTbl, { selA }\n"
    "Table = bTbl, { selB }\n"
    "supertable = notANumber\n"
    "table = aTbl, { exp(1000) - exp(1000) }\n"
    "table = bTbl\n"
    "supertable = noEntries\n"
    "supertable = missingTable\n"
    "table = noSuchTbl\n"
    "supertable = twice\n"
    "table = aTbl\n"
    "supertable = twice\n"
    "table = cTbl\n"
    "\n"
    "[SuperCurve]\n"
    "supercurve = warmSel\n"
    "curve = warmCurveA, { selA }\n"
    "CURVE = warmCurveB\n"
    "supercurve = noCurves\n"
    "\n"
    "[InterpolationWidget]\n"
    "interpolationWidget = idleLine, \"Idle line\"\n"
    "realtime = rpm\n"
    "xAxis = 0, 6000, 7, \"%.0f\", \"Engine speed\", \"rpm\"\n"
    "yAxis = 0, 200, 5, \"%.0f\", \"Idle\", \"\"\n"
    "x0 = \"From\", x0Sym, { enableSym }\n"
    "x1 = \"To\", 5000\n"
    "y0 = \"Low\", \"quoted\"\n"
    "y1 = \"High\", { selA - 2.7 }\n"
    "interpolationWidget = editable, \"Editable line\"\n"
    "xAxis = 0, 6000, 7, \"%.0f\", \"Engine speed\", \"rpm\"\n"
    "yAxis = 0, 200, 5, \"%.0f\", \"Duty\", \"%\"\n"
    "x0 = \"From\", 4000\n"
    "x1 = \"To\", x0Sym\n"
    "y0 = \"Low\", y0Sym\n"
    "y1 = \"High\", 150\n"
    "interpolationWidget = numbersOnly, \"Numbers\"\n"
    "xAxis = 0, 100, 5, \"%.0f\", \"X\", \"\"\n"
    "yAxis = 0, 100, 5, \"%.0f\", \"Y\", \"\"\n"
    "x0 = \"a\", 80\n"
    "x1 = \"b\", 20\n"
    "y0 = \"c\", 10\n"
    "y1 = \"d\", 90\n"
    "interpolationWidget = missingSymbol, \"Missing\"\n"
    "x0 = \"a\", noSuchSymbol, { 1 }\n"
    "x1 = \"b\", 20\n"
    "y0 = \"c\", 10\n"
    "y1 = \"d\", 90\n";

// Read by the program's own reader, as the description of a connected ECU is.
inline void read(MTConfigData& data)
{
    DescriptionText::read(data, "super.ini", kText);
    ASSERT_EQ(data.m_tableDescs.size(), 6u);
    ASSERT_EQ(data.m_superTableDescs.size(), 6u);
    ASSERT_EQ(data.m_superCurveDescs.size(), 2u);
    ASSERT_EQ(data.m_interpolationWidgets.size(), 4u);
    ASSERT_NE(data.getSymbol("cellsB"), nullptr);
}
} // namespace SuperEditorsDescription
