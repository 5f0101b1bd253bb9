/*
 * Checks the log a CommunicationLogger keeps while it passes traffic on to the port it wraps.
 * SendString and readAvailable are traced: a send gets an entry of its own, while received bytes
 * gather until a send, a close, a full line or the logger's end writes them out. Each entry is
 * followed by an empty line, which is why the expected lists alternate with "". The logger owns
 * the port and deletes it, so the tests may use their raw pointer only while the logger lives.
 */
#include "foundation/common/SerialException.h"
#include "ecu/eculink/CommunicationLogger.h"

#include "MemoryPort.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <wx/timer.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Bytes = MemoryPort::Bytes;

// Tells when the logger has deleted it.
class WatchedPort : public MemoryPort
{
public:
    // The flag is held by reference and written in the destructor, so it must outlive the logger
    // that deletes this port.
    explicit WatchedPort(bool& deleted) : m_deleted(deleted) {}
    ~WatchedPort() override { m_deleted = true; }

private:
    bool& m_deleted;
};

std::vector<std::string> fileLines(const wxString& path)
{
    return textLines(TempDir::readText(path));
}

class CommunicationLoggerTest : public ::testing::Test
{
protected:
    // The order in which the members are declared matters: path needs dir, and the logger needs
    // both port and path. In reverse, the logger is destroyed before the directory its file lies
    // in.
    CommunicationLoggerTest()
        : path(dir.file("traffic.log")), port(new MemoryPort), logger(std::make_unique<CommunicationLogger>(port, path))
    {
    }

    // Passes the length explicitly, so a string may contain zero bytes.
    void send(const std::string& bytes) { logger->SendString(bytes.data(), static_cast<int>(bytes.size())); }

    // Reads one byte per call, as the exchange driver does.
    void receive(const std::string& bytes)
    {
        port->feed(Bytes(bytes.begin(), bytes.end()));
        char byte;
        // Ends on 0, when the input is used up, and also on the negative result of a failed read.
        while (logger->readAvailable(&byte, 1) > 0)
        {
        }
    }

    // Entries are held back in memory, so the file is read only after the close has written them.
    std::vector<std::string> closeAndRead()
    {
        logger->close();
        return fileLines(path);
    }

    TempDir dir;
    wxString path;
    MemoryPort* port;
    std::unique_ptr<CommunicationLogger> logger;
};
}

TEST_F(CommunicationLoggerTest, SendLineShowsPrintableBytesAndCodesOfControlBytes)
{
    EXPECT_TRUE(wxFileExists(path));
    EXPECT_EQ(logger->SendString("mcd\r", 4), 4);
    EXPECT_EQ(port->written(), (Bytes{'m', 'c', 'd', '\r'}));
    // The length is given because the first byte is zero and would otherwise end the string. Bytes
    // below the space become codes, while 0x7F is written as it is.
    const std::string bytes("\x00\x1F \x7E\x7F", 5);
    send(bytes);
    EXPECT_EQ(closeAndRead(), (std::vector<std::string>{"[W] - mcd<0D>", "", "[W] - <00><1F> ~\x7F", "", "[CLOSED]"}));
}

TEST_F(CommunicationLoggerTest, ReceivedTextGoesIntoTheLogBeforeTheNextSend)
{
    // Two bytes from two reads share one entry, and the send that follows closes it. The later
    // "!\r\n" starts a new one.
    receive("ok");
    char buffer[4];
    // A read that brings nothing adds nothing.
    EXPECT_EQ(logger->readAvailable(buffer, sizeof(buffer)), 0);
    send("x");
    receive("!\r\n");
    EXPECT_EQ(closeAndRead(),
              (std::vector<std::string>{"[R] - ok", "", "[W] - x", "", "[R] - !<0D><0A>", "", "[CLOSED]"}));
}

TEST_F(CommunicationLoggerTest, FailedReadAddsNothing)
{
    port->setReadErrorAt(1);
    char buffer[8];
    EXPECT_EQ(logger->readAvailable(buffer, sizeof(buffer)), -1);
    EXPECT_EQ(closeAndRead(), std::vector<std::string>{"[CLOSED]"});
}

TEST_F(CommunicationLoggerTest, LongRunOfPrintableBytesGivesLinesOf127Characters)
{
    // 200 characters split into 127 and 73; the "[R] - " prefix is not counted.
    receive(std::string(200, 'a'));
    EXPECT_EQ(closeAndRead(), (std::vector<std::string>{"[R] - " + std::string(127, 'a'), "",
                                                        "[R] - " + std::string(73, 'a'), "", "[CLOSED]"}));
}

