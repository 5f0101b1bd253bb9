/*
 * Tests the edits that MVG_DescManager makes to a multi-graph profile: moving, inserting,
 * appending and removing lanes and their symbols. The fixture puts a profile with predictable ids
 * into a store held in memory, a test edits it through the model, and the result is read back from
 * the store. After an edit the order numbers must run from 1 without gaps. New records get
 * negative temporary ids from one counter that travels with the profile, and the ids of removed
 * records are collected in lists of the profile.
 */
#include "viewers/loggraph/MVG_DescManager.h"

#include "viewers/loggraph/MultiValueGraphException.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "toolkit/gaugestores/MultiGraphDescManager.h"
#include "toolkit/gaugestores/MultiGraphProfile.h"
#include "viewers/loggraph/MVG_GraphIF.h"
#include "viewers/widgets/GaugeDescManager.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The descriptor store with its multi-graph store made, in memory only.
class MemoryGraphStore : public GaugeDescManager
{
public:
    explicit MemoryGraphStore(MTConfigData* data) : GaugeDescManager(data)
    {
        // The fixture puts its profile into this store, so it has to exist before makeProfile
        // runs.
        multiGraphDescManager = std::make_unique<MultiGraphDescManager>();
    }
};

// Writes down each call in the order it comes, so that a test can check the sequence and not just
// that the calls were made.
class RecordingGraph : public MVG_GraphIF
{
public:
    void resetProfileSymbols() override { calls.push_back("reload"); }
    void resetView() override { calls.push_back("rebuild"); }
    void openDescEditor(QUORGaugeDesc*) override { calls.push_back("dialog"); }
    std::vector<std::string> calls;
};

// The type entry is left out altogether when no type is given. Such a symbol counts as a value
// towards the symbol limit, while one of type "flag" does not.
wxVariantHash symbolNamed(const wxString& name, const wxString& type = wxString())
{
    wxVariantHash symbol;
    symbol["name"] = name;
    if (!type.empty())
        symbol["type"] = type;
    return symbol;
}

// Profile 3 of the store: lanes with ids 10, 20, ..., each holding the given number of
// symbols named "<lane id>/<n>" with ids lane id + n.
class DescModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_data.addSymbol(Symbol::newConstant("rpm", 0, 0));
        m_data.addSymbol(Symbol::newConstant("map", 0, 2));
        m_data.addSymbol(Symbol::newConstant("afr", 0, 4));
        m_store = std::make_unique<MemoryGraphStore>(&m_data);
        // Profile 3 does not exist yet at this point. A test has to call makeProfile before it
        // edits anything through the model.
        m_model = std::make_unique<MVG_DescManager>(m_store.get(), 3);
    }

    // For {2, 0} this makes lane 10 with the symbols 11 and 12 and an empty lane 20. Steps of ten
    // keep symbol ids apart from lane ids for up to nine symbols a lane.
    void makeProfile(const std::vector<int>& symbolsPerLane)
    {
        auto* profile = new MultiGraphProfile;
        profile->id = 3;
        for (size_t lane = 0; lane < symbolsPerLane.size(); ++lane)
        {
            MultiGraphNode node;
            const long laneId = static_cast<long>(lane + 1) * 10;
            node.properties["id"] = laneId;
            node.properties["ordernum"] = static_cast<long>(lane + 1);
            node.properties["profile_id"] = 3L;
            // Differs from the 0.0 that an appended lane gets, so a test can see that an inserted
            // lane took over this value.
            node.properties["flagdisplayratio"] = 0.25;
            for (int s = 1; s <= symbolsPerLane[lane]; ++s)
            {
                wxVariantHash symbol = symbolNamed(wxString::Format("%ld/%d", laneId, s));
                symbol["id"] = laneId + s;
                symbol["node_id"] = laneId;
                symbol["ordernum"] = static_cast<long>(s);
                node.symbols.Add(symbol);
            }
            profile->nodes.Add(node);
        }
        // The store is given the raw pointer, and the fixture does not delete it.
        m_store->getMultiGraphDescManager()->setProfile(profile, 3);
    }

    // Fetched anew on each call, because a test may put another profile under the same number and
    // must then see that one.
    MultiGraphProfile* profile() { return m_store->getMultiGraphDescManager()->getProfile(3); }
    MultiGraphNode* lane(size_t index) { return &profile()->nodes[index]; }

    // Lists the ids in array order, not sorted by order number; expectDenseLanes checks separately
    // that both agree.
    std::vector<long> laneIds()
    {
        std::vector<long> ids;
        for (size_t i = 0; i < profile()->nodes.GetCount(); ++i)
            ids.push_back(MVG_DescManager::longValue(profile()->nodes[i].properties, "id"));
        return ids;
    }
    std::vector<long> symbolIds(size_t laneIndex)
    {
        std::vector<long> ids;
        for (size_t i = 0; i < lane(laneIndex)->symbols.GetCount(); ++i)
            ids.push_back(MVG_DescManager::longValue(lane(laneIndex)->symbols[i], "id"));
        return ids;
    }
    // The lane at position i must carry the number i + 1, so three lanes read 1, 2, 3 whatever
    // their ids are.
    void expectDenseLanes()
    {
        for (size_t i = 0; i < profile()->nodes.GetCount(); ++i)
            EXPECT_EQ(static_cast<long>(i + 1), MVG_DescManager::longValue(lane(i)->properties, "ordernum"));
    }
    void expectDenseSymbols(size_t laneIndex)
    {
        for (size_t i = 0; i < lane(laneIndex)->symbols.GetCount(); ++i)
            EXPECT_EQ(static_cast<long>(i + 1), MVG_DescManager::longValue(lane(laneIndex)->symbols[i], "ordernum"));
    }

    // Members are destroyed in reverse order: the model goes before the store it points to, and
    // the store before the data it was given. Keep this order of declaration.
    MTConfigData m_data;
    std::unique_ptr<MemoryGraphStore> m_store;
    std::unique_ptr<MVG_DescManager> m_model;
};

