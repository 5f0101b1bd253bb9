/*
 * Builds the surroundings a graph test runs in: a log held in memory, a descriptor store that
 * answers from maps, and a fixture that fills the profile and theme stores and shows a frame. A
 * test shapes the log and the lanes first and then asks for a graph, which is given both the store
 * and the log. The helpers need SetUp to have run, because the store and the frame exist only from
 * then on. The lookups and cursor seeks are recorded on the way, so a test can check what the
 * graph asked for as well as what it shows.
 */
#pragma once

#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorContext.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "toolkit/gaugestores/MultiGraphDescManager.h"
#include "viewers/loggraph/GraphColumn.h"
#include "viewers/loggraph/MultiValueGraph.h"
#include "ecudata/realtime/LogHistoryBase.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/GaugeSetIO.h"

#include "support/EventPump.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <map>
#include <memory>
#include <vector>

// A log in memory: its records as the history hands them out, copies the caller owns.
class FixtureLog : public LogHistoryBase
{
public:
    FixtureLog() : LogHistoryBase(nullptr, nullptr, nullptr) {}

    // n records of "rpm" rising 0..n-1 and "time" stepping 0.1 s.
    void fill(int n)
    {
        // Starting from empty lets a test grow the log by a second call: fill(300) and then
        // fill(900) leaves the first 300 records with the same values and adds 600 behind them.
        records.clear();
        for (int i = 0; i < n; ++i)
        {
            DoubleHash record;
            // The index is kept in the record too, and rpm equals it, so a shown value tells which
            // record it came from: record 150 has rpm 150 and time 15.0.
            record["rtidx"] = i;
            record["time"] = i * 0.1;
            record["rpm"] = i;
            records.push_back(record);
        }
    }

    // Appends in the order asked for without clearing out first. An index outside the log is
    // skipped, so out can gain fewer records than there are indexes.
    void getRecordsAt(const std::vector<int>& indexes, LogRecordMaps& out) override
    {
        for (int index : indexes)
        {
            if (index >= 0 && index < static_cast<int>(records.size()))
                out.push_back(std::make_unique<DoubleHash>(records[index]));
        }
    }
    // Both ends are included and getRecordsAt drops what lies outside: with 200 records, 198 to
    // 203 adds two. Nothing is added when first is above last.
    void getRecordRange(int first, int last, LogRecordMaps& out) override
    {
        for (int i = first; i <= last; ++i)
            getRecordsAt({i}, out);
    }
    void clear() override { records.clear(); }
    void replayAll() override {}
    bool hasGPS() override { return false; }
    void getGPSPoints(LogRecordMaps&) override {}
    void getEventRecords(std::vector<int>& out, int) override { out.clear(); }
    int getFrameCount() override { return 0; }
    void getFramePackets(int, std::vector<const VORUPacket*>&, int& count) override { count = 0; }
    void getFramePacketIndexes(int, std::vector<int>&) override {}
    int playPacket(int, const VORUPacket*& packet) override
    {
        // Written even though there is no packet, so the caller's pointer does not keep an older
        // value.
        packet = nullptr;
        return 0;
    }
    void processPacket(int, VORUPacketProcesser*) override {}
    void processRecord(int, VORUPacketProcesser*, int) override {}
    // A mask without the realtime bit gives 0, as the records here are the only kind this log
    // holds.
    int getRecordCount(int kindMask) override
    {
        return (kindMask & LHK_REALTIME) != 0 ? static_cast<int>(records.size()) : 0;
    }
    void processFilter(int, int) override {}
    void setLambdaDelay(int) override {}
    // Moves nothing and keeps repeats, so a test sees how often the graph sought as well as where.
    void setCursor(int index, bool) override { cursorSeeks.push_back(index); }
    void addPacket(const VORUPacket&, int) override {}
    void releaseDataManagers() override {}
    wxString getFileName() override { return fileName; }
    bool loadFromFile(const wxString&) override { return false; }
    wxStringToStringHashMap getHeader() override { return wxStringToStringHashMap(); }
    void refresh() override {}

    std::vector<DoubleHash> records;
    // A name makes this a loaded log. Tests clear it to let the same records pass for a live
    // session.
    wxString fileName = "fixture.quorlog";
    // Every record the history was moved to, in order.
    std::vector<int> cursorSeeks;
};

