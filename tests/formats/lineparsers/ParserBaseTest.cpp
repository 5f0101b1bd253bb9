/*
 * Runs a recording subclass of ParserBase over small files written to a temporary directory and
 * compares what it saw with expected lists. Lines reach parseLine() by four routes: parseFile()
 * drives a whole file, openFile() with readNextLine() lets the caller pull, feedLine() passes a
 * string directly, and parseDirectory() works through matching files. The recorded index and count
 * differ between these routes, and in these tests observers hear only of lines that parseFile()
 * drives. The interrupt flag and the list of found files outlive a single call, so several tests
 * reuse one parser on purpose to show what carries over.
 */
#include "formats/lineparsers/ParserBase.h"

#include "foundation/common/ObserverBase.h"

#include "formats/lineparsers/ParserException.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/textfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// Snapshot taken during one parseLine() call, because the parser's own members change with the
// next line.
struct Seen
{
    wxString line;
    int index;
    // The file's total under parseFile(), 0 for pulled lines, and equal to the index for fed
    // lines.
    unsigned count;

    bool operator==(const Seen& o) const
    {
        return line == o.line && index == o.index && count == o.count;
    }
};

// GoogleTest prints the elements of a failed comparison with this. It must stay in the namespace
// of Seen, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Seen& s)
{
    return out << "{" << s.line.utf8_str() << ", " << s.index << ", " << s.count << "}";
}

// Records every line handed over; can interrupt itself or reject a line.
class RecordingParser : public ParserBase
{
public:
    void parseLine() override
    {
        // Recording comes before the interrupt and the throw, so the line that triggers either is
        // still listed: interruptAt 4 leaves five entries, rejectAt 2 leaves three.
        seen.push_back({m_currentLine, m_lineIndex, m_lineCount});
        if (m_lineIndex == interruptAt)
            interrupt();
        if (m_lineIndex == rejectAt)
            throw ParserException("IF statement missing!", m_lineIndex);
    }

    const wxString& fileName() const { return m_fileName; }
    std::vector<wxString> lines() const
    {
        std::vector<wxString> out;
        for (const Seen& s : seen)
            out.push_back(s.line);
        return out;
    }

    std::vector<Seen> seen;
    // File lines are numbered from 0, so -1 matches none of them and keeps the switch off.
    int interruptAt = -1;
    int rejectAt = -1;
};

// Which observer heard what: (observer tag, (value, total)).
using Reports = std::vector<std::pair<int, std::pair<int, int>>>;

// Writes into a list shared with the other observers, so the order between observers is kept and
// not just the order within one. The using-declaration keeps the base's notify() visible, which
// the override would otherwise hide.
class RecordingObserver : public ObserverBase
{
public:
    using ObserverBase::notify;
    RecordingObserver(Reports* reports, int tag) : m_reports(reports), m_tag(tag) {}
    void notify(int value, int total) override { m_reports->push_back({m_tag, {value, total}}); }

private:
    // Not owned; it points at the fixture's m_reports, which must outlive the observer.
    Reports* m_reports;
    int m_tag;
};

class ParserBaseTest : public ::testing::Test
{
protected:
    // A new observer of the fixture's parser, reporting under the tag.
    void observe(int tag)
    {
        // The parser receives a raw pointer. Holding the observers by unique_ptr keeps their
        // addresses fixed when the vector grows.
        m_observers.emplace_back(new RecordingObserver(&m_reports, tag));
        m_parser.addObserver(m_observers.back().get());
    }

    TempDir m_dir;
    RecordingParser m_parser;
    Reports m_reports;
    // Declared after m_reports, so the observers are destroyed before the list they point to.
    std::vector<std::unique_ptr<RecordingObserver>> m_observers;
};

// FromUTF8 makes the result independent of the current locale's conversion.
std::vector<wxString> strings(std::initializer_list<const char*> items)
{
    std::vector<wxString> out;
    for (const char* s : items)
        out.push_back(wxString::FromUTF8(s));
    return out;
}
}

