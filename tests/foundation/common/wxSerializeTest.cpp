/*
 * Fixes the byte layout that wxSerialize writes and checks what it makes of good, truncated and
 * mismatched input. The constructor handles a header text and a version at the start of the
 * stream; after them come items led by a tag byte, which EnterObject and LeaveObject can group.
 * Helpers collect written bytes in memory or put a minimal preamble before hand-made ones, and
 * Reader opens such bytes in read mode. An error is latched in the serializer, so the tests check
 * its code and text as well as the targets that must stay untouched.
 */
#include "foundation/common/wxSerialize.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

// Shaped like wxPoint and wxSize, which this area does not link.
struct Point
{
    int x;
    int y;
    // EXPECT_EQ needs this to compare whole points.
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};
// Mixes a long and a short, so the pair operators are also tried with members that are not int. It
// has no operator==, which is why x and y are compared separately after reading.
struct Extent
{
    long x;
    short y;
};

// The bytes the writer produces for one stream.
Bytes written(const std::function<void(wxSerialize&)>& write, wxUint32 version = 1, const wxString& header = "")
{
    // The inner block ends the serializer before its stream is copied out, so it can add nothing
    // after the copy. The stream is declared outside because the serializer writes into it.
    wxMemoryOutputStream out;
    {
        wxSerialize s(out, version, header);
        write(s);
    }
    Bytes bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// The item bytes after the header and version that an empty header and version 1 give.
Bytes items(const std::function<void(wxSerialize&)>& write)
{
    const Bytes all = written(write);
    // An empty header takes four bytes for its length and the version another four, so the items
    // begin at offset 8.
    return Bytes(all.begin() + 8, all.end());
}

// The counterpart of items: it puts those eight bytes in front of a hand-made body. All are zero
// except index 7, the lowest byte of the big-endian version, which makes it version 1.
Bytes withPreamble(const Bytes& body)
{
    Bytes all(8 + body.size(), 0);
    all[7] = 1;
    std::copy(body.begin(), body.end(), all.begin() + 8);
    return all;
}

// A reader over the bytes, which must outlive it.
struct Reader
{
    // The bytes are copied into the member data, so a temporary may be passed, as many tests do.
    explicit Reader(const Bytes& bytes, wxUint32 version = 0, const wxString& header = "")
        : data(bytes), in(data.data(), data.size()), s(in, version, header)
    {
    }
    // Members are built in the order of their declaration: the input stream reads from the buffer
    // of data without copying it, and the serializer reads from that stream. Changing the order
    // would let one use another before it exists.
    Bytes data;
    wxMemoryInputStream in;
    wxSerialize s;
};
}