// One edit of the lanes or of the first lane's symbols and the order it leaves.
struct OrderCase
{
    const char* name;
    std::vector<int> lanes;
    enum Op
    {
        MoveNode,
        MoveSymbol,
        InsertNode,
    } op;
    // A lane for the two node edits, but a symbol of the first lane for MoveSymbol.
    size_t index;
    // Its meaning depends on the edit. For a lane 2 moves up and 3 down, for a symbol 0 moves to
    // the front and 1 to the back, and for an insertion 4 means after and 5 before. The tables
    // also hold one other number for each edit, which must be refused.
    int kind;
    // The expected return value; for an insertion, whether a node came back at all.
    bool result;
    // The ids in array order after the edit. A -1 stands for the newly inserted lane, which has
    // the first temporary id.
    std::vector<long> order;
};

// GoogleTest finds this function by argument lookup and prints the name of a failed case instead
// of its raw bytes.
void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.name;
}

// The parameter interface is added to the plain fixture, so that DescModelTest itself stays usable
// with TEST_F.
class DescModelOrderTest : public DescModelTest, public ::testing::WithParamInterface<OrderCase>
{
};

TEST_P(DescModelOrderTest, LeavesTheOrderAndDenseNumbers)
{
    const OrderCase& c = GetParam();
    makeProfile(c.lanes);
    // The addresses are taken before the edit and looked for again at the end, since a moved lane
    // must stay the same object.
    std::vector<const void*> addresses;
    for (size_t i = 0; i < profile()->nodes.GetCount(); ++i)
        addresses.push_back(lane(i));
    switch (c.op)
    {
    case OrderCase::MoveNode:
        EXPECT_EQ(c.result, m_model->moveNode(lane(c.index), c.kind));
        EXPECT_EQ(c.order, laneIds());
        break;
    case OrderCase::MoveSymbol:
    {
        wxVariantHash* moved = &lane(0)->symbols[c.index];
        EXPECT_EQ(c.result, m_model->moveSymbol(moved, c.kind));
        EXPECT_EQ(c.order, symbolIds(0));
        // The editor's panels hold the records: a move keeps every address.
        bool found = false;
        for (size_t i = 0; i < lane(0)->symbols.GetCount(); ++i)
            found = found || &lane(0)->symbols[i] == moved;
        EXPECT_TRUE(found);
        break;
    }
    case OrderCase::InsertNode:
    {
        // The new lane must belong to the same profile, carry the display ratio of the existing
        // lanes and start without symbols.
        MultiGraphNode* created = m_model->insertNode(lane(c.index), c.kind);
        EXPECT_EQ(c.result, created != nullptr);
        EXPECT_EQ(c.order, laneIds());
        if (created)
        {
            EXPECT_EQ(3L, MVG_DescManager::longValue(created->properties, "profile_id"));
            EXPECT_DOUBLE_EQ(0.25, created->properties["flagdisplayratio"].GetDouble());
            EXPECT_TRUE(created->symbols.IsEmpty());
        }
        break;
    }
    }
    expectDenseLanes();
    // After an insertion before the first lane, index 0 is the new empty lane, and this check has
    // nothing to compare.
    expectDenseSymbols(0);
    if (c.op == OrderCase::MoveNode)
        for (const void* address : addresses)
        {
            bool found = false;
            for (size_t i = 0; i < profile()->nodes.GetCount(); ++i)
                found = found || lane(i) == address;
            EXPECT_TRUE(found);
        }
}

