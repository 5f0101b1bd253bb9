/*
 * Runs FirmwareConfigManager through uploads, filtered uploads and verifications against a
 * FakeDevice. Commands go from the manager to tryRequest, and the acknowledgements and page data
 * come back as queued input events, so an operation advances only while the event loop turns;
 * finish turns it until the manager is idle. The device map holds the bytes written, and the
 * mirror holds what the program knows of the ECU. A page read copies the first into the second
 * before the manager gives its verdict. Message boxes are caught by a ModalRecorder, which has to
 * be created before the operation starts.
 */
#include "tools/configtransfer/FirmwareConfigManager.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/ObserverBase.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/SymbolTable.h"
#include "tools/configtransfer/FirmwareConfigCreator.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/MTConfigHelper.h"
#include "ecu/device/QuorDeviceControllerBase.h"
#include "ecu/ecuclients/Megatune.h"
#include "ecu/ecuclients/MegatuneConfig.h"
#include "ecu/eculink/BurnCommand.h"
#include "ecu/eculink/CommunicationEvent.h"
#include "ecu/eculink/InputEvent.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "ecu/eculink/ReadAllPageCommand.h"
#include "ecu/eculink/StringCommand.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/WritePageCommand.h"
#include "shell/gui/QuorMsgListCtrl.h"
#include "application/mainwindow/MainFrame.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include "support/CanvasDialogSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/StoredEcuPort.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/statusbr.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The progress window draws with the program's theme.
::testing::Environment* const kTheme = ::testing::AddGlobalTestEnvironment(new CanvasDialogSupport::DefaultTheme);

// The scalars sit on page 5 at their index; the tables on page 9.
constexpr int kScalarPage = 5;

// The index is the setting's offset on page 5. The count may go beyond 256: with 270 the last name
// is k269, at an offset that no longer fits one byte.
std::vector<std::string> settingNames(int count)
{
    std::vector<std::string> names = {"prohibit_config", "prohibit_h", "prohibit_l"};
    char buffer[16];
    for (int i = 3; i < count; ++i)
    {
        std::snprintf(buffer, sizeof buffer, "k%03d", i);
        names.push_back(buffer);
    }
    return names;
}

// Table z lies on page 0, which is never uploaded. It gives the image bytes there, so a test can
// tell pages left out on purpose from pages that had no data.
const char* kIni = "[MegaTune]\n"
                   "[Constants]\n"
                   "page = 9\n"
                   "s = array, U08, 100, [4x3], \"\", 1, 0, 0, 255, 0\n"
                   "w = array, U08, 200, [2x1], \"\", 1, 0, 0, 255, 0\n"
                   "page = 0\n"
                   "z = array, U08, 50, [2x1], \"\", 1, 0, 0, 255, 0\n";

const char* kRules = R"(<?xml version="1.0" encoding="UTF-8"?>
<ConfigCriteria><Validate></Validate></ConfigCriteria>)";

// Only the low byte is written, so setting 266 holds 0A, the same value as setting 10.
std::string hex(int value)
{
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%02X", value & 0xFF);
    return buffer;
}

// The device's side: takes the commands as the run-time client would (refusing what it
// refuses), keeps the bytes written, acknowledges on the event loop and answers a page read
// by filling the mirror and ending the read.
class FakeDevice : public QuorDeviceControllerBase
{
public:
    explicit FakeDevice(STDataModelSerial& mirror) : m_mirror(mirror) {}

    void startDevice(int) override {}
    void stopDevice(bool) override {}
    void restartDetection() override {}
    bool isConnected() const override { return connected; }
    void changeBaudRate(size_t) override {}
    // Both entry points share one path, so a command is recorded alike whichever the caller uses.
    // request has no result and cannot pass on a refusal.
    void request(QuorCommand* command) override { tryRequest(command); }
    bool tryRequest(QuorCommand* command) override
    {
        // The fake owns the command from here on every path, refusals included, so a caller must
        // not touch it after the call.
        std::unique_ptr<QuorCommand> owned(command);
        // A held command is accepted but not acknowledged, which leaves the manager waiting as it
        // would for a silent ECU. While answering is false, holds is not called at all, so a
        // counter kept inside it does not move.
        if (!answering || (holds && holds(*command)))
        {
            kinds.push_back("held");
            return true;
        }
        if (auto* write = dynamic_cast<WritePageCommand*>(command))
        {
            // An offset above 255 is refused before it is recorded: it raises refused and does not
            // appear in writes.
            if (write->offset > 0xFF)
            {
                ++refused;
                return false;
            }
            // Recorded before the filter decides the byte's fate, so writes counts what was
            // requested, not what was kept. A byte lost once and then sent again appears twice.
            writes.push_back({write->page, write->offset});
            int value = write->value;
            // -1 marks a lost byte. It does not reach the device map, yet the acknowledgement
            // below still goes out, so the loss can be noticed only by reading back.
            if (filter && !filter(write->page, write->offset, value))
                value = -1;
            if (value >= 0)
                device[{write->page, write->offset}] = static_cast<uint8_t>(value);
            ack();
            kinds.push_back("write");
            return true;
        }
        if (dynamic_cast<BurnCommand*>(command))
        {
            // A refused burn is recorded too, so count("burn") tells how often a burn was tried.
            kinds.push_back("burn");
            if (refuseBurn)
                return false;
            ack();
            return true;
        }
        if (auto* text = dynamic_cast<StringCommand*>(command))
        {
            // The command's own text serves as its kind, which keeps its place among writes and
            // reads visible in one list. stores repeats it with the pause, for tests that look at
            // store commands alone.
            kinds.push_back(std::string(text->stringCmd.utf8_str()));
            stores.push_back({std::string(text->stringCmd.utf8_str()), text->sleepAfterWrite});
            if (text->sendAck)
                ack();
            return true;
        }
        if (dynamic_cast<ReadAllPageCommand*>(command))
        {
            kinds.push_back("read");
            if (!readable)
                return false;
            // Only bytes that were written to the device are copied; other addresses keep whatever
            // the mirror held. The copy is done at once, before any of the packets queued below is
            // handled.
            for (const auto& entry : device)
                m_mirror.setByte(entry.second, entry.first.first, entry.first.second, STDataModelBase::ECU);
            if (liveFrameDuringRead)
                post(7, {1, 2, 3});
            // Packets arrive in the order posted. Type 5 carries page data; of the two packets of
            // type 146, the one with 2 announces a read that has begun and the one with 3 ends it.
            post(5, {0});
            post(146, {2});
            post(146, {3});
            return true;
        }
        // A command of any other kind is refused and leaves no entry in kinds.
        return false;
    }

    void setDevice(int kind, const wxString& serial)
    {
        FirmwareInfo info;
        info.setVersionString("1.2.3");
        info.setSerialNumber(serial);
        // The kind is set after the serial number, so that the one asked for here stands whatever
        // the strings before it suggest.
        info.setDevice(kind);
        m_deviceInfo.firmwareInfo = info;
        m_deviceInfo.deviceType = kind;
    }
    FirmwareInfo& info() { return m_deviceInfo.firmwareInfo; }
    // Changes the device type alone and leaves the kind inside firmwareInfo as it was, which is
    // enough to make the manager say that no ECU is detected.
    void setKind(int kind) { m_deviceInfo.deviceType = kind; }

    void post(int type, const std::vector<uint8_t>& payload)
    {
        InputEvent event;
        // The length travels in one byte, so a payload may have at most 255 bytes. An empty one is
        // passed as a null pointer with length 0.
        event.setPacket(VORUPacket(0, static_cast<uint8_t>(type), static_cast<uint8_t>(payload.size()),
                                   payload.empty() ? nullptr : payload.data()));
        // QueueEvent takes ownership of the clone and delivers it from the event loop. A command
        // is therefore never answered inside tryRequest, and the manager has finished its own step
        // before the reply arrives.
        QueueEvent(event.Clone());
    }
    void ack() { post(1, {}); }
    int count(const std::string& kind) const
    {
        int n = 0;
        for (const std::string& k : kinds)
            n += k == kind;
        return n;
    }

    bool connected = true;
    bool answering = true;
    // Whether the command is held, as answering false holds every one.
    std::function<bool(const QuorCommand& command)> holds;
    bool readable = true;
    bool refuseBurn = false;
    bool liveFrameDuringRead = false;
    // Answers false to lose the byte; may change the value.
    std::function<bool(int page, int offset, int& value)> filter;
    std::map<std::pair<int, int>, uint8_t> device;
    std::vector<std::pair<int, int>> writes;
    std::vector<std::pair<std::string, int>> stores;
    std::vector<std::string> kinds;
    int refused = 0;

private:
    STDataModelSerial& m_mirror;
};