TEST_F(ParserBaseTest, ParseFileHandsEachLineWithIndexAndCountAndTellsObserversInOrder)
{
    TempDir::writeText(m_dir.file("abc.txt"), "a\nb\nc\n");
    observe(1);
    observe(2);
    EXPECT_EQ(m_parser.parseFile(m_dir.file("abc.txt"), true), 0);
    EXPECT_EQ(m_parser.seen, (std::vector<Seen>{{"a", 0, 3}, {"b", 1, 3}, {"c", 2, 3}}));
    EXPECT_EQ(m_reports, (Reports{{1, {0, 3}}, {2, {0, 3}}, {1, {1, 3}}, {2, {1, 3}}, {1, {2, 3}},
                                  {2, {2, 3}}}));
    EXPECT_EQ(m_parser.fileName(), m_dir.file("abc.txt"));
    // The parse closed the file: nothing is left to pull.
    EXPECT_EQ(m_parser.readNextLine(), 0);
}

TEST_F(ParserBaseTest, EveryLineEndIsRemovedAndALastLineWithoutOneCounts)
{
    // A line end closes a line and does not open another, so "\n" is one empty line and "a\nb\nc"
    // has as many lines as it would with a final line end. In "a\r\r\nb\n\rc" the first \r ends
    // "a", the pair \r\n ends an empty line, \n ends "b", the next \r ends a second empty line,
    // and "c" is left over.
    const struct
    {
        const char* text;
        std::vector<wxString> lines;
    } cases[] = {
        {"a\nb\nc", strings({"a", "b", "c"})},
        {"a\r\nb\r\nc\r\n", strings({"a", "b", "c"})},
        {"a\rb\rc", strings({"a", "b", "c"})},
        {"a\n\n  \n// x\n", strings({"a", "", "  ", "// x"})},
        {"\n", strings({""})},
        {"a\r\r\nb\n\rc", strings({"a", "", "b", "", "c"})},
        {"a\n\r\n", strings({"a", ""})},
    };
    for (const auto& c : cases)
    {
        TempDir::writeText(m_dir.file("f.txt"), c.text);
        // A new parser for each case, so its list of lines starts empty.
        RecordingParser parser;
        EXPECT_EQ(parser.parseFile(m_dir.file("f.txt"), true), 0);
        EXPECT_EQ(parser.lines(), c.lines) << c.text;
    }
}

TEST_F(ParserBaseTest, AByteOrderMarkSelectsTheEncodingAndUtf8IsTheDefault)
{
    const wxString expected = wxString::FromUTF8("t\xC3\xA9st");
    const struct
    {
        const char* name;
        // The UTF-16 and UTF-32 texts contain zero bytes, so their length is given explicitly; a
        // plain literal would end at the first zero. For UTF-16 that is a mark of 2 bytes and five
        // units of 2, making 12. For UTF-32 it is a mark of 4 and four units of 4, making 20. The
        // UTF-32LE mark begins with the two bytes of the UTF-16LE mark, so the longer one has to
        // be recognised first.
        std::string bytes;
    } cases[] = {
        {"plain utf-8", "t\xC3\xA9st\n"},
        {"utf-8 bom", "\xEF\xBB\xBFt\xC3\xA9st\n"},
        {"latin-1, no valid utf-8", "t\xE9st\n"},
        {"utf-16le", std::string("\xFF\xFEt\0\xE9\0s\0t\0\n\0", 12)},
        {"utf-16be", std::string("\xFE\xFF\0t\0\xE9\0s\0t\0\n", 12)},
        {"utf-32le", std::string("\xFF\xFE\0\0t\0\0\0\xE9\0\0\0s\0\0\0t\0\0\0", 20)},
    };
    for (const auto& c : cases)
    {
        TempDir::writeText(m_dir.file("enc.txt"), c.bytes);
        RecordingParser parser;
        EXPECT_EQ(parser.parseFile(m_dir.file("enc.txt"), true), 0) << c.name;
        EXPECT_EQ(parser.lines(), std::vector<wxString>{expected}) << c.name;
    }
}

TEST_F(ParserBaseTest, OneByteBeyondAsciiAnywhereSendsTheFileToTheDecoder)
{
    // Plain ASCII is checked in words of eight bytes: the first byte, both sides of a word
    // edge and the bytes after the last whole word.
    for (const size_t at : {0u, 7u, 8u, 15u, 16u, 21u, 22u})
    {
        std::string bytes(23, 'a');
        // E9 would lead a three-byte form in UTF-8, but an "a" or a line end follows it here. The
        // file therefore reads as Latin-1, where the byte becomes U+00E9 at the same position.
        bytes[at] = '\xE9';
        TempDir::writeText(m_dir.file("latin.txt"), bytes + "\nb");
        wxString expected(23, 'a');
        expected[at] = wxUniChar(0xE9);
        RecordingParser parser;
        EXPECT_EQ(parser.parseFile(m_dir.file("latin.txt"), true), 0) << at;
        EXPECT_EQ(parser.lines(), (std::vector<wxString>{expected, "b"})) << at;
    }
}

