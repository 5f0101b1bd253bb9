#include "ecu/ecuclients/EepromReaderClient.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Math.h"
#include "foundation/common/QuorContext.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/eculink/CommunicationClientEventHandler.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/SerialPorts.h"
#include "ecu/eculink/TCPClientHandler.h"
#include "foundation/events/EepromRawDataEvent.h"
#include "foundation/events/GeneralEvent.h"

#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "support/EepromEventRecorder.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/regex.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Bytes = EcuSimulator::Bytes;

const Bytes kAddresses = {0, 15, 30, 45, 60, 75, 90, 105, 120, 135, 150, 165, 180, 195, 210, 225, 240, 255};

using Target = EepromEventRecorder;

class Handler : public CommunicationClientEventHandler
{
public:
    void onClientEvent(int code) override
    {
        if (code == 9)
            ++finishes;
        else if (code == 10)
            ++polls;
        else
            ++others;
    }

    std::atomic<int> finishes{0};
    std::atomic<int> polls{0};
    std::atomic<int> others{0};
};

uint16_t blockCrc(const Bytes& block)
{
    uint16_t crc = 0xFFFF;
    for (uint8_t b : block)
        crc = Math::crc16Update(crc, b);
    return Math::crc16Update(crc, EcuSimulator::kEepromFrameType);
}

bool crcHas(uint16_t crc, uint8_t byte)
{
    return (crc & 0xFF) == byte || (crc >> 8) == byte;
}

// The image with the first byte of each block changed until the block's CRC holds (or, with
// wanted 0, avoids) the escape and end bytes; only the blocks in which is true for.
Bytes imageWithCrcs(uint8_t wanted, const std::vector<uint8_t>& which)
{
    Bytes image(EcuSimulator::kEepromSize);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 7 + 3);
    for (uint8_t address : kAddresses)
    {
        const bool special = std::find(which.begin(), which.end(), address) != which.end();
        for (int tweak = 0; tweak < 65536; ++tweak)
        {
            const uint16_t crc = blockCrc(EcuSimulator::eepromBlock(image, address));
            const bool hasSpecial = crcHas(crc, 0x7D) || crcHas(crc, 0x7E);
            if (special ? crcHas(crc, wanted) && !crcHas(crc, wanted == 0x7D ? 0x7E : 0x7D) : !hasSpecial)
                break;
            image[address * 16u] = static_cast<uint8_t>(tweak);
            image[address * 16u + 1] = static_cast<uint8_t>(tweak >> 8);
        }
    }
    return image;
}

// One download of its own against a fresh simulator in Man mode, for the rows of a table.
struct Download
{
    Download() : link(device) { device.setMode(EcuSimulator::MODE_MAN); }

    // Runs a reader on the real exchange driver until its result came; false when it never did.
    bool run(bool dump = false)
    {
        if (!link.listenTcp())
            return false;
        TCPClientHandler tcp("127.0.0.1", static_cast<unsigned short>(link.tcpPort()));
        EepromReaderClient reader(&events, &owner, &tcp, SerialPorts::getBaudRates(), ECUInfo::Man);
        reader.setDumpEnabled(dump);
        CommunicationController2 exchange(&owner, &reader, &tcp);
        exchange.start(50);
        const bool ended = EventPump::until([this] { return !owner.results.empty(); }, 10000);
        exchange.stop();
        wxLog::FlushActive();
        dumpPath = reader.getDumpPath();
        return ended;
    }

    size_t requestsOf(uint8_t address) const
    {
        const Bytes asked = device.eepromRequests();
        return static_cast<size_t>(std::count(asked.begin(), asked.end(), address));
    }

    EcuSimulator device;
    EcuSimServer link;
    Target owner;
    Handler events;
    wxString dumpPath;
};

class EepromReaderClientTest : public ::testing::Test
{
protected:
    EepromReaderClientTest() : server(ecu) { ecu.setMode(EcuSimulator::MODE_MAN); }

    void SetUp() override
    {
        ASSERT_TRUE(server.listenTcp()) << server.error();
        port = std::make_unique<TCPClientHandler>("127.0.0.1", static_cast<unsigned short>(server.tcpPort()));
    }

    ~EepromReaderClientTest() override
    {
        if (driver)
            driver->stop();
        EventPump::forMs(10);
    }

    void makeClient(ECUInfo::EcuMode mode, wxEvtHandler* eventTarget)
    {
        client = std::make_unique<EepromReaderClient>(&handler, eventTarget, port.get(), SerialPorts::getBaudRates(), mode);
    }

