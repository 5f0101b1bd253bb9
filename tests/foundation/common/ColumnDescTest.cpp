/*
 * Checks the SQL text a column description produces, and that containers of descriptions hold
 * copies. The clauses come in a fixed order: name, type, PRIMARY KEY, UNIQUE, AUTOINCREMENT,
 * DEFAULT, NOT NULL.
 */
#include "foundation/common/ColumnDesc.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

TEST(ColumnDescTest, DefinitionTextsInTheirFixedOrder)
{
    struct Case
    {
        ColumnDesc column;
        const char* definition;
    };
    // CURRENT_TIMESTAMP in any of the cases shown is written unquoted and in capitals. Other
    // defaults are quoted, numbers included, and a quote inside is doubled. Some clauses bring
    // their own trailing blank, so double blanks and a blank at the end belong to the expected
    // text.
    const Case cases[] = {
        {ColumnDesc("id", "INTEGER", wxVariant(), true, true), "id INTEGER PRIMARY KEY  AUTOINCREMENT "},
        {ColumnDesc("path", "VARCHAR(255)"), "path VARCHAR(255)"},
        {ColumnDesc("tstamp", "DATETIME", wxVariant("CURRENT_TIMESTAMP")), "tstamp DATETIME DEFAULT CURRENT_TIMESTAMP"},
        {ColumnDesc("t", "DATETIME", wxVariant("current_Timestamp")), "t DATETIME DEFAULT CURRENT_TIMESTAMP"},
        {ColumnDesc("n", "INTEGER", wxVariant(0L)), "n INTEGER DEFAULT '0'"},
        {ColumnDesc("name", "TEXT", wxVariant("x"), false, false, true, true), "name TEXT UNIQUE  DEFAULT 'x' NOT NULL"},
        {ColumnDesc("all", "INTEGER", wxVariant(), true, true, true, true),
         "all INTEGER PRIMARY KEY  UNIQUE  AUTOINCREMENT  NOT NULL"},
        {ColumnDesc("quote", "TEXT", wxVariant("it's")), "quote TEXT DEFAULT 'it''s'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.column.GetColDefStr(), c.definition);
}

// A default holding a format sequence stays text, in the definition and in the log.
TEST(ColumnDescTest, APercentInADefaultStaysPlainText)
{
    LogCapture capture;
    EXPECT_EQ(ColumnDesc("p", "TEXT", wxVariant("100%s")).GetColDefStr(), "p TEXT DEFAULT '100%s'");
    EXPECT_EQ(capture.countContaining("p TEXT DEFAULT '100%s'"), 1u);
}

TEST(ColumnDescTest, ArraysAndHashesCopyTheirColumns)
{
    ColumnDescArray columns;
    columns.Add(ColumnDesc("a", "TEXT", wxVariant(5L)));
    TableColumnsHash tables;
    tables["t"] = columns;
    // Changing the source after the assignment shows whether the hash holds its own columns or
    // shares them.
    columns[0].m_name = "changed";
    EXPECT_EQ(tables["t"][0].m_name, "a");
    EXPECT_EQ(tables["t"][0].m_default.GetLong(), 5);
}
