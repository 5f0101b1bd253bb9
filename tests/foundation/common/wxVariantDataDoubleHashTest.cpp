/*
 * Checks a map of named doubles held in a wxVariant: equality by names and values, creation
 * through the wx class registry, the type name and the independence of a clone. The tests build
 * their variants with one helper, so a comparison runs through wxVariant's own operator and from
 * there into the data class.
 */
#include "foundation/common/wxVariantDataDoubleHash.h"

#include <gtest/gtest.h>

namespace
{
wxVariant hashVariant(std::initializer_list<std::pair<const char*, double>> entries)
{
    DoubleHash hash;
    for (const auto& e : entries)
        hash[e.first] = e.second;
    wxVariant variant;
    // SetData takes over the reference the new object starts with, so nothing here deletes it.
    variant.SetData(new wxVariantDataDoubleHash(hash));
    return variant;
}
}

// Equal names alone would make {rpm: 1000, map: 50} equal to {map: 1, rpm: 2}: a changed set of
// values would pass for the old one, so the values are compared too.
TEST(wxVariantDataDoubleHashTest, SameNamesWithOtherValuesDifferSoAChangedMapIsNotTakenForTheOld)
{
    struct Case
    {
        wxVariant a, b;
        bool equal;
    };
    const Case cases[] = {
        {hashVariant({{"rpm", 1000}, {"map", 50}}), hashVariant({{"map", 50}, {"rpm", 1000}}), true},
        {hashVariant({{"rpm", 1000}, {"map", 50}}), hashVariant({{"map", 1}, {"rpm", 2}}), false},
        {hashVariant({{"rpm", 1000}}), hashVariant({{"map", 1000}}), false},
        {hashVariant({{"rpm", 1000}}), hashVariant({{"rpm", 1000}, {"map", 1}}), false},
        {hashVariant({}), hashVariant({}), true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.a == c.b, c.equal);
        // Asked from both sides, because a comparison that looked up just its own names would find
        // {rpm: 1000} equal to {rpm: 1000, map: 1} from one side.
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(wxVariantDataDoubleHashTest, TheClassRegistryMakesAnEmptyOneByItsClassName)
{
    wxObject* object = wxCreateDynamicObject("wxVariantDataDoubleHash");
    ASSERT_NE(object, nullptr);
    auto* data = dynamic_cast<wxVariantDataDoubleHash*>(object);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetClassInfo()->GetClassName(), wxString("wxVariantDataDoubleHash"));
    EXPECT_EQ(data->GetType(), "doublehash");
    EXPECT_EQ(data->GetValueClassInfo(), nullptr);
    EXPECT_TRUE(data->GetValue().empty());

    // The variant takes it over and frees it with its last reference.
    wxVariant variant;
    variant.SetData(data);
    EXPECT_EQ(variant.GetType(), "doublehash");
    EXPECT_TRUE(variant == hashVariant({}));
    EXPECT_FALSE(variant == hashVariant({{"rpm", 1000}}));
}

TEST(wxVariantDataDoubleHashTest, TypeNameAndCopies)
{
    const wxVariant variant = hashVariant({{"rpm", 1000}});
    EXPECT_EQ(variant.GetType(), "doublehash");
    EXPECT_EQ(variant.MakeString(), "");

    wxVariant copy;
    // Assigning the variant would share one data object, and the write below would reach the
    // original. Clone gives the copy an object of its own, which SetData takes over.
    copy.SetData(variant.GetData()->Clone());
    auto* data = dynamic_cast<wxVariantDataDoubleHash*>(copy.GetData());
    ASSERT_NE(data, nullptr);
    data->GetValue()["rpm"] = 1;
    const auto* original = dynamic_cast<const wxVariantDataDoubleHash*>(variant.GetData());
    EXPECT_DOUBLE_EQ(original->GetValue().find("rpm")->second, 1000);
}
