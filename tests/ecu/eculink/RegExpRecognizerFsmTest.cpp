/*
 * Tests a recogniser that turns each bracketed group into one pattern per character position and
 * steps through them byte by byte, push() returning true on the byte that fills the last position.
 * Expected results are strings with one digit per byte. Besides fixed cases, a Tcl script with the
 * same rules runs in a child process, and its digits must equal those of pushAll. Calls to pushAll
 * on one recogniser continue the same stream, since the helper never resets it.
 */
#include "ecu/eculink/RegExpRecognizerFsm.h"
#include "ecu/eculink/TxData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::string pushAll(IRecognizer& recognizer, const std::string& bytes)
{
    std::string results;
    for (char byte : bytes)
        results += recognizer.push(byte) ? '1' : '0';
    return results;
}

std::string fsmDataOf(IRecognizer& recognizer)
{
    // The caller owns the returned TxData, so it is freed here. The string is built from the
    // length, which keeps zero bytes in the data.
    std::unique_ptr<TxData> data(recognizer.getData());
    return std::string(reinterpret_cast<const char*>(data->data), static_cast<size_t>(data->len));
}

std::vector<std::string> patternsOf(const RegExpRecognizerFsm& recognizer)
{
    std::vector<std::string> patterns;
    for (const wxString& p : recognizer.getPatterns())
        patterns.push_back(p.ToStdString());
    return patterns;
}

std::string hex(const std::string& bytes)
{
    std::string out;
    char digits[3];
    // Unsigned, because a negative char would be widened with its sign: 0xE9 would print as
    // ffffffe9 and be cut to "ff" instead of giving "e9".
    for (unsigned char b : bytes)
    {
        std::snprintf(digits, sizeof(digits), "%02x", b);
        out += digits;
    }
    return out;
}

// The same recogniser written in Tcl, whose regexp engine is the advanced syntax the
// device answers are described in: each group one character, "{n}" repeating it.
const char* const kTclRecognizer = R"tcl(
set expression [encoding convertfrom iso8859-1 [binary decode hex [lindex $argv 0]]]
set input [encoding convertfrom iso8859-1 [binary decode hex [lindex $argv 1]]]
set patterns {}
foreach group [regexp -all -inline {\([^)]*\)} $expression] {
    set brace [string first "\{" $group]
    if {$brace < 0} { lappend patterns $group; continue }
    set rest [string range $group [expr {$brace + 1}] end]
    set close [string first "\}" $rest]
    set count [expr {$close < 0 ? $rest : [string range $rest 0 [expr {$close - 1}]]}]
    if {![regexp {^[0-9]+$} $count]} { continue }
    set single "[string range $group 0 [expr {$brace - 1}]])"
    for {set i 0} {$i < [scan $count %d]} {incr i} { lappend patterns $single }
}
set step 0
set out ""
foreach ch [split $input ""] {
    if {[llength $patterns] == 0 || $step >= [llength $patterns]} { append out 0; continue }
    if {[regexp -- [lindex $patterns $step] $ch]} {
        incr step
        append out [expr {$step == [llength $patterns] ? 1 : 0}]
    } else {
        set step 0
        append out 0
    }
}
puts $out
)tcl";

// What tclsh says for the bytes; empty when tclsh could not be run.
std::string tclOracle(const std::string& expression, const std::string& input)
{
    // A writable array, since mkstemp puts the real name in place of the X characters.
    char scriptPath[] = "/tmp/tb_regexp_fsm_XXXXXX";
    const int fd = mkstemp(scriptPath);
    if (fd < 0)
        return {};
    FILE* script = fdopen(fd, "w");
    std::fputs(kTclRecognizer, script);
    // Closing flushes the script to disk before tclsh reads it, and also closes fd, which the
    // stream took over from fdopen.
    std::fclose(script);
    // Only hexadecimal digits reach the command line.
    const std::string command = "tclsh " + std::string(scriptPath) + " '" + hex(expression) + "' '" + hex(input) + "'";
    std::string answer;
    // popen starts a shell, so it can succeed even when tclsh is absent; then nothing arrives on
    // standard output and the answer stays empty.
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[512];
        while (std::fgets(buffer, sizeof(buffer), pipe))
            answer += buffer;
        pclose(pipe);
    }
    // Comes after pclose, which waits for the child to end, so the script cannot vanish before
    // tclsh has opened it.
    std::remove(scriptPath);
    // Tcl's puts ends the line, and that newline would make the comparison with pushAll fail.
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r'))
        answer.pop_back();
    return answer;
}
}

