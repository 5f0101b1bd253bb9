/*
 * Checks MTConfigData as the container of a description: lookups that forward to the symbol table,
 * the index from a symbol's place to the dialogs showing it, menu paths, and the editor index with
 * its ownership. Tests fill the public members or call the add methods, then read back through the
 * lookups. Counting objects reveal what the container deletes. The clear() test sets the values
 * that must survive first and those that must vanish after them.
 */
#include "formats/description/MTConfigData.h"

#include "foundation/common/StringObject.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolGroup.h"

#include "TableDescDefaults.h"

#include <gtest/gtest.h>

namespace
{
// Makes a constant and narrows it to the bits lo to hi, which turns its kind into BIT and gives it
// a mask of its own in the dialog index.
Symbol* bits(const char* name, int page, int offset, int lo, int hi)
{
    Symbol* symbol = Symbol::newConstant(name, page, offset, 5);
    symbol->setBits(lo, hi, 0, wxArrayString());
    return symbol;
}

// Counts its own destruction, so that a test sees which entries the container deleted.
struct CountedName : StringObject
{
    CountedName(const wxString& text, int& destroyed) : StringObject(text), m_destroyed(destroyed) {}
    ~CountedName() override { ++m_destroyed; }
    int& m_destroyed;
};
}

TEST(MTConfigDataTest, NewContainerIsEmpty)
{
    // A failed lookup answers according to its return type: nullptr for objects, -1 for a page, an
    // empty string for text. Callers have to test for these values, as nothing is thrown.
    MTConfigData data;
    EXPECT_FALSE(data.useRawLambdaTable());
    EXPECT_EQ(data.getMenuPath("anything"), "");
    EXPECT_EQ(data.findExpressionGrid("grid"), nullptr);
    EXPECT_EQ(data.m_outputChannelHighWater, -1);
    EXPECT_FALSE(data.isLoaded());
    EXPECT_EQ(data.getSymbol("x"), nullptr);
    EXPECT_EQ(data.getSymbolPage("x"), -1);
    EXPECT_EQ(data.getSymbolKind("x"), "");
    EXPECT_EQ(data.getSymbolGroup("x"), nullptr);
    EXPECT_EQ(data.m_userMenus.getCount(), 0u);
    EXPECT_TRUE(data.m_userDialogs.getDialogs().empty());
}

TEST(MTConfigDataTest, SymbolLookupsForwardToTheTable)
{
    MTConfigData data;
    // The page is the fourth argument of newArray, after the two dimensions, whereas newConstant
    // takes it second.
    data.addSymbol(Symbol::newArray("v", 4, 4, 3, 10));
    data.addSymbol(bits("flags", 2, 1, 0, 3));
    EXPECT_EQ(data.getSymbolPage("v"), 3);
    EXPECT_EQ(data.getSymbolKind("v"), "ARRAY");
    EXPECT_EQ(data.getSymbolKind("flags"), "BIT");
    data.addSymbolGroup("GPSData");
    // The name is added twice on purpose; the lookup must still give a group that carries the
    // number set afterwards.
    data.addSymbolGroup("GPSData");
    data.setSymbolGroupNumber("GPSData", 7);
    // No group has this name, and the call has to pass without harm.
    data.setSymbolGroupNumber("none", 7);
    ASSERT_NE(data.getSymbolGroup("GPSData"), nullptr);
    EXPECT_EQ(data.getSymbolGroup("GPSData")->m_value, 7);
}

