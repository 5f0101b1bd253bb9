// The sample K5 firmware set that ships in resources/tree, read by the program's own readers
// straight from the source tree, and once more from a program tree as the program finds it.
#include "foundation/common/DirHelper.h"
#include "foundation/common/StringObject.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/filereaders/FirmwareConfigParser.h"
#include "formats/description/K5iniParser.h"
#include "formats/description/MTConfigChecker.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/QuorTableDesc.h"
#include "formats/description/UserMenuList.h"
#include "ecu/device/QuorLogReader.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "formats/filereaders/FirmwareData.h"
#include "formats/filereaders/IHexParser.h"
#include "formats/lineparsers/ParseHeader.h"
#include "ecudata/staticdata/FirmwareConfigLoader.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
const char* const kVersion = "1.4.0";
const char* const kIni = "config/quorTune-k5-1.4.0.ini";
const char* const kHeader = "config/fw_desc/firmware_1.4.0/global.h";
const char* const kConfig = "defaultfirmwareconfigs/config_1.4.0.quorcfg";
const char* const kLog = "defaultfirmwareconfigs/k5-1.4.0-example.quorlog";
// The installed firmware package of the same version and the marker page that goes first.
const char* const kPackageIni = "quorprojects/firmware_1.4.0/quorTune-k5-1.4.0.ini";
const char* const kPackageHeader = "quorprojects/firmware_1.4.0/global.h";
const char* const kImage = "quorprojects/firmware_1.4.0/quor.uhex";
const char* const kMarker = "config/fw/markerword_erase.uhex";
const int kConfigPage = 5;
// The extended configuration: the settings of the program's own windows.
const int kExtPage = 9;

wxString source(const wxString& relative)
{
    return wxString(TestPaths::dataDir()) + "/../../resources/tree/" + relative;
}

// Warnings and errors of the program's log; the readers report their problems there.
std::vector<wxString> problems(const LogCapture& log)
{
    std::vector<wxString> found;
    for (const LogCapture::Line& line : log.lines())
    {
        if (line.level <= wxLOG_Warning)
            found.push_back(line.text);
    }
    return found;
}

// The stored constants of the description: what lives on its pages.
std::vector<const Symbol*> pageConstants(MTConfigData& data)
{
    std::vector<const Symbol*> constants;
    for (const auto& entry : data.getSymbolMgr().getSymbols())
    {
        const Symbol* s = entry.second;
        if (s->m_recordId == 5 && s->m_expr.empty() && s->m_pageNo >= 0)
            constants.push_back(s);
    }
    return constants;
}

int byteCount(const Symbol& s)
{
    return s.getTypeName() == "ARRAY" ? s.m_shape[0] * s.m_shape[1] * s.m_sizeOf : s.m_sizeOf;
}

class SampleFirmwareSet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        K5iniParser reader(&m_description, nullptr);
        ASSERT_EQ(reader.parseFile(source(kIni), true), 0);
        m_messages = reader.getMessages();
    }

    MTConfigData m_description;
    wxArrayString m_messages;
    LogCapture m_log;
};
}

TEST_F(SampleFirmwareSet, DescriptionReadsWithoutAWordOfComplaint)
{
    EXPECT_TRUE(m_messages.empty()) << m_messages[0];
    EXPECT_TRUE(problems(m_log).empty()) << problems(m_log)[0];
    EXPECT_FALSE(m_description.m_signature.empty());
}

