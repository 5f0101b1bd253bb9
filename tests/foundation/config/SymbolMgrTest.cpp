/*
 * Exercises the symbol table by filling a manager with small hand-made symbols and asking each of
 * its indexes what it holds. Symbols are allocated with new and handed over, and from then on the
 * manager decides when they die, so several tests count destructor calls. One symbol can be
 * reachable by name, by kind, by record id, through page lists and through the dependency graph,
 * and the tests check that these views agree after adding, replacing, copying and clearing.
 * Symbols are fully set up before they are added, because filing depends on their fields.
 */
#include "foundation/config/SymbolMgr.h"

#include "foundation/config/Symbol.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// The record id and const flag are set before the symbol reaches a manager, since these two decide
// which scalar group it joins and whether it may count as a referenced symbol.
Symbol* scalar(const wxString& name, int recordId, bool isConst = true, int page = 0, int offset = 0)
{
    Symbol* s = Symbol::newConstant(name, page, offset);
    s->m_recordId = recordId;
    s->m_isConst = isConst;
    return s;
}

Symbol* calculated(const wxString& name, const wxString& expr)
{
    auto* s = new Symbol;
    s->setExpression(name, expr);
    return s;
}

// Gives a constant symbol occupying bits 0 to 2 with no option texts. Const matters here, because
// the tests on referenced symbols expect a bit field made this way to be accepted.
Symbol* bitField(const wxString& name, int page = 0, int offset = 0)
{
    auto* s = new Symbol;
    s->setDefinition(name, "", true, page, offset);
    s->setBits(0, 2, 0, {});
    return s;
}

// Symbols that count their destruction, to see what the table destroys and when.
struct Counted : Symbol
{
    // Keeps a reference to the caller's counter, so that counter has to be alive whenever the
    // symbol is destroyed. A test that leaves a counted symbol in the manager to the end must
    // therefore declare the counter before the manager.
    explicit Counted(int& destroyed) : m_destroyed(destroyed) {}
    ~Counted() override { ++m_destroyed; }
    int& m_destroyed;
};
}

// Five symbols go in, and each should turn up under its own kind while the name table holds all
// five. The misses at the end fix the answers for an unknown name: page -1, an empty type name and
// a null pointer.
TEST(SymbolMgrTest, FilesEachKindInItsOwnIndex)
{
    SymbolMgr mgr;
    LogCapture log;
    Symbol* calc = calculated("calc", "a + b");
    // Gives the expression symbol bits as well, so that it fits two kinds. Filing goes by the
    // expression, so it must not appear among the bit symbols, although its type name still comes
    // from the bits.
    calc->setBits(1, 2, 0, {});
    mgr.addSymbol(calc);
    mgr.addSymbol(bitField("bits"));
    mgr.addSymbol(Symbol::newArray("h", 4, 2, 3, 100));
    // Two letters do not make a configuration array name. This one counts among the two arrays but
    // stays out of the ordered list, which ends up holding h alone.
    mgr.addSymbol(Symbol::newArray("hx", 4, 1, 3, 200));
    mgr.addSymbol(scalar("rpm", 1));

    EXPECT_EQ(mgr.find("calc"), calc);
    EXPECT_EQ(mgr.getExprSymbols().size(), 1u);
    EXPECT_EQ(mgr.getTypeName("calc"), "BIT") << "named by its bits, filed as calculated";
    EXPECT_EQ(mgr.getBitSymbols().count("bits"), 1u);
    EXPECT_EQ(mgr.getBitSymbols().count("calc"), 0u);
    EXPECT_EQ(mgr.getArraySymbols().size(), 2u);
    ASSERT_EQ(mgr.getSymbolArray().size(), 1u);
    EXPECT_EQ(mgr.getSymbolArray()[0]->m_name, "h");
    EXPECT_TRUE(log.contains("-----SymbolMgr::addConfigArraySymbolInOrder() - h"));
    EXPECT_FALSE(log.contains("-----SymbolMgr::addConfigArraySymbolInOrder() - hx"));
    ASSERT_EQ(mgr.getScalarsById().size(), 1u);
    EXPECT_EQ(mgr.getScalarsById().at(1).size(), 1u);
    EXPECT_EQ(mgr.getSymbols().size(), 5u);
    EXPECT_EQ(mgr.getPage("h"), 3);
    EXPECT_EQ(mgr.getPage("nothing"), -1);
    EXPECT_EQ(mgr.getTypeName("nothing"), "");
    EXPECT_EQ(mgr.find("nothing"), nullptr);
    // Names are case-sensitive: calc is filed, Calc is not.
    EXPECT_FALSE(mgr.hasSymbol("Calc"));
}

