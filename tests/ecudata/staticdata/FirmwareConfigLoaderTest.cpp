/*
 * Checks how a configuration read from disk becomes bytes in an ECU memory image: which files are
 * accepted, which header and INI place their values, and how tables of another size are fitted.
 * One fixture builds a program tree in a temporary directory and follows the path from parse
 * through the symbol map to load. The other puts tables straight into the loader and runs the
 * conversion, by calculateTables or through load. The description is handed to the loader by
 * address before any table is converted, and the destination firmware before parse where it
 * decides acceptance. Refusals are judged by their text as well as by the result, so a changed
 * wording breaks tests here.
 */
#include "ecudata/staticdata/FirmwareConfigLoader.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorMatrix.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "support/LogCapture.h"
#include "support/ProcessReads.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace
{
using ByteMatrix = QuorMatrix<unsigned char>;

// Offsets follow from the field sizes, without padding: alpha 0, m 1 and 2, wide 3 and 4, big 5,
// shared 6. The first test expects the first struct on page 5, config_ext_t on page 9 and
// config_shared_t on page 16. A field inserted before another moves the offsets expected there.
const char* kGlobalHeader = "#include <stdint.h>\n"
                            "struct config_t {\n"
                            "    uint8_t alpha;\n"
                            "    uint16_t m;\n"
                            "    uint16_t wide;\n"
                            "    uint8_t big;\n"
                            "    uint8_t shared;\n"
                            "};\n"
                            "struct config_ext_t {\n"
                            "    uint8_t beta[2];\n"
                            "};\n"
                            "struct config_shared_t {\n"
                            "    uint32_t gamma;\n"
                            "};\n";

// Page 5 from offset 100: "s" (4 x 3 = 12 cells), and "u" covering the byte of "shared".
const char* kIni = "[MegaTune]\n"
                   "[Constants]\n"
                   "page = 5\n"
                   "s = array, U08, 100, [4x3], \"\", 1, 0, 0, 255, 0\n"
                   "u = array, U08, 6, [2], \"\", 1, 0, 0, 255, 0\n";

// A matrix of one row, filled from the left. Each value is cast to a byte, so a number above 255
// would wrap without a word.
ByteMatrix row(std::initializer_list<int> values)
{
    ByteMatrix out(1, static_cast<unsigned>(values.size()), 0);
    unsigned i = 0;
    for (int v : values)
        out.setValue(i++, static_cast<unsigned char>(v));
    return out;
}

// One row that starts at first and grows by step: rising(12, 10, 10) is 10, 20 up to 120. Keep
// first + step * (count - 1) at 255 or below, or the cast wraps and the row no longer rises; the
// longest one here, rising(16, 10, 10), ends at 160.
ByteMatrix rising(unsigned count, int first, int step)
{
    ByteMatrix out(1, count, 0);
    for (unsigned i = 0; i < count; ++i)
        out.setValue(i, static_cast<unsigned char>(first + step * static_cast<int>(i)));
    return out;
}

// Builds the expected list in the given order. wxArrayString compares element by element, so the
// order in which the loader reports its tables counts too.
wxArrayString nameList(std::initializer_list<const char*> list)
{
    wxArrayString out;
    for (const char* name : list)
        out.push_back(name);
    return out;
}

// Flattens a matrix by its running index, row after row, into ints that compare directly with
// brace lists of numbers. The shape is lost: a 2 x 3 and a 3 x 2 matrix with the same values look
// equal, which is why some tests check the rows and columns as well.
std::vector<int> cells(const ByteMatrix& m)
{
    std::vector<int> out;
    for (unsigned i = 0; i < m.getCount(); ++i)
        out.push_back(m.getValue(i));
    return out;
}

// A program tree in a temporary directory with one K5 firmware's header and description.
class FirmwareConfigLoaderTest : public ::testing::Test
{
protected:
    // DirHelper has to know the temporary root before getDir is asked where the header and the INI
    // belong. The version appears three times, in the header's folder, in the INI's name and in
    // m_dest, and all three must agree for the loader to find its files.
    void SetUp() override
    {
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(m_root.path());
        ConfigBase::registerConfigFiles();
        write(DirHelper::getDir(DirHelper::DIR_FW_DESC, true) + "firmware_1.2.3/global.h", kGlobalHeader);
        write(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "quorTune-k5-1.2.3.ini", kIni);
        m_dest.setVersionString("1.2.3");
        m_dest.setSerialNumber("v1.2_0042");
    }

    // Undoes the registration made in SetUp, so that each test registers the config files anew.
    void TearDown() override { ConfigBase::destroyConfigFiles(); }

    // The folder is made first, because firmware_1.2.3 does not exist yet in a new temporary tree.
    static void write(const wxString& path, const std::string& text)
    {
        DirHelper::makePath(wxFileName(path).GetPath());
        TempDir::writeText(path, text);
    }

    // Puts the text directly under the temporary root and returns the full path. Loops use one
    // name again and again, so each round replaces the text of the round before.
    wxString file(const wxString& name, const std::string& text)
    {
        const wxString path = m_root.file(name);
        TempDir::writeText(path, text);
        return path;
    }

    static wxArrayString paths(std::initializer_list<wxString> names)
    {
        wxArrayString out;
        for (const wxString& name : names)
            out.push_back(name);
        return out;
    }

    // The head of a text file for version 1.2.3, the version SetUp provides files for. An empty
    // serial leaves the whole #SerialNumber line out rather than writing it without a value; the
    // test for alien configurations needs that case.
    static std::string k5File(const std::string& serial, const std::string& body)
    {
        return "#Version:1.2.3\n" + (serial.empty() ? std::string() : "#SerialNumber:" + serial + "\n") + body;
    }

    TempDir m_root;
    FirmwareInfo m_dest;
};

// A description built in memory, for the conversion alone.
class TableConversionTest : public ::testing::Test
{
protected:
    // The loader works on the fixture's own description by its address, so symbols added later in
    // a test are seen without setting it again.
    void SetUp() override { m_loader.setConfigData(&m_description); }

    // Columns come before rows here, the reverse of ByteMatrix, which takes rows first: array("p",
    // 17, 3) is matched by ByteMatrix(3, 17, 7). Symbols may share offset 0 as long as the test
    // does not load an image; one that does must give them separate places.
    void array(const wxString& name, int columns, int rows, int offset = 0)
    {
        m_description.addSymbol(Symbol::newArray(name, columns, rows, 5, offset));
    }
    // The description's square table "j" with its bins "j_r" and "j_k".
    void tableWithBins(int size)
    {
        array("j", size, size);
        array("j_r", size, 1);
        array("j_k", size, 1);
    }

    FirmwareConfigData& data() { return m_loader.getFirmwareConfigData(); }

    // A table that was not stored gives an empty vector, so tests can ask for empty() instead of
    // handling a null pointer.
    std::vector<int> converted(const wxString& name)
    {
        const ByteMatrix* table = data().getConvertedTable(name);
        return table ? cells(*table) : std::vector<int>();
    }

    bool unconverted(const wxString& name) const
    {
        return m_loader.getUnconvertedTables().Index(name) != wxNOT_FOUND;
    }

    // Declared before the loader that holds its address, so it is destroyed after the loader.
    MTConfigData m_description;
    FirmwareConfigLoader m_loader;
    LogCapture m_log;
};
} // namespace

