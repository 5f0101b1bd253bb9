#include "formats/description/K5iniParser.h"

#include "IniFixture.h"

#include "foundation/config/Symbol.h"
#include "formats/description/K5iniParserPriv.h"
#include "formats/expressions/Tokenizer.h"
#include "formats/lineparsers/ParserException.h"
#include "support/LogCapture.h"

#include <functional>
#include <vector>

namespace
{
std::vector<wxString> names(const wxArrayString& list)
{
    return std::vector<wxString>(list.begin(), list.end());
}

class K5iniParserConstantsTest : public IniFixture
{
protected:
    wxString errorAt(const char* message, const char* line)
    {
        return wxString::Format("%s in line :%d", message, lineOf("constants.ini", line));
    }

    // The parse throws just that error (at line 0), or nothing when none is given.
    static void expectError(const std::function<void()>& parse, const char* error, const wxString& what)
    {
        try
        {
            parse();
            EXPECT_EQ(error, nullptr) << what;
        }
        catch (const ParserException& e)
        {
            EXPECT_EQ(e.getMessage(), wxString(error ? error : "") + " in line :0") << what;
        }
    }

    // A "bits" line with that range into the symbol, its error checked as expectError does.
    static void parseBitRange(K5iniParser& reader, const wxString& range, const char* error, Symbol& symbol)
    {
        Tokenizer tokens;
        tokens.tokenize("f = bits, U08, 0, [" + range + "]");
        expectError([&] { reader.parseBitField(symbol, tokens); }, error, range);
    }
};
}

TEST_F(K5iniParserConstantsTest, ScalarTakesPageOffsetTypeAndScaling)
{
    ASSERT_EQ(read("constants.ini"), 0);
    const Symbol& a = symbol("a");
    EXPECT_EQ(a.m_pageNo, 2);
    EXPECT_EQ(a.m_offset, 10);
    EXPECT_EQ(a.m_sizeOf, 2);
    EXPECT_FALSE(a.m_signed);
    EXPECT_TRUE(a.m_isConst);
    EXPECT_EQ(a.m_recordId, 5);
    EXPECT_EQ(a.m_units, "ms");
    EXPECT_DOUBLE_EQ(a.m_scale, 0.1);
    EXPECT_DOUBLE_EQ(a.m_trans, 0.0);
    EXPECT_DOUBLE_EQ(a.m_lo, 0.0);
    EXPECT_DOUBLE_EQ(a.m_hi, 100.0);
    EXPECT_EQ(a.m_digits, 1);
    EXPECT_EQ(a.getTypeName(), "SCALAR");
    EXPECT_EQ(m_data.getSymbolMgr().findById(5)->count("a"), 1u);

    EXPECT_EQ(symbol("early").m_pageNo, -1) << "entries before the first page key";
    EXPECT_EQ(symbol("late").m_pageNo, 0) << "a page key without a value";
    EXPECT_EQ(symbol("late").m_sizeOf, 3);
    EXPECT_TRUE(symbol("late").m_signed);
    EXPECT_EQ(symbol("follow").m_offset, 10) << "an offset may name an earlier symbol";
}

TEST_F(K5iniParserConstantsTest, ArrayShapesReadBothSizesAndTheOrderPrefix)
{
    ASSERT_EQ(read("constants.ini"), 0);
    const struct
    {
        const char* name;
        bool xOrder;
        int order;
        int first;
        int second;
    } cases[] = {
        {"veTable", true, 2, 12, 16},
        {"yTable", false, 2, 12, 16},
        {"line16", true, 1, 16, 1},
    };
    for (const auto& c : cases)
    {
        const Symbol& s = symbol(c.name);
        EXPECT_EQ(s.m_xOrder, c.xOrder) << c.name;
        EXPECT_EQ(s.m_order, c.order) << c.name;
        EXPECT_EQ(s.m_shape[0], c.first) << c.name;
        EXPECT_EQ(s.m_shape[1], c.second) << c.name;
        EXPECT_EQ(s.getTypeName(), "ARRAY") << c.name;
    }
    EXPECT_EQ(symbol("veTable").m_units, "%");
    EXPECT_EQ(m_data.getSymbol("badOrder"), nullptr);
    EXPECT_EQ(m_data.getSymbol("badShape"), nullptr);
}

