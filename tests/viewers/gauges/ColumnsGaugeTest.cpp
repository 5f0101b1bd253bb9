/*
 * Drives a ColumnsGauge through construction, feeds, painting, menus and its timer, and checks
 * both the values it holds and the pixels it draws. The fixture stores two profiles with the
 * descriptors they need; make() builds a gauge on one of them, feed() gives it a map of symbol
 * values, and paint() turns it into a bitmap for the pixel checks. Settings and extra profiles go
 * in before make(), and a profile changed later is announced with descriptorChanged(). The gauges
 * of one test share the config file, the profile store and the recording groups. The editor
 * launcher is static state, so set-up and tear-down both clear it.
 */
#include "viewers/gauges/ColumnsGauge.h"

#include "foundation/common/GroupManagerException.h"
#include "foundation/common/LiveValue.h"
#include "toolkit/gaugestores/MultiSymbolGaugeDesc.h"
#include "toolkit/gaugestores/MultiSymbolGaugeDescMgr.h"
#include "viewers/widgets/ColoredArea.h"
#include "viewers/widgets/MultiGaugeDescEditorLauncher.h"

#include "DoubleHashEntry.h"
#include "viewers/widgets/GaugeWidgetFixture.h"
#include "MultiSymbolProfiles.h"
#include "ProfileMenuItems.h"
#include "RecordingGroups.h"
#include "support/LogCapture.h"
#include "support/PixelColour.h"
#include "support/TestPaths.h"

#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/regex.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// Remembers the rpm values the gauge is given.
class FeedRecordingGauge : public ColumnsGauge
{
public:
    using ColumnsGauge::ColumnsGauge;
    // Records first and then hands the same map to the real gauge, so a test sees the raw input
    // while the gauge still behaves normally. Null maps and maps without rpm are passed on
    // unrecorded.
    void refresh(DoubleHash* values) override
    {
        if (values != nullptr && values->count("rpm") != 0)
            fed.emplace_back((*values)["rpm"], (*values)["throttle"]);
        ColumnsGauge::refresh(values);
    }
    // Pairs of rpm and throttle in the order of arrival; a test clears it between runs to compare
    // them.
    std::vector<std::pair<double, double>> fed;
};

// Holds two ready profiles: 1 "engine" with rpm and throttle, and 2 "coolant" with clt. No rpm
// descriptor is added here, so the tests rely on the base fixture for it; their expectations put
// its range at 0 to 1000.
class ColumnsGaugeTest : public GaugeWidgetFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the lines below already use m_descriptors.
        GaugeWidgetFixture::SetUp();
        // Titles and values are drawn in the program's font.
        ASSERT_TRUE(wxCopyFile(TestPaths::program("/fonts/arial.ttf"),
                               DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf"));
        addTheme("cols", false);
        // The store is created before it is fetched; addProfile() writes through m_store from here
        // on.
        m_descriptors->createColumnsGaugeStore();
        m_store = m_descriptors->getColsGaugeDescMgr();
        addDescriptor("throttle", "pct", "Throttle", "%.2f", 0, 100, "%");
        QUORGaugeDesc* coolant = addDescriptor("clt", "temp", "Coolant", "%.0f", 0, 100, "C");
        // The area covers 0 to 50 of a 0 to 100 range, so exactly the lower half of the coolant
        // column has its own colour.
        coolant->m_coloredAreas.Add(new ColoredArea(0, 50, "red", 1));
        // Low and high are equal, which gives a range of zero width for the test of columns that
        // cannot be scaled.
        addDescriptor("flat", "flat", "Flat", "%.0f", 50, 50, "");
        addProfile(1, "engine", {"rpm", "throttle"});
        addProfile(2, "coolant", {"clt"});
        // Clears a launcher that an earlier test may have left, so that an editor command opens
        // nothing until a test installs its own.
        MultiGaugeDescEditorLauncher::install(nullptr);
    }
    void TearDown() override
    {
        // An installed callback may refer to locals of the test that has just ended, so it is
        // dropped before the rest is torn down.
        MultiGaugeDescEditorLauncher::install(nullptr);
        GaugeWidgetFixture::TearDown();
    }

    // Registers a descriptor under its type and then ties the symbol to that type with a symbol
    // record. Range, format and unit belong to the type, while the title goes only into the symbol
    // record. A symbol and its type may differ in name, as clt and temp do.
    QUORGaugeDesc* addDescriptor(const char* symbol, const char* type, const char* title, const char* format, double lo,
                                 double hi, const char* unit)
    {
        auto* descriptor = new QUORGaugeDesc;
        descriptor->setName(wxString(type) + " gauge");
        descriptor->setType(type);
        descriptor->setNumFormat(format);
        descriptor->setLo(lo);
        descriptor->setHi(hi);
        descriptor->setUnit(unit);
        EXPECT_TRUE(m_descriptors->AddGaugeDescriptor(descriptor));
        m_descriptors->setSymbolRecord({type, symbol, title, "engine"});
        return descriptor;
    }

    // Returns the profile that storeProfile() hands back, so a caller can still set properties or
    // symbol titles on it; the local one ends with this call. Using an id again, as the editor
    // test does with 1, changes what that id shows.
    MultiSymbolGaugeDesc& addProfile(int id, const char* name, std::initializer_list<const char*> symbols)
    {
        MultiSymbolGaugeDesc profile(id, name);
        return storeProfile(m_store, id, profile, symbols);
    }

    // Writes all three keys at once, so none is left at its default. Call it before make(): a
    // gauge takes its settings while it is being built.
    static void settings(long advanced, long history, long columnsForAverage)
    {
        ConfigFile* file = getConfigFile(0);
        file->write("/ColumnsGauge/AdvancedGraphics", advanced);
        file->write("/ColumnsGauge/AvgHistoryLength", history);
        file->write("/ColumnsGauge/UseColumnsForAvg", columnsForAverage);
    }

    // Builds a gauge in the order bind, updateWidget(), InitGauge(), and returns it ready to be
    // fed. The descriptor text selects the profile, "1" being the engine one. The type parameter
    // lets a test put a recording subclass in place of the plain gauge.
    template <class Gauge = ColumnsGauge>
    Gauge* make(int width = 200, int height = 300, const char* descriptor = "1")
    {
        GaugeProperties r = record(width, height, 13, "cols");
        // The profile switch test expects this id next to the stored descriptor text.
        r.id = 7;
        r.descriptor = descriptor;
        auto* gauge = bind(new Gauge(m_frame, wxID_ANY, &m_recordingGroups, m_descriptors, r));
        gauge->updateWidget();
        gauge->InitGauge();
        return gauge;
    }

    static wxBitmap paint(ColumnsGauge* gauge) { return rendered(gauge, gauge->GetClientSize()); }

    // Adds a default tolerance to the free function of the same name. The member hides that
    // function inside the class, so the call needs the leading :: or it would call itself.
    static int countNear(const wxImage& image, const wxRect& box, const wxColour& colour, int tolerance = 40)
    {
        return ::countNear(image, box, colour, tolerance);
    }

    // Compares pixels byte by byte. The sizes are compared first, and && stops there if they
    // differ, so memcmp never reads past the smaller buffer. Three bytes per pixel are red, green
    // and blue; alpha is not compared.
    static bool sameImage(const wxBitmap& a, const wxBitmap& b)
    {
        const wxImage first = a.ConvertToImage();
        const wxImage second = b.ConvertToImage();
        return first.GetSize() == second.GetSize() &&
               std::memcmp(first.GetData(), second.GetData(), static_cast<size_t>(first.GetWidth()) * first.GetHeight() * 3) == 0;
    }

    // The pixel checks look for these: the empty part of a column, a filled column outside its
    // coloured areas, and the range labels above and below the columns.
    const wxColour m_background{10, 20, 30};
    const wxColour m_normal{0, 128, 0};
    const wxColour m_div{0, 200, 0};
    MultiSymbolGaugeDescMgr* m_store = nullptr;
    // make() passes its address to each gauge, so it has to be a member that lasts beyond the test
    // body.
    RecordingGroups m_recordingGroups;
};
} // namespace