TEST_F(FirmwareConfigLoaderTest, TextFileHeaderAndIniPutEveryByteInPlaceMarkedChanged)
{
    // Values are hexadecimal, and a scalar of several bytes is written one byte per index, lowest
    // offset first: wide[0]=34 goes to offset 3 and wide[1]=12 to offset 4. The table rows of s
    // each hold four bytes for its four columns.
    const wxString path = file("full.quorcfg", k5File("v1.2_0042", "alpha=07\n"
                                                                    "wide[0]=34\nwide[1]=12\n"
                                                                    "shared=55\n"
                                                                    "beta[0]=AA\nbeta[1]=BB\n"
                                                                    "gamma[0]=01\ngamma[1]=02\ngamma[2]=03\ngamma[3]=04\n"
                                                                    "s[0]=01 02 03 04\ns[1]=05 06 07 08\ns[2]=09 0A 0B 0C\n"
                                                                    "u[0]=E1 E2\n"));
    FirmwareConfigLoader loader;
    loader.setDestinationFwInfo(&m_dest);
    MTConfigData description;
    loader.setConfigData(&description);
    ASSERT_TRUE(loader.parse(paths({path})));
    EXPECT_FALSE(loader.isAlienConfig());

    // Scalars wider than a byte and scalar arrays are entered once per byte, so there is m[0] and
    // m[1] but no plain m. The INI's tables s and u keep one entry for the whole table.
    const SymbolTable& symbols = loader.getSymbolMap();
    for (const char* name : {"alpha", "m[0]", "m[1]", "wide[0]", "wide[1]", "beta[0]", "gamma[3]", "s", "u"})
        EXPECT_EQ(symbols.count(name), 1u) << name;
    EXPECT_EQ(symbols.count("m"), 0u);

    SymbolTable none;
    STDataModelSerial image(none, nullptr);
    // The image already holds two of the file's values: they are marked all the same.
    image.setByte(0x07, 5, 0, STDataModelBase::ECU);
    image.setByte(0x01, 5, 100, STDataModelBase::ECU);
    loader.load(&image);

    struct Place
    {
        int page, offset, value;
    };
    // Offset 111 is the last cell of s, row 2 and column 3: 100 + 2 * 4 + 3, which holds 0C.
    // Offset 7 is the second cell of u, which starts at 6.
    const Place expected[] = {{5, 0, 0x07},   {5, 3, 0x34},  {5, 4, 0x12},  {9, 0, 0xAA},   {9, 1, 0xBB},
                              {16, 0, 0x01},  {16, 3, 0x04}, {5, 100, 0x01}, {5, 111, 0x0C}, {5, 7, 0xE2},
                              // The table wins where it shares a byte with a scalar.
                              {5, 6, 0xE1}};
    for (const Place& p : expected)
    {
        EXPECT_EQ(image.getRawData(p.page, p.offset), p.value) << p.page << ":" << p.offset;
        EXPECT_TRUE(image.isOffsetChanged(p.page, p.offset)) << p.page << ":" << p.offset;
    }
    // The header places m at offsets 1 and 2. Knowing a place is not enough to mark it: the file
    // has to give a value for it.
    EXPECT_FALSE(image.isOffsetChanged(5, 1)) << "m is not in the file";
    EXPECT_FALSE(loader.isHeaderMissing());
}