TEST_F(K5iniParserConstantsTest, ArrayShapeTable)
{
    K5iniParser reader(&m_data, nullptr);
    const struct
    {
        const char* text;
        const char* error;
        bool xOrder;
        int order;
        int first;
        int second;
    } cases[] = {
        {"12x16", nullptr, true, 2, 12, 16},
        {"12X16", nullptr, true, 2, 12, 16},
        {"X:3x4", nullptr, true, 2, 3, 4},
        {"Y:3x4", nullptr, false, 2, 3, 4},
        {" 1 2 x 4 ", nullptr, true, 2, 12, 4},
        {"16", nullptr, true, 1, 16, 1},
        {"12x", nullptr, true, 1, 12, 1},
        {"8 trailing", nullptr, true, 1, 8, 1},
        {"x:4", "Array xOrder error!", true, 0, 1, 1},
        {"y:4x2", "Array xOrder error!", true, 0, 1, 1},
        {"abc", "Array Shape error!", true, 0, 1, 1},
        {"", "Array Shape error!", true, 0, 1, 1},
        {"99999999999", "Array size error!", true, 0, 1, 1},
        {"99999999999x2", "Array size 1 error!", true, 0, 1, 1},
        {"2x99999999999", "Array size 2 error!", true, 0, 1, 1},
        {"X:12", nullptr, true, 1, 12, 1},
        {"Y:12x", nullptr, false, 1, 12, 1},
        {"12x 3", nullptr, true, 2, 12, 3},
        {"3x4x5", nullptr, true, 2, 3, 4},
        {"12xx3", nullptr, true, 1, 12, 1},
        {"007x08", nullptr, true, 2, 7, 8},
        {"2147483647", nullptr, true, 1, 2147483647, 1},
        {"2147483648", "Array size error!", true, 0, 1, 1},
        {"X:", "Array Shape error!", true, 0, 1, 1},
        {"X:a", "Array Shape error!", true, 0, 1, 1},
        {"x12", "Array Shape error!", true, 0, 1, 1},
        {"\t12", "Array Shape error!", true, 0, 1, 1},
    };
    for (const auto& c : cases)
    {
        Symbol s;
        try
        {
            reader.parseArrayShape(s, c.text);
            EXPECT_EQ(c.error, nullptr) << c.text;
        }
        catch (const ParserException& e)
        {
            EXPECT_EQ(e.getMessage(), wxString(c.error ? c.error : "") + " in line :0") << c.text;
        }
        EXPECT_EQ(s.m_xOrder, c.xOrder) << c.text;
        EXPECT_EQ(s.m_order, c.order) << c.text;
        EXPECT_EQ(s.m_shape[0], c.first) << c.text;
        EXPECT_EQ(s.m_shape[1], c.second) << c.text;
    }
}

TEST_F(K5iniParserConstantsTest, StorageTypeIsTheFirstTypeCodeAnywhereInTheText)
{
    K5iniParser reader(&m_data, nullptr);
    const struct
    {
        const char* text;
        bool ok;
        bool isSigned;
        int size;
    } cases[] = {
        {"U08", true, false, 1}, {"S08", true, true, 1},   {"U16", true, false, 2}, {"S16", true, true, 2},
        {"U24", true, false, 3}, {"S32", true, true, 4},   {"xU16y", true, false, 2}, {"S16U08", true, true, 2},
        {"X16", false, false, 1}, {"u16", false, false, 1}, {"U12", false, false, 1}, {"", false, false, 1},
        // The first place where a sign letter and a width follow each other counts.
        {"US16", true, true, 2},  {"SU3U24", true, false, 3}, {"S1U32", true, false, 4}, {"U0", false, false, 1},
    };
    for (const auto& c : cases)
    {
        Symbol s;
        bool ok = true;
        try
        {
            reader.parseType(s, c.text);
        }
        catch (const ParserException& e)
        {
            ok = false;
            EXPECT_EQ(e.getMessage(), "Type field error! in line :0");
        }
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(s.m_signed, c.isSigned) << c.text;
        EXPECT_EQ(s.m_sizeOf, c.size) << c.text;
    }
}

TEST_F(K5iniParserConstantsTest, BitFieldsTakeTheirRangeNamesAndExpression)
{
    ASSERT_EQ(read("constants.ini"), 0);
    const Symbol& mode = symbol("mode");
    EXPECT_EQ(mode.m_bitLo, 1);
    EXPECT_EQ(mode.m_bitHi, 3);
    EXPECT_EQ(mode.m_bitOfs, 0);
    EXPECT_EQ(names(mode.m_bitFields), (std::vector<wxString>{"a", "b", "c", "d"}));
    EXPECT_EQ(mode.m_units, "");
    EXPECT_EQ(mode.getTypeName(), "BIT");
    EXPECT_EQ(mode.m_offset, 5);

    const Symbol& wide = symbol("wide");
    EXPECT_EQ(wide.m_bitLo, 0);
    EXPECT_EQ(wide.m_bitHi, 7);
    EXPECT_EQ(wide.m_bitOfs, 8);
    EXPECT_EQ(names(wide.m_bitFields), (std::vector<wxString>{"off"}));
    EXPECT_EQ(wide.m_bitExpr, "mode + 1");
    EXPECT_EQ(wide.m_sizeOf, 2);
}

