/*
 * Checks the message that ExpressionException composes from an error code, an optional name and a
 * position, and the caret line that points into the expression. The constructor takes row, column,
 * code, expression and name in that order. A row of -1 means that there is no line to report, so
 * the message gives the column alone.
 */
#include "formats/expressions/ExpressionException.h"

#include <gtest/gtest.h>

TEST(ExpressionExceptionTest, MessageCombinesCatalogueTextNameAndPosition)
{
    // Codes without a text, here 0 and 999, leave only the position and drop the name. A null name
    // in a message that quotes one prints as ''.
    struct
    {
        int code;
        const char* name;
        const char* message;
    } cases[] = {
        {1, nullptr, "Syntax error in column 5"},
        {2, nullptr, "Syntax error in column 5"},
        {3, nullptr, "Parentesis ) missing in column 5"},
        {4, nullptr, "Empty expression in column 5"},
        {5, nullptr, "Unexpected end of expression in column 5"},
        {6, nullptr, "Unexpected end of expression in column 5"},
        {7, nullptr, "Value expected in column 5"},
        {101, "+!", "Unknown operator '+!' in column 5"},
        {102, "SIN", "Unknown function 'SIN' in column 5"},
        {103, "rpm2", "Unknown variable 'rpm2' in column 5"},
        {103, nullptr, "Unknown variable '' in column 5"},
        {200, nullptr, "Too long expression, maximum number of characters exceeded in column 5"},
        {300, nullptr, "Defining variable failed in column 5"},
        {400, nullptr, "Integer value expected in function in column 5"},
        {0, nullptr, " in column 5"},
        {999, "ignored", " in column 5"},
    };
    for (const auto& c : cases)
    {
        const ExpressionException e(-1, 5, c.code, "rpm2 + 1", c.name);
        EXPECT_EQ(e.getMessage(), c.message) << c.code;
        EXPECT_EQ(e.getCode(), c.code);
    }
}

TEST(ExpressionExceptionTest, RowAndColumnChangesRecomposeTheMessage)
{
    // Each setter has to rebuild the whole message: setting the row back to -1 removes the line
    // part but keeps column 4.
    ExpressionException e(-1, 1, 103, "x", "x");
    EXPECT_EQ(e.getMessage(), "Unknown variable 'x' in column 1");
    e.setRow(2);
    EXPECT_EQ(e.getMessage(), "Unknown variable 'x' in line 2, column 1");
    e.setColumn(4);
    EXPECT_EQ(e.getMessage(), "Unknown variable 'x' in line 2, column 4");
    e.setRow(-1);
    EXPECT_EQ(e.getMessage(), "Unknown variable 'x' in column 4");
    EXPECT_EQ(e.getRow(), -1);
    EXPECT_EQ(e.getColumn(), 4);
    EXPECT_EQ(e.getExpression(), "x");
    EXPECT_EQ(e.getName(), "x");
}

TEST(ExpressionExceptionTest, CaretLinePutsTheCaretUnderTheColumn)
{
    // The caret follows column - 1 blanks, so column 3 gets two. Columns below 1 put it under the
    // first character.
    EXPECT_EQ(ExpressionException(-1, 1, 103, "x", "x").caretLine(), "\nx\n^");
    EXPECT_EQ(ExpressionException(-1, 3, 1, "1 $ 2", nullptr).caretLine(), "\n1 $ 2\n  ^");
    EXPECT_EQ(ExpressionException(-1, 0, 1, "a", nullptr).caretLine(), "\na\n^");
    EXPECT_EQ(ExpressionException(-1, -7, 1, "a", nullptr).caretLine(), "\na\n^");
}

TEST(ExpressionExceptionTest, NameIsReadAsLatin1AndCopiesKeepEveryField)
{
    // 0xE9 alone is not valid UTF-8, so the name survives only if it is read as Latin-1.
    const ExpressionException original(3, 9, 102, "fe(1)", "f\xE9");
    const ExpressionException copy = original;
    EXPECT_EQ(copy.getName(), wxString("f") + wxUniChar(0xE9));
    EXPECT_EQ(copy.getMessage(), original.getMessage());
    EXPECT_EQ(copy.getRow(), 3);
    EXPECT_EQ(copy.getColumn(), 9);
    EXPECT_EQ(copy.getCode(), 102);
    EXPECT_EQ(copy.getExpression(), original.getExpression());
}
