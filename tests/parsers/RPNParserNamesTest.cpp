/*
 * Checks that calculate() returns the names used in an expression as a set, leaving numbers out.
 */
#include "parsers/RPNParser.h"

#include <gtest/gtest.h>

TEST(RPNParserTest, VariableNamesOfAnExpressionEachOnce)
{
    RPNParser parser;
    EXPECT_EQ(parser.calculate("{ rpm * 2 + b[2] / rpm - 1.5e3 + 0x1F }"), (SymbolNameSet{"b[2]", "rpm"}));
    EXPECT_EQ(parser.calculate("{1}"), SymbolNameSet{});
    // Function names are included as well.
    EXPECT_EQ(parser.calculate("sqrt(map_kpa)"), (SymbolNameSet{"map_kpa", "sqrt"}));
}
