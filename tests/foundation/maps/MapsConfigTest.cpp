/*
 * Feeds XML map configurations to readMapsConfig and checks the list of map services that
 * getMapServers then hands out. That list is shared by the reads: a successful read replaces it,
 * so each test first reads a fixture and then inspects the result. The helpers supply the input
 * from a fixture file or a literal string, and the fixture class gives the two root folders
 * against which cache folders are compared. The later tests pin down what happens to the list when
 * a read fails or is repeated.
 */
#include "foundation/common/DirHelper.h"
#include "foundation/maps/MapsConfig.h"
#include "support/SettingsDir.h"
#include "TileFixtures.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <map>

namespace
{
bool readFixture(const char* name)
{
    wxFileInputStream stream(TileFixtures::path(name));
    return readMapsConfig(stream);
}

bool readText(const std::string& text)
{
    // The parser reports bad XML through the log; that is not what is tested here.
    wxLogNull quiet;
    // The stream reads straight from the string's buffer without copying it, so text has to
    // outlive the stream. Empty text gives a stream of length zero, which the failure test uses.
    wxMemoryInputStream stream(text.data(), text.size());
    return readMapsConfig(stream);
}

// The values point into the array passed in, so the map is usable only while that array stays
// unchanged; another read in between could leave them dangling. Of two layers with the same title
// the later one wins.
std::map<wxString, const MapLayerDesc*> layersByTitle(const MapServerDescArray& servers)
{
    std::map<wxString, const MapLayerDesc*> layers;
    for (size_t s = 0; s < servers.GetCount(); ++s)
        for (size_t l = 0; l < servers[s].m_layers.GetCount(); ++l)
            layers[servers[s].m_layers[l].m_title] = &servers[s].m_layers[l];
    return layers;
}

class MapsConfigTest : public ::testing::Test
{
protected:
    static wxString documents() { return DirHelper::getDir(DirHelper::DIR_ECU_ROOT, true); }
    static wxString program() { return DirHelper::getDir(DirHelper::DIR_PROGRAM, true); }

    // gtest builds a new fixture object for each test, so this member exists before the test body
    // runs and is destroyed after it.
    SettingsDir m_settings;
};
}

TEST_F(MapsConfigTest, LayersAreNumberedAcrossTheFileAndEmptyServicesLeftOut)
{
    ASSERT_TRUE(readFixture("numbering.xml"));
    const MapServerDescArray& servers = getMapServers();
    ASSERT_EQ(servers.GetCount(), 2u);
    EXPECT_EQ(servers[0].m_title, "Streets");
    EXPECT_EQ(servers[0].m_url, "http://streets.example");
    EXPECT_EQ(servers[1].m_title, "Terrain");
    EXPECT_NE(servers[0].m_id, servers[1].m_id);

    // Numbering runs on from one service to the next: Streets takes 1 and 2, so Terrain starts at
    // 3 and not at 1 again.
    const std::vector<std::vector<std::pair<const char*, int>>> expected = {
        {{"S1", 1}, {"S2", 2}},
        {{"T1", 3}, {"T2", 4}, {"T3", 5}},
    };
    for (size_t s = 0; s < expected.size(); ++s)
    {
        ASSERT_EQ(servers[s].m_layers.GetCount(), expected[s].size());
        for (size_t l = 0; l < expected[s].size(); ++l)
        {
            EXPECT_EQ(servers[s].m_layers[l].m_title, expected[s][l].first);
            EXPECT_EQ(servers[s].m_layers[l].m_index, expected[s][l].second);
        }
    }
    EXPECT_EQ(servers[1].m_layers[0].m_imageType, wxBITMAP_TYPE_JPEG);
    EXPECT_EQ(servers[1].m_layers[1].m_imageType, wxBITMAP_TYPE_GIF);
    EXPECT_EQ(servers[1].m_layers[2].m_imageType, wxBITMAP_TYPE_BMP);
    // The tile placeholders stay in the address as written, whereas the cache folder is already
    // expanded to a full path.
    EXPECT_EQ(servers[0].m_layers[1].m_server, "http://tiles.example/s2/%zoom/%x/%y.png");
    EXPECT_EQ(servers[0].m_layers[1].m_cacheDir, documents() + "streets/s2");
}