// Each row lists the keys written and what the gauge then reports. Unwritten keys show the
// defaults: advanced graphics on, a history of 16, columns showing the value and not the average.
// A 7 counts as on, and a history of -3 becomes 0.
TEST_F(ColumnsGaugeTest, SettingsAreReadWithTheirDefaultsAndNeverWritten)
{
    const struct
    {
        std::vector<std::pair<const char*, long>> keys;
        bool advanced;
        int history;
        bool columnsForAverage;
        const char* logLine;
    } cases[] = {{{}, true, 16, false, "m_isUseAgg=1"},
                 {{{"AdvancedGraphics", 0}}, false, 16, false, "m_isUseAgg=0"},
                 {{{"AvgHistoryLength", 0}, {"UseColumnsForAvg", 1}}, true, 0, true, "m_isUseAgg=1"},
                 {{{"AvgHistoryLength", 4}, {"AdvancedGraphics", 7}}, true, 4, false, "m_isUseAgg=1"},
                 // No count of values: averaging is off, and the log says why.
                 {{{"AvgHistoryLength", -3}}, true, 0, false, "m_isUseAgg=1"}};
    for (const auto& c : cases)
    {
        // An empty file and freshly registered config objects remove the keys of the previous row;
        // otherwise its history length would pass for a default in the next one.
        SettingsDir::writeFile(0, "");
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        for (const auto& key : c.keys)
            getConfigFile(0)->write(wxString("/ColumnsGauge/") + key.first, key.second);
        // Made anew for each row and before the gauge, so the count of 1 covers the lines of this
        // one construction.
        LogCapture log;
        ColumnsGauge* gauge = make();
        EXPECT_EQ(gauge->isUseAgg(), c.advanced);
        EXPECT_EQ(gauge->getAvgHistoryLength(), c.history);
        EXPECT_EQ(gauge->isUseColumnsForAvg(), c.columnsForAverage);
        EXPECT_EQ(log.count(c.logLine), 1u);
    }
    // Reading made no group that a save would write.
    SettingsDir::writeFile(0, "");
    ConfigBase::destroyConfigFiles();
    ConfigBase::registerConfigFiles();
    make();
    // Saving after a gauge has read only defaults must leave no trace of its group in the file
    // text.
    ASSERT_TRUE(getConfigFile(0)->save());
    EXPECT_EQ(SettingsDir::fileText(0).find("ColumnsGauge"), std::string::npos);
}

// Leading blanks are skipped and reading stops at the first character that is no digit, so "
// 1xyz" gives 1. Text without a number gives 0, and a number too large for an int is held at
// 2147483647.
TEST_F(ColumnsGaugeTest, TheProfileIdIsTheLeadingNumberOfTheDescriptorText)
{
    const struct
    {
        const char* text;
        int id;
    } cases[] = {{"2", 2}, {"  1xyz", 1}, {"abc", 0}, {"", 0}, {"99999999999", 2147483647}, {"-5", -5}};
    for (const auto& c : cases)
        EXPECT_EQ(make(200, 300, c.text)->getProfileId(), c.id) << c.text;
    // A profile the store does not hold shows the default one: rpm and throttle.
    ColumnsGauge* unknown = make(200, 300, "77");
    EXPECT_TRUE(unknown->getColumnImage("rpm").IsOk());
    EXPECT_TRUE(unknown->getColumnImage("throttle").IsOk());
    EXPECT_EQ(unknown->getAttributeTableCount(), 2u);
}

