/*
 * Checks the parser as a whole: small sections, conditional blocks, includes, limits on size and
 * nesting, speed, and unchanged results over a set of descriptions. The early tests read or write
 * one small file in the configuration directory and compare m_data, m_messages and the log with
 * literal values. The later ones print everything a reading left into a ContentPrint and compare
 * its hash with a stored number. Three hash functions divide the contents among themselves, and
 * forEachDescription feeds them the fixture files in sorted order. The stored numbers therefore
 * depend on the files, their order and the order in which fields are printed.
 */
#include "formats/description/K5iniParser.h"

#include "IniFixture.h"

#include "foundation/common/UserLog.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolGroup.h"
#include "formats/description/K5iniParserPriv.h"
#include "formats/lineparsers/ParserException.h"
#include "support/LogCapture.h"
#include "support/RecordingUserLogWindow.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

namespace
{
using Pairs = std::vector<std::pair<wxString, wxString>>;

// Keeps order and repeats, because a name may occur more than once in the user data.
Pairs userData(const MTConfigData& data)
{
    Pairs pairs;
    for (const UserDataEntry& entry : data.m_userData)
        pairs.emplace_back(entry.name, entry.value);
    return pairs;
}

std::vector<wxString> datalogNames(const MTConfigData& data)
{
    std::vector<wxString> names;
    for (const DatalogEntry& entry : data.m_datalogEntries)
        names.push_back(entry.name);
    return names;
}

// Turns the list into a vector, which the test framework can compare element by element and print
// on a mismatch.
std::vector<wxString> messages(const wxArrayString& list)
{
    return std::vector<wxString>(list.begin(), list.end());
}

using RecordingWindow = RecordingUserLogWindow;

// Adds nothing to the fixture but gives the suite its own name. No file is read in advance: each
// test chooses its own.
class K5iniParserTest : public IniFixture
{
};
}

TEST_F(K5iniParserTest, SmallSectionsFillSignatureParameterFlagsAndUserData)
{
    LogCapture log;
    ASSERT_EQ(read("small_sections.ini"), 0);
    EXPECT_EQ(m_data.m_signature, "K5 test 1.2");
    EXPECT_TRUE(log.contains("K5iniParser::parseMegatune() sign : K5 test 1.2"));
    // A flag is a truth value made from a number: -3 counts as true, while the log line checked
    // below still shows the number itself.
    EXPECT_EQ(m_data.m_paramFlags, (BoolHash{{"USE_RAW_LAMBDA_TABLE", true}, {"HALF", false}, {"NEGATIVE", true},
                                             {"WORD", false}}));
    EXPECT_TRUE(m_data.useRawLambdaTable());
    EXPECT_TRUE(log.contains("K5iniParser::parseParams() - NEGATIVE = -3"));
    EXPECT_EQ(userData(m_data), (Pairs{{"vendor", "Quor"}, {"vendor", "Again"}, {"lonely", ""}}))
        << "entries before the first header and of sections without a reader are skipped";
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(K5iniParserTest, ParameterFlagsAlsoGoToTheCallersConditionTable)
{
    // The table already holds a foreign flag. It must survive, because the reader adds to the
    // caller's table instead of replacing it.
    BoolHash table{{"OWN", true}};
    K5iniParser reader(&m_data, &table);
    ASSERT_EQ(reader.parseFile(configDir() + "small_sections.ini", true), 0);
    // Same address: the reader works on the caller's table directly, so that table has to outlive
    // the reader.
    EXPECT_EQ(reader.getPriv()->getCondTable(), &table);
    EXPECT_EQ(table, (BoolHash{{"OWN", true}, {"12X12", false}, {"USE_RAW_LAMBDA_TABLE", true}, {"HALF", false},
                               {"NEGATIVE", true}, {"WORD", false}}))
        << "12X12 is looked up, and so added, when the reader starts";
}

TEST_F(K5iniParserTest, DefaultConditionTableAndBuiltinDialogs)
{
    // The capture comes before the reader, since the line checked below is logged during
    // construction.
    LogCapture log;
    K5iniParser reader(&m_data, nullptr);
    // Without a table from the caller the reader uses one of its own with these six conditions.
    // CELSIUS is true in it, which nestedBlocks() below relies on.
    EXPECT_EQ(*reader.getPriv()->getCondTable(),
              (BoolHash{{"12X12", true}, {"16X14", false}, {"HIGHBOOST", true}, {"CELSIUS", true},
                        {"NARROW_BAND_EGO", false}, {"VER2", false}}));
    EXPECT_TRUE(log.contains("K5iniParserPriv() 12X12 = 1"));
    EXPECT_EQ(reader.getBuiltinDialogs(),
              (std::set<wxString>{"injOutVisual", "outputChannels", "ignitionOutputsVisual", "orbelMainDisplay",
                                  "ledDisplayDemo", "triggerSettingsVisual"}));
    // -1 stands for no page yet; a fresh reader has not met a page line.
    EXPECT_EQ(reader.getPriv()->m_page, -1);
}

TEST_F(K5iniParserTest, ConditionalBlocksNestAndUnknownConditionsCountAsFalse)
{
    ASSERT_EQ(read("conditions.ini"), 0);
    EXPECT_EQ(userData(m_data),
              (Pairs{{"celsius", "first"}, {"lower", "first"}, {"missing", "else"}, {"outer", "else"}}));
    // An unknown condition is reported once with its line and then treated as false, so the else
    // branch is the one that is read.
    EXPECT_EQ(messages(m_messages),
              (std::vector<wxString>{wxString::Format("MISSING_FLAG does not match condition!  - line: %d",
                                                      lineOf("conditions.ini", "#if MISSING_FLAG"))}));
    EXPECT_EQ(datalogNames(m_data), (std::vector<wxString>{"rpm"}))
        << "a header inside an inactive block still switches the section";
}

TEST_F(K5iniParserTest, IncludesAreReadFromTheConfigDirectoryWithTheSharedState)
{
    RecordingWindow window;
    // The window is a local object registered by address, so clearWindow() must run before the
    // test ends.
    UserLog::setWindow(&window, 1);
    LogCapture log;
    ASSERT_EQ(read("include_main.ini"), 0);
    UserLog::clearWindow();

    EXPECT_EQ(userData(m_data), (Pairs{{"first", "main"}, {"part", "included"}}))
        << "the section the included file ends in carries over into the including file";
    EXPECT_EQ(m_data.m_signature, "from the include");
    EXPECT_TRUE(log.contains("K5iniParser::parseLine() Found include: " + configDir() + "include_part.ini"));
    const wxString missing = configDir() + "no_such_file.ini";
    EXPECT_TRUE(log.contains("K5iniParser::parseLine() Not found include: " + missing));
    // A file that cannot be found is told to the user, but the reading goes on and read() still
    // returns 0.
    EXPECT_EQ(window.m_lines, (std::vector<std::pair<int, wxString>>{{2, "Include not found: " + missing}}));
    EXPECT_EQ(datalogNames(m_data), (std::vector<wxString>{"kept"}))
        << "an include in an inactive block is read for its headers, its entries skipped";
}

TEST_F(K5iniParserTest, IncludedFileMayCloseABlockOfTheIncludingFile)
{
    // The open blocks are shared between a file and what it includes, so an endif in the included
    // file closes a block opened outside it.
    ASSERT_EQ(read("block_across_include.ini"), 0);
    EXPECT_EQ(userData(m_data), (Pairs{{"shown", "x"}}));
}

TEST_F(K5iniParserTest, ElseOrEndifWithoutABlockEndsTheReading)
{
    // directive is the text whose line the error must name. It is null for the case where the
    // stray endif comes from an included file.
    const struct
    {
        const char* file;
        const char* directive;
        Pairs kept;
    } cases[] = {
        {"endif_missing.ini", "#endif", {{"before", "x"}}},
        {"else_missing.ini", "#else", {{"before", "x"}}},
        {"include_stray_endif.ini", nullptr, {{"before", "x"}}},
    };
    for (const auto& c : cases)
    {
        MTConfigData data;
        K5iniParser reader(&data, nullptr);
        try
        {
            // The call has to throw; coming back normally means that the stray directive was
            // overlooked, which the next line records.
            reader.parseFile(configDir() + c.file, true);
            ADD_FAILURE() << c.file << " was read to its end";
        }
        catch (const ParserException& e)
        {
            // For the include case the expected line is 0, not a line looked up in the outer file.
            const int line = c.directive ? lineOf(c.file, c.directive) : 0;
            EXPECT_EQ(e.getMessage(), wxString::Format("IF statement missing! in line :%d", line)) << c.file;
        }
        // What was read before the error stays in the data, and nothing after it is added.
        EXPECT_EQ(userData(data), c.kept) << c.file;
    }
}

TEST_F(K5iniParserTest, IncludeNamesCannotLeaveTheConfigurationDirectory)
{
    // One level above the configuration directory, where "../outside.ini" would find it. The file
    // exists, so a refusal cannot be confused with a file that was not found.
    TempDir::writeText(m_root.file("outside.ini"), "outside = \"x\"\n");
    DirHelper::makePath(configDir() + "sub");
    // A subdirectory is still inside the configuration directory, so this include must work.
    TempDir::writeText(configDir() + "sub/nested.ini", "nested = \"x\"\n");
    LogCapture log;
    ASSERT_EQ(read("include_escape.ini"), 0);
    EXPECT_EQ(userData(m_data), (Pairs{{"inside", "x"}, {"nested", "x"}, {"last", "x"}}));
    // Both escaping includes are reported, and the entry after them is read: a refusal costs its
    // own line only.
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[0],
              wxString::Format("Include outside the configuration directory refused: ../outside.ini - line : %d",
                               lineOf("include_escape.ini", "#include \"../outside.ini\"")));
}