// A setting beyond a byte refuses the file before anything of it is loaded (it was loaded
// without that setting, which was then named to the caller); without a header for the
// destination no scalar of a sound file can be placed.
TEST_F(FirmwareConfigLoaderTest, ASettingBeyondAByteRefusesTheFileAndWithoutAHeaderNothingIsPlaced)
{
    // 1FF is 511, while big is a single byte in the header. The sound value alpha=07 in the same
    // file does not save it: the whole file is refused.
    const wxString wide = file("wide.quorcfg", k5File("v1.2_0042", "alpha=07\nbig=1FF\n"));
    FirmwareConfigLoader loader;
    loader.setDestinationFwInfo(&m_dest);
    MTConfigData description;
    loader.setConfigData(&description);
    EXPECT_FALSE(loader.parse(paths({wide})));
    EXPECT_NE(loader.getRefusal().Find("big the value 0x1FF, outside 0..255"), wxNOT_FOUND) << loader.getRefusal();
    SymbolTable none;
    STDataModelSerial image(none, nullptr);
    EXPECT_FALSE(image.isPageChanged(5)) << "nothing of a refused file reaches the image";

    // Without a header for the destination no scalar can be placed.
    const wxString path = file("plain.quorcfg", k5File("v1.2_0042", "alpha=07\n"));
    // The tree has no header for 1.2.9. The serial number stays that of a K5, so parse accepts the
    // file and the lack of a header shows up in load instead.
    FirmwareInfo other;
    other.setVersionString("1.2.9");
    other.setSerialNumber("v1.2_0042");
    FirmwareConfigLoader headless;
    headless.setDestinationFwInfo(&other);
    headless.setConfigData(&description);
    ASSERT_TRUE(headless.parse(paths({path})));
    STDataModelSerial second(none, nullptr);
    EXPECT_FALSE(headless.load(&second));
    EXPECT_TRUE(headless.isHeaderMissing());
    EXPECT_FALSE(second.isPageChanged(5));
}

TEST_F(FirmwareConfigLoaderTest, VersionTextWithMoreThanDigitsAndDotsPicksNoFiles)
{
    // A header that a crafted version would reach.
    write(DirHelper::getDir(DirHelper::DIR_FW_DESC, true) + "firmware_1.2.3 x/global.h", kGlobalHeader);
    // No destination is set, so the version in the file itself is the one that would pick the
    // header. The folder named after it exists, hence an empty symbol map shows that the text was
    // turned down and not that the header was absent.
    const wxString path = file("odd.quorcfg", "#Version:1.2.3 x\n#SerialNumber:v1_1\nalpha=07\n");
    FirmwareConfigLoader loader;
    ASSERT_TRUE(loader.parse(paths({path})));
    // The version is still reported as the file wrote it; it is merely not used to build a path.
    EXPECT_EQ(loader.getFirmwareInfo().getVersionString(), "1.2.3 x");
    EXPECT_TRUE(loader.isHeaderMissing());
    EXPECT_TRUE(loader.getSymbolMap().empty());
    EXPECT_FALSE(loader.parseIni());

    // A plain version has at least one character and consists of digits and dots. The refused ones
    // cover an empty text, path separators of both kinds, a space with a letter, and a trailing
    // newline, which a check that stops at the line's end would let through.
    EXPECT_TRUE(FirmwareConfigLoader::isPlainVersion("1.2.31"));
    for (const char* version : {"", "1.2.3/../..", "1.2.3 x", "..\\1", "1.2.3\n"})
        EXPECT_FALSE(FirmwareConfigLoader::isPlainVersion(version)) << version;
}

TEST_F(FirmwareConfigLoaderTest, ParseDecidesByExtensionDeviceAndReadableFiles)
{
    FirmwareConfigLoader loader;
    // The first path alone decides, and its extension is compared with case: a.msq followed by a
    // text file is MSQ, the other way round is not. An empty list is not MSQ.
    EXPECT_TRUE(loader.isMSQ(paths({"a.msq"})));
    EXPECT_TRUE(loader.isMSQ(paths({"a.msq", "b.quorcfg"})));
    EXPECT_FALSE(loader.isMSQ(paths({"a.MSQ"})));
    EXPECT_FALSE(loader.isMSQ(paths({"a.quorcfg", "b.msq"})));
    EXPECT_FALSE(loader.isMSQ(paths({})));

    const wxString k5 = file("k5.quorcfg", k5File("v1.2_0042", "alpha=07\n"));
    const wxString orbel = file("orbel.quorcfg", "#Version:1.2.3\n#SerialNumber:r1_7\nalpha=07\n");
    // Read whole or not at all on the upload's road too: a setting given twice, a short row.
    const wxString twice = file("twice.quorcfg", k5File("v1.2_0042", "alpha=07\nbeta=01\nalpha=09\n"));
    // Row 0 of v has three values and row 1 has two, so no rectangular table can be made of them.
    const wxString shortRow = file("short.quorcfg", k5File("v1.2_0042", "v[0]=01 02 03\nv[1]=04 05\n"));
    struct Case
    {
        const char* what;
        wxString path;
        // Only -1 is told apart from the rest: it leaves the destination without a serial number,
        // so its kind is unknown. Any other number gives it the K5 serial number.
        int destDevice;
        bool parsed;
    };
    const Case cases[] = {
        {"same kind", k5, 1, true},
        {"Orbel file for a K5", orbel, 1, false},
        {"destination kind never set", k5, -1, false},
        {"no readable file", m_root.file("absent.quorcfg"), 1, false},
        {"MSQ extension in capitals is text, here unreadable", m_root.file("absent.MSQ"), 1, false},
        {"no readable MSQ", m_root.file("absent.msq"), 1, false},
        {"a name given twice", twice, 1, false},
        {"a row shorter than the one before", shortRow, 1, false},
    };
    for (const Case& c : cases)
    {
        FirmwareInfo dest;
        dest.setVersionString("1.2.3");
        if (c.destDevice != -1)
            dest.setSerialNumber("v1.2_0042");
        FirmwareConfigLoader one;
        one.setDestinationFwInfo(&dest);
        MTConfigData description;
        one.setConfigData(&description);
        EXPECT_EQ(one.parse(paths({c.path})), c.parsed) << c.what;
        // The other failing cases are judged by parse alone. For these two the refusal must name
        // the file and a line, and the loader must be left empty, although the lines before the
        // bad one were sound.
        if (c.path == twice || c.path == shortRow)
        {
            EXPECT_TRUE(one.getRefusal().StartsWith("The configuration file " + c.path + " was not read. Line "))
                << c.what << ": " << one.getRefusal();
            EXPECT_TRUE(one.getFirmwareConfigData().tableNames.empty() && one.getFirmwareConfigData().getConfigLineCount() == 0)
                << c.what << ": nothing of it is kept";
        }
    }
}