TEST_F(ParserBaseTest, DecodedFilesGiveTheLinesTheToolkitsTextFileReaderGives)
{
    // The toolkit's reader is the measure: the decoding once was its own.
    const struct
    {
        const char* what;
        // Some literals are split, as in "\xC2\xB0" "C", because a hex escape swallows every hex
        // digit after it and C, a and b are hex digits.
        std::string bytes;
    } cases[] = {
        {"two-, three- and four-byte forms", "\xC2\xB0" "C \xE2\x80\x93 \xF0\x9F\x94\xA5\nx = \"\xC3\xBC\"\n"},
        {"every line end", "\xC3\xA4\r\n\xC3\xB6\r\xC3\xBC\n\n\r\n\xC3\x9F"},
        {"ASCII runs longer than a word", "0123456789abcdefghij\xC3\xA9klmnopqrstuvwxyz0123456789\n"},
        {"a lead byte at the end: Latin-1", "\xC3\xA9t\xC3"},
        {"a missing trailing byte: Latin-1", "\xC3\xA9\nt\xE2\x82t\n"},
        {"a lone trailing byte: Latin-1", "\xC3\xA9\n\x80\n"},
        {"C0 and F5 never lead: Latin-1", "\xC0\xAF\n\xF5\x80\x80\x80\n"},
        {"a mark and UTF-8", "\xEF\xBB\xBF\xC3\xA9\r\nb"},
        {"a mark and only ASCII", "\xEF\xBB\xBF" "a\nb\n"},
        {"a mark before text that is no UTF-8", "\xEF\xBB\xBF\xC3\xA9\n\xE9\n"},
    };
    for (const auto& c : cases)
    {
        // Adds the case's description to any failure in this pass, including the ASSERT below.
        SCOPED_TRACE(c.what);
        TempDir::writeText(m_dir.file("dec.txt"), c.bytes);
        wxTextFile reference;
        // Must stop the test on failure, since the expected lines are read from this object.
        ASSERT_TRUE(reference.Open(m_dir.file("dec.txt")));
        std::vector<wxString> expected;
        for (size_t i = 0; i < reference.GetLineCount(); ++i)
            expected.push_back(reference.GetLine(i));
        RecordingParser parser;
        EXPECT_EQ(parser.parseFile(m_dir.file("dec.txt"), true), 0);
        EXPECT_EQ(parser.lines(), expected);
    }
    // Written out: one byte that is no UTF-8 makes the whole file Latin-1, the two bytes of
    // a degree sign too.
    TempDir::writeText(m_dir.file("dec.txt"), "\xC2\xB0" "C\n\xB0" "C");
    RecordingParser parser;
    EXPECT_EQ(parser.parseFile(m_dir.file("dec.txt"), true), 0);
    EXPECT_EQ(parser.lines(), (std::vector<wxString>{wxString(L"\u00C2\u00B0C"), wxString(L"\u00B0C")}));
}

