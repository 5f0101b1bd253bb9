/*
 * Runs HeaderParser on headers and makefiles and compares the structures, defines, structure
 * variables and log messages that come out. Two fixtures parse files of the data directory in
 * SetUp, while ParsedText writes short inline texts to a temporary directory and parses them in
 * its constructor. The parser gets the makefile path when it is built and the header path in
 * parseFile, and the tests read the results afterwards. The layout tests hold the packed offsets
 * against figures read from a generated text file, then pass the parsed variables on to
 * StructSymbolBuilder.
 */
#include "formats/lineparsers/HeaderParser.h"

#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/expressions/VariableList.h"
#include "formats/lineparsers/StructSymbolBuilder.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <ostream>

#include <wx/regex.h>
#include <wx/textfile.h>
#include <wx/tokenzr.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Ends with a slash, so the tests append bare file names.
const wxString kDataDir = wxString(TestPaths::dataDir()) + "/parsers/headers/";

// Keeps the parser's order, so a comparison with an expected vector checks the sequence as well as
// the names.
std::vector<wxString> structNames(const HeaderParser& parser)
{
    std::vector<wxString> names;
    for (const StructDescriptor& s : parser.getStructs())
        names.push_back(s.m_name);
    return names;
}

// Reduces each variable to its element count. The result is sorted by name, so comparisons don't
// depend on where a variable stands in the header.
std::map<wxString, int> instanceCounts(const HeaderParser& parser)
{
    std::map<wxString, int> counts;
    for (const auto& entry : parser.getInstances())
        counts[entry.first] = entry.second.m_count;
    return counts;
}

// The log lines with the signature prefix dropped ("<signature> in line:<n> ").
std::vector<wxString> messages(const LogCapture& log)
{
    // The number in the prefix is a source line of the parser itself, so dropping it keeps the
    // expected texts valid when that source shifts. A line without the prefix passes through
    // unchanged, because ReplaceFirst then finds nothing to replace.
    static const wxRegEx prefix("^(virtual )?void [A-Za-z]+::[A-Za-z]+\\(\\) in line:[0-9]+ ");
    std::vector<wxString> out;
    for (const LogCapture::Line& line : log.lines())
    {
        // ReplaceFirst edits its argument in place, so it works on a copy of the const log line.
        wxString text = line.text;
        prefix.ReplaceFirst(&text, "");
        out.push_back(text);
    }
    return out;
}

// The 0-based index of the first line of the file that holds the text.
int lineIndexOf(const wxString& path, const wxString& text)
{
    // A file that can't be opened and a text that isn't found both give -1, which then shows up as
    // a wrong line number in the expected message. The first line containing the text wins, so the
    // text passed in must not occur earlier in the file, not even within a longer line.
    wxTextFile file;
    if (!file.Open(path))
        return -1;
    for (size_t i = 0; i < file.GetLineCount(); ++i)
    {
        if (file.GetLine(i).Contains(text))
            return static_cast<int>(i);
    }
    return -1;
}

// A header (and an optional makefile) parsed from text.
class ParsedText
{
public:
    // An empty makefile text means no makefile: none is written and the parser gets an empty path.
    // Both files are on disk before the parser is created. The result is checked with EXPECT_EQ
    // because the ASSERT macros return from the function, which a constructor doesn't allow.
    explicit ParsedText(const std::string& header, const std::string& makefile = std::string())
    {
        wxString makefilePath;
        if (!makefile.empty())
        {
            makefilePath = m_dir.file("Makefile");
            TempDir::writeText(makefilePath, makefile);
        }
        TempDir::writeText(m_dir.file("global.h"), header);
        parser.reset(new HeaderParser(makefilePath));
        EXPECT_EQ(parser->parseFile(m_dir.file("global.h"), true), 0);
    }

    const StructDescriptor* find(const wxString& name) const { return parser->findStruct(name); }

    // Declared before the parser so that it exists before the constructor body runs the parse and
    // is destroyed after the parser. Moving it down would change both orders.
    LogCapture log;
    std::unique_ptr<HeaderParser> parser;

private:
    TempDir m_dir;
};

class DirectivesFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // The parser is built anew for each test, so no defines or structures carry over. If the
        // parse fails, ASSERT_EQ ends SetUp with a fatal failure and the test body doesn't run on
        // an empty result.
        parser.reset(new HeaderParser(kDataDir + "directives.mk"));
        ASSERT_EQ(parser->parseFile(kDataDir + "directives.h", true), 0);
    }

    // Looks the number up in the data file, so lines can be added to directives.h without changing
    // the expected messages.
    int lineOf(const wxString& text) const { return lineIndexOf(kDataDir + "directives.h", text); }

    LogCapture log;
    std::unique_ptr<HeaderParser> parser;
};

TEST_F(DirectivesFixture, IncludedBlocksGiveTheirStructuresInOrder)
{
    // The whole list is compared, so a structure from a block that should have been excluded fails
    // the test just as a lost one does.
    const std::vector<wxString> expected = {"feature_t", "both_t",   "values_t",
                                            "comments_t", "errors_t", "later_t"};
    EXPECT_EQ(structNames(*parser), expected);
    ASSERT_NE(parser->findStruct("values_t"), nullptr);
    EXPECT_EQ(parser->findStruct("values_t")->toString(),
              "struct values_t {\n\tuint8_t\tv[2];\t/* starts_on 0 */\n};");
}

TEST_F(DirectivesFixture, MakefileAndHeaderDefinesDecideTheConditions)
{
    const VariableList& defines = parser->getDefines();
    // A makefile define without "=" has the value -1, while a header "#define X" without a value
    // counts as 1. Values are doubles and are compared exactly, which works because these are
    // small whole numbers.
    const std::map<wxString, double> expected = {{"FEATURE", -1}, {"VALUELESS", -1}, {"LEVEL", 2},
                                                 {"N", 4},        {"HALF", 2},       {"FLAG", 1},
                                                 {"LEVEL_PLUS", 3}};
    for (const auto& entry : expected)
    {
        // Reset for each name, so a failed lookup can't pass with the value of the name before it.
        double value = 0;
        EXPECT_TRUE(defines.get(entry.first, value)) << entry.first;
        EXPECT_EQ(value, entry.second) << entry.first;
    }
    EXPECT_FALSE(defines.contains("BROKEN"));
    EXPECT_FALSE(defines.contains("GONE"));
    // Evaluating an expression leaves a variable called "result" among the defines, so headers can
    // see it with #ifdef. One of the condition cases below relies on the same effect.
    EXPECT_TRUE(defines.contains("result"));
}

TEST_F(DirectivesFixture, CommentsAndStaticDefinitionsHideTheirLines)
{
    const StructDescriptor* comments = parser->findStruct("comments_t");
    ASSERT_NE(comments, nullptr);
    // Offsets are the running sum of the sizes before them: a and after_comment take one byte
    // each, b[2] fills 2 and 3, d fills 4 to 7, and e[8] ends at 16, the total size. A line
    // wrongly taken out of a comment or static definition would shift what follows.
    EXPECT_EQ(comments->toString(), "struct comments_t {\n"
                                    "\tuint8_t\ta;\t/* starts_on 0 */\n"
                                    "\tuint8_t\tafter_comment;\t/* starts_on 1 */\n"
                                    "\tuint8_t\tb[2];\t/* starts_on 2 */\n"
                                    "\tuint32_t\td;\t/* starts_on 4 */\n"
                                    "\tuint8_t\te[8];\t/* starts_on 8 */\n"
                                    "};");
    EXPECT_EQ(comments->m_size, 16);
}

TEST_F(DirectivesFixture, MembersThatCannotBeResolvedAreKeptWithoutBytes)
{
    const StructDescriptor* errors = parser->findStruct("errors_t");
    ASSERT_NE(errors, nullptr);
    // A member that can't be resolved keeps its place in the list but adds no bytes, so the next
    // one starts at the same offset. The first four leave alFlag at 0; alFlag and "x,y", which is
    // read as one member, take a byte each, and grid[2] brings the size to 4. Arrays with a count
    // of 0 are printed without brackets.
    EXPECT_EQ(errors->toString(), "struct errors_t {\n"
                                  "\t\tsigned_value;\t/* starts_on 0 */\n"
                                  "\tstruct\tmissing;\t/* starts_on 0 */\n"
                                  "\tuint8_t\tempty;\t/* starts_on 0 */\n"
                                  "\tuint8_t\tundefined;\t/* starts_on 0 */\n"
                                  "\tuint8_t\talFlag;\t/* starts_on 0 */\n"
                                  "\tuint8_t\tx,y;\t/* starts_on 1 */\n"
                                  "\tuint8_t\tgrid[2];\t/* starts_on 2 */\n"
                                  "};");
    const std::vector<VariableDescriptor>& m = errors->m_members;
    // Must hold before the indexed checks below, which would otherwise read past the end of the
    // vector.
    ASSERT_EQ(m.size(), 7u);
    EXPECT_TRUE(m[0].m_type.empty());
    EXPECT_FALSE(m[0].m_isBasic || m[0].m_isArray || m[0].m_isStruct);
    EXPECT_TRUE(m[1].m_isStruct);
    // m_isStruct alone doesn't promise a descriptor: for an unknown structure the flag is set
    // while m_struct is null, so code that follows the pointer has to test it.
    EXPECT_EQ(m[1].m_struct, nullptr);
    EXPECT_EQ(m[1].m_size, 0);
    EXPECT_TRUE(m[2].m_isArray);
    EXPECT_EQ(m[2].m_count, 0);
    EXPECT_TRUE(m[3].m_isArray);
    EXPECT_EQ(m[3].m_count, 0);
    EXPECT_EQ(errors->m_size, 4);
}

