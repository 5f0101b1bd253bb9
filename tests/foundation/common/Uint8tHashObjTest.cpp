#include "foundation/common/Uint8tHashObj.h"

#include <gtest/gtest.h>

#include <memory>

TEST(Uint8tHashObjTest, CreatedByClassNameIsAnEmptyMap)
{
    std::unique_ptr<wxObject> object(wxCreateDynamicObject("Uint8tHashObj"));
    auto* map = dynamic_cast<Uint8tHashObj*>(object.get());
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->empty());
    EXPECT_EQ(Uint8tHashObjVariantData().GetType(), "Uint8tHashObj");
}

TEST(Uint8tHashObjTest, EveryByteIsADistinctKey)
{
    Uint8tHashObj map;
    for (int key = 0; key < 256; ++key)
        map[static_cast<uint8_t>(key)] = wxString::Format("v%d", key);
    map[0] = "zero";
    EXPECT_EQ(map.size(), 256u);
    EXPECT_EQ(map[0], "zero");
    EXPECT_EQ(map[255], "v255");
}

TEST(Uint8tHashObjTest, VariantRoundTripKeepsEntriesAndItsOwnCopy)
{
    Uint8tHashObj source;
    source[1] = "one";
    source[255] = "max";
    wxVariant variant;
    variant << source;
    EXPECT_EQ(variant.GetType(), "Uint8tHashObj");

    Uint8tHashObj back;
    back << variant;
    EXPECT_EQ(back.size(), 2u);
    EXPECT_EQ(back[255], "max");

    back[1] = "changed";
    Uint8tHashObj again;
    again << variant;
    EXPECT_EQ(again[1], "one");
}

TEST(Uint8tHashObjTest, ReadingAVariantReplacesEveryEntry)
{
    Uint8tHashObj stored;
    stored[7] = "seven";
    wxVariant variant;
    variant << stored;

    Uint8tHashObj target;
    target[1] = "old";
    target[2] = "old";
    target << variant;
    EXPECT_EQ(target.size(), 1u);
    EXPECT_EQ(target[7], "seven");
}

TEST(Uint8tHashObjTest, VariantWithoutAByteHashLeavesTheMapUnchanged)
{
    Uint8tHashObj target;
    target[3] = "kept";
    target << wxVariant();
    target << wxVariant(3L);
    EXPECT_EQ(target.size(), 1u);
    EXPECT_EQ(target[3], "kept");
}

TEST(Uint8tHashObjTest, VariantsHoldingByteHashesCompareEqual)
{
    Uint8tHashObj a;
    a[1] = "a";
    Uint8tHashObj b;
    b[2] = "b";
    wxVariant va;
    va << a;
    wxVariant vb;
    vb << b;
    EXPECT_TRUE(va == vb);
}