TEST_F(K5iniParserConstantsTest, BitRangeTable)
{
    K5iniParser reader(&m_data, nullptr);
    const struct
    {
        const char* range;
        const char* error;
        int lo;
        int hi;
        int ofs;
    } cases[] = {
        {"2:5", nullptr, 2, 5, 0},
        {"0:7+8", nullptr, 0, 7, 8},
        {"1:23", nullptr, 1, 23, 0},
        {"1:2+3x", nullptr, 1, 2, 3},
        {"1:2x", nullptr, 1, 2, 0},
        {"12:3+", nullptr, 12, 3, 0},
        {"1:", "BitField error!", -1, -1, 0},
        {":1", "BitField error!", -1, -1, 0},
        {"1:+2", "BitField error!", -1, -1, 0},
        {" 1:2", "BitField error!", -1, -1, 0},
        {"0:7+", nullptr, 0, 7, 0},
        {"3:1", nullptr, 3, 1, 0},
        {"4", "BitField error!", -1, -1, 0},
        {"a:b", "BitField error!", -1, -1, 0},
        {"99999999999:1", "loBit value error!", -1, -1, 0},
        {"1:99999999999", "hiBit value error!", -1, -1, 0},
        {"1:2+99999999999", "offsBit value error!", -1, -1, 0},
    };
    for (const auto& c : cases)
    {
        Symbol s;
        parseBitRange(reader, c.range, c.error, s);
        EXPECT_EQ(s.m_bitLo, c.lo) << c.range;
        EXPECT_EQ(s.m_bitHi, c.hi) << c.range;
        EXPECT_EQ(s.m_bitOfs, c.ofs) << c.range;
    }
}

TEST_F(K5iniParserConstantsTest, ShapesAndRangesBeyondAsciiReadAsTheyAlwaysDid)
{
    K5iniParser reader(&m_data, nullptr);
    const struct
    {
        const char* shape;
        const char* error;
        int order;
        int first;
        int second;
    } shapes[] = {
        {"12x4\u00e9", nullptr, 2, 12, 4},
        {"\u00e912x4", "Array Shape error!", 0, 1, 1},
        // Digits of other scripts are no digits here.
        {"\u0663x4", "Array Shape error!", 0, 1, 1},
        {"\uff11\uff12", "Array Shape error!", 0, 1, 1},
    };
    for (const auto& c : shapes)
    {
        Symbol s;
        expectError([&] { reader.parseArrayShape(s, wxString::FromUTF8(c.shape)); }, c.error,
                    wxString::FromUTF8(c.shape));
        EXPECT_EQ(s.m_order, c.order) << c.shape;
        EXPECT_EQ(s.m_shape[0], c.first) << c.shape;
        EXPECT_EQ(s.m_shape[1], c.second) << c.shape;
    }

    const struct
    {
        const char* range;
        const char* error;
        int lo;
        int hi;
    } ranges[] = {
        {"0:3\u00e9", nullptr, 0, 3},
        {"\u0661:2", "BitField error!", -1, -1},
        {"1:\uff12", "BitField error!", -1, -1},
    };
    for (const auto& c : ranges)
    {
        Symbol s;
        parseBitRange(reader, wxString::FromUTF8(c.range), c.error, s);
        EXPECT_EQ(s.m_bitLo, c.lo) << c.range;
        EXPECT_EQ(s.m_bitHi, c.hi) << c.range;
    }
}

TEST_F(K5iniParserConstantsTest, FaultyEntriesAreReportedAndDropped)
{
    ASSERT_EQ(read("constants.ini"), 0);
    EXPECT_EQ(std::vector<wxString>(m_messages.begin(), m_messages.end()),
              (std::vector<wxString>{
                  errorAt("Array xOrder error!", "badOrder = array, U08, 600, [x:4], \"\", 1, 0, 0, 255, 0"),
                  errorAt("Array Shape error!", "badShape = array, U08, 600, [abc], \"\", 1, 0, 0, 255, 0"),
                  errorAt("BitField error!", "noRange = bits, U08"),
                  errorAt("Type field error!", "badType = scalar, X16, 30, \"\", 1, 0, 0, 1, 0"),
                  wxString::Format("Duplicate symbol! : dup - line : %d",
                                   lineOf("constants.ini", "dup = scalar, S32, 41, \"\", 1, 0, 0, 1, 0")),
              }));
    for (const char* dropped : {"badOrder", "badShape", "noRange", "badType", "text"})
        EXPECT_EQ(m_data.getSymbol(dropped), nullptr) << dropped;
    EXPECT_EQ(symbol("mixedType").m_sizeOf, 2) << "the entry after a faulty one is read";
    EXPECT_EQ(symbol("dup").m_offset, 41) << "the later of two entries of a name wins";
    EXPECT_TRUE(symbol("dup").m_signed);
}

