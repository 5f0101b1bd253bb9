#include "ecu/device/EepromCfgSaverK5.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/FirmwareInfo.h"
#include "ecu/device/EepromDownloadController.h"
#include "ecu/eculink/CommunicationBase.h"
#include "ecu/eculink/CommunicationController2.h"
#include "ecu/eculink/SerialHelper.h"

#include "EepromTestSupport.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "support/EventPump.h"
#include "support/RecordingSaverListener.h"
#include "support/RecordingUserLogWindow.h"
#include "support/SettingsDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Bytes = EcuSimulator::Bytes;
using EepromTestSupport::FakeTuneController;
using EepromTestSupport::patternImage;
using RecordingListener = RecordingSaverListener;

// Two variables that fill the EEPROM's first and last bytes, and one that runs past its end.
const wxString kHeader = wxString(TestPaths::dataDir()) + "/parsers/eepromcfg/config.h";
const wxString kMap = wxString(TestPaths::dataDir()) + "/parsers/eepromcfg/firmware.map";

// The process-wide ECU port is made once from the settings, so one simulator on one
// pseudo-terminal serves every test of this program.
class EepromCfgSaverK5Test : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (QuorContext::getInstance() == nullptr)
            QuorContext::createInstance();
        s_settings = new SettingsDir();
        s_ecu = new EcuSimulator();
        s_server = new EcuSimServer(*s_ecu);
        ASSERT_TRUE(s_server->openPty()) << s_server->error();
        SettingsDir::writeFile(0, "port=" + s_server->ptyPath() + "\nbaudrate=19200\nenabled=1\n");
        ASSERT_NE(SerialHelper::getECUComm(), nullptr);
    }

    static void TearDownTestSuite()
    {
        SerialHelper::getECUComm()->close();
        delete s_server;
        delete s_ecu;
        delete s_settings;
    }

    void SetUp() override
    {
        s_ecu->setMode(EcuSimulator::MODE_MAN);
        s_ecu->setEepromImage(patternImage());
        s_ecu->setEepromAnswer(nullptr);
        wxArrayString old;
        wxDir::GetAllFiles(DirHelper::getDir(1, true), &old, "*.quorcfg2");
        for (const wxString& file : old)
            wxRemoveFile(file);
        UserLog::setWindow(&m_userLog, 5);
        m_firmware.setVersionString("1.1.90");
        m_firmware.setSerialNumber("v2_77");
        m_firmware.setCompilationTime("Mar  3 2012 14:05:09");
        m_firmware.setSignature("QUOR K5 1.1.90");
        m_firmware.setFirmwareCompileOptions("0000002A");
        QuorContextHelper::setObject("FirmwareInfo", &m_firmware);
    }

    void TearDown() override
    {
        s_ecu->setEepromAnswer(nullptr);
        QuorContextHelper::setObject("FirmwareInfo", nullptr);
        UserLog::clearWindow();
    }

    // Starts a save as the program does and waits for its end; the files written.
    wxArrayString save(EepromCfgSaverK5& saver, int ms = 30000)
    {
        saver.parseHeader(kHeader, "");
        saver.parseMap(kMap);
        saver.start(true, &m_listener);
        EXPECT_TRUE(EventPump::until([&] { return m_listener.ended > 0; }, ms));
        wxArrayString files;
        wxDir::GetAllFiles(DirHelper::getDir(1), &files, "*.quorcfg2");
        return files;
    }

    bool userLogHas(int kind, const wxString& text) const
    {
        for (const auto& line : m_userLog.m_lines)
            if (line.first == kind && line.second.StartsWith(text))
                return true;
        return false;
    }

    static SettingsDir* s_settings;
    static EcuSimulator* s_ecu;
    static EcuSimServer* s_server;

    RecordingUserLogWindow m_userLog;
    RecordingListener m_listener;
    FakeTuneController m_tune;
    FirmwareInfo m_firmware;
};

SettingsDir* EepromCfgSaverK5Test::s_settings = nullptr;
EcuSimulator* EepromCfgSaverK5Test::s_ecu = nullptr;
EcuSimServer* EepromCfgSaverK5Test::s_server = nullptr;
} // namespace

