/*
 * Exports a small tune through STDataIOMSQ and checks the file in several ways: against a golden
 * file, with xmllint, through the wxWidgets XML reader and through ConfigParserMSQ. The fixture
 * fills one page with known bytes, and exportTo runs a whole export to a given path. Further tests
 * cover exports that have to fail and the list of exported names.
 */
#include "ecudata/staticdata/STDataIOMSQ.h"

#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/filereaders/ConfigParserMSQ.h"
#include "formats/filereaders/FirmwareConfigData.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/xml/xml.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Page 1 holds the fuel table, its axes and two symbols that are not exported; page 2 has
// nothing to export.
class STDataIOMSQTest : public ::testing::Test
{
protected:
    // Lays the symbols out back to back on page 1: the 8 x 8 table at 0 to 63, the two axes at 64
    // and 72, then the two symbols that must not appear in the file. The axis bytes are raw: 5
    // with a scale of 100 is written as 500.
    STDataIOMSQTest()
    {
        Symbol* ve = Symbol::newArray("veTable", 8, 8, 1, 0);
        ve->m_units = "%";
        symbols.addSymbol(ve);
        Symbol* rpm = Symbol::newArray("rpmBinsVE", 8, 1, 1, 64);
        rpm->setScaling(100, 0, 0, 25500, 0);
        rpm->m_units = "RPM";
        symbols.addSymbol(rpm);
        Symbol* map = Symbol::newArray("mapBinsVE", 8, 1, 1, 72);
        map->setScaling(1, 0, 0, 255, 1);
        symbols.addSymbol(map);
        symbols.addSymbol(Symbol::newArray("otherTable", 4, 1, 1, 80));
        symbols.addSymbol(Symbol::newConstant("notExported", 1, 90));
        for (int i = 0; i < 64; ++i)
            model.getPage(1)[i] = static_cast<uint8_t>(i + 10);
        for (int i = 0; i < 8; ++i)
        {
            model.getPage(1)[64 + i] = static_cast<uint8_t>(5 * (i + 1));
            model.getPage(1)[72 + i] = static_cast<uint8_t>(30 + 10 * i);
        }
    }

    // Runs one complete export. The path goes in as the first entry of the text list, and the
    // model has to be set before writeAllData, which fails without one.
    bool exportTo(const wxString& path)
    {
        wxArrayString texts;
        texts.Add(path);
        STDataIOMSQ exporter(&symbols, &pages, texts);
        exporter.setModel(&model);
        return exporter.writeAllData();
    }

    LogCapture log;
    // Declared before the model because the model's initializer reads it; members are built in the
    // order of declaration.
    SymbolMgr symbols;
    std::vector<int> pages{1, 2};
    STDataModelSerial model{symbols.getSymbols(), nullptr};
    TempDir dir;
};
}

TEST_F(STDataIOMSQTest, ExportMatchesTheGoldenFile)
{
    const wxString path = dir.file("tune.msq");
    ASSERT_TRUE(exportTo(path));
    EXPECT_EQ(TempDir::readText(path), TempDir::readText(TestPaths::data("/staticdata/fuel_tables.msq")));
    EXPECT_TRUE(log.contains("STDataIOMSQ::writeAllData START"));
    EXPECT_TRUE(log.contains("STDataIOMSQ::makeXmlStructure pages=2"));
    EXPECT_TRUE(log.contains("STDataIOMSQ::makeSybolNodes()"));
}