TEST(MTConfigDataTest, DialogIndexKeepsOneSetPerPageOffsetAndBitMask)
{
    MTConfigData data;
    // The three symbols share page 1 and offset 4 and differ only in their bits, so page and
    // offset alone could not tell their dialogs apart.
    data.addSymbol(bits("low", 1, 4, 0, 3));
    data.addSymbol(bits("high", 1, 4, 4, 7));
    data.addSymbol(Symbol::newConstant("plain", 1, 4, 5));
    data.addSymbolDialog("engine", "low");
    // The index keeps a set of names, so the repeated call leaves engine in it once.
    data.addSymbolDialog("engine", "low");
    data.addSymbolDialog("ignition", "high");
    data.addSymbolDialog("fuel", "plain");
    // An unknown symbol has no page or offset to file the dialog under; the entry of plain must
    // stay as it is.
    data.addSymbolDialog("fuel", "unknown");

    using Names = MTConfigData::DialogNames;
    ASSERT_NE(data.getSymbolDialogs(*data.getSymbol("low")), nullptr);
    EXPECT_EQ(*data.getSymbolDialogs(*data.getSymbol("low")), (Names{"engine"}));
    EXPECT_EQ(*data.getSymbolDialogs(*data.getSymbol("high")), (Names{"ignition"}));
    EXPECT_EQ(*data.getSymbolDialogs(*data.getSymbol("plain")), (Names{"fuel"}));
    // The innermost key is the bit mask. Bits 0 to 3 give 1 + 2 + 4 + 8 = 15 (0x0F), bits 4 to 7
    // give 16 + 32 + 64 + 128 = 240 (0xF0), and a symbol without bits takes 255.
    EXPECT_EQ(data.m_symbolDialogs.at(1).at(4).count(255u), 1u) << "a symbol without bits uses the mask 255";
    EXPECT_EQ(data.m_symbolDialogs.at(1).at(4).count(0x0Fu), 1u);
    EXPECT_EQ(data.m_symbolDialogs.at(1).at(4).count(0xF0u), 1u);

    // This symbol is never added to the container, so the test owns it. The lookup goes by its
    // place, page 2 here, and answers nullptr rather than an empty set.
    const std::unique_ptr<Symbol> elsewhere(Symbol::newConstant("other", 2, 4, 5));
    EXPECT_EQ(data.getSymbolDialogs(*elsewhere), nullptr);
}

TEST(MTConfigDataTest, MenuPathsAndDatalogEntries)
{
    MTConfigData data;
    data.setMenuPath("veTable", "Tuning:VE Table");
    // One path is kept per name: the second call replaces the first.
    data.setMenuPath("veTable", "Fuel:VE");
    EXPECT_EQ(data.getMenuPath("veTable"), "Fuel:VE");
    data.addDatalogEntry("rpm", "RPM", "int", "%d");
    ASSERT_EQ(data.m_datalogEntries.size(), 1u);
    EXPECT_EQ(data.m_datalogEntries[0].format, "%d");
}

TEST(MTConfigDataTest, FirstExpressionGridOfANameIsFound)
{
    MTConfigData data;
    auto* first = new ExpressionGridDescriptor("grid");
    data.m_expressionGrids.push_back(first);
    // Two grids may share a name; the search runs from the front and respects upper and lower
    // case.
    data.m_expressionGrids.push_back(new ExpressionGridDescriptor("grid"));
    EXPECT_EQ(data.findExpressionGrid("grid"), first);
    EXPECT_EQ(data.findExpressionGrid("Grid"), nullptr);
}

TEST(MTConfigDataTest, LaterEditorEntryReplacesAndDeletesTheEarlier)
{
    // Declared outside the block because the container's destructor still counts into it when the
    // block ends.
    int destroyed = 0;
    {
        MTConfigData data;
        auto* table = new QuorTableDesc;
        // The same table is reachable through the table map and, further down, the editor index,
        // yet it may be deleted only once.
        data.m_tableDescs["ve"] = table;
        data.m_editorIndex["ve"].reset(new EditorEntry("dialog", new CountedName("ve", destroyed)));
        // Replacing the entry destroys the old one together with the name object it held, so the
        // counter goes to 1.
        data.m_editorIndex["ve"].reset(new EditorEntry("table", table));
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(data.m_editorIndex.at("ve")->descriptor, table);
        // Still in the index when the container dies, which raises the counter from 1 to 2.
        data.m_editorIndex["builtin"].reset(new EditorEntry("dialog", new CountedName("builtin", destroyed)));
    }
    EXPECT_EQ(destroyed, 2) << "the container deletes the built-in dialog names it holds, not the tables twice";
}

