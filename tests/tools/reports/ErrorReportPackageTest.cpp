/*
 * Packs error reports from real files, reads the archives back with outside tools, and feeds
 * server replies to the reader that interprets them. For the packages, a fixture lays out logs,
 * attachments and texts in a temporary folder, each test adjusts them, and packInto turns them
 * into entries and then into a zip that zipinfo, unzip and Python examine. Other tests cover entry
 * names, package names and their listing, and the summary, which must agree with what would be
 * packed. The reply tests need no files: they pass a body and an HTTP code to read() and check
 * outcome, message, link and key.
 */
#include "tools/reports/ErrorReportPackage.h"
#include "tools/reports/ErrorReportUploadReply.h"

#include "foundation/common/LoggerHelper.h"
#include "foundation/fileformats/wxZipArchiveCreator.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/utils.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Gives back what the command printed, or an empty text if it could not be started. The exit
// status is not passed on, so callers compare the text, and some add 2>&1 to make an error message
// show up in the failed comparison.
std::string runCommand(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t got;
    // Appends by the number of bytes got, so output longer than the buffer, or with zero bytes in
    // it, arrives complete.
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    pclose(pipe);
    return out;
}

// Single quotes make the shell take spaces and special characters literally. The path must not
// contain a single quote itself.
std::string quoted(const wxString& path)
{
    return "'" + path.utf8_string() + "'";
}

// The entry names in the order of the archive, which the tests compare along with the names
// themselves.
std::vector<std::string> zipNames(const wxString& zip)
{
    std::vector<std::string> names;
    std::string listing = runCommand("zipinfo -1 " + quoted(zip) + " 2>&1");
    size_t start = 0;
    // Each name ends at a line feed: for "a\nb\n" start goes from 0 to 2 to 4, giving "a" and "b".
    // Text after the last line feed would be dropped, and an empty listing gives no names.
    for (size_t end; (end = listing.find('\n', start)) != std::string::npos; start = end + 1)
        names.push_back(listing.substr(start, end - start));
    return names;
}

// The archive packed by the real writer on this thread.
wxString packInto(const TempDir& dir, const ErrorReportPackage::Contents& contents)
{
    ZipDataEntryArray entries;
    ErrorReportPackage::buildEntries(contents, entries);
    // The folder is passed with its separator at the end, as the file name is to follow it.
    const wxString zip = ErrorReportPackage::newPackagePath(dir.path() + wxFileName::GetPathSeparator());
    wxZipArchiveCreator writer(zip, entries, nullptr);
    // Each call does a part of the work and returns true while more is left, so the loop needs no
    // body.
    while (writer.process())
    {
    }
    // Called once process() has returned false and before the result is asked for.
    writer.finished();
    EXPECT_FALSE(writer.hasFailed());
    return zip;
}

// Program logs, a log, other files and a configuration on real files.
class ReportPackageFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxMkdir(dir.file("logs"));
        wxMkdir(dir.file("out"));
        // A static setting: the package finds the program's logs through it, not through a field
        // of the contents.
        LoggerHelper::setLogDir(dir.file("logs") + wxFileName::GetPathSeparator());
        // The later log is written first, so the ascending order expected in the archive cannot
        // come from the order of creation.
        TempDir::writeText(dir.file("logs/filelog-1700000002.log"), "second\n");
        TempDir::writeText(dir.file("logs/filelog-1700000001.log"), "first\n");
        // Lies in the same folder but has another kind of name, so it must not turn up in an
        // archive.
        TempDir::writeText(dir.file("logs/other.log"), "not ours\n");
        TempDir::writeText(dir.file("drive.qlog"), "log data");
        TempDir::writeText(dir.file("photo.png"), "png");
        TempDir::writeText(dir.file("gone.txt"), "soon gone");
        contents.logPath = dir.file("drive.qlog");
        // The configuration is given as text plus an entry name, unlike the log and the other
        // files, which are paths read from disk.
        contents.configText = "[K5]\nrpm=1\n";
        contents.configName = "K5-00123-A.quorcfg";
        contents.otherFiles.Add(dir.file("photo.png"));
        // Listed while it exists. Tests that need a vanished attachment delete it afterwards and
        // leave this entry in place.
        contents.otherFiles.Add(dir.file("gone.txt"));
        // The umlaut takes two bytes in UTF-8, so the message also shows which encoding the
        // archive uses.
        contents.message = wxString::FromUTF8("Zündung stottert bei 3000 U/min");
        contents.wikiPage = "https://wiki.example/members/me";
        contents.userName = "tuner";
    }

    // The root keys of systeminfo.ini and its group names as python's configparser reads them.
    std::string readIni(const wxString& zip)
    {
        // configparser accepts no key ahead of the first section, so a [root] line is put before
        // the text, and sections()[1:] leaves it out again. Without interpolation a percent sign
        // is plain text, and optionxform=str keeps the case of the keys, which the search for
        // 'Created' depends on.
        const std::string script =
            "import configparser,sys,zipfile\n"
            "t=zipfile.ZipFile(sys.argv[1]).read('systeminfo.ini').decode('utf-8')\n"
            "c=configparser.ConfigParser(interpolation=None)\n"
            "c.optionxform=str\n"
            "c.read_string('[root]\\n'+t)\n"
            "r=c['root']\n"
            "print(r['wikipage'],r['username'],r['secret'],'Created' in r,' '.join(c.sections()[1:]))\n";
        TempDir::writeText(dir.file("readini.py"), script);
        return runCommand("python3 " + quoted(dir.file("readini.py")) + " " + quoted(zip) + " 2>&1");
    }

    TempDir dir;
    ErrorReportPackage::Contents contents;
};
}