TEST_F(CommunicationLoggerTest, ControlBytesFillALineWithAsManyCodesAsStayUnderTheLimit)
{
    receive(std::string(40, '\x01'));
    receive(std::string(73, 'a'));
    receive(std::string(20, '\x02'));
    std::string codes;
    // A code takes four characters and is not split: 31 codes make 124, and one more would make
    // 128, over the limit of 127. The other 9 of the 40 bytes open the next line.
    for (int i = 0; i < 31; ++i)
        codes += "<01>";
    std::string mixed;
    for (int i = 0; i < 9; ++i)
        mixed += "<01>";
    mixed += std::string(73, 'a');
    // 36 + 73 = 109 characters leave room for four more codes.
    for (int i = 0; i < 4; ++i)
        mixed += "<02>";
    std::string rest;
    // Four of the 20 bytes fitted on the line before, which ended at 109 + 16 = 125 characters.
    // The remaining 16 go here.
    for (int i = 0; i < 16; ++i)
        rest += "<02>";
    EXPECT_EQ(closeAndRead(),
              (std::vector<std::string>{"[R] - " + codes, "", "[R] - " + mixed, "", "[R] - " + rest, "", "[CLOSED]"}));
}

TEST_F(CommunicationLoggerTest, AccessPasswordNeverReachesTheLogInClear)
{
    // Four hexadecimal digits in either case and a final dot, sent in one call, are masked. The
    // second list has near misses that stay readable: a letter that is no hex digit, a missing
    // dot, a dot too many, and a dot alone.
    for (const std::string password : {"12AB.", "00ff.", "9C3E."})
        send(password);
    for (const std::string other : {"Smxc.", "12AB", "12AB..", "12AG.", "."})
        send(other);
    const std::vector<std::string> lines = closeAndRead();
    const std::vector<std::string> expected = {
        "[W] - ****.", "", "[W] - ****.", "", "[W] - ****.", "", "[W] - Smxc.", "", "[W] - 12AB", "",
        "[W] - 12AB..", "", "[W] - 12AG.", "", "[W] - .", "", "[CLOSED]"};
    EXPECT_EQ(lines, expected);
    // The device still gets the password itself.
    const Bytes written = port->written();
    // Three passwords of five bytes each make the first 15 bytes.
    EXPECT_EQ(std::string(written.begin(), written.begin() + 15), "12AB.00ff.9C3E.");
    // "12AB" is not searched for, because the near misses put it into the log in clear on purpose.
    EXPECT_EQ(TempDir::readText(path).find("9C3E"), std::string::npos);
    EXPECT_EQ(TempDir::readText(path).find("00ff"), std::string::npos);
}

TEST_F(CommunicationLoggerTest, EveryCloseIsRecordedAndClosesTheWrappedPort)
{
    logger->open();
    EXPECT_TRUE(port->isOpen());
    receive("bye");
    logger->close();
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(port->closeCount(), 1);
    // Opening again adds no line and keeps the earlier ones, so the two closes leave two [CLOSED]
    // lines.
    logger->open();
    EXPECT_EQ(port->openCount(), 2);
    EXPECT_EQ(closeAndRead(), (std::vector<std::string>{"[R] - bye", "", "[CLOSED]", "[CLOSED]"}));
}

TEST_F(CommunicationLoggerTest, OtherOperationsPassThroughUntraced)
{
    logger->setBaudRate(9600);
    EXPECT_EQ(port->getBaudRate(), 9600);
    EXPECT_EQ(logger->getBaudRate(), 9600);
    EXPECT_EQ(logger->getPortName(), "memory");
    // These calls reach the port, as the byte total below shows, yet leave no entry: the log ends
    // up with [CLOSED] alone.
    EXPECT_EQ(logger->sendCString("Man."), 4);
    EXPECT_EQ(logger->sendText("E."), 2);
    EXPECT_EQ(logger->sendWord(0x0102), 2);
    EXPECT_EQ(logger->sendNumber(258, 3), 3);
    EXPECT_EQ(logger->sendChunked("abcdef", 6, 4), 6);
    EXPECT_EQ(port->written().size(), 4u + 2 + 2 + 3 + 6);
    port->feed({'1', '2', '3', '4'});
    char buffer[8];
    EXPECT_EQ(logger->read(buffer, 2), 2);
    EXPECT_EQ(logger->readFully(buffer, 2, 1), 2);
    port->feed({'5'});
    // The four bytes fed first are used up by the two reads, so one byte is left to purge.
    EXPECT_EQ(logger->purge(), 1);
    EXPECT_EQ(port->pendingInput(), 0u);
    EXPECT_FALSE(logger->isOpen());
    EXPECT_EQ(closeAndRead(), std::vector<std::string>{"[CLOSED]"});
}

