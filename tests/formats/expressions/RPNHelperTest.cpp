/*
 * Checks which symbols RPNHelper::registerExpressionVariables adds to a manager's referenced
 * table. The tests fill a new SymbolMgr with constants, bit fields and calculated symbols, run the
 * pass once and read getReferencedSymbols().
 */
#include "formats/expressions/RPNHelper.h"

#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
Symbol* calculated(const wxString& name, const wxString& expr)
{
    auto* s = new Symbol;
    s->setExpression(name, expr);
    return s;
}

Symbol* bitField(const wxString& name)
{
    auto* s = new Symbol;
    s->setDefinition(name, "", true, 0, 0);
    s->setBits(0, 2, 0, {});
    return s;
}
}

TEST(RPNHelperTest, TheCalculatedSymbolsRegisterTheConstantsAndBitFieldsTheyUse)
{
    SymbolMgr mgr;
    mgr.addSymbol(Symbol::newConstant("konst", 0, 1));
    mgr.addSymbol(Symbol::newConstant("unused", 0, 2));
    mgr.addSymbol(bitField("bits"));
    // calc names other, itself a calculated symbol, and other names unknown, which no symbol
    // carries. Neither gets registered, so only konst and bits make up the size of 2.
    mgr.addSymbol(calculated("calc", "konst * 2 + other"));
    mgr.addSymbol(calculated("other", "bits ? 1 : unknown"));
    RPNHelper::registerExpressionVariables(&mgr);
    const SymbolTable& referenced = mgr.getReferencedSymbols();
    EXPECT_EQ(referenced.size(), 2u);
    EXPECT_EQ(referenced.count("konst"), 1u);
    EXPECT_EQ(referenced.count("bits"), 1u);
}

TEST(RPNHelperTest, AManagerWithoutCalculatedSymbolsRegistersNothing)
{
    SymbolMgr mgr;
    mgr.addSymbol(Symbol::newConstant("konst", 0, 1));
    mgr.addSymbol(bitField("bits"));
    RPNHelper::registerExpressionVariables(&mgr);
    EXPECT_TRUE(mgr.getReferencedSymbols().empty());
    // A null manager has to be accepted: getting past this call is the whole check.
    RPNHelper::registerExpressionVariables(nullptr);
}

TEST(RPNHelperTest, AnUnparsableExpressionRegistersTheNamesBeforeTheError)
{
    SymbolMgr mgr;
    mgr.addSymbol(Symbol::newConstant("konst", 0, 1));
    mgr.addSymbol(Symbol::newConstant("late", 0, 2));
    // The quote before open is never closed, so the scan stops there: konst was already read,
    // while late sits inside the literal.
    mgr.addSymbol(calculated("calc", "konst + \"open late"));
    LogCapture log;
    RPNHelper::registerExpressionVariables(&mgr);
    EXPECT_EQ(mgr.getReferencedSymbols().count("konst"), 1u);
    EXPECT_EQ(mgr.getReferencedSymbols().count("late"), 0u);
    EXPECT_TRUE(log.contains("RPNParser::calculate() throw SyntaxError: Parsing error : missing \""));
}