TEST_F(EepromCfgSaverK5Test, FullDownloadWritesTheConfigWithTheFirmwareIdentity)
{
    EepromCfgSaverK5 saver(&m_tune);
    EXPECT_EQ(saver.getSourceName(), "ECU");
    // Values are written with at least two digits, so 0x0007 reads 07.
    const wxArrayString files = save(saver);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(wxFileName(files[0]).GetFullName().Matches("eepromcfg_????.??.??_??.??.??.quorcfg2"));
    EXPECT_EQ(saver.getLoadedCount(), 4096);
    EXPECT_EQ(saver.getImage(), patternImage());

    const std::string text = TempDir::readText(files[0]);
    EXPECT_EQ(text.rfind("# CurrentTime: ", 0), 0u) << text;
    EXPECT_NE(text.find("\n# ConfigVersion: 2.0\n# Version: 1.1.90\n# SerialNumber: v2_77\n"
                        "# CompilationTime: Mar  3 2012 14:05:09\n# Signature: QUOR K5 1.1.90\n"
                        "# CompileOptions: 0000002A\n\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("rpm=07\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("mode=0e\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("steps=15,1c,23\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("last=108\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("beyond"), std::string::npos) << text;

    EXPECT_EQ(m_listener.shown, 1);
    EXPECT_EQ(m_listener.ended, 1);
    EXPECT_EQ(m_listener.progress.size(), 18u);
    EXPECT_EQ(m_listener.progress.back(), 100);
    EXPECT_EQ(m_listener.messages,
              (std::vector<wxString>{"Information: Config has been saved. See log for details\n" + files[0]}));
    EXPECT_TRUE(userLogHas(4, "Config has been saved to: " + files[0]));
    EXPECT_EQ(m_tune.calls, (std::vector<bool>{false, true}));
}

TEST_F(EepromCfgSaverK5Test, TheDeviceControllerIsStoppedForTheDownloadAndStartedAfterIt)
{
    // The ECU holds its answer to the last block until the test has looked.
    std::atomic<bool> release{false};
    s_ecu->setEepromAnswer([&release](uint8_t address, const Bytes& block) {
        while (address == 255 && !release)
            wxMilliSleep(5);
        return EcuSimulator::encodeEepromFrame(block, EcuSimulator::EEPROM_ESCAPE_ALL);
    });
    EepromCfgSaverK5 saver(&m_tune);
    saver.parseHeader(kHeader, "");
    saver.parseMap(kMap);
    saver.start(true, &m_listener);
    EXPECT_EQ(m_tune.calls, (std::vector<bool>{false}));
    ASSERT_NE(saver.getDownloadController(), nullptr);
    ASSERT_TRUE(EventPump::until([&] { return m_listener.progress.size() == 17; }));
    EXPECT_EQ(m_tune.calls, (std::vector<bool>{false}));
    EXPECT_EQ(m_listener.ended, 0);
    release = true;
    ASSERT_TRUE(EventPump::until([&] { return m_listener.ended == 1; }));
    EXPECT_EQ(m_tune.calls, (std::vector<bool>{false, true}));
}

TEST_F(EepromCfgSaverK5Test, FailedDownloadsSaveNothing)
{
    const struct
    {
        const char* name;
        EcuSimulator::EepromAnswer answer;
    } cases[] = {
        {"crc", [](uint8_t address, const Bytes& block) {
             return EcuSimulator::encodeEepromFrame(block, EcuSimulator::EEPROM_ESCAPE_ALL, address == 120);
         }},
        {"silent", [](uint8_t address, const Bytes& block) {
             return address == 60 ? Bytes() : EcuSimulator::encodeEepromFrame(block, EcuSimulator::EEPROM_ESCAPE_ALL);
         }},
    };
    for (const auto& c : cases)
    {
        s_ecu->setEepromAnswer(c.answer);
        m_listener = RecordingListener();
        m_userLog.m_lines.clear();
        m_tune.calls.clear();
        EepromCfgSaverK5 saver(&m_tune);
        EXPECT_TRUE(save(saver).empty()) << c.name;
        EXPECT_EQ(saver.getLoadedCount(), 0) << c.name;
        EXPECT_EQ(m_listener.messages, (std::vector<wxString>{"Error: Config has NOT been saved."})) << c.name;
        EXPECT_TRUE(userLogHas(2, "Could not save config")) << c.name;
        EXPECT_EQ(m_listener.ended, 1) << c.name;
        EXPECT_EQ(m_tune.calls, (std::vector<bool>{false, true})) << c.name;
    }
}

TEST_F(EepromCfgSaverK5Test, SavingAgainRunsANewDownload)
{
    EepromCfgSaverK5 saver(&m_tune);
    ASSERT_EQ(save(saver).size(), 1u);
    Bytes changed = patternImage();
    changed[2] = 0x5A;
    s_ecu->setEepromImage(changed);
    m_listener = RecordingListener();
    saver.start(false, &m_listener);
    ASSERT_TRUE(EventPump::until([&] { return !m_listener.messages.empty(); }, 30000));
    EXPECT_EQ(saver.getImage(), changed);
    EXPECT_EQ(m_listener.shown, 0);
    EXPECT_TRUE(m_listener.progress.empty());
    EXPECT_EQ(m_tune.calls, (std::vector<bool>{false, true, false, true}));
}