TEST_F(SampleFirmwareSet, EveryPageIsFilledToTheSizeTheEcuAnnounces)
{
    const VORUDescriptor& voru = m_description.m_voruDescriptor;
    ASSERT_EQ(voru.getPageList(), (std::vector<int>{1, 3, kConfigPage, kExtPage}));
    std::map<int, std::set<int>> covered;
    for (const Symbol* s : pageConstants(m_description))
    {
        SCOPED_TRACE(s->m_name.ToStdString());
        ASSERT_TRUE(voru.hasPage(s->m_pageNo));
        for (int i = 0; i < byteCount(*s); ++i)
            covered[s->m_pageNo].insert(s->getOffset() + i);
    }
    std::set<int> ecuIds;
    for (int page : voru.getPageList())
    {
        SCOPED_TRACE(page);
        const int size = voru.getPageSize(page);
        // One byte announces the size; one byte carries a write's offset.
        EXPECT_GT(size, 0);
        EXPECT_LE(size, 255);
        EXPECT_EQ(m_description.m_pageHighWater[page] + 1, size);
        ASSERT_FALSE(covered[page].empty());
        EXPECT_EQ(*covered[page].begin(), 0);
        EXPECT_EQ(*covered[page].rbegin(), size - 1);
        if (voru.getPageType(page) == VORUDescriptor::VORU_GET_TABLEDATA)
        {
            // The tables' packets together carry every byte of the page.
            std::set<int> carried;
            for (int table : voru.getPageTables(page))
            {
                const int offset = voru.getTableOffset(VORUDescriptor::VORU_GET_TABLEDATA, table);
                for (int i = 0; i < voru.getTableSize(VORUDescriptor::VORU_GET_TABLEDATA, table); ++i)
                    EXPECT_TRUE(carried.insert(offset + i).second) << "table " << table << " at " << offset + i;
            }
            EXPECT_EQ(carried.size(), static_cast<size_t>(size));
        }
        EXPECT_TRUE(ecuIds.insert(voru.getEcuPageId(page)).second);
        EXPECT_FALSE(voru.getPageReadCommand(page).empty());
        EXPECT_FALSE(voru.getPageWriteCommand(page).empty());
    }
    EXPECT_EQ(ecuIds, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(voru.getBurnCommand(), "!");
}

TEST_F(SampleFirmwareSet, MenusDialogsTablesAndTheCurveNameWhatExists)
{
    // Settings, Display and Tuning.
    ASSERT_EQ(m_description.m_userMenus.getCount(), 3u);
    size_t items = 0;
    for (size_t i = 0; i < m_description.m_userMenus.getCount(); ++i)
    {
        for (const UserMenuItem& item : m_description.m_userMenus.getMenu(i)->items)
        {
            ++items;
            if (item.name != "std_separator")
            {
                EXPECT_EQ(m_description.m_editorIndex.count(item.name), 1u) << item.name;
            }
        }
    }
    EXPECT_GE(items, 8u);

    std::set<wxString> kinds;
    std::set<wxString> builtIn;
    for (const auto& entry : m_description.m_editorIndex)
    {
        if (entry.second->kind != "dialog")
            continue;
        const UserDialog* dialog = m_description.m_userDialogs.findDialog(entry.first);
        ASSERT_NE(dialog, nullptr) << entry.first;
        // A window the program draws itself is named by the dialog line alone.
        if (dynamic_cast<const StringObject*>(entry.second->descriptor) != nullptr)
        {
            builtIn.insert(entry.first);
            EXPECT_TRUE(dialog->m_fields.empty()) << entry.first;
            continue;
        }
        EXPECT_FALSE(dialog->m_fields.empty()) << entry.first;
        for (const UserEditField& field : dialog->m_fields)
        {
            const Symbol* s = m_description.getSymbol(field.m_symbolName);
            ASSERT_NE(s, nullptr) << field.m_symbolName;
            kinds.insert(s->getTypeName());
        }
    }
    EXPECT_EQ(kinds, (std::set<wxString>{"SCALAR", "BIT", "EXPR"}));
    EXPECT_EQ(builtIn, (std::set<wxString>{"ignitionOutputsVisual", "ledDisplayDemo", "orbelMainDisplay",
                                           "outputChannels", "triggerSettingsVisual"}));

    struct Shape
    {
        const char* table;
        const char* twin;
        int columns, rows;
    };
    // The fuel table's names are those a new "table" or "table3d" gauge takes.
    for (const Shape& shape : {Shape{"veTableTbl", "veTableMap", 12, 12}, Shape{"ignTbl", "ignMap", 16, 14}})
    {
        SCOPED_TRACE(shape.table);
        ASSERT_EQ(m_description.m_tableDescs.count(shape.table), 1u);
        const QuorTableDesc& table = *m_description.m_tableDescs.at(shape.table);
        // Its 3D view shows the same cells over the same axes, and a menu offers both.
        ASSERT_EQ(m_description.m_tableDescs.count(shape.twin), 1u);
        const QuorTableDesc& twin = *m_description.m_tableDescs.at(shape.twin);
        EXPECT_FALSE(table.is3D);
        EXPECT_TRUE(twin.is3D);
        EXPECT_EQ(twin.title, table.title);
        EXPECT_EQ(twin.zSTSymbol, table.zSTSymbol);
        EXPECT_EQ(twin.xSTSymbol, table.xSTSymbol);
        EXPECT_EQ(twin.ySTSymbol, table.ySTSymbol);
        std::set<wxString> offered;
        for (size_t m = 0; m < m_description.m_userMenus.getCount(); ++m)
            for (const UserMenuItem& item : m_description.m_userMenus.getMenu(m)->items)
                offered.insert(item.name);
        EXPECT_EQ(offered.count(shape.table), 1u);
        EXPECT_EQ(offered.count(shape.twin), 1u);
        const Symbol* cells = m_description.getSymbol(table.zSTSymbol);
        const Symbol* x = m_description.getSymbol(table.xSTSymbol);
        const Symbol* y = m_description.getSymbol(table.ySTSymbol);
        ASSERT_TRUE(cells && x && y);
        EXPECT_EQ(cells->m_shape[0], shape.columns);
        EXPECT_EQ(cells->m_shape[1], shape.rows);
        EXPECT_EQ(x->m_shape[0], shape.columns);
        EXPECT_EQ(y->m_shape[0], shape.rows);
        EXPECT_NE(m_description.getSymbol(table.xRTSymbol), nullptr);
        EXPECT_NE(m_description.getSymbol(table.yRTSymbol), nullptr);
    }
    ASSERT_EQ(m_description.m_curveDescs.count("cltCurve"), 1u);
    const QuorCurveDialogDesc& curve = *m_description.m_curveDescs.at("cltCurve");
    const Symbol* bins = m_description.getSymbol(curve.xBinSymbol);
    const Symbol* values = m_description.getSymbol(curve.yBinSymbol);
    ASSERT_TRUE(bins && values);
    EXPECT_EQ(bins->m_shape[0], values->m_shape[0]);
    EXPECT_NE(m_description.getSymbol(curve.xRealTimeName), nullptr);
}

TEST_F(SampleFirmwareSet, LiveValuesAndDatalogColumnsFitTheRunTimeAnswer)
{
    EXPECT_EQ(m_description.m_voruDescriptor.getOchGetCommand(), "D");
    // The ECU answers 100 bytes with the CRC.
    EXPECT_GT(m_description.m_outputChannelHighWater, 10);
    EXPECT_LT(m_description.m_outputChannelHighWater, 98);
    for (const char* name : {"rpm", "map", "clt", "mat", "tps", "afr", "lambda"})
        EXPECT_NE(m_description.getSymbol(name), nullptr) << name;
    ASSERT_GE(m_description.m_datalogEntries.size(), 8u);
    for (const DatalogEntry& entry : m_description.m_datalogEntries)
        EXPECT_NE(m_description.getSymbol(entry.name), nullptr) << entry.name;
}

TEST_F(SampleFirmwareSet, HeaderLaysOutBothConfigurationPagesByteForByte)
{
    SymbolTable members;
    const std::unique_ptr<SymbolTable, void (*)(SymbolTable*)> owner(&members, [](SymbolTable* table) {
        for (auto& entry : *table)
            delete entry.second;
    });
    ParseHeader reader(members);
    ASSERT_EQ(reader.parseFile(source(kHeader), true), 0);
    const std::map<int, int> sizes = {{kConfigPage, m_description.m_voruDescriptor.getPageSize(kConfigPage)},
                                      {kExtPage, m_description.m_voruDescriptor.getPageSize(kExtPage)}};
    ASSERT_EQ(reader.getSymbols().size(), static_cast<size_t>(sizes.at(kConfigPage) + sizes.at(kExtPage)));
    // Each structure's members in order from the first byte of its page.
    std::map<int, int> next;
    for (const Symbol* member : reader.getSymbols())
    {
        SCOPED_TRACE(member->m_name.ToStdString());
        ASSERT_EQ(sizes.count(member->m_pageNo), 1u);
        EXPECT_EQ(member->getOffset(), next[member->m_pageNo]++);
        // A member the description names too sits where the description puts it.
        if (const Symbol* described = m_description.getSymbol(member->m_name))
        {
            EXPECT_EQ(described->m_pageNo, member->m_pageNo);
            EXPECT_EQ(described->getOffset(), member->getOffset());
        }
    }
    EXPECT_EQ(next, sizes);
    for (const Symbol* s : pageConstants(m_description))
    {
        if (sizes.count(s->m_pageNo))
        {
            EXPECT_LT(s->getOffset(), sizes.at(s->m_pageNo)) << s->m_name;
        }
    }
    EXPECT_TRUE(problems(m_log).empty()) << problems(m_log)[0];
}

TEST_F(SampleFirmwareSet, DefaultConfigurationHasTheHeaderLinesAndEveryTable)
{
    FirmwareConfigData config;
    FirmwareConfigParser reader(config);
    ASSERT_EQ(reader.parseFile(source(kConfig), true), 0);
    EXPECT_EQ(config.getFirmwareVersion(), kVersion);
    wxStringToStringHashMap header = config.getTrimmedHeader();
    ASSERT_EQ(header.count("SerialNumber"), 1u);
    EXPECT_TRUE(header["SerialNumber"].StartsWith("v"));
    for (const char* table : {"v", "v_r", "v_k", "g", "g_r", "g_k", "t", "w"})
        EXPECT_NE(config.getTable(table), nullptr) << table;
    EXPECT_TRUE(problems(m_log).empty()) << problems(m_log)[0];
}

TEST_F(SampleFirmwareSet, ExampleLogHoldsAMinuteOfMovingValues)
{
    QuorLogReader reader;
    ASSERT_TRUE(reader.open(source(kLog)));
    ASSERT_EQ(reader.ParseHeader(), QuorLogReader::OK);
    EXPECT_EQ(reader.getVersion(), 2);
    EXPECT_EQ(reader.getHeaderValue("Version"), kVersion);
    const Symbol* rpm = m_description.getSymbol("rpm");
    const Symbol* clt = m_description.getSymbol("clt");
    ASSERT_TRUE(rpm && clt);
    // The real-time packet's payload: two bytes, the page, then the ECU's answer.
    const int at = 3;
    std::vector<int> rpms;
    std::vector<int> coolant;
    VORUPacket packet;
    // First the configuration it was recorded under, as the program's recorder writes it: the
    // table page's tables, the ignition table, the two configuration blocks. The blocks hold
    // the shipped configuration's bytes.
    const std::string config = TempDir::readText(source(kConfig));
    const auto configByte = [&config](const std::string& name) {
        const size_t at = config.find("\n" + name + "=");
        return at == std::string::npos ? -1 : std::stoi(config.substr(at + name.size() + 2, 2), nullptr, 16);
    };
    const int types[] = {5, 5, 5, 5, 5, 13, 14};
    for (const int type : types)
    {
        ASSERT_GE(reader.getNext(packet), 0);
        ASSERT_EQ(packet.getType(), type);
        if (type != 13)
            continue;
        for (const char* name : {"req_fuel", "stoichAfr", "revLimit"})
        {
            const Symbol* symbol = m_description.getSymbol(name);
            ASSERT_NE(symbol, nullptr) << name;
            ASSERT_LT(symbol->getOffset(), packet.getLength()) << name;
            EXPECT_EQ(packet.getPayload()[symbol->getOffset()], configByte(name)) << name;
        }
    }
    while (reader.getNext(packet) >= 0)
    {
        ASSERT_EQ(packet.getType(), 7);
        ASSERT_EQ(packet.getLength(), at + 100);
        const uint8_t* answer = packet.getPayload() + at;
        rpms.push_back(answer[rpm->getOffset()] << 8 | answer[rpm->getOffset() + 1]);
        coolant.push_back(answer[clt->getOffset()] - 40);
    }
    ASSERT_EQ(rpms.size(), 600u);
    EXPECT_LT(*std::min_element(rpms.begin(), rpms.end()), 1000);
    EXPECT_GT(*std::max_element(rpms.begin(), rpms.end()), 5000);
    EXPECT_LT(coolant.front(), coolant.back());
    EXPECT_TRUE(problems(m_log).empty()) << problems(m_log)[0];
}

TEST_F(SampleFirmwareSet, FirmwarePackageHoldsTheSameFilesAndAnImageTheK5Takes)
{
    EXPECT_TRUE(TempDir::readText(source(kPackageIni)) == TempDir::readText(source(kIni)));
    EXPECT_TRUE(TempDir::readText(source(kPackageHeader)) == TempDir::readText(source(kHeader)));

    const auto read = [](const char* name) {
        IHexParser parser(1);
        EXPECT_EQ(parser.parseFile(source(name), true), 0) << name;
        return std::unique_ptr<FirmwareData>(parser.getFirmwareData());
    };
    // The firmware below the marker page, every page its own bytes.
    const std::unique_ptr<FirmwareData> image = read(kImage);
    ASSERT_GT(image->getPageCount(), 1u);
    std::set<std::vector<unsigned char>> distinct;
    for (unsigned page : image->getPageNumbers())
    {
        EXPECT_LT(page, FirmwareData::kMarkerPage);
        distinct.insert(*image->getPage(page));
    }
    EXPECT_EQ(distinct.size(), image->getPageCount());
    // The marker image is the marker page, blank.
    const std::unique_ptr<FirmwareData> marker = read(kMarker);
    ASSERT_EQ(marker->getPageNumbers(), std::vector<unsigned>{FirmwareData::kMarkerPage});
    EXPECT_TRUE(*marker->getPage(FirmwareData::kMarkerPage) == std::vector<unsigned char>(256, 0xFF));
    EXPECT_TRUE(problems(m_log).empty()) << problems(m_log)[0];
}

TEST(SampleFirmwareFiles, GeneratorReproducesTheShippedFiles)
{
    TempDir dir;
    const std::string script = (wxString(TestPaths::dataDir()) + "/../../tools/make_k5_samples.py").ToStdString();
    const std::string command = "/usr/bin/python3 '" + script + "' '" + dir.path().ToStdString() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* name : {kIni, kHeader, kConfig, kLog, kPackageIni, kPackageHeader, kImage, kMarker})
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(TempDir::readText(dir.file(name)) == TempDir::readText(source(name)));
    }
}