TEST_F(ReportPackageFixture, AttachedReportPacksEverythingInOrderAndLeavesOutFilesGoneMeanwhile)
{
    contents.attach = true;
    contents.secret = true;
    // Deleted after SetUp has listed it: the package is still made, without an entry for the file
    // and without a failure.
    wxRemoveFile(dir.file("gone.txt"));
    const wxString zip = packInto(dir, contents);

    // The order is part of the check: program logs by ascending name, the log, the configuration,
    // other files under other/, the system information and last the message.
    EXPECT_EQ(zipNames(zip), (std::vector<std::string>{"filelog-1700000001.log", "filelog-1700000002.log", "drive.qlog",
                                                       "K5-00123-A.quorcfg", "other/photo.png", "systeminfo.ini",
                                                       "msg.txt"}));
    // unzip -p writes nothing but the entry's data, so this compares the exact bytes: ü as C3 BC
    // and no line feed added at the end.
    EXPECT_EQ(runCommand("unzip -p " + quoted(zip) + " msg.txt"), "Z\xc3\xbcndung stottert bei 3000 U/min");
    EXPECT_EQ(runCommand("unzip -p " + quoted(zip) + " K5-00123-A.quorcfg"), "[K5]\nrpm=1\n");
    EXPECT_EQ(readIni(zip), "https://wiki.example/members/me tuner 1 True QuorTune System\n");
}

TEST_F(ReportPackageFixture, WithoutAttachNeitherLogNorConfigurationAndAShareIsNotSecret)
{
    // The log path and the configuration stay set, so it is this flag alone that keeps them out.
    contents.attach = false;
    contents.secret = false;
    // An empty message gives no msg.txt at all, rather than an empty entry.
    contents.message.clear();
    const wxString zip = packInto(dir, contents);

    // gone.txt is packed here because this test does not delete it. Other files do not depend on
    // attach.
    EXPECT_EQ(zipNames(zip), (std::vector<std::string>{"filelog-1700000001.log", "filelog-1700000002.log",
                                                       "other/photo.png", "other/gone.txt", "systeminfo.ini"}));
    EXPECT_EQ(readIni(zip), "https://wiki.example/members/me tuner 0 True QuorTune System\n");
}

TEST(ErrorReportPackageTest, NamesFromDataStayInTheArchiveRoot)
{
    // Each "..", slash, backslash or line feed becomes one underscore. "../../etc/passwd" has two
    // ".." and two slashes before "etc", hence four underscores and then "etc_passwd"; the four
    // dots of "....quorcfg" are two pairs and give two. A single dot stays, and an empty name is
    // replaced by the fallback.
    const struct
    {
        const char* given;
        const char* expected;
    } cases[] = {
        {"K5-00123-B.quorcfg", "K5-00123-B.quorcfg"},
        {"../../etc/passwd", "____etc_passwd"},
        {"a\\b/c.quorcfg", "a_b_c.quorcfg"},
        {"..", "_"},
        {"", "config.quorcfg"},
        {"x\n.quorcfg", "x_.quorcfg"},
        {"....quorcfg", "__quorcfg"},
    };
    for (const auto& c : cases)
    {
        const wxString name = ErrorReportPackage::entryName(c.given, "config.quorcfg");
        EXPECT_EQ(name, c.expected) << c.given;
        // The rule behind the examples: no separator and no ".." is left that could lead out of
        // the folder an archive is unpacked to.
        EXPECT_FALSE(name.Contains("/") || name.Contains("\\") || name.Contains("..")) << c.given;
    }
}

