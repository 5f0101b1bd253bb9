/*
 * Checks where a widget's settings are kept. A widget whose gauge id is -1 or 0 uses the program
 * settings file, in a group named after its gauge type, while one with a real id goes through its
 * descriptor store. The file tests write or save, drop the loaded config, register it again and
 * load, so the values must come from disk. The store test puts in a recording store and checks
 * that the file stays untouched.
 */
#include "GroupWidgetProbes.h"

#include "support/TempDir.h"

#include <wx/variant.h>

#include <string>

using namespace GroupProbes;

namespace
{
// A store that records which gauge's settings it is asked for.
class RecordingStore : public GaugeDescManager
{
public:
    explicit RecordingStore(MTConfigData* data) : GaugeDescManager(data) {}
    // Returns 7, and saving returns 8, so that neither can be confused with the other or with the
    // 0 of the settings file path.
    int GetGaugeSettings(const wxString& typeName, int gaugeId, wxVariantHash& settings) override
    {
        loads.emplace_back(typeName, gaugeId);
        settings["fromStore"] = true;
        return 7;
    }
    int SaveGaugeSettings(const wxString& typeName, int gaugeId, wxVariantHash& settings) override
    {
        saves.emplace_back(typeName, gaugeId);
        saved = settings;
        return 8;
    }
    std::vector<std::pair<wxString, int>> loads;
    std::vector<std::pair<wxString, int>> saves;
    wxVariantHash saved;
};

class WidgetSettingsTest : public Dashboard
{
};

// The type of each default matters as much as its value: text from the file is turned into the
// type found here, so "250" becomes a long for HistoryLengthBase.
wxVariantHash defaults()
{
    wxVariantHash values;
    values["ShowLines"] = false;
    values["HistoryLengthBase"] = 100L;
    values["MakerValue"] = 0.0;
    values["title"] = wxString("none");
    return values;
}
} // namespace

TEST_F(WidgetSettingsTest, UnstoredWidgetRoundTripsItsSettingsThroughTheProgramSettingsFile)
{
    for (int gaugeId : {-1, 0})
    {
        SCOPED_TRACE(gaugeId);
        ProbeWidget* graph = makeWidget("Main", wxID_ANY, wxPoint(10, 10), wxSize(60, 40), gaugeId, "rpm", 3);
        // Every value differs from its default, so a default left in place by a failed load would
        // be noticed.
        wxVariantHash values;
        values["ShowLines"] = true;
        values["HistoryLengthBase"] = 250L;
        values["MakerValue"] = 2.5;
        values["title"] = wxString("Engine speed");
        EXPECT_EQ(graph->saveProperties(values), 0);

        // Written to the file on disk, under the gauge type's group.
        const SettingsDir::KeysByGroup keys = SettingsDir::keysOnDisk(0);
        ASSERT_EQ(keys.count("Graph"), 1u);
        // One key for each of the four values, with nothing added by the widget.
        EXPECT_EQ(keys.at("Graph").size(), 4u);
        const std::string text = SettingsDir::fileText(0);
        EXPECT_NE(text.find("HistoryLengthBase=250"), std::string::npos);
        EXPECT_NE(text.find("title=Engine speed"), std::string::npos);

        // Read back by a fresh store from that file.
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        wxVariantHash loaded = defaults();
        EXPECT_EQ(graph->loadProperties(loaded), 0);
        ASSERT_EQ(loaded["ShowLines"].GetType(), "bool");
        EXPECT_TRUE(loaded["ShowLines"].GetBool());
        ASSERT_EQ(loaded["HistoryLengthBase"].GetType(), "long");
        EXPECT_EQ(loaded["HistoryLengthBase"].GetLong(), 250);
        ASSERT_EQ(loaded["MakerValue"].GetType(), "double");
        EXPECT_DOUBLE_EQ(loaded["MakerValue"].GetDouble(), 2.5);
        ASSERT_EQ(loaded["title"].GetType(), "string");
        EXPECT_EQ(loaded["title"].GetString(), "Engine speed");
        // Empties the file and registers it again, so that the second gauge id cannot pass on
        // entries written for the first.
        TempDir::writeText(getConfigFilePath(0), "");
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
    }
}