// The second map brings rpm and an unknown name but no throttle. Throttle has to keep its value
// 50, its single history entry and its drawn part, while rpm goes on to 600 with two entries.
TEST_F(ColumnsGaugeTest, AMapWithoutAProfileSymbolLeavesItsColumnValueAndHistory)
{
    ColumnsGauge* gauge = make();
    feed(gauge, {{"rpm", 500}, {"throttle", 50}});
    const wxRect throttlePart = gauge->getVisibleColumnPart("throttle");
    feed(gauge, {{"rpm", 600}, {"map", 90}});
    EXPECT_EQ(entryOf(gauge->getCurrentValues(), "throttle"), 50);
    EXPECT_EQ(entryOf(gauge->getLastValues(), "throttle"), 50);
    ASSERT_NE(gauge->getHistory("throttle"), nullptr);
    EXPECT_EQ(gauge->getHistory("throttle")->GetCount(), 1u);
    EXPECT_EQ(gauge->getVisibleColumnPart("throttle"), throttlePart);
    EXPECT_EQ(gauge->getHistory("rpm")->GetCount(), 2u);
    EXPECT_EQ(entryOf(gauge->getCurrentValues(), "rpm"), 600);
    // A name the profile lacks is not taken.
    EXPECT_FALSE(hasEntry(gauge->getCurrentValues(), "map"));
}

// A lost channel's mark is no reading: it enters no average.
TEST_F(ColumnsGaugeTest, ALostChannelEntersNoHistory)
{
    ColumnsGauge* gauge = make();
    feed(gauge, {{"rpm", 500}, {"throttle", 50}});
    feed(gauge, {{"rpm", LiveValue::kNone}, {"throttle", 60}});
    ASSERT_NE(gauge->getHistory("rpm"), nullptr);
    EXPECT_EQ(gauge->getHistory("rpm")->GetCount(), 1u);
    EXPECT_EQ(gauge->getHistory("throttle")->GetCount(), 2u);
    // The mark does reach the current values, which is how the gauge can tell that the channel is
    // lost; only the history refuses it.
    EXPECT_FALSE(LiveValue::isLive(entryOf(gauge->getCurrentValues(), "rpm")));
    feed(gauge, {{"rpm", 700}});
    EXPECT_EQ(gauge->getHistory("rpm")->GetCount(), 2u);
}

// The fed numbers are running totals, so the values given are 1, 2, 3 and so on. After 17 feeds
// the history has dropped the 1 and holds 2 to 17, with an average of (2 + 17) / 2 = 9.5; after 20
// it holds 5 to 20 and averages 12.5.
TEST_F(ColumnsGaugeTest, TheHistoryKeepsTheNewestValuesAndAveragesWhatItHolds)
{
    ColumnsGauge* gauge = make();
    const struct
    {
        int fed;
        size_t held;
        double average;
        double oldest;
    } steps[] = {{1, 1, 1, 1}, {3, 3, 2, 1}, {16, 16, 8.5, 1}, {17, 16, 9.5, 2}, {20, 16, 12.5, 5}};
    int value = 0;
    for (const auto& step : steps)
    {
        while (value < step.fed)
            feed(gauge, {{"rpm", ++value}});
        const DoubleObjArray* history = gauge->getHistory("rpm");
        ASSERT_NE(history, nullptr);
        EXPECT_EQ(history->GetCount(), step.held) << step.fed;
        EXPECT_EQ((*history)[0], step.oldest) << step.fed;
        EXPECT_DOUBLE_EQ(gauge->getAttribute("rpm", ColumnsGauge::ATTR_AVERAGE).GetDouble(), step.average) << step.fed;
    }
}

TEST_F(ColumnsGaugeTest, WithoutHistoryThereIsNoAverageNoMarkerAndTheFlagIsTheTextChange)
{
    // A history length of 0 turns averaging off, and it must be set before make(), because the
    // marker image is checked straight after the gauge is built.
    settings(1, 0, 0);
    ColumnsGauge* gauge = make();
    EXPECT_EQ(gauge->getMarkerImage(), nullptr);
    const struct
    {
        double value;
        bool changed;
    } steps[] = {{500, true}, {500.04, false}, {500.1, true}, {500.1, false}};
    // With no average to watch, the flag depends on the formatted text alone: 500.04 still reads
    // like 500 and leaves it false, 500.1 reads differently and sets it, and a second 500.1 clears
    // it again.
    for (const auto& step : steps)
    {
        feed(gauge, {{"rpm", step.value}});
        EXPECT_EQ(gauge->getAttribute("rpm", ColumnsGauge::ATTR_CHANGED).GetBool(), step.changed) << step.value;
    }
    EXPECT_TRUE(gauge->getAttribute("rpm", ColumnsGauge::ATTR_AVERAGE).IsNull());
    EXPECT_EQ(gauge->getHistory("rpm"), nullptr);
    EXPECT_EQ(gauge->getMarkerImage(), nullptr);
}

TEST_F(ColumnsGaugeTest, AChangedTextIsRedrawnWhileTheAverageBarelyMovesAndAMovingAverageCountsToo)
{
    ColumnsGauge* gauge = make();
    // Fills the whole history with 50, so that one new value moves the average by just a sixteenth
    // of its difference.
    for (int i = 0; i < 16; ++i)
        feed(gauge, {{"throttle", 50.0}});
    const wxBitmap before = gauge->getTextImage("throttle");
    // The text turns from 50.00 to 50.01 while the average moves by 0.000625.
    feed(gauge, {{"throttle", 50.01}});
    EXPECT_TRUE(gauge->getAttribute("throttle", ColumnsGauge::ATTR_CHANGED).GetBool());
    EXPECT_FALSE(sameImage(before, gauge->getTextImage("throttle")));
    // The same text again, but the average moves by more than 0.001: the marker has to follow.
    feed(gauge, {{"throttle", 50.01}});
    EXPECT_FALSE(gauge->getAttribute("throttle", ColumnsGauge::ATTR_CHANGED).GetBool());
    feed(gauge, {{"throttle", 60.0}});
    // The first 60 changes the text, so only this second one tests the average by itself: the text
    // stays 60.00 while a 50 leaves the history and a 60 enters, moving the average by 10 / 16 =
    // 0.625.
    feed(gauge, {{"throttle", 60.0}});
    EXPECT_TRUE(gauge->getAttribute("throttle", ColumnsGauge::ATTR_CHANGED).GetBool());
}

