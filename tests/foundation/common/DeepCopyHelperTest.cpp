/*
 * Checks that deep copies have equal content but storage of their own, for variants, lists, maps
 * and memory buffers. A plain copy of a wxVariant or wxMemoryBuffer shares its reference-counted
 * data with the source, so the tests compare data pointers as well as values.
 */
#include "foundation/common/URLDesc.h"
#include "foundation/common/DeepCopyHelper.h"

#include <gtest/gtest.h>

TEST(DeepCopyHelperTest, DeepCopySharesNoDataWithTheSource)
{
    const wxVariant sources[] = {wxVariant(5L), wxVariant(2.5), wxVariant("text"), wxVariant(true)};
    for (const wxVariant& source : sources)
    {
        const wxVariant copy = DeepCopyHelper::deepCopy(source);
        EXPECT_TRUE(copy == source) << source.GetType();
        EXPECT_NE(copy.GetData(), source.GetData()) << source.GetType();
        EXPECT_EQ(copy.GetType(), source.GetType());
    }
}

TEST(DeepCopyHelperTest, DeepCopyOfANullVariantIsNull)
{
    // A null variant has no data object, so comparing pointers as above would find both null; it
    // needs a check of its own.
    EXPECT_TRUE(DeepCopyHelper::deepCopy(wxVariant()).IsNull());
}

TEST(DeepCopyHelperTest, DeepCopyOfAListCopiesEveryElement)
{
    wxVariant list;
    list.NullList();
    list.Append(wxVariant(1L));
    list.Append(wxVariant("two"));
    const wxVariant copy = DeepCopyHelper::deepCopy(list);
    ASSERT_EQ(copy.GetCount(), 2u);
    EXPECT_EQ(copy[1].GetString(), "two");
    // The elements must be separate too: a new list around shared elements would pass the count
    // and text checks.
    EXPECT_NE(copy[1].GetData(), list[1].GetData());
}

TEST(DeepCopyHelperTest, DeepCopyKeepsTheNameAndCustomPayloads)
{
    wxVariant named(3L, "count");
    EXPECT_EQ(DeepCopyHelper::deepCopy(named).GetName(), "count");

    wxVariant record;
    record << URLDesc("http://host");
    const wxVariant copy = DeepCopyHelper::deepCopy(record);
    // A custom type travels through the same copy as the built-in ones, and is read back to show
    // that its content came along.
    EXPECT_NE(copy.GetData(), record.GetData());
    URLDesc back;
    back << copy;
    EXPECT_EQ(back.m_host, "http://host");
}

TEST(DeepCopyHelperTest, DeepCopyOfMapsCopiesEveryEntry)
{
    wxVariantHash values;
    values["a"] = 1L;
    values["b"] = "x";
    wxVariantHash copy = DeepCopyHelper::deepCopy(values);
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_NE(copy["b"].GetData(), values["b"].GetData());

    Int2wxVariantHash cells;
    cells[0] = "first";
    Int2wxVariantHash cellsCopy = DeepCopyHelper::deepCopy(cells);
    EXPECT_EQ(cellsCopy[0].GetString(), "first");
    EXPECT_NE(cellsCopy[0].GetData(), cells[0].GetData());
}

TEST(DeepCopyHelperTest, DeepCopyOfABufferOwnsItsBytes)
{
    wxMemoryBuffer source(16);
    source.AppendData("abc", 3);
    wxMemoryBuffer copy = DeepCopyHelper::deepCopy(source);
    ASSERT_EQ(copy.GetDataLen(), 3u);
    EXPECT_NE(copy.GetData(), source.GetData());
    // Writing through the raw pointer does not detach a shared buffer, so a shallow copy would
    // show the x as well.
    static_cast<char*>(source.GetData())[0] = 'x';
    EXPECT_EQ(static_cast<char*>(copy.GetData())[0], 'a');

    // 1024 is reserved capacity and not content, so the copy has a length of 0.
    EXPECT_EQ(DeepCopyHelper::deepCopy(wxMemoryBuffer(1024)).GetDataLen(), 0u);
}