TEST(ErrorReportPackageTest, TwoPackagesInOneSecondGetACounterAndBothAreListedNewestFirst)
{
    TempDir dir;
    const wxString base = dir.path() + wxFileName::GetPathSeparator();
    wxString first, second;
    // A second may tick between the two names; then try again.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        first = ErrorReportPackage::newPackagePath(base);
        // newPackagePath only chooses a name. The file has to exist before the second call, or
        // that call would find the same name free.
        TempDir::writeText(first, "1");
        second = ErrorReportPackage::newPackagePath(base);
        // 26 characters cover the name up to the seconds, as in "Report-2026.05.26-10.00.00", and
        // leave out counter and extension.
        if (wxFileName(second).GetFullName().Left(26) == wxFileName(first).GetFullName().Left(26))
            break;
        // The clock moved on between the two names. The file goes, or it would be listed as one
        // package too many below.
        wxRemoveFile(first);
    }
    TempDir::writeText(second, "2");
    const wxString firstName = wxFileName(first).GetFullName();
    ASSERT_TRUE(wxRegEx("^Report-[0-9]{4}\\.[0-9]{2}\\.[0-9]{2}-[0-9]{2}\\.[0-9]{2}\\.[0-9]{2}\\.zip$").Matches(firstName))
        << firstName;
    // The counter starts at 0 and stands before the extension: the first name without ".zip", then
    // "-0.zip".
    EXPECT_EQ(wxFileName(second).GetFullName(), firstName.BeforeLast('.') + "-0.zip");

    // Its date does not move it up: names starting with ErrorReport- come after those starting
    // with Report-, whatever their dates.
    TempDir::writeText(dir.file("ErrorReport-2030.01.01-00.00.00.zip"), "old kind");
    wxArrayString names;
    EXPECT_EQ(ErrorReportPackage::listPackages(base, names), 3);
    ASSERT_EQ(names.size(), 3u);
    // Within one second the name with a counter is the newer one, since the plain name is taken
    // first.
    EXPECT_EQ(names[0], wxFileName(second).GetFullName());
    EXPECT_EQ(names[1], firstName);
    EXPECT_EQ(names[2], "ErrorReport-2030.01.01-00.00.00.zip");
}

TEST(ErrorReportPackageTest, ListingOrdersByDateAndCounterAndSkipsWhatIsNoPackage)
{
    TempDir dir;
    // Beside valid names of both kinds there are near misses: no date, another extension, a
    // further ending after .zip, and letters or a dot before the prefix.
    for (const char* name : {"Report-2026.05.26-10.00.00.zip", "ErrorReport-2026.05.27-09.00.00.zip",
                             "Report-2026.05.27-08.00.00-1.zip", "Report-2026.05.27-08.00.00.zip",
                             "Report-2026.05.27-08.00.00-10.zip", "Report-2026.05.27-08.00.00-2.zip",
                             "ErrorReport-2026.05.26-09.00.00.zip", "Report-x.zip", "notes.txt",
                             "Report-2026.05.27-08.00.00.zip.part", "MyReport-2026.05.27-08.00.00.zip",
                             ".Report-2026.05.28-08.00.00.zip"})
        TempDir::writeText(dir.file(name), "z");
    // A folder with a perfectly valid name and the latest date, which would head the list if
    // folders were taken for packages.
    wxMkdir(dir.file("Report-2026.05.29-08.00.00.zip"));

    wxArrayString names;
    ErrorReportPackage::listPackages(dir.path(), names);
    // The counter is compared as a number: 10, 2, 1, then none. As text, "-10" would fall between
    // "-2" and "-1".
    EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()),
              (std::vector<wxString>{"Report-2026.05.27-08.00.00-10.zip", "Report-2026.05.27-08.00.00-2.zip",
                                     "Report-2026.05.27-08.00.00-1.zip", "Report-2026.05.27-08.00.00.zip",
                                     "Report-2026.05.26-10.00.00.zip", "ErrorReport-2026.05.27-09.00.00.zip",
                                     "ErrorReport-2026.05.26-09.00.00.zip"}));

    // A folder that does not exist counts as one without packages.
    wxArrayString none;
    EXPECT_EQ(ErrorReportPackage::listPackages(dir.file("missing"), none), 0);
    EXPECT_TRUE(none.empty());
}