    // Runs the client to its end on the real exchange driver.
    bool run(wxEvtHandler* eventTarget, int ms = 10000)
    {
        if (!client)
            makeClient(ECUInfo::Man, eventTarget);
        driver = std::make_unique<CommunicationController2>(&owner, client.get(), port.get());
        driver->start(50);
        const bool ended = EventPump::until([this] { return !driver->isRunning(); }, ms);
        EventPump::forMs(20);
        wxLog::FlushActive();
        return ended;
    }

    EcuSimulator ecu;
    EcuSimServer server;
    std::unique_ptr<TCPClientHandler> port;
    wxEvtHandler owner;
    Target target;
    Handler handler;
    std::unique_ptr<EepromReaderClient> client;
    std::unique_ptr<CommunicationController2> driver;
};
}

TEST_F(EepromReaderClientTest, EcuInManModeGetsTheFirstBlockCommandAtOnce)
{
    makeClient(ECUInfo::Man, &target);
    EXPECT_EQ(client->getModeSelector(), nullptr);
    EXPECT_EQ(client->getState(), EepromReaderClient::STATE_SEND_COMMAND);
    EXPECT_FALSE(client->isDumpEnabled());

    LogCapture log;
    uint8_t buffer[256] = {};
    int length = 0;
    client->write(buffer, length);
    ASSERT_EQ(length, 4);
    EXPECT_EQ(Bytes(buffer, buffer + 4), (Bytes{'m', 'c', 'R', 0x00}));
    EXPECT_EQ(client->getState(), EepromReaderClient::STATE_WAIT_ANSWER);
    EXPECT_EQ(log.countAtAnyLine("void EepromReaderClient::sendCommand() in line:# mcR\\x00 sent"), 1u);
}

TEST_F(EepromReaderClientTest, GoodBlocksGiveTheWholeImageIn18Commands)
{
    LogCapture log;
    ASSERT_TRUE(run(&target));

    EXPECT_EQ(ecu.eepromRequests(), kAddresses);
    ASSERT_EQ(target.progress.size(), 18u);
    for (size_t i = 0; i < target.progress.size(); ++i)
    {
        EXPECT_EQ(target.progressTexts[i], "EEPROM_DL_PROGRESS");
        EXPECT_EQ(target.senders[i], static_cast<void*>(client.get()));
    }
    EXPECT_NEAR(target.progress.front(), 240 * 100.0 / 4096, 1e-9);
    EXPECT_DOUBLE_EQ(target.progress.back(), 100.0);
    ASSERT_EQ(target.results.size(), 1u);
    EXPECT_EQ(target.results[0], ecu.eepromImage());
    EXPECT_EQ(client->getState(), EepromReaderClient::STATE_FINISHED);
    EXPECT_EQ(handler.finishes, 1);
    EXPECT_GT(handler.polls, 4096);
    EXPECT_EQ(handler.others, 0);
    EXPECT_EQ(log.countAtAnyLine("void EepromReaderClient::waitData() in line:# Addr 0xff CRC OK"), 1u);
    EXPECT_EQ(log.countContaining("CRC error"), 0u);
}

// The link escapes payload, type and CRC; older firmware escaped the payload alone. Both are
// read, also with the escape or end byte in the CRC.
TEST_F(EepromReaderClientTest, BothFramingsAreReadWhateverTheCrcBytesAre)
{
    struct Row
    {
        const char* name;
        EcuSimulator::EepromFraming framing;
        uint8_t crcByte;
    };
    const Row rows[] = {
        {"all escaped, CRC with 0x7E", EcuSimulator::EEPROM_ESCAPE_ALL, 0x7E},
        {"all escaped, CRC with 0x7D", EcuSimulator::EEPROM_ESCAPE_ALL, 0x7D},
        {"raw tail, plain CRCs", EcuSimulator::EEPROM_RAW_TAIL, 0},
        {"raw tail, CRC with 0x7D", EcuSimulator::EEPROM_RAW_TAIL, 0x7D},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Download download;
        EcuSimulator& device = download.device;
        const Bytes image = imageWithCrcs(row.crcByte, row.crcByte ? std::vector<uint8_t>{30, 255} : std::vector<uint8_t>{});
        device.setEepromImage(image);
        device.setEepromFraming(row.framing);
        if (row.crcByte)
        {
            const uint16_t crc = blockCrc(EcuSimulator::eepromBlock(image, 30));
            ASSERT_TRUE(crcHas(crc, row.crcByte));
            const Bytes wire = EcuSimulator::encodeEepromFrame(EcuSimulator::eepromBlock(image, 30), row.framing);
            ASSERT_EQ(std::count(wire.begin(), wire.end(), 0x7E), 1) << "one end byte only";
        }
        ASSERT_TRUE(download.run());
        EXPECT_EQ(device.eepromRequests(), kAddresses) << "no block asked twice";
        EXPECT_EQ(download.owner.results[0], image);
    }
}