TEST_F(DirectivesFixture, StructureVariablesNeedAnEarlierDefinition)
{
    // A variable without brackets counts as 1. One whose dimension can't be evaluated, like
    // bad[NOPE], stays listed with 0. A variable whose structure isn't defined yet gets no entry
    // at all.
    const std::map<wxString, int> expected = {{"bad", 0}, {"features", 4}, {"single", 1}};
    EXPECT_EQ(instanceCounts(*parser), expected);
    const StructInstance& features = parser->getInstances().at("features");
    EXPECT_EQ(features.m_struct.m_name, "feature_t");
    EXPECT_EQ(features.m_struct.m_size, 1);
}

TEST_F(DirectivesFixture, ErrorLineEndsTheParse)
{
    // parseFile still returned 0 in SetUp, so the #error line cuts the result short without
    // turning the parse into a failure. Callers learn of it from the log.
    EXPECT_EQ(parser->findStruct("after_error_t"), nullptr);
}

TEST_F(DirectivesFixture, MessagesNameTheFaultAndTheLine)
{
    // The list is in logging order. The two type messages carry no line number, the others use the
    // 0-based index that lineOf returns.
    const std::vector<wxString> expected = {
        "ERROR: unknown type int16_t (allowed types are: uint8/16/32_t, struct)",
        "ERROR: missing is unknown!!",
        wxString::Format("Something wrong with array in line %d: uint8_t empty[];", lineOf("uint8_t empty[];")),
        wxString::Format("Something wrong with array in line %d: uint8_t undefined[NOPE];",
                         lineOf("uint8_t undefined[NOPE];")),
        wxString::Format("Error in line %d: NOPE", lineOf("struct feature_t bad[NOPE];")),
        wxString::Format("Warning: #warning in line %d: check the layout", lineOf("#warning")),
        wxString::Format("ERROR: #error in line %d: stop here", lineOf("#error")),
    };
    EXPECT_EQ(messages(log), expected);
}

TEST(HeaderParserTest, MessagesCarryTheSignatureOfTheirStep)
{
    // The two faults come from different steps: the member of type float is reported while a
    // structure is open, the dimension NOPE on a line outside of one. Each step logs under its own
    // signature.
    ParsedText t("struct a_t {\n  float f;\n};\nstruct a_t list[NOPE];\nstruct z_t {\nuint16_t z;\n};\n");
    ASSERT_EQ(t.log.lines().size(), 2u);
    EXPECT_TRUE(t.log.lines()[0].text.StartsWith("void HeaderParser::parseStructLine() in line:"));
    EXPECT_TRUE(t.log.lines()[1].text.StartsWith("virtual void HeaderParser::parseLine() in line:"));
    // The member of unknown type stays without bytes, the variable without copies, and the
    // parse goes on to the next structure.
    const StructDescriptor* a = t.find("a_t");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->m_members.size(), 1u);
    EXPECT_EQ(a->m_members[0].m_name, "f");
    EXPECT_TRUE(a->m_members[0].m_type.empty());
    EXPECT_EQ(a->m_size, 0);
    EXPECT_EQ(instanceCounts(*t.parser), (std::map<wxString, int>{{"list", 0}}));
    EXPECT_EQ(structNames(*t.parser), (std::vector<wxString>{"a_t", "z_t"}));
    ASSERT_NE(t.find("z_t"), nullptr);
    EXPECT_EQ(t.find("z_t")->m_size, 2);
}

