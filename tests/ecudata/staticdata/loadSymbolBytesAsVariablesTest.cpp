#include "ecudata/staticdata/loadSymbolBytesAsVariables.h"

#include "formats/expressions/VariableDataDH.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include "StaticDataTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

TEST(loadSymbolBytesAsVariablesTest, VariablesTakeRawBytesAndZeroForAPageTheModelLacks)
{
    LogCapture log;
    TestSymbols symbols;
    symbols.scalar("reqFuel", 3, 10, 1, 0.1);
    symbols.scalar("outside", 40, 0);
    STDataModelSerial model(symbols.table(), nullptr);
    model.getPage(3)[10] = 200;
    VariableDataDH variables;
    variables.setValue("outside", 7);
    variables.setValue("untouched", 5);
    loadSymbolBytesAsVariables(model, symbols.table(), variables);
    double value = -1;
    ASSERT_TRUE(variables.getValue("reqFuel", value));
    EXPECT_EQ(value, 200) << "the raw byte, not the scaled 20";
    ASSERT_TRUE(variables.getValue("outside", value));
    EXPECT_EQ(value, 0);
    ASSERT_TRUE(variables.getValue("untouched", value));
    EXPECT_EQ(value, 5);
}