namespace
{
// A program tree holding the shipped set, its writable tree elsewhere and empty: the
// program then reads the copies beside it.
class ShippedSampleSet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {kIni, kHeader, kConfig, kLog})
        {
            const wxString target = m_program.file(name);
            DirHelper::makePath(wxFileName(target).GetPath());
            ASSERT_TRUE(wxCopyFile(source(name), target));
        }
        wxSetEnv("QUORDIR_RW", m_writable.path());
        DirHelper::init(m_program.path());
        ConfigBase::registerConfigFiles();
        m_ecu.setVersionString(kVersion);
        m_ecu.setSerialNumber("v2.1_u014000");
    }
    void TearDown() override
    {
        ConfigBase::destroyConfigFiles();
        wxUnsetEnv("QUORDIR_RW");
    }

    TempDir m_program;
    TempDir m_writable;
    FirmwareInfo m_ecu;
};
}

TEST_F(ShippedSampleSet, AConnectedEcuFindsEveryFileOfItsFirmware)
{
    FirmwareInfo connected;
    connected.setDevice(1);
    connected.setVersionString("1.4.00");
    EXPECT_TRUE(wxFileName(connected.getIniPath()).SameAs(m_program.file(kIni)));
    // The ECU sends its build with two digits: the one shipped header serves it.
    EXPECT_TRUE(wxFileName(connected.getHeaderFile()).SameAs(m_program.file(kHeader)));
    EXPECT_TRUE(wxFileName(connected.getDefaultConfigFile()).SameAs(m_program.file(kConfig)));
    EXPECT_FALSE(wxDirExists(source("config/fw_desc/firmware_1.4.00"))) << "shipped once";
}

