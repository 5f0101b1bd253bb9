/*
 * Builds StructDescriptor objects member by member and checks the rendered text, the offsets in it
 * and the total size. Each member starts where the one before it ended, so the order of
 * addVariable() calls decides the offsets. A member that is itself a structure points to another
 * descriptor and takes over its size when the member is made, so the inner one has to be filled
 * first and kept alive.
 */
#include "formats/lineparsers/StructDescriptor.h"

#include "support/LogCapture.h"

#include "StructMembers.h"

#include <gtest/gtest.h>

namespace
{
TEST(StructDescriptorTest, NewMemberHasNoTypeNoFlagsAndNoSize)
{
    // Being const, it also shows that getFootprint() can be called on a const member.
    const VariableDescriptor member;
    EXPECT_TRUE(member.m_name.empty());
    EXPECT_TRUE(member.m_type.empty());
    EXPECT_FALSE(member.m_isBasic || member.m_isArray || member.m_isStruct);
    EXPECT_EQ(member.m_size, 0);
    EXPECT_EQ(member.m_count, 0);
    EXPECT_EQ(member.m_struct, nullptr);
    EXPECT_EQ(member.getFootprint(), 0);
}

TEST(StructDescriptorTest, EmptyStructureRendersWithoutMembersAndHasNoSize)
{
    const StructDescriptor empty("empty_t");
    EXPECT_EQ(empty.toString(), "struct empty_t {\n};");
    EXPECT_EQ(empty.m_size, 0);
}

TEST(StructDescriptorTest, MembersFollowEachOtherWithoutAlignment)
{
    StructDescriptor inner("inner_t");
    inner.addVariable(basicMember("word", 4));
    StructDescriptor outer("outer_t");
    outer.addVariable(basicMember("flag", 1));
    outer.addVariable(basicMember("values", 2, 3));
    // Added after inner has its member; structMember() copies m_size, which would still be 0
    // before that.
    outer.addVariable(structMember("inner", inner));

    EXPECT_EQ(outer.toString(), "struct outer_t {\n"
                                "\tuint8_t\tflag;\t/* starts_on 0 */\n"
                                "\tuint16_t\tvalues[3];\t/* starts_on 1 */\n"
                                "\tstruct inner_t\tinner;\t/* starts_on 7 */\n"
                                "};");
    // 1 byte for flag, 3 times 2 for values and 4 for inner make 11. With alignment values would
    // start at 2, not at 1.
    EXPECT_EQ(outer.m_size, 11);
}

TEST(StructDescriptorTest, ArraysTakeEveryElementAndEmptyArraysNothing)
{
    StructDescriptor inner("pair_t");
    inner.addVariable(basicMember("a", 1));
    inner.addVariable(basicMember("b", 2));
    StructDescriptor s("arrays_t");
    // A count of 0 is an array without elements, unlike the default -1. It takes no bytes and is
    // rendered without brackets.
    s.addVariable(basicMember("none", 4, 0));
    s.addVariable(structMember("pairs", inner, 2));
    s.addVariable(basicMember("tail", 1));

    EXPECT_EQ(s.toString(), "struct arrays_t {\n"
                            "\tuint32_t\tnone;\t/* starts_on 0 */\n"
                            "\tstruct pair_t\tpairs[2];\t/* starts_on 0 */\n"
                            "\tuint8_t\ttail;\t/* starts_on 6 */\n"
                            "};");
    // One pair_t takes 1 + 2 = 3 bytes, so two take 6, tail starts at 6 and the total is 7.
    EXPECT_EQ(s.m_size, 7);
}

TEST(StructDescriptorTest, MembersWithoutTypeOrStructureRenderAndTakeNoBytes)
{
    StructDescriptor s("odd_t");
    // This member and the next take no bytes, so all three offsets in the text are 0.
    s.addVariable(unknownTypeMember("signed_value"));
    s.addVariable(unresolvedStructMember("missing"));
    s.addVariable(basicMember("last", 1));

    EXPECT_EQ(s.toString(), "struct odd_t {\n"
                            "\t\tsigned_value;\t/* starts_on 0 */\n"
                            "\tstruct\tmissing;\t/* starts_on 0 */\n"
                            "\tuint8_t\tlast;\t/* starts_on 0 */\n"
                            "};");
    EXPECT_EQ(s.m_size, 1);
}

TEST(StructDescriptorTest, DuplicateNamesAreKept)
{
    StructDescriptor s("dup_t");
    s.addVariable(basicMember("x", 1));
    s.addVariable(basicMember("x", 2));
    // Members are appended without a search by name, and both sizes count: 1 + 2 = 3.
    ASSERT_EQ(s.m_members.size(), 2u);
    EXPECT_EQ(s.m_size, 3);
}

TEST(StructDescriptorTest, CopyKeepsItsOwnMembers)
{
    StructDescriptor original("orig_t");
    original.addVariable(basicMember("a", 1));
    StructDescriptor copy(original);
    // Changing the copy's member and adding another must not reach the original, which keeps its
    // name and its size of 1 while the copy grows to 5.
    copy.m_members[0].m_name = "changed";
    copy.addVariable(basicMember("b", 4));

    ASSERT_EQ(original.m_members.size(), 1u);
    EXPECT_EQ(original.m_members[0].m_name, "a");
    EXPECT_EQ(original.m_size, 1);
    EXPECT_EQ(copy.m_size, 5);
}

TEST(StructDescriptorTest, PrintStructureLogsTheTextAfterItsSignature)
{
    StructDescriptor s("printed_t");
    // The placeholders in the name must reach the log as they stand, so the rendered text cannot
    // serve as a format string.
    s.addVariable(basicMember("load%s%d", 1));
    LogCapture log;
    s.printStructure();
    ASSERT_EQ(log.lines().size(), 1u);
    const wxString& line = log.lines()[0].text;
    // The line number that follows this prefix changes with the source, so only the start and the
    // end are compared.
    EXPECT_TRUE(line.StartsWith("void StructDescriptor::printStructure() in line:")) << line;
    EXPECT_TRUE(line.EndsWith(" " + s.toString())) << line;
}
}
