/*
 * Splits single lines into typed tokens and compares type, text and numeric value of each. The
 * line table runs through expectTokens, which makes a new Tokenizer per line, since one object
 * keeps adding the tokens of further lines to those it holds. The other tests cover an open quote
 * in the log, lookups past the last token, copies, and numbers compared with strtod bit by bit.
 */
#include "formats/expressions/Tokenizer.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct Expected
{
    int type;
    const char* text;
    // Zero for tokens that are not numbers; a lone minus, which is a number token, has 0 as well.
    double value;
};

void expectTokens(const wxString& line, const std::vector<Expected>& expected)
{
    Tokenizer tokenizer;
    // The return value equals getCount() here because the tokenizer is new and has seen one line.
    // The count is asserted, as the loop below would otherwise ask for tokens that do not exist.
    EXPECT_EQ(tokenizer.tokenize(line), static_cast<int>(expected.size())) << line;
    ASSERT_EQ(tokenizer.getCount(), expected.size()) << line;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const IniToken& token = tokenizer.getToken(i);
        EXPECT_EQ(token.type, expected[i].type) << line << " token " << i;
        EXPECT_EQ(token.text, wxString::FromUTF8(expected[i].text)) << line << " token " << i;
        EXPECT_DOUBLE_EQ(token.value, expected[i].value) << line << " token " << i;
    }
}

constexpr int ID = TOKEN_IDENTIFIER;
constexpr int NUM = TOKEN_NUMBER;
constexpr int STR = TOKEN_STRING;
}

TEST(TokenizerTest, LinesSplitIntoTypedTokens)
{
    // Some rules the rows fix: a line starting with # is split at blanks alone, so quotes,
    // semicolons and brackets stay in the text. A number is an optional minus with digits and
    // dots, hence 1.2.3 is one token worth 1.2, while the leading dot of .5 is skipped and 5
    // remains. Brackets and braces do not nest: [a[b]c] ends at the first ], leaving c as an
    // identifier.
    const struct
    {
        const char* line;
        std::vector<Expected> tokens;
    } cases[] = {
        {"", {}},
        {" \t \r", {}},
        {"; only a comment", {}},
        {"x = scalar, U08, 12, \"ms\", 1.0, 0",
         {{ID, "x", 0}, {ID, "scalar", 0}, {ID, "U08", 0}, {NUM, "12", 12}, {STR, "ms", 0}, {NUM, "1.0", 1},
          {NUM, "0", 0}}},
        {"[Constants]", {{TOKEN_BRACKET, "Constants", 0}}},
        {"[ Constants ]", {{TOKEN_BRACKET, " Constants ", 0}}},
        {"#if CELSIUS", {{TOKEN_DIRECTIVE, "#", 0}, {ID, "if", 0}, {ID, "CELSIUS", 0}}},
        {"#include \"file name.ini\"",
         {{TOKEN_DIRECTIVE, "#", 0}, {ID, "include", 0}, {ID, "\"file", 0}, {ID, "name.ini\"", 0}}},
        {"# a;b,c=d  [e] ", {{TOKEN_DIRECTIVE, "#", 0}, {ID, "a;b,c=d", 0}, {ID, "[e]", 0}}},
        {"x = \"a;b\" ; comment", {{ID, "x", 0}, {STR, "a;b", 0}}},
        {"x = \"\"", {{ID, "x", 0}, {STR, "", 0}}},
        {"v = -", {{ID, "v", 0}, {NUM, "-", 0}}},
        {"v = -2.5", {{ID, "v", 0}, {NUM, "-2.5", -2.5}}},
        {"v = 1.2.3", {{ID, "v", 0}, {NUM, "1.2.3", 1.2}}},
        {"v = 1e5", {{ID, "v", 0}, {NUM, "1", 1}, {ID, "e5", 0}}},
        {"v = .5 +3", {{ID, "v", 0}, {NUM, "5", 5}, {NUM, "3", 3}}},
        {"v = --4", {{ID, "v", 0}, {NUM, "-", 0}, {NUM, "-4", -4}}},
        {"f = { a + b }", {{ID, "f", 0}, {TOKEN_BRACE, " a + b ", 0}}},
        {"f = {a, \"b\"; c}", {{ID, "f", 0}, {TOKEN_BRACE, "a, \"b\"; c", 0}}},
        {"[a[b]c]", {{TOKEN_BRACKET, "a[b", 0}, {ID, "c", 0}}},
        {"{a{b}c}", {{TOKEN_BRACE, "a{b", 0}, {ID, "c", 0}}},
        {"[open", {{TOKEN_BRACKET, "open", 0}}},
        {"{open", {{TOKEN_BRACE, "open", 0}}},
        {"_x", {{ID, "x", 0}}},
        {"a_1b_ c", {{ID, "a_1b_", 0}, {ID, "c", 0}}},
        {"a:b", {{ID, "a", 0}, {TOKEN_COLON, ":", 0}, {ID, "b", 0}}},
        {"(x) * / ] } +", {{ID, "x", 0}}},
        {"a,,b==c", {{ID, "a", 0}, {ID, "b", 0}, {ID, "c", 0}}},
        {"12abc", {{NUM, "12", 12}, {ID, "abc", 0}}},
        {"x = \u00e9t\u00e9 2", {{ID, "x", 0}, {ID, "t", 0}, {NUM, "2", 2}}},
    };
    for (const auto& c : cases)
        expectTokens(wxString::FromUTF8(c.line), c.tokens);
}