TEST_F(EepromReaderClientTest, EscapedEndByteInsideTheBlockDoesNotEndTheFrame)
{
    // Every block of the default image holds 0x7D and 0x7E somewhere.
    Bytes image(EcuSimulator::kEepromSize, 0x7E);
    for (size_t i = 0; i < image.size(); i += 3)
        image[i] = 0x7D;
    ecu.setEepromImage(image);
    ASSERT_TRUE(run(&target));
    EXPECT_EQ(ecu.eepromRequests(), kAddresses);
    ASSERT_EQ(target.results.size(), 1u);
    EXPECT_EQ(target.results[0], image);
}

TEST_F(EepromReaderClientTest, BlockThatFailsFourTimesIsAskedAFifthTimeAndTheDownloadGoesOn)
{
    ecu.corruptEepromCrc(30, 4);
    LogCapture log;
    ASSERT_TRUE(run(&target));
    const Bytes asked = ecu.eepromRequests();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), 30), 5);
    EXPECT_EQ(ecu.eepromRequests().size(), 18u + 4u);
    ASSERT_EQ(target.results.size(), 1u);
    EXPECT_EQ(target.results[0].size(), 4096u);
    EXPECT_EQ(log.countAtAnyLine("void EepromReaderClient::waitData() in line:# Reading address 0x1e again"), 4u);
    EXPECT_EQ(log.countContainingAtAnyLine("void EepromReaderClient::waitData() in line:# CRC error: calculated="), 4u);
}

TEST_F(EepromReaderClientTest, BlockThatFailsFiveTimesEndsTheDownloadWithAnEmptyResult)
{
    ecu.corruptEepromCrc(30, 5);
    ASSERT_TRUE(run(&target));
    EXPECT_EQ(ecu.eepromRequests(), (Bytes{0, 15, 30, 30, 30, 30, 30}));
    EXPECT_EQ(target.progress.size(), 2u);
    ASSERT_EQ(target.results.size(), 1u);
    EXPECT_TRUE(target.results[0].empty());
    EXPECT_EQ(handler.finishes, 1);
}

TEST_F(EepromReaderClientTest, SilentEcuEndsTheDownloadAfter1000EmptyReads)
{
    ecu.silenceEeprom(45);
    LogCapture log;
    ASSERT_TRUE(run(&target));
    EXPECT_EQ(ecu.eepromRequests(), (Bytes{0, 15, 30, 45}));
    ASSERT_EQ(target.results.size(), 1u);
    EXPECT_TRUE(target.results[0].empty());
    EXPECT_EQ(log.countAtAnyLine("virtual void EepromReaderClient::write() in line:# Timeout!!!"), 1u);
    EXPECT_EQ(handler.finishes, 1);
}

TEST_F(EepromReaderClientTest, TheThousandthEmptyReadSinceTheCommandIsTheTimeOut)
{
    makeClient(ECUInfo::Man, &target);
    uint8_t buffer[256];
    int length = 0;
    client->write(buffer, length);
    for (int i = 0; i < 999; ++i)
        client->read(buffer, 0);
    uint8_t byte = 0x11;
    client->read(&byte, 1);
    EXPECT_EQ(client->getState(), EepromReaderClient::STATE_WAIT_ANSWER) << "999 empty reads and a byte";
    client->read(buffer, 0);
    EXPECT_EQ(client->getState(), EepromReaderClient::STATE_TIMEOUT);

    length = 0;
    client->write(buffer, length);
    EXPECT_EQ(length, 0);
    EXPECT_TRUE(client->isFinished());
    EventPump::forMs(10);
    ASSERT_EQ(target.results.size(), 1u);
    EXPECT_TRUE(target.results[0].empty());
}