// Record ids 1, 2 and 3 lead to one shared group, so asking for 2 or 3 gives the very same table
// as asking for 1, though no symbol was added with those ids. Id 5 has its own group, and 32 gives
// null, which callers have to check before dereferencing.
TEST(SymbolMgrTest, ScalarsByRecordId)
{
    SymbolMgr mgr;
    mgr.addSymbol(scalar("tps", 1));
    mgr.addSymbol(scalar("c", 5));
    ASSERT_NE(mgr.findById(5), nullptr);
    EXPECT_EQ(mgr.findById(5)->count("c"), 1u);
    EXPECT_EQ(mgr.findById(2), mgr.findById(1));
    EXPECT_EQ(mgr.findById(3), mgr.findById(1));
    EXPECT_EQ(mgr.findById(1)->count("tps"), 1u);
    EXPECT_EQ(mgr.findById(32), nullptr);
}

// A null symbol is logged and otherwise ignored, by adding and replacing alike. A duplicate name
// is logged too, but the newcomer still takes over the name.
TEST(SymbolMgrTest, NullAndDuplicateSymbolsAreLoggedAndTheLaterWins)
{
    SymbolMgr mgr;
    LogCapture log;
    mgr.addSymbol(nullptr);
    EXPECT_TRUE(log.contains("NULL Symbol!: "));
    mgr.replaceSymbol(nullptr);
    EXPECT_TRUE(log.contains("Symbol is NULL!!"));
    EXPECT_TRUE(mgr.getSymbols().empty());

    int destroyed = 0;
    auto* first = new Counted(destroyed);
    first->m_name = "rpm";
    // The two symbols get different record ids, 1 and 5, so they land in different scalar groups.
    // That lets the earlier one be found through its group after it has lost its name.
    first->m_recordId = 1;
    mgr.addSymbol(first);
    Symbol* second = scalar("rpm", 5);
    mgr.addSymbol(second);
    EXPECT_TRUE(log.contains("Duplicate Symbol!: rpm"));
    EXPECT_EQ(mgr.find("rpm"), second);
    EXPECT_EQ(mgr.findById(1)->at("rpm"), first) << "the earlier one stays where else it is filed";
    EXPECT_EQ(destroyed, 0);
    // The displaced symbol can no longer be found by name, so destroying just what the name table
    // lists would miss it. Clearing has to reach it all the same, and exactly once.
    mgr.clear();
    EXPECT_EQ(destroyed, 1) << "and is destroyed with the table's symbols";
}

// Replacing an unknown name works like adding it. Replacing a known one destroys the old symbol at
// once, unlike adding a duplicate, which keeps the old one until the table is cleared.
TEST(SymbolMgrTest, ReplaceMovesTheNameAndDestroysTheOldSymbol)
{
    SymbolMgr mgr;
    mgr.replaceSymbol(scalar("fresh", 1));
    EXPECT_TRUE(mgr.hasSymbol("fresh"));

    int destroyed = 0;
    auto* old = new Counted(destroyed);
    old->m_name = "rpm";
    old->m_recordId = 1;
    old->m_isConst = true;
    mgr.addSymbol(old);
    Symbol* replacement = scalar("rpm", 5);
    mgr.replaceSymbol(replacement);
    EXPECT_EQ(destroyed, 1);
    // The symbol named fresh also has record id 1, so this group still has a member after rpm has
    // moved to id 5, and the returned pointer can be dereferenced.
    EXPECT_EQ(mgr.findById(1)->count("rpm"), 0u);
    EXPECT_EQ(mgr.findById(5)->at("rpm"), replacement);
    EXPECT_EQ(mgr.find("rpm"), replacement);

    // The new symbol and the held one are the same object here. Destroying the old symbol without
    // comparing the pointers first would leave the table with a dangling entry.
    mgr.replaceSymbol(replacement);
    EXPECT_EQ(mgr.find("rpm"), replacement) << "replacing a symbol by itself keeps it";
}