// A descriptor store whose value ranges ("Hi", "Lo") are set per symbol name or descriptor id,
// and whose other fields ("numformat", "unit", ...) per symbol name or descriptor id.
class RangeStore : public GaugeDescManager
{
public:
    explicit RangeStore(MTConfigData* data) : GaugeDescManager(data)
    {
        // Only created here; its databases are opened later, in the fixture's SetUp.
        multiGraphDescManager = std::make_unique<MultiGraphDescManager>();
    }
    // Range columns and other columns have separate maps and separate counters. What was not
    // registered comes back as a null variant, which differs from a range end of 0.
    wxVariant GetGaugeDescFieldBySymbolName(const wxString& symbolName, const wxString& column) override
    {
        if (column != "Hi" && column != "Lo")
        {
            ++fieldLookups;
            const auto field = fields.find({symbolName, column});
            return field != fields.end() ? field->second : wxVariant();
        }
        ++rangeLookups;
        const auto found = ranges.find(symbolName);
        if (found == ranges.end())
            return wxVariant();
        // The pair is held as (Lo, Hi): {0, 100} gives 100 for "Hi" and 0 for "Lo".
        return wxVariant(column == "Hi" ? found->second.second : found->second.first);
    }
    // Matches only the "id" column with a value of type long. The type is tested before GetLong,
    // so an id held as a string finds nothing instead of being converted to a key.
    wxVariant GetGaugeDescFieldByAnyField(const wxString& column, const wxVariant& value,
                                          const wxString& wantedColumn) override
    {
        if (wantedColumn != "Hi" && wantedColumn != "Lo")
        {
            ++fieldLookups;
            const auto field = column == "id" && value.GetType() == "long"
                                   ? descriptorFields.find({value.GetLong(), wantedColumn})
                                   : descriptorFields.end();
            return field != descriptorFields.end() ? field->second : wxVariant();
        }
        ++rangeLookups;
        const auto found = column == "id" && value.GetType() == "long" ? descriptorRanges.find(value.GetLong())
                                                                        : descriptorRanges.end();
        if (found == descriptorRanges.end())
            return wxVariant();
        return wxVariant(wantedColumn == "Hi" ? found->second.second : found->second.first);
    }
    std::map<wxString, std::pair<double, double>> ranges;
    std::map<long, std::pair<double, double>> descriptorRanges;
    // Counts misses as well as hits, from both lookup methods.
    int rangeLookups = 0;
    std::map<std::pair<wxString, wxString>, wxVariant> fields;
    std::map<std::pair<long, wxString>, wxVariant> descriptorFields;
    int fieldLookups = 0;
};