TEST_F(ColumnsGaugeTest, ProfileSwitchReleasesTheOldNamesRequestsTheNewAtTheNextUpdateAndStoresTheId)
{
    ColumnsGauge* gauge = make();
    EXPECT_TRUE(gauge->isRegistered());
    EXPECT_EQ(m_manager.getUseCount("rpm"), 1);
    EXPECT_EQ(m_manager.getUseCount("throttle"), 1);
    EXPECT_EQ(gauge->getLastValues().size(), 2u);

    std::unique_ptr<wxMenu> menu(gauge->createContextMenu());
    // The switch releases the old names at once but does not yet ask for the new one, hence three
    // use counts of 0 below. The request follows with the next update, which purgeViewers() stands
    // for here.
    menuCommand(gauge, profileItemId(menu.get(), "coolant"));
    EXPECT_EQ(gauge->getProfileId(), 2);
    EXPECT_EQ(m_manager.getUseCount("rpm"), 0);
    EXPECT_EQ(m_manager.getUseCount("throttle"), 0);
    EXPECT_EQ(m_manager.getUseCount("clt"), 0);
    EXPECT_TRUE(gauge->getLastValues().empty());
    EXPECT_EQ(gauge->getGroupProperties().descriptor, "2");
    // One choice makes one stored entry: the group id set in make() and the new profile id as
    // text.
    ASSERT_EQ(m_recordingGroups.stored.size(), 1u);
    EXPECT_EQ(m_recordingGroups.stored[0], std::make_pair(7, wxString("2")));
    EXPECT_TRUE(gauge->getColumnImage("clt").IsOk());
    EXPECT_FALSE(gauge->getColumnImage("rpm").IsOk());
    m_manager.purgeViewers();
    EXPECT_EQ(m_manager.getUseCount("clt"), 1);

    // The profile already shown is released, requested and stored again.
    menu.reset(gauge->createContextMenu());
    menuCommand(gauge, profileItemId(menu.get(), "coolant"));
    EXPECT_EQ(m_manager.getUseCount("clt"), 0);
    m_manager.purgeViewers();
    // The count is 1 and not 2, which shows that the release really came before the new request.
    EXPECT_EQ(m_manager.getUseCount("clt"), 1);
    EXPECT_EQ(m_recordingGroups.stored.size(), 2u);

    // A store that cannot keep the choice still switches, and says so.
    m_recordingGroups.fail = true;
    menu.reset(gauge->createContextMenu());
    menuCommand(gauge, profileItemId(menu.get(), "engine"));
    EXPECT_EQ(gauge->getProfileId(), 1);
    EXPECT_EQ(gauge->getGroupProperties().descriptor, "1");
    EXPECT_EQ(m_userLog.countContaining("could not be stored"), 1u);
}

TEST_F(ColumnsGaugeTest, TheValueMapsSurviveAResizeWhileTheTablesAreMadeAgain)
{
    ColumnsGauge* gauge = make();
    feed(gauge, {{"rpm", 500}, {"throttle", 25}});
    const int width = gauge->getColumnImage("rpm").GetWidth();
    gauge->SetSize(300, 300);
    // The size event is handled in the event loop, so the test pumps events until the image width
    // changes before it looks at anything else.
    ASSERT_TRUE(EventPump::until([&] { return gauge->getColumnImage("rpm").GetWidth() != width; }));
    // The width loses 2 for the frame and 3 for the gaps around two columns: (300 - 2 - 3) / 2 =
    // 147.5, and the image is rounded up to 148 pixels.
    EXPECT_EQ(gauge->getColumnImage("rpm").GetWidth(), static_cast<int>(std::ceil((300 - 2 - 3) / 2.0)));
    EXPECT_EQ(entryOf(gauge->getCurrentValues(), "rpm"), 500);
    EXPECT_EQ(entryOf(gauge->getLastValues(), "throttle"), 25);
    EXPECT_EQ(gauge->getHistory("rpm")->GetCount(), 1u);
    // A rebuild draws every value text, changed or not.
    EXPECT_TRUE(gauge->getTextImage("rpm").IsOk());
    EXPECT_TRUE(gauge->getTextImage("throttle").IsOk());
}

// Three columns have four gaps of 1 and a frame of 1 on both sides: (200 - 2 - 4) / 3 = 64.67. The
// title size is 0.6 of that, 38.8, but not below 10, and no columns give a width of 0 instead of a
// division by zero.
TEST_F(ColumnsGaugeTest, ThreeColumnsInTwoHundredPixelsHaveTheirWidthTitleSizeAndEdges)
{
    EXPECT_NEAR(ColumnsGauge::columnWidth(200, 3, 1, 1), 64.67, 0.005);
    EXPECT_NEAR(ColumnsGauge::titleFontSize(ColumnsGauge::columnWidth(200, 3, 1, 1)), 38.8, 1e-9);
    EXPECT_EQ(ColumnsGauge::titleFontSize(1.5), 10);
    EXPECT_EQ(ColumnsGauge::columnWidth(200, 0, 1, 1), 0);
    addProfile(3, "three", {"rpm", "throttle", "clt"});
    ColumnsGauge* gauge = make(200, 300, "3");
    // Columns start at 2 and follow each other by 64.67 + 1, giving 2, 67.67 and 133.33, which are
    // cut to whole pixels. The images are rounded up to 65.
    const long edges[] = {2, 67, 133};
    const char* names[] = {"rpm", "throttle", "clt"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(gauge->getAttribute(names[i], ColumnsGauge::ATTR_LEFT).GetLong(), edges[i]) << names[i];
        EXPECT_EQ(gauge->getColumnImage(names[i]).GetWidth(), 65);
    }
    const wxRealRect& area = gauge->getColumnArea();
    EXPECT_EQ(area.x, 0.5);
    EXPECT_EQ(area.width, 199);
    // The band above the columns and the one below are equally high, so the height is the 299 of
    // the frame less twice the upper band.
    EXPECT_EQ(area.height, 299 - 2 * (area.y - 0.5));
    EXPECT_EQ(gauge->getColumnImage("rpm").GetHeight(), static_cast<int>(std::ceil(area.height - 2)));
    EXPECT_EQ(gauge->getMarkerImage()->GetSize(), wxSize(65, 4));
}