// Each case: a header and the structures it gives. A structure after the header's text must
// still be taken, which shows that the nesting came out balanced.
struct ConditionCase
{
    // Serves as failure text and, after the name generator below has replaced its punctuation, as
    // part of the test name. It has to stay unique after that replacement, because GoogleTest
    // rejects duplicate names.
    const char* title;
    std::string header;
    // In header order and without tail_t, which the test body adds.
    std::vector<wxString> structs;
};

// GoogleTest finds this overload through the namespace of ConditionCase, so it must stay beside
// the type. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ConditionCase& c, std::ostream* os)
{
    *os << c.title;
}

// Adds nothing to its base; TEST_P and INSTANTIATE_TEST_SUITE_P need a common class name to tie
// the test body to its cases.
class HeaderParserConditions : public testing::TestWithParam<ConditionCase>
{
};

TEST_P(HeaderParserConditions, IncludeTheExpectedStructures)
{
    const ConditionCase& c = GetParam();
    // FEATURE is the one makefile define here, and its value of -1 counts as true in "#if
    // FEATURE". MISSING and OTHER stay undefined in the cases that test them.
    ParsedText t(c.header + "struct tail_t {\nuint8_t t;\n};\n", "MY_CONF += -D FEATURE\n");
    std::vector<wxString> expected = c.structs;
    expected.push_back("tail_t");
    EXPECT_EQ(structNames(*t.parser), expected) << c.title;
}

// Whole lines ending in a newline, so they fit between directives. Being std::string, they also
// let the cases join literals with "+".
const std::string kA = "struct a_t {\nuint8_t a;\n};\n";
const std::string kB = "struct b_t {\nuint8_t b;\n};\n";