// Lets a parser from outside the program judge the XML. The first call only asks whether the tool
// is there, and the test is skipped if not.
TEST_F(STDataIOMSQTest, XmllintFindsTheFileWellFormed)
{
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs xmllint (Debian: libxml2-utils)";
    const wxString path = dir.file("tune.msq");
    ASSERT_TRUE(exportTo(path));
    // The single quotes keep a path with spaces together as one argument for the shell.
    const std::string command = "xmllint --noout '" + path.ToStdString() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(STDataIOMSQTest, TablesGetRowsAndColsCurvesRowsOnlyAndOnlyTheNineNamesAppear)
{
    const wxString path = dir.file("tune.msq");
    ASSERT_TRUE(exportTo(path));
    wxXmlDocument document;
    ASSERT_TRUE(document.Load(path));
    const wxXmlNode* root = document.GetRoot();
    ASSERT_EQ(root->GetName(), "msq");
    EXPECT_EQ(root->GetAttribute("xmlns"), STDataIOMSQ::kNamespace);
    const wxXmlNode* page1 = root->GetChildren();
    ASSERT_NE(page1, nullptr);
    EXPECT_EQ(page1->GetAttribute("number"), "1");
    const wxXmlNode* page2 = page1->GetNext();
    ASSERT_NE(page2, nullptr);
    EXPECT_EQ(page2->GetAttribute("number"), "2");
    // A page without exportable symbols still gets its element, only with no children.
    EXPECT_EQ(page2->GetChildren(), nullptr);

    std::vector<wxString> names;
    for (const wxXmlNode* c = page1->GetChildren(); c != nullptr; c = c->GetNext())
        names.push_back(c->GetAttribute("name"));
    // The order is that in which the symbols were added; otherTable and notExported are on the
    // same page but missing here.
    EXPECT_EQ(names, (std::vector<wxString>{"veTable", "rpmBinsVE", "mapBinsVE"}));

    const wxXmlNode* ve = page1->GetChildren();
    EXPECT_EQ(ve->GetAttribute("rows"), "8");
    EXPECT_EQ(ve->GetAttribute("cols"), "8");
    EXPECT_EQ(ve->GetAttribute("units"), "%");
    const wxXmlNode* rpm = ve->GetNext();
    EXPECT_EQ(rpm->GetAttribute("rows"), "8");
    // An axis has one column, so cols is left out instead of being written as 1.
    EXPECT_FALSE(rpm->HasAttribute("cols"));
    // The values one per line; read from the file, as the XML reader drops the leading line feed.
    EXPECT_NE(TempDir::readText(path).find("offset=\"64\">\n     500\n     1000\n     1500\n     2000\n     2500\n"
                                           "     3000\n     3500\n     4000\n     </constant>"),
              std::string::npos);
    const wxXmlNode* map = rpm->GetNext();
    // The symbol was given no units, and the attribute is then absent, not empty.
    EXPECT_FALSE(map->HasAttribute("units"));
    EXPECT_EQ(map->GetAttribute("offset"), "72");
}

// Closes the loop from image to file and back to bytes. The parser files the three symbols as j,
// j_r and j_k and undoes the scaling: 500 in the file is byte 5 again. For row 1, column 2 the
// cell is 1 * 8 + 2 + 10 = 20.
TEST_F(STDataIOMSQTest, ConfigParserMSQReadsItBack)
{
    const wxString path = dir.file("tune.msq");
    ASSERT_TRUE(exportTo(path));
    FirmwareConfigData parsed;
    ConfigParserMSQ parser(parsed, false);
    ASSERT_EQ(parser.parseFile(path, true), 0);
    EXPECT_EQ(parser.getRangeErrorCount(), 0u);
    const FirmwareConfigData::ByteTable* j = parsed.getTable("j");
    ASSERT_NE(j, nullptr);
    ASSERT_EQ(j->getRows(), 8u);
    ASSERT_EQ(j->getColumns(), 8u);
    for (unsigned r = 0; r < 8; ++r)
        for (unsigned c = 0; c < 8; ++c)
            EXPECT_EQ(j->getValue(r, c), r * 8 + c + 10);
    const FirmwareConfigData::ByteTable* rpm = parsed.getTable("j_r");
    const FirmwareConfigData::ByteTable* load = parsed.getTable("j_k");
    ASSERT_NE(rpm, nullptr);
    ASSERT_NE(load, nullptr);
    for (unsigned i = 0; i < 8; ++i)
    {
        EXPECT_EQ(rpm->getValue(i), 5 * (i + 1));
        EXPECT_EQ(load->getValue(i), 30 + 10 * i);
    }
}

TEST_F(STDataIOMSQTest, AFailedExportKeepsTheOldFileAndTellsTheCaller)
{
    const wxString path = dir.file("kept.msq");
    // The target is a directory with a file in it, which an export cannot replace, so the failure
    // needs no special file permissions.
    ASSERT_TRUE(wxMkdir(path));
    TempDir::writeText(path + "/inside", "old\n");
    EXPECT_FALSE(exportTo(path));
    EXPECT_EQ(TempDir::readText(path + "/inside"), "old\n");
    // Three more failures, each to be reported by the return value: a folder that does not exist,
    // an empty path list and an exporter without a model.
    EXPECT_FALSE(exportTo(dir.file("missing/tune.msq")));
    wxArrayString none;
    STDataIOMSQ exporter(&symbols, &pages, none);
    exporter.setModel(&model);
    EXPECT_FALSE(exporter.writeAllData());
    STDataIOMSQ noModel(&symbols, &pages, wxArrayString(1, &"x.msq"[0]));
    EXPECT_FALSE(noModel.writeAllData());
}

TEST(STDataIOMSQNamesTest, TheNineTablesAreExported)
{
    // The name list depends on neither symbols nor pages, so null pointers are enough here. As a
    // set, it is compared without regard to order.
    STDataIOMSQ exporter(nullptr, nullptr, wxArrayString());
    EXPECT_EQ(exporter.getExportedNames(),
              (std::set<wxString>{"veTable", "rpmBinsVE", "mapBinsVE", "lambdaTable", "rpmBinsLambda", "mapBinsLambda",
                                  "sparkTable", "rpmBinsSpark", "mapBinsSpark"}));
}