// Replacing destroys the old symbol, so every place that stored its address has to let go of it.
// The setup puts the old array and the old constant into as many of those places as possible, and
// the checks then visit them one by one.
TEST(SymbolMgrTest, ReplacedSymbolLeavesNoReferenceBehind)
{
    SymbolMgr mgr;
    int destroyed = 0;
    auto* oldArray = new Counted(destroyed);
    oldArray->setDefinition("h", "", true, 3, 100);
    // Order 2 with shape 4 by 2, stored under the single-letter name h, puts this symbol in the
    // ordered list of configuration arrays, one of the places the replacement must update.
    oldArray->setArrayShape(true, 2, 4, 2);
    mgr.addSymbol(oldArray);
    auto* oldConst = new Counted(destroyed);
    oldConst->setDefinition("k", "", true, 1, 4);
    mgr.addSymbol(oldConst);
    Symbol* calc = calculated("calc", "k + 1");
    mgr.addSymbol(calc);
    // The calculated symbol now holds a raw pointer to the constant. Replacing the constant has to
    // cut this link, because the new constant is a different object.
    calc->addDependency(oldConst);
    mgr.m_graph.addNode(calc);
    mgr.m_graph.addNode(oldConst);
    mgr.addReferencedSymbols({"k"});
    // The index and the page lists are built before the replacement on purpose, so that they
    // already hold the old addresses when the symbols go away.
    mgr.rebuildIndex();
    mgr.buildPageLists();

    mgr.replaceSymbol(Symbol::newArray("h", 2, 1, 3, 100));
    Symbol* newConst = Symbol::newConstant("k", 1, 4);
    mgr.replaceSymbol(newConst);
    ASSERT_EQ(destroyed, 2);

    ASSERT_EQ(mgr.getSymbolArray().size(), 1u);
    EXPECT_EQ(mgr.getSymbolArray()[0], mgr.find("h"));
    EXPECT_EQ(mgr.getReferencedSymbols().count("k"), 0u);
    EXPECT_FALSE(calc->hasDependencies());
    // The old constant leaves the graph and its successor is not put in automatically, so the
    // calculated symbol is the one node left.
    EXPECT_EQ(mgr.m_graph.getNodes(), std::vector<GraphNode*>{calc});
    // Compares addresses, not names: a listed symbol must be the very object that its name leads
    // to now.
    for (const auto& page : mgr.buildPageLists())
        for (const Symbol* s : page.second)
            EXPECT_TRUE(s == mgr.find(s->m_name)) << s->m_name;
    EXPECT_EQ(mgr.rebuildIndex().at("h"), mgr.find("h"));
    mgr.m_graph.computeLevels();
    // With its dependency removed the symbol relies on nothing, so the level computation puts it
    // at 0.
    EXPECT_EQ(calc->getLevel(), 0);
}