// The visible part is measured from the bottom of the column image: its top is the image height
// less the filled rows. 500 of 1000 fills half, rounded up. Values beyond the range and infinity
// are held at full or empty, and NaN fills nothing.
TEST_F(ColumnsGaugeTest, AValueFillsItsShareOfTheColumnHeldWithinTheImage)
{
    ColumnsGauge* gauge = make();
    const wxBitmap column = gauge->getColumnImage("rpm");
    const int bh = column.GetHeight();
    const int bw = column.GetWidth();
    const struct
    {
        double value;
        int rows;
    } cases[] = {{500, static_cast<int>(std::ceil(bh / 2.0))}, {1000, bh}, {2000, bh}, {0, 0}, {-100, 0},
                 {std::numeric_limits<double>::infinity(), bh}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases)
    {
        feed(gauge, {{"rpm", c.value}});
        EXPECT_EQ(gauge->getVisibleColumnPart("rpm"), wxRect(0, bh - c.rows, bw, c.rows)) << c.value;
        // Painting after each value also takes the drawing code through the empty part and through
        // infinity and NaN.
        paint(gauge);
    }
    feed(gauge, {{"rpm", 500}});
    const wxImage image = paint(gauge).ConvertToImage();
    // Turns the first filled row of the image into a window row by adding the top of the column
    // area. The checks keep two or three rows away from it, so rounding at the edge cannot upset
    // them.
    const int top = static_cast<int>(std::ceil(bh - std::ceil(bh / 2.0) + gauge->getColumnArea().y));
    // The column's left edge, clear of the centred title and value text.
    EXPECT_TRUE(near(pixel(paint(gauge), 4, top + 2), m_normal, 16));
    EXPECT_TRUE(near(pixel(paint(gauge), 4, top - 3), m_background, 4));
    EXPECT_EQ(countNear(image, wxRect(4, top + 1, 1, bh / 2 - 4), m_normal, 16), bh / 2 - 4);
}

TEST_F(ColumnsGaugeTest, ACommonRangeDrawsOnePairOfCentredLabelsInsteadOfOnePerColumn)
{
    // Both profiles list the same four symbols, so the common minimum and maximum are the only
    // difference. The repeated rpm still counts as a column of its own.
    addProfile(3, "four", {"rpm", "throttle", "clt", "rpm"});
    MultiSymbolGaugeDesc& common = addProfile(4, "common", {"rpm", "throttle", "clt", "rpm"});
    common.properties["min_value"] = 0.0;
    common.properties["max_value"] = 100.0;
    for (const char* profile : {"3", "4"})
    {
        SCOPED_TRACE(profile);
        ColumnsGauge* gauge = make(400, 300, profile);
        const wxImage image = gauge->getBackgroundImage()->ConvertToImage();
        const wxRealRect& area = gauge->getColumnArea();
        const int band = static_cast<int>(area.y);
        const int below = static_cast<int>(area.y + area.height) + 1;
        // The width is (400 - 2 - 5) / 4 = 98.25, so the last column starts at 2 + 3 * 99.25 =
        // 299.75. The boxes below cover the label bands of the first and the last column.
        const double cw = ColumnsGauge::columnWidth(400, 4, 1, 1);
        const wxRect top[] = {wxRect(2, 0, static_cast<int>(cw), band - 1),
                              wxRect(static_cast<int>(2 + 3 * (cw + 1)), 0, static_cast<int>(cw), band - 1)};
        const wxRect bottom[] = {wxRect(2, below, static_cast<int>(cw), 300 - below),
                                 wxRect(static_cast<int>(2 + 3 * (cw + 1)), below, static_cast<int>(cw), 300 - below)};
        // A common pair is centred in the window and leaves the outer columns' bands empty, so
        // labels found there mean one pair per column.
        const bool perColumn = wxString(profile) == "3";
        for (const wxRect& box : top)
            EXPECT_EQ(countNear(image, box, m_div, 30) > 0, perColumn);
        for (const wxRect& box : bottom)
            EXPECT_EQ(countNear(image, box, m_div, 30) > 0, perColumn);
        // Something is written above and below the middle either way.
        EXPECT_GT(countNear(image, wxRect(150, 0, 100, band - 1), m_div, 30), 0);
        EXPECT_GT(countNear(image, wxRect(150, below, 100, 300 - below), m_div, 30), 0);
    }
}

TEST_F(ColumnsGaugeTest, AMarkerBeyondTheRangeSitsAtTheTopOrAtTheBottomLessItsHeight)
{
    ColumnsGauge* gauge = make();
    const wxRealRect& area = gauge->getColumnArea();
    const struct
    {
        double first;
        int markerTop;
    } cases[] = {{5000, static_cast<int>(area.y)}, {-5000, static_cast<int>(area.y + area.height - 4)}};
    for (const auto& c : cases)
    {
        // The average leaves the range while the column stands at 0.
        feed(gauge, {{"rpm", c.first}});
        // After 5000 and 0 the average is 2500, above the range, while the column itself is empty.
        // Any column colour found near the left edge is therefore the marker.
        feed(gauge, {{"rpm", 0}});
        const wxImage image = paint(gauge).ConvertToImage();
        EXPECT_EQ(gauge->getVisibleColumnPart("rpm").height, 0);
        // These are the inner two of the marker's four rows; the outer ones could be blended with
        // the background.
        for (int row : {c.markerTop + 1, c.markerTop + 2})
            EXPECT_TRUE(near(wxColour(image.GetRed(4, row), image.GetGreen(4, row), image.GetBlue(4, row)), m_normal, 16))
                << c.first << " row " << row;
        // Picks a row just outside the marker: above it when it sits at the bottom, below it when
        // it sits at the top. In a window 300 high, 100 tells the two apart.
        const int clear = c.markerTop > 100 ? c.markerTop - 3 : c.markerTop + 7;
        EXPECT_TRUE(near(wxColour(image.GetRed(4, clear), image.GetGreen(4, clear), image.GetBlue(4, clear)),
                         m_background, 4))
            << c.first;
        // Twenty zeros push the earlier value out of the 16 held. In the next case the history is
        // then -5000 and fifteen zeros, an average of -312.5, which is still below the range.
        for (int i = 0; i < 20; ++i)
            feed(gauge, {{"rpm", 0}});
    }
}