TEST(TokenizerTest, UnclosedQuoteIsLoggedAndKeepsTheRestOfTheLine)
{
    // The capture has to exist before the line is read, or the message would be missed. With the
    // quote still open, the semicolon starts no comment.
    LogCapture log;
    expectTokens("s = \"open; x", {{ID, "s", 0}, {STR, "open; x", 0}});
    EXPECT_TRUE(log.contains("Tokenizer::tokenize() Closing quote not found: s = \"open; x"));
}

TEST(TokenizerTest, MissingFieldsReadAsEmptyTextZeroAndNoType)
{
    Tokenizer tokenizer;
    // Token 0 is a, 1 the string, 2 and 3 the small numbers, 4 the brace, 5 and 6 the two beyond
    // the int range; 7 is the first index past the end.
    tokenizer.tokenize("a = \"t\", 7.9, -7.9, {e}, 99999999999, -99999999999");
    EXPECT_EQ(tokenizer.getText(1), "t");
    EXPECT_EQ(tokenizer.getText(9), "");
    EXPECT_DOUBLE_EQ(tokenizer.getNumber(1), 0.0) << "a string reads as the number 0";
    EXPECT_EQ(tokenizer.getInteger(2), 7);
    EXPECT_EQ(tokenizer.getInteger(3), -7);
    EXPECT_EQ(tokenizer.getInteger(4), 0);
    // Held at the nearest int limit; a plain cast of such a double would be undefined behaviour.
    EXPECT_EQ(tokenizer.getInteger(5), INT_MAX);
    EXPECT_EQ(tokenizer.getInteger(6), INT_MIN);
    EXPECT_EQ(tokenizer.getInteger(7), 0);
    EXPECT_EQ(tokenizer.getType(4), TOKEN_BRACE);
    EXPECT_EQ(tokenizer.getType(7), Tokenizer::kNoType);
}

TEST(TokenizerTest, SecondLineAddsToTheFirstAndCopiesAreDeep)
{
    Tokenizer tokenizer;
    EXPECT_EQ(tokenizer.tokenize("a b"), 2);
    // The result is the total held, 3, not the one token this line added.
    EXPECT_EQ(tokenizer.tokenize("c"), 3);
    Tokenizer copy(tokenizer);
    copy.tokenize("d");
    EXPECT_EQ(tokenizer.getCount(), 3u);
    EXPECT_EQ(copy.getCount(), 4u);
    EXPECT_EQ(copy.getText(2), "c");
}

TEST(TokenizerTest, NumbersReadBitForBitAsStrtodReadsThem)
{
    // Rounding ties, the edges of the double range and texts strtod stops early in.
    const std::string numbers[] = {
        "0", "-0", "-0.0", "0.1", "1.", "5.5.", "1.2.3", "-", "-.", "--1", "9007199254740993",
        "007", "-12", "999999999999999", "-999999999999999", "1000000000000000", "0000000000000000000001",
        "0.000", "-0.000.", "0." + std::string(30, '0'),
        "123456789012345678901234567890", "0.30000000000000004", "2.5000000000000000000000000000000000001",
        "1" + std::string(400, '0'), "0." + std::string(400, '0') + "1", "0." + std::string(307, '0') + "22250738585072011",
        "0." + std::string(320, '0') + "5", "0." + std::string(80, '1'), "179769313486231580793728971405303415079" +
        std::string(270, '0'),
    };
    for (const std::string& number : numbers)
    {
        Tokenizer tokenizer;
        tokenizer.tokenize("v = " + number);
        ASSERT_EQ(tokenizer.getType(1), TOKEN_NUMBER) << number;
        // strtod gets the text the token holds, not the input: for --1 that is the first minus
        // alone, which reads as 0.
        const std::string read = tokenizer.getText(1).ToStdString();
        const double expected = std::strtod(read.c_str(), nullptr);
        const double actual = tokenizer.getNumber(1);
        uint64_t expectedBits = 0;
        uint64_t actualBits = 0;
        std::memcpy(&expectedBits, &expected, sizeof expected);
        std::memcpy(&actualBits, &actual, sizeof actual);
        // Equal bits are a stricter demand than equal values: 0.0 == -0.0 holds, yet the sign bits
        // differ, so reading -0 as 0 fails here.
        EXPECT_EQ(actualBits, expectedBits) << number;
    }
}