TEST(RegExpRecognizerFsmTest, EveryGroupIsOneCharacterAndCountsRepeatIt)
{
    struct Case
    {
        const char* expression;
        std::vector<std::string> patterns;
    };
    // Text outside brackets is ignored. A count of 0 drops its group, and so does one that is not
    // purely digits, such as "x", " 2" or "-1". With two counts the first applies, so "(a{2}{5})"
    // gives two positions. A group without its closing bracket is no group.
    const Case cases[] = {
        {"(\\w{1})(\\d{6})", {"(\\w)", "(\\d)", "(\\d)", "(\\d)", "(\\d)", "(\\d)", "(\\d)"}},
        {"(.{3})", {"(.)", "(.)", "(.)"}},
        {"x(a)y(b)z", {"(a)", "(b)"}},
        {"(a{0})(b)", {"(b)"}},
        {"(a{x})(b{ 2})(c{-1})(d)", {"(d)"}},
        {"(a{2}{5})", {"(a)", "(a)"}},
        {"(a{2", {}},
        {"no groups at all", {}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        const RegExpRecognizerFsm recognizer(c.expression);
        EXPECT_EQ(c.patterns, patternsOf(recognizer)) << c.expression;
    }
}

TEST(RegExpRecognizerFsmTest, CompletesOnceOnTheLastPatternAndThenChangesNothing)
{
    // The counts add up to 12 positions, one for each character of "v2.1_u012345", so the only '1'
    // falls on the twelfth.
    RegExpRecognizerFsm recognizer("(\\w{1})(\\d{1})(.{1})(\\d{1})(_{1})(\\w{1})(\\d{6})");
    EXPECT_EQ("000000000001", pushAll(recognizer, "v2.1_u012345"));
    EXPECT_EQ("v2.1_u012345", fsmDataOf(recognizer));
    // Once complete, the recogniser ignores further bytes and keeps its data; it takes a new
    // answer only after reset().
    EXPECT_EQ("000", pushAll(recognizer, "abc"));
    EXPECT_EQ("v2.1_u012345", fsmDataOf(recognizer));
    recognizer.reset();
    EXPECT_EQ("", fsmDataOf(recognizer));
    EXPECT_EQ("000000000001", pushAll(recognizer, "v2.1_u012345"));
}

TEST(RegExpRecognizerFsmTest, AMismatchStartsOverWithoutTryingTheByteAgain)
{
    // The second 'a' breaks "ab"; it is not taken as the start of a new answer.
    RegExpRecognizerFsm recognizer("(a)(b)");
    // The first 'a' fills position one, the second fails against (b) and clears the progress, and
    // the 'b' then fails against (a). Nothing is left collected, so the following "ab" completes
    // normally.
    EXPECT_EQ("000", pushAll(recognizer, "aab"));
    EXPECT_EQ("", fsmDataOf(recognizer));
    EXPECT_EQ("01", pushAll(recognizer, "ab"));
}

TEST(RegExpRecognizerFsmTest, WithoutPatternsItNeverCompletes)
{
    // No brackets means an empty pattern list, which must count as never complete rather than
    // complete at once.
    RegExpRecognizerFsm recognizer("plain text");
    EXPECT_EQ("00000", pushAll(recognizer, "plain"));
    EXPECT_EQ("", fsmDataOf(recognizer));
}

TEST(RegExpRecognizerFsmTest, HandsOutTheBytesAsTheyCame)
{
    RegExpRecognizerFsm recognizer("(.{3})");
    // The length is given because the literal contains a zero byte, at which a plain conversion to
    // std::string would stop.
    EXPECT_EQ("001", pushAll(recognizer, std::string("\xE9\x00\xFF", 3)));
    EXPECT_EQ(std::string("\xE9\x00\xFF", 3), fsmDataOf(recognizer));
}

TEST(RegExpRecognizerFsmTest, AgreesWithTclsRegexpEngine)
{
    // A probe whose right answer is "1". Without it, a machine lacking tclsh would compare empty
    // strings with digits and fail the cases below.
    if (tclOracle("(a)", "a").empty())
        GTEST_SKIP() << "tclsh is not installed";
    struct Case
    {
        const char* expression;
        std::string input;
    };
    const Case cases[] = {
        {"(\\w{1})(\\d{1})(.{1})(\\d{1})(_{1})(\\w{1})(\\d{6})", "xxv2.1_u012345v2.1_u0123"},
        {"(\\w{1})(\\d{1})(.{1})(\\d{1})(_{1})(\\w{1})(\\d{6})", "a1-2_b12345x9.9_Z999999"},
        {"(\\d{2})(\\s)(\\D)", "1 2 12 x12\tY"},
        {"([A-F]{2})([^0-9])", "AB1ABxFFz"},
        // Tcl counts letters beyond ASCII as word characters, the program's engine does not
        // (device answers are ASCII), so classes are compared on ASCII bytes only.
        {"(\\w)(\\W)", "__a-"},
        {"(.{4})", std::string("\x01\x7E\x80\xFF", 4)},
        {"([[:alpha:]])([[:digit:]]{3})", "k123Q12z999"},
        {"(a{0})(b{x})(c)", "cc"},
        {"none", "abc"},
    };
    for (const Case& c : cases)
    {
        RegExpRecognizerFsm recognizer(c.expression);
        // In the row with (a{0})(b{x})(c) only (c) survives, so "cc" must give "10" on both sides:
        // complete on the first byte, then inert.
        EXPECT_EQ(tclOracle(c.expression, c.input), pushAll(recognizer, c.input)) << c.expression;
    }
}

TEST(RegExpRecognizerFsmTest, SessionPatternHasTwentyFivePositions)
{
    RegExpRecognizerFsm recognizer("(v)(\\d{1})(.)(\\d{1})(.{21})");
    ASSERT_EQ(25u, recognizer.getPatterns().size());
    EXPECT_EQ("(v)", recognizer.getPatterns().front().ToStdString());
    EXPECT_EQ("(.)", recognizer.getPatterns().back().ToStdString());

    // "v1.2" fills the four leading positions and the other 21 characters fall to (.{21}), which
    // takes whatever comes.
    const std::string answer = "v1.2ab123456LQ9z-7Kp1x#0!";
    ASSERT_EQ(25u, answer.size());
    // Noise first; true exactly once, on the 25th character of the answer.
    EXPECT_EQ("00" + std::string(24, '0') + "1" + "000", pushAll(recognizer, "q\x01" + answer + "abc"));
    // The two noise bytes before the answer and the "abc" after it must not be in the data.
    EXPECT_EQ(answer, fsmDataOf(recognizer));
}

TEST(RegExpRecognizerFsmTest, SessionPatternRestartsAfterAVAndALetter)
{
    RegExpRecognizerFsm recognizer("(v)(\\d{1})(.)(\\d{1})(.{21})");
    // "vA" fails at the 'A', which is dropped rather than tried as a new start.
    EXPECT_EQ("00", pushAll(recognizer, "vA"));
    // The 'v' that had matched is discarded together with the 'A'.
    EXPECT_EQ("", fsmDataOf(recognizer));
    const std::string answer = "v9x8" + std::string(21, 'k');
    EXPECT_EQ(std::string(24, '0') + "1", pushAll(recognizer, answer));
    EXPECT_EQ(answer, fsmDataOf(recognizer));
}