// A shown frame, the profile and theme stores on temporary files, a settings tree and a
// log; graphs made here are children of the frame.
class MultiValueGraphFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The context is shared by the whole process and TearDown leaves it in place, so later
        // tests find it already there.
        if (QuorContext::getInstance() == nullptr)
            QuorContext::createInstance();
        GaugeSetIO::registerDefaultProperties();
        GaugeSetIO::registerGaugeTypes();
        wxInitAllImageHandlers();
        BitmapCanvasParentBase::initDefaultTheme();
        // The shipped profiles and themes fill the new stores.
        const wxString statements = DirHelper::getDir(DirHelper::DIR_DEFAULT_STATEMENTS, true);
        // wxCopyFile does not create folders, so the target has to exist before the copies.
        DirHelper::makePath(statements);
        const wxString shipped = TestPaths::source("/resources/tree/config/defaultstatements/");
        for (const char* file : {"MultiGraphDescDef.sql", "MultiGraphThemeDefProfiles.sql", "MultiGraphThemeDefProps.sql",
                                 "MultiGraphThemeDefValues.sql"})
            ASSERT_TRUE(wxCopyFile(shipped + file, statements + file));
        // The build's fonts, which the labels load by file name.
        const wxString fonts = DirHelper::getDir(DirHelper::DIR_FONTS, true);
        DirHelper::makePath(fonts);
        const wxString builtFonts = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/fonts/";
        for (const char* font : {"arial.ttf", "courbd.ttf"})
        {
            // A font that is absent is passed over, unlike the statement files above, whose failed
            // copy ends SetUp.
            if (wxFileExists(builtFonts + font))
                wxCopyFile(builtFonts + font, fonts + font);
        }
        m_store = std::make_unique<RangeStore>(&m_data);
        // The statement files must be in place by now, as new databases take their content from
        // them. The temporary folder belongs to this one fixture object, so no test sees another's
        // changes.
        m_store->getMultiGraphDescManager()->OpenDatabases(m_tmp.file("MultiGraphDesc.db"),
                                                          m_tmp.file("MultiGraphTheme.db"));
        m_store->ranges["rpm"] = {0.0, 100.0};
        m_frame = new wxFrame(nullptr, wxID_ANY, "graphs", wxPoint(0, 0), wxSize(900, 700));
        m_frame->Show();
        // The records run from 0 to 19.9 s. A test that needs another length fills the log before
        // it makes the graph, because a graph on a loaded log keeps the length it started with.
        m_log.fill(200);
    }

    void TearDown() override
    {
        // The manager lets go of its viewers while the graphs still exist.
        m_manager.purgeViewers();
        m_frame->Destroy();
        // Destroy only schedules a top-level window for deletion. Running the loop lets the frame
        // and its graphs go before the store and the log they point to are destroyed with the
        // fixture.
        EventPump::forMs(10);
    }

    MultiGraphDescManager* graphStore() { return m_store->getMultiGraphDescManager(); }

    // Profile 1 becomes one lane per entry, each lane holding the given symbol entries.
    void setLanes(const std::vector<std::vector<wxVariantHash>>& lanes, double flagRatio = 0.0)
    {
        auto* profile = new MultiGraphProfile;
        profile->id = 1;
        long id = 1;
        for (const auto& lane : lanes)
        {
            MultiGraphNode node;
            node.properties["flagdisplayratio"] = flagRatio;
            // Taken by value, so an id can be added without changing the caller's entry.
            for (wxVariantHash symbol : lane)
            {
                // The counter also advances past entries that bring their own id, so a default id
                // is the position across all lanes: with an own id 9 on the second symbol, the
                // third still gets 3. An own id should not equal such a position, or two symbols
                // share it.
                if (symbol.find("id") == symbol.end())
                    symbol["id"] = id;
                ++id;
                node.symbols.Add(symbol);
            }
            profile->nodes.Add(node);
        }
        // Id 1 matches the default descriptor "1" in record(), so graphs made without arguments
        // show these lanes.
        graphStore()->setProfile(profile, 1);
    }

    static wxVariantHash valueSymbol(const char* name, const wxColour& colour = wxColour(255, 0, 0))
    {
        wxVariantHash symbol;
        symbol["name"] = wxString(name);
        wxVariant held;
        // wxVariant takes a colour through this operator, not through a constructor.
        held << colour;
        symbol["color"] = held;
        return symbol;
    }

    static wxVariantHash flagSymbol(const char* name, const wxColour& colour = wxColour(0, 255, 0))
    {
        wxVariantHash symbol = valueSymbol(name, colour);
        // This entry is what tells a flag from a value symbol, which carries no type.
        symbol["type"] = wxString("flag");
        return symbol;
    }

    MultiGraphTheme* theme(int id = 1) { return graphStore()->getTheme(id); }

    // The size is read from m_width and m_height at the time of the call, so a test changes them
    // before it makes the graph.
    GaugeProperties record(int id = 0, const char* descriptor = "1", const char* themeText = "1")
    {
        GaugeProperties properties;
        properties.type = 7;
        properties.id = id;
        properties.width = m_width;
        properties.height = m_height;
        properties.descriptor = descriptor;
        properties.theme = themeText;
        return properties;
    }

    // Leaves the graph sized but not initialised, so a test can check its behaviour before
    // InitGauge. A null store stands for the fixture's own. The frame, as parent, owns the result.
    MultiValueGraph* makeGraph(int id = 0, const char* descriptor = "1", const char* themeText = "1",
                               GaugeDescManager* store = nullptr)
    {
        GaugeProperties properties = record(id, descriptor, themeText);
        auto* graph = new MultiValueGraph(m_frame, wxID_ANY, &m_groups, store != nullptr ? store : m_store.get(),
                                          properties, &m_log);
        graph->SetSize(0, 0, m_width, m_height);
        // Gives the graph its manager without registering it as a viewer; tests on live data call
        // registerViewer themselves.
        graph->m_manager = &m_manager;
        return graph;
    }

    // The graph as the factory leaves it: sized and initialised.
    MultiValueGraph* makeShownGraph(int id = 0)
    {
        MultiValueGraph* graph = makeGraph(id);
        // Comes after the sizing in makeGraph, since the width decides how many columns fit.
        graph->InitGauge();
        return graph;
    }

    // Replaces the columns by those rendered from the record pairs (previous, current).
    static void renderPairs(MultiValueGraph* graph, const std::vector<DoubleHash>& records)
    {
        // The list holds raw pointers, so clearing it alone would leak the columns.
        for (GraphColumn* column : graph->m_columns)
            delete column;
        graph->m_columns.clear();
        LogRecordMaps maps;
        // LogRecordMaps owns its entries, so each record is copied and the caller's stay as they
        // are.
        for (const DoubleHash& record : records)
            maps.push_back(std::make_unique<DoubleHash>(record));
        graph->renderColumns(maps, nullptr);
        // Composed after the rendering, so that layer8 shows the new columns.
        graph->composeColumnLayer(true);
    }

    static DoubleHash values(std::initializer_list<std::pair<const char*, double>> entries, int index)
    {
        DoubleHash record;
        // Set before the entries, so an entry named "rtidx" would replace it. For a repeated name
        // the last value stays.
        record["rtidx"] = index;
        for (const auto& entry : entries)
            record[entry.first] = entry.second;
        return record;
    }

    // The image is a copy that later redraws leave alone. Without a bitmap it is an invalid image,
    // so check IsOk before reading pixels.
    static wxImage layer8(MultiValueGraph* graph)
    {
        wxBitmap* bitmap = graph->getLayerBitmap(MultiValueGraph::LAYER_COLUMNS);
        return bitmap != nullptr ? bitmap->ConvertToImage() : wxImage();
    }

    // Members are destroyed in reverse order: the store goes before m_data, which it was given a
    // pointer to, and before the folder that holds its databases.
    TempDir m_tmp;
    SettingsDir m_settings;
    MTConfigData m_data;
    std::unique_ptr<RangeStore> m_store;
    GaugeGroupManager m_groups;
    RTDataMgrFacade m_manager;
    FixtureLog m_log;
    // Freed through Destroy in TearDown, as wx windows are, so no smart pointer holds it.
    wxFrame* m_frame = nullptr;
    int m_width = 600;
    int m_height = 400;
};