// Some results need a second look. "#define X 2" is evaluated and so creates "result", which is
// why the first #ifdef result hides b_t and the second lets a_t through. An #elif line is skipped
// like other text, so the block stays excluded until its #endif. A static line without braces also
// swallows the line after it: that hides "struct a_t {", and the member and closing brace left
// over belong to no structure. An #else inside an excluded block must not switch that block on.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderParserConditions,
    testing::Values(
        ConditionCase{"ifdef of a makefile define", "#ifdef FEATURE\n" + kA + "#endif\n", {"a_t"}},
        ConditionCase{"ifndef of a makefile define", "#ifndef FEATURE\n" + kA + "#endif\n", {}},
        ConditionCase{"defined() and !defined",
                      "#if defined(FEATURE) && !defined OTHER\n" + kA + "#endif\n", {"a_t"}},
        ConditionCase{"defined with blanks", "#if defined ( FEATURE )\n" + kA + "#endif\n", {"a_t"}},
        ConditionCase{"valueless define counts as true", "#if FEATURE\n" + kA + "#endif\n", {"a_t"}},
        ConditionCase{"built-in constant is defined", "#ifdef pi\n" + kA + "#endif\n", {"a_t"}},
        ConditionCase{"result is defined once anything was evaluated",
                      "#ifdef result\n" + kB + "#endif\n#define X 2\n#ifdef result\n" + kA + "#endif\n",
                      {"a_t"}},
        ConditionCase{"else after an included if",
                      "#ifdef FEATURE\n" + kA + "#else\n" + kB + "#endif\n", {"a_t"}},
        ConditionCase{"else inside an excluded block",
                      "#ifdef MISSING\n#ifdef FEATURE\n" + kA + "#else\n" + kB + "#endif\n#endif\n", {}},
        ConditionCase{"undefined name inside an excluded block",
                      "#ifdef MISSING\n#if nope > 1\n#endif\n" + kA + "#endif\n", {}},
        ConditionCase{"condition that cannot be evaluated is false",
                      "#if nope > 1\n" + kA + "#else\n" + kB + "#endif\n", {"b_t"}},
        ConditionCase{"undef removes a define", "#define X 1\n#undef X\n#ifdef X\n" + kA + "#endif\n", {}},
        ConditionCase{"define without value is 1", "#define X\n#if X == 1\n" + kA + "#endif\n", {"a_t"}},
        ConditionCase{"define naming an undefined variable leaves it undefined",
                      "#define X nope\n#ifndef X\n" + kA + "#endif\n", {"a_t"}},
        ConditionCase{"failed define keeps the earlier value",
                      "#define X 5\n#define X nope\n#if X == 5\n" + kA + "#endif\n", {"a_t"}},
        ConditionCase{"error in an excluded block", "#ifdef MISSING\n#error never\n#endif\n" + kA, {"a_t"}},
        ConditionCase{"elif is no directive", "#if 0\n#elif 1\n" + kA + "#endif\n", {}},
        ConditionCase{"endif without an open condition", "#endif\n" + kA, {"a_t"}},
        ConditionCase{"ifdef without a name", "#ifdef\n" + kA + "#endif\n", {}},
        ConditionCase{"ifndef without a name", "#ifndef\n" + kA + "#endif\n", {}},
        ConditionCase{"indented directives", "  #ifdef MISSING\n" + kA + "\t#endif\n", {}},
        ConditionCase{"static array over three lines", "static const uint8_t t[] =\n{\n1, 2 };\n" + kA, {"a_t"}},
        ConditionCase{"static line without braces skips the next line", "static uint8_t counter;\n" + kA, {}},
        ConditionCase{"static function body",
                      "static inline uint8_t f(void) {\nif (x) {\nreturn 1;\n}\nreturn 0;\n}\n" + kA, {"a_t"}},
        ConditionCase{"conditions inside a static definition stay balanced",
                      "static const uint8_t t[] = {\n#ifdef FEATURE\n1,\n#else\n2,\n#endif\n};\n"
                      "#ifdef MISSING\n" + kB + "#endif\n" + kA,
                      {"a_t"}},
        ConditionCase{"stray closing brace ends a static definition", "static uint8_t x =\n}};\n" + kA, {"a_t"}},
        ConditionCase{"comment opened behind a line comment", "// old /* layout\n" + kA, {"a_t"}},
        ConditionCase{"directives inside a block comment", "/*\n#ifdef MISSING\n*/\n" + kA, {"a_t"}},
        ConditionCase{"variable before its structure", "struct a_t early;\n", {}}),
    [](const testing::TestParamInfo<ConditionCase>& info) {
        // Test names may hold only letters, digits and underscores, so "defined() and !defined"
        // becomes "defined___and__defined". The cast matters because isalnum is undefined for
        // negative char values.
        std::string name;
        for (const char* p = info.param.title; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(HeaderParserTest, OneLineStructureTakesTheFollowingLinesAsMembers)
{
    // Whatever follows the opening brace on the same line is dropped, closing brace included. The
    // structure therefore stays open, takes b from the next line and ends at the separate "};",
    // with the 2 bytes of b as its size.
    ParsedText t("struct one_t { uint8_t ignored; };\nuint16_t b;\n};\n");
    const StructDescriptor* one = t.find("one_t");
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(one->m_members.size(), 1u);
    EXPECT_EQ(one->m_members[0].m_name, "b");
    EXPECT_EQ(one->m_size, 2);
}

TEST(HeaderParserTest, MemberBeforeAnOpenCommentKeepsItsText)
{
    ParsedText t("struct c_t {\nuint8_t a; /* opens\nuint8_t hidden;\n*/ uint16_t b;\n};\n");
    const StructDescriptor* c = t.find("c_t");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->toString(), "struct c_t {\n\tuint8_t\ta;\t/* starts_on 0 */\n"
                             "\tuint16_t\tb;\t/* starts_on 1 */\n};");
}

TEST(HeaderParserTest, NestedStructureArraysTakeTheirWholeSize)
{
    // inner_t takes 2 + 1 = 3 bytes without padding. in[2] therefore covers 1 to 6, one starts at
    // 7 and y at 10, which gives 11 in total. The typedef is found under its tag outer_t, and "}
    // outer;" closes it like "};" does.
    ParsedText t("struct inner_t {\nuint16_t w;\nuint8_t b;\n};\n"
                 "typedef struct outer_t {\n  uint8_t x;\n  struct inner_t in[2];\n"
                 "  struct inner_t one;\n  uint8_t y;\n} outer;\n");
    const StructDescriptor* outer = t.find("outer_t");
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->toString(), "struct outer_t {\n"
                                 "\tuint8_t\tx;\t/* starts_on 0 */\n"
                                 "\tstruct inner_t\tin[2];\t/* starts_on 1 */\n"
                                 "\tstruct inner_t\tone;\t/* starts_on 7 */\n"
                                 "\tuint8_t\ty;\t/* starts_on 10 */\n"
                                 "};");
    // Compares addresses, not contents: the member points at the parser's own descriptor of
    // inner_t. That descriptor must therefore stay where it is when later structures are added.
    EXPECT_EQ(outer->m_members[1].m_struct, t.find("inner_t"));
    EXPECT_EQ(outer->m_size, 11);
}