namespace
{
// A fuel table of two rows of three cells with its rpm and load axes, as an MSQ file holds it.
std::string msqText(const std::string& table, const std::string& rpm, const std::string& load)
{
    // The table, the rpm axis and the load axis stand in this order, as the refusals about a table
    // "not followed by" its axes require. The rows and cols attributes stay 2 and 3 whatever text
    // is passed in, so the counts expected in refusals come from the values themselves. Each
    // argument must end in a newline, since a closing tag follows it.
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<msq xmlns=\"http://www.msefi.com/:msq\">\n"
           " <page number=\"1\">\n"
           "  <constant name=\"veTable\" rows=\"2\" cols=\"3\">\n" +
           table + "  </constant>\n  <constant name=\"rpmBinsVE\" rows=\"3\">\n" + rpm +
           "  </constant>\n  <constant name=\"mapBinsVE\" rows=\"2\">\n" + load + "  </constant>\n </page>\n</msq>\n";
}
const std::string kTable = "10 20 30\n40 50 60\n";
// The axis is kept in hundreds of rpm to fit a byte: 500, 1500 and 6500 become 5, 15 and 65.
const std::string kRpm = "500\n1500\n6500\n";
// Both values fit a byte as they are, so they can be expected unchanged in one round and halved in
// the other: 250 and 100, or 125 and 50.
const std::string kLoad = "250\n100\n";
} // namespace

TEST_F(FirmwareConfigLoaderTest, MsqHalvesKpaBinsOnlyForKpaScaleTwo)
{
    const wxString msq = file("fuel.msq", msqText(kTable, kRpm, kLoad));
    // Indexed by halve: the first list belongs to the signature ending in 1, the second to the one
    // ending in 2.
    const std::vector<int> load[2] = {{250, 100}, {125, 50}};
    for (int halve = 0; halve < 2; ++halve)
    {
        FirmwareInfo dest(m_dest);
        dest.setSignature(halve ? "K5 kpa=2,2" : "K5 kpa=2,1");
        FirmwareConfigLoader loader;
        loader.setDestinationFwInfo(&dest);
        MTConfigData description;
        loader.setConfigData(&description);
        ASSERT_TRUE(loader.parse(paths({msq}))) << loader.getRefusal();
        EXPECT_EQ(loader.getRefusal(), wxString());
        // The fuel table arrives under the description's names: j for the cells, j_r for the rpm
        // axis and j_k for the load axis. Only the load axis depends on the signature.
        const ByteMatrix* bins = loader.getFirmwareConfigData().getTable("j_k");
        ASSERT_NE(bins, nullptr);
        EXPECT_EQ(cells(*bins), load[halve]);
        EXPECT_EQ(cells(*loader.getFirmwareConfigData().getTable("j_r")), (std::vector<int>{5, 15, 65}));
        EXPECT_EQ(cells(*loader.getFirmwareConfigData().getTable("j")), (std::vector<int>{10, 20, 30, 40, 50, 60}));
        // An MSQ file carries no identity: it is the destination's.
        EXPECT_EQ(loader.getFirmwareInfo().getSerialNumber(), dest.getSerialNumber());
        // Follows from the line above: with the destination's serial number taken over, both
        // numbers are the same.
        EXPECT_FALSE(loader.isAlienConfig());
    }
}

