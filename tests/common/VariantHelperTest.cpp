/*
 * Checks that VariantHelper::deepCopy gives copies with data of their own, for single variants,
 * lists, custom payloads and the two hash map types. Plain wxVariant copies share one
 * reference-counted data object, so the tests compare GetData pointers as well as values.
 */
#include "common/URLDesc.h"
#include "common/VariantHelper.h"

#include <gtest/gtest.h>

TEST(VariantHelperTest, DeepCopySharesNoDataWithTheSource)
{
    const wxVariant sources[] = {wxVariant(5L), wxVariant(2.5), wxVariant("text"), wxVariant(true)};
    for (const wxVariant& source : sources)
    {
        const wxVariant copy = VariantHelper::deepCopy(source);
        EXPECT_TRUE(copy == source) << source.GetType();
        // Equal values would also pass with shared data; the differing pointers show that the data
        // was really duplicated.
        EXPECT_NE(copy.GetData(), source.GetData()) << source.GetType();
        EXPECT_EQ(copy.GetType(), source.GetType());
    }
}

TEST(VariantHelperTest, DeepCopyOfANullVariantIsNull)
{
    EXPECT_TRUE(VariantHelper::deepCopy(wxVariant()).IsNull());
}

TEST(VariantHelperTest, DeepCopyOfAListCopiesEveryElement)
{
    wxVariant list;
    // NullList turns the variant into an empty list, which Append needs.
    list.NullList();
    list.Append(wxVariant(1L));
    list.Append(wxVariant("two"));
    const wxVariant copy = VariantHelper::deepCopy(list);
    ASSERT_EQ(copy.GetCount(), 2u);
    EXPECT_EQ(copy[1].GetString(), "two");
    // The list must not just be a new container around the old elements, so an element's own data
    // is compared too.
    EXPECT_NE(copy[1].GetData(), list[1].GetData());
}

TEST(VariantHelperTest, DeepCopyKeepsTheNameAndCustomPayloads)
{
    wxVariant named(3L, "count");
    EXPECT_EQ(VariantHelper::deepCopy(named).GetName(), "count");

    wxVariant record;
    // The stream operators of URLDesc pack the record into a variant and, below, unpack it again.
    record << URLDesc("http://host");
    const wxVariant copy = VariantHelper::deepCopy(record);
    EXPECT_NE(copy.GetData(), record.GetData());
    URLDesc back;
    back << copy;
    EXPECT_EQ(back.m_host, "http://host");
}

TEST(VariantHelperTest, DeepCopyOfMapsCopiesEveryEntry)
{
    wxVariantHash values;
    values["a"] = 1L;
    values["b"] = "x";
    wxVariantHash copy = VariantHelper::deepCopy(values);
    // The size is checked before the lookups, because operator[] on these maps inserts an entry
    // for a missing key and would hide a lost one.
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_NE(copy["b"].GetData(), values["b"].GetData());

    Int2wxVariantHash cells;
    cells[0] = "first";
    Int2wxVariantHash cellsCopy = VariantHelper::deepCopy(cells);
    EXPECT_EQ(cellsCopy[0].GetString(), "first");
    EXPECT_NE(cellsCopy[0].GetData(), cells[0].GetData());
}
