/*
 * Checks single symbols without a manager: their text dump, their type name, the mask computed
 * from their bit range, the naming rules for configuration and axis arrays, the factories and
 * copying. The kind of a symbol is not passed in but follows from which setters ran, so the tests
 * call setters in various combinations and look at the outcome. The dumps are compared as whole
 * strings, so a changed space or number format fails them.
 */
#include "foundation/config/Symbol.h"

#include <gtest/gtest.h>

#include <memory>

// A fresh symbol has level -1 and offset -1, both meaning not yet set, while its size is already 1
// and its scale 1.
TEST(SymbolTest, NewSymbolIsAScalarWithDefaultDump)
{
    const Symbol symbol;
    EXPECT_EQ(symbol.getTypeName(), "SCALAR");
    EXPECT_EQ(symbol.getLevel(), -1);
    EXPECT_FALSE(symbol.hasDependencies());
    EXPECT_EQ(symbol.toString(),
              "Name :  ; Units :  ;Const : 0 ;PageNo : 0 ;Offset : -1 ; SizeOf : 1 ; Signed : 0 ; "
              "Scale : 1.000000 ; Trans : 0.000000 ; Lo : 0.000000 ; Hi : 0.000000 ; Digits : 0 ; ");
}

TEST(SymbolTest, DumpsOfEachKind)
{
    Symbol calculated;
    calculated.setDefinition("rpm", "1/min", true, 2, 7);
    calculated.setBits(0, 3, 0, {});
    // The expression call also overwrites the name, rpm becoming rpmx. Once an expression is set,
    // the dump shows just name and expression and leaves out units, page and bits.
    calculated.setExpression("rpmx", "rpm * 2");
    EXPECT_EQ(calculated.toString(), "name: rpmx, expr: rpm * 2");

    Symbol bits;
    bits.setDefinition("flags", "", true, 1, 12);
    bits.setStorage(true, 2);
    // Bits 2 to 4 inclusive are three bits, 7 shifted left by 2, which gives the mask 28 expected
    // below.
    bits.setBits(2, 4, 0, wxArrayString(2, std::vector<wxString>{"a", "b"}.data()));
    EXPECT_EQ(bits.toString(), "Name : flags ; Units :  ;Const : 1 ;PageNo : 1 ;Offset : 12 ; SizeOf : 2 ; Signed : 1 ; "
                               "BitLo : 2 ; BitHi : 4 ; BitOfs : 0 ; BitFields : a, b, ");
    EXPECT_EQ(bits.getBitMask(), 28u);
    EXPECT_EQ(bits.getTypeName(), "BIT");

    Symbol array;
    array.setDefinition("h", "%", true, 3, 100);
    array.setScaling(0.5, -10, 0, 100, 1);
    array.setArrayShape(false, 2, 4, 2);
    EXPECT_EQ(array.toString(), "Name : h ; Units : % ;Const : 1 ;PageNo : 3 ;Offset : 100 ; SizeOf : 1 ; Signed : 0 ; "
                                "Scale : 0.500000 ; Trans : -10.000000 ; Lo : 0.000000 ; Hi : 100.000000 ; Digits : 1 ; "
                                "xOrder : 0 ; order : 2 ; shape[0] : 4 ; shpae[1] : 2 ; ");
    EXPECT_EQ(array.getTypeName(), "ARRAY");

    Symbol expr;
    expr.setExpression("x", "a+b");
    EXPECT_EQ(expr.getTypeName(), "EXPR");
}

// Both ends are inclusive: 4 to 5 gives 16 + 32 = 48. If either end is negative the mask falls
// back to 255. The range 0 to 31 must fill the whole word, where a plain shift by 32 would be
// undefined, and 30 to 40 is cut at bit 31.
TEST(SymbolTest, BitMasks)
{
    struct Row
    {
        int lo, hi;
        uint32_t mask;
    };
    for (const Row& row : {Row{0, 0, 1}, Row{0, 7, 255}, Row{3, -1, 255}, Row{-1, 3, 255}, Row{4, 5, 48},
                           Row{0, 31, 0xFFFFFFFFu}, Row{30, 40, 0xC0000000u}})
    {
        Symbol symbol;
        // The bit offset of 9 is there to show that it has no influence on the mask.
        symbol.setBits(row.lo, row.hi, 9, {});
        EXPECT_EQ(symbol.getBitMask(), row.mask) << row.lo << ":" << row.hi;
    }
}