// A damaged or ill-fitting MSQ file is refused whole, with the reason, and leaves no table.
TEST_F(FirmwareConfigLoaderTest, BadMsqFilesAreRefusedWithTheirReasonAndLeaveNothing)
{
    struct Case
    {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Cut at half its length, this text ends inside an open element, which makes it malformed XML.
    const std::string good = msqText(kTable, kRpm, kLoad);
    // Each case breaks one thing, so that its reason cannot be hidden by another. In "values
    // beyond a byte", 300 and 256 are both counted, so the check goes on past the first bad value.
    // The "huge" text exceeds the limit by the 11 characters of its two tags, whose blank content
    // would otherwise be refused for holding no fuel table.
    const Case cases[] = {
        {"not XML", "\x01\x02 binary", "it is not well-formed XML"},
        {"cut off", good.substr(0, good.size() / 2), "it is not well-formed XML"},
        {"unclosed element", "<msq>\n<page>\n</msq>\n", "it is not well-formed XML"},
        {"another root", "<config><constant name=\"veTable\">\n1 2\n</constant></config>\n",
         "its root element is \"config\", not \"msq\""},
        {"no fuel table", "<msq><page number=\"1\"/></msq>\n", "it holds no fuel table (veTable) with values"},
        {"rows of two lengths", msqText("10 20 30\n40 50\n", kRpm, kLoad),
         "row 2 of its fuel table (veTable) holds another number of values than the first (3)"},
        {"rpm axis too short", msqText(kTable, "500\n1500\n", kLoad),
         "its rpm axis holds 2 values for the 3 columns of the fuel table"},
        {"load axis too long", msqText(kTable, kRpm, "250\n100\n90\n"),
         "its load axis holds 3 values for the 2 rows of the fuel table"},
        {"no axes", "<msq><page>\n<constant name=\"veTable\">\n1 2\n</constant>\n</page></msq>\n",
         "its fuel table (veTable) is not followed by the rpm and load axes"},
        {"no load axis",
         "<msq><page>\n<constant name=\"veTable\">\n1 2\n</constant>\n<constant name=\"r\">\n500\n600\n</constant>\n"
         "</page></msq>\n",
         "its fuel table (veTable) is not followed by the load axis"},
        {"values beyond a byte", msqText("10 20 300\n40 50 256\n", kRpm, kLoad),
         "2 of its values do not fit the byte the ECU keeps (0 to 255)"},
        {"huge", "<msq>" + std::string(FirmwareConfigLoader::kMaxMSQBytes, ' ') + "</msq>",
         "more than the 8388608 an MSQ file may have"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const wxString msq = file("bad.msq", c.text);
        FirmwareInfo dest(m_dest);
        FirmwareConfigLoader loader;
        loader.setDestinationFwInfo(&dest);
        MTConfigData description;
        loader.setConfigData(&description);
        EXPECT_FALSE(loader.parse(paths({msq})));
        // The path is part of the message, so a user who picked several files can tell which one
        // was refused.
        EXPECT_TRUE(loader.getRefusal().StartsWith("The file " + msq)) << loader.getRefusal();
        EXPECT_NE(loader.getRefusal().Find(c.reason), wxNOT_FOUND) << loader.getRefusal();
        EXPECT_TRUE(loader.getFirmwareConfigData().tableNames.empty()) << "nothing is kept";
    }
    // An unreadable path is refused the same way.
    FirmwareConfigLoader loader;
    loader.setDestinationFwInfo(&m_dest);
    MTConfigData description;
    loader.setConfigData(&description);
    EXPECT_FALSE(loader.parse(paths({m_root.file("absent.msq")})));
    EXPECT_NE(loader.getRefusal().Find("it cannot be read"), wxNOT_FOUND) << loader.getRefusal();
}

// A 12x12 fuel table with a thirteenth row of 2.4 million values on one line of 7 MB, within
// the size an MSQ file may have: refused at that line, with little of it read and at once,
// and nothing of the file in the log.
TEST_F(FirmwareConfigLoaderTest, AnMsqWithASevenMegabyteLineIsRefusedAtThatLineAfterReadingLittleOfIt)
{
    std::string table;
    for (int row = 0; row < 12; ++row)
        table += "10 20 30 40 50 60 70 80 90 100 110 120\n";
    std::string longRow;
    // 2,400,000 values of three characters each, "77 ", make exactly 7,200,000 bytes.
    longRow.reserve(7200000);
    for (int i = 0; i < 2400000; ++i)
        longRow += "77 ";
    const std::string text = msqText(table + longRow + "\n", kRpm, kLoad);
    // Below the size limit, so that the refusal must come from the length of the line and not from
    // the size of the file.
    ASSERT_LT(text.size(), FirmwareConfigLoader::kMaxMSQBytes);
    // Three lines of prologue, the constant's start, then the twelve rows.
    const size_t longLine = 3 + 1 + 12 + 1;
    const size_t longStart = text.find("77 ");
    ASSERT_EQ(size_t(std::count(text.begin(), text.begin() + long(longStart), '\n')) + 1, longLine);
    const wxString msq = file("long.msq", text);

    FirmwareInfo dest(m_dest);
    FirmwareConfigLoader loader;
    loader.setDestinationFwInfo(&dest);
    MTConfigData description;
    loader.setConfigData(&description);
    LogCapture log;
    // The counter and the clock are read right around parse, after the file has been written and
    // the loader set up, so that neither is charged to the reading.
    const int64_t before = bytesReadBy();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(loader.parse(paths({msq})));
    const auto took = std::chrono::steady_clock::now() - start;
    const int64_t read = bytesReadBy() - before;

    EXPECT_EQ(loader.getRefusal(), wxString::Format("The file %s is no MSQ file this program can read: line %zu is "
                                                    "longer than 16384 characters, more than a row of the largest "
                                                    "table takes.",
                                                    msq, longLine));
    EXPECT_TRUE(loader.getFirmwareConfigData().tableNames.empty()) << "nothing is kept";
    // The line's start and one more read chunk, far from the 7 MB of the file.
    EXPECT_LT(read, int64_t(longStart + 16384 + 128 * 1024)) << read;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 1000);
    // Three values in a row occur nowhere but in the long line, so finding them in the log means a
    // piece of the file was copied there. A failure prints at most 200 characters of that log
    // line.
    for (const LogCapture::Line& line : log.lines())
        EXPECT_EQ(line.text.Find("77 77 77"), wxNOT_FOUND) << line.text.Left(200);
}

TEST_F(FirmwareConfigLoaderTest, AlienConfigUnlessBothSerialNumbersAreTheSameNumber)
{
    struct Case
    {
        const char* what;
        std::string fileSerial;
        wxString destSerial;
        bool alien;
    };
    // The part after the underscore is compared as a number, so 0042 and 42 are the same ECU. A
    // missing number on either side counts as alien, even when both lack it: two unknowns do not
    // prove a match.
    const Case cases[] = {
        {"same number", "v1.2_0042", "v1.2_42", false},
        {"other number", "v1.2_0043", "v1.2_0042", true},
        {"file without serial number", "", "v1.2_0042", true},
        {"neither has a number", "v1.2", "v1.3", true},
    };
    for (const Case& c : cases)
    {
        const wxString path = file("serial.quorcfg", k5File(c.fileSerial, "alpha=07\n"));
        FirmwareInfo dest;
        dest.setVersionString("1.2.3");
        dest.setSerialNumber(c.destSerial);
        FirmwareConfigLoader loader;
        loader.setDestinationFwInfo(&dest);
        MTConfigData description;
        loader.setConfigData(&description);
        ASSERT_TRUE(loader.parse(paths({path}))) << c.what;
        EXPECT_EQ(loader.isAlienConfig(), c.alien) << c.what;
    }

    // An invalid destination proves nothing.
    const wxString path = file("serial.quorcfg", k5File("v1.2_0042", "alpha=07\n"));
    // Parsing works with no destination set at all. The destination is given afterwards, which
    // shows that isAlienConfig does not depend on its being there during parse.
    FirmwareConfigLoader loader;
    ASSERT_TRUE(loader.parse(paths({path})));
    FirmwareInfo invalid;
    loader.setDestinationFwInfo(&invalid);
    EXPECT_TRUE(loader.isAlienConfig());
}

TEST_F(TableConversionTest, SharedBinsBecomeTheDescriptionsOwnBins)
{
    tableWithBins(12);
    ByteMatrix j(12, 12, 0);
    // 144 cells with the values 0 to 143, all different, so that a swapped row and column or a
    // shifted cell would show.
    for (unsigned i = 0; i < 144; ++i)
        j.setValue(i, static_cast<unsigned char>(i));
    data().addTable("j", j);
    // The file has the shared axes r and k, while the description wants j_r and j_k. The two axes
    // hold different values, so that taking one for the other is noticed.
    data().addTable("r", rising(12, 10, 10));
    data().addTable("k", rising(12, 20, 5));

    // Run by itself to see that it adds j_r as a source table. The next test reaches the same
    // names through calculateTables alone.
    m_loader.importIniSymbols();
    ASSERT_NE(data().getTable("j_r"), nullptr) << "\"j_r\" is made from \"r\"";
    EXPECT_EQ(cells(*data().getTable("j_r")), cells(rising(12, 10, 10)));

    m_loader.calculateTables();
    EXPECT_EQ(converted("j"), cells(j));
    EXPECT_EQ(converted("j_r"), cells(rising(12, 10, 10)));
    EXPECT_EQ(converted("j_k"), cells(rising(12, 20, 5)));
    EXPECT_EQ(data().getXBinName("j"), "j_r");
    EXPECT_EQ(data().getYBinName("j"), "j_k");
}

TEST_F(TableConversionTest, TwelveByTwelveOntoSixteenRepeatsTheEdges)
{
    tableWithBins(16);
    ByteMatrix j(12, 12, 0);
    for (unsigned r = 0; r < 12; ++r)
        for (unsigned c = 0; c < 12; ++c)
            j.setValue(r, c, static_cast<unsigned char>(r * 12 + c));
    data().addTable("j", j);
    data().addTable("r", rising(12, 10, 10));
    data().addTable("k", rising(12, 20, 5));
    m_loader.calculateTables();

    // The twelve bins 10 to 120 stay and the four added ones repeat the last, 120. Nothing is
    // stretched or interpolated when a table grows.
    std::vector<int> bins = cells(rising(12, 10, 10));
    bins.insert(bins.end(), 4, 120);
    EXPECT_EQ(converted("j_r"), bins);
    const ByteMatrix* table = data().getConvertedTable("j");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->getRows(), 16u);
    ASSERT_EQ(table->getColumns(), 16u);
    // Cells beyond row or column 11 take the nearest edge: cell (14, 3) equals the old (11, 3),
    // and the corner (15, 15) equals (11, 11).
    for (unsigned r = 0; r < 16; ++r)
        for (unsigned c = 0; c < 16; ++c)
            EXPECT_EQ(table->getValue(r, c), j.getValue(std::min(r, 11u), std::min(c, 11u))) << r << "," << c;
}