TEST_F(K5iniParserTest, IncludeNamesNoFileCanHaveAreRefused)
{
    // A NUL: the file-name conversion cannot spell it.
    const char text[] = "[UserData]\nfirst = \"x\"\n#include \"a\0b.ini\"\nlast = \"x\"\n";
    // The length is given explicitly, less the closing NUL, because a string built from the bare
    // pointer would end at the NUL inside the name. Binary mode keeps the bytes as they are.
    std::ofstream(configDir().ToStdString() + "bad_name.ini", std::ios::binary) << std::string(text, sizeof text - 1);
    ASSERT_EQ(read("bad_name.ini"), 0);
    // The entry after the refused include is still read.
    EXPECT_EQ(userData(m_data), (Pairs{{"first", "x"}, {"last", "x"}}));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].StartsWith("Include name refused: it is no file name")) << m_messages[0];
}

TEST_F(K5iniParserTest, IncludeNameOfBytesBeyondUnicodeIsReadAsLatin1)
{
    // Bytes that the toolkit would decode beyond Unicode are no UTF-8: the file reads as
    // Latin-1, so the name is one a file can have, and it is looked for.
    std::ofstream(configDir().ToStdString() + "bad_name.ini", std::ios::binary)
        << "[UserData]\nfirst = \"x\"\n#include \"\xf4\x96\x91\x97.ini\"\nlast = \"x\"\n";
    // The name can exist but does not, so the outcome shows in the log and not in m_messages.
    LogCapture log;
    ASSERT_EQ(read("bad_name.ini"), 0);
    EXPECT_EQ(userData(m_data), (Pairs{{"first", "x"}, {"last", "x"}}));
    EXPECT_TRUE(m_messages.empty());
    // Each of the four bytes has become one character: f4 is U+00F4, 96 is U+0096 and so on.
    EXPECT_EQ(log.countContaining("Not found include: " + configDir() + wxString(L"\u00F4\u0096\u0091\u0097.ini")),
              1u);
}