// Three symbols share page 2, offset 4, so the offset alone cannot order them. The tie goes array,
// bit field, scalar, giving h, b4, s4, and then s5 at offset 5. They are added in another order,
// so insertion order cannot pass by accident.
TEST(SymbolMgrTest, PageListsAreSortedByOffsetThenKind)
{
    SymbolMgr mgr;
    mgr.addSymbol(scalar("s5", 5, true, 2, 5));
    mgr.addSymbol(scalar("s4", 5, true, 2, 4));
    mgr.addSymbol(Symbol::newArray("h", 4, 1, 2, 4));
    mgr.addSymbol(bitField("b4", 2, 4));
    mgr.addSymbol(scalar("other", 5, true, 7, 0));
    // The lists are built twice in a row. A second build has to start from empty lists, or page 2
    // would show eight names instead of four.
    mgr.buildPageLists();
    const SymbolPageLists& pages = mgr.buildPageLists();
    ASSERT_EQ(pages.size(), 2u);
    std::vector<wxString> names;
    for (const Symbol* s : pages.at(2))
        names.push_back(s->m_name);
    EXPECT_EQ(names, (std::vector<wxString>{"h", "b4", "s4", "s5"}));
    EXPECT_EQ(pages.at(7).size(), 1u);
}

// Of seven names two are accepted. The others fail for different reasons: live is not constant, h
// is an array, calc is an expression, unknown is not in the table, and h[3] names an array cell,
// not a symbol. Rejected names are skipped without stopping the rest.
TEST(SymbolMgrTest, ReferencedSymbolsAreConstantScalarsAndBitFields)
{
    SymbolMgr mgr;
    mgr.addSymbol(scalar("konst", 5));
    mgr.addSymbol(scalar("live", 1, false));
    mgr.addSymbol(bitField("bits"));
    mgr.addSymbol(Symbol::newArray("h", 4, 1, 1, 0));
    mgr.addSymbol(calculated("calc", "1"));
    mgr.addReferencedNames({"konst", "live", "bits", "h", "calc", "unknown", "h[3]"});
    const SymbolTable& referenced = mgr.getReferencedSymbols();
    EXPECT_EQ(referenced.size(), 2u);
    EXPECT_EQ(referenced.count("konst"), 1u);
    EXPECT_EQ(referenced.count("bits"), 1u);
}

// A 4 by 2 array gives 8 entries, h[0] to h[7], at offsets 100 to 107 on page 3. The array hx is
// left out because its name is not that of a configuration array. Expanding twice must still leave
// 8 entries.
TEST(SymbolMgrTest, ExpandConfigArraysGivesOneSymbolPerByte)
{
    SymbolMgr mgr;
    mgr.addSymbol(Symbol::newArray("h", 4, 2, 3, 100));
    mgr.addSymbol(Symbol::newArray("hx", 4, 2, 3, 200));
    mgr.expandConfigArrays(mgr.m_headerSymbols);
    mgr.expandConfigArrays(mgr.m_headerSymbols);
    ASSERT_EQ(mgr.m_headerSymbols.size(), 8u);
    for (int j = 0; j < 8; ++j)
    {
        const Symbol* element = mgr.m_headerSymbols.at(wxString::Format("h[%d]", j));
        EXPECT_EQ(element->m_pageNo, 3);
        EXPECT_EQ(element->getOffset(), 100 + j);
        // The element's name exists just as the key of the map; the symbol itself stays unnamed.
        EXPECT_EQ(element->m_name, "");
        EXPECT_EQ(element->m_sizeOf, 1);
    }
}

TEST(SymbolMgrTest, ExpandConfigArraysGivesNoCellsToAnArrayBeyondTheBound)
{
    SymbolMgr mgr;
    // 10^16 cells, whose product does not even fit an int; and one cell over the bound.
    mgr.addSymbol(Symbol::newArray("v", 100000000, 100000000, 1, 0));
    mgr.addSymbol(Symbol::newArray("w", 65537, 1, 1, 0));
    // 256 times 256 is 65536 cells, exactly the limit, so the last valid index is 65535. An array
    // over the limit is left out whole instead of being cut short, which is why even cell 0 of the
    // other two is absent.
    mgr.addSymbol(Symbol::newArray("h", 256, 256, 1, 0));
    mgr.expandConfigArrays(mgr.m_headerSymbols);
    EXPECT_EQ(mgr.m_headerSymbols.size(), 65536u) << "only the array of 256 x 256 cells, the most allowed";
    EXPECT_EQ(mgr.m_headerSymbols.count("h[65535]"), 1u);
    EXPECT_EQ(mgr.m_headerSymbols.count("v[0]"), 0u);
    EXPECT_EQ(mgr.m_headerSymbols.count("w[0]"), 0u);
}

