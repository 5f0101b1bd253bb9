/*
 * Writes objects into memory through the serializer and reads them back with a matching, a shorter
 * and a longer view of the same data. Wide and Narrow agree on their first field, which is what
 * lets one read the other's bytes. The brackets around an object let the reader resume at the next
 * one whatever it took from the last.
 */
#include "foundation/common/Serializer.h"

#include <gtest/gtest.h>

#include <wx/log.h>
#include <wx/mstream.h>

#include <string>
#include <vector>

namespace
{
// A newer writer's object: two ints and a text.
struct Wide : Serializable
{
    int a = 0;
    int b = 0;
    wxString note;
    void writeTo(wxSerialize& s) override { s << a << b << note; }
    void readFrom(wxSerialize& s) override { s >> a >> b >> note; }
};

// An older reader's view of the same object: only its first int.
struct Narrow : Serializable
{
    // Starts at -1, a value the tests do not write, so a field that was not read would show.
    int a = -1;
    void writeTo(wxSerialize& s) override { s << a; }
    void readFrom(wxSerialize& s) override { s >> a; }
};

// Returns the bytes of two objects written one after the other. The parameters are const but apply
// needs an object it may change, hence the local copies.
std::string writeTwo(const Wide& first, const Wide& second)
{
    wxMemoryOutputStream out;
    wxSerialize s(out, 1, "");
    Wide one = first;
    Wide two = second;
    EXPECT_TRUE(Serializer<Wide>().apply(s, one));
    EXPECT_TRUE(Serializer<Wide>().apply(s, two));
    // CopyTo fills storage that already exists, so the string must have its full size first.
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}
} // namespace

TEST(SerializerTest, EachObjectIsBracketedSoAnOlderReaderFindsTheNextOne)
{
    Wide first;
    first.a = 7;
    first.b = 8;
    first.note = "first";
    Wide second;
    second.a = 9;
    second.b = 10;
    second.note = "second";
    const std::string bytes = writeTwo(first, second);
    ASSERT_FALSE(bytes.empty());
    // The stream's own head takes the first eight bytes, so the first object's opening bracket is
    // at index 8.
    EXPECT_EQ(bytes[8], '<');
    EXPECT_EQ(bytes.back(), '>');

    {
        // The input stream reads from the string's buffer without copying it, so the string must
        // outlive the stream.
        wxMemoryInputStream in(bytes.data(), bytes.size());
        wxSerialize s(in, 0, "");
        Wide one;
        Wide two;
        EXPECT_TRUE(Serializer<Wide>().apply(s, one));
        EXPECT_TRUE(Serializer<Wide>().apply(s, two));
        EXPECT_EQ(std::vector<int>({one.a, one.b, two.a, two.b}), std::vector<int>({7, 8, 9, 10}));
        EXPECT_EQ(two.note, "second");
    }
    {
        wxMemoryInputStream in(bytes.data(), bytes.size());
        wxSerialize s(in, 0, "");
        Narrow one;
        Narrow two;
        EXPECT_TRUE(Serializer<Narrow>().apply(s, one));
        EXPECT_TRUE(Serializer<Narrow>().apply(s, two));
        EXPECT_EQ(one.a, 7);
        // Narrow leaves b and note of the first object unread. Getting 9 here, not 8, proves that
        // the rest was skipped up to the closing bracket.
        EXPECT_EQ(two.a, 9);
    }
}

TEST(SerializerTest, ACutObjectFailsAndANewerReaderStopsAtTheObjectsEnd)
{
    Wide w;
    w.a = 1;
    w.b = 2;
    const std::string bytes = writeTwo(w, w);
    // Only the first object's first int, then the object closed: the reader wants more.
    std::string narrow;
    {
        wxMemoryOutputStream out;
        wxSerialize s(out, 1, "");
        Narrow n;
        n.a = 5;
        Serializer<Narrow>().apply(s, n);
        narrow.resize(out.GetSize());
        out.CopyTo(narrow.data(), narrow.size());
    }
    {
        wxMemoryInputStream in(narrow.data(), narrow.size());
        wxSerialize s(in, 0, "");
        Wide read;
        read.b = 42;
        // The missing items leave their fields; the object's end is no error.
        EXPECT_TRUE(Serializer<Wide>().apply(s, read));
        EXPECT_EQ(read.a, 5);
        EXPECT_EQ(read.b, 42);
    }
    {
        // Fifteen bytes hold the first object's a but not the whole of b. The read therefore fails
        // after a has been set to 1: a failed apply can leave an object partly filled.
        const std::string cut = bytes.substr(0, 15);
        wxMemoryInputStream in(cut.data(), cut.size());
        // Mutes wxLog until the block ends, because the read below is meant to fail.
        wxLogNull quiet;
        wxSerialize s(in, 0, "");
        Wide read;
        EXPECT_FALSE(Serializer<Wide>().apply(s, read));
        EXPECT_EQ(read.a, 1);
        EXPECT_EQ(read.b, 0);
    }
}