TEST_F(K5iniParserTest, IncludesThatLeadBackToAnOpenFileAreRefused)
{
    ASSERT_EQ(read("include_self.ini"), 0);
    // The entry appears once, so the file was not entered a second time through its own include.
    EXPECT_EQ(userData(m_data), (Pairs{{"self", "x"}}));
    EXPECT_EQ(messages(m_messages),
              (std::vector<wxString>{wxString::Format("Recursive include refused: include_self.ini - line : %d",
                                                      lineOf("include_self.ini", "#include \"include_self.ini\""))}));

    // Fresh data and a fresh reader, so that entries and messages of the first case do not mix
    // with this one.
    MTConfigData loop;
    K5iniParser reader(&loop, nullptr);
    ASSERT_EQ(reader.parseFile(configDir() + "include_loop_a.ini", true), 0);
    // File a includes b, b leads back to a, and that include is refused. The part file is read
    // afterwards, so the refusal does not end the reading of the files that are open.
    EXPECT_EQ(userData(loop), (Pairs{{"a", "x"}, {"b", "x"}, {"part", "included"}}))
        << "a file may still be included once more after the loop was refused";
    EXPECT_EQ(reader.getMessages().size(), 1u);
    // Each file leaves the list of open files when it is done. One left behind would make a later
    // include of it look recursive.
    EXPECT_TRUE(reader.getPriv()->m_openFiles.empty());
}

TEST_F(K5iniParserTest, IncludeDepthIsLimited)
{
    // A chain of distinct files, one more than the limit allows.
    const size_t files = K5iniParser::kMaxIncludeDepth + 2;
    for (size_t i = 0; i < files; ++i)
        TempDir::writeText(configDir() + wxString::Format("deep%zu.ini", i),
                           wxString::Format("depth%zu = \"x\"\n#include \"deep%zu.ini\"\n", i, i + 1).ToStdString());
    TempDir::writeText(configDir() + "deep_main.ini", "[UserData]\n#include \"deep0.ini\"\n");
    ASSERT_EQ(read("deep_main.ini"), 0);
    // Each file adds one entry before it includes the next. As many entries as the limit means
    // deep0 to deep(limit - 1) were read and deep(limit) was refused.
    EXPECT_EQ(m_data.m_userData.size(), K5iniParser::kMaxIncludeDepth);
    // One message only: nothing below the refused file is looked at.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(m_messages[0].StartsWith("Recursive include refused: "));
}

TEST_F(K5iniParserTest, OnlyLinesStartingWithTheMarkAreDirectives)
{
    // The entries use the directive words as plain text; without the leading mark they must come
    // through as ordinary names and values.
    ASSERT_EQ(read("directive_words.ini"), 0);
    EXPECT_EQ(userData(m_data), (Pairs{{"mode", "endif"}, {"kind", "include"}, {"test", "if"}, {"part", "included"}}))
        << "an include line is no entry of its section";
    EXPECT_EQ(m_data.m_signature, "from the include");
}

TEST_F(K5iniParserTest, ExceptionOfASectionReaderCostsOnlyItsLine)
{
    // The frame catches what a reader lets through; the Constants reader catches its own,
    // so its messages have the same form.
    TempDir::writeText(configDir() + "bad_line.ini",
                       "[Constants]\npage = 1\nbad = bits, U08, 3\ngood = scalar, U08, 1, \"\", 1, 0, 0, 1, 0\n");
    ASSERT_EQ(read("bad_line.ini"), 0);
    // The line in the message counts from 0: the header is 0, page is 1 and the bad entry is 2.
    EXPECT_EQ(messages(m_messages), (std::vector<wxString>{"BitField error! in line :2"}));
    // The good entry comes after the bad one, so finding it proves that the section went on.
    EXPECT_NE(m_data.getSymbol("good"), nullptr);
    EXPECT_EQ(m_data.getSymbol("bad"), nullptr);
}

TEST_F(K5iniParserTest, GpsSectionHeaderCreatesItsSymbolGroup)
{
    // The header alone is enough to create the group; the section has no entries.
    TempDir::writeText(configDir() + "gps.ini", "[GPSData]\n");
    LogCapture log;
    ASSERT_EQ(read("gps.ini"), 0);
    EXPECT_NE(m_data.getSymbolGroup("GPSData"), nullptr);
    EXPECT_TRUE(log.contains("K5iniParser::parseLine() add gps group"));
    EXPECT_EQ(m_data.getSymbolGroup("AIMData"), nullptr);
}