// Adding a group that exists keeps the old object, so pointers handed out by earlier lookups stay
// valid.
TEST(SymbolMgrTest, GroupsAreMadeOnce)
{
    SymbolMgr mgr;
    EXPECT_EQ(mgr.getGroup("GPS"), nullptr);
    mgr.addGroup("GPS");
    SymbolGroup* group = mgr.getGroup("GPS");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->m_value, 0);
    mgr.addGroup("GPS");
    EXPECT_EQ(mgr.getGroup("GPS"), group);
}

TEST(SymbolMgrTest, ClearEmptiesEverythingButTheGraph)
{
    SymbolMgr mgr;
    int destroyed = 0;
    auto* counted = new Counted(destroyed);
    counted->setExpression("calc", "1");
    mgr.addSymbol(counted);
    mgr.addSymbol(scalar("k", 5));
    mgr.addSymbol(Symbol::newArray("h", 2, 1, 0, 0));
    mgr.addGroup("GPS");
    mgr.addReferencedSymbols({"k"});
    mgr.buildPageLists();
    mgr.expandConfigArrays(mgr.m_headerSymbols);
    // After clearing, this node still stands in the graph while its symbol is gone. The test
    // therefore counts the nodes without touching them and empties the graph itself at the end.
    mgr.m_graph.addNode(counted);

    mgr.clear();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(mgr.hasSymbol("k"));
    EXPECT_TRUE(mgr.getSymbols().empty());
    EXPECT_TRUE(mgr.getExprSymbols().empty());
    EXPECT_TRUE(mgr.getArraySymbols().empty());
    EXPECT_TRUE(mgr.getScalarsById().empty());
    EXPECT_TRUE(mgr.getSymbolArray().empty());
    EXPECT_TRUE(mgr.getReferencedSymbols().empty());
    EXPECT_TRUE(mgr.m_headerSymbols.empty());
    EXPECT_EQ(mgr.getGroup("GPS"), nullptr);
    EXPECT_TRUE(mgr.buildPageLists().empty());
    EXPECT_EQ(mgr.m_graph.getNodes().size(), 1u) << "the container clears the graph itself";
    mgr.m_graph.clear();
}

// A copy points at the same symbols but does not own them, and it has its own index containers.
// Adding references to the copy leaves the source unchanged, and clearing or destroying the copy
// frees nothing.
TEST(SymbolMgrTest, CopyIsAViewThatDestroysNothing)
{
    // The counter comes before the manager because the counted symbol is still held when the test
    // ends, and locals are destroyed in reverse order.
    int destroyed = 0;
    SymbolMgr mgr;
    auto* counted = new Counted(destroyed);
    counted->setDefinition("k", "", true, 1, 0);
    mgr.addSymbol(counted);
    mgr.addSymbol(calculated("calc", "k"));
    {
        SymbolMgr copy(mgr);
        EXPECT_EQ(copy.find("k"), counted);
        copy.addReferencedSymbols({"k"});
        EXPECT_EQ(copy.getReferencedSymbols().size(), 1u);
        EXPECT_TRUE(mgr.getReferencedSymbols().empty());
        copy.clear();
        SymbolMgr assigned;
        assigned = mgr;
        EXPECT_EQ(assigned.getExprSymbols().size(), 1u);
    }
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(mgr.find("k"), counted);
}