TEST(wxSerializeTest, ItemsAreWrittenByteForByte)
{
    // The layouts are spelled out because reading back alone would not notice a change made to
    // both directions at once. An int is a tag, a size byte and the value with the highest byte
    // first; a pair shares one size byte, and the fixed-width types have none.
    struct Case
    {
        const char* what;
        std::function<void(wxSerialize&)> write;
        Bytes bytes;
    };
    // Text is stored as a count of 16-bit units followed by the units, so one character outside
    // the BMP counts as 2 and appears as the surrogates D83D and DE00. A date is day, month from
    // 0, year, time and milliseconds: December is 11, 2023 is 07 E7 and 300 is 01 2C.
    const Case cases[] = {
        {"int 5", [](wxSerialize& s) { s << 5; }, {0x69, 0x04, 0, 0, 0, 5}},
        {"int -1", [](wxSerialize& s) { s << -1; }, {0x69, 0x04, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"true", [](wxSerialize& s) { s << true; }, {0x62, 0x01}},
        {"false", [](wxSerialize& s) { s << false; }, {0x62, 0x00}},
        {"ab", [](wxSerialize& s) { s << wxString("ab"); }, {0x73, 0, 0, 0, 2, 0, 0x61, 0, 0x62}},
        {"empty text", [](wxSerialize& s) { s << wxString(); }, {0x73, 0, 0, 0, 0}},
        {"char string", [](wxSerialize& s) { s << "ab"; }, {0x73, 0, 0, 0, 2, 0, 0x61, 0, 0x62}},
        {"object", [](wxSerialize& s) { s.EnterObject(); s << 5; s.LeaveObject(); },
         {0x3C, 0x69, 0x04, 0, 0, 0, 5, 0x3E}},
        {"u8", [](wxSerialize& s) { s << wxUint8(0xAB); }, {0x63, 0xAB}},
        {"u16", [](wxSerialize& s) { s << wxUint16(0x1234); }, {0x77, 0x12, 0x34}},
        {"u32", [](wxSerialize& s) { s << wxUint32(0x12345678); }, {0x6C, 0x12, 0x34, 0x56, 0x78}},
        {"u64", [](wxSerialize& s) { s << wxUint64(0x0102030405060708ULL); }, {0x71, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"pair", [](wxSerialize& s) { s << Point{1, -2}; }, {0x49, 4, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE}},
        {"size", [](wxSerialize& s) { s << Point{640, 480}; }, {0x49, 4, 0, 0, 2, 0x80, 0, 0, 1, 0xE0}},
        {"array", [](wxSerialize& s) { wxArrayString a; a.Add("a"); a.Add(""); s << a; },
         {0x61, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0x61, 0, 0, 0, 0}},
        {"record", [](wxSerialize& s) { s.WriteRecord("\x01\x00\x02", 3); }, {0x72, 0, 0, 0, 3, 1, 0, 2}},
        {"double 1", [](wxSerialize& s) { s << 1.0; }, {0x64, 0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        {"double -2", [](wxSerialize& s) { s << -2.0; }, {0x64, 0xC0, 0x00, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        {"double 0", [](wxSerialize& s) { s << 0.0; }, {0x64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"date", [](wxSerialize& s) { s << wxDateTime(24, wxDateTime::Dec, 2023, 13, 5, 9, 300); },
         {0x74, 24, 11, 0x07, 0xE7, 13, 5, 9, 0x01, 0x2C}},
        {"non-BMP text", [](wxSerialize& s) { s << wxString::FromUTF8("\xF0\x9F\x98\x80"); },
         {0x73, 0, 0, 0, 2, 0xD8, 0x3D, 0xDE, 0x00}},
    };
    // Doubles take ten bytes: sign and exponent with a bias of 0x3FFF, then a mantissa whose
    // leading 1 is stored. For -2 the exponent is 1 + 0x3FFF = 0x4000, and the sign bit makes it
    // 0xC000.
    for (const Case& c : cases)
        EXPECT_EQ(items(c.write), c.bytes) << c.what;
}

TEST(wxSerializeTest, StreamStartsWithHeaderAndVersion)
{
    EXPECT_EQ(written([](wxSerialize&) {}), (Bytes{0, 0, 0, 0, 0, 0, 0, 1}));
    // The length counts characters and not bytes: 2 for "Hi", which then takes four bytes.
    EXPECT_EQ(written([](wxSerialize&) {}, 0x01020304, "Hi"), (Bytes{0, 0, 0, 2, 0, 'H', 0, 'i', 1, 2, 3, 4}));
}

TEST(wxSerializeTest, EveryTypedValueReadsBack)
{
    wxArrayString texts;
    texts.Add(wxString::FromUTF8("Grüße \xF0\x9F\x98\x80"));
    texts.Add("");
    const wxDateTime when(29, wxDateTime::Feb, 2024, 23, 59, 58, 999);
    // The zeros inside and at the end show that the length is what bounds a record, not a
    // terminator.
    const unsigned char blob[] = {0, 1, 2, 0xFF, 0};

    const Bytes bytes = written([&](wxSerialize& s) {
        s << wxUint8(255) << wxUint16(65535) << wxUint32(4294967295u) << wxUint64(18446744073709551615ULL);
        s << std::numeric_limits<int>::min() << std::numeric_limits<int>::max();
        s << wxString::FromUTF8("Zündung \xE2\x82\xAC") << texts << true << false << when << Point{-7, 8}
          << Extent{3, 4};
        s.WriteRecord(blob, sizeof blob);
        // A null pointer is accepted together with the length 0, and it reads back as an empty
        // buffer.
        s.WriteRecord(nullptr, 0);
        s << "tail";
    });

    Reader r(bytes);
    wxUint8 u8 = 0;
    wxUint16 u16 = 0;
    wxUint32 u32 = 0;
    wxUint64 u64 = 0;
    int lo = 0, hi = 0;
    wxString text, tail;
    wxArrayString textsBack;
    // The two flags start out opposite to what is expected, so a read that leaves them alone is
    // noticed.
    bool yes = false, no = true;
    wxDateTime whenBack;
    Point point{};
    Extent size{};
    wxMemoryBuffer record, empty;
    // The reads must follow the order of the writes, since the items carry types but no names.
    r.s >> u8 >> u16 >> u32 >> u64 >> lo >> hi >> text >> textsBack >> yes >> no >> whenBack >> point >> size;
    EXPECT_TRUE(r.s.ReadRecord(record));
    EXPECT_TRUE(r.s.ReadRecord(empty));
    r.s >> tail;
    ASSERT_TRUE(r.s.IsOk()) << r.s.GetErrorText();

    EXPECT_EQ(u8, 255);
    EXPECT_EQ(u16, 65535);
    EXPECT_EQ(u32, 4294967295u);
    EXPECT_EQ(u64, 18446744073709551615ULL);
    EXPECT_EQ(lo, std::numeric_limits<int>::min());
    EXPECT_EQ(hi, std::numeric_limits<int>::max());
    EXPECT_EQ(text, wxString::FromUTF8("Zündung \xE2\x82\xAC"));
    EXPECT_EQ(textsBack, texts);
    EXPECT_TRUE(yes);
    EXPECT_FALSE(no);
    EXPECT_EQ(whenBack, when);
    EXPECT_EQ(point, (Point{-7, 8}));
    EXPECT_EQ(size.x, 3);
    EXPECT_EQ(size.y, 4);
    ASSERT_EQ(record.GetDataLen(), sizeof blob);
    EXPECT_EQ(0, memcmp(record.GetData(), blob, sizeof blob));
    EXPECT_EQ(empty.GetDataLen(), 0u);
    // The closing text comes out right only if the items before it were read to exactly their last
    // byte.
    EXPECT_EQ(tail, "tail");
}

// Settings files hold such records; under the sanitizers an empty copy from nowhere fails.
TEST(wxSerializeTest, AZeroLengthRecordReadsAsAnEmptyBuffer)
{
    Reader r(withPreamble({0x72, 0, 0, 0, 0, 0x69, 1, 7}));
    wxMemoryBuffer record;
    // The buffer is filled beforehand to show that a read replaces the content and does not append
    // to it.
    record.AppendData("old", 3);
    int after = 0;
    EXPECT_TRUE(r.s.ReadRecord(record));
    EXPECT_EQ(record.GetDataLen(), 0u);
    // Reading the next item shows that the empty record took no bytes beyond its length.
    EXPECT_TRUE(r.s.ReadInt(after));
    EXPECT_EQ(after, 7);
    EXPECT_TRUE(r.s.IsOk()) << r.s.GetErrorText();
}

TEST(wxSerializeTest, DoublesKeepTheirFullValue)
{
    const double values[] = {0.0, -0.0, 1.0 / 3.0, M_PI, -1e300, DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 123456789.123456789,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const double v : values)
    {
        Reader r(written([&](wxSerialize& s) { s << v << 7; }));
        double back = 42;
        int after = 0;
        r.s >> back >> after;
        // Comparing the bytes tells -0.0 from 0.0, which == would call equal. The 7 behind the
        // value shows that the stream is still in step.
        EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << v;
        EXPECT_EQ(after, 7);
    }
    // NaN is kept out of the loop because its bit pattern is not compared, just that the value is
    // still a NaN.
    Reader nan(written([](wxSerialize& s) { s << std::numeric_limits<double>::quiet_NaN(); }));
    double back = 0;
    EXPECT_TRUE(nan.s.ReadDouble(back));
    EXPECT_TRUE(std::isnan(back));
}

TEST(wxSerializeTest, TenZeroBytesOfOlderWritersReadAsZero)
{
    Reader r(withPreamble({0x64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x69, 4, 0, 0, 0, 9}));
    double d = 1;
    int i = 0;
    // The double starts at 1 to prove that it is overwritten, and the int behind it to prove that
    // all ten bytes are taken.
    r.s >> d >> i;
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(i, 9);
    EXPECT_TRUE(r.s.IsOk());
}

TEST(wxSerializeTest, IntegersOfEverySizeAreRead)
{
    struct Case
    {
        Bytes body;
        int value;
    };
    // One and two bytes are read as unsigned, so FF gives 255. Four bytes fill the int, so FF FF
    // FF FE gives -2. Of eight bytes the lower four are kept: 12 34 56 78 is dropped and FF FF FF
    // FD gives -3.
    const Case cases[] = {
        {{0x69, 1, 0xFF}, 255},
        {{0x69, 2, 0xFF, 0xFE}, 65534},
        {{0x69, 4, 0xFF, 0xFF, 0xFF, 0xFE}, -2},
        {{0x69, 8, 0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF, 0xFF, 0xFD}, -3},
    };
    for (const Case& c : cases)
    {
        Reader r(withPreamble(c.body));
        int value = 0;
        EXPECT_TRUE(r.s.ReadInt(value));
        EXPECT_EQ(value, c.value);
    }
    // The single size byte applies to both numbers of the pair.
    Reader pair(withPreamble({0x49, 1, 3, 4}));
    int a = 0, b = 0;
    EXPECT_TRUE(pair.s.ReadIntInt(a, b));
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 4);

    LogCapture capture;
    Reader bad(withPreamble({0x69, 3, 0, 0, 0}));
    int value = 11;
    EXPECT_FALSE(bad.s.ReadInt(value));
    // An unknown size latches an error and leaves the target as it was.
    EXPECT_EQ(value, 11);
    EXPECT_EQ(bad.s.GetErrorCode(), -2);
    EXPECT_EQ(bad.s.GetErrorText(), "Cannot read back 'int' value because it's of unknown size (need 1, 2, 4 or 8)");
}

TEST(wxSerializeTest, VersionZeroAcceptsAnyAndOthersTheirOwnAndOlder)
{
    LogCapture capture;
    // A reader for version 4 takes 0, 3 and 4 and refuses 5. The largest value would be negative
    // as a signed 32-bit number and pass as older, so the comparison has to be unsigned.
    for (const wxUint32 streamVersion : {0u, 3u, 4u, 5u, 4000000000u})
    {
        const Bytes bytes = written([](wxSerialize&) {}, streamVersion);
        Reader any(bytes, 0);
        EXPECT_TRUE(any.s.IsOk());
        EXPECT_EQ(any.s.GetVersion(), streamVersion);
        EXPECT_EQ(any.s.GetStreamRecord().version, streamVersion);

        Reader four(bytes, 4);
        EXPECT_EQ(four.s.IsOk(), streamVersion <= 4) << streamVersion;
    }
    Reader refused(written([](wxSerialize&) {}, 5), 4);
    EXPECT_EQ(refused.s.GetErrorCode(), -2);
    // In this text v4 is the version the reader was opened with and v5 the one found in the
    // stream.
    EXPECT_EQ(refused.s.GetErrorText(), "Invalid version in stream, got v4 but expected v5 or higher");
}

TEST(wxSerializeTest, HeaderIsCheckedUnlessTheExpectedOneIsEmpty)
{
    LogCapture capture;
    const Bytes bytes = written([](wxSerialize& s) { s << 1; }, 2, "abc");
    Reader any(bytes, 0, "");
    EXPECT_TRUE(any.s.IsOk());
    // GetHeader gives the header passed to the constructor, here empty, while the one found in the
    // stream is in GetStreamRecord.
    EXPECT_EQ(any.s.GetHeader(), "");
    Reader same(bytes, 0, "abc");
    EXPECT_TRUE(same.s.IsOk());
    EXPECT_EQ(same.s.GetStreamRecord().header, "abc");

    Reader other(bytes, 0, "hdr");
    EXPECT_FALSE(other.s.IsOk());
    EXPECT_EQ(other.s.GetErrorText(), "Wrong header in start of stream, expected header 'hdr and got 'abc'");

    Reader nothing(Bytes{}, 0, "x");
    EXPECT_EQ(nothing.s.GetErrorText(), "No valid header found in stream but expected header 'x'");
    // Six bytes hold the empty header but just two of the four version bytes, so the header passes
    // and the version fails.
    Reader noVersion(Bytes{0, 0, 0, 0, 0, 0}, 0, "");
    EXPECT_EQ(noVersion.s.GetErrorText(), "No version information found in stream");
}

TEST(wxSerializeTest, TagMismatchLatchesTheFirstError)
{
    LogCapture capture;
    Reader r(written([](wxSerialize& s) { s << wxString("text") << 5; }));
    int value = 3;
    // The first item is a text, so its tag does not match. The int behind it is not searched for.
    EXPECT_FALSE(r.s.ReadInt(value));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(r.s.GetErrorCode(), -2);
    EXPECT_EQ(r.s.GetErrorText(), "Expected chunk item of type 'i' but got type 'string'");
    EXPECT_FALSE(r.s.IsOk());

    wxString text = "kept";
    // The error is latched, so these calls fail whatever they ask for, leave their targets alone
    // and keep the first text.
    EXPECT_FALSE(r.s.ReadString(text));
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(r.s.EnterObject());
    EXPECT_EQ(r.s.GetErrorText(), "Expected chunk item of type 'i' but got type 'string'");
    size_t errors = 0;
    for (const LogCapture::Line& line : capture.lines())
        errors += line.level == wxLOG_Error ? 1 : 0;
    // Three calls failed but one error line was logged: calls after the first failure are silent.
    EXPECT_EQ(errors, 1u);
    EXPECT_TRUE(capture.contains("Expected chunk item of type 'i' but got type 'string'"));
}

TEST(wxSerializeTest, ErrorTextsAreLoggedAsPlainTextAndTheReaderRefusesTheStream)
{
    LogCapture capture;
    // The percent signs would be taken as format directives if the text were passed on as a format
    // string; they must come out unchanged in the log and in GetErrorText. The check runs in the
    // constructor, so the capture has to exist before the reader.
    Reader r(written([](wxSerialize& s) { s << 42; }, 1, "100%s"), 0, "%d%%");
    EXPECT_TRUE(capture.contains("Wrong header in start of stream, expected header '%d%% and got '100%s'"));
    EXPECT_FALSE(r.s.IsOk());
    EXPECT_EQ(r.s.GetErrorCode(), wxSerialize::ERR_OTHER);
    EXPECT_EQ(r.s.GetErrorText(), "Wrong header in start of stream, expected header '%d%% and got '100%s'");
    // The item behind the foreign header is not taken.
    int value = 7;
    EXPECT_FALSE(r.s.ReadInt(value));
    EXPECT_EQ(value, 7);
}

TEST(wxSerializeTest, NewerReaderStopsCleanlyAtTheObjectEnd)
{
    const Bytes bytes = written([](wxSerialize& s) {
        s.EnterObject();
        s << 1;
        s.LeaveObject();
        s << 99;
    });
    Reader r(bytes);
    int a = 0, b = 5, c = 6;
    EXPECT_TRUE(r.s.EnterObject());
    EXPECT_TRUE(r.s.ReadInt(a));
    // The next tag is the end of the object. That makes the read return false, but it is not an
    // error: the code stays 0, the targets keep their values, and further reads stop at the same
    // place. New fields can thus be added at the end of an object, with defaults that survive
    // older data.
    EXPECT_FALSE(r.s.ReadInt(b));
    EXPECT_FALSE(r.s.ReadInt(c));
    EXPECT_EQ(b, 5);
    EXPECT_EQ(c, 6);
    EXPECT_EQ(r.s.GetErrorCode(), 0);
    EXPECT_TRUE(r.s.LeaveObject());
    // Nothing was left over in the object, so nothing counts as skipped.
    EXPECT_FALSE(r.s.GetStreamRecord().skipped);
    int after = 0;
    EXPECT_TRUE(r.s.ReadInt(after));
    EXPECT_EQ(after, 99);
}

TEST(wxSerializeTest, OlderReaderStepsOverTheRestOfAnObject)
{
    // Holds many kinds of item, since stepping over one means knowing its length from its tag. The
    // nested object checks that its end is not taken for the end of the outer one.
    const Bytes bytes = written([](wxSerialize& s) {
        s.EnterObject();
        s << 1 << wxString("skip me") << 2.5;
        s.EnterObject();
        s << wxUint64(7);
        s.WriteRecord("xyz", 3);
        s.LeaveObject();
        wxArrayString a;
        a.Add("q");
        s << a << wxDateTime::Now() << Point{1, 2} << true << wxUint8(1) << wxUint16(2) << wxUint32(3);
        s.LeaveObject();
        s << 42;
    });
    Reader r(bytes);
    int first = 0, after = 0;
    EXPECT_TRUE(r.s.EnterObject());
    EXPECT_TRUE(r.s.ReadInt(first));
    // One int has been read; LeaveObject passes over the rest up to the matching end and notes it
    // in the skipped flag. The 42 is found only if it stops exactly there.
    EXPECT_TRUE(r.s.LeaveObject());
    EXPECT_TRUE(r.s.GetStreamRecord().skipped);
    EXPECT_TRUE(r.s.ReadInt(after));
    EXPECT_EQ(after, 42);
}

TEST(wxSerializeTest, EnterObjectStepsOverItemsBeforeTheObject)
{
    Reader r(written([](wxSerialize& s) {
        s << 1 << wxString("x");
        s.EnterObject();
        s << 2;
        s.LeaveObject();
    }));
    int value = 0;
    // The int and the text before the object are passed over and the skipped flag is set, but this
    // is not an error.
    EXPECT_TRUE(r.s.EnterObject());
    EXPECT_TRUE(r.s.GetStreamRecord().skipped);
    EXPECT_TRUE(r.s.ReadInt(value));
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(r.s.LeaveObject());
}

TEST(wxSerializeTest, SyncErrorsHaveTheirTexts)
{
    LogCapture capture;
    // EnterObject steps over the int and then meets an end tag with no object open, which it must
    // not pass.
    Reader end(withPreamble({0x69, 4, 0, 0, 0, 1, 0x3E}));
    EXPECT_FALSE(end.s.EnterObject());
    EXPECT_EQ(end.s.GetErrorText(), "Sync Error: Illegal LeaveObject() header encountered, expected EnterObject()");

    Reader extra(withPreamble({0x3C, 0x3E}));
    EXPECT_TRUE(extra.s.EnterObject());
    EXPECT_TRUE(extra.s.LeaveObject());
    // The level is already 0. The stream is at its end as well, but the text names the level and
    // not the end of the input.
    EXPECT_FALSE(extra.s.LeaveObject());
    EXPECT_EQ(extra.s.GetErrorText(), "Sync Error: Level dropped below 0, too much LeaveObject() calls ?");

    wxMemoryOutputStream out;
    wxSerialize writer(out, 1, "");
    // The level is kept when writing too, so one LeaveObject too many is refused here as well.
    EXPECT_FALSE(writer.LeaveObject());
    EXPECT_EQ(writer.GetErrorText(), "Sync Error: Level dropped below 0, too much LeaveObject() calls ?");

    // The length of an item with an unknown tag cannot be known, so LeaveObject cannot step over
    // it and has to give up.
    Reader unknown(withPreamble({0x3C, 0x00, 0x3E}));
    EXPECT_TRUE(unknown.s.EnterObject());
    EXPECT_FALSE(unknown.s.LeaveObject());
    EXPECT_EQ(unknown.s.GetErrorText(), "Unknown '0x00' header in stream");
}

TEST(wxSerializeTest, TruncatedStreamsReportTheEndOfInput)
{
    LogCapture capture;
    struct Case
    {
        const char* what;
        Bytes body;
    };
    // The announced lengths exceed what follows: the int wants four bytes and has two, the text
    // wants nine characters and has three bytes, and the record wants 4294967295 bytes and has
    // two. All end in code -1, with no partial value handed out.
    const Case cases[] = {
        {"int without value", {0x69, 4, 0, 0}},
        {"text longer than the input", {0x73, 0, 0, 0, 9, 0, 'a'}},
        {"record longer than the input", {0x72, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2}},
        {"nothing at all", {}},
    };
    for (const Case& c : cases)
    {
        Reader r(withPreamble(c.body));
        int i = 1;
        wxString text = "kept";
        wxMemoryBuffer record;
        // The tag of the body picks the matching read method, so the failure comes from the
        // missing bytes and not from the type. The empty body is read as an int and fails at the
        // tag already.
        const wxUint8 tag = c.body.empty() ? 0x69 : c.body[0];
        const bool ok = tag == 0x73 ? r.s.ReadString(text) : tag == 0x72 ? r.s.ReadRecord(record) : r.s.ReadInt(i);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(r.s.GetErrorCode(), -1) << c.what;
        EXPECT_EQ(r.s.GetErrorText(), "End of stream error while reading!") << c.what;
        EXPECT_EQ(i, 1);
        EXPECT_EQ(text, "kept");
        EXPECT_EQ(record.GetDataLen(), 0u);
    }
}

TEST(wxSerializeTest, UnusableStreamsAndWrongModes)
{
    LogCapture capture;
    TempDir dir;
    // The file does not exist, so the stream is bad before the serializer is built; the error is
    // set in the constructor.
    wxFileInputStream missing(dir.file("none.dat"));
    wxSerialize reader(missing, 0, "");
    EXPECT_FALSE(reader.IsOk());
    EXPECT_EQ(reader.GetErrorCode(), -2);
    EXPECT_EQ(reader.GetErrorText(), "Bad input stream");

    wxFileOutputStream nowhere(dir.file("no/dir/x.dat"));
    wxSerialize writer(nowhere, 1, "");
    EXPECT_EQ(writer.GetErrorText(), "Bad output stream");

    // On Linux this device opens normally but refuses what is written for lack of space. The check
    // is skipped where it cannot be opened. The constructor writes the header and version, so the
    // failure shows without any item.
    wxFileOutputStream full("/dev/full");
    if (full.IsOk())
    {
        wxSerialize diskFull(full, 1, "header");
        EXPECT_EQ(diskFull.GetErrorText(), "Cannot write version and/or header information to stream");
    }

    Reader r(written([](wxSerialize& s) { s << 1; }));
    // Using the wrong direction is latched as an error like the others, and the operators return
    // no status, so it shows through GetErrorText or IsOk.
    r.s << 5;
    EXPECT_EQ(r.s.GetErrorText(), "Cannot write while in read mode!");

    wxMemoryOutputStream out;
    wxSerialize w(out, 1, "");
    int value = 0;
    w >> value;
    EXPECT_EQ(w.GetErrorText(), "Cannot read while in write mode!");
}

TEST(wxSerializeTest, DatesOutOfRangeReadAsUnset)
{
    // The first date is 31 February 2024, as months count from 0 and 07 E8 is 2024; the second has
    // day 0. Both start out valid, so a read that did nothing would show.
    Reader r(withPreamble({0x74, 31, 1, 0x07, 0xE8, 0, 0, 0, 0, 0, 0x74, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x69, 4, 0, 0, 0, 1}));
    wxDateTime bad = wxDateTime::Now();
    wxDateTime zero = wxDateTime::Now();
    int after = 0;
    r.s >> bad >> zero >> after;
    EXPECT_FALSE(bad.IsValid());
    EXPECT_FALSE(zero.IsValid());
    // An impossible date is not a stream error: its bytes are consumed and the int behind it is
    // still read.
    EXPECT_EQ(after, 1);

    // An unset date can be written too and comes back unset.
    Reader unset(written([](wxSerialize& s) { s << wxDateTime(); }));
    wxDateTime back = wxDateTime::Now();
    EXPECT_TRUE(unset.s.ReadDateTime(back));
    EXPECT_FALSE(back.IsValid());
}

TEST(wxSerializeTest, TagNamesInMessages)
{
    // Tags with a type name show that name, except 'i', which stands for itself. The others appear
    // as the character or in hexadecimal: 0x30 is shown as "0", while 0x2F just below it is
    // already given as a number, as is 0x80.
    const std::pair<wxUint8, const char*> cases[] = {
        {'b', "bool"},   {'c', "8bits uint"}, {'w', "16bits uint"}, {'l', "32bits uint"}, {'q', "64bits uint"},
        {'d', "double"}, {'s', "string"},     {'r', "data record"}, {'i', "i"},           {'<', "<"},
        {0x30, "0"},     {0x2F, "0x2F"},      {0x00, "0x00"},       {0x80, "0x80"},       {'Z', "Z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxSerialize::TagName(c.first), c.second);
}

TEST(wxSerializeTest, SettingsFileLayoutRoundTripsThroughAFile)
{
    TempDir dir;
    const wxString path = dir.file("rtla_settings.dat");
    {
        // The block destroys the serializer and closes the file before it is opened again for
        // reading below.
        wxFileOutputStream out(path);
        wxSerialize s(out, 1, "");
        s.EnterObject();
        s << 10 << 20 << 30 << wxString("VE1");
        s.LeaveObject();
        ASSERT_TRUE(s.IsOk());
    }
    wxFileInputStream in(path);
    wxSerialize s(in, 0, "");
    int a = 0, b = 0, c = 0;
    wxString name;
    EXPECT_TRUE(s.EnterObject());
    // The order must match the writes above, as the three ints cannot be told apart by their tags.
    s >> a >> b >> c >> name;
    EXPECT_TRUE(s.LeaveObject());
    EXPECT_EQ(s.GetVersion(), 1u);
    EXPECT_EQ(a + b + c, 60);
    EXPECT_EQ(name, "VE1");
    // The object was read to its end, so leaving it had nothing to step over.
    EXPECT_FALSE(s.GetStreamRecord().skipped);
}