TEST_F(ColumnsGaugeTest, AnAreaOfTheLowerHalfColoursItAndTheRestIsNormal)
{
    ColumnsGauge* gauge = make(200, 300, "2");
    const wxImage column = gauge->getColumnImage("clt").ConvertToImage();
    const int bh = column.GetHeight();
    const wxColour red(220, 0, 0);
    auto at = [&column](int x, int y) { return wxColour(column.GetRed(x, y), column.GetGreen(x, y), column.GetBlue(x, y)); };
    // Image rows count downward, so the area from 0 to 50 lies in the rows beyond bh / 2. Two rows
    // on either side of the border are left out.
    for (int y : {bh / 2 + 2, bh * 3 / 4, bh - 2})
        EXPECT_TRUE(near(at(1, y), red, 16)) << y;
    for (int y : {1, bh / 4, bh / 2 - 2})
        EXPECT_TRUE(near(at(1, y), m_normal, 16)) << y;
    // Both darken toward the right edge.
    EXPECT_LT(at(column.GetWidth() - 2, bh * 3 / 4).Red(), 150);
    EXPECT_EQ(gauge->getColoredAreas("clt")->GetCount(), 1u);
}

// Row 2 in the middle of the marker is opaque, 255, while columns show the value, and about 90
// when they show the average themselves.
TEST_F(ColumnsGaugeTest, TheMarkerIsFaintWhileTheColumnsShowTheAverage)
{
    for (long columnsForAverage : {0L, 1L})
    {
        settings(1, 16, columnsForAverage);
        ColumnsGauge* gauge = make();
        const wxImage marker = gauge->getMarkerImage()->ConvertToImage();
        ASSERT_TRUE(marker.HasAlpha());
        EXPECT_NEAR(marker.GetAlpha(marker.GetWidth() / 2, 2), columnsForAverage ? 90 : 255, 2);
    }
}

TEST_F(ColumnsGaugeTest, ZeroRangesAndWindowsTooSmallForAColumnDrawTheFrameOnly)
{
    addProfile(3, "flat", {"flat", "rpm"});
    ColumnsGauge* flat = make(200, 300, "3");
    // A range of 50 to 50 offers no scale, so this column gets no image and no visible part, while
    // rpm beside it is drawn as usual.
    EXPECT_FALSE(flat->getColumnImage("flat").IsOk());
    EXPECT_TRUE(flat->getColumnImage("rpm").IsOk());
    feed(flat, {{"flat", 50}, {"rpm", 3}});
    EXPECT_EQ(flat->getVisibleColumnPart("flat"), wxRect());
    paint(flat);

    // For two columns a width of 6 leaves (6 - 2 - 3) / 2 = 0.5 pixels each and a width of 3 a
    // negative number; at 200 by 20 the height is what falls short. Feeding and painting must
    // still work without images.
    for (const wxSize& size : {wxSize(6, 10), wxSize(3, 300), wxSize(200, 20)})
    {
        SCOPED_TRACE(size.GetWidth());
        ColumnsGauge* tiny = make(size.GetWidth(), size.GetHeight());
        EXPECT_FALSE(tiny->getColumnImage("rpm").IsOk());
        EXPECT_FALSE(tiny->getTextImage("rpm").IsOk());
        feed(tiny, {{"rpm", 400}});
        paint(tiny);
        ASSERT_NE(tiny->getBackgroundImage(), nullptr);
    }

    // A profile without symbols has no tables and no marker, yet the frame is still painted.
    addProfile(4, "none", {});
    ColumnsGauge* empty = make(200, 300, "4");
    EXPECT_EQ(empty->getAttributeTableCount(), 0u);
    EXPECT_EQ(empty->getMarkerImage(), nullptr);
    const wxImage image = paint(empty).ConvertToImage();
    EXPECT_GT(countNear(image, wxRect(0, 0, 200, 300), wxColour(200, 200, 200), 30), 0);
}

TEST_F(ColumnsGaugeTest, WithoutAdvancedGraphicsTheValueTextIsDrawnOnThePaintContext)
{
    settings(0, 16, 0);
    ColumnsGauge* gauge = make();
    feed(gauge, {{"rpm", 500}});
    const wxImage image = paint(gauge).ConvertToImage();
    const wxRealRect& area = gauge->getColumnArea();
    // The first column: it starts at 2 and is 97.5 wide, so 97 keeps the box inside it. White
    // pixels in there come from the value text.
    const wxRect column(2, static_cast<int>(area.y), 97, static_cast<int>(area.height));
    EXPECT_GT(countNear(image, column, *wxWHITE, 20), 20);
}