TEST_F(K5iniParserTest, ResolveOffsetTakesNumbersThenSymbolNames)
{
    K5iniParser reader(&m_data, nullptr);
    m_data.addSymbol(Symbol::newConstant("known", 1, 17));
    // A text must be a number to its end, so "12abc" is looked up as a name and not read as 12. A
    // number too large for int gives -1 as well. Since -1 also means not found, a caller cannot
    // tell it from a real offset of -1.
    const std::pair<const char*, int> cases[] = {
        {"12", 12}, {"-3", -3}, {"known", 17}, {"unknown", -1}, {"12abc", -1}, {"", -1}, {"99999999999", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(reader.resolveOffset(c.first), c.second) << c.first;
}

TEST_F(K5iniParserTest, ReadingAgainAfterClearGivesTheSameDescription)
{
    ASSERT_EQ(read("constants.ini"), 0);
    // The results of the first reading are copied before clear(), and the second reading must
    // reproduce them. Leftover symbols would show as a different count or as duplicate messages.
    const size_t symbols = m_data.getSymbolMgr().getSymbols().size();
    const std::map<int, int> highWater = m_data.m_pageHighWater;
    const wxArrayString first = m_messages;
    m_data.clear();
    ASSERT_EQ(read("constants.ini"), 0);
    EXPECT_EQ(m_data.getSymbolMgr().getSymbols().size(), symbols);
    EXPECT_EQ(m_data.m_pageHighWater, highWater);
    EXPECT_EQ(messages(m_messages), messages(first));
}

namespace
{
// Scalars, arrays, bit fields and calculated values in turn, each under a name of its own.
std::string largeDescription(int entries)
{
    // One page for all entries, whose names carry their number, so that none is refused as a
    // duplicate.
    std::string text = "[Constants]\npage = 1\n";
    for (int i = 0; i < entries; ++i)
    {
        switch (i % 4)
        {
        case 0:
            // i is a multiple of 4 here, so the offsets run 0, 4, 8 up to 496 and start again; the
            // description can grow without the page growing.
            text += "s" + std::to_string(i) + " = scalar, U16, " + std::to_string(i % 500) +
                    ", \"ms\", 0.1, 0, 0, 100, 1 ; a note\n";
            break;
        case 1:
            text += "a" + std::to_string(i) + " = array, U08, 10, [12x16], \"%\", 1, 0, 0, 255, 0\n";
            break;
        case 2:
            text += "b" + std::to_string(i) + " = bits, U08, 7, [0:3], \"off\", \"on\"\n";
            break;
        default:
            // Refers to the scalar of the same group of four, which is already defined: entry 7 is
            // c7 = {s4 * 2}.
            text += "c" + std::to_string(i) + " = {s" + std::to_string(i - 3) + " * 2}, {}, , \"ms\", 1\n";
            break;
        }
    }
    return text;
}
} // namespace

TEST_F(K5iniParserTest, LargeDescriptionIsReadWellUnderASecond)
{
    const int entries = 20000;
    TempDir::writeText(configDir() + "large.ini", largeDescription(entries));
    // The clock starts after the file is written, so that only the reading is measured.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(read("large.ini"), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Each entry must yield one symbol; a reader that dropped entries could otherwise pass as a
    // fast one.
    EXPECT_EQ(m_data.getSymbolMgr().getSymbols().size(), size_t(entries));
    EXPECT_TRUE(m_messages.empty());
#ifdef TUNEBENCH_SANITIZED
    (void)seconds;
#else
    // The time limit holds for ordinary builds only, as instrumented ones run much slower. The
    // cast in the other branch keeps the variable from counting as unused there.
    EXPECT_LT(seconds, 0.5) << "read " << entries << " entries in " << seconds << " s";
#endif
}

namespace
{
// What a reading leaves behind, as text in a fixed order: every symbol with its fields,
// the editors, menus, help texts, datalog entries, high-water marks and messages.
class ContentPrint
{
public:
    // Appends the value and a bar. The bar keeps neighbours apart: "ab" and "c" give ab|c|, while
    // "a" and "bc" give a|bc|.
    template <typename T>
    ContentPrint& operator<<(const T& value)
    {
        m_out << value << '|';
        return *this;
    }
    // Goes through UTF-8, so the printed bytes do not depend on the locale.
    ContentPrint& operator<<(const wxString& text) { return *this << text.utf8_string(); }
    // Prints the bit pattern as a whole number. Normal stream output rounds to six digits, which
    // would hide small changes; this way even 0.0 and -0.0 differ.
    ContentPrint& operator<<(double value)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return *this << std::to_string(bits);
    }
    // The 64-bit FNV-1a hash over the collected text. The cast matters: a negative char would be
    // sign-extended and change the upper bits, so text beyond ASCII would hash differently where
    // char is signed.
    uint64_t hash() const
    {
        uint64_t h = 14695981039346656037ull;
        for (const char c : m_out.str())
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return h;
    }

private:
    std::ostringstream m_out;
};

// Every fixture and the shipped description, in the order the checks below fold them.
// The sample description as it first shipped, kept as it was: the shipped one grows with the
// program's tools, while the reader must go on reading this one as it always did.
wxString firstShippedDescription()
{
    return wxString(TestPaths::dataDir()) + "/parsers/shipped/quorTune-k5-1.4.0.ini";
}

wxArrayString everyDescription()
{
    wxArrayString files;
    // Takes the files of this directory without its subdirectories. A further .ini file put here
    // changes the count of 26 and the combined hashes below.
    wxDir::GetAllFiles(wxString(TestPaths::dataDir()) + "/parsers/ini/", &files, "*.ini", wxDIR_FILES);
    // The order in which a directory lists its files is not fixed, but the hashes depend on it.
    // The shipped description is added after the sort, so it comes last.
    files.Sort();
    files.Add(firstShippedDescription());
    return files;
}

// The description read as far as it goes, and what the reader said of it: a broken block ends
// the reading.
wxArrayString readDescription(K5iniParser& reader, const wxString& file)
{
    // Collects the message of the exception first and the reader's own messages after it. This
    // order goes into the hashes. Data read before the exception stays with the caller.
    wxArrayString messages;
    try
    {
        reader.parseFile(file, true);
    }
    catch (const ParserException& e)
    {
        messages.Add(e.getMessage());
    }
    for (const wxString& message : reader.getMessages())
        messages.Add(message);
    return messages;
}

// Each description read into its own contents, handed over with what the reader said of it;
// the number of descriptions read.
size_t forEachDescription(const std::function<void(MTConfigData&, const wxArrayString&)>& visit)
{
    const wxArrayString files = everyDescription();
    for (const wxString& file : files)
    {
        // New data and a new reader for each file, so that a result depends on its own file alone
        // and conditions or pages do not carry over.
        MTConfigData data;
        K5iniParser reader(&data, nullptr);
        visit(data, readDescription(reader, file));
    }
    return files.size();
}

uint64_t contentHash(MTConfigData& data, const wxArrayString& messages)
{
    ContentPrint print;
    // The symbols are sorted by name, so this hash does not change with the layout of the symbol
    // table; the walk order has a test of its own.
    std::vector<const Symbol*> symbols;
    for (const auto& entry : data.getSymbolMgr().getSymbols())
        symbols.push_back(entry.second);
    std::sort(symbols.begin(), symbols.end(),
              [](const Symbol* a, const Symbol* b) { return a->m_name.compare(b->m_name) < 0; });
    for (const Symbol* s : symbols)
    {
        // The sequence of the fields is part of the stored hash. Adding, removing or moving one
        // changes the result even if the reader is unchanged.
        print << s->m_name << s->m_units << s->m_hiText << s->m_loText << s->m_aliasName << s->m_isConst
              << s->m_pageNo << s->m_offset << s->m_sizeOf << s->m_signed << s->m_scale << s->m_trans << s->m_digits
              << s->m_lo << s->m_hi << s->m_xOrder << s->m_order << s->m_shape[0] << s->m_shape[1] << s->m_bitLo
              << s->m_bitHi << s->m_bitOfs << s->m_expr << s->m_extra1 << s->m_extra2 << s->m_recordId
              << s->m_fromRaw << s->m_toRaw << s->m_bitExpr;
        for (const wxString& field : s->m_bitFields)
            print << field;
    }
    // Only the names of editors, tables and curves are printed here; their contents are covered by
    // editorsAndIndexesHash().
    for (const auto& entry : data.m_editorIndex)
        print << entry.first;
    for (const auto& entry : data.m_tableDescs)
        print << entry.first;
    for (const auto& entry : data.m_curveDescs)
        print << entry.first;
    for (const auto& entry : data.m_menuPaths)
        print << entry.first << entry.second;
    for (const auto& entry : data.m_helpTexts)
        print << entry.first << entry.second;
    for (const DatalogEntry& entry : data.m_datalogEntries)
        print << entry.name;
    for (const auto& entry : data.m_pageHighWater)
        print << entry.first << entry.second;
    print << data.m_outputChannelHighWater << data.m_signature;
    for (const wxString& message : messages)
        print << message;
    return print.hash();
}

using DescriptionHash = uint64_t (*)(MTConfigData&, const wxArrayString&);

// One hash of what every description reads into, folded in the order they are read; the
// number of descriptions read.
std::pair<size_t, uint64_t> everyDescriptionHash(DescriptionHash hash)
{
    // Keeps the log lines of 26 readings out of the test output.
    LogCapture quiet;
    // Each step multiplies by 31 before adding, so swapping two files changes the result, which a
    // plain sum would not show. The unsigned arithmetic wraps on overflow, which is well defined.
    uint64_t combined = 0;
    const size_t files = forEachDescription(
        [&](MTConfigData& data, const wxArrayString& messages) { combined = combined * 31 + hash(data, messages); });
    return {files, combined};
}
} // namespace

// Every fixture and the first shipped description read into the same contents as the reader has
// always made of them.
TEST_F(K5iniParserTest, DescriptionsReadIntoTheContentsTheyAlwaysGave)
{
    // The count is compared along with the hash, so a fixture that was added or lost shows up as a
    // different count and is not mistaken for a change in the reader.
    EXPECT_EQ(everyDescriptionHash(contentHash), std::make_pair(size_t(26), uint64_t(8813098995286180947ull)));
}

namespace
{
uint64_t dialogsMenusAndColumnsHash(MTConfigData& data, const wxArrayString& messages)
{
    // Covers the dialogs field by field, the menus item by item, the dialogs per symbol and the
    // datalog columns, of which contentHash() prints at most the names.
    ContentPrint print;
    for (const auto& entry : data.m_userDialogs.getDialogs())
    {
        const UserDialog& dialog = *entry.second;
        print << entry.first << dialog.m_name << dialog.m_title << dialog.m_helpTopic << dialog.m_text
              << dialog.m_number;
        for (size_t i = 0; i < dialog.m_fields.size(); ++i)
        {
            const UserEditField& field = dialog.m_fields[i];
            print << field.m_label << field.m_symbolName << field.m_extraText << field.m_secondSymbolName;
        }
    }
    for (size_t m = 0; m < data.m_userMenus.getCount(); ++m)
    {
        const UserMenu& menu = *data.m_userMenus.getMenu(m);
        print << menu.name;
        for (const UserMenuItem& item : menu.items)
            print << item.name << item.label << item.number << item.condition;
    }
    std::vector<const Symbol*> symbols;
    for (const auto& entry : data.getSymbolMgr().getSymbols())
        symbols.push_back(entry.second);
    std::sort(symbols.begin(), symbols.end(),
              [](const Symbol* a, const Symbol* b) { return a->m_name.compare(b->m_name) < 0; });
    for (const Symbol* symbol : symbols)
    {
        print << symbol->m_name;
        // Symbols that no dialog shows give null and add their name alone.
        if (const MTConfigData::DialogNames* names = data.getSymbolDialogs(*symbol))
            for (const wxString& name : *names)
                print << name;
    }
    for (const DatalogEntry& entry : data.m_datalogEntries)
        print << entry.name << entry.label << entry.type << entry.format;
    for (const wxString& message : messages)
        print << message;
    return print.hash();
}
} // namespace

// The dialogs with their fields, the menus with their items, which dialogs show each symbol
// and the datalog columns come out of every fixture as they always did.
TEST_F(K5iniParserTest, DialogsMenusAndColumnsReadAsTheyAlwaysDid)
{
    EXPECT_EQ(everyDescriptionHash(dialogsMenusAndColumnsHash),
              std::make_pair(size_t(26), uint64_t(17181364781014309957ull)));
}

// A walk over the read symbols (the order several windows list them in) goes as it always
// did, for every fixture and the first shipped description.
TEST_F(K5iniParserTest, SymbolsAreWalkedInTheOrderTheyAlwaysWere)
{
    LogCapture quiet;
    ContentPrint print;
    // No sorting here, unlike in the hash functions: the order of the walk itself is what is
    // checked.
    forEachDescription([&](MTConfigData& data, const wxArrayString&) {
        for (const auto& entry : data.getSymbolMgr().getSymbols())
            print << entry.first;
        // Marks the end of a description, so that a symbol moving from the end of one to the start
        // of the next would change the hash.
        print << "/";
    });
    EXPECT_EQ(print.hash(), 11143996432129130687ull);
}

namespace
{
// Prints the fields in a fixed order that the stored hashes depend on. The two steps are doubles
// and go in as bit patterns.
void printTable(ContentPrint& print, const QuorTableDesc& t)
{
    print << t.name << t.pairName << t.title << t.xSTSymbol << t.xRTSymbol << t.ySTSymbol << t.yRTSymbol
          << t.zSTSymbol << t.zRTSymbol << t.largeCellStep << t.smallCellStep << t.is3D << t.numberWidth
          << t.numberPrec << t.useTableMapper;
}

// Each curve field in turn; the order here belongs to the stored hashes too.
void printCurve(ContentPrint& print, const QuorCurveDialogDesc& c)
{
    print << c.name << c.title << c.topicHelp << c.xColumnLabel << c.xAxisFormat << c.yColumnLabel << c.yAxisFormat
          << c.xBinSymbol << c.xRealTimeName << c.yBinSymbol << c.yRealTimeName << c.gauge << c.xAxisMin
          << c.xAxisMax << c.yAxisMin << c.yAxisMax << c.readonly << c.xAxisGridLines << c.yAxisGridLines
          << c.showHorizontalHelpLine << c.showVerticalHelpLine << c.xSmallStep << c.xLargeStep << c.ySmallStep
          << c.yLargeStep;
}

void printPoint(ContentPrint& print, const InterpolationPoint& point)
{
    print << point.type << point.label << point.value << point.expression;
}

// The size is printed before the cells. Without it two grids with the same cells in a different
// shape, such as 2 by 3 and 3 by 2, would look alike.
void printGrid(ContentPrint& print, const ExpressionGridDescriptor& grid)
{
    print << grid.name << grid.caption << grid.disableCol << grid.getRowCount() << grid.getColumnCount();
    for (const auto& line : grid.lineEnable)
        print << line.first << line.second;
    for (const std::vector<GridCell>& row : grid.cells)
        for (const GridCell& cell : row)
        {
            print << cell.text << cell.auxValue << cell.decimals << cell.alignment << cell.help;
            for (const GridLink& link : cell.links)
            {
                print << link.target << link.condition;
                for (const wxString& arg : link.args)
                    print << arg;
                for (const wxString& symbol : link.symbols)
                    print << symbol;
            }
            for (const GridCellText& text : cell.texts)
                print << text.text << text.condition;
            for (const GridCellColour& colour : cell.colours)
                print << colour.fillColour << colour.textColour << colour.condition;
        }
}

// Walks the pages in the order of the page list and looks each one up again by number.
void printVoru(ContentPrint& print, const VORUDescriptor& voru)
{
    print << voru.getBurnCommand() << voru.getOchGetCommand() << voru.getTableCount();
    for (const int page : voru.getPageList())
    {
        // Dereferenced without a check, so a number in the page list must have a page record.
        const VORUPageRecord& record = *voru.getPage(page);
        print << record.pageNo << record.readCommand << record.writeCommand << record.packetType << record.ecuPageId;
        for (const int table : record.tables)
        {
            print << table;
            // A table number without a record is printed alone, so a record that is gained or lost
            // changes the hash.
            if (const VORUTableRecord* info = voru.getTable(table))
                print << info->text << info->offset << info->size;
        }
        if (const VORUTableRecord* config = voru.getConfig(record.packetType))
            print << config->text << config->offset << config->size;
    }
    for (const auto& command : voru.getRealTimeCommands())
        print << command.first << command.second.command << command.second.sensorType;
}

// The keys of a symbol index in the order a walk meets them.
void printWalk(ContentPrint& print, const SymbolTable& index)
{
    // Prints the key and also the name of the symbol behind it, which catches an index entry that
    // leads to the wrong symbol. The closing slash separates this index from the next one.
    for (const auto& entry : index)
        print << entry.first << entry.second->m_name;
    print << "/";
}

// What the other content checks leave out: every field of the editors, grids and the VORU
// protocol, the kind indexes of the symbols in walk order, groups, user data and flags.
uint64_t editorsAndIndexesHash(MTConfigData& data, const wxArrayString& messages)
{
    ContentPrint print;
    SymbolMgr& symbols = data.getSymbolMgr();
    printWalk(print, symbols.getBitSymbols());
    printWalk(print, symbols.getArraySymbols());
    printWalk(print, symbols.getExprSymbols());
    // The scalars are indexed in two steps, first by an id and then by name; each inner index is
    // printed as a walk of its own.
    for (const auto& byId : symbols.getScalarsById())
    {
        print << byId.first;
        printWalk(print, byId.second);
    }
    for (const Symbol* array : symbols.getSymbolArray())
        print << array->m_name;
    // A symbol without a group prints "-", which avoids a null dereference and keeps it apart from
    // a group with an empty name.
    for (const auto& entry : symbols.getSymbols())
        print << entry.first << (entry.second->m_group ? entry.second->m_group->m_name : wxString("-"))
              << entry.second->m_groupParam << entry.second->m_found;
    for (const auto& entry : data.m_tableDescs)
        printTable(print << entry.first, *entry.second);
    for (const auto& entry : data.m_curveDescs)
        printCurve(print << entry.first, *entry.second);
    for (const auto& entry : data.m_tableMapperDescs)
    {
        const TblMapDesc& mapper = *entry.second;
        print << entry.first << mapper.name << mapper.xSymbol << mapper.xText << mapper.ySymbol << mapper.yText;
        for (const wxString& table : mapper.tables)
            print << table;
    }
    for (const auto& entry : data.m_interpolationWidgets)
    {
        const InterpolationWidgetDescriptor& widget = *entry.second;
        // toString() has no axis texts and shows an unknown point type as INVALID. The texts are
        // therefore added here, and printPoint() prints each type as its number.
        print << entry.first << widget.toString() << widget.realtime << widget.xAxisText << widget.yAxisText;
        for (const InterpolationPoint* point : {&widget.x0, &widget.x1, &widget.y0, &widget.y1})
            printPoint(print, *point);
    }
    for (const ExpressionGridDescriptor* grid : data.m_expressionGrids)
        printGrid(print, *grid);
    for (const auto& entry : data.m_superTableDescs)
    {
        print << entry.first << entry.second->name;
        for (const SuperTableEntry& table : entry.second->entries)
            print << table.table << table.condition;
    }
    for (const auto& entry : data.m_superCurveDescs)
    {
        print << entry.first << entry.second->name;
        for (const SuperCurveEntry& curve : entry.second->entries)
            print << curve.curve << curve.condition;
    }
    // Prints only whether a descriptor is there. Its address differs from run to run and would
    // make the hash useless.
    for (const auto& entry : data.m_editorIndex)
        print << entry.first << entry.second->kind << (entry.second->descriptor != nullptr);
    printVoru(print, data.m_voruDescriptor);
    for (const UserDataEntry& entry : data.m_userData)
        print << entry.name << entry.value;
    for (const auto& flag : data.m_paramFlags)
        print << flag.first << flag.second;
    for (const wxString& message : messages)
        print << message;
    return print.hash();
}
} // namespace

// The editors, grids, VORU pages, symbol indexes and flags come out of every fixture and the first
// shipped description as they always did.
TEST_F(K5iniParserTest, EditorsGridsAndSymbolIndexesReadAsTheyAlwaysDid)
{
    EXPECT_EQ(everyDescriptionHash(editorsAndIndexesHash),
              std::make_pair(size_t(26), uint64_t(13800878405685523243ull)));
}

// Thousands of symbols grow every index many times over; their walks still go as they
// always did.
TEST_F(K5iniParserTest, LargeDescriptionIsWalkedInTheOrderItAlwaysWas)
{
    TempDir::writeText(configDir() + "large.ini", largeDescription(6000));
    ASSERT_EQ(read("large.ini"), 0);
    ContentPrint print;
    // Called on the full symbol table, and then again inside editorsAndIndexesHash() for the
    // indexes by kind. Both orders depend on how the tables grow, so a change to hashing or growth
    // shows here.
    printWalk(print, m_data.getSymbolMgr().getSymbols());
    EXPECT_EQ(print.hash(), 18204172201887596946ull);
    EXPECT_EQ(editorsAndIndexesHash(m_data, m_messages), 24094845501673274ull);
}

// The first shipped description three times over in one file: every entry comes again, replaces
// or is refused as a duplicate the way it always was.
TEST_F(K5iniParserTest, RepeatedShippedDescriptionReadsAsItAlwaysDid)
{
    LogCapture quiet;
    const std::string shipped = TempDir::readText(firstShippedDescription());
    // The line break between the copies keeps the last line of one from running into the first
    // line of the next.
    TempDir::writeText(configDir() + "repeated.ini", shipped + "\n" + shipped + "\n" + shipped);
    ASSERT_EQ(read("repeated.ini"), 0);
    // The three hashes cover different parts of the same data, so the one that fails tells whether
    // symbols, dialogs and menus, or editors and indexes have changed.
    EXPECT_EQ(contentHash(m_data, m_messages), 4327996442471874719ull);
    EXPECT_EQ(dialogsMenusAndColumnsHash(m_data, m_messages), 2105693633775420117ull);
    EXPECT_EQ(editorsAndIndexesHash(m_data, m_messages), 8549587969248051195ull);
}

namespace
{
// times must not be negative: the cast would turn it into a huge count for reserve(). Zero gives
// an empty string.
std::string repeated(const std::string& text, int times)
{
    std::string out;
    out.reserve(text.size() * size_t(times));
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// A calculated channel whose expression nests that many parentheses around rpm.
std::string nestedChannel(const std::string& name, int levels)
{
    // With two levels and the name x the line is x = {((rpm))}, "", "".
    return name + " = {" + repeated("(", levels) + "rpm" + repeated(")", levels) + "}, \"\", \"\"\n";
}

// That many nested if blocks, each with a user-data entry of its depth, closed again, then one
// entry after them all.
std::string nestedBlocks(int levels)
{
    // For two levels the lines are the header, #if, level1, #if, level2, then #else with its
    // entry, two #endif and last the entry "after". The single #else belongs to the innermost
    // block. As CELSIUS is true by default, the level entries are read and the else entry is
    // skipped.
    std::string text = "[UserData]\n";
    for (int i = 1; i <= levels; ++i)
        text += "#if CELSIUS\nlevel" + std::to_string(i) + " = \"in\"\n";
    text += "#else\nelse = \"x\"\n";
    for (int i = 1; i <= levels; ++i)
        text += "#endif\n";
    return text + "after = \"all closed\"\n";
}

// One description with an entry beyond a limit, and what the reader must keep, leave out and say
// about it.
struct TooBigCase
{
    // Names the case in the output when a check fails.
    const char* what;
    std::string description;
    // Symbols the reading must have, and must not have.
    std::vector<const char*> kept;
    std::vector<const char*> leftOut;
    // The 1-based line the user is told of, and what about it.
    int line;
    // The message without file and line; the window and the reader's messages each add those in
    // their own form.
    const char* told;
};

std::vector<TooBigCase> tooBigCases()
{
    const std::string constants = "[Constants]\npage = 1\n";
    // The cases sit on both sides of the limits. An array of 256 x 256 = 65536 cells is kept and
    // one of 65537 is not; 64 levels of parentheses are kept and 65 are not. The 100000000 x
    // 100000000 array has 10^16 cells, more than 32 bits can count, so the exact number in the
    // message also checks the multiplication.
    return {
        {"a table of 10^16 cells",
         constants + "small = array, U08, 0, [12x12], \"%\", 1, 0, 0, 150, 0\n"
                     "v = array, U08, 200, [100000000x100000000], \"%\", 1, 0, 0, 150, 0\n"
                     "after = scalar, U08, 150, \"ms\", 1, 0, 0, 255, 0\n",
         {"small", "after"}, {"v"}, 4, "the array v has 10000000000000000 cells, more than 65536; it is left out"},
        {"one cell over the bound, beside the most allowed",
         constants + "most = array, U08, 0, [256x256], \"%\", 1, 0, 0, 150, 0\n"
                     "over = array, U08, 0, [65537], \"%\", 1, 0, 0, 150, 0\n",
         {"most"}, {"over"}, 4, "the array over has 65537 cells, more than 65536; it is left out"},
        {"an expression 100,000 levels deep",
         "[OutputChannels]\n" + nestedChannel("fine", 64) + nestedChannel("deep", 100000) + nestedChannel("next", 2),
         {"fine", "next"}, {"deep"}, 3, "an expression of deep nests deeper than 64 levels; the line is left out"},
        {"an expression one level too deep",
         "[Constants]\nlimit = {" + repeated("(", 65) + "1" + repeated(")", 65) + "}, {}, x, \"ms\", 0\n",
         {}, {"limit"}, 2, "an expression of limit nests deeper than 64 levels; the line is left out"},
    };
}
}

TEST_F(K5iniParserTest, EntriesTooBigToHoldAreLeftOutAndTheUserIsToldWhere)
{
    for (const TooBigCase& c : tooBigCases())
    {
        SCOPED_TRACE(c.what);
        // All cases share m_data. Without clear() the symbol "after" of one case could satisfy the
        // check of another.
        m_data.clear();
        const wxString path = configDir() + "too_big.ini";
        TempDir::writeText(path, c.description);
        // A new window for each case, so that the comparison below sees the lines of this reading
        // alone.
        RecordingWindow window;
        UserLog::setWindow(&window, 1);
        LogCapture quiet;
        EXPECT_EQ(read("too_big.ini"), 0);
        UserLog::clearWindow();

        for (const char* name : c.kept)
            EXPECT_NE(m_data.getSymbol(name), nullptr) << name;
        for (const char* name : c.leftOut)
            EXPECT_EQ(m_data.getSymbol(name), nullptr) << name;
        EXPECT_EQ(window.m_lines, (std::vector<std::pair<int, wxString>>{
                                      {2, wxString::Format("%s, line %d: %s", path, c.line, c.told)}}));
        EXPECT_EQ(messages(m_messages),
                  (std::vector<wxString>{wxString(c.told) + wxString::Format(" - line : %d", c.line - 1)}));
    }
}

TEST_F(K5iniParserTest, ALeftOutTableRaisesNoPageHighWater)
{
    TempDir::writeText(configDir() + "huge_table.ini",
                       "[Constants]\npage = 1\nv = array, U08, 200, [100000000x100000000], \"%\", 1, 0, 0, 150, 0\n"
                       "after = scalar, U08, 10, \"ms\", 1, 0, 0, 255, 0\n");
    LogCapture quiet;
    ASSERT_EQ(read("huge_table.ini"), 0);
    // Only the scalar at offset 10 counts, and its single byte makes 10 the highest offset in use.
    // The array starts at 200, so counting any of it would give at least 200.
    EXPECT_EQ(m_data.m_pageHighWater.at(1), 10);
}

TEST_F(K5iniParserTest, IfBlocksNestedTooDeepAreLeftOutUpToTheirEndif)
{
    // 32 levels are read as ever; the 33rd block and everything in it, its else included, is
    // left out, and the lines after the last endif are read again.
    TempDir::writeText(configDir() + "deep_if.ini", nestedBlocks(40));
    RecordingWindow window;
    UserLog::setWindow(&window, 1);
    ASSERT_EQ(read("deep_if.ini"), 0);
    UserLog::clearWindow();

    std::vector<wxString> names;
    for (const UserDataEntry& entry : m_data.m_userData)
        names.push_back(entry.name);
    // The 32 levels that are read and the entry behind the last endif; the else entry must not
    // appear.
    std::vector<wxString> expected;
    for (int i = 1; i <= 32; ++i)
        expected.push_back(wxString::Format("level%d", i));
    expected.push_back("after");
    EXPECT_EQ(names, expected);
    // "[UserData]" is line 1, then two lines per level: the 33rd "#if" is line 2 * 33.
    const wxString told = "if blocks nest deeper than 32 levels; the lines up to its endif are left out";
    // One notice for the whole skipped part, although eight blocks lie in it.
    EXPECT_EQ(window.m_lines, (std::vector<std::pair<int, wxString>>{
                                  {2, wxString::Format("%s, line %d: %s", configDir() + "deep_if.ini", 66, told)}}));
    // The same place counted from 0, therefore 65 and not 66.
    EXPECT_EQ(messages(m_messages), (std::vector<wxString>{told + " - line : 65"}));
}

TEST_F(K5iniParserTest, IfBlocksNestedAHundredThousandDeepAreReadInLinearTime)
{
    // Every line used to walk the whole chain of open blocks.
    TempDir::writeText(configDir() + "deeper_if.ini", nestedBlocks(100000));
    LogCapture quiet;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(read("deeper_if.ini"), 0);
    // A wide margin that allows for slow machines. It is meant to catch work that grows with the
    // square of the depth, not small differences in speed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    ASSERT_FALSE(m_data.m_userData.empty());
    // The last entry is read only if all 100000 endifs were matched with their blocks, skipped
    // ones included.
    EXPECT_EQ(m_data.m_userData.back().name, "after");
    // 32 levels and the entry after them, the same as with 40 blocks: more depth adds nothing to
    // the data.
    EXPECT_EQ(m_data.m_userData.size(), 33u);
}