// A move past either end wraps round and shifts the others along: 10, 20, 30 with the first moved
// up becomes 20, 30, 10, whereas a swap with the last would give 30, 20, 10. Moving a lone item
// succeeds and changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Edits, DescModelOrderTest,
    ::testing::Values(
        OrderCase{"FirstNodeUpGoesLast", {0, 0, 0}, OrderCase::MoveNode, 0, 2, true, {20, 30, 10}},
        OrderCase{"LastNodeDownGoesFirst", {0, 0, 0}, OrderCase::MoveNode, 2, 3, true, {30, 10, 20}},
        OrderCase{"MiddleNodeUp", {0, 0, 0}, OrderCase::MoveNode, 1, 2, true, {20, 10, 30}},
        OrderCase{"MiddleNodeDown", {0, 0, 0}, OrderCase::MoveNode, 1, 3, true, {10, 30, 20}},
        OrderCase{"LoneNodeUpStays", {2}, OrderCase::MoveNode, 0, 2, true, {10}},
        OrderCase{"LoneNodeDownStays", {2}, OrderCase::MoveNode, 0, 3, true, {10}},
        OrderCase{"NodeKindOtherThanUpOrDown", {0, 0}, OrderCase::MoveNode, 0, 4, false, {10, 20}},
        OrderCase{"FirstSymbolFrontGoesLast", {3}, OrderCase::MoveSymbol, 0, 0, true, {12, 13, 11}},
        OrderCase{"LastSymbolBackGoesFirst", {3}, OrderCase::MoveSymbol, 2, 1, true, {13, 11, 12}},
        OrderCase{"MiddleSymbolBack", {3}, OrderCase::MoveSymbol, 1, 1, true, {11, 13, 12}},
        OrderCase{"LoneSymbolStays", {1}, OrderCase::MoveSymbol, 0, 0, true, {11}},
        OrderCase{"SymbolDirectionOtherThanZeroOrOne", {3}, OrderCase::MoveSymbol, 0, 2, false, {11, 12, 13}},
        OrderCase{"InsertBeforeFirstBecomesOne", {0, 0}, OrderCase::InsertNode, 0, 5, true, {-1, 10, 20}},
        OrderCase{"InsertAfterFirst", {0, 0}, OrderCase::InsertNode, 0, 4, true, {10, -1, 20}},
        OrderCase{"InsertAfterLast", {0, 0}, OrderCase::InsertNode, 1, 4, true, {10, 20, -1}},
        OrderCase{"InsertKindOtherThanAfterOrBefore", {0}, OrderCase::InsertNode, 0, 2, false, {10}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// Lanes and symbols draw on the same counter: the appended lane gets -1, the inserted one -2 and
// the symbol -3. If the copied profile began again at -1, two records would share an id.
TEST_F(DescModelTest, TemporaryIdsCountDownAndACopiedProfileContinues)
{
    makeProfile({1});
    EXPECT_EQ(-1L, MVG_DescManager::longValue(m_model->appendNode()->properties, "id"));
    EXPECT_EQ(-2L, MVG_DescManager::longValue(m_model->insertNode(lane(0), 4)->properties, "id"));
    wxVariantHash* symbol = m_model->AddSymbol(10, symbolNamed("rpm"));
    ASSERT_NE(nullptr, symbol);
    EXPECT_EQ(-3L, MVG_DescManager::longValue(*symbol, "id"));
    EXPECT_EQ(10L, MVG_DescManager::longValue(*symbol, "node_id"));
    // Lane 10 already holds one symbol, so the new one is the second.
    EXPECT_EQ(2L, MVG_DescManager::longValue(*symbol, "ordernum"));

    // The store now holds a copy: the model works on it, with the copied counter.
    m_store->getMultiGraphDescManager()->setProfile(new MultiGraphProfile(*profile()), 3);
    MultiGraphNode* appended = m_model->appendNode();
    EXPECT_EQ(-4L, MVG_DescManager::longValue(appended->properties, "id"));
    EXPECT_EQ(3L, MVG_DescManager::longValue(appended->properties, "profile_id"));
    // An appended lane starts with ratio 0, unlike an inserted one, which takes over the 0.25 of
    // the lanes already there.
    EXPECT_DOUBLE_EQ(0.0, appended->properties["flagdisplayratio"].GetDouble());
    EXPECT_EQ(4u, profile()->nodes.GetCount());
    expectDenseLanes();
}

TEST_F(DescModelTest, RemovedItemsLandInTheRemovedLists)
{
    makeProfile({3, 0});
    MultiGraphNode* created = m_model->appendNode();
    // This lane has only its temporary id -1, yet removing it is recorded like any other removal.
    // Once it is gone, index 1 is still lane 20, which is removed last.
    ASSERT_TRUE(m_model->removeNode(created));
    ASSERT_TRUE(m_model->removeSymbol(&lane(0)->symbols[1]));
    ASSERT_TRUE(m_model->removeNode(lane(1)));
    // The lists keep the order of removal, and lane ids and symbol ids are kept apart.
    EXPECT_EQ((std::vector<int>{-1, 20}), profile()->deletedNodeIds);
    EXPECT_EQ((std::vector<int>{12}), profile()->deletedSymbolIds);
    EXPECT_EQ((std::vector<long>{11, 13}), symbolIds(0));
    expectDenseSymbols(0);
    EXPECT_EQ((std::vector<long>{10}), laneIds());
    expectDenseLanes();
}

TEST_F(DescModelTest, RecordsNotInTheProfileChangeNothing)
{
    makeProfile({2});
    // The stranger's order number 1 is one that a real lane has too, so a search by order number
    // alone would hit the wrong lane.
    MultiGraphNode stranger;
    stranger.properties["id"] = 99L;
    stranger.properties["ordernum"] = 1L;
    wxVariantHash lost = symbolNamed("x");
    lost["id"] = 98L;
    lost["node_id"] = 99L;
    lost["ordernum"] = 1L;
    EXPECT_FALSE(m_model->moveNode(&stranger, 2));
    EXPECT_FALSE(m_model->removeNode(&stranger));
    EXPECT_EQ(nullptr, m_model->insertNode(&stranger, 4));
    EXPECT_FALSE(m_model->moveSymbol(&lost, 0));
    EXPECT_FALSE(m_model->removeSymbol(&lost));
    // Now the lane exists but holds no symbol with id 98. Before this line the search already
    // failed at the lane.
    lost["node_id"] = 10L;
    EXPECT_FALSE(m_model->removeSymbol(&lost));
    EXPECT_EQ(nullptr, m_model->AddSymbol(99, symbolNamed("rpm")));
    EXPECT_EQ((std::vector<long>{10}), laneIds());
    EXPECT_EQ((std::vector<long>{11, 12}), symbolIds(0));
    EXPECT_TRUE(profile()->deletedNodeIds.empty());
    EXPECT_TRUE(profile()->deletedSymbolIds.empty());
}

// The limit is four symbols that are not flags, and the lane starts with just that many.
TEST_F(DescModelTest, AFifthValueSymbolIsRefusedButFlagsAreNot)
{
    makeProfile({4});
    EXPECT_TRUE(MVG_DescManager::isSymbolLimitReached(lane(0)->symbols));
    // A try block instead of EXPECT_THROW, because the code and the message of the exception are
    // checked as well.
    try
    {
        m_model->AddSymbol(10, symbolNamed("rpm"));
        ADD_FAILURE() << "no exception";
    }
    catch (const MultiValueGraphException& error)
    {
        EXPECT_EQ(MultiValueGraphException::MVGE_SYMBOL_LIMIT_REACHED, error.getCode());
        EXPECT_EQ("The symbol limit reached.", error.getMessage());
    }
    EXPECT_EQ((std::vector<long>{11, 12, 13, 14}), symbolIds(0));
    // The refused symbol used its id up.
    for (int i = 0; i < 6; ++i)
        ASSERT_NE(nullptr, m_model->AddSymbol(10, symbolNamed(wxString::Format("flag%d", i), "flag")));
    // The refused symbol took -1, so the first flag, at index 4 behind the four values, has -2.
    EXPECT_EQ(-2L, MVG_DescManager::longValue(lane(0)->symbols[4], "id"));
    EXPECT_EQ(10u, lane(0)->symbols.GetCount());
    expectDenseSymbols(0);
    // Flags do not count towards the limit.
    wxVariantHashArray mixed;
    for (int i = 0; i < 3; ++i)
        mixed.Add(symbolNamed("v"));
    for (int i = 0; i < 5; ++i)
        mixed.Add(symbolNamed("f", "flag"));
    EXPECT_FALSE(MVG_DescManager::isSymbolLimitReached(mixed));
    EXPECT_FALSE(MVG_DescManager::isSymbolLimitReached(wxVariantHashArray()));
    // The fourth value reaches the limit, although the five flags had already brought the list to
    // eight.
    mixed.Add(symbolNamed("v"));
    EXPECT_TRUE(MVG_DescManager::isSymbolLimitReached(mixed));
}

TEST_F(DescModelTest, AddSymbolPutsTheSymbolIntoItsNodeAndLogsTheNode)
{
    makeProfile({0, 0});
    // The capture has to exist before the call whose log line is counted below.
    LogCapture log;
    wxVariantHash* added = m_model->AddSymbol(20, symbolNamed("rpm"));
    ASSERT_NE(nullptr, added);
    EXPECT_TRUE(lane(0)->symbols.IsEmpty());
    ASSERT_EQ(1u, lane(1)->symbols.GetCount());
    // The result points to the record inside the lane, not to the temporary that was passed in, so
    // the caller can go on editing it.
    EXPECT_EQ(added, &lane(1)->symbols[0]);
    EXPECT_EQ("rpm", lane(1)->symbols[0]["name"].GetString());
    EXPECT_EQ(20L, MVG_DescManager::longValue(*added, "node_id"));
    EXPECT_EQ(1L, MVG_DescManager::longValue(*added, "ordernum"));
    EXPECT_EQ(1u, log.countContaining("wxVariantHash* MVG_DescManager::AddSymbol() in line:"));
    EXPECT_EQ(1u, log.countContaining(" nodeID=20"));
}

// By title the order is "Air fuel ratio", "Boost", "Engine speed", which gives afr, map, rpm, the
// reverse of the order in which the records are set. The name returned is the second field of the
// record, "map" and not "kpa". When all are in use the result is empty.
TEST_F(DescModelTest, FirstUnusedSymbolNameFollowsTheDescriptionsTitleOrder)
{
    m_store->setSymbolRecord({"rpm", "rpm", "Engine speed", "Engine"});
    m_store->setSymbolRecord({"kpa", "map", "Boost", "Engine"});
    m_store->setSymbolRecord({"ratio", "afr", "Air fuel ratio", "Fuel"});
    makeProfile({0});
    EXPECT_EQ("afr", m_model->getFirstUnusedSymbolName());
    m_model->AddSymbol(10, symbolNamed("afr"));
    EXPECT_EQ("map", m_model->getFirstUnusedSymbolName());
    m_model->AddSymbol(10, symbolNamed("map"));
    m_model->AddSymbol(10, symbolNamed("rpm"));
    EXPECT_EQ("", m_model->getFirstUnusedSymbolName());

    // No description loaded: no known symbols at all.
    MemoryGraphStore bare(nullptr);
    bare.setSymbolRecord({"rpm", "rpm", "Engine speed", "Engine"});
    bare.getMultiGraphDescManager()->setProfile(new MultiGraphProfile, 1);
    EXPECT_EQ("", MVG_DescManager(&bare, 1).getFirstUnusedSymbolName());
}

TEST_F(DescModelTest, RefreshReloadsThenRebuildsTheAttachedGraph)
{
    makeProfile({0});
    EXPECT_TRUE(m_model->getOptionBool("isToggleSymbols"));
    EXPECT_TRUE(m_model->getCopiedSymbol().empty());
    EXPECT_EQ(nullptr, m_model->getGraph());
    // Without an attached graph a refresh has to pass without effect. Only the later one leaves
    // calls in the list.
    m_model->refreshGraph();
    RecordingGraph graph;
    m_model->setGraph(&graph);
    EXPECT_EQ(&graph, m_model->getGraph());
    m_model->refreshGraph();
    // The symbols are reloaded before the view is rebuilt; the comparison of the whole list fixes
    // that order.
    EXPECT_EQ((std::vector<std::string>{"reload", "rebuild"}), graph.calls);
}

TEST_F(DescModelTest, SwapRefusesEqualOrOutOfRangePositions)
{
    makeProfile({3});
    EXPECT_FALSE(MVG_DescManager::swapItems(lane(0)->symbols, 1, 1));
    // With three symbols the last valid index is 2, so 3 is already out of range.
    EXPECT_FALSE(MVG_DescManager::swapItems(lane(0)->symbols, 0, 3));
    // The two records trade places and the middle one stays, unlike the wrapping moveSymbol, which
    // would give 13, 11, 12.
    EXPECT_TRUE(MVG_DescManager::swapItems(lane(0)->symbols, 2, 0));
    EXPECT_EQ((std::vector<long>{13, 12, 11}), symbolIds(0));
}
} // namespace
