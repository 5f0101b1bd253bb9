/*
 * Checks the binary settings file of the live analyzer page: what a save writes, what a load
 * applies and how damage is handled. Files are put together by Bytes or by a Python script, so the
 * page's writer is not tested against itself. The layout is a header length, a version, an opening
 * '<', eleven tagged integers, a trailer text and a closing '>', with numbers stored high byte
 * first. Loading applies the settings in order as they are read, so a damaged file leaves the
 * earlier ones changed. Most tests feed the page from memory and compare its eleven values before
 * and after.
 */
#include "AnalyzerSettingsFixture.h"

#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/TempDir.h"

#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace
{
// Written after the eleven integers. Loading does not depend on it: files below with another text,
// or with none, load as well.
const char* const kTrailer = "** This is a QuorTune Live analyzer settings file, do not modify ! **";

// A settings file put together byte by byte, independently of the writer.
class Bytes
{
public:
    // Keeps the low eight bits and returns the object, so that calls can be chained into a whole
    // file.
    Bytes& u8(unsigned value)
    {
        m_bytes += static_cast<char>(value & 0xFF);
        return *this;
    }
    Bytes& u32(std::uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            u8((value >> shift) & 0xFF);
        return *this;
    }
    // Tag 'i', the width in bytes, then the value with its high byte first: 500 at width 4 becomes
    // 'i' 04 00 00 01 F4. The width is not checked, which lets a test write one the reader must
    // refuse.
    Bytes& integer(std::uint64_t raw, int width = 4)
    {
        u8('i').u8(static_cast<unsigned>(width));
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
            u8(static_cast<unsigned>((raw >> shift) & 0xFF));
        return *this;
    }
    // The length counts characters, not bytes, and each character takes two bytes with a zero high
    // byte: "x" becomes 's' 00 00 00 01 00 'x'. This holds for ASCII text only.
    Bytes& text(const std::string& ascii)
    {
        u8('s').u32(static_cast<std::uint32_t>(ascii.size()));
        for (char c : ascii)
            u8(0).u8(static_cast<unsigned char>(c));
        return *this;
    }
    // Header length 0, version 1, the object opened.
    Bytes& start() { return u32(0).u32(1).u8('<'); }
    Bytes& ints(const std::vector<int>& values)
    {
        for (int v : values)
            integer(static_cast<std::uint32_t>(v));
        return *this;
    }
    const std::string& str() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Bytes from memory that remember the largest read asked of them: a reader that trusted a
// length field would ask for all of it at once.
class WatchedBytes : public wxInputStream
{
public:
    explicit WatchedBytes(std::string bytes) : m_bytes(std::move(bytes)) {}
    size_t largestRead = 0;

protected:
    size_t OnSysRead(void* buffer, size_t size) override
    {
        // The size asked for is noted before it is cut down to what is left, since the request
        // itself is what the test measures.
        largestRead = std::max(largestRead, size);
        const size_t n = std::min(size, m_bytes.size() - m_at);
        std::memcpy(buffer, m_bytes.data() + m_at, n);
        m_at += n;
        // Running dry is reported as the end of the stream; a short read with some bytes in it is
        // not an error.
        if (n == 0)
            m_lasterror = wxSTREAM_EOF;
        return n;
    }

private:
    std::string m_bytes;
    size_t m_at = 0;
};

class AnalyzerSettingsFileTest : public AnalyzerSettingsFixture
{
protected:
    bool loadBytes(const std::string& bytes)
    {
        // The stream reads straight from the caller's string without copying it, so the string has
        // to outlive the load, which it does here.
        wxMemoryInputStream in(bytes.data(), bytes.size());
        return page->load(in);
    }
    std::string saveBytes()
    {
        wxMemoryOutputStream out;
        EXPECT_TRUE(page->save(out));
        // The string must have its full size before CopyTo, which fills existing room and does not
        // grow it.
        std::string bytes(out.GetSize(), '\0');
        out.CopyTo(bytes.data(), bytes.size());
        return bytes;
    }
    // Fills every field with a value no file below holds.
    void fillDistinct()
    {
        const std::vector<wxString> distinct = {"1111", "2222", "33", "44", "55", "66", "77", "88"};
        const auto fields = textFields();
        for (size_t i = 0; i < fields.size(); ++i)
            fields[i]->ChangeValue(distinct[i]);
        // The tolerances and tune ahead are not text fields, so they are set through their
        // members. With the eight fields above that makes all eleven settings.
        page->m_rpmTolerance = 42;
        page->m_loadTolerance = 43;
        page->m_tuneAhead = 2;
    }
};
} // namespace

TEST_F(AnalyzerSettingsFileTest, AFreshPageSavedByItsButtonMatchesTheReferenceByteForByte)
{
    TempDir scratch;
    const wxString script = scratch.file("reference.py");
    // A second writer in another language: the same header, the eleven values of a fresh page with
    // -1 for each empty field, then the trailer in big-endian UTF-16. The test needs python3 and
    // cmp on the path.
    TempDir::writeText(script, "import struct, sys\n"
                               "t = '" + std::string(kTrailer) + "'\n"
                               "b = struct.pack('>IIB', 0, 1, 0x3C)\n"
                               "for v in (-1, -1, -1, -1, 100, 100, 15, 0, 3, 10, 10):\n"
                               "    b += struct.pack('>BBi', 0x69, 4, v)\n"
                               "b += struct.pack('>BI', 0x73, len(t)) + t.encode('utf-16-be') + b'\\x3e'\n"
                               "open(sys.argv[1], 'wb').write(b)\n");
    const wxString reference = scratch.file("reference.dat");
    ASSERT_EQ(std::system(("python3 '" + script + "' '" + reference + "'").ToStdString().c_str()), 0);

    ModalRecorder boxes;
    WindowLookup::press(WindowLookup::buttonLabelled(page, "Save settings"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "Settings saved");
    EXPECT_EQ(boxes.shown[0].caption, "Information");

    const wxString saved = SettingsDir::configDir() + "rtla_settings.dat";
    EXPECT_EQ(page->getSettingsFile(), saved);
    // 9 bytes of header and '<', 11 integers of 6 bytes, 5 bytes of text tag and length, 69
    // characters of 2 bytes and the closing '>': 9 + 66 + 5 + 138 + 1 = 219.
    EXPECT_EQ(fileBytes(saved).size(), 219u);
    EXPECT_EQ(std::system(("cmp '" + reference + "' '" + saved + "'").ToStdString().c_str()), 0);
}

TEST_F(AnalyzerSettingsFileTest, StoredValuesAreAppliedByTheRulesOfEachSetting)
{
    struct Case
    {
        const char* what;
        std::string file;
        const char* minRpmBefore; // the field's content before loading
        Values expected;
        bool ok;
    };
    const std::vector<int> all = {500, 6500, 20, 90, 30, 40, 25, 3, 5, -5, 7};
    const Case cases[] = {
        {"all eleven", Bytes().start().ints(all).text(kTrailer).u8('>').str(), "", {500, 6500, 20, 90, 30, 40, 25, 3, 5, -5, 7}, true},
        // -1 stands for an empty field: settings 1-4 and 7 keep what they show; the others take it.
        {"minus ones", Bytes().start().ints({-1, -1, -1, -1, 50, 60, -1, -1, -1, -1, -1}).text(kTrailer).u8('>').str(),
         "1234", {1234, -1, -1, -1, 50, 60, 15, 7, -1, -1, -1}, true},
        {"twelfth int and another trailer",
         Bytes().start().ints(all).integer(99).text("something else").integer(98).u8('>').str(), "", {500, 6500, 20, 90, 30, 40, 25, 3, 5, -5, 7}, true},
        {"nested object skipped at the end",
         Bytes().start().ints(all).u8('<').integer(1).u8('>').u8('>').str(), "", {500, 6500, 20, 90, 30, 40, 25, 3, 5, -5, 7}, true},
        // Widths 1 and 2 are unsigned; width 8 keeps its low 32 bits (so max load reads -2 and,
        // being negative, leaves its field empty).
        {"narrow and wide ints",
         Bytes().start().integer(0xFF, 1).integer(0xFFFF, 2).integer(0x100000005ull, 8).integer(0xFFFFFFFFFFFFFFFEull, 8)
             .ints({1, 2, 3, 4, 0xFE, 6, 7}).u8('>').str(),
         "", {255, 65535, 5, -1, 1, 2, 3, 4, 0xFE, 6, 7}, true},
    };
    for (const Case& c : cases)
    {
        // Each case gets a page with its defaults back. Without that, the 25 loaded by the first
        // case would stand where the second expects the default 15.
        open(false);
        // Tune ahead starts at 7 so that a stored 3 or 4 has to replace it to pass.
        page->setTuneAhead(7);
        textFields()[0]->ChangeValue(c.minRpmBefore);
        LogCapture log;
        EXPECT_EQ(loadBytes(c.file), c.ok) << c.what;
        EXPECT_EQ(values(), c.expected) << c.what;
        // Extra integers, another trailer and a nested object are accepted in silence, not merely
        // survived.
        EXPECT_EQ(log.lines().size(), 0u) << c.what;
    }
}

TEST_F(AnalyzerSettingsFileTest, AStoredMinusOneShowsAsTheTextMinusOneWhereItIsTaken)
{
    loadBytes(Bytes().start().ints({-1, -1, -1, -1, 100, 100, -1, 0, -1, -1, 10}).u8('>').str());
    // Text fields and settings are numbered differently, because the tolerances (settings 5 and 6)
    // and tune ahead (setting 8) have no text field. Fields 0 to 3 are settings 1 to 4, field 4 is
    // setting 7, and fields 5 to 7 are settings 9 to 11.
    const auto shown = texts();
    EXPECT_EQ(shown[0], "");   // Min. RPM: stays empty
    EXPECT_EQ(shown[4], "15"); // Min. data: keeps its value
    EXPECT_EQ(shown[5], "-1"); // precision takes the -1
    EXPECT_EQ(shown[6], "-1");
    EXPECT_EQ(shown[7], "10");
}

TEST_F(AnalyzerSettingsFileTest, BitFourTicksTheDisabledDiagonalAndASaveWritesItAgain)
{
    // The stored 5 is 4 for Diagonal plus 1 for Up, so Right stays clear. A disabled box can still
    // be ticked by the program, and its state counts when saving.
    ASSERT_TRUE(loadBytes(Bytes().start().ints({-1, -1, -1, -1, 100, 100, 15, 4 | 1, 3, 10, 10}).u8('>').str()));
    wxCheckBox* diagonal = checkBox("Diagonal");
    ASSERT_NE(diagonal, nullptr);
    EXPECT_TRUE(diagonal->GetValue());
    EXPECT_FALSE(diagonal->IsEnabled());
    EXPECT_TRUE(checkBox("Up")->GetValue());
    EXPECT_FALSE(checkBox("Right")->GetValue());
    const std::string again = saveBytes();
    ASSERT_EQ(again.size(), 219u);
    // Setting 8 sits at offset 51: tag, width, four value bytes.
    EXPECT_EQ(again.substr(51, 6), std::string("i\x04\x00\x00\x00\x05", 6));
}

TEST_F(AnalyzerSettingsFileTest, ADamagedFileAppliesWhatCameBeforeTheDamageAndLogsOneError)
{
    const std::string full = Bytes().start().ints({500, 6500, 20, 90, 30, 40, 25, 3, 5, -5, 7}).text(kTrailer).u8('>').str();
    struct Case
    {
        const char* what;
        std::string file;
        int applied; // how many leading settings take the stored values
    };
    // The 90 after the text must not be applied: reading stops at the first wrong tag instead of
    // looking for the next integer.
    std::string wrongTag = Bytes().start().ints({500, 6500, 20}).text("x").ints({90}).u8('>').str();
    std::string badWidth = Bytes().start().ints({500, 6500}).integer(3, 3).u8('>').str();
    // The cuts follow from the layout: 9 + 7 * 6 = 51 bytes end exactly after the seventh value,
    // and 3 more leave the eighth with its tag, its width and a single value byte. Such a partial
    // value counts for nothing.
    const Case cases[] = {
        {"cut after the seventh value", full.substr(0, 9 + 7 * 6), 7},
        {"cut inside the eighth value", full.substr(0, 9 + 7 * 6 + 3), 7},
        {"cut inside the header", full.substr(0, 6), 0},
        {"a text where an int belongs", wrongTag, 3},
        {"an int of width 3", badWidth, 2},
        {"empty", "", 0},
    };
    const Values stored{500, 6500, 20, 90, 30, 40, 25, 3, 5, -5, 7};
    for (const Case& c : cases)
    {
        open(false);
        fillDistinct();
        const Values before = values();
        LogCapture log;
        EXPECT_FALSE(loadBytes(c.file)) << c.what;
        // Settings after the damage must keep the distinct values, so the expected list is the old
        // one with only its first entries replaced.
        Values expected = before;
        for (int i = 0; i < c.applied; ++i)
            expected[static_cast<size_t>(i)] = stored[static_cast<size_t>(i)];
        EXPECT_EQ(values(), expected) << c.what;
        size_t errors = 0;
        for (const auto& line : log.lines())
            errors += line.level == wxLOG_Error;
        // One error per file, however many settings are lacking; lines of other levels are not
        // counted.
        EXPECT_EQ(errors, 1u) << c.what;
    }
}

TEST_F(AnalyzerSettingsFileTest, AHugeHeaderLengthFailsAtTheEndOfTheFileWithoutReadingOn)
{
    // The header length comes first in every file: a damaged one must not make the reader
    // reserve or wait for four billion code units.
    std::string file = Bytes().start().ints({500, 6500, 20, 90, 30, 40, 25, 3, 5, -5, 7}).u8('>').str();
    // The first four bytes are the header length, now 4294967295. The rest of the file is sound,
    // so nothing but this length can make the load fail.
    file.replace(0, 4, "\xFF\xFF\xFF\xFF");
    const wxString path = SettingsDir::configDir() + "rtla_settings.dat";
    writeBytes(path, file);
    fillDistinct();
    const Values before = values();
    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    wxFileInputStream in(path);
    EXPECT_FALSE(page->load(in));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(ms.count(), 2000);
    EXPECT_EQ(values(), before);
    EXPECT_GE(log.lines().size(), 1u);

    // The same bytes again from a stream that notes request sizes: no single read may ask for more
    // than 262144 bytes, although the length claims far more.
    WatchedBytes watched(file);
    EXPECT_FALSE(page->load(watched));
    EXPECT_LE(watched.largestRead, 256u * 1024u);
    EXPECT_EQ(values(), before);
}

TEST_F(AnalyzerSettingsFileTest, LoadingTwiceEqualsLoadingOnceAndEditedValuesRoundTrip)
{
    const auto fields = textFields();
    fields[0]->ChangeValue("800");
    fields[3]->ChangeValue("95");
    fields[6]->ChangeValue("-5"); // no digit filter on the max-change fields
    fields[7]->ChangeValue("12abc");
    page->m_rpmTolerance = 0;
    page->m_tuneAhead = 3;
    const std::string bytes = saveBytes();

    // Loaded into a page of the other table kind: the values carry over, as the file does not
    // depend on the kind.
    open(true);
    ASSERT_TRUE(loadBytes(bytes));
    const Values once = values();
    const auto shownOnce = texts();
    ASSERT_TRUE(loadBytes(bytes));
    EXPECT_EQ(values(), once);
    EXPECT_EQ(texts(), shownOnce);
    // Fields 1 and 2 were left empty and come back as -1, "12abc" was saved as 12, and the -5
    // keeps its sign.
    EXPECT_EQ(once, (Values{800, -1, -1, 95, 0, 100, 15, 3, 3, -5, 12}));
}

TEST(AnalyzerSettingsText, FieldTextsReadFromTheirLeadingSignAndDigits)
{
    // Only the empty text gives -1; text without leading digits gives 0. Values beyond the int
    // range stop at its limits. The lowest int is written as -2147483647 - 1 because 2147483648
    // does not fit an int before the minus is applied.
    const struct
    {
        const char* text;
        int value;
    } cases[] = {
        {"", -1},          {"0", 0},       {"15", 15},     {"-5", -5},       {"+7", 7},
        {"12abc", 12},     {"abc", 0},     {"-", 0},       {" 42", 42},      {"3.9", 3},
        {"1,5", 1},        {"2147483647", 2147483647},     {"99999999999", 2147483647},
        {"-2147483648", -2147483647 - 1}, {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RTLiveAnalyzerSettings::textToInt(c.text), c.value) << c.text;
}

TEST_F(AnalyzerSettingsFileTest, ASaveThatCannotWriteIsLoggedAndConfirmsNothing)
{
    // The configuration folder replaced by a plain file: nothing can be created inside it.
    const wxString dir = SettingsDir::configDir();
    ASSERT_TRUE(wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE));
    // The folder has to be gone first, since a file cannot take the name of an existing folder.
    // The last character, the path separator, is cut off to get a file name.
    writeBytes(dir.substr(0, dir.size() - 1), "not a folder");
    ModalRecorder boxes;
    LogCapture log;
    WindowLookup::press(WindowLookup::buttonLabelled(page, "Save settings"));
    // The confirmation must depend on the result of the write, so a failed save shows no box at
    // all and leaves its trace in the log.
    EXPECT_TRUE(boxes.shown.empty());
    size_t errors = 0;
    for (const auto& line : log.lines())
        errors += line.level == wxLOG_Error;
    EXPECT_GE(errors, 1u);
}