TEST_F(K5iniParserConstantsTest, CalculatedConstantHasExpressionWriteBackAndNoPlace)
{
    ASSERT_EQ(read("constants.ini"), 0);
    const Symbol& calc = symbol("calc");
    EXPECT_EQ(calc.m_expr, "a * 2");
    EXPECT_EQ(calc.m_extra1, "calc / 2");
    EXPECT_EQ(calc.m_extra2, "a");
    EXPECT_EQ(calc.m_units, "ms");
    EXPECT_EQ(calc.m_digits, 2);
    EXPECT_EQ(calc.m_pageNo, -1);
    EXPECT_EQ(calc.m_offset, -1);
    EXPECT_DOUBLE_EQ(calc.m_scale, 0.0);
    EXPECT_DOUBLE_EQ(calc.m_trans, 1.0);
    EXPECT_TRUE(calc.m_isConst);
    EXPECT_EQ(calc.getTypeName(), "EXPR");
    EXPECT_EQ(m_data.getSymbolMgr().getExprSymbols().count("calc"), 1u);
}

TEST_F(K5iniParserConstantsTest, RawConversionNeedsBothScaleAndTranslateBraced)
{
    LogCapture log;
    ASSERT_EQ(read("constants.ini"), 0);
    EXPECT_EQ(symbol("raw").m_fromRaw, "x * 3");
    EXPECT_EQ(symbol("raw").m_toRaw, "x / 3");
    EXPECT_DOUBLE_EQ(symbol("raw").m_scale, 0.0);
    EXPECT_DOUBLE_EQ(symbol("raw").m_trans, 0.0);
    EXPECT_EQ(log.count("-----K5iniParser::parseConstants() - raw, fromRaw: x * 3, toRaw: x / 3"), 1u);
    EXPECT_EQ(symbol("halfRaw").m_fromRaw, "");
    EXPECT_EQ(symbol("halfRaw").m_toRaw, "");
}

TEST_F(K5iniParserConstantsTest, PageHighWaterRecordsTheLastByteOfEachPage)
{
    ASSERT_EQ(read("constants_highwater.ini"), 0);
    EXPECT_EQ(m_data.m_pageHighWater, (std::map<int, int>{{-1, 0}, {2, 11}, {3, 20 + 12 * 16 * 2 - 1}, {4, 5}, {5, 3}}))
        << "a bit field counts its first byte only; a second page key starts its page again";
}

TEST_F(K5iniParserConstantsTest, AliasCopiesTheSymbolUnderASecondName)
{
    ASSERT_EQ(read("symbol_alias.ini"), 0);
    const Symbol& original = symbol("rpmLimit");
    const Symbol& alias = symbol("revLimit");
    EXPECT_NE(&original, &alias);
    EXPECT_EQ(original.m_aliasName, "revLimit");
    EXPECT_EQ(alias.m_pageNo, 1);
    EXPECT_EQ(alias.m_offset, 4);
    EXPECT_EQ(alias.m_sizeOf, 2);
    EXPECT_DOUBLE_EQ(alias.m_scale, 2.0);
    EXPECT_DOUBLE_EQ(alias.m_trans, 1.0);
    EXPECT_EQ(alias.m_units, "rpm");
    EXPECT_EQ(m_data.getSymbol("nothing"), nullptr);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(K5iniParserConstantsTest, TraceDescribesTheLastLineWhenSwitchedOn)
{
    K5iniParser reader(&m_data, nullptr);
    reader.feedLine("[Constants]");
    reader.feedLine("x = scalar, U08, 1, \"\", 1, 0, 0, 1, 0");
    EXPECT_EQ(reader.getPriv()->m_trace, "") << "off by default";

    reader.getPriv()->m_traceEnabled = true;
    reader.feedLine("page = 2");
    EXPECT_EQ(reader.getPriv()->m_trace, "Line :    4 -> ");
    reader.feedLine("a = scalar, U08, 1, \"\", 1, 0, 0, 1, 0");
    EXPECT_EQ(reader.getPriv()->m_trace, "Line :    5 -> add scalar : " + m_data.getSymbol("a")->toString());
    reader.feedLine("[Menu]");
    EXPECT_EQ(reader.getPriv()->m_trace, "Line :    6 -> section : Menu");
}