TEST_F(CommunicationLoggerTest, FailingSendIsLoggedAndItsExceptionPassesThrough)
{
    port->setSendThrows(SerialException::SP_WRITE_ERROR);
    EXPECT_THROW(send("Smxc."), SerialException);
    // The entry is there although the port threw, so the log shows what was attempted, not what
    // got through.
    EXPECT_EQ(closeAndRead(), (std::vector<std::string>{"[W] - Smxc.", "", "[CLOSED]"}));
}

TEST_F(CommunicationLoggerTest, FlushTimerWritesTheLogSoFar)
{
    send("S");
    // The entry is still in memory at this point. The handler is called directly with a hand-made
    // event, so the test needs no running event loop.
    EXPECT_TRUE(fileLines(path).empty());
    wxTimer timer;
    wxTimerEvent tick(timer);
    logger->onFlushTimer(tick);
    EXPECT_EQ(fileLines(path), (std::vector<std::string>{"[W] - S", ""}));
}

TEST(CommunicationLoggerFileTest, ExistingLogIsContinued)
{
    TempDir dir;
    const wxString path = dir.file("traffic.log");
    // Ends with a line break, so the new entry starts on a line of its own.
    TempDir::writeText(path, "[W] - earlier\n\n[CLOSED]\n");
    {
        CommunicationLogger logger(new MemoryPort, path);
        logger.SendString("now", 3);
        logger.close();
    }
    EXPECT_EQ(fileLines(path),
              (std::vector<std::string>{"[W] - earlier", "", "[CLOSED]", "[W] - now", "", "[CLOSED]"}));
}

TEST(CommunicationLoggerFileTest, DestructionWritesEverythingAndDeletesTheWrappedPort)
{
    TempDir dir;
    const wxString path = dir.file("traffic.log");
    bool deleted = false;
    LogCapture log;
    {
        auto* port = new WatchedPort(deleted);
        CommunicationLogger logger(port, path);
        logger.SendString("Smxc.", 5);
        port->feed({'A', 'V', 'R', '3'});
        char buffer[4];
        // Nothing is sent or closed after this read, so the received text is still pending and the
        // destructor has to write it. No [CLOSED] line appears, as close() was not called.
        EXPECT_EQ(logger.readAvailable(buffer, sizeof(buffer)), 4);
    }
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(log.contains("virtual CommunicationLogger::~CommunicationLogger()"));
    EXPECT_EQ(fileLines(path), (std::vector<std::string>{"[W] - Smxc.", "", "[R] - AVR3", ""}));
}

TEST(CommunicationLoggerFileTest, PortWorksWhenTheLogCannotBeWritten)
{
    TempDir dir;
    // The parent folders do not exist, so the file cannot be created; sending and closing must
    // work all the same.
    const wxString path = dir.file("missing/dir/traffic.log");
    auto* port = new MemoryPort;
    {
        CommunicationLogger logger(port, path);
        EXPECT_EQ(logger.SendString("Smxc.", 5), 5);
        EXPECT_EQ(port->written().size(), 5u);
        logger.close();
    }
    EXPECT_FALSE(wxFileExists(path));
}

TEST(CommunicationLoggerFileTest, BytesFromTheHighHalfAreLoggedAsTheirCharacters)
{
    EXPECT_EQ(CommunicationLogger::formatByte(0x0D), "<0D>");
    EXPECT_EQ(CommunicationLogger::formatByte(0x00), "<00>");
    EXPECT_EQ(CommunicationLogger::formatByte(' '), " ");
    // The byte is taken as the character with the same number, U+00E9. The file holds it in UTF-8,
    // so one byte on the wire becomes two in the log.
    EXPECT_EQ(CommunicationLogger::formatByte(0xE9), wxString::FromUTF8("\xC3\xA9"));
    TempDir dir;
    const wxString path = dir.file("traffic.log");
    {
        CommunicationLogger logger(new MemoryPort, path);
        logger.SendString("caf\xE9", 4);
    }
    EXPECT_EQ(fileLines(path), (std::vector<std::string>{"[W] - caf\xC3\xA9", ""}));
}