TEST_F(ColumnsGaugeTest, TheMenuListsTheProfilesWithTheCurrentOneCheckedThenTheEditorsAndTheTestFeed)
{
    ColumnsGauge* gauge = make();
    std::unique_ptr<wxMenu> menu(gauge->createContextMenu());
    const wxMenuItemList& items = menu->GetMenuItems();
    ASSERT_GE(items.size(), 3u);
    // Items are counted from the end, since the menu may hold others before these three.
    wxMenuItem* test = items[items.size() - 1];
    EXPECT_EQ(test->GetItemLabelText(), "Test1");
    EXPECT_EQ(test->GetId(), ColumnsGauge::ID_TEST_FEED);
    EXPECT_TRUE(items[items.size() - 2]->IsSeparator());
    wxMenuItem* profiles = items[items.size() - 3];
    EXPECT_EQ(profiles->GetItemLabelText(), "Profiles...");
    ASSERT_NE(profiles->GetSubMenu(), nullptr);
    const wxMenuItemList& entries = profiles->GetSubMenu()->GetMenuItems();
    // Two profiles, a separator and two editor entries; each further stored profile would add one.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0]->GetItemLabelText(), "engine");
    EXPECT_TRUE(entries[0]->IsRadio());
    EXPECT_TRUE(entries[0]->IsChecked());
    EXPECT_EQ(entries[1]->GetItemLabelText(), "coolant");
    EXPECT_FALSE(entries[1]->IsChecked());
    EXPECT_TRUE(entries[2]->IsSeparator());
    EXPECT_EQ(entries[3]->GetItemLabelText(), "Edit selected profile");
    EXPECT_EQ(entries[3]->GetId(), ColumnsGauge::ID_EDIT_PROFILE);
    EXPECT_EQ(entries[4]->GetItemLabelText(), "Open descriptor editor");
    EXPECT_EQ(entries[4]->GetId(), ColumnsGauge::ID_OPEN_EDITOR);
    EXPECT_EQ(gauge->getMenuProfiles().size(), 2u);

    // The items of an earlier opening switch nothing any more.
    const int old = profileItemId(menu.get(), "coolant");
    menu.reset(gauge->createContextMenu());
    EXPECT_EQ(gauge->getMenuProfiles().count(old), 0u);
    menuCommand(gauge, old);
    EXPECT_EQ(gauge->getProfileId(), 1);
    EXPECT_TRUE(m_recordingGroups.stored.empty());
    menuCommand(gauge, ColumnsGauge::ID_UNUSED_COMMAND);
    EXPECT_EQ(gauge->getProfileId(), 1);
}

TEST_F(ColumnsGaugeTest, TheEditorEntriesOpenTheProfileEditorAndItsSaveRebuildsTheGauge)
{
    ColumnsGauge* gauge = make();
    // Nothing is installed: nothing opens, nothing breaks.
    menuCommand(gauge, ColumnsGauge::ID_OPEN_EDITOR);
    std::vector<MultiGaugeDescEditorLauncher::Request> requests;
    // The callback refers to the local vector, so it may run only while this test does; TearDown()
    // removes it.
    MultiGaugeDescEditorLauncher::install(
        [&requests](const MultiGaugeDescEditorLauncher::Request& request) { requests.push_back(request); });
    menuCommand(gauge, ColumnsGauge::ID_OPEN_EDITOR);
    menuCommand(gauge, ColumnsGauge::ID_EDIT_PROFILE);
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests)
    {
        EXPECT_EQ(request.title, "Columns gauge descriptor editor");
        EXPECT_EQ(request.parent, gauge);
        EXPECT_EQ(request.gauge, gauge);
        EXPECT_EQ(request.descManager, m_descriptors);
        EXPECT_EQ(request.store, m_store);
    }
    // Opening the editor shows the profile list with no profile chosen, given as -1, while editing
    // goes straight to the current profile and hides the list.
    EXPECT_TRUE(requests[0].showProfileList);
    EXPECT_EQ(requests[0].profileId, -1);
    EXPECT_FALSE(requests[1].showProfileList);
    EXPECT_EQ(requests[1].profileId, 1);

    // What the editor does after a save: titles again, and the symbols the profile lists now.
    MultiSymbolGaugeDesc& changed = addProfile(1, "engine", {"rpm", "clt"});
    // A title set in the profile takes precedence over the one in the symbol record; clt has none
    // here and keeps "Coolant".
    changed.symbols[0]["custom_symbol_title"] = wxString("Speed");
    gauge->descriptorChanged();
    EXPECT_EQ(gauge->getAttribute("rpm", ColumnsGauge::ATTR_TITLE).GetString(), "Speed");
    EXPECT_EQ(gauge->getAttribute("clt", ColumnsGauge::ATTR_TITLE).GetString(), "Coolant");
    EXPECT_TRUE(gauge->getAttribute("throttle", ColumnsGauge::ATTR_TITLE).IsNull());
    // Unlike a switch from the menu, descriptorChanged() has the new names requested by the time
    // it returns, so no purgeViewers() is needed before these counts.
    EXPECT_EQ(m_manager.getUseCount("throttle"), 0);
    EXPECT_EQ(m_manager.getUseCount("clt"), 1);
    EXPECT_EQ(m_manager.getUseCount("rpm"), 1);
}