TEST_F(TableConversionTest, SixteenOntoTwelveTakesWholeNumberBinPositions)
{
    tableWithBins(12);
    ByteMatrix j(16, 16, 0);
    // 256 cells use each byte value once, so a cell taken from the wrong place cannot match by
    // chance.
    for (unsigned i = 0; i < 256; ++i)
        j.setValue(i, static_cast<unsigned char>(i));
    data().addTable("j", j);
    data().addTable("j_r", rising(16, 10, 10));
    data().addTable("j_k", rising(16, 5, 3));
    m_loader.calculateTables();

    // i * 16 / 12: bin 8 where a running sum of 4/3 falls short and takes 7.
    const unsigned picked[] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
    // Position p of the old axis holds 10 + 10 * p, so the new bin 6, taken from position 8, is
    // 90.
    std::vector<int> xBins;
    for (unsigned p : picked)
        xBins.push_back(10 + 10 * static_cast<int>(p));
    EXPECT_EQ(converted("j_r"), xBins);
    const ByteMatrix* table = data().getConvertedTable("j");
    ASSERT_NE(table, nullptr);
    // Rows and columns are picked by the same positions as the bins, so each cell keeps the axis
    // values it was tuned for: the new cell (6, 3) is the old (8, 4).
    for (unsigned r = 0; r < 12; ++r)
        for (unsigned c = 0; c < 12; ++c)
            EXPECT_EQ(table->getValue(r, c), j.getValue(picked[r], picked[c])) << r << "," << c;
}