TEST_F(WidgetSettingsTest, EntriesWithoutADefaultLoadAsTextAndOtherGroupsStayOut)
{
    // The file holds traps around the wanted group: a key before any group, the same ShowLines
    // with the opposite value under another type, and a subgroup of Graph. Only the entries
    // directly in [Graph] may load.
    SettingsDir::writeFile(0, "graphics_quality_factor=1\n[Graph]\nextra=12\nShowLines=1\n[Digital]\nShowLines=0\n"
                              "[Graph/sub]\ninner=1\n");
    ConfigBase::destroyConfigFiles();
    ConfigBase::registerConfigFiles();
    ProbeWidget* graph = makeWidget("Main", wxID_ANY, wxPoint(10, 10), wxSize(60, 40), -1, "rpm", 3);
    wxVariantHash loaded = defaults();
    EXPECT_EQ(graph->loadProperties(loaded), 0);
    EXPECT_EQ(loaded["extra"].GetType(), "string");
    // There is no default to give a type, so the digits stay text.
    EXPECT_EQ(loaded["extra"].GetString(), "12");
    EXPECT_TRUE(loaded["ShowLines"].GetBool());
    EXPECT_EQ(loaded.count("inner"), 0u);
    EXPECT_EQ(loaded.count("graphics_quality_factor"), 0u);
    // The keys without an entry keep their defaults.
    EXPECT_EQ(loaded["HistoryLengthBase"].GetLong(), 100);
}

TEST_F(WidgetSettingsTest, LoadingForATypeWithoutSettingsAddsNoGroupToTheFile)
{
    ProbeWidget* text = makeWidget("Main", wxID_ANY, wxPoint(10, 10), wxSize(60, 40), -1, "rpm", 2);
    wxVariantHash loaded = defaults();
    EXPECT_EQ(text->loadProperties(loaded), 0);
    // Loading alone writes nothing to disk. Saving brings out a group that the load might have
    // created in memory.
    ASSERT_TRUE(SettingsDir::settings()->save());
    EXPECT_EQ(SettingsDir::keysOnDisk(0).count("Text"), 0u);
    EXPECT_EQ(loaded["title"].GetString(), "none");
}

TEST_F(WidgetSettingsTest, StoredWidgetKeepsItsSettingsInTheDescriptorStore)
{
    // Takes the place of the fixture's store for this widget only and notes each call made to it.
    RecordingStore store(&m_data);
    GaugeProperties record;
    record.groupName = "Main";
    // A positive id marks the gauge as stored, which sends both calls to the store instead of the
    // file.
    record.id = 12;
    record.type = 3;
    auto* graph = new ProbeWidget(m_carrier, wxID_ANY, &m_groups, &store, record);
    wxVariantHash values = defaults();
    // The widget hands the store's own return codes back to its caller.
    EXPECT_EQ(graph->saveProperties(values), 8);
    EXPECT_EQ(graph->loadProperties(values), 7);
    ASSERT_EQ(store.saves.size(), 1u);
    // The type reaches the store by name: the 3 in the record becomes "Graph", next to the
    // unchanged id 12.
    EXPECT_EQ(store.saves[0], std::make_pair(wxString("Graph"), 12));
    EXPECT_EQ(store.saved.size(), 4u);
    ASSERT_EQ(store.loads.size(), 1u);
    EXPECT_EQ(store.loads[0], std::make_pair(wxString("Graph"), 12));
    EXPECT_TRUE(values["fromStore"].GetBool());
    // Nothing went to the program settings file.
    ASSERT_TRUE(SettingsDir::settings()->save());
    EXPECT_EQ(SettingsDir::keysOnDisk(0).count("Graph"), 0u);
    // The widget uses the local store, so it is destroyed while that store still exists.
    graph->Destroy();
}