TEST_F(ShippedSampleSet, DefaultConfigurationGivesEveryByteOfTheDescriptionAValue)
{
    const wxString defaults = m_ecu.getDefaultConfigFile();
    ASSERT_EQ(defaults, DirHelper::getDir(DirHelper::DIR_DEFAULT_FW_CONFIGS, true) + "config_1.4.0.quorcfg");
    EXPECT_TRUE(wxFileName(defaults).SameAs(m_program.file(kConfig)));
    EXPECT_TRUE(wxFileName(m_ecu.getHeaderFile()).SameAs(m_program.file(kHeader)));

    LogCapture log;
    FirmwareConfigLoader loader;
    loader.setDestinationFwInfo(&m_ecu);
    MTConfigData description;
    loader.setConfigData(&description);
    wxArrayString paths;
    paths.push_back(defaults);
    ASSERT_TRUE(loader.parse(paths));
    EXPECT_FALSE(loader.isAlienConfig());

    SymbolTable none;
    STDataModelSerial image(none, nullptr);
    EXPECT_TRUE(loader.load(&image));
    EXPECT_FALSE(loader.isHeaderMissing());
    EXPECT_TRUE(loader.getUnconvertedTables().empty()) << loader.getUnconvertedTables()[0];
    EXPECT_TRUE(loader.getOversizedScalars().empty()) << loader.getOversizedScalars()[0];
    const std::vector<const Symbol*> constants = pageConstants(description);
    ASSERT_GT(constants.size(), 30u);
    for (const Symbol* s : constants)
    {
        for (int i = 0; i < byteCount(*s); ++i)
            EXPECT_TRUE(image.isOffsetChanged(s->m_pageNo, s->getOffset() + i)) << s->m_name << " byte " << i;
    }
    // Spot checks of values the file gives: 6500 rpm and the first fuel cell.
    EXPECT_EQ(image.getRawData(kConfigPage, description.getSymbol("revLimit")->getOffset()), 130);
    EXPECT_EQ(image.getRawData(1, description.getSymbol("v_r")->getOffset()), 5);
    EXPECT_TRUE(problems(log).empty()) << problems(log)[0];
}

