#pragma once

#include "formats/description/MTConfigData.h"

#include "tuning/editors/DescriptionText.h"

#include <gtest/gtest.h>

// A description for the simulated K5's pages: a 12 x 16 fuel table on page 3 with its axes on
// page 1, live column, row and value symbols, and its 3D twin; a table without a live value
// (and its twin) that asks for the table mapper; a table whose live value names a missing
// symbol; a menu offering the fuel pair and the plain table.
namespace TableEditorDescription
{
constexpr int kRows = 12;
constexpr int kColumns = 16;
constexpr int kCellPage = 3;
constexpr int kAxisPage = 1;
constexpr int kRowAxisOffset = 16;

constexpr const char* kText =
    "[Constants]\n"
    "page = 1\n"
    "rpmBins = array, U08, 0, [16], \"rpm\", 100, 0, 500, 9000, 0\n"
    "mapBins = array, U08, 16, [12], \"kPa\", 1, 0, 10, 250, 0\n"
    "page = 3\n"
    "fuel = array, U08, 0, [16x12], \"%\", 1, 0, 0, 200, 0\n"
    "\n"
    "[OutputChannels]\n"
    "rpm = scalar, U16, 2, \"rpm\", 1, 0, 0, 8000, 0\n"
    "map = scalar, U08, 4, \"kPa\", 1, 0, 0, 250, 0\n"
    "veCurr = scalar, U08, 11, \"%\", 1, 0, 0, 150, 0\n"
    "\n"
    "[Menu]\n"
    "menu = Tuning\n"
    "subMenu = fuelTbl, \"Fuel table\", 0\n"
    "subMenu = fuelMap, \"Fuel map\", 0\n"
    "subMenu = plainTbl, \"No live value\", 0\n"
    "\n"
    "[TableEditor]\n"
    "table = fuelTbl, fuelMap, \"Fuel table\"\n"
    "xBins = rpmBins, rpm\n"
    "yBins = mapBins, map\n"
    "zBins = fuel, veCurr\n"
    "numberWidth = 3\n"
    "numberPrec = 0\n"
    "smallCellStep = 1\n"
    "largeCellStep = 5\n"
    "table = plainTbl, plainMap, \"No live value\"\n"
    "xBins = rpmBins, rpm\n"
    "yBins = mapBins, map\n"
    "zBins = fuel\n"
    "useTableMapper = 1\n"
    "table = brokenTbl, brokenMap, \"Broken\"\n"
    "xBins = rpmBins, rpm\n"
    "yBins = mapBins, map\n"
    "zBins = fuel, noSuchChannel\n";

// Read by the program's own reader, as the description of a connected ECU is.
inline void read(MTConfigData& data)
{
    DescriptionText::read(data, "tables.ini", kText);
    ASSERT_EQ(data.m_tableDescs.size(), 6u);
    ASSERT_NE(data.getSymbol("fuel"), nullptr);
}
} // namespace TableEditorDescription
