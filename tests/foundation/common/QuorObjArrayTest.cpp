/*
 * Exercises object arrays that own copies of their elements, along with a few hash, set-list and
 * geometry containers. The fixture tests mostly fill an array with Tracked objects, whose
 * constructors and destructor move a shared counter, so a missed delete or a shallow copy shows up
 * as a wrong number. SetUp zeroes that counter and TearDown expects zero again, after the arrays
 * local to the test body have been destroyed. The ContainerTypesTest cases run without the fixture
 * and check values instead of lifetimes.
 */
#include "foundation/common/DoubleArray.h"
#include "foundation/common/Int2wxVariantHash.h"
#include "foundation/common/IntSet.h"
#include "foundation/common/wxVariantHash.h"
#include "foundation/geometry/RealPointArray.h"
#include "foundation/geometry/RealRectArray.h"

#include <gtest/gtest.h>

namespace
{
// Counts live instances, so the tests see every copy made and every element deleted.
struct Tracked
{
    static int alive;
    int value;
    explicit Tracked(int v = 0) : value(v) { ++alive; }
    Tracked(const Tracked& other) : value(other.value) { ++alive; }
    virtual ~Tracked() { --alive; }
};
int Tracked::alive = 0;

// The fixture does not reset the destroyed counter, so a test that reads it must zero it first.
struct DerivedTracked : Tracked
{
    static int destroyed;
    using Tracked::Tracked;
    ~DerivedTracked() override { ++destroyed; }
};
int DerivedTracked::destroyed = 0;

QUOR_DECLARE_OBJARRAY(Tracked, TrackedArray);

class QuorObjArrayTest : public ::testing::Test
{
protected:
    // Starting from zero keeps a leak in one test from failing the tests that run after it.
    void SetUp() override { Tracked::alive = 0; }
    void TearDown() override { EXPECT_EQ(Tracked::alive, 0) << "an element leaked or was freed twice"; }
};
}

TEST_F(QuorObjArrayTest, AddWithCountPutsSeparateCopies)
{
    DoubleArray values;
    values.Add(1.5, 3);
    ASSERT_EQ(values.GetCount(), 3u);
    // Changing the middle element shows that the three entries do not share one object.
    values[1] = 7.0;
    EXPECT_DOUBLE_EQ(values[0], 1.5);
    EXPECT_DOUBLE_EQ(values[1], 7.0);
    EXPECT_DOUBLE_EQ(values[2], 1.5);

    // A count of zero is accepted and adds nothing.
    values.Add(2.0, 0);
    EXPECT_EQ(values.GetCount(), 3u);
}

TEST_F(QuorObjArrayTest, InsertPlacesCopiesAtTheIndex)
{
    DoubleArray values;
    values.Add(1.0);
    values.Add(4.0);
    // The arguments are value, index and count: two copies go in before index 1, so 1, 4 becomes
    // 1, 2, 2, 4.
    values.Insert(2.0, 1, 2);
    ASSERT_EQ(values.GetCount(), 4u);
    EXPECT_DOUBLE_EQ(values[0], 1.0);
    EXPECT_DOUBLE_EQ(values[1], 2.0);
    EXPECT_DOUBLE_EQ(values[2], 2.0);
    EXPECT_DOUBLE_EQ(values[3], 4.0);
}

TEST_F(QuorObjArrayTest, RemoveAtPastTheEndChangesNothing)
{
    TrackedArray items;
    // The temporary dies at the end of the statement, so only the two stored copies stay in the
    // alive count.
    items.Add(Tracked(1), 2);
    // With two elements, index 2 is the first one past the end; the next call also asks for
    // several elements from far outside.
    items.RemoveAt(2);
    items.RemoveAt(100, 3);
    EXPECT_EQ(items.GetCount(), 2u);
    EXPECT_EQ(Tracked::alive, 2);
}