TEST(ErrorReportUploadReplyTest, EachReplyGivesItsOutcomeAndText)
{
    // An empty "retcode" and an absent one differ: the first means no response, the second an
    // unknown error that quotes the HTTP code. The code does not decide the outcome here, as 200
    // and 500 both occur with UNKNOWN_ERROR. In the last body the literal is split after \xa4
    // because the letters "ee" are hex digits and would otherwise be read as part of that escape.
    const struct
    {
        const char* body;
        long code;
        ErrorReportUploadReply::Outcome outcome;
        const char* message;
    } cases[] = {
        {R"({"retcode":"upload_error"})", 200, ErrorReportUploadReply::FAILED, "The upload was failed."},
        {R"({"retcode":"bad_extension"})", 200, ErrorReportUploadReply::FAILED, "The upload was failed."},
        {R"({"retcode":""})", 200, ErrorReportUploadReply::NO_RESPONSE, "The server is not responding."},
        // No reply at all: an empty body under code 0, whose missing "retcode" reads "null".
        {"", 0, ErrorReportUploadReply::UNKNOWN_ERROR, "Unknown error.\n(Error 0)"},
        {"", 200, ErrorReportUploadReply::UNKNOWN_ERROR, "Unknown error.\n(Error 200)"},
        {" \r\n", 0, ErrorReportUploadReply::UNKNOWN_ERROR, "Unknown error.\n(Error 0)"},
        {"<html>Internal error</html>", 500, ErrorReportUploadReply::UNKNOWN_ERROR, "Unknown error.\n(Error 500)"},
        {R"({"link":"x"})", 500, ErrorReportUploadReply::UNKNOWN_ERROR, "Unknown error.\n(Error 500)"},
        {R"({"retcode":null})", 200, ErrorReportUploadReply::UNKNOWN_ERROR, "Unknown error.\n(Error 200)"},
        {R"({"retcode":"later"})", 503, ErrorReportUploadReply::UNKNOWN_ERROR, "Unknown error.\n(Error 503)"},
        {R"(["ok"])", 200, ErrorReportUploadReply::UNKNOWN_ERROR, "Unknown error.\n(Error 200)"},
        // Bytes beyond Unicode, as a broken server might send them.
        {"{\"e,z\xf4\xb1\xb1\xa4" "ee", 200, ErrorReportUploadReply::UNKNOWN_ERROR, "Unknown error.\n(Error 200)"},
    };
    for (const auto& c : cases)
    {
        ErrorReportUploadReply reply;
        reply.read(wxString::FromUTF8(c.body), c.code);
        EXPECT_EQ(reply.getOutcome(), c.outcome) << c.body;
        EXPECT_EQ(reply.getMessage(), c.message) << c.body;
        // Holds even for the body that carries a "link": without an accepted outcome no link is
        // given out.
        EXPECT_TRUE(reply.getLink().empty()) << c.body;
    }
}

TEST(ErrorReportUploadReplyTest, ReplyIsReadTolerantlyUpToWhereItGoesWrong)
{
    // Members read before a fault are kept, those after it are lost. The reply cut off inside "ke
    // already has its code and link and is accepted, while in {"link":x,"retcode":"ok"} the fault
    // comes first and the code is never reached. Only a "retcode" directly in the outer object
    // counts.
    const struct
    {
        const char* what;
        // A std::string, since the deeply nested bodies are put together at run time. With 100000
        // open brackets they show that depth ends the reading instead of exhausting the stack.
        std::string body;
        ErrorReportUploadReply::Outcome outcome;
        const char* link;
    } cases[] = {
        {"a warning printed before the reply",
         "<b>Notice</b>: x in y.php\n{\"retcode\":\"ok\",\"link\":\"https://r/1\"}", ErrorReportUploadReply::ACCEPTED,
         "https://r/1"},
        {"text after the reply", R"({"retcode":"upload_error"} <!-- 0.1 s -->)", ErrorReportUploadReply::FAILED, ""},
        {"comments", "{/* code */ \"retcode\": // why\n \"bad_extension\"}", ErrorReportUploadReply::FAILED, ""},
        {"a comma before the brace", R"({"retcode":"ok","link":"https://r/2",})", ErrorReportUploadReply::ACCEPTED,
         "https://r/2"},
        {"a reply cut short", R"({"retcode":"ok","link":"https://r/3","ke)", ErrorReportUploadReply::ACCEPTED,
         "https://r/3"},
        {"a fault before the code", R"({"link":x,"retcode":"ok"})", ErrorReportUploadReply::UNKNOWN_ERROR, ""},
        {"the code inside another object", R"({"data":{"retcode":"ok"}})", ErrorReportUploadReply::UNKNOWN_ERROR, ""},
        {"the code as an object", R"({"retcode":{"x":1}})", ErrorReportUploadReply::UNKNOWN_ERROR, ""},
        {"nesting past the bound", std::string(100000, '[') + R"({"retcode":"ok"})",
         ErrorReportUploadReply::UNKNOWN_ERROR, ""},
        {"deep nesting in a member", "{\"retcode\":\"ok\",\"x\":" + std::string(100000, '['),
         ErrorReportUploadReply::ACCEPTED, ""},
    };
    for (const auto& c : cases)
    {
        // Adds the case's description to a failure, which is more useful than a body of 100000
        // brackets.
        SCOPED_TRACE(c.what);
        ErrorReportUploadReply reply;
        reply.read(wxString::FromUTF8(c.body), 200);
        EXPECT_EQ(reply.getOutcome(), c.outcome);
        EXPECT_EQ(reply.getLink(), c.link);
    }
}