TEST(HeaderParserTest, DimensionsAreNumbersOrExpressions)
{
    // Covers the ways a dimension is read: N*2 is 8, M expands to (4 + 1) = 5 despite the blanks,
    // 010 is decimal 10 and not octal 8, 7/2 is cut to 3, and 0x10 is 16. For f[3] [9] the count
    // is that of the first bracket.
    ParsedText t("#define N 4\n#define M (N + 1)\nstruct d_t {\n"
                 "uint8_t a[N*2];\nuint16_t b[ M ];\nuint32_t c[010];\nuint8_t d[7/2];\n"
                 "uint8_t e[0x10];\nuint8_t f[3] [9];\n};\n");
    const StructDescriptor* d = t.find("d_t");
    ASSERT_NE(d, nullptr);
    const std::map<wxString, int> expected = {{"a", 8}, {"b", 5}, {"c", 10}, {"d", 3}, {"e", 16}, {"f", 3}};
    std::map<wxString, int> counts;
    for (const VariableDescriptor& m : d->m_members)
        counts[m.m_name] = m.m_count;
    EXPECT_EQ(counts, expected);
    EXPECT_TRUE(t.log.lines().empty());
}

TEST(HeaderParserTest, DimensionsBeyondAnyLayoutAreRejected)
{
    // A negative result gives a count of 0, as does a size that is too large: many would need
    // 4194304 * 4 = 16777216 bytes. The text 12abc can't be evaluated and falls back to 12, and
    // 1/0 falls back to its leading 1 in the same way.
    ParsedText t("struct big_t {\nuint32_t huge[99999999999];\nuint8_t inf[1/0];\n"
                 "uint8_t negative[0-4];\nuint8_t nan[0/0];\nuint8_t later[12abc];\n"
                 "uint32_t many[4194304];\nuint8_t ok[2];\n};\n"
                 "struct big_t copies[16777216];\nstruct big_t some[3];\n");
    const StructDescriptor* big = t.find("big_t");
    ASSERT_NE(big, nullptr);
    std::map<wxString, int> counts;
    for (const VariableDescriptor& m : big->m_members)
        counts[m.m_name] = m.m_count;
    // An evaluation that fails falls back on the number the dimension starts with.
    const std::map<wxString, int> expected = {{"huge", 0}, {"inf", 1},  {"negative", 0}, {"nan", 0},
                                              {"later", 12}, {"many", 0}, {"ok", 2}};
    EXPECT_EQ(counts, expected);
    // Rejected members add nothing, so the size is inf 1 + later 12 + ok 2 = 15.
    EXPECT_EQ(big->m_size, 15);
    EXPECT_EQ(t.parser->getInstances().at("copies").m_count, 0);
    EXPECT_EQ(t.parser->getInstances().at("some").m_count, 3);
    const std::vector<wxString> logged = messages(t.log);
    EXPECT_EQ(logged.size(), 7u);
    // The copies variable stands on the tenth line, index 9. Its message being the last shows that
    // some[3] after it was accepted without complaint.
    EXPECT_EQ(logged.back(), "Error in line 9: 16777216");
}

TEST(HeaderParserTest, TooDeepNestingStopsTheParse)
{
    std::string header;
    for (int i = 0; i < 29; ++i)
        header += "#ifdef FEATURE\n";
    header += "struct deep_t {\nuint8_t d;\n};\n#ifdef FEATURE\nstruct deeper_t {\nuint8_t d;\n};\n";
    ParsedText t(header, "MY_CONF += -D FEATURE\n");
    EXPECT_EQ(structNames(*t.parser), std::vector<wxString>{"deep_t"});
    ASSERT_EQ(t.log.lines().size(), 1u);
    EXPECT_EQ(t.log.lines()[0].text, "ERROR: conditions nested deeper than 29 levels in line 32");
}

TEST(HeaderParserTest, StrayEndifIsReportedAndLaterConditionsStillHold)
{
    // After the stray line a false condition must still hide its block and the parse must
    // reach the structure behind it: the nesting did not go below the top level.
    ParsedText t("#endif\n#ifdef MISSING\n" + kB + "#endif\n" + kA);
    // One message in total: the #endif that closes the MISSING block matches an open condition and
    // must not be reported too.
    ASSERT_EQ(t.log.lines().size(), 1u);
    EXPECT_EQ(t.log.lines()[0].text, "Warning: '#endif' without an open condition in line 0");
    EXPECT_EQ(structNames(*t.parser), std::vector<wxString>{"a_t"});
}