TEST_F(EepromReaderClientTest, ResultIsTheBytesThatCameCutTo4096)
{
    struct Row
    {
        size_t blockSize;
        double lastProgress;
        size_t resultSize;
    };
    const Row rows[] = {
        {260, 18 * 260 * 100.0 / 4096, 4096},
        {200, 18 * 200 * 100.0 / 4096, 3600},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.blockSize);
        Download download;
        Bytes all;
        download.device.setEepromAnswer([&row, &all](uint8_t address, const Bytes&) {
            Bytes block(row.blockSize);
            for (size_t i = 0; i < block.size(); ++i)
                block[i] = static_cast<uint8_t>(address + i);
            all.insert(all.end(), block.begin(), block.end());
            return EcuSimulator::encodeEepromFrame(block, EcuSimulator::EEPROM_ESCAPE_ALL);
        });
        ASSERT_TRUE(download.run());
        const Target& owner = download.owner;
        ASSERT_EQ(owner.progress.size(), 18u);
        EXPECT_NEAR(owner.progress.back(), row.lastProgress, 1e-9);
        ASSERT_EQ(owner.results[0].size(), row.resultSize);
        EXPECT_EQ(owner.results[0], Bytes(all.begin(), all.begin() + static_cast<long>(row.resultSize)));
    }
}

// Nothing lands past the frame or payload buffers: such an answer counts as a garbled block.
TEST_F(EepromReaderClientTest, AnswersTooLongForTheBuffersFailTheirBlock)
{
    struct Row
    {
        const char* name;
        // The answer to the second command for address 15.
        std::function<Bytes()> answer;
        int badAnswers;
        size_t resultSize;
    };
    const Row rows[] = {
        {"frame of 600 bytes once", [] { Bytes b(599, 0x41); b.push_back(0x7E); return b; }, 1, 4096},
        {"frame of 525 bytes once", [] { Bytes b(524, 0x41); b.push_back(0x7E); return b; }, 1, 4096},
        {"good CRC, 267-byte payload every time",
         [] { return EcuSimulator::encodeEepromFrame(Bytes(267, 0x33), EcuSimulator::EEPROM_ESCAPE_ALL); }, 5, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Download download;
        int bad = 0;
        download.device.setEepromAnswer([&](uint8_t address, const Bytes& block) {
            if (address == 15 && bad < row.badAnswers)
            {
                ++bad;
                return row.answer();
            }
            return EcuSimulator::encodeEepromFrame(block, EcuSimulator::EEPROM_ESCAPE_ALL);
        });
        ASSERT_TRUE(download.run());
        EXPECT_EQ(download.requestsOf(15), static_cast<size_t>(std::min(row.badAnswers + 1, 5)));
        EXPECT_EQ(download.owner.results[0].size(), row.resultSize);
        if (row.resultSize == 4096)
        {
            EXPECT_EQ(download.owner.results[0], download.device.eepromImage());
        }
    }
}

TEST_F(EepromReaderClientTest, WithoutATargetNothingIsPostedAndTheClientStillFinishes)
{
    ASSERT_TRUE(run(nullptr));
    EXPECT_EQ(client->getState(), EepromReaderClient::STATE_FINISHED);
    EXPECT_EQ(handler.finishes, 1);
    EXPECT_EQ(ecu.eepromRequests(), kAddresses);
    EXPECT_TRUE(target.results.empty());
    EXPECT_TRUE(target.progress.empty());
}

TEST_F(EepromReaderClientTest, EcuInAnotherModeIsSwitchedToManFirst)
{
    makeClient(ECUInfo::Megatune, &target);
    EXPECT_NE(client->getModeSelector(), nullptr);
    EXPECT_EQ(client->getState(), EepromReaderClient::STATE_START_MODE_SWITCH);

    // A switch that gives up ends the download as a silent ECU does.
    client->OnTimeout();
    LogCapture log;
    uint8_t buffer[256];
    int length = 0;
    client->write(buffer, length);
    EXPECT_EQ(length, 0);
    wxLog::FlushActive();
    EXPECT_EQ(log.countAtAnyLine("virtual void EepromReaderClient::write() in line:# Timeout!!!"), 1u);
    EXPECT_TRUE(client->isFinished());
    EventPump::forMs(10);
    ASSERT_EQ(target.results.size(), 1u);
    EXPECT_TRUE(target.results[0].empty());
}

TEST_F(EepromReaderClientTest, ReachingManModeStartsTheBlocksWhateverModeWasReported)
{
    makeClient(ECUInfo::Megatune, &target);
    client->OnDeviceModeSelected(ECUInfo::Megatune);
    uint8_t buffer[256];
    int length = 0;
    client->write(buffer, length);
    ASSERT_EQ(length, 4);
    EXPECT_EQ(Bytes(buffer, buffer + 4), (Bytes{'m', 'c', 'R', 0x00}));
}

TEST_F(EepromReaderClientTest, EcuInMegatuneModeIsSwitchedToManAndRead)
{
    ecu.setMode(EcuSimulator::MODE_MEGATUNE);
    ecu.onText("Man.", [](EcuSimulator& device) { device.setMode(EcuSimulator::MODE_MAN); });
    ecu.onText("Smxc.", [](EcuSimulator& device) {
        const std::string banner =
            device.mode() == EcuSimulator::MODE_MAN ? "Yes, menu and comm worx" : "QUOR Tessard k5";
        device.sendBytes(Bytes(banner.begin(), banner.end()));
    });
    makeClient(ECUInfo::Megatune, &target);
    client->m_timeout = 200;
    ASSERT_TRUE(run(&target, 20000));
    const Bytes sent = ecu.receivedBytes();
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 4), (Bytes{'M', 'a', 'n', '.'}));
    EXPECT_EQ(ecu.eepromRequests(), kAddresses);
    ASSERT_EQ(target.results.size(), 1u);
    EXPECT_EQ(target.results[0], ecu.eepromImage());
}