class DebugSink : public ObserverBase
{
public:
    // The using declaration below keeps the base class's other overloads visible, which this
    // override would otherwise hide.
    void notify(const wxString& text) override { texts.push_back(text); }
    using ObserverBase::notify;
    std::vector<wxString> texts;
};

// What a later handler of the controller (the program's input path) still sees.
struct InputSeen
{
    std::vector<int> types;
    void OnInput(InputEvent& event)
    {
        types.push_back(event.getPacket().getType());
        // Skip leaves the event open to further handlers, so recording it here does not change who
        // else receives it.
        event.Skip();
    }
    int count(int type) const
    {
        int n = 0;
        for (int t : types)
            n += t == type;
        return n;
    }
};

class FirmwareConfigManagerTest : public ::testing::Test
{
protected:
    // The number of settings is a parameter so that WidePageTest can run the same fixture with
    // offsets beyond 255.
    explicit FirmwareConfigManagerTest(int settings = 230) : m_settings(settings) {}

    void SetUp() override
    {
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(m_root.path());
        ConfigBase::registerConfigFiles();
        std::string header = "struct config_t {\n";
        for (const std::string& name : settingNames(m_settings))
            header += "    uint8_t " + name + ";\n";
        header += "};\n";
        write(DirHelper::getDir(DirHelper::DIR_FW_DESC, true) + "firmware_1.2.3/global.h", header);
        write(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "quorTune-k5-1.2.3.ini", kIni);
        write(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "ConfigCriteria.xml", kRules);
        // The order counts from here on: the header is already on disk and the description exists
        // before the header is parsed, and only then can the mirror be built from the symbols.
        MTConfigData::createGlobal();
        FirmwareInfo ecu;
        ecu.setVersionString("1.2.3");
        ecu.setSerialNumber("v1.2_0042");
        // The mirror reads its values by the connected firmware's symbols, as in the program.
        MTConfigHelper::parseFirmwareHeader(ecu);
        m_mirror = std::make_unique<STDataModelSerial>(MTConfigData::getGlobal()->getSymbolMgr().getSymbols(), nullptr);
        m_device = std::make_unique<FakeDevice>(*m_mirror);
        m_device->setDevice(1, "v1.2_0042");
        // Written before the frame is created, so that settings the frame reads at its start come
        // from this file.
        write(getConfigFilePath(0), withStoredEcuPort(""));
        BitmapCanvasParentBase::initDefaultTheme();
        m_frame = new MainFrame("test", wxDefaultPosition, wxSize(300, 200), wxStringToStringHashMap());
        m_frame->Bind(wxEVT_CONFIG_VERIFY_FINISHED, [this](wxCommandEvent& event) {
            ++m_verifyFinished;
            event.Skip();
        });
        m_manager = std::make_unique<FirmwareConfigManager>(m_frame, m_device.get(), m_mirror.get(), &m_sink, nullptr);
        m_frame->setConfigManager(m_manager.get());
        m_device->Bind(wxEVT_INPUT, &InputSeen::OnInput, &m_seen);
    }

    void TearDown() override
    {
        // The manager was given plain pointers to the frame, the device and the mirror, so it is
        // released before any of them.
        m_manager.reset();
        m_frame->Destroy();
        for (wxWindow* w : wxTopLevelWindows)
            if (w->GetName() == "Quor Messages" && !wxPendingDelete.Member(w))
                w->Destroy();
        wxYield();
        // m_seen is declared after m_device and is therefore destroyed first. The binding is
        // removed while both exist, so the device cannot call a handler that is gone.
        m_device->Unbind(wxEVT_INPUT, &InputSeen::OnInput, &m_seen);
        MTConfigData::destroyGlobal();
        ConfigBase::destroyConfigFiles();
    }

    static void write(const wxString& path, const std::string& text)
    {
        wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        TempDir::writeText(path, text);
    }

    // Every setting i holds i (its low byte); tables s and w.
    wxString configFile(const std::string& serial = "v1.2_0042", const std::string& name = "upload.quorcfg",
                        bool tables = true)
    {
        std::string text = "#Version:1.2.3\n#SerialNumber:" + serial + "\n";
        const auto names = settingNames(m_settings);
        // Setting 0 gets 0x7F in place of its index, which makes this an ordinary file and not an
        // iButton one.
        for (size_t i = 0; i < names.size(); ++i)
            text += names[i] + "=" + hex(i == 0 ? 0x7F : static_cast<int>(i)) + "\n";
        if (tables)
            text += "s[0]=01 02 03 04\ns[1]=05 06 07 08\ns[2]=09 0A 0B 0C\nw[0]=AA BB\nz[0]=C1 C2\n";
        const wxString path = m_root.file(name);
        TempDir::writeText(path, text);
        return path;
    }

    // Runs the event loop until the operation has ended.
    bool finish(int ms = 5000)
    {
        // False means that the time ran out with the operation still going, so callers assert the
        // result before they look at boxes or counts.
        return EventPump::until([this] { return m_manager->getMode() == FirmwareConfigManager::MODE_IDLE; }, ms);
    }

    // The mirror takes the bytes the creator's image holds, so nothing differs.
    void mirrorTheFile(const wxString& path)
    {
        // The upload is run for its by-product, the creator's image; its boxes are recorded here
        // and do not reach the caller's recorder.
        ModalRecorder boxes;
        m_manager->uploadConfigFile(path, 0, 0);
        ASSERT_TRUE(finish());
        STDataModelSerial& image = m_manager->getCreator().getImage();
        // Page 0 is left out because uploads never write it. Only offsets the file has changed are
        // copied, so the rest of the mirror stays as it was.
        for (int page = 1; page < image.getPageCount(); ++page)
            for (int offset = 0; offset < image.getPageSize(page); ++offset)
                if (image.isOffsetChanged(page, offset))
                    m_mirror->setByte(image.getRawData(page, offset), page, offset, STDataModelBase::ECU);
        // The traces of this upload are removed so that a test counts only its own commands and
        // events. The device map is kept, and a later page read still delivers these bytes.
        m_device->kinds.clear();
        m_device->writes.clear();
        m_device->stores.clear();
        m_seen.types.clear();
    }

    bool logged(const wxString& part) const { return m_log.countContaining(part) > 0; }

    // Gives the same settings, tables and rules under the Orbel names and turns the device into
    // kind 2 with a serial number to match. It has to run before the upload and before configFile
    // is given an Orbel serial number to compare with.
    void orbelFiles()
    {
        std::string header = "struct config_t {\n";
        for (const std::string& name : settingNames(m_settings))
            header += "    uint8_t " + name + ";\n";
        write(DirHelper::getDir(DirHelper::DIR_FW_DESC, true) + "orbel_1.2.3/global.h", header + "};\n");
        write(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "quorTune-orbel-1.2.3.ini", kIni);
        write(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "Orbel-ConfigCriteria.xml", kRules);
        m_device->setDevice(2, "r1.2_0042");
    }

    static std::vector<wxString> titles(const ModalRecorder& boxes)
    {
        std::vector<wxString> out;
        for (const auto& shown : boxes.shown)
            out.push_back(shown.caption);
        return out;
    }

    int m_settings;
    TempDir m_root;
    // Declared before m_device, which keeps a reference to it. Members are destroyed in reverse
    // order, so the mirror outlives the device.
    std::unique_ptr<STDataModelSerial> m_mirror;
    std::unique_ptr<FakeDevice> m_device;
    DebugSink m_sink;
    InputSeen m_seen;
    MainFrame* m_frame = nullptr;
    int m_verifyFinished = 0;
    std::unique_ptr<FirmwareConfigManager> m_manager;
    LogCapture m_log;
};

// ---------------------------------------------------------------- store step and list

struct StoreCase
{
    // The ECU's active table: 0 for table A, 1 for table B and -1 when it is unknown.
    int current;
    // The table to store into: 0 for A, 1 for B and 2 for both.
    int target;
    std::vector<std::string> stores;
    // 'F' file bytes, 'L' listed bytes, '0' no pause, for each store command.
    std::string waits;
    // True when bytes the mirror already holds are left out. That is right where the working
    // memory already has the active table's content; a file meant for the other table is written
    // whole.
    bool differencesOnly;
    // The command sent after the verdict, which loads the table that was active before the upload;
    // null where no such load is needed.
    const char* pending;
    const char* log;
};

class StoreStepTest : public FirmwareConfigManagerTest, public ::testing::WithParamInterface<StoreCase>
{
};

