/*
 * Checks how a structure description becomes a flat set of symbols, with names joined by @ and
 * addresses counted on from a start offset. The fixture describes one structure nested in another,
 * the builder writes symbols into a manager, and the tests read names, offsets and attributes back
 * from there. An array of structures is unrolled into indexed names, while an array of integers
 * stays one symbol. The builder carries a running offset from member to member, so an address
 * depends on the sizes of what was added before.
 */
#include "formats/lineparsers/StructSymbolBuilder.h"

#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"

#include "StructMembers.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Name to offset of every symbol the manager holds.
std::map<wxString, int> offsets(const SymbolMgr& mgr)
{
    std::map<wxString, int> out;
    for (const auto& entry : mgr.getSymbols())
        out[entry.first] = entry.second->m_offset;
    return out;
}

class StructSymbolBuilderTest : public testing::Test
{
protected:
    // pair takes 3 bytes, with lo at 0 and hi at 1. In config, version lies at 0, table at 1 to 8,
    // pairs at 9 to 14, single at 15 to 17 and crc at 18 to 21, 22 bytes together. The expected
    // addresses below rest on this layout.
    StructSymbolBuilderTest() : pair("pair_t"), config("config_t")
    {
        pair.addVariable(basicMember("lo", 1));
        pair.addVariable(basicMember("hi", 2));
        config.addVariable(basicMember("version", 1));
        config.addVariable(basicMember("table", 2, 4));
        config.addVariable(structMember("pairs", pair, 2));
        config.addVariable(structMember("single", pair));
        config.addVariable(basicMember("crc", 4));
    }

    StructInstanceMap instances(int count)
    {
        StructInstanceMap map;
        // The count also decides the naming: 1 gives cfg@..., 2 gives cfg[0]@... and cfg[1]@...,
        // and 0 gives no symbol.
        map["cfg"] = StructInstance{config, count};
        return map;
    }

    StructDescriptor pair;
    StructDescriptor config;
    SymbolMgr mgr;
};

TEST_F(StructSymbolBuilderTest, SingleInstanceGivesNamesWithoutIndex)
{
    StructSymbolBuilder builder(&mgr);
    builder.addInstance(instances(1), "cfg", 0x100);
    const std::map<wxString, int> expected = {
        {"cfg@version", 0x100},       {"cfg@table", 0x101},       {"cfg@pairs[0]@lo", 0x109},
        {"cfg@pairs[0]@hi", 0x10A},   {"cfg@pairs[1]@lo", 0x10C}, {"cfg@pairs[1]@hi", 0x10D},
        {"cfg@single@lo", 0x10F},     {"cfg@single@hi", 0x110},   {"cfg@crc", 0x112},
    };
    EXPECT_EQ(offsets(mgr), expected);
    EXPECT_EQ(builder.getOffset(), 0x100 + config.m_size);
}

TEST_F(StructSymbolBuilderTest, EachElementOfAnInstanceLiesOneStructureFurther)
{
    StructSymbolBuilder builder(&mgr);
    builder.addInstance(instances(2), "cfg", 0);
    const std::map<wxString, int> all = offsets(mgr);
    // One config yields 9 symbols, as the integer array counts once and the three pairs give two
    // each; two elements make 18.
    ASSERT_EQ(all.size(), 18u);
    for (const auto& entry : all)
    {
        if (!entry.first.StartsWith("cfg[0]@"))
            continue;
        wxString second = entry.first;
        // Both prefixes are six characters long, so the rest of the name stays as it was.
        second.replace(0, 6, "cfg[1]");
        ASSERT_EQ(all.count(second), 1u) << second;
        EXPECT_EQ(all.at(second), entry.second + config.m_size) << second;
    }
    // pairs starts at 9, its second element 3 bytes later, and hi 1 byte into that: 9 + 3 + 1 =
    // 13.
    EXPECT_EQ(all.at("cfg[1]@pairs[1]@hi"), config.m_size + 13);
}

TEST_F(StructSymbolBuilderTest, IntegerArrayIsOneUnsignedConstantArraySymbol)
{
    StructSymbolBuilder builder(&mgr);
    builder.addInstance(instances(1), "cfg", 8);
    const Symbol* table = mgr.find("cfg@table");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->m_isConst);
    EXPECT_EQ(table->m_pageNo, -1);
    EXPECT_EQ(table->m_offset, 9);
    // The size is that of one element, not the 8 bytes of the whole array; the element count
    // stands in m_shape.
    EXPECT_EQ(table->m_sizeOf, 2);
    EXPECT_FALSE(table->m_signed);
    EXPECT_EQ(table->m_order, 1);
    EXPECT_EQ(table->m_shape[0], 4);
    EXPECT_EQ(table->m_shape[1], 1);
    EXPECT_EQ(mgr.getArraySymbols().count("cfg@table"), 1u);

    const Symbol* crc = mgr.find("cfg@crc");
    ASSERT_NE(crc, nullptr);
    EXPECT_TRUE(crc->m_isConst);
    EXPECT_EQ(crc->m_pageNo, -1);
    EXPECT_EQ(crc->m_sizeOf, 4);
    EXPECT_FALSE(crc->m_signed);
    EXPECT_EQ(crc->m_order, 0);
    EXPECT_EQ(crc->m_recordId, -1);
}

TEST_F(StructSymbolBuilderTest, AddressesFollowTheOffsetsOfTheStructureText)
{
    StructSymbolBuilder builder(&mgr);
    builder.addInstance(instances(1), "cfg", 0);
    const wxString text = config.toString();
    for (const char* member : {"version", "table", "crc"})
    {
        const int offset = mgr.find(wxString("cfg@") + member)->m_offset;
        const wxString line = wxString::Format("\t%s", member);
        const size_t at = text.find(line);
        ASSERT_NE(at, wxString::npos) << member;
        const wxString rest = text.Mid(at).BeforeFirst('\n');
        // The text states offsets from the start of the structure, so the instance has to be
        // placed at 0 for the two to agree.
        EXPECT_TRUE(rest.EndsWith(wxString::Format("/* starts_on %d */", offset))) << rest;
    }
}

TEST_F(StructSymbolBuilderTest, UnknownInstanceMissingManagerAndZeroCountBuildNothing)
{
    StructSymbolBuilder builder(&mgr);
    builder.addInstance(instances(1), "other", 4);
    // An unknown name still moves the builder to the given start offset, though it adds no symbol.
    EXPECT_EQ(builder.getOffset(), 4);
    builder.addInstance(instances(0), "cfg", 4);
    EXPECT_TRUE(mgr.getSymbols().empty());

    StructSymbolBuilder withoutManager(nullptr);
    withoutManager.addInstance(instances(1), "cfg", 12);
    withoutManager.addStruct(config, "cfg@");
    EXPECT_EQ(withoutManager.getOffset(), 12);
}

TEST_F(StructSymbolBuilderTest, UnresolvedMembersAreSkipped)
{
    VariableDescriptor unknownStruct = unresolvedStructMember("missing", true);
    unknownStruct.m_count = 3;
    StructDescriptor odd("odd_t");
    odd.addVariable(basicMember("first", 1));
    odd.addVariable(unknownTypeMember("signed_value"));
    odd.addVariable(unknownStruct);
    odd.addVariable(basicMember("last", 2));

    StructSymbolBuilder builder(&mgr);
    builder.addStruct(odd, "odd@");
    // last follows directly after the one byte of first: skipped members take up no space, not
    // even the one with a count of 3.
    const std::map<wxString, int> expected = {{"odd@first", 0}, {"odd@last", 1}};
    EXPECT_EQ(offsets(mgr), expected);
}
}
