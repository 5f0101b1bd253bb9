/*
 * Runs FirmwareConfigCreator over small generated configuration files and checks the loaded
 * values, the questions asked and the log. The fixture builds a miniature installation in a
 * temporary directory: a header with 230 one-byte settings, two tables, a replacement rule and a
 * validation rule. Setting i normally holds i and the default file holds 0xD0, so a value read
 * back tells which source it came from. The number of settings decides between a full and a
 * partial file, and the serial number decides whether the file belongs to the device. Most tests
 * call create, which does the whole job; those that check a single later step call parse first.
 */
#include "tools/configtransfer/FirmwareConfigCreator.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "formats/filereaders/FirmwareConfigDiff.h"
#include "shell/gui/QuorMsgListCtrl.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// 230 one-byte settings: the three protection keys, then k003 .. k229.
std::vector<std::string> settingNames()
{
    // The order matters: a setting's index is its byte offset in the struct and also the value
    // configFile gives it, so prohibit_h holds 1, prohibit_l holds 2 and k020 holds 20.
    std::vector<std::string> names = {"prohibit_config", "prohibit_h", "prohibit_l"};
    char buffer[8];
    for (int i = 3; i < 230; ++i)
    {
        std::snprintf(buffer, sizeof buffer, "k%03d", i);
        names.push_back(buffer);
    }
    return names;
}

std::string header()
{
    std::string text = "struct config_t {\n";
    for (const std::string& name : settingNames())
        text += "    uint8_t " + name + ";\n";
    return text + "};\n";
}

// Two tables on page 9, beside the header's page 5.
const char* kIni = "[MegaTune]\n"
                   "[Constants]\n"
                   "page = 9\n"
                   "s = array, U08, 100, [4x3], \"\", 1, 0, 0, 255, 0\n"
                   "w = array, U08, 200, [2x1], \"\", 1, 0, 0, 255, 0\n";

// With k011 at 11 the replacement rule gives k010 the value 12. k020 holds 20, which is not above
// 200, so validation falls through to the ok item.
const char* kRules = R"(<?xml version="1.0" encoding="UTF-8"?>
<ConfigCriteria>
  <ReplaceRules><Item key="k010">k011 + 1</Item></ReplaceRules>
  <Validate>
    <Rule key="k020High" var="k020" errorMsg="k020 high" warningMsg="w">
      <Item type="error">k020 &gt; 200</Item>
      <Item type="ok">1</Item>
    </Rule>
  </Validate>
</ConfigCriteria>)";

// The mask keeps the text at two digits, so it fits the four-byte buffer with its terminator; 208
// gives D0.
std::string hex(int value)
{
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%02X", value & 0xFF);
    return buffer;
}

std::vector<QuorMsgListCtrl*> messageWindows()
{
    std::vector<QuorMsgListCtrl*> found;
    for (wxWindow* w : wxTopLevelWindows)
        if (w->GetName() == "Quor Messages" && !wxPendingDelete.Member(w))
            if (auto* window = dynamic_cast<QuorMsgListCtrl*>(w))
                found.push_back(window);
    return found;
}

class FirmwareConfigCreatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxUnsetEnv("QUORDIR_RW");
        // init comes before the first getDir, because the paths written below are built from the
        // directories it sets. The version in the file names has to match the one given to
        // m_device.
        DirHelper::init(m_root.path());
        ConfigBase::registerConfigFiles();
        write(DirHelper::getDir(DirHelper::DIR_FW_DESC, true) + "firmware_1.2.3/global.h", header());
        write(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "quorTune-k5-1.2.3.ini", kIni);
        write(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "ConfigCriteria.xml", kRules);
        m_device.setVersionString("1.2.3");
        m_device.setSerialNumber("v1.2_0042");
        MTConfigData::createGlobal();
    }

    void TearDown() override
    {
        // Message windows still open are destroyed here, and the yield handles what that queued
        // while the global description still exists.
        for (QuorMsgListCtrl* w : messageWindows())
            w->Destroy();
        wxYield();
        MTConfigData::destroyGlobal();
        ConfigBase::destroyConfigFiles();
    }

    static void write(const wxString& path, const std::string& text)
    {
        // The parent directories are created first, for example firmware_1.2.3, since a file
        // cannot be written into a directory that does not exist.
        wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        TempDir::writeText(path, text);
    }
    static wxString defaults() { return DirHelper::getDir(DirHelper::DIR_DEFAULT_FW_CONFIGS, true); }

    // Every setting i holds i, except those in skip; extra lines and table rows on request.
    wxString configFile(const std::string& serial, std::set<std::string> skip = {}, int extraLines = 0,
                        bool tables = true, int prohibit = 0x7F)
    {
        std::string text = "#Version:1.2.3\n#SerialNumber:" + serial + "\n";
        const auto names = settingNames();
        // Setting 0, prohibit_config, takes the prohibit argument in place of its index. The tests
        // pass 0x7F for an ordinary file and 0x80 for an iButton file.
        for (size_t i = 0; i < names.size(); ++i)
            if (!skip.count(names[i]))
                text += names[i] + "=" + hex(i == 0 ? prohibit : static_cast<int>(i)) + "\n";
        // Extra lines make up for skipped settings: three skipped and three extra leave 230 lines,
        // so the file still counts as full although settings are absent.
        for (int i = 0; i < extraLines; ++i)
            text += "extra" + std::to_string(i) + "=01\n";
        if (tables)
            text += "s[0]=01 02 03 04\ns[1]=05 06 07 08\ns[2]=09 0A 0B 0C\nw[0]=AA BB\n";
        const wxString path = m_root.file("upload.quorcfg");
        TempDir::writeText(path, text);
        return path;
    }

    // The device's default file: every setting holds 0xD0, tables s and w too.
    void defaultFile()
    {
        std::string text = "#Version:1.2.3\n";
        for (const std::string& name : settingNames())
            text += name + "=D0\n";
        // Table s gets a value of its own, and w has no row here, so a test can see the creator
        // report w as not found among the defaults.
        text += "s[0]=D1 D1 D1 D1\ns[1]=D1 D1 D1 D1\ns[2]=D1 D1 D1 D1\n";
        write(defaults() + "config_1.2.3.quorcfg", text);
    }

    static wxArrayString list(const wxString& path)
    {
        wxArrayString out;
        out.Add(path);
        return out;
    }

    int scalar(FirmwareConfigCreator& creator, const wxString& name)
    {
        // A one-byte setting lies between 0 and 255, so -1 can safely mean that the name was not
        // loaded.
        int32_t value = -1;
        return creator.getLoadedConfig().getScalar(name, value) ? value : -1;
    }

    TempDir m_root;
    FirmwareInfo m_device;
    LogCapture m_log;
};
} // namespace

TEST_F(FirmwareConfigCreatorTest, ExactFullFileAsksNothingAndSetsTheSafetyKeys)
{
    // The default file exists and the recorder would answer yes, so an empty list of boxes shows
    // that nothing was lacking, not that there were no defaults to offer.
    defaultFile();
    ModalRecorder boxes(wxID_YES);
    FirmwareConfigCreator creator(nullptr, &m_device);
    EXPECT_TRUE(creator.create(list(configFile("v1.2_0042"))));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(m_log.contains("FirmwareConfigCreator::validateK5Config() cfg is FULL!"));
    ASSERT_EQ(messageWindows().size(), 1u);
    // Shown once the operation asks nothing more, not under its boxes.
    EXPECT_FALSE(messageWindows()[0]->IsShown());
    creator.showMessages();
    EXPECT_TRUE(messageWindows()[0]->IsShown());
    // 1.2.3 packs to 0x0503.
    EXPECT_EQ(scalar(creator, "prohibit_h"), 0x05);
    EXPECT_EQ(scalar(creator, "prohibit_l"), 0x03);
    EXPECT_EQ(creator.getTableSizes().size(), 2u);
    EXPECT_TRUE(creator.getDiff().isEmpty());
}

TEST_F(FirmwareConfigCreatorTest, IButtonKeepsTheFilesProtectionBytes)
{
    FirmwareConfigCreator creator(nullptr, &m_device);
    EXPECT_TRUE(creator.create(list(configFile("v1.2_0042", {}, 0, true, 0x80))));
    EXPECT_EQ(scalar(creator, "prohibit_h"), 1);
    EXPECT_EQ(scalar(creator, "prohibit_l"), 2);
}