TEST(FirmwareConfigLoaderBins, BinMatrixPicksAndRepeats)
{
    const struct
    {
        unsigned from, to;
        std::vector<int> picked;
    } cases[] = {
        {12, 8, {0, 1, 3, 4, 6, 7, 9, 10}},
        {16, 12, {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14}},
        {12, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {3, 5, {0, 1, 2, 2, 2}},
    };
    // The source row holds 0, 1, 2 and so on, so each result value is the position it was taken
    // from. Shrinking takes i * from / to in whole numbers: for 12 to 8, i = 5 gives 60 / 8 = 7.
    // Growing copies the positions and then repeats the last one. The caller owns the returned
    // matrix.
    for (const auto& c : cases)
    {
        const std::unique_ptr<ByteMatrix> bins(FirmwareConfigLoader::getBinMatrix(rising(c.from, 0, 1), c.to));
        EXPECT_EQ(cells(*bins), c.picked) << c.from << " to " << c.to;
        EXPECT_EQ(bins->getRows(), 1u);
    }
}

TEST_F(TableConversionTest, LambdaConversionOnlyForABigLWithBothBinSymbols)
{
    // 64 cells put it among the big tables, and both axes are present, which are the conditions
    // for the conversion.
    array("l", 8, 8);
    array("l_r", 8, 1);
    array("l_k", 8, 1);
    ByteMatrix l(8, 8, 100);
    l.setValue(0, 0);
    l.setValue(1, 55);
    l.setValue(2, 200);
    l.setValue(3, 255);
    data().addTable("l", l);
    data().addTable("l_r", rising(8, 1, 1));
    data().addTable("l_k", rising(8, 1, 1));
    m_loader.calculateTables();
    std::vector<int> got = converted("l");
    ASSERT_EQ(got.size(), 64u);
    // The result falls as the stored value grows: 55 becomes 184, 200 becomes 91 and 255 becomes
    // 71. The zero becomes 255, the largest a byte can hold.
    EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + 4), (std::vector<int>{255, 184, 91, 71}));

    // The second run starts again from the tables as read and replaces the earlier result. Had the
    // first run converted the source in place, the raw values could not come back here.
    m_description.m_paramFlags["USE_RAW_LAMBDA_TABLE"] = true;
    m_loader.calculateTables();
    EXPECT_EQ(converted("l"), cells(l)) << "raw lambda table";
}

TEST_F(TableConversionTest, SmallAndBigTablesOfTheSizeLimit)
{
    // One cell apart, on either side of the limit: 17 * 3 = 51 and 13 * 4 = 52. A small table of
    // matching size is taken over without any axes, while a big one needs them.
    array("p", 17, 3, 0);  // 51 cells
    array("q", 13, 4, 60); // 52 cells
    data().addTable("p", ByteMatrix(3, 17, 7));
    data().addTable("q", ByteMatrix(4, 13, 8));
    m_loader.calculateTables();
    EXPECT_EQ(converted("p").size(), 51u) << "51 cells is small and matches";
    EXPECT_TRUE(converted("q").empty()) << "52 cells is big and has no bins";
    EXPECT_TRUE(unconverted("q"));
    EXPECT_TRUE(m_log.countContaining("missing X bins: q") > 0);
}

TEST_F(TableConversionTest, BAndZHaveXBinsOnlyAndAreNotResized)
{
    array("b", 8, 8, 0);
    array("b_r", 8, 1, 64);
    array("z", 8, 8, 100);
    array("z_r", 8, 1, 200);
    data().addTable("b", ByteMatrix(8, 8, 3));
    data().addTable("b_r", rising(8, 1, 2));
    // Nine rows where the description has eight. With a size of its own and no Y bins it is left
    // unconverted instead of being fitted, and its X bins are dropped with it so that they do not
    // reach the ECU without their table.
    data().addTable("z", ByteMatrix(9, 8, 4));
    data().addTable("z_r", rising(8, 1, 2));
    m_loader.calculateTables();
    EXPECT_EQ(converted("b"), cells(ByteMatrix(8, 8, 3)));
    EXPECT_EQ(converted("b_r"), cells(rising(8, 1, 2)));
    EXPECT_EQ(data().getXBinName("b"), "b_r");
    EXPECT_TRUE(data().getYBinName("b").empty());
    EXPECT_TRUE(converted("z").empty());
    EXPECT_TRUE(converted("z_r").empty());
    EXPECT_TRUE(unconverted("z"));
    EXPECT_FALSE(unconverted("b"));
    // The numbers are cells, 8 * 8 = 64 needed and 9 * 8 = 72 found. The text is matched exactly,
    // including the double space, and must be logged once.
    EXPECT_EQ(m_log.count("FirmwareConfigLoader::calculateTables() big \"z\"  table different size (needed,found):64,72"), 1u);
}

TEST_F(TableConversionTest, SmallMainTableOfAnotherSizeBecomesACurve)
{
    array("n", 12, 1);
    array("n_r", 12, 1, 20);
    // The values equal those of the axis, so the curve is the line y = x. Read at the new bins it
    // must give those bins back: 10 to 80, then 80 four more times.
    data().addTable("n", rising(8, 10, 10));
    data().addTable("r", rising(8, 10, 10));
    m_loader.calculateTables();
    const std::unique_ptr<ByteMatrix> newBins(FirmwareConfigLoader::getBinMatrix(rising(8, 10, 10), 12));
    EXPECT_EQ(converted("n"), cells(*newBins)) << "a curve over its own bins gives the bins";
    EXPECT_EQ(data().getConvertedTable("n")->getRows(), 1u);
    EXPECT_TRUE(converted("n_r").empty()) << "its bins are not stored";
    EXPECT_TRUE(converted("r").empty());
}