TEST_F(ColumnsGaugeTest, TestOneFeedsTheSameSeededSequenceEveryHundredMillisecondsAfterEveryToggle)
{
    auto* gauge = make<FeedRecordingGauge>();
    menuCommand(gauge, ColumnsGauge::ID_TEST_FEED);
    EXPECT_TRUE(gauge->isTestFeedRunning());
    EXPECT_EQ(gauge->getTestFeedInterval(), 100);
    // More than two ticks may arrive before the feed is stopped, so only the first two pairs are
    // kept for comparison.
    ASSERT_TRUE(EventPump::until([gauge] { return gauge->fed.size() >= 2; }));
    menuCommand(gauge, ColumnsGauge::ID_TEST_FEED);
    EXPECT_FALSE(gauge->isTestFeedRunning());
    const std::vector<std::pair<double, double>> first(gauge->fed.begin(), gauge->fed.begin() + 2);
    // Seed 42 draws 175, 400, 17869, 30056.
    EXPECT_EQ(first[0], std::make_pair(1025.0, 50.0));
    // Each tick takes two draws: rpm is 1000 plus the first over 7, throttle the second over 8, in
    // whole numbers. 175 and 400 give 1025 and 50; 17869 and 30056 give 3552 and 3757.
    EXPECT_EQ(first[1], std::make_pair(3552.0, 3757.0));
    EXPECT_TRUE(hasEntry(gauge->getCurrentValues(), "throttle"));

    gauge->fed.clear();
    // Starting again has to seed again; if the sequence merely went on, the pairs would differ
    // from the first run.
    menuCommand(gauge, ColumnsGauge::ID_TEST_FEED);
    ASSERT_TRUE(EventPump::until([gauge] { return gauge->fed.size() >= 2; }));
    menuCommand(gauge, ColumnsGauge::ID_TEST_FEED);
    const std::vector<std::pair<double, double>> again(gauge->fed.begin(), gauge->fed.begin() + 2);
    EXPECT_EQ(again, first);

    // Many ticks stay within the ranges the arithmetic gives.
    menuCommand(gauge, ColumnsGauge::ID_TEST_FEED);
    // The feed is started and stopped without pumping events in between, so no real tick can add
    // to the 3000 sent by hand.
    menuCommand(gauge, ColumnsGauge::ID_TEST_FEED);
    gauge->fed.clear();
    // This timer is never started. It only lends its id to the events, so the gauge takes them for
    // its own ticks.
    wxTimer timer(gauge, ColumnsGauge::ID_TEST_TIMER);
    for (int i = 0; i < 3000; ++i)
    {
        wxTimerEvent tick(timer);
        gauge->GetEventHandler()->ProcessEvent(tick);
    }
    ASSERT_EQ(gauge->fed.size(), 3000u);
    for (const auto& values : gauge->fed)
    {
        EXPECT_GE(values.first, 1000);
        // The bounds fit draws from 0 to 32767: 1000 + 32767 / 7 = 5681 and 32767 / 8 = 4095.
        EXPECT_LE(values.first, 5681);
        EXPECT_GE(values.second, 0);
        EXPECT_LE(values.second, 4095);
    }
}

TEST_F(ColumnsGaugeTest, TheBenchmarkLogsItsStartAndTheMeanPaintInMilliseconds)
{
    ColumnsGauge* gauge = make();
    feed(gauge, {{"rpm", 500}, {"throttle", 10}});
    LogCapture log;
    gauge->Benchmark();
    EXPECT_EQ(log.count("ColumnsGauge::Benchmark start"), 1u);
    ASSERT_EQ(log.countContaining("ColumnsGauge::Benchmark time: "), 1u);
    // The whole line is matched from ^ to $, so the mean has to have exactly three decimals and
    // the unit after it.
    wxRegEx line("^ColumnsGauge::Benchmark time: [0-9]+\\.[0-9]{3} ms$");
    for (const auto& entry : log.lines())
    {
        if (entry.text.Contains("Benchmark time"))
        {
            EXPECT_TRUE(line.Matches(entry.text)) << entry.text;
        }
    }
}

TEST_F(ColumnsGaugeTest, ValuesFromAWorkerAreTakenOnTheGuiThread)
{
    ColumnsGauge* gauge = make();
    std::thread worker([gauge] { feed(gauge, {{"rpm", 321}}); });
    worker.join();
    // The worker has finished, yet the value is not there: it waits for the event loop of the GUI
    // thread, which runs only in the pump below.
    EXPECT_NE(entryOf(gauge->getCurrentValues(), "rpm"), 321);
    ASSERT_TRUE(EventPump::until([gauge] { return entryOf(gauge->getCurrentValues(), "rpm") == 321; }));
    EXPECT_EQ(gauge->GetShape().GetBox(), wxRect(0, 0, 200, 300));
    EXPECT_EQ(gauge->GetBorderRegion().GetBox(), wxRect(0, 0, 1, 1));
}

// A value creeping under an unchanged text, with an average creeping by less than its flag's
// step: every feed that asks for no repaint leaves the picture as the last one drawn (the
// column and the marker move by whole pixels), and most feeds ask for none.
TEST_F(ColumnsGaugeTest, AFeedWithoutRepaintLeavesThePictureAsDrawn)
{
    const struct
    {
        long history;
        long columnsForAverage;
    } cases[] = {{0, 0}, {16, 0}, {16, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "history " << c.history
                                        << (c.columnsForAverage ? ", columns average" : ""));
        settings(1, c.history, c.columnsForAverage);
        ColumnsGauge* gauge = make(200, 300, "2");
        // Fills the history, so the average starts at 40.6 and then moves by at most 0.0009 per
        // feed.
        for (int i = 0; i < 16; ++i)
            feed(gauge, {{"clt", 40.6}});
        wxImage drawn = paint(gauge).ConvertToImage();
        const size_t bytes = static_cast<size_t>(drawn.GetWidth()) * drawn.GetHeight() * 3;
        unsigned skipped = 0;
        for (int i = 1; i <= 500; ++i)
        {
            const unsigned before = gauge->getRepaintRequests();
            // The value climbs from 40.6 to 41.05, which reads 41 throughout, so a repaint can
            // only come from the column or the marker reaching another pixel.
            feed(gauge, {{"clt", 40.6 + 0.0009 * i}});
            const wxImage now = paint(gauge).ConvertToImage();
            ASSERT_EQ(now.GetSize(), drawn.GetSize());
            // The picture is rendered after each feed whether or not a repaint was asked for. If
            // none was, any differing byte is a change that the user would not have seen.
            if (gauge->getRepaintRequests() == before)
            {
                ++skipped;
                ASSERT_EQ(std::memcmp(now.GetData(), drawn.GetData(), bytes), 0) << "feed " << i;
            }
            drawn = now;
        }
        // Guards the comparison above: a gauge that asked for a repaint at each feed would pass it
        // without ever being compared.
        EXPECT_GT(skipped, 400u);
    }
}