// The safety keys go into what is uploaded. A copy made only to be compared with the ECU
// leaves out the two an upload takes from the device, so neither the file's bytes nor the
// device's version stand for them; an iButton file's own bytes, which an upload writes, stay.
TEST_F(FirmwareConfigCreatorTest, OnlyAnUploadGetsTheSafetyKeysAVerifyLeavesOutWhatTheDeviceWouldSet)
{
    const struct
    {
        const char* what;
        FirmwareConfigCreator::Purpose purpose;
        int prohibit;
        int high;
        int low;
    } rows[] = {
        // 1.2.3 packs to 0x0503.
        {"upload", FirmwareConfigCreator::FOR_UPLOAD, 0x7F, 0x05, 0x03},
        {"verify", FirmwareConfigCreator::FOR_VERIFY, 0x7F, -1, -1},
        // The file's own: setting i holds i.
        {"verify of an iButton file", FirmwareConfigCreator::FOR_VERIFY, 0x80, 1, 2},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        FirmwareConfigCreator creator(nullptr, &m_device);
        EXPECT_TRUE(creator.create(list(configFile("v1.2_0042", {}, 0, true, row.prohibit)), row.purpose));
        EXPECT_EQ(scalar(creator, "prohibit_h"), row.high);
        EXPECT_EQ(scalar(creator, "prohibit_l"), row.low);
        // A value of -1 alone could also mean that the file never had the key. isFiltered tells
        // that it was taken out on purpose.
        EXPECT_EQ(creator.getLoadedConfig().isFiltered("prohibit_h"), row.high == -1);
        EXPECT_EQ(scalar(creator, "prohibit_config"), row.prohibit);
    }
}

TEST_F(FirmwareConfigCreatorTest, PartialFileGetsReplacementsAndFilterButNoDefaultsYetIsValidated)
{
    defaultFile();
    // The upload file does contain k012, so its absence below comes from this filter file.
    write(defaults() + "k5_configfilter.quorcfg", "k012=00\n");
    ModalRecorder boxes(wxID_YES);
    FirmwareConfigCreator creator(nullptr, &m_device);
    // 229 lines: k010 missing.
    EXPECT_FALSE(creator.create(list(configFile("v1.2_0042", {"k010"}, 0, true, 0x7F))));
    EXPECT_TRUE(m_log.contains("FirmwareConfigCreator::validateK5Config() cfg is PARTIAL!"));
    EXPECT_TRUE(boxes.shown.empty());
    // 12 is the rule's 11 + 1; 0xD0 would mean that the default file had been used. The file also
    // has four table rows, so with 229 settings it is partial because table rows do not count
    // towards the 230.
    EXPECT_EQ(scalar(creator, "k010"), 12);
    EXPECT_EQ(scalar(creator, "k012"), -1);
    // No safety set-up: the file's own bytes.
    EXPECT_EQ(scalar(creator, "prohibit_h"), 1);
    ASSERT_EQ(messageWindows().size(), 1u);
    bool summary = false;
    for (const QuorMessage& m : messageWindows()[0]->getMessages())
        summary = summary || m.getName() == "Validation summary";
    EXPECT_TRUE(summary);
}

TEST_F(FirmwareConfigCreatorTest, AlienFilesLoseCalibrationAndProtectionKeysPartialOnesToo)
{
    write(defaults() + "calibrations.quorcfg", "k100=00\nk101=00\n");
    // Both a full and a partial file are tried, because the removal must not depend on the kind.
    // k200 is the one left out since none of the checks below looks at it.
    for (int lines : {230, 229})
    {
        FirmwareConfigCreator creator(nullptr, &m_device);
        const std::set<std::string> skip = lines == 229 ? std::set<std::string>{"k200"} : std::set<std::string>{};
        creator.create(list(configFile("v1.2_0099", skip, 0, true, 0x80)));
        EXPECT_EQ(scalar(creator, "k100"), -1) << lines;
        EXPECT_EQ(scalar(creator, "k101"), -1) << lines;
        // k102 is not named in the calibration file and keeps its own value, so only the named
        // keys are taken out.
        EXPECT_EQ(scalar(creator, "k102"), 102) << lines;
        // The foreign file's iButton flag and bytes do not reach the device.
        EXPECT_EQ(scalar(creator, "prohibit_config"), -1) << lines;
        EXPECT_EQ(scalar(creator, "prohibit_h"), -1) << lines;
        EXPECT_EQ(scalar(creator, "prohibit_l"), -1) << lines;
    }
}