// A configuration array needs an order of at least 1 and a name of one letter, alone or followed
// by a digit or an underscore part, so h5 and h_ pass while hx and ab_c fail. The axis test looks
// at the ending _r or _k and ignores the order, so ab_r with order 0 is still an axis, and h_rk is
// not.
TEST(SymbolTest, ConfigAndAxisArrayNames)
{
    struct Row
    {
        const char* name;
        int order;
        bool config, axis;
    };
    for (const Row& row : {Row{"h", 1, true, false}, Row{"h_r", 1, true, true}, Row{"h5", 2, true, false},
                           Row{"v_k", 1, true, true}, Row{"hx", 1, false, false}, Row{"ab_c", 1, false, false},
                           Row{"h_rk", 1, true, false}, Row{"h_", 1, true, false}, Row{"h", 0, false, false},
                           Row{"ab_r", 0, false, true}})
    {
        Symbol symbol;
        symbol.m_name = row.name;
        symbol.m_order = row.order;
        EXPECT_EQ(symbol.isConfigArray(), row.config) << row.name << " order " << row.order;
        EXPECT_EQ(symbol.isAxisArray(), row.axis) << row.name;
    }
}

// Accepts exactly one letter followed by one digit. On refusal the letter keeps its old value, so
// a caller's default survives.
TEST(SymbolTest, SplitConfigArrayName)
{
    wxString letter = "unchanged";
    int number = -1;
    EXPECT_TRUE(Symbol::splitConfigArrayName("h5", letter, number));
    EXPECT_EQ(letter, "h");
    EXPECT_EQ(number, 5);
    for (const char* name : {"h", "hx", "h55", "", "5h"})
    {
        letter = "unchanged";
        EXPECT_FALSE(Symbol::splitConfigArrayName(name, letter, number)) << name;
        EXPECT_EQ(letter, "unchanged");
    }
}

// One row yields order 1 and more rows yield order 2, with the shape kept in argument order. A
// constant made without a record id gets -1.
TEST(SymbolTest, Factories)
{
    const std::unique_ptr<Symbol> row(Symbol::newArray("h", 16, 1, 3, 40));
    EXPECT_EQ(row->m_order, 1);
    EXPECT_TRUE(row->m_isConst);
    EXPECT_TRUE(row->m_xOrder);
    EXPECT_EQ(row->m_units, "");
    const std::unique_ptr<Symbol> table(Symbol::newArray("v", 12, 16, 3, 56));
    EXPECT_EQ(table->m_order, 2);
    EXPECT_EQ(table->m_shape[0], 12);
    EXPECT_EQ(table->m_shape[1], 16);
    EXPECT_EQ(table->m_pageNo, 3);
    EXPECT_EQ(table->getOffset(), 56);

    const std::unique_ptr<Symbol> plain(Symbol::newConstant("c", 1, 4));
    EXPECT_EQ(plain->m_recordId, -1);
    EXPECT_TRUE(plain->m_isConst);
    EXPECT_EQ(plain->getTypeName(), "SCALAR");
    const std::unique_ptr<Symbol> filed(Symbol::newConstant("c", 1, 4, 5));
    EXPECT_EQ(filed->m_recordId, 5);
}

// The copy holds the same dependency pointers, not copies of the symbols behind them, whereas its
// option texts are its own. The symbol used is declared first so that it outlives both objects
// pointing at it.
TEST(SymbolTest, CopyKeepsTheGraphPartWithTheSameReferences)
{
    Symbol used;
    Symbol source;
    source.setExpression("calc", "used + 1");
    source.addDependency(&used);
    source.setLevel(1);
    source.m_bitFields.push_back("on");
    Symbol copy(source);
    EXPECT_EQ(copy.m_name, "calc");
    EXPECT_EQ(copy.getLevel(), 1);
    EXPECT_EQ(copy.getDependencies(), GraphNodeSet({&used}));
    source.m_bitFields[0] = "off";
    EXPECT_EQ(copy.m_bitFields[0], "on");
}
