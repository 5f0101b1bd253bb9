// What the readers of the user's files put into the program log and onto standard error: a
// long line of a file appears as its number and its first 80 characters, never whole.
#include "foundation/common/BuildVariant.h"
#include "foundation/common/Logger.h"
#include "formats/filereaders/FirmwareConfigParser.h"
#include "foundation/fileformats/wxCSVParser.h"
#include "formats/filereaders/ConfigParserMSQ.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "formats/filereaders/FirmwareData.h"
#include "formats/filereaders/IHexParser.h"
#include "formats/lineparsers/HeaderParser.h"

#include "support/StderrToFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
std::string repeated(const std::string& piece, size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct Reader
{
    const char* what;
    // The line's text that a dump of it would show, and the file around it.
    std::string body;
    std::string file;
    std::function<void(const wxString& path, const std::string& text)> read;
    // What the log shows of the line, where the reader tells of it; empty where it does not.
    std::string shown;
};
} // namespace

TEST(FileReadersLogTest, ALongLineReachesTheLogAndStandardErrorOnlyAsItsNumberAndFirstEightyCharacters)
{
    const std::string msqRow = repeated("7 ", 50000);
    const std::string hexRow = repeated("AB", 50000);
    const std::string warning = repeated("W", 100000);
    const std::string cell = repeated("Z", 3000);
    const std::string field = repeated("C", 100000);
    const Reader readers[] = {
        {"MSQ", msqRow, "<msq>\n<constant name=\"veTable\">\n" + msqRow + "\n</constant>\n</msq>\n",
         [](const wxString& path, const std::string&) {
             FirmwareConfigData data;
             ConfigParserMSQ reader(data, false);
             reader.parseFile(path, true);
         },
         ""},
        {"Intel HEX", hexRow, ":" + hexRow + "\n",
         [](const wxString& path, const std::string&) {
             IHexParser reader(1);
             reader.parseFile(path, true);
             delete reader.getFirmwareData();
         },
         "line 1: :" + hexRow.substr(0, 79) + "... (100001 characters)"},
        {"firmware header", warning, "struct a_t {\n  uint8_t b;\n};\n#warning " + warning + "\n",
         [](const wxString& path, const std::string&) {
             HeaderParser reader{wxString()};
             reader.parseFile(path, true);
         },
         // The header reader counts its lines from 0.
         "in line 3: " + warning.substr(0, 80) + "... (100000 characters)"},
        {"configuration text", cell, "#Version:1.4.0\nv[0]=22 " + cell + "\n",
         [](const wxString& path, const std::string&) {
             FirmwareConfigData data;
             FirmwareConfigParser reader(data);
             reader.parseFile(path, true);
         },
         cell.substr(0, 80) + "... (3000 characters)"},
        {"CSV", field, "a,b\n1," + field + "\n",
         [](const wxString&, const std::string& text) {
             wxCSVParser reader(wxString::FromUTF8(text.c_str()));
             reader.Parse(',');
         },
         ""},
    };
    // One log for the whole run, as the program has: the console build copies each line of it
    // to standard error. Each reader's share is what it added.
    TempDir logDir;
    const wxString logPath = logDir.file("filelog.log");
    BuildVariant::setConsole(true);
    Logger::initLog(logPath);
    BuildVariant::setConsole(false);
    for (const Reader& r : readers)
    {
        SCOPED_TRACE(r.what);
        TempDir dir;
        const wxString path = dir.file("file.txt");
        TempDir::writeText(path, r.file);
        Logger::flushRepeats();
        const size_t before = TempDir::readText(logPath).size();
        {
            BuildVariant::setConsole(true);
            StderrToFile redirect(dir.file("stderr.txt"));
            r.read(path, r.file);
            Logger::flushRepeats();
            BuildVariant::setConsole(false);
        }
        const std::string logged = TempDir::readText(logPath).substr(before);
        const std::string errors = TempDir::readText(dir.file("stderr.txt"));
        // Any 81 characters of the line in a row are more than its first 80.
        const std::string dump = r.body.substr(0, 81);
        EXPECT_EQ(logged.find(dump), std::string::npos) << logged.substr(0, 300);
        EXPECT_EQ(errors.find(dump), std::string::npos) << errors.substr(0, 300);
        if (!r.shown.empty())
        {
            EXPECT_NE(logged.find(r.shown), std::string::npos) << logged.substr(0, 600);
            EXPECT_NE(errors.find(r.shown), std::string::npos) << errors.substr(0, 600);
        }
        // Not the whole file on the disk's log, whichever way the line was cut.
        EXPECT_LT(logged.size(), 16u * 1024) << logged.substr(0, 300);
    }
}