TEST_F(FirmwareConfigCreatorTest, QuestionCountsMissingTablesAndScalarsAndOnlyYesLoads)
{
    defaultFile();
    write(defaults() + "k5_configfilter.quorcfg", "k050=00\n");
    struct Row
    {
        int answer;
        bool loaded;
    };
    for (const Row row : {Row{wxID_YES, true}, Row{wxID_NO, false}, Row{wxID_CANCEL, false}})
    {
        ModalRecorder boxes(row.answer);
        FirmwareConfigCreator creator(nullptr, &m_device);
        // Three missing scalars (k050 also filtered), two missing tables, 230 lines.
        EXPECT_FALSE(creator.create(list(configFile("v1.2_0042", {"k050", "k051", "k052"}, 3, false))));
        // Three scalars and the two tables s and w make 5. create answers false for each of these
        // rows, yes included, so isDefaultConfigLoaded is what tells the answers apart.
        ASSERT_EQ(boxes.shown.size(), 1u) << row.answer;
        EXPECT_EQ(boxes.shown[0].caption, "Config upload");
        EXPECT_EQ(boxes.shown[0].message,
                  "5 missing symbols have been found.\nUse default config to load missing symbols?");
        EXPECT_EQ(creator.isDefaultConfigLoaded(), row.loaded) << row.answer;
        // k050 is also named in the filter file, yet a yes brings its default in like that of
        // k051. Without a yes neither has a value.
        EXPECT_EQ(scalar(creator, "k050"), row.loaded ? 0xD0 : -1) << row.answer;
        EXPECT_EQ(scalar(creator, "k051"), row.loaded ? 0xD0 : -1) << row.answer;
        EXPECT_EQ(creator.getLoadedConfig().getTable("s") != nullptr, row.loaded) << row.answer;
        EXPECT_EQ(creator.getLoadedConfig().getTable("w"), nullptr);
        if (row.loaded)
        {
            // 208 is the default file's 0xD0 in decimal.
            EXPECT_TRUE(m_log.contains("FirmwareConfigCreator::loadDefaultConfig() Loaded Default key: k051 value: 208"));
            EXPECT_TRUE(m_log.contains("FirmwareConfigCreator::loadDefaultConfig() NOT FOUND default table: w"));
        }
    }
}

TEST_F(FirmwareConfigCreatorTest, ReplacedKeysAreNotCountedInTheQuestion)
{
    defaultFile();
    ModalRecorder boxes(wxID_NO);
    FirmwareConfigCreator creator(nullptr, &m_device);
    // k010 and k060 are absent and two extra lines keep the count at 230. The rule supplies k010
    // before the counting, so one missing symbol is left, and answering no does not take the 12
    // away again.
    creator.create(list(configFile("v1.2_0042", {"k010", "k060"}, 2)));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].message.StartsWith("1 missing symbols"));
    EXPECT_EQ(scalar(creator, "k010"), 12);
}

TEST_F(FirmwareConfigCreatorTest, FilesThatDoNotParseOrOtherDevicesEndAtOnce)
{
    FirmwareConfigCreator creator(nullptr, &m_device);
    EXPECT_FALSE(creator.create(list(m_root.file("missing.quorcfg"))));
    EXPECT_TRUE(messageWindows().empty());

    FirmwareInfo brane;
    brane.setVersionString("1.2.3");
    brane.setSerialNumber("v1.2_0042");
    // Version and serial number equal those of the fixture's device, so the kind is the only thing
    // that can end this run.
    brane.setDevice(3);
    FirmwareConfigCreator other(nullptr, &brane);
    EXPECT_FALSE(other.create(list(configFile("v1.2_0042"))));
    EXPECT_TRUE(messageWindows().empty());
}

TEST_F(FirmwareConfigCreatorTest, FilterByKeysKeepsOnlyTheNamedKeys)
{
    FirmwareConfigCreator creator(nullptr, &m_device);
    ASSERT_TRUE(creator.parse(list(configFile("v1.2_0042"))));
    wxArrayString missing;
    // One key list selects among scalars and tables alike: k005 is a scalar and s a table.
    // "nosuch" matches neither and comes back through the second argument.
    creator.filterByKeys({"k005", "s", "nosuch"}, missing);
    EXPECT_EQ(creator.getLoadedConfig().scalarNames.size(), 1u);
    EXPECT_EQ(scalar(creator, "k005"), 5);
    EXPECT_NE(creator.getLoadedConfig().getTable("s"), nullptr);
    EXPECT_EQ(creator.getLoadedConfig().getTable("w"), nullptr);
    EXPECT_EQ(std::vector<wxString>(missing.begin(), missing.end()), std::vector<wxString>({"nosuch"}));

    wxArrayString none;
    // When no key matches, the configuration ends up empty; it is not left as it was.
    creator.filterByKeys({"a", "b"}, none);
    EXPECT_TRUE(creator.getLoadedConfig().scalarNames.empty());
    EXPECT_TRUE(creator.getLoadedConfig().tableNames.empty());
    EXPECT_EQ(none.size(), 2u);
}