TEST_F(TableConversionTest, LetterAndDigitTableIsNoMainTable)
{
    // With 25 cells on both sides the table fits and is copied. The second loader below shows what
    // happens when it does not fit.
    array("x1", 5, 5, 0);
    data().addTable("x1", ByteMatrix(5, 5, 9));
    m_loader.calculateTables();
    EXPECT_EQ(converted("x1"), cells(ByteMatrix(5, 5, 9)));

    FirmwareConfigLoader other;
    MTConfigData description;
    description.addSymbol(Symbol::newArray("x1", 6, 5, 5, 0));
    description.addSymbol(Symbol::newArray("x2", 8, 8, 5, 100));
    other.setConfigData(&description);
    other.getFirmwareConfigData().addTable("x1", ByteMatrix(5, 5, 9));
    other.getFirmwareConfigData().addTable("x2", ByteMatrix(8, 8, 9));
    // This shared axis would serve a main table, but x2 still ends as "missing X bins". In the
    // same way x1, five columns where six are needed, is not turned into a curve over it.
    other.getFirmwareConfigData().addTable("r", rising(8, 1, 1));
    other.calculateTables();
    EXPECT_EQ(other.getFirmwareConfigData().getConvertedTable("x1"), nullptr);
    EXPECT_EQ(other.getFirmwareConfigData().getConvertedTable("x2"), nullptr);
    EXPECT_EQ(other.getUnconvertedTables(), nameList({"x1", "x2"}));
    EXPECT_TRUE(m_log.countContaining("no axis found (do not convert): x1") > 0);
    EXPECT_TRUE(m_log.countContaining("missing X bins: x2") > 0);
}

TEST_F(TableConversionTest, OnlyConvertedTablesReachTheImage)
{
    array("p", 4, 1, 10);
    array("q", 4, 1, 20);
    data().addTable("p", row({1, 2, 3, 4}));
    // Three values for a table of four cells: q cannot be converted, so the byte already in the
    // image at its place must stay.
    data().addTable("q", row({5, 6, 7}));
    SymbolTable none;
    STDataModelSerial image(none, nullptr);
    image.setByte(0x99, 5, 20, STDataModelBase::ECU);
    // load converts the tables itself, without an earlier call to calculateTables. It returns
    // false because q was left out, although p has been written: a false result does not mean an
    // untouched image.
    EXPECT_FALSE(m_loader.load(&image));
    EXPECT_EQ(image.getRawData(5, 13), 4);
    EXPECT_TRUE(image.isOffsetChanged(5, 10));
    EXPECT_EQ(image.getRawData(5, 20), 0x99);
    EXPECT_FALSE(image.isOffsetChanged(5, 20));
    EXPECT_EQ(m_loader.getUnconvertedTables(), nameList({"q"}));
}

TEST_F(TableConversionTest, PhysicalTableByFormulaOrByScaleAndTranslate)
{
    Symbol* scaled = Symbol::newArray("p", 4, 1, 5, 0);
    // The translation is added before scaling: a stored 1 gives (1 + 2) * 0.5 = 1.5, and a stored
    // 4 gives 3. Scaling first would give 2.5 and 4.
    scaled->m_scale = 0.5;
    scaled->m_trans = 2;
    m_description.addSymbol(scaled);
    Symbol* formula = Symbol::newArray("q", 4, 1, 5, 10);
    // The first formula turns stored values into physical ones and is the one used here, so 4
    // becomes 12; the second goes the other way.
    formula->setRawConversion("x * 3", "x / 3");
    m_description.addSymbol(formula);
    array("v", 4, 1, 20);
    data().addTable("p", row({1, 2, 3, 4}));
    data().addTable("q", row({1, 2, 3, 4}));
    m_loader.calculateTables();

    // The caller owns the matrix it gets, hence the unique_ptr. A null result stands for a table
    // that is not in the file or not in the description, so it must be checked before use.
    const std::unique_ptr<QuorMatrix<double>> p(m_loader.getPhysicalTable("p"));
    const std::unique_ptr<QuorMatrix<double>> q(m_loader.getPhysicalTable("q"));
    ASSERT_TRUE(p && q);
    const double byScale[] = {1.5, 2, 2.5, 3};
    const double byFormula[] = {3, 6, 9, 12};
    for (unsigned i = 0; i < 4; ++i)
    {
        EXPECT_DOUBLE_EQ(p->getValue(i), byScale[i]) << i;
        EXPECT_DOUBLE_EQ(q->getValue(i), byFormula[i]) << i;
    }
    EXPECT_EQ(m_loader.getPhysicalTable("v"), nullptr) << "not in the file";
    EXPECT_EQ(m_loader.getPhysicalTable("w"), nullptr) << "not in the description";

    // A bare axis name is shared by several tables; one with a table's name in front belongs to
    // that table.
    EXPECT_TRUE(FirmwareConfigLoader::isSharedBinName("r"));
    EXPECT_FALSE(FirmwareConfigLoader::isSharedBinName("j_r"));
    FirmwareConfigLoader::addTableIfMissing("p", row({9}), data());
    EXPECT_EQ(cells(*data().getTable("p")), (std::vector<int>{1, 2, 3, 4})) << "an existing table stays";
}