TEST(HeaderParserTest, DirectivesInsideAStructureAreMembersOfUnknownType)
{
    // While a structure is open, these two lines are read as members, with the first word as the
    // type. They take a place in the list, which is why a has index 1 of 3.
    ParsedText t("struct p_t {\n#pragma pack(1)\nuint8_t a;\n#include <x.h>\n};\n");
    const StructDescriptor* p = t.find("p_t");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->m_members.size(), 3u);
    EXPECT_EQ(p->m_members[1].m_name, "a");
    const std::vector<wxString> expected = {
        "ERROR: unknown type #pragma (allowed types are: uint8/16/32_t, struct)",
        "ERROR: unknown type #include (allowed types are: uint8/16/32_t, struct)"};
    EXPECT_EQ(messages(t.log), expected);
}

TEST(HeaderParserTest, LoggedTextIsNeverAFormat)
{
    // The header text holds printf conversions. Used as a format string, %s and %n would make the
    // logger access arguments that were not passed; the texts must come out character for
    // character.
    ParsedText t("#warning %s%n%d\nstruct f_t {\n%s%n member;\n};\n");
    ASSERT_EQ(t.log.lines().size(), 2u);
    EXPECT_EQ(t.log.lines()[0].text, "Warning: #warning in line 0: %s%n%d");
    EXPECT_EQ(messages(t.log)[1],
              "ERROR: unknown type %s%n (allowed types are: uint8/16/32_t, struct)");
    const StructDescriptor* f = t.find("f_t");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->m_members.size(), 1u);
    EXPECT_EQ(f->m_members[0].m_name, "member");
    EXPECT_EQ(f->m_size, 0);
}

TEST(HeaderParserTest, LaterVariableOfTheSameNameReplacesTheEarlier)
{
    // Variables are keyed by name, so the second v overwrites the count of 2 with 1 and no second
    // entry appears.
    ParsedText t("struct a_t {\nuint8_t a;\n};\nstruct a_t v[2];\nstruct a_t v;\n");
    EXPECT_EQ(instanceCounts(*t.parser), (std::map<wxString, int>{{"v", 1}}));
}

TEST(HeaderParserTest, MissingHeaderOrMakefileGivesNothing)
{
    TempDir dir;
    HeaderParser parser(dir.file("absent.mk"));
    // A missing file shows as -2, unlike the 0 of a parse that ran. The absent makefile was
    // already given to the constructor and doesn't keep the parser from being used.
    EXPECT_EQ(parser.parseFile(dir.file("absent.h"), true), -2);
    EXPECT_TRUE(parser.getStructs().empty());
    EXPECT_TRUE(parser.getInstances().empty());
}

// What the C compiler computed for the layout fixture: "struct member offset size",
// "struct sizeof size" and "path offset size" lines.
struct CompilerLayout
{
    // Structure name, then member name, to the pair of offset and size in bytes.
    std::map<wxString, std::map<wxString, std::pair<int, int>>> members;
    std::map<wxString, int> sizes;
    // Keyed by the full path of a member, which is also the symbol name looked up later. The
    // offset counts from the start of the variable, so the test adds its base address.
    std::map<wxString, std::pair<int, int>> leaves;
};

CompilerLayout readCompilerLayout()
{
    CompilerLayout layout;
    wxTextFile file;
    // The function returns a value, so ASSERT_TRUE can't be used here. If the file doesn't open,
    // the maps stay empty and the check of three sizes in SetUp stops the test.
    EXPECT_TRUE(file.Open(TestPaths::generated("/formats/lineparsers/headers/layout_offsets.txt")));
    for (size_t i = 0; i < file.GetLineCount(); ++i)
    {
        wxArrayString f = wxStringTokenize(file.GetLine(i), " ");
        long a = 0;
        long b = 0;
        // Field count and position tell the line kinds apart: "x_t sizeof 12" sets sizes["x_t"] to
        // 12, four fields describe a member, and three fields with a number in second place
        // describe a leaf. Anything else, even a blank line, is reported, so a change of the
        // generated format can't go unnoticed.
        if (f.size() == 3 && f[1] == "sizeof" && f[2].ToLong(&a))
            layout.sizes[f[0]] = static_cast<int>(a);
        else if (f.size() == 4 && f[2].ToLong(&a) && f[3].ToLong(&b))
            layout.members[f[0]][f[1]] = {static_cast<int>(a), static_cast<int>(b)};
        else if (f.size() == 3 && f[1].ToLong(&a) && f[2].ToLong(&b))
            layout.leaves[f[0]] = {static_cast<int>(a), static_cast<int>(b)};
        else
            ADD_FAILURE() << "unexpected line " << file.GetLine(i);
    }
    return layout;
}

class LayoutFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        parser.reset(new HeaderParser(kDataDir + "layout.mk"));
        ASSERT_EQ(parser->parseFile(kDataDir + "layout.h", true), 0);
        compiler = readCompilerLayout();
        // Has to follow the number of structures in layout.h. It also catches missing or truncated
        // compiler output before the tests loop over empty maps.
        ASSERT_EQ(compiler.sizes.size(), 3u);
    }

    LogCapture log;
    std::unique_ptr<HeaderParser> parser;
    CompilerLayout compiler;
};

TEST_F(LayoutFixture, PackedOffsetsEqualWhatTheCompilerComputes)
{
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(parser->getStructs().size(), compiler.sizes.size());
    for (const StructDescriptor& s : parser->getStructs())
    {
        // Stops with the name of the structure; without it, the at() calls below would throw for
        // an unknown one.
        ASSERT_EQ(compiler.sizes.count(s.m_name), 1u) << s.m_name;
        EXPECT_EQ(s.m_size, compiler.sizes.at(s.m_name)) << s.m_name;
        const auto& expected = compiler.members.at(s.m_name);
        EXPECT_EQ(s.m_members.size(), expected.size()) << s.m_name;
        // Rebuilt here by adding up footprints, so a wrong size in one member shows up in the
        // offsets of those that follow.
        int offset = 0;
        for (const VariableDescriptor& m : s.m_members)
        {
            ASSERT_EQ(expected.count(m.m_name), 1u) << s.m_name << "." << m.m_name;
            EXPECT_EQ(offset, expected.at(m.m_name).first) << s.m_name << "." << m.m_name;
            EXPECT_EQ(m.getFootprint(), expected.at(m.m_name).second) << s.m_name << "." << m.m_name;
            EXPECT_NE(s.toString().find(wxString::Format("\t%s", m.m_name)), wxString::npos);
            offset += m.getFootprint();
        }
        // The offsets the text shows are the same ones.
        wxString text = s.toString();
        for (const auto& member : expected)
            EXPECT_NE(text.find(wxString::Format(";\t/* starts_on %d */", member.second.first)),
                      wxString::npos)
                << s.m_name << "." << member.first;
    }
}

TEST_F(LayoutFixture, InstancesBecomeSymbolsAtTheCompilersAddresses)
{
    const std::map<wxString, int> expectedInstances = {{"config", 2}, {"knock_defaults", 1}};
    EXPECT_EQ(instanceCounts(*parser), expectedInstances);

    SymbolMgr mgr;
    StructSymbolBuilder builder(&mgr);
    // Not zero, so that a builder that forgets the base address fails the comparison.
    const int address = 0x20;
    builder.addInstance(parser->getInstances(), "config", address);
    // Equal counts plus a successful lookup of each leaf mean that no extra symbols were made.
    EXPECT_EQ(mgr.getSymbols().size(), compiler.leaves.size());
    for (const auto& leaf : compiler.leaves)
    {
        const Symbol* symbol = mgr.find(leaf.first);
        ASSERT_NE(symbol, nullptr) << leaf.first;
        EXPECT_EQ(symbol->m_offset, address + leaf.second.first) << leaf.first;
        // m_order 0 marks a single value, whose element size is the whole size. Otherwise
        // m_shape[0] holds the element count: 2-byte elements with a count of 4 give 8 bytes.
        const int bytes = symbol->m_sizeOf * (symbol->m_order != 0 ? symbol->m_shape[0] : 1);
        EXPECT_EQ(bytes, leaf.second.second) << leaf.first;
        EXPECT_EQ(symbol->m_pageNo, -1);
    }
    // Both copies of config have been laid out, so the builder's offset stands directly behind the
    // second one.
    EXPECT_EQ(builder.getOffset(), address + 2 * compiler.sizes.at("config_t"));
}
}