// The toolkit's reader takes these forms as values that are no character (or, overlong, as
// a character written the wrong way); they are no UTF-8, so the file reads as Latin-1.
TEST_F(ParserBaseTest, FormsThatAreNoUnicodeCharacterMakeTheFileLatin1)
{
    // By bit arithmetic ED A0 80 gives D800, F4 96 91 97 gives 116457 and F4 90 80 80 gives
    // 110000, the first value past the limit. E0 80 AF gives 2F, a slash that needs one byte only.
    // A decoder that checks nothing but lead and trailing bits would accept them all.
    const struct
    {
        const char* what;
        std::string bytes;
        std::vector<wxString> lines;
    } cases[] = {
        {"a surrogate half", "a\xED\xA0\x80" "b\n", {wxString(L"a\u00ED\u00A0\u0080b")}},
        {"beyond U+10FFFF", "\xC2\xB0\na\xF4\x96\x91\x97" "b\n",
         {wxString(L"\u00C2\u00B0"), wxString(L"a\u00F4\u0096\u0091\u0097b")}},
        {"an overlong form", "a\xE0\x80\xAF" "b\n", {wxString(L"a\u00E0\u0080\u00AFb")}},
        {"beyond U+10FFFF after a mark: no lines, as for any other text", "\xEF\xBB\xBF" "a\xF4\x90\x80\x80\n", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDir::writeText(m_dir.file("dec.txt"), c.bytes);
        RecordingParser parser;
        // The case with a mark also returns 0. Its mark settles the encoding, so there is no
        // fallback to Latin-1, and a text that cannot be decoded looks to the caller like an empty
        // file.
        EXPECT_EQ(parser.parseFile(m_dir.file("dec.txt"), true), 0);
        EXPECT_EQ(parser.lines(), c.lines);
    }
}

TEST_F(ParserBaseTest, OneParserReadsPlainAndDecodedFilesInTurnEachFromItsOwnText)
{
    // Plain ASCII is kept as bytes and anything else decoded: each file, parsed or pulled,
    // gives its own lines whatever the object read before, long lines and empty ones too.
    const std::string longLine = "a line longer than sixteen characters, widened in blocks";
    const struct
    {
        const char* name;
        std::string bytes;
        std::vector<wxString> lines;
    } files[] = {
        {"plain", longLine + "\n\nshort", {wxString(longLine), "", "short"}},
        {"latin-1", "caf\xE9\r\nx", {wxString::FromUTF8("caf\xC3\xA9"), "x"}},
        {"plain again", "y\rz\n", {"y", "z"}},
        {"utf-16le", std::string("\xFF\xFEq\0\n\0", 6), {"q"}},
        {"empty", "", {}},
        {"plain last", "end", {"end"}},
    };
    // Kept across the loop like m_parser, since text left over from an earlier file is what this
    // test would reveal.
    RecordingParser pulled;
    for (const auto& f : files)
    {
        TempDir::writeText(m_dir.file("turn.txt"), f.bytes);
        // Clears only the recording; the parser's own state stays as the previous file left it.
        m_parser.seen.clear();
        EXPECT_EQ(m_parser.parseFile(m_dir.file("turn.txt"), true), 0) << f.name;
        EXPECT_EQ(m_parser.lines(), f.lines) << f.name;

        pulled.seen.clear();
        ASSERT_EQ(pulled.openFile(m_dir.file("turn.txt")), 0) << f.name;
        while (pulled.readNextLine() == 1)
        {
        }
        // Pulling hands over one empty line after the last real one, so "y\rz\n" gives "y", "z"
        // and "".
        std::vector<wxString> withEnd = f.lines;
        withEnd.push_back("");
        // An empty file is the exception: its first pull already returns 0 and parseLine() is not
        // called.
        EXPECT_EQ(pulled.lines(), f.lines.empty() ? std::vector<wxString>{} : withEnd) << f.name;
    }
}

TEST_F(ParserBaseTest, EmptyOrUnreadablePathsFailWithoutParsingOrLogging)
{
    TempDir::writeText(m_dir.file("empty.txt"), "");
    LogCapture log;
    EXPECT_EQ(m_parser.parseFile("", true), -1);
    // parseFile() stores the name even when it fails, for the empty path here and for the missing
    // file below.
    EXPECT_EQ(m_parser.fileName(), "");
    EXPECT_EQ(m_parser.parseFile(m_dir.file("missing.txt"), true), -2);
    EXPECT_EQ(m_parser.fileName(), m_dir.file("missing.txt"));
    // A directory exists but cannot be read as a file, so it gives the same -2 as a missing path.
    // An empty file is no error and returns 0.
    EXPECT_EQ(m_parser.parseFile(m_dir.path(), true), -2);
    EXPECT_EQ(m_parser.parseFile(m_dir.file("empty.txt"), true), 0);
    EXPECT_EQ(m_parser.openFile(""), -1);
    EXPECT_EQ(m_parser.openFile(m_dir.file("missing.txt")), -2);
    EXPECT_TRUE(m_parser.seen.empty());
    // wxWidgets file classes log a failed open on their own, so an empty log means the return code
    // is the only report.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ParserBaseTest, PullingGivesEachLineThenOneEmptyLineThenZero)
{
    TempDir::writeText(m_dir.file("abc.txt"), "a\nb\nc");
    observe(1);
    EXPECT_EQ(m_parser.openFile(m_dir.file("abc.txt")), 0);
    // Unlike parseFile(), openFile() does not set the file name.
    EXPECT_EQ(m_parser.fileName(), "");
    // Three lines need four successful pulls; the fourth hands over the empty line, with index 3.
    // After that each further call returns 0 and records nothing.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_parser.readNextLine(), 1);
    EXPECT_EQ(m_parser.readNextLine(), 0);
    EXPECT_EQ(m_parser.readNextLine(), 0);
    EXPECT_EQ(m_parser.seen,
              (std::vector<Seen>{{"a", 0, 0}, {"b", 1, 0}, {"c", 2, 0}, {"", 3, 0}}));
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(ParserBaseTest, PullingStopsWhereTheCallerStopsAndANewFileStartsAtItsFirstLine)
{
    TempDir::writeText(m_dir.file("one.txt"), "#a\n#b\nbody\nmore\n");
    TempDir::writeText(m_dir.file("two.txt"), "x\ny\n");
    ASSERT_EQ(m_parser.openFile(m_dir.file("one.txt")), 0);
    // The pull must come first: it fills seen, and only a result of 1 lets back() be read. The
    // line that ends the loop has been consumed by then, so "body" is in the list.
    while (m_parser.readNextLine() == 1 && m_parser.seen.back().line.StartsWith("#"))
    {
    }
    EXPECT_EQ(m_parser.lines(), strings({"#a", "#b", "body"}));

    m_parser.seen.clear();
    // Opened while "more" is still unread. The new file replaces the old lines and the index, so
    // the next pull gives "x".
    ASSERT_EQ(m_parser.openFile(m_dir.file("two.txt")), 0);
    while (m_parser.readNextLine() == 1)
    {
    }
    EXPECT_EQ(m_parser.lines(), strings({"x", "y", ""}));
}

TEST_F(ParserBaseTest, ParseFileWithoutLineModeOnlyLoadsTheLinesForPulling)
{
    TempDir::writeText(m_dir.file("abc.txt"), "a\nb\n");
    // With false the file is loaded and its name stored, but parseLine() waits for readNextLine().
    EXPECT_EQ(m_parser.parseFile(m_dir.file("abc.txt"), false), 0);
    EXPECT_TRUE(m_parser.seen.empty());
    EXPECT_EQ(m_parser.fileName(), m_dir.file("abc.txt"));
    EXPECT_EQ(m_parser.readNextLine(), 1);
    EXPECT_EQ(m_parser.lines(), strings({"a"}));
}

TEST_F(ParserBaseTest, InterruptStopsAfterTheCurrentLineUntilTheFlagIsReset)
{
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += "line" + std::to_string(i) + "\n";
    TempDir::writeText(m_dir.file("ten.txt"), text);
    observe(1);
    m_parser.interruptAt = 4;

    // An interrupted parse returns 0 like a complete one, so a caller has to ask isInterrupted()
    // to tell them apart.
    EXPECT_EQ(m_parser.parseFile(m_dir.file("ten.txt"), true), 0);
    ASSERT_EQ(m_parser.seen.size(), 5u);
    EXPECT_EQ(m_parser.seen.back(), (Seen{"line4", 4, 10}));
    ASSERT_FALSE(m_reports.empty());
    // The interrupting line is still reported, as 4 of 10, and no later line is.
    EXPECT_EQ(m_reports.back().second, std::make_pair(4, 10));
    EXPECT_TRUE(m_parser.isInterrupted());
    EXPECT_EQ(m_parser.readNextLine(), 0);

    m_parser.interruptAt = -1;
    m_parser.seen.clear();
    // The flag outlives the parse that set it. This run parses nothing although interruptAt is
    // off, until resetInterrupt() clears the flag.
    EXPECT_EQ(m_parser.parseFile(m_dir.file("ten.txt"), true), 0);
    EXPECT_TRUE(m_parser.seen.empty());

    m_parser.resetInterrupt();
    EXPECT_EQ(m_parser.parseFile(m_dir.file("ten.txt"), true), 0);
    EXPECT_EQ(m_parser.seen.size(), 10u);
}

TEST_F(ParserBaseTest, InterruptFromAnotherThreadEndsTheParse)
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "x\n";
    TempDir::writeText(m_dir.file("long.txt"), text);

    // Holds line 2 until the flag set on the other thread arrives.
    class WaitingParser : public ParserBase
    {
    public:
        void parseLine() override
        {
            ++lines;
            if (m_lineIndex != 2)
                return;
            reached = true;
            // The time limit turns a lost interrupt into a failed count instead of a hang: the
            // parse would go on and lines would exceed 3.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!isInterrupted() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
        }
        // Atomic because the worker writes it while the main thread polls it. The plain lines and
        // result are read only after join(), which orders the accesses.
        std::atomic<bool> reached{false};
        int lines = 0;
    } parser;

    // Starts at a value the test does not expect, so 0 shows that the worker stored its result.
    int result = 1;
    std::thread worker([&] { result = parser.parseFile(m_dir.file("long.txt"), true); });
    while (!parser.reached)
        std::this_thread::yield();
    parser.interrupt();
    worker.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(parser.lines, 3);
}

TEST_F(ParserBaseTest, RejectedLineLeavesParseFileAndTheNextParseStartsClean)
{
    TempDir::writeText(m_dir.file("bad.txt"), "a\nb\nc\nd\n");
    m_parser.rejectAt = 2;
    try
    {
        m_parser.parseFile(m_dir.file("bad.txt"), true);
        ADD_FAILURE() << "no exception";
    }
    catch (const ParserException& e)
    {
        // The number is the zero-based index, so 2 names the third line, "c".
        EXPECT_EQ(e.getMessage(), "IF statement missing! in line :2");
    }
    EXPECT_EQ(m_parser.seen.size(), 3u);

    m_parser.rejectAt = -1;
    m_parser.seen.clear();
    // The exception left "d" unread. The next parse starts again at "a", so nothing of the
    // abandoned run is carried over.
    EXPECT_EQ(m_parser.parseFile(m_dir.file("bad.txt"), true), 0);
    EXPECT_EQ(m_parser.lines(), strings({"a", "b", "c", "d"}));
}

TEST_F(ParserBaseTest, ExceptionTextNamesTheLine)
{
    EXPECT_EQ(ParserException("IF statement missing!", 7).getMessage(),
              "IF statement missing! in line :7");
    // Percent signs in the message must come out unchanged, so the text cannot be used as a format
    // string. A line of -1 is printed as it is.
    EXPECT_EQ(ParserException("100% sure %s", -1).getMessage(), "100% sure %s in line :-1");
}

TEST_F(ParserBaseTest, FedLinesCountOnFromTheCurrentIndexWithoutReportsOrInterruption)
{
    observe(1);
    // Set before feeding, to show that feedLine() does not look at the flag.
    m_parser.interrupt();
    m_parser.feedLine("first");
    m_parser.feedLine("second");
    // On a new parser the first fed line has index 1, not 0 as in a file, and the count follows
    // the index.
    EXPECT_EQ(m_parser.seen, (std::vector<Seen>{{"first", 1, 1}, {"second", 2, 2}}));
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(ParserBaseTest, ParseDirectoryWalksSubdirectoriesAndHiddenFilesAndKeepsItsList)
{
    // wxPATH_MKDIR_FULL creates "sub" on the way to "sub/deeper".
    ASSERT_TRUE(wxFileName::Mkdir(m_dir.file("sub/deeper"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    TempDir::writeText(m_dir.file("sub/one.xls"), "one\n");
    TempDir::writeText(m_dir.file("sub/deeper/.two.xls"), "two\n");
    TempDir::writeText(m_dir.file("sub/other.csv"), "other\n");
    EXPECT_EQ(m_parser.parseDirectory(m_dir.path(), "*.xls"), 2);
    std::vector<wxString> lines = m_parser.lines();
    // The order in which files are found depends on the file system, so the lines are sorted
    // before comparing.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, strings({"one", "two"}));

    m_parser.seen.clear();
    // The list of found files is kept between calls. The same two matches are added again, so the
    // result is 4 and each file is parsed twice.
    EXPECT_EQ(m_parser.parseDirectory(m_dir.path(), "*.xls"), 4);
    lines = m_parser.lines();
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, strings({"one", "one", "two", "two"}));
}

TEST_F(ParserBaseTest, ParseDirectoryWithoutMatchesOrDirectoryReturnsZeroQuietly)
{
    TempDir::writeText(m_dir.file("a.csv"), "a\n");
    LogCapture log;
    EXPECT_EQ(m_parser.parseDirectory(m_dir.path(), "*.xls"), 0);
    // A missing directory gives the same 0 as one without matches, and no log line either.
    EXPECT_EQ(m_parser.parseDirectory(m_dir.file("nowhere"), "*.xls"), 0);
    EXPECT_TRUE(m_parser.seen.empty());
    EXPECT_TRUE(log.lines().empty());
}