TEST(ErrorReportUploadReplyTest, AcceptedReplyGivesTrimmedLinkAndKey)
{
    ErrorReportUploadReply reply;
    // In the raw literal \n is a JSON escape, so the link ends in a space and a real line feed
    // after decoding, and both are trimmed.
    reply.read(R"({"retcode":"ok","link":"https://reports.example/r/17 \n","key":"a1b2"})", 200);
    EXPECT_EQ(reply.getOutcome(), ErrorReportUploadReply::ACCEPTED);
    EXPECT_EQ(reply.getLink(), "https://reports.example/r/17");
    EXPECT_EQ(reply.getKey(), "a1b2");

    // The same object reads a second reply, so the new key has to replace "a1b2". The number 7 is
    // taken as the text "7".
    reply.read(R"({"retcode":"ok","key":7})", 200);
    EXPECT_EQ(reply.getOutcome(), ErrorReportUploadReply::ACCEPTED);
    EXPECT_EQ(reply.getKey(), "7");
}

// A missing member reads "null"; recorded as it reads, the store would keep the word "null" as
// the report's page and key.
TEST(ErrorReportUploadReplyTest, AcceptedReplyWithoutLinkOrKeyRecordsEmptyTextsNotTheWordNull)
{
    ErrorReportUploadReply reply;
    reply.read(R"({"retcode":"ok"})", 200);
    // "retcode" alone makes a reply accepted; link and key are optional.
    EXPECT_EQ(reply.getOutcome(), ErrorReportUploadReply::ACCEPTED);
    EXPECT_TRUE(reply.getLink().empty());
    EXPECT_TRUE(reply.getKey().empty());
}

TEST_F(ReportPackageFixture, TheSummaryNamesWhatAPackageMadeNowWouldHold)
{
    contents.attach = true;
    // No archive is made here. The parts are named in the order in which they would be packed,
    // with the other files given as a number only.
    EXPECT_EQ(ErrorReportPackage::summary(contents), "the program's logs, drive.qlog, K5-00123-A.quorcfg, "
                                                     "2 other files, the system information, your message");
    // The path stays in the list, but the summary looks at the disk when it is called, so the
    // count drops to one and the wording to the singular.
    wxRemoveFile(dir.file("gone.txt"));
    EXPECT_EQ(ErrorReportPackage::summary(contents), "the program's logs, drive.qlog, K5-00123-A.quorcfg, "
                                                     "1 other file, the system information, your message");
    contents.attach = false;
    // With no message its part disappears from the summary, just as msg.txt does from the archive.
    contents.message.clear();
    EXPECT_EQ(ErrorReportPackage::summary(contents), "the program's logs, 1 other file, the system information");

    // No program logs, the log gone, and a name from data told as the archive will hold it.
    wxRemoveFile(dir.file("logs/filelog-1700000001.log"));
    wxRemoveFile(dir.file("logs/filelog-1700000002.log"));
    wxRemoveFile(dir.file("drive.qlog"));
    // Attaching is on again, yet the log is not named, because its file was deleted just above.
    // The configuration needs no file and stays.
    contents.attach = true;
    // The name passes through the same replacement as an entry name: "..", "/" and the second "/"
    // each become an underscore, giving "__x_K5.quorcfg".
    contents.configName = "../x/K5.quorcfg";
    contents.otherFiles.clear();
    EXPECT_EQ(ErrorReportPackage::summary(contents), "__x_K5.quorcfg, the system information");
}