TEST(MTConfigDataTest, ClearEmptiesTheDescriptionAndKeepsVersionAndHeaderSymbols)
{
    MTConfigData data;
    data.setVersion("1.2.31");
    data.setLoaded(true);
    // Header symbols live in a table apart from the description's own, and clear() leaves that
    // table alone.
    data.m_symbolMgr.m_headerSymbols["h[0]"] = Symbol::newConstant("h[0]", 5, 0);
    int marker = 0;
    // The address of a local variable: the container may store it but must not delete it.
    data.m_numberTable[3] = &marker;

    data.addSymbol(Symbol::newConstant("a", 1, 0, 5));
    data.addSymbolGroup("GPSData");
    data.m_expressionGrids.push_back(new ExpressionGridDescriptor("grid"));
    data.m_interpolationWidgets["iw"] = new InterpolationWidgetDescriptor;
    data.m_userData.push_back(UserDataEntry{"a", "b"});
    data.m_tableMapperDescs["m"] = new TblMapDesc;
    data.m_helpTexts["help"] = "text";
    data.m_pageHighWater[1] = 20;
    data.m_outputChannelHighWater = 7;
    data.m_tableDescs["t"] = new QuorTableDesc;
    // The index entry and the table map share this descriptor, so clear() meets it on two paths.
    data.m_editorIndex["t"].reset(new EditorEntry("table", data.m_tableDescs["t"]));
    data.m_superTableDescs["st"] = new SuperTableDescriptor;
    data.m_curveDescs["c"] = new QuorCurveDialogDesc;
    data.m_superCurveDescs["sc"] = new SuperCurveDescriptor;
    data.addDatalogEntry("rpm", "RPM", "int", "%d");
    data.m_userMenus.addItem("Tuning", "t", "Table");
    data.m_userDialogs.addDialog("d", "Dialog", 0);
    data.m_signature = "sig";
    data.m_voruDescriptor.addPage(1, "r", "w", "VORU_GET_TABLEDATA");
    data.m_paramFlags["P"] = true;
    data.addSymbolDialog("d", "a");
    data.setMenuPath("t", "Tuning:Table");

    // What was filled in since the header symbol and the number table must now be gone. The loaded
    // flag stays true, so whoever clears a description has to reset the flag separately.
    data.clear();
    EXPECT_TRUE(data.getSymbolMgr().getSymbols().empty());
    EXPECT_EQ(data.getSymbolGroup("GPSData"), nullptr);
    EXPECT_TRUE(data.m_expressionGrids.empty());
    EXPECT_TRUE(data.m_interpolationWidgets.empty());
    EXPECT_TRUE(data.m_userData.empty());
    EXPECT_TRUE(data.m_tableMapperDescs.empty());
    EXPECT_TRUE(data.m_helpTexts.empty());
    EXPECT_TRUE(data.m_pageHighWater.empty());
    // Back to -1 as in a new container, not to 0.
    EXPECT_EQ(data.m_outputChannelHighWater, -1);
    EXPECT_TRUE(data.m_tableDescs.empty());
    EXPECT_TRUE(data.m_editorIndex.empty());
    EXPECT_TRUE(data.m_superTableDescs.empty());
    EXPECT_TRUE(data.m_curveDescs.empty());
    EXPECT_TRUE(data.m_superCurveDescs.empty());
    EXPECT_TRUE(data.m_datalogEntries.empty());
    EXPECT_EQ(data.m_userMenus.getCount(), 0u);
    EXPECT_TRUE(data.m_userDialogs.getDialogs().empty());
    EXPECT_EQ(data.m_signature, "");
    EXPECT_TRUE(data.m_voruDescriptor.getPageList().empty());
    EXPECT_TRUE(data.m_paramFlags.empty());
    EXPECT_TRUE(data.m_symbolDialogs.empty());
    EXPECT_EQ(data.getMenuPath("t"), "");

    EXPECT_EQ(data.getVersion(), "1.2.31");
    EXPECT_TRUE(data.isLoaded());
    EXPECT_EQ(data.m_numberTable.at(3), &marker);
    EXPECT_NE(data.findHeaderSymbol("h[0]"), nullptr);
    EXPECT_EQ(data.findHeaderSymbol("h[1]"), nullptr);
}

TEST(MTConfigDataTest, NewDescriptorsHaveTheirDefaults)
{
    const QuorTableDesc table;
    expectTableDescDefaults(table);
    const ExpressionGridDescriptor grid;
    EXPECT_EQ(grid.disableCol, -1);
    // wxWidgets creates an object by name only if its class is registered, and gives null
    // otherwise; the cast then yields null and the check fails.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("InterpolationWidgetDescriptor"));
    EXPECT_NE(wxDynamicCast(made.get(), InterpolationWidgetDescriptor), nullptr);
}