TEST_F(MapsConfigTest, LayerAttributesDecideValidityVisibilityAndCacheFolder)
{
    ASSERT_TRUE(readFixture("layers.xml"));
    const auto layers = layersByTitle(getMapServers());
    const wxString fallback = documents() + "gpscache";
    // When kept is false the other two expectations are not looked at. A hidden layer is still
    // kept: "0" and "yes" hide it, "1" and "2" show it.
    const struct
    {
        const char* title;
        bool kept;
        bool shown;
        wxString cacheDir;
    } cases[] = {
        {"no type", false, false, ""},
        {"invalid type", false, false, ""},
        {"bmp", true, true, documents() + "c"},
        {"server 1", false, false, ""},
        {"server 2", true, true, documents() + "e"},
        {"show 0", true, false, documents() + "f"},
        {"show yes", true, false, documents() + "g"},
        {"show 2", true, true, documents() + "h"},
        {"show 1", true, true, documents() + "i"},
        {"no cachedir", true, true, fallback},
        {"program dir", true, true, program() + "maps/osm"},
        {"backslash", true, true, fallback},
        {"absolute", true, true, fallback},
        // The file comes from outside: no folder outside the two trees.
        {"climbs out", true, true, fallback},
        {"climbs out of program", true, true, fallback},
        {"absolute rest", true, true, fallback},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        const auto found = layers.find(c.title);
        // This has to be an ASSERT: if an expected layer were missing, the lines below would
        // dereference the end iterator.
        ASSERT_EQ(found != layers.end(), c.kept);
        if (!c.kept)
            continue;
        EXPECT_EQ(found->second->m_show, c.shown);
        EXPECT_EQ(found->second->m_cacheDir, c.cacheDir);
    }
    // Numbers only for the layers that stayed, in file order.
    EXPECT_EQ(layers.at("bmp")->m_index, 1);
    // Dropped layers use up no number: "server 1" stands between these two in the table, yet the
    // numbers are 1 and 2. Hidden layers do count, which is how the thirteenth kept layer gets 13.
    EXPECT_EQ(layers.at("server 2")->m_index, 2);
    EXPECT_EQ(layers.at("absolute rest")->m_index, 13);
}

TEST_F(MapsConfigTest, CacheFolderRules)
{
    const wxString fallback = documents() + "gpscache";
    // Text before the placeholder is dropped, and a rule with no placeholder or nothing after it
    // gives the fallback. The climbing paths are refused with either kind of slash, but "a..b" is
    // an ordinary name because the dots are not a whole path step.
    const struct
    {
        const char* rule;
        wxString folder;
    } cases[] = {
        {"", fallback},
        {"%quordocuments%/tiles/osm", documents() + "tiles/osm"},
        {"before %quordocuments%/x", documents() + "x"},
        {"%quortunedir%/maps/osm", program() + "maps/osm"},
        {"%quordocuments%/", fallback},
        {"%quordocuments%\\tiles", fallback},
        {"/home/rider/tiles", fallback},
        {"%quordocuments%/a/../../b", fallback},
        {"%quordocuments%/a/..\\..\\b", fallback},
        {"%quordocuments%/..", fallback},
        {"%quordocuments%/a..b", documents() + "a..b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expandMapCacheDir(c.rule), c.folder) << c.rule;
}

TEST_F(MapsConfigTest, FailedReadKeepsTheEarlierList)
{
    ASSERT_TRUE(readFixture("numbering.xml"));
    // Copied as a number, so that it can still be compared after the reads below.
    const int firstId = getMapServers()[0].m_id;
    EXPECT_FALSE(readFixture("other_root.xml"));
    EXPECT_FALSE(readText("<MapsConfig><MapServer title=\"cut"));
    EXPECT_FALSE(readText(""));
    ASSERT_EQ(getMapServers().GetCount(), 2u);
    EXPECT_EQ(getMapServers()[0].m_id, firstId);
    EXPECT_EQ(getMapServers()[0].m_title, "Streets");

    // The right root without a valid service empties the list.
    EXPECT_FALSE(readText("<MapsConfig><MapServer title=\"x\"><Layer server=\"h\"/></MapServer></MapsConfig>"));
    EXPECT_EQ(getMapServers().GetCount(), 0u);
}

TEST_F(MapsConfigTest, SecondReadGivesNewIdsAndLeavesCopiesAlone)
{
    ASSERT_TRUE(readFixture("numbering.xml"));
    // Taken by value on purpose: a reference would follow the list through the two reads below and
    // compare it with itself.
    const MapServerDescArray copy = getMapServers();
    ASSERT_TRUE(readFixture("layers.xml"));
    ASSERT_TRUE(readFixture("numbering.xml"));
    const MapServerDescArray& again = getMapServers();
    ASSERT_EQ(again.GetCount(), copy.GetCount());
    for (size_t s = 0; s < copy.GetCount(); ++s)
    {
        EXPECT_NE(again[s].m_id, copy[s].m_id);
        EXPECT_EQ(again[s].m_title, copy[s].m_title);
        EXPECT_EQ(copy[s].m_layers.GetCount(), again[s].m_layers.GetCount());
        // Different addresses show that the copy owns its layers and does not share them with the
        // current list.
        EXPECT_NE(&copy[s].m_layers[0], &again[s].m_layers[0]);
    }
}