TEST_F(FirmwareConfigCreatorTest, CompareWithModelListsTheImagesDifferentValues)
{
    MTConfigData* description = MTConfigData::getGlobal();
    // The description owns its header symbols.
    description->getSymbolMgr().m_headerSymbols["k005"] = Symbol::newConstant("k005", 5, 5);
    description->getSymbolMgr().m_headerSymbols["k006"] = Symbol::newConstant("k006", 5, 6);
    FirmwareConfigCreator creator(nullptr, &m_device);
    ASSERT_TRUE(creator.parse(list(configFile("v1.2_0042"))));
    wxArrayString missing;
    // Only the two keys with symbols in the description stay, so no other setting can turn up in
    // the comparison.
    creator.filterByKeys({"k005", "k006"}, missing);
    STDataModelSerial image(description->getSymbolMgr().getSymbols(), nullptr);
    // The arguments are value, page and offset. Offset 5 gets 5, the same as k005 in the file,
    // while offset 6 gets 0x44 against the file's 6, so k006 alone differs.
    image.setByte(5, 5, 5, STDataModelBase::USER_FORCE_WRITE);
    image.setByte(0x44, 5, 6, STDataModelBase::USER_FORCE_WRITE);
    const auto diff = creator.compareWithModel(image);
    ASSERT_NE(diff, nullptr);
    ASSERT_EQ(diff->differentScalars.size(), 1u);
    EXPECT_TRUE(diff->differentScalars[0].StartsWith("k006"));
    EXPECT_TRUE(diff->missingScalars.empty());
}

TEST_F(FirmwareConfigCreatorTest, OrbelRoadAlwaysOffersTheDefaultsAndSucceeds)
{
    write(DirHelper::getDir(DirHelper::DIR_FW_DESC, true) + "orbel_1.2.3/global.h",
          "struct config_t {\n    uint8_t o1;\n    uint8_t o2;\n    uint8_t o3;\n};\n");
    write(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "quorTune-orbel-1.2.3.ini", "[MegaTune]\n[Constants]\n");
    write(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "Orbel-ConfigCriteria.xml",
          "<ConfigCriteria><ReplaceRules><Item key=\"o2\">o1 * 2</Item></ReplaceRules></ConfigCriteria>");
    // The uploaded file gives only o1=04. The rule makes o2 4 * 2 = 8, where the default would be
    // 7, and o3 can come only from here as 0x33, so the question counts one missing symbol.
    write(defaults() + "orbel_1.2.3.quorcfg", "#Version:1.2.3\no1=07\no2=07\no3=33\n");
    FirmwareInfo orbel;
    orbel.setVersionString("1.2.3");
    orbel.setSerialNumber("r1.0_0042");
    // No setDevice call is made: the kind follows from the strings set above. The assertion stops
    // the test early if that changes, as the file names used here depend on it.
    ASSERT_EQ(orbel.getDevice(), 2);
    const wxString path = m_root.file("orbel.quorcfg");
    TempDir::writeText(path, "#Version:1.2.3\n#SerialNumber:r1.0_0042\no1=04\n");

    ModalRecorder boxes(wxID_YES);
    FirmwareConfigCreator creator(nullptr, &orbel);
    EXPECT_TRUE(creator.create(list(path)));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].message.StartsWith("1 missing symbols"));
    EXPECT_EQ(scalar(creator, "o2"), 8);
    EXPECT_EQ(scalar(creator, "o3"), 0x33);
    EXPECT_TRUE(creator.getTableSizes().empty());
    // The distinction between full and partial by 230 lines belongs to the K5; a file with one
    // setting must not be judged by it here.
    EXPECT_FALSE(m_log.contains("FirmwareConfigCreator::validateK5Config() cfg is PARTIAL!"));
}