TEST_P(StoreStepTest, WritesAndStoresAsTheTablesAsk)
{
    const StoreCase& c = GetParam();
    const wxString path = configFile();
    // One byte already on the device: only an upload into the active table skips it.
    m_mirror->setByte(10, kScalarPage, 10, STDataModelBase::ECU);
    ModalRecorder boxes;
    m_manager->uploadConfigFile(path, c.current, c.target);
    ASSERT_TRUE(finish());

    const int fileBytes = m_manager->getConfigByteCount();
    const int listed = static_cast<int>(m_manager->getUploadList().size());
    // One byte was put into the mirror beforehand, so a list of differences is one shorter than
    // the file, while a complete list has the same length.
    EXPECT_EQ(listed, fileBytes - (c.differencesOnly ? 1 : 0));
    EXPECT_EQ(static_cast<int>(m_device->writes.size()), listed);
    ASSERT_EQ(m_device->stores.size(), c.waits.size() + (c.pending ? 1 : 0));
    for (size_t i = 0; i < c.stores.size(); ++i)
    {
        EXPECT_EQ(m_device->stores[i].first, c.stores[i]);
        // The pause is 10 for each byte: with 40 listed bytes an 'L' expects 400. Whether file
        // bytes or listed bytes count depends on the case.
        const int expected = c.waits[i] == 'F' ? 10 * fileBytes : c.waits[i] == 'L' ? 10 * listed : 0;
        EXPECT_EQ(m_device->stores[i].second, expected) << i;
    }
    EXPECT_EQ(m_manager->getBurnSteps(), static_cast<int>(c.stores.size()));
    // The progress total covers the writes and the store commands. The load after the verdict is
    // not part of it.
    EXPECT_EQ(m_manager->getTotalSteps(), listed + static_cast<int>(c.stores.size()));
    // The verdict, then the pending command and one more page read outside the operation.
    EXPECT_EQ(titles(boxes).back(), "Verify config");
    EXPECT_EQ(boxes.shown.back().message, "Verify config was successful!");
    if (c.pending)
    {
        EXPECT_EQ(m_device->stores.back().first, c.pending);
        EXPECT_EQ(m_device->kinds.back(), "read");
        EXPECT_EQ(m_device->count("read"), 2);
    }
    else
    {
        EXPECT_EQ(m_device->count("read"), 1);
    }
    if (c.log)
    {
        EXPECT_TRUE(logged(c.log));
    }
    // Page bytes went on to the program, acknowledgements did not (the pending command's
    // comes after the operation).
    EXPECT_EQ(m_seen.count(1), c.pending ? 1 : 0);
    EXPECT_GE(m_seen.count(5), 1);
}

// With B active and A as target, {1, 0}, the whole file is written, S0 stores it into A and L1
// then loads B again. For both tables the active one is stored first, so {1, 2} gives S1 before
// S0, and the pause belongs to the first store only. Combinations that name no valid pair still
// write their bytes, send no store command and log the reason.
INSTANTIATE_TEST_SUITE_P(
    K5, StoreStepTest,
    ::testing::Values(StoreCase{-1, 2, {"ManmcS0mbye", "ManmcS1mbye"}, "L0", true, nullptr, nullptr},
                      StoreCase{0, 2, {"ManmcS0mbye", "ManmcS1mbye"}, "L0", true, nullptr, nullptr},
                      StoreCase{1, 2, {"ManmcS1mbye", "ManmcS0mbye"}, "L0", true, nullptr, nullptr},
                      StoreCase{0, 0, {"ManmcS0mbye"}, "0", true, nullptr, nullptr},
                      StoreCase{1, 0, {"ManmcS0mbye"}, "F", false, "ManmcL1mbye", nullptr},
                      StoreCase{0, 1, {"ManmcS1mbye"}, "F", false, "ManmcL0mbye", nullptr},
                      StoreCase{1, 1, {"ManmcS1mbye"}, "0", true, nullptr, nullptr},
                      StoreCase{-1, 0, {}, "", false, nullptr, "Invalid currentConfigType! - -1"},
                      StoreCase{-1, 1, {}, "", false, nullptr, "Invalid currentConfigType! - -1"},
                      StoreCase{0, 5, {}, "", false, nullptr, "Invalid uploadConfigType! - 5"}));

TEST_F(FirmwareConfigManagerTest, ListAndCountsAreLoggedAndOnlyPagesAboveZeroAreWritten)
{
    ModalRecorder boxes;
    m_manager->uploadConfigFile(configFile(), -1, 2);
    ASSERT_TRUE(finish());
    EXPECT_TRUE(logged(wxString::Format("Config File Byte Count: %d", m_manager->getConfigByteCount())));
    EXPECT_TRUE(logged(wxString::Format("Upload Byte Count: %d", int(m_manager->getUploadList().size()))));
    // The file sets bytes of page 0 too; they never go.
    EXPECT_TRUE(m_manager->getCreator().getImage().isOffsetChanged(0, 50));
    // 0xC1 is the first byte of table z, at page 0 and offset 50, so the image did take the row.
    EXPECT_EQ(m_manager->getCreator().getImage().getRawData(0, 50), 0xC1);
    // Pairs compare by page first and offset second. The strict comparison in the second loop also
    // rules out an address that is written twice.
    for (const auto& write : m_device->writes)
        EXPECT_GT(write.first, 0);
    // Ascending page, then offset.
    for (size_t i = 1; i < m_device->writes.size(); ++i)
        EXPECT_LT(m_device->writes[i - 1], m_device->writes[i]);
}

TEST_F(FirmwareConfigManagerTest, OrbelSummaryText)
{
    orbelFiles();
    ModalRecorder boxes;
    m_manager->uploadConfigFile(configFile("r1.2_0043"), -1, 2);
    ASSERT_TRUE(finish());
    // The creation summary and the verdict, in that order.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].caption, "Upload config");
    // Unlike the K5 text, this one has no lines on calibration data, config type or table sizes,
    // although the file contains tables.
    EXPECT_EQ(boxes.shown[0].message, "Config creation summary:\n\n"
                                      "ECU serial number: r1.2_0042\n"
                                      "Config serial number: r1.2_0043\n\n"
                                      "Default config loaded: NO\n\n");
}

TEST_F(FirmwareConfigManagerTest, OrbelStoresWithOneBurn)
{
    orbelFiles();
    ModalRecorder boxes;
    m_manager->uploadConfigFile(configFile("r1.2_0042"), -1, 2);
    ASSERT_TRUE(finish());
    // Target 2 takes two store commands on a K5. Here one burn does it and no text command is
    // sent, so the total is the list plus one.
    EXPECT_EQ(m_device->count("burn"), 1);
    EXPECT_TRUE(m_device->stores.empty());
    EXPECT_EQ(m_manager->getBurnSteps(), 1);
    EXPECT_EQ(m_manager->getTotalSteps(), static_cast<int>(m_manager->getUploadList().size()) + 1);
}

// ---------------------------------------------------------------- what was burned

struct BurnReportCase
{
    const char* name;
    bool orbel;
    // Has an effect only together with orbel, as a K5 stores by text commands and the fake checks
    // this flag for BurnCommand alone.
    bool refuseBurn;
    int current;
    int target;
    // The K5's text commands the device heard, after-verdict loads included.
    std::vector<std::string> texts;
    bool burned;
    // Beside the verdict; "{n}" stands for the bytes the device took.
    const char* report;
};

class BurnReportTest : public FirmwareConfigManagerTest, public ::testing::WithParamInterface<BurnReportCase>
{
};

TEST_P(BurnReportTest, TheVerdictSaysWhatTheStoreStepBurned)
{
    const BurnReportCase& c = GetParam();
    if (c.orbel)
        orbelFiles();
    m_device->refuseBurn = c.refuseBurn;
    ModalRecorder boxes;
    m_manager->uploadConfigFile(configFile(c.orbel ? "r1.2_0042" : "v1.2_0042"), c.current, c.target);
    ASSERT_TRUE(finish());
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().caption, "Verify config");
    std::vector<std::string> texts;
    for (const auto& store : m_device->stores)
        texts.push_back(store.first);
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(m_manager->isBurned(), c.burned);
    ASSERT_FALSE(m_device->writes.empty());
    // No byte is lost in these cases and no retry runs, so the manager's figure equals the number
    // of write requests. The same number is then put in place of {n} in the expected report.
    EXPECT_EQ(m_manager->getWrittenBytes(), static_cast<int>(m_device->writes.size()));
    wxString report(c.report);
    report.Replace("{n}", wxString::Format("%d", static_cast<int>(m_device->writes.size())));
    EXPECT_EQ(boxes.shown.back().extended, report);
}