TEST_F(QuorObjArrayTest, RemoveAtDeletesTheElementsAndClosesTheGap)
{
    TrackedArray items;
    for (int i = 0; i < 5; ++i)
        items.Add(Tracked(i));
    // Indexes 1 and 2 go, so values 0, 1, 2, 3, 4 become 0, 3, 4.
    items.RemoveAt(1, 2);
    ASSERT_EQ(items.GetCount(), 3u);
    EXPECT_EQ(items[0].value, 0);
    EXPECT_EQ(items[1].value, 3);
    EXPECT_EQ(items[2].value, 4);
    EXPECT_EQ(Tracked::alive, 3);

    items.RemoveAt(0, items.GetCount());
    EXPECT_TRUE(items.IsEmpty());
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(QuorObjArrayTest, DestroyingADeepCopyLeavesTheSourceIntact)
{
    TrackedArray source;
    source.Add(Tracked(5), 2);
    {
        TrackedArray copy(source);
        // Two elements in the source and two in the copy; a copy of the pointers alone would leave
        // this at 2.
        EXPECT_EQ(Tracked::alive, 4);
        copy[0].value = 9;
        EXPECT_NE(&copy[0], &source[0]);
    }
    EXPECT_EQ(Tracked::alive, 2);
    EXPECT_EQ(source[0].value, 5);
    EXPECT_EQ(source[1].value, 5);
}

TEST_F(QuorObjArrayTest, AssignmentDeletesTheTargetsElementsAndCopiesDeeply)
{
    TrackedArray source;
    source.Add(Tracked(1));
    TrackedArray target;
    target.Add(Tracked(2), 3);
    target = source;
    // Four objects were alive before the assignment. The target's three are deleted and one is
    // copied, which leaves one in each array.
    EXPECT_EQ(Tracked::alive, 2);
    ASSERT_EQ(target.GetCount(), 1u);
    EXPECT_EQ(target[0].value, 1);
    // Through a reference, as self-assignment reaches the operator in real code.
    const TrackedArray& same = target;
    // An operator that emptied the target before copying would lose the element here and end with
    // a count of 0.
    target = same;
    EXPECT_EQ(target.GetCount(), 1u);
}

TEST_F(QuorObjArrayTest, EmptyAndClearDeleteEveryElement)
{
    TrackedArray items;
    items.Add(Tracked(1), 4);
    items.Empty();
    EXPECT_EQ(Tracked::alive, 0);
    // Adding again shows that the array stays usable after Empty().
    items.Add(Tracked(1), 2);
    items.Clear();
    EXPECT_TRUE(items.IsEmpty());
}

TEST_F(QuorObjArrayTest, ElementsAreDeletedThroughTheirVirtualDestructor)
{
    DerivedTracked::destroyed = 0;
    {
        TrackedArray items;
        // Adding by pointer hands the object over: the array deletes it, so the test must not.
        items.Add(new DerivedTracked(3));
        items.Add(new DerivedTracked(4));
    }
    EXPECT_EQ(DerivedTracked::destroyed, 2);
}

TEST_F(QuorObjArrayTest, IndexFindsElementsByAddressOnly)
{
    TrackedArray items;
    items.Add(Tracked(1), 2);
    Tracked equalButElsewhere(1);
    // Both elements hold the value 1, so a search by value would stop at index 0.
    EXPECT_EQ(items.Index(items[1]), 1);
    EXPECT_EQ(items.Index(equalButElsewhere), wxNOT_FOUND);
}

TEST_F(QuorObjArrayTest, DetachHandsTheElementToTheCaller)
{
    TrackedArray items;
    items.Add(Tracked(1));
    items.Add(Tracked(2));
    Tracked* taken = items.Detach(0);
    EXPECT_EQ(taken->value, 1);
    EXPECT_EQ(items.GetCount(), 1u);
    // Detaching destroys nothing: one object is still in the array and the other now belongs to
    // the caller.
    EXPECT_EQ(Tracked::alive, 2);
    // Without this delete, TearDown would find one object still alive.
    delete taken;
}

TEST(ContainerTypesTest, VariantHashArraysCopyEveryRow)
{
    wxVariantHash row;
    row["name"] = "gauge";
    row["id"] = 3L;
    wxVariantHashArray rows;
    rows.Add(row, 2);
    wxVariantHashArray copy = rows;
    copy[0]["name"] = "changed";
    EXPECT_EQ(rows[0]["name"].GetString(), "gauge");
    EXPECT_EQ(rows[1]["id"].GetLong(), 3L);

    wxVariantHashArrayArray nested;
    nested.Add(rows);
    EXPECT_EQ(nested[0].GetCount(), 2u);
}

TEST(ContainerTypesTest, Int2wxVariantHashIndexingInsertsANullVariant)
{
    Int2wxVariantHash buttons;
    buttons[0] = 13L;
    buttons[1] = "Send report";
    // Merely reading key 7 inserts an entry for it, which is why the size below is 3 after two
    // assignments.
    EXPECT_TRUE(buttons[7].IsNull());
    EXPECT_EQ(buttons.size(), 3u);

    Int2wxVariantHashArray list;
    list.Add(buttons);
    EXPECT_EQ(list[0][1].GetString(), "Send report");
}

TEST(ContainerTypesTest, IntSetListDeletesItsSetsWhenOwning)
{
    IntSetList list;
    // From here on the list deletes the sets it holds, so the test has no delete for the one it
    // appends.
    list.DeleteContents(true);
    auto* set = new IntSet;
    set->insert(1);
    // The second 1 is a duplicate that the set drops, which leaves 1 and 2.
    set->insert(1);
    set->insert(2);
    list.Append(set);
    EXPECT_EQ(list.GetFirst()->GetData()->size(), 2u);
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(ContainerTypesTest, GeometryArraysCopyTheirPointsAndRectangles)
{
    RealPointArray polygon;
    polygon.Add(wxRealPoint(1.5, -2.0), 2);
    RealPointArrayArray lines;
    lines.Add(polygon);
    // The change comes after the polygon was added, so the nested copy must still hold 1.5.
    polygon[0].x = 9.0;
    EXPECT_DOUBLE_EQ(lines[0][0].x, 1.5);
    EXPECT_DOUBLE_EQ(lines[0][1].y, -2.0);

    RealRectArray rects;
    rects.Add(wxRealRect(1, 2, 3, 4, 0.5), 2);
    EXPECT_DOUBLE_EQ(rects[1].width, 3.0);
    EXPECT_DOUBLE_EQ(rects[1].tolerance, 0.5);
}