TEST(EepromDumpNameTest, SerialNumberKeepsOnlyFileNameSafeCharacters)
{
    struct Row
    {
        const char* serial;
        const char* prefix;
    };
    const Row rows[] = {
        {"v1.0_k000123", "v1.0_k000123-"},
        {"r2-77", "r2-77-"},
        {"../../etc/passwd", "....etcpasswd-"},
        {"a b:c\\d\r\n", "abcd-"},
        {"", "unknown-"},
        {"/:\n", "unknown-"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(EepromReaderClient::dumpNamePrefix(row.serial), row.prefix) << row.serial;
}

namespace
{
std::vector<std::string> linesOf(const std::string& text, const std::string& end)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at = text.find(end); at != std::string::npos; at = text.find(end, start))
    {
        lines.push_back(text.substr(start, at - start + end.size()));
        start = at + end.size();
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::string expectedLine(const Bytes& image, size_t offset)
{
    std::string line = wxString::Format("%08x: ", static_cast<unsigned>(offset)).ToStdString();
    for (size_t i = 0; i < 16; ++i)
        line += wxString::Format("%02X ", image[offset + i]).ToStdString();
    return line + "\r\n";
}

wxArrayString filesIn(const wxString& dir)
{
    wxArrayString files;
    wxDir::GetAllFiles(dir, &files, "*", wxDIR_FILES);
    return files;
}
}

TEST_F(EepromReaderClientTest, DumpHoldsTheIdentityHeaderAndOneSixtyByteLinePer16Bytes)
{
    if (!QuorContext::getInstance())
        QuorContext::createInstance();
    TempDir dir;
    DirHelper::ensureDir(DirHelper::DIR_ECU, dir.path());

    enum Header
    {
        NO_IDENTITY,
        HEADER,
        // An identity whose comment lines would not fit the 512 bytes a header may take.
        TOO_LONG
    };
    struct Row
    {
        const char* name;
        Header header;
        const char* serial;
        const char* prefix;
        // Bytes per block; 0 for the simulator's own layout.
        size_t blockSize;
    };
    const Row rows[] = {
        {"registered identity", HEADER, "v1.0_k00/0123:", "v1.0_k000123-", 0},
        {"no identity", NO_IDENTITY, "", "unknown-", 0},
        {"identity too long for a header", TOO_LONG, "v1.0_k000124", "v1.0_k000124-", 0},
        // Lines run on across the blocks and stop at the image's end.
        {"blocks of 250 bytes", NO_IDENTITY, "", "unknown-", 250},
    };
    FirmwareInfo info;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        info.setSerialNumber(row.serial);
        info.setVersionString("1.1.87");
        info.setSignature(row.header == TOO_LONG ? wxString(600, 'x') : wxString("K5 Tessard\r\nBlockSize=1"));
        QuorContext::getInstance()->setObject("FirmwareInfo", row.header == NO_IDENTITY ? nullptr : &info);

        Download download;
        if (row.blockSize)
        {
            download.device.setEepromAnswer([&row](uint8_t address, const Bytes&) {
                Bytes block(row.blockSize);
                for (size_t i = 0; i < block.size(); ++i)
                    block[i] = static_cast<uint8_t>(address * 3 + i);
                return EcuSimulator::encodeEepromFrame(block, EcuSimulator::EEPROM_ESCAPE_ALL);
            });
        }
        LogCapture log;
        ASSERT_TRUE(download.run(true));
        ASSERT_EQ(download.owner.results[0].size(), 4096u);

        const wxString path = download.dumpPath;
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(filesIn(dir.path()).size(), 1u);
        const wxString name = path.AfterLast('/');
        wxRegEx pattern(wxString("^") + row.prefix + "[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}\\.[0-9]{2}\\.[0-9]{2}\\.raweeprom$",
                        wxRE_EXTENDED);
        EXPECT_TRUE(pattern.Matches(name)) << name;

        const std::string text = TempDir::readText(path);
        const size_t dumpStart = text.find("00000000: ");
        ASSERT_NE(dumpStart, std::string::npos);
        const std::string header = text.substr(0, dumpStart);
        EXPECT_EQ(log.countContaining("Header written"), row.header == HEADER ? 1u : 0u);
        if (row.header == HEADER)
        {
            EXPECT_EQ(log.countAtAnyLine("void EepromReaderClient::writeToFile() in line:# Header written"), 1u);
            EXPECT_EQ(header.rfind("# CurrentTime: ", 0), 0u);
            EXPECT_NE(header.find("# Creator: QuorTune 0.20.46 (2011.05.27)\n"), std::string::npos);
            EXPECT_NE(header.find("# SerialNumber: v1.0_k00/0123:\n"), std::string::npos);
            EXPECT_NE(header.find("# Signature: K5 TessardBlockSize=1\n"), std::string::npos);
            EXPECT_EQ(header.find('\r'), std::string::npos);
            EXPECT_LE(header.size(), 512u);
        }
        else
        {
            EXPECT_TRUE(header.empty());
        }
        EXPECT_EQ(log.countContaining("too long, left out"), row.header == TOO_LONG ? 1u : 0u);

        const std::vector<std::string> lines = linesOf(text.substr(dumpStart), "\r\n");
        ASSERT_EQ(lines.size(), 256u);
        const Bytes& image = download.owner.results[0];
        for (size_t i = 0; i < lines.size(); ++i)
        {
            ASSERT_EQ(lines[i].size(), 60u) << i;
            EXPECT_EQ(lines[i], expectedLine(image, i * 16)) << i;
        }
        wxRemoveFile(path);
    }
    QuorContext::getInstance()->setObject("FirmwareInfo", nullptr);
}

TEST_F(EepromReaderClientTest, DumpThatCannotBeCreatedIsTriedAgainAtTheNextGoodBlock)
{
    if (!QuorContext::getInstance())
        QuorContext::createInstance();
    QuorContext::getInstance()->setObject("FirmwareInfo", nullptr);
    TempDir dir;
    const wxString folder = dir.file("ecu");
    ASSERT_TRUE(wxMkdir(folder));
    DirHelper::ensureDir(DirHelper::DIR_ECU, folder);
    // A plain file where the folder should be: nothing can be created in it.
    ASSERT_TRUE(wxRmdir(folder));
    TempDir::writeText(folder, "in the way");

    Download download;
    download.device.setEepromAnswer([&folder](uint8_t address, const Bytes& block) {
        if (address == 45)
        {
            wxRemoveFile(folder);
            wxMkdir(folder);
        }
        return EcuSimulator::encodeEepromFrame(block, EcuSimulator::EEPROM_ESCAPE_ALL);
    });
    LogCapture log;
    ASSERT_TRUE(download.run(true));
    ASSERT_EQ(download.owner.results[0].size(), 4096u);
    // The folder helper logs its own failure beside each of these.
    EXPECT_EQ(log.countContaining("cannot create " + folder), 3u) << "blocks 0, 15 and 30";

    ASSERT_FALSE(download.dumpPath.empty());
    EXPECT_EQ(download.dumpPath.BeforeLast('/'), folder);
    const std::vector<std::string> lines = linesOf(TempDir::readText(download.dumpPath), "\r\n");
    // The lines of the first three blocks are lost; the rest keep their image offsets.
    ASSERT_EQ(lines.size(), 256u - 3 * 15);
    const Bytes& image = download.owner.results[0];
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], expectedLine(image, 720 + i * 16)) << i;
}