TEST(SymbolMgrTest, AliasIsAnIndependentCopyUnderItsOwnName)
{
    SymbolMgr mgr;
    Symbol* original = scalar("coolant", 1, false, 0, 8);
    mgr.addSymbol(original);
    // The copy is taken before the original learns its alias name, so the alias has none itself.
    // Both are then filed separately and share no later changes: replacing coolant moves it to
    // offset 9 and leaves clt in place.
    auto* alias = new Symbol(*original);
    alias->m_name = "clt";
    original->m_aliasName = "clt";
    mgr.addSymbol(alias);
    EXPECT_EQ(mgr.findById(1)->size(), 2u);
    EXPECT_EQ(mgr.find("clt")->getOffset(), 8);
    EXPECT_EQ(mgr.find("coolant")->m_aliasName, "clt");

    mgr.replaceSymbol(scalar("coolant", 1, false, 0, 9));
    EXPECT_EQ(mgr.find("clt"), alias);
    EXPECT_EQ(mgr.findById(1)->at("clt"), alias);
    EXPECT_EQ(mgr.find("coolant")->getOffset(), 9);
}

// The generation number lets a reader detect that the table has changed. The rows cover the calls
// that must raise it, including building derived lists, and the second part covers calls that must
// leave it alone.
TEST(SymbolMgrTest, EveryChangeMovesTheGenerationOnAndQueriesDoNot)
{
    // Each row starts from a table with a scalar, an expression and a configuration array.
    const struct
    {
        const char* change;
        // A plain function pointer suffices because the lambdas capture nothing; each works solely
        // on the manager it is given.
        void (*apply)(SymbolMgr&);
    } changes[] = {
        {"addSymbol", [](SymbolMgr& mgr) { mgr.addSymbol(scalar("added", 1)); }},
        {"addSymbol of a name held", [](SymbolMgr& mgr) { mgr.addSymbol(scalar("k", 1)); }},
        {"replaceSymbol", [](SymbolMgr& mgr) { mgr.replaceSymbol(scalar("k", 2)); }},
        {"clear", [](SymbolMgr& mgr) { mgr.clear(); }},
        {"clearHeaderSymbols", [](SymbolMgr& mgr) { mgr.clearHeaderSymbols(); }},
        {"addGroup", [](SymbolMgr& mgr) { mgr.addGroup("GPS"); }},
        {"addReferencedSymbols", [](SymbolMgr& mgr) { mgr.addReferencedSymbols({"k"}); }},
        {"rebuildIndex", [](SymbolMgr& mgr) { mgr.rebuildIndex(); }},
        {"expandConfigArrays", [](SymbolMgr& mgr) { mgr.expandConfigArrays(mgr.m_headerSymbols); }},
        {"buildPageLists", [](SymbolMgr& mgr) { mgr.buildPageLists(); }},
        {"addConfigArraySymbolInOrder",
         [](SymbolMgr& mgr) { mgr.addConfigArraySymbolInOrder("h", mgr.find("h")); }},
        {"markChanged", [](SymbolMgr& mgr) { mgr.markChanged(); }},
        {"assignment", [](SymbolMgr& mgr) {
             // The source is a table to which nothing was added, yet the target's own number has
             // to rise.
             SymbolMgr other;
             mgr = other;
         }},
    };
    for (const auto& row : changes)
    {
        SymbolMgr mgr;
        LogCapture log;
        mgr.addSymbol(scalar("k", 1));
        mgr.addSymbol(calculated("calc", "k"));
        mgr.addSymbol(Symbol::newArray("h", 2, 1, 0, 0));
        // Filling the table moves the number as well, so it is read after the setup and right
        // before the change under test.
        const uint64_t before = mgr.getGeneration();
        row.apply(mgr);
        EXPECT_GT(mgr.getGeneration(), before) << row.change;
    }

    SymbolMgr mgr;
    mgr.addSymbol(scalar("k", 1));
    mgr.addGroup("GPS");
    const uint64_t before = mgr.getGeneration();
    mgr.find("k");
    mgr.hasSymbol("k");
    mgr.findById(1);
    mgr.getPage("k");
    mgr.getGroup("GPS");
    // These two look like changes but alter nothing: the group already exists, and the symbol is
    // replaced by itself.
    mgr.addGroup("GPS");
    mgr.replaceSymbol(mgr.find("k"));
    EXPECT_EQ(mgr.getGeneration(), before) << "nothing changed";
}