TEST_F(ShippedSampleSet, TheDescriptionCheckerFindsEveryMenuEntryItOpens)
{
    MTConfigData description;
    K5iniParser reader(&description, nullptr);
    ASSERT_EQ(reader.parseFile(m_program.file(kIni), true), 0);
    description.setVersion(kVersion);
    std::vector<std::vector<wxString>> before;
    for (size_t m = 0; m < description.m_userMenus.getCount(); ++m)
    {
        before.emplace_back();
        for (const UserMenuItem& item : description.m_userMenus.getMenu(m)->items)
            before.back().push_back(item.name);
    }
    ASSERT_FALSE(before.empty());

    MTConfigChecker checker(&description);
    checker.run();
    // Every entry of the sample opens a window, so the log names none and every entry stays.
    EXPECT_TRUE(wxFileExists(checker.getLogFileName())) << checker.getLogFileName();
    EXPECT_EQ(TempDir::readText(checker.getLogFileName()), "");
    for (size_t m = 0; m < before.size(); ++m)
    {
        std::vector<wxString> after;
        for (const UserMenuItem& item : description.m_userMenus.getMenu(m)->items)
            after.push_back(item.name);
        EXPECT_EQ(after, before[m]) << description.m_userMenus.getMenu(m)->name;
    }
}