// Each report follows from the store step, not from the writes: with target 0 and the active table
// unknown the bytes are written but no store command goes out, and the text says why they are not
// kept. In the refused case the burn was tried and the link answered false, which gives a
// different reason for the same result.
INSTANTIATE_TEST_SUITE_P(
    Stores, BurnReportTest,
    ::testing::Values(
        BurnReportCase{"BothTables", false, false, -1, 2, {"ManmcS0mbye", "ManmcS1mbye"}, true,
                       "Burned into table A and table B: the ECU keeps this config when it is switched off."},
        BurnReportCase{"TheActiveTableA", false, false, 0, 0, {"ManmcS0mbye"}, true,
                       "Burned into table A: the ECU keeps this config when it is switched off."},
        BurnReportCase{"TableBWhileAIsActive", false, false, 0, 1, {"ManmcS1mbye", "ManmcL0mbye"}, true,
                       "Burned into table B: the ECU keeps this config when it is switched off."},
        BurnReportCase{"OneTableWhileTheActiveIsUnknown", false, false, -1, 0, {}, false,
                       "Not burned (the ECU's active table is unknown, so no table was stored into): the {n} bytes "
                       "written are in the ECU's working memory only and are lost when it is switched off. Burn "
                       "keeps them."},
        BurnReportCase{"Orbel", true, false, -1, 2, {}, true,
                       "Burned: the ECU keeps this config when it is switched off."},
        BurnReportCase{"OrbelBurnRefused", true, true, -1, 2, {}, false,
                       "Not burned (the ECU link refused the store command): the {n} bytes written are in the ECU's "
                       "working memory only and are lost when it is switched off. Burn keeps them."}),
    [](const ::testing::TestParamInfo<BurnReportCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- verification

struct VerifyCase
{
    const char* name;
    // Times the byte at page 5 offset 20 is lost (-1 always) or changed.
    int lose;
    // Unlike a lost byte, a changed one is kept by the device, with a wrong value; -1 changes it
    // each time.
    int change;
    bool refuseBurn;
    bool success;
    bool retried;
    // Counts requests for that byte, including those whose byte was lost.
    int writesOf20;
};

class VerificationTest : public FirmwareConfigManagerTest, public ::testing::WithParamInterface<VerifyCase>
{
};

TEST_P(VerificationTest, WrittenBytesAreComparedWithOneRetry)
{
    const VerifyCase& c = GetParam();
    int lost = 0;
    int changed = 0;
    m_device->filter = [&](int page, int offset, int& value) {
        if (page != kScalarPage || offset != 20)
            return true;
        // A negative number never runs out. With lose at 1 the first write is dropped and the
        // counter reaches 1, so the write of the retry passes.
        if (c.lose < 0 || lost < c.lose)
        {
            ++lost;
            return false;
        }
        if (c.change < 0 || changed < c.change)
        {
            ++changed;
            // Flips one bit, so 20 arrives as 84 and cannot match by chance.
            value ^= 0x40;
        }
        return true;
    };
    m_device->refuseBurn = c.refuseBurn;
    // Only an Orbel stores with a BurnCommand, so the refusal needs its files and a serial number
    // that fits.
    if (c.refuseBurn)
        orbelFiles();
    ModalRecorder boxes;
    m_manager->uploadConfigFile(configFile(c.refuseBurn ? "r1.2_0042" : "v1.2_0042"), -1, 2);
    ASSERT_TRUE(finish());
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().caption, "Verify config");
    EXPECT_EQ(boxes.shown.back().message, c.success ? "Verify config was successful!" : "Verify config failed!");
    EXPECT_EQ(m_manager->isRetried(), c.retried);
    int writesOf20 = 0;
    for (const auto& w : m_device->writes)
        writesOf20 += w == std::make_pair(kScalarPage, 20);
    EXPECT_EQ(writesOf20, c.writesOf20);
    EXPECT_FALSE(m_manager->isBusy());
    EXPECT_EQ(m_manager->getProgressDialog(), nullptr);
    if (c.retried)
    {
        // The retry writes the one byte and stores again, the pause now per differing byte.
        EXPECT_EQ(m_manager->getUploadList().size(), 1u);
        // Each pass stores into both tables, which makes four commands after one retry. Index 2 is
        // the first store of the second pass, with a pause of 10 for its single byte.
        EXPECT_EQ(m_device->stores.size(), 4u);
        EXPECT_EQ(m_device->stores[2].second, 10);
        EXPECT_TRUE(logged(wxString::Format("pageNo: %d, pageOffset: 20, uploadValue: 20", kScalarPage)));
    }
    // The finished event belongs to runs that only verify; the read-back of an upload does not
    // raise it.
    EXPECT_EQ(m_verifyFinished, 0);
}

// In LostOnce the read-back finds offset 20 different, the retry writes it and the second
// comparison passes: two writes and a success. In AlwaysLost the retry is lost as well and no
// third attempt follows. A refused burn fails without a retry, although every byte arrived.
INSTANTIATE_TEST_SUITE_P(Bytes, VerificationTest,
                         ::testing::Values(VerifyCase{"AllArrive", 0, 0, false, true, false, 1},
                                           VerifyCase{"LostOnce", 1, 0, false, true, true, 2},
                                           VerifyCase{"AlwaysLost", -1, 0, false, false, true, 2},
                                           VerifyCase{"AlwaysChanged", 0, -1, false, false, true, 2},
                                           VerifyCase{"BurnSendsNothing", 0, 0, true, false, false, 1}),
                         [](const ::testing::TestParamInfo<VerifyCase>& info) { return std::string(info.param.name); });

TEST_F(FirmwareConfigManagerTest, LiveFramesDuringTheOperationAreConsumed)
{
    m_device->liveFrameDuringRead = true;
    ModalRecorder boxes;
    m_manager->uploadConfigFile(configFile(), -1, 2);
    ASSERT_TRUE(finish());
    // The live frame of type 7 and the acknowledgements of type 1 are kept from the program while
    // the operation runs, but both packets of type 146 are passed on.
    EXPECT_EQ(m_seen.count(7), 0);
    EXPECT_EQ(m_seen.count(1), 0);
    EXPECT_EQ(m_seen.count(146), 2);
    // Once the operation has ended the program sees everything again.
    m_device->post(7, {1});
    EventPump::until([this] { return m_seen.count(7) == 1; }, 2000);
    EXPECT_EQ(m_seen.count(7), 1);
}

TEST_F(FirmwareConfigManagerTest, IdenticalFileStillStoresAndReadsBackAndIsVerified)
{
    const wxString path = configFile();
    mirrorTheFile(path);
    ModalRecorder boxes;
    m_manager->uploadConfigFile(path, -1, 2);
    // With no byte to write, the operation has already reached the store step when
    // uploadConfigFile returns. The conditional turns an absent window into a failed comparison in
    // place of a null access.
    EXPECT_EQ(m_manager->getProgressDialog() ? m_manager->getProgressDialog()->getMessage() : wxString(),
              "Burning config in progress...");
    ASSERT_TRUE(finish());
    EXPECT_TRUE(m_device->writes.empty());
    EXPECT_EQ(m_device->stores.size(), 2u);
    EXPECT_EQ(m_device->count("read"), 1);
    EXPECT_EQ(boxes.shown.back().message, "Verify config was successful!");
}

// Nothing written and no store command: a file the reader cannot take whole is refused at
// once, naming its first bad line, and never verifies.
TEST_F(FirmwareConfigManagerTest, FileThatDoesNotParseNeverHangsAndFails)
{
    const wxString path = m_root.file("garbage.quorcfg");
    TempDir::writeText(path, "this is not a config\n\x01\x02\n");
    // With the active table unknown, target 0 would send no store command and target 2 would send
    // two. The file has to be refused in both cases before that difference matters.
    for (const auto& targets : std::vector<std::pair<int, int>>{{-1, 0}, {-1, 2}})
    {
        ModalRecorder boxes;
        m_manager->uploadConfigFile(path, targets.first, targets.second);
        ASSERT_TRUE(finish(3000)) << targets.second;
        EXPECT_TRUE(m_device->writes.empty());
        EXPECT_TRUE(m_device->stores.empty());
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_TRUE(boxes.shown.back().message.StartsWith("The configuration file " + path + " was not read. "))
            << boxes.shown.back().message;
        EXPECT_NE(boxes.shown.back().message, "Verify config was successful!");
    }
}

// Without the firmware header no scalar could be loaded: the run does not start.
// A file of this device whose only table the firmware does not have gives the image no byte:
// with nothing written the read-back matches, which used to be told as a success.
TEST_F(FirmwareConfigManagerTest, FileWhoseTablesTheFirmwareLacksGivesNothingAndFails)
{
    const wxString path = m_root.file("foreign-table.quorcfg");
    // The settings in kIni know no table q, and the file has no scalars, so the image stays empty.
    TempDir::writeText(path, "#Version:1.2.3\n#SerialNumber:v1.2_0042\nq[0]=01 02 03\n");
    ModalRecorder boxes;
    m_manager->uploadConfigFile(path, -1, 2);
    ASSERT_TRUE(finish());
    EXPECT_TRUE(m_device->writes.empty());
    ASSERT_FALSE(boxes.shown.empty());
    // An empty image differs from nothing, so comparing alone would pass. The failure has to come
    // from noticing that there was nothing to upload.
    EXPECT_EQ(boxes.shown.back().message, "Verify config failed!");
    EXPECT_TRUE(logged("the config files gave the image no byte"));
}

TEST_F(FirmwareConfigManagerTest, MissingHeaderShowsTheDescriptorBoxAndSendsNothing)
{
    // SetUp has already read this header to build the mirror, so its removal affects only what the
    // manager looks up for itself.
    wxRemoveFile(DirHelper::getDir(DirHelper::DIR_FW_DESC, true) + "firmware_1.2.3/global.h");
    ModalRecorder boxes;
    m_manager->uploadConfigFile(configFile(), -1, 2);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The default caption of wxWidgets, as the box is opened without a title of its own.
    EXPECT_EQ(boxes.shown[0].caption, wxMessageBoxCaptionStr);
    EXPECT_TRUE(m_device->kinds.empty());
    EXPECT_FALSE(m_manager->isBusy());
}

TEST_F(FirmwareConfigManagerTest, RefusedPageReadEndsAsFailureAtOnce)
{
    // The fake then returns false and posts no packet. The operation has to end by that return
    // value, as waiting for an event would never finish.
    m_device->readable = false;
    ModalRecorder boxes;
    m_manager->uploadConfigFile(configFile(), -1, 2);
    ASSERT_TRUE(finish());
    EXPECT_EQ(boxes.shown.back().message, "Verify config failed!");
    EXPECT_FALSE(m_manager->isBusy());
}

// ---------------------------------------------------------------- offsets beyond one byte

class WidePageTest : public FirmwareConfigManagerTest
{
protected:
    // 270 settings reach offset 269 on page 5, so offsets 256 to 269 do not fit into one byte.
    WidePageTest() : FirmwareConfigManagerTest(270) {}
};

TEST_F(WidePageTest, OffsetBeyondOneByteIsNeverRequestedAndFailsWhileItDiffers)
{
    const wxString path = configFile();
    // In the first pass offset 266 stays different and the verdict is a failure, even though
    // offset 10 is written correctly. In the second pass it already matches, and being beyond
    // reach does no harm.
    for (const bool highEqual : {false, true})
    {
        // Only offsets 10 and 266 of page 5 differ from the device.
        mirrorTheFile(path);
        m_mirror->setByte(0, kScalarPage, 10, STDataModelBase::ECU);
        // 266 & 0xFF is 10, the value that the file gives to k266.
        m_mirror->setByte(highEqual ? 266 & 0xFF : 0, kScalarPage, 266, STDataModelBase::ECU);
        // The device still holds the bytes of the mirroring upload. They are dropped so that the
        // read-back can bring in only what this upload writes.
        m_device->device.clear();
        ModalRecorder boxes;
        m_manager->uploadConfigFile(path, -1, 2);
        ASSERT_TRUE(finish());
        ASSERT_EQ(m_device->writes.size(), 1u) << highEqual;
        EXPECT_EQ(m_device->writes[0], std::make_pair(kScalarPage, 10));
        // The fake refuses such offsets too. Zero shows that the manager left 266 out by itself
        // and did not rely on the refusal.
        EXPECT_EQ(m_device->refused, 0);
        EXPECT_EQ(m_manager->getUnwritableList().size(), highEqual ? 0u : 1u);
        EXPECT_EQ(boxes.shown.back().message, highEqual ? "Verify config was successful!" : "Verify config failed!");
        // A second attempt could not write the offset either, so the failure is reported without
        // one.
        EXPECT_FALSE(m_manager->isRetried());
    }
    EXPECT_TRUE(logged("pageOffset: 266"));
}

// ---------------------------------------------------------------- errors

struct ErrorCase
{
    const char* name;
    bool disconnect;
    const char* title;
};

class UploadErrorTest : public FirmwareConfigManagerTest, public ::testing::WithParamInterface<ErrorCase>
{
};

// The device takes the commands and never acknowledges them.
TEST_P(UploadErrorTest, ErrorEndsTheOperationWithItsBoxNamingThePhase)
{
    const ErrorCase& c = GetParam();
    // Every command is now held, so the operation stays in its writing phase until the test sends
    // the event.
    m_device->answering = false;
    ModalRecorder boxes;
    m_manager->uploadConfigFile(configFile(), -1, 2);
    ASSERT_TRUE(m_manager->isBusy());
    ASSERT_NE(m_manager->getProgressDialog(), nullptr);
    // The creation summary has been shown by now, so boxes are counted from here and not from
    // zero.
    const size_t before = boxes.shown.size();
    if (c.disconnect)
    {
        QuorDeviceControllerEvent event(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_DISCONNECTED);
        m_manager->ProcessEvent(event);
    }
    else
    {
        CommunicationEvent event(CommunicationEvent::COMMUNICATION_ERROR);
        m_manager->ProcessEvent(event);
    }
    ASSERT_EQ(boxes.shown.size(), before + 1);
    EXPECT_EQ(boxes.shown.back().caption, c.title);
    EXPECT_TRUE(boxes.shown.back().message.StartsWith("Verify config failed!"));
    // The box names the phase that was interrupted; the verify test below expects "reading the
    // config" at the same place.
    EXPECT_TRUE(boxes.shown.back().message.Contains("writing the config")) << boxes.shown.back().message;
    EXPECT_TRUE(boxes.shown.back().style & wxICON_ERROR);
    EXPECT_FALSE(m_manager->isBusy());
    EXPECT_EQ(m_manager->getProgressDialog(), nullptr);
    // A late acknowledgement or a second error belongs to no operation any more.
    m_device->ack();
    CommunicationEvent again(CommunicationEvent::COMMUNICATION_ERROR);
    m_manager->ProcessEvent(again);
    EventPump::forMs(20);
    EXPECT_EQ(boxes.shown.size(), before + 1);
}

INSTANTIATE_TEST_SUITE_P(Events, UploadErrorTest,
                         ::testing::Values(ErrorCase{"PortError", false, "Communication Error!"},
                                           ErrorCase{"Disconnected", true, "Device disconnected!"}),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

struct CutCase
{
    // Used as the test's name and printed by PrintTo.
    const char* name;
    int current;
    int target;
    // Writes and store commands that went out before the link was cut; -1 every one.
    int writesOut;
    // Counted apart from the writes, so a cut can fall between two store commands.
    int storesOut;
    // The run-time client began the read-back, which it announces itself, and no page came.
    bool readStarts;
    // Beside the box's verdict; "{sent}" and "{n}" stand for the bytes sent and to be written.
    const char* report;
};

// GoogleTest finds this overload by argument and prints the name; without it a failure would show
// the raw bytes of the struct, pointers included.
void PrintTo(const CutCase& c, std::ostream* out)
{
    *out << c.name;
}

class UploadCutTest : public FirmwareConfigManagerTest, public ::testing::WithParamInterface<CutCase>
{
};

// An ECU cut off may have lost what it was sent with its power: the box says what left for
// it, and nothing of its working memory, which is known only once it is back.
TEST_P(UploadCutTest, TheBoxSaysWhatLeftForTheEcuNotWhatItHolds)
{
    const CutCase& c = GetParam();
    int writes = 0;
    int stores = 0;
    // Each call counts one command. With writesOut at 2 the first two calls compare 0 and 1 and
    // pass, and the third compares 2 and is held. With -1 the left side is false, so every write
    // passes and the counter stays at 0.
    m_device->holds = [&](const QuorCommand& command) {
        if (dynamic_cast<const WritePageCommand*>(&command))
            return c.writesOut >= 0 && writes++ >= c.writesOut;
        if (dynamic_cast<const StringCommand*>(&command) || dynamic_cast<const BurnCommand*>(&command))
            return c.storesOut >= 0 && stores++ >= c.storesOut;
        // The page read itself is held in each case. Posting the start packet alone gives the
        // state of a read that has begun and brought nothing.
        if (c.readStarts && dynamic_cast<const ReadAllPageCommand*>(&command))
            m_device->post(146, {2});
        return true;
    };
    ModalRecorder boxes;
    m_manager->uploadConfigFile(configFile(), c.current, c.target);
    const int toWrite = static_cast<int>(m_manager->getUploadList().size());
    // The cases that cut after two bytes need a longer list, or the cut would fall after the
    // writing.
    ASSERT_GT(toWrite, 2);
    // The acknowledgements of what went out come before the link's end.
    EventPump::forMs(50);
    QuorDeviceControllerEvent event(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_DISCONNECTED);
    m_manager->ProcessEvent(event);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().caption, "Device disconnected!");
    wxString report(c.report);
    // -1 let every byte out, so the number sent is then the whole list.
    report.Replace("{sent}", wxString::Format("%d", c.writesOut < 0 ? toWrite : c.writesOut));
    report.Replace("{n}", wxString::Format("%d", toWrite));
    EXPECT_EQ(boxes.shown.back().extended.ToStdString(), report.ToStdString());
}

// The wording turns on whether a store command has left. Before that the config is certainly not
// burned; after it the result is unknown, even if only one of two stores went out. With target 0
// and the active table unknown no store was ever due, so the report stays at "Not burned" after
// the last byte as well.
INSTANTIATE_TEST_SUITE_P(
    Cuts, UploadCutTest,
    ::testing::Values(
        CutCase{"BeforeTheFirstByte", -1, 2, 0, 0, false,
                "Nothing was written or burned: the link to the ECU was lost before the first byte of the config was "
                "sent."},
        CutCase{"WhileWriting", -1, 2, 2, 0, false,
                "Not burned: the link to the ECU was lost before the config was stored, after {sent} of the config's "
                "{n} bytes had been sent. Once the ECU is back, its pages are read again and you are told what it "
                "holds."},
        CutCase{"WhileWritingForATableThatIsNotStored", -1, 0, 2, 0, false,
                "Not burned (the ECU's active table is unknown, so no table was stored into): the link to the ECU was "
                "lost after {sent} of the config's {n} bytes had been sent. Once the ECU is back, its pages are read "
                "again and you are told what it holds."},
        CutCase{"AfterEveryByteForATableThatIsNotStored", -1, 0, -1, 0, false,
                "Not burned (the ECU's active table is unknown, so no table was stored into): the link to the ECU was "
                "lost after {sent} of the config's {n} bytes had been sent. Once the ECU is back, its pages are read "
                "again and you are told what it holds."},
        CutCase{"AfterTheFirstStoreLeft", -1, 2, -1, 1, false,
                "Not known to be burned: the link to the ECU was lost before the ECU answered the burn of the config "
                "into table A and table B. Once the ECU is back, its pages are read again and you are told what it "
                "holds."},
        CutCase{"AfterTheReadBackStarted", -1, 2, -1, -1, true,
                "Not known to be burned: the link to the ECU was lost before the ECU answered the burn of the config "
                "into table A and table B. Once the ECU is back, its pages are read again and you are told what it "
                "holds."}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST_F(FirmwareConfigManagerTest, DisconnectionDuringTheReadBackNamesThatPhase)
{
    const wxString path = configFile();
    // The page read is accepted and not answered, which keeps the verification in its reading
    // phase.
    m_device->answering = false;
    ModalRecorder boxes;
    m_manager->verifyConfigFile(path);
    ASSERT_TRUE(m_manager->isBusy());
    const size_t before = boxes.shown.size();
    QuorDeviceControllerEvent event(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_DISCONNECTED);
    m_manager->ProcessEvent(event);
    ASSERT_EQ(boxes.shown.size(), before + 1);
    EXPECT_EQ(boxes.shown.back().caption, "Device disconnected!");
    EXPECT_TRUE(boxes.shown.back().message.Contains("reading the config")) << boxes.shown.back().message;
    // Gives a finished event time to arrive. A verification that was cut off must not raise one.
    EventPump::forMs(20);
    EXPECT_EQ(m_verifyFinished, 0);
}

TEST(MegatuneWithdraw, QueuedCommandsAreWithdrawn)
{
    MegatuneConfig config;
    // The client is not started, so both requests stay in its queue until they are withdrawn.
    // withdrawCommands answers the number it removed.
    Megatune client(nullptr, nullptr, config, nullptr);
    client.request(new WritePageCommand(1, 2, 3));
    client.request(new BurnCommand());
    EXPECT_EQ(client.getCommandCount(), 2u);
    EXPECT_EQ(client.withdrawCommands(), 2u);
    EXPECT_EQ(client.getCommandCount(), 0u);
    EXPECT_EQ(client.getPageRequestCount(), 0u);
}

// ---------------------------------------------------------------- verify-only

TEST_F(FirmwareConfigManagerTest, VerifyOnlyBothVerdictsAndOneFinishedEvent)
{
    // The stand-in device knows the firmware's scalars only.
    const wxString path = configFile("v1.2_0042", "scalars.quorcfg", false);
    mirrorTheFile(path);
    {
        ModalRecorder boxes;
        // The mirroring upload has reported to the sink too; clearing it leaves only the texts of
        // this verification.
        m_sink.texts.clear();
        m_manager->verifyConfigFile(path);
        ASSERT_TRUE(finish());
        EXPECT_TRUE(m_device->writes.empty());
        EXPECT_TRUE(m_device->stores.empty());
        EXPECT_EQ(boxes.shown.back().caption, "Verify config");
        // The verdict of a verification ends with a line break, while that of an upload has none.
        EXPECT_EQ(boxes.shown.back().message, "Verify config was successful!\n");
        ASSERT_FALSE(m_sink.texts.empty());
        EXPECT_EQ(m_sink.texts.back(), "Verify config was successful!<br>");
        // The event reaches the frame through the event loop, possibly after the manager is idle,
        // hence the wait. The further 30 ms would let a second event show up.
        EventPump::until([this] { return m_verifyFinished == 1; }, 2000);
        EventPump::forMs(30);
        EXPECT_EQ(m_verifyFinished, 1);
        ASSERT_NE(m_frame->GetStatusBar(), nullptr);
        EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(4), " RT flow: N/A");
    }
    {
        // The device's byte changes; the read-back brings it into the mirror.
        m_device->device[{kScalarPage, 30}] = 99;
        ModalRecorder boxes;
        // The file gives k030 the value 30 and the mirror still agrees until the page read copies
        // 99 over it. The failure therefore proves that the comparison comes after the read.
        m_manager->verifyConfigFile(path);
        ASSERT_TRUE(finish());
        // A failure is told in the caption, whereas an upload keeps "Verify config" there and puts
        // it in the message.
        EXPECT_EQ(boxes.shown.back().caption, "Verify config failed!");
        EXPECT_TRUE(boxes.shown.back().message.EndsWith("\nMore details can be found in the Log tab."));
        EXPECT_TRUE(boxes.shown.back().style & wxICON_EXCLAMATION);
        EXPECT_TRUE(m_sink.texts.back().StartsWith("Verify config summary<br>"));
        EXPECT_TRUE(m_sink.texts.back().Contains("Verify config details<br>"));
        EventPump::until([this] { return m_verifyFinished == 2; }, 2000);
        EXPECT_EQ(m_verifyFinished, 2);
    }
}

// ---------------------------------------------------------------- filtered upload

class FilteredUploadTest : public FirmwareConfigManagerTest
{
protected:
    void choose(const wxString& config, const wxString& filter)
    {
        // One chooser answers both questions and tells them apart by the title: any title but the
        // first gets the filter path. The paths are captured by value, as the manager keeps the
        // function beyond this call, and m_asked is reached through the fixture.
        m_manager->setFileChooser([=](const wxString& title, const wxString& dir, const wxString& wildcard) {
            m_asked.push_back({title, dir, wildcard});
            return title == "Select a config file" ? config : filter;
        });
    }
    wxString filterFile(const std::string& text)
    {
        const wxString path = m_root.file("filter.txt");
        TempDir::writeText(path, text);
        return path;
    }
    struct Asked
    {
        wxString title, dir, wildcard;
    };
    // In the order asked: the config file first, then the filter file.
    std::vector<Asked> m_asked;
};

TEST_F(FilteredUploadTest, ThreeLinesGiveTwoKeysAndOnlyTheirBytesAreWritten)
{
    // k010 comes twice, so three lines give two keys. A line may have a value after the equals
    // sign or none.
    choose(configFile(), filterFile("k010=5\nk011\nk010=7\n"));
    ModalRecorder boxes;
    m_sink.texts.clear();
    m_manager->filteredUpload(-1, 2);
    ASSERT_TRUE(finish());
    EXPECT_TRUE(logged("Found 2 keys!"));
    // The file has settings in plenty that differ from the mirror; only the two named ones go out,
    // in order of offset.
    ASSERT_EQ(m_device->writes.size(), 2u);
    EXPECT_EQ(m_device->writes[0], std::make_pair(kScalarPage, 10));
    EXPECT_EQ(m_device->writes[1], std::make_pair(kScalarPage, 11));
    // No creation summary, no report: only the verdict.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "Verify config was successful!");
    EXPECT_TRUE(m_sink.texts.empty());
    EXPECT_TRUE(m_manager->isFilterMode());
    ASSERT_EQ(m_asked.size(), 2u);
    EXPECT_EQ(m_asked[0].wildcard,
              "Quor config file (*.quorcfg)|*.quorcfg|MSQ files (*.msq)|*.msq|mcdmct (*.txt)|*.txt|"
              "All files (*.*)|*.*");
    EXPECT_EQ(m_asked[1].title, "Select a filter file");
    EXPECT_EQ(m_asked[1].wildcard, "mcdmct (*.txt)|*.txt|Quor config file (*.quorcfg)|*.quorcfg|All files (*.*)|*.*");
    EXPECT_EQ(m_asked[1].dir, DirHelper::getDir(DirHelper::DIR_CONFIGFILTERS));
}

TEST_F(FilteredUploadTest, KeyWithTrailingBlankIsReportedMissingAndTheRestGoes)
{
    // The blank before the equals sign belongs to the key, so "k010 " does not match k010. Only
    // k011 is left to be written.
    choose(configFile(), filterFile("k010 =5\nk011\n<b>\n"));
    ModalRecorder boxes;
    m_sink.texts.clear();
    m_manager->filteredUpload(-1, 2);
    ASSERT_TRUE(finish());
    ASSERT_FALSE(m_sink.texts.empty());
    // The keys are escaped for HTML, so <b> shows as text and does not switch to bold. It is
    // listed before "k010 " although the file has them the other way round, and the trailing blank
    // is kept.
    EXPECT_EQ(m_sink.texts[0], "Missing filter keys found!<br>&nbsp;&nbsp;&nbsp;&nbsp;&lt;b&gt;<br>"
                               "&nbsp;&nbsp;&nbsp;&nbsp;k010 <br>");
    EXPECT_EQ(m_device->writes.size(), 1u);
}

struct FilterEndCase
{
    const char* name;
    std::string filter;
    // True picks a path that was never written, so the filter text of the case is not used.
    bool unreadable;
    // True fills the mirror from the same file beforehand, which leaves no difference for the
    // chosen keys.
    bool mirrored;
    const char* message;
    const char* title;
};

class FilteredEndTest : public FilteredUploadTest, public ::testing::WithParamInterface<FilterEndCase>
{
};

TEST_P(FilteredEndTest, NothingIsWrittenAndTheBoxTellsWhy)
{
    const FilterEndCase& c = GetParam();
    const wxString config = configFile();
    if (c.mirrored)
        mirrorTheFile(config);
    choose(config, c.unreadable ? m_root.file("nowhere.txt") : filterFile(c.filter));
    ModalRecorder boxes;
    m_sink.texts.clear();
    m_manager->filteredUpload(-1, 2);
    // Checked without turning the event loop: the run ends inside filteredUpload, after its box.
    EXPECT_FALSE(m_manager->isBusy());
    EXPECT_TRUE(m_device->kinds.empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, c.message);
    EXPECT_EQ(boxes.shown[0].caption, c.title);
    if (wxString(c.message) == "All filter keys missing!")
    {
        EXPECT_EQ(m_sink.texts, std::vector<wxString>{"All filter keys missing!<br>"});
    }
}

// An unreadable or empty filter is treated like one whose keys all fail to match; it never means
// an upload without a filter. Identical keys end the run here with a box, while a plain upload of
// an identical file still stores and reads back.
INSTANTIATE_TEST_SUITE_P(
    Ends, FilteredEndTest,
    ::testing::Values(
        FilterEndCase{"AllKeysMissing", "nope1\nnope2=3\n", false, false, "All filter keys missing!", "Filtered Upload Config"},
        FilterEndCase{"UnreadableFilter", "", true, false, "All filter keys missing!", "Filtered Upload Config"},
        FilterEndCase{"EmptyFilter", "", false, false, "All filter keys missing!", "Filtered Upload Config"},
        FilterEndCase{"IdenticalKeys", "k010\nk011\n", false, true, "Configs are identical!", "Upload config"}),
    [](const ::testing::TestParamInfo<FilterEndCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- texts and starts

TEST_F(FirmwareConfigManagerTest, K5SummaryFollowsTheCreatorOnCalibrationData)
{
    struct Row
    {
        const char* fileSerial;
        const char* serialLine;
        const char* calibrationLine;
    };
    const std::vector<Row> rows = {
        {"v1.2_0042", "The config and the ECU serial number are the same.\n", "Calibration data will be written.\n\n"},
        {"v1.2_0043", "The config and the ECU serial number are different.\n", "Calibration data will not be written.\n\n"},
        // The texts differ, the serial number is the same: the creator keeps the data.
        {"v1.3_0042", "The config and the ECU serial number are different.\n", "Calibration data will be written.\n\n"},
    };
    for (const Row& row : rows)
    {
        ModalRecorder boxes;
        m_manager->uploadConfigFile(configFile(row.fileSerial), -1, 2);
        ASSERT_TRUE(finish());
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[0].caption, "Upload config");
        // The table lines name only s. Tables w and z have one row each, and such tables are not
        // listed. Calibration data follows the number after the underscore: 0042 keeps it even
        // when the text before differs, and 0043 drops it.
        const wxString expected = wxString("Config creation summary:\n\n") + "ECU serial number: v1.2_0042\n" +
                                  "Config serial number: " + row.fileSerial + "\n\n" + row.serialLine +
                                  row.calibrationLine + "Config type:  FULL\n\n" + "Default config loaded: NO\n\n" +
                                  "Config table size:s 4x3\n" + "ECU table size:s 4x3\n\n" +
                                  "More details can be found in the Log tab.";
        EXPECT_EQ(boxes.shown[0].message, expected) << row.fileSerial << "\n" << boxes.shown[0].message;
    }
}

struct SummaryTablesCase
{
    const char* name;
    // Table rows after the file's settings.
    const char* rows;
    const char* lines;
};

class SummaryTablesTest : public FirmwareConfigManagerTest, public ::testing::WithParamInterface<SummaryTablesCase>
{
};

// The summary once set the "j" table's width beside the ECU's signature, which could be the
// fuel table beside the ignition table. Cancel, as the summary's close box answers, uploads
// nothing.
TEST_P(SummaryTablesTest, EachTableIsSetBesideTheEcusTableOfItsNameNotTheMainTableFlagsAndCancelWritesNothing)
{
    const SummaryTablesCase& c = GetParam();
    const wxString path = configFile("v1.2_0042", "tables.quorcfg", false);
    // configFile was called without its tables, so the rows of the case are the only ones in the
    // file.
    TempDir::writeText(path, TempDir::readText(path) + c.rows);
    // Each box is answered with Cancel, and the last one recorded has to be the summary, as
    // nothing may follow it.
    ModalRecorder boxes(wxID_CANCEL);
    m_manager->uploadConfigFile(path, -1, 2);
    ASSERT_TRUE(finish());
    ASSERT_FALSE(boxes.shown.empty());
    const auto& summary = boxes.shown.back();
    EXPECT_EQ(summary.caption, "Upload config");
    EXPECT_EQ(summary.style & (wxOK | wxCANCEL), wxOK | wxCANCEL);
    EXPECT_NE(summary.message.Find(c.lines), wxNOT_FOUND) << summary.message;
    EXPECT_EQ(summary.extended, "OK writes this config to the ECU; Cancel or closing this box writes nothing.");
    // No command of any kind may have reached the device, not even a page read.
    EXPECT_TRUE(m_device->kinds.empty()) << "nothing requested of the device";
    EXPECT_EQ(m_manager->getProgressDialog(), nullptr);
    EXPECT_FALSE(m_manager->isBusy());
}

// Sizes are columns by rows: three rows of four values give 4x3 and two rows of three give 3x2.
// Table q is unknown to the ECU, which is shown as none beside its name. Table w has a single row,
// so a file with w alone is described as having no table.
INSTANTIATE_TEST_SUITE_P(
    Tables, SummaryTablesTest,
    ::testing::Values(
        SummaryTablesCase{"SameShape", "s[0]=01 02 03 04\ns[1]=05 06 07 08\ns[2]=09 0A 0B 0C\n",
                          "Config table size:s 4x3\nECU table size:s 4x3\n\n"},
        SummaryTablesCase{"OtherShape", "s[0]=01 02 03\ns[1]=04 05 06\n",
                          "Config table size:s 3x2\nECU table size:s 4x3\n\n"},
        SummaryTablesCase{"NotTheEcus", "s[0]=01 02 03 04\ns[1]=05 06 07 08\ns[2]=09 0A 0B 0C\nq[0]=01 02\nq[1]=03 04\n",
                          "Config table size:s 4x3, q 2x2\nECU table size:s 4x3, q none\n\n"},
        SummaryTablesCase{"OnlyOneRowTables", "w[0]=AA BB\n", "Config table size:no table\nECU table size:no table\n\n"}),
    [](const ::testing::TestParamInfo<SummaryTablesCase>& info) { return std::string(info.param.name); });

TEST_F(FirmwareConfigManagerTest, ReportAndSummaryOfAFileWithMissingKeys)
{
    // k010 missing: a partial file with findings.
    std::string text = "#Version:1.2.3\n#SerialNumber:v1.2_0042\n";
    const auto names = settingNames(m_settings);
    // Leaving out one setting makes 229 of 230, which turns the file into a partial one.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] != "k010")
            text += names[i] + "=" + hex(static_cast<int>(i)) + "\n";
    text += "s[0]=01 02 03 04\ns[1]=05 06 07 08\ns[2]=09 0A 0B 0C\nw[0]=AA BB\n";
    const wxString path = m_root.file("partial.quorcfg");
    TempDir::writeText(path, text);
    ModalRecorder boxes;
    m_sink.texts.clear();
    m_manager->uploadConfigFile(path, -1, 2);
    ASSERT_TRUE(finish());
    const wxString summary = m_manager->getCreator().getDiff().getSummary("\n");
    ASSERT_FALSE(summary.empty());
    EXPECT_TRUE(boxes.shown[0].message.Contains("Config type:  PARTIAL\n\n"));
    // The creator's findings follow the table lines directly and take the place of the closing
    // hint that the text has for a file without findings.
    EXPECT_TRUE(boxes.shown[0].message.EndsWith("ECU table size:s 4x3\n\n" + summary + "\n"));
    ASSERT_FALSE(m_sink.texts.empty());
    const wxString& html = m_sink.texts[0];
    EXPECT_TRUE(html.StartsWith("-------Upload config--------<br>&nbsp;&nbsp;&nbsp;&nbsp;"));
    EXPECT_TRUE(html.Contains("File parsing summary<br>"));
    EXPECT_TRUE(html.Contains("File parsing details<br>"));
    // The sentence on success and the two finding sections exclude each other; the next test
    // checks the opposite case.
    EXPECT_FALSE(html.Contains("Files parsing was successful!<br>"));
}

TEST_F(FirmwareConfigManagerTest, CleanFileReportsSuccessfulParsing)
{
    ModalRecorder boxes;
    m_sink.texts.clear();
    m_manager->uploadConfigFile(configFile(), -1, 2);
    ASSERT_TRUE(finish());
    ASSERT_FALSE(m_sink.texts.empty());
    const wxString& html = m_sink.texts[0];
    EXPECT_TRUE(html.StartsWith("-------Upload config--------<br>"));
    EXPECT_TRUE(html.EndsWith("<br>Files parsing was successful!<br>"));
    // Counts the entries found, each indented by four blanks. Comparing with the size of the list
    // makes a single absent entry fail the test.
    size_t sizes = 0;
    for (const wxString& entry : m_manager->getCreator().getTableSizes())
        sizes += html.Contains("&nbsp;&nbsp;&nbsp;&nbsp;" + entry + "<br>");
    EXPECT_EQ(sizes, m_manager->getCreator().getTableSizes().size());
}

TEST_F(FirmwareConfigManagerTest, OperationsThatCannotStartShowTheirBoxAndSendNothing)
{
    struct Row
    {
        const char* name;
        bool connected;
        int kind;
        // False selects firmware version 9.9.9, for which the fixture has written no header.
        bool header;
        const char* caption;
    };
    // The first two rows fail for different reasons, no connection and a device of kind 3, and yet
    // expect the same message. The last one is connected and of the right kind, so it gets as far
    // as the search for the header.
    const std::vector<Row> rows = {
        {"NotConnected", false, 1, true, "Message"},
        {"NotAnEcu", true, 3, true, "Message"},
        {"NoDescriptor", true, 1, false, "Message"},
    };
    const wxString path = configFile();
    for (const Row& row : rows)
        for (int operation = 0; operation < 3; ++operation)
        {
            // All three states are set afresh in each pass, because changes to the device last
            // from one row to the next.
            m_device->connected = row.connected;
            m_device->setKind(row.kind);
            if (!row.header)
                m_device->info().setVersionString("9.9.9");
            else
                m_device->info().setVersionString("1.2.3");
            ModalRecorder boxes;
            if (operation == 0)
                m_manager->uploadConfigFile(path, -1, 2);
            else if (operation == 1)
                m_manager->verifyConfigFile(path);
            else
                m_manager->filteredUpload(-1, 2);
            // Exactly one box for filteredUpload as well, so the device is checked before any file
            // is asked for.
            ASSERT_EQ(boxes.shown.size(), 1u) << row.name << operation;
            if (row.header)
            {
                EXPECT_EQ(boxes.shown[0].message, "ECU is not detected!") << row.name;
            }
            else
            {
                EXPECT_EQ(boxes.shown[0].caption, wxMessageBoxCaptionStr);
            }
            EXPECT_TRUE(m_device->kinds.empty());
            EXPECT_FALSE(m_manager->isBusy());
        }
}

TEST_F(FirmwareConfigManagerTest, DescriptorMissingText)
{
    // No header was written for 2.0.1, and the text has to name the version of the connected
    // device, not that of the fixture's files.
    m_device->info().setVersionString("2.0.1");
    ModalRecorder boxes;
    m_manager->uploadConfigFile(configFile(), -1, 2);
    // The text is compared character by character, so a change of wording, spacing or line breaks
    // has to be made here as well.
    EXPECT_EQ(m_manager->descriptorMissingText(),
              "Descriptor file has been not found for firmware 2.0.1\n"
              "This means that you should download firmware: 2.0.1by QuorTune!\n\n"
              "1. Go to menu Firmware/Firmware web tool2.0.1\n"
              "2. Select the given firmware version and press download!\n"
              "3. When it has been downloaded press right mouse button on it and click Install!\n"
              "Now the descriptor files should be available for QuorTune!\n");
}

TEST_F(FirmwareConfigManagerTest, CancelledDialogsEndSilently)
{
    // An empty path is how a chooser reports that the user cancelled.
    m_manager->setFileChooser([](const wxString&, const wxString&, const wxString&) { return wxString(); });
    ModalRecorder boxes;
    m_manager->uploadConfig(0, 1);
    m_manager->filteredUpload(0, 1);
    m_manager->uploadProjectConfigs(0, 1);
    EXPECT_TRUE(boxes.shown.empty());
    // finish cannot be used in this test, as it waits for MODE_IDLE. Nothing was started, which
    // the empty kinds below confirm.
    EXPECT_EQ(m_manager->getMode(), FirmwareConfigManager::MODE_UPLOAD);
    // The calls passed 0 and 1, yet -1 and 2 are still in place: the tables are taken over only
    // once a file has been chosen.
    EXPECT_EQ(m_manager->getCurrentConfigType(), -1);
    EXPECT_EQ(m_manager->getUploadConfigType(), 2);
    EXPECT_TRUE(m_device->kinds.empty());
}

TEST_F(FirmwareConfigManagerTest, MainFrameCommandsReachTheManager)
{
    const wxString path = configFile();
    std::vector<wxString> asked;
    m_manager->setFileChooser([&](const wxString& title, const wxString&, const wxString&) {
        asked.push_back(title);
        return path;
    });
    m_manager->setProjectFilesChooser([&](wxWindow* parent, wxArrayString& files) {
        EXPECT_EQ(parent, m_frame);
        files.Add(path);
        return true;
    });
    ModalRecorder boxes;
    // The two numbers must reach the manager unchanged and in this order, current table first; the
    // getters below check both.
    m_frame->advancedUploadConfig(0, 1);
    ASSERT_TRUE(finish());
    EXPECT_EQ(m_manager->getCurrentConfigType(), 0);
    EXPECT_EQ(m_manager->getUploadConfigType(), 1);
    // The empty path makes the frame ask for a file, and the chosen path is returned once the
    // upload has been started.
    EXPECT_EQ(m_frame->openConfigFile(wxString(), MainFrame::OPEN_CONFIG_UPLOAD), path);
    ASSERT_TRUE(finish());
    m_frame->uploadProjectConfigs();
    ASSERT_TRUE(finish());
    EXPECT_EQ(m_manager->getFirstConfigFile(), path);
    // Two questions for three uploads: the project upload takes its files from its own chooser and
    // does not ask for a single one.
    EXPECT_EQ(asked, (std::vector<wxString>{"Select a config file", "Select a config file"}));
    EXPECT_EQ(m_verifyFinished, 0);
}
} // namespace
