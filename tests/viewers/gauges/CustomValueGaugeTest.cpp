/*
 * Drives a gauge that shows a formatted text of live values, and checks the text, bitmaps, symbol
 * requests, stored settings and menu it produces. A test usually writes settings first, then
 * builds the gauge, then pushes values and lets the event loop run. Settings have to be stored
 * before the gauge is built, because it takes them up at that point. Pushes must respect the
 * gauge's 50 ms pacing, or the new value is not composed yet. Drawn results are judged by counting
 * pixels close to a theme colour, so the themes used here keep their colours far apart.
 */
#include "viewers/gauges/CustomValueGauge.h"

#include "foundation/config/ConfigBase.h"
#include "foundation/events/GeneralEvent.h"
#include "viewers/gauges/QuorWidgetBaseFactory.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "viewers/widgets/GaugeCarrierFrame.h"
#include "viewers/widgets/WidgetFactoryManager.h"

#include "viewers/widgets/GaugeWidgetFixture.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/TestPaths.h"

#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// Counts the redraws the gauge asks for.
class CountingGauge : public CustomValueGauge
{
public:
    using CustomValueGauge::CustomValueGauge;
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override
    {
        // Counted before forwarding, so the base class still does the actual repaint request.
        ++refreshes;
        CustomValueGauge::Refresh(eraseBackground, rect);
    }
    // Requests made while the gauge starts up may be counted too, so a test sets this to zero
    // after letting the first events run.
    int refreshes = 0;
};

// Supplies a theme with known colours and helpers that store settings, build a gauge, feed it and
// inspect its bitmaps.
class CustomValueGaugeTest : public GaugeWidgetFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the theme and directories used below belong to its
        // set-up.
        GaugeWidgetFixture::SetUp();
        // The texts are drawn in the program's font.
        ASSERT_TRUE(wxCopyFile(TestPaths::program("/fonts/arial.ttf"),
                               DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf"));
        // Title and value colours differ by 127 in green and 255 in blue, far beyond the usual
        // tolerance of 40, so counting one does not pick up the other.
        m_plate = addTheme("plate", false);
        m_plate->m_faceBackground = wxColour(0, 0, 90);
        m_plate->m_faceBorder = wxColour(200, 200, 200);
        m_plate->m_faceBorderB = wxColour(0, 120, 0);
        m_plate->m_faceBorderE = wxColour(0, 120, 0);
        m_plate->m_textTitle = wxColour(255, 255, 255);
        m_plate->m_textValue = wxColour(255, 128, 0);
        // The runner is static and shared by all gauges, so each test starts with none installed.
        CustomValueGauge::setSettingsRunner(nullptr);
    }
    void TearDown() override
    {
        // A test's runner may capture its local variables by reference, so it must not stay
        // installed once that test has ended.
        CustomValueGauge::setSettingsRunner(nullptr);
        GaugeWidgetFixture::TearDown();
    }

    // Settings of unstored gauges, in the program settings file.
    static void storeSettings(std::initializer_list<std::pair<const char*, wxString>> entries)
    {
        // The file is emptied before the config objects are recreated, so entries of an earlier
        // case do not reach the next gauge. The new entries then go to the new object.
        SettingsDir::writeFile(0, "");
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        // A failed assertion leaves this helper but not the calling test, which runs on and is
        // reported as failed.
        for (const auto& entry : entries)
            ASSERT_TRUE(getConfigFile(0)->write(wxString("/CustomValue/") + entry.first, entry.second));
    }

    // The template parameter lets a test build a subclass such as CountingGauge by the same path.
    // Stored settings must be in place before the call.
    template <class Gauge = CustomValueGauge>
    Gauge* make(int width = 200, int height = 100, const char* theme = "plate")
    {
        GaugeProperties r = record(width, height, 15, theme);
        return bind(new Gauge(m_frame, wxID_ANY, &m_groups, m_descriptors, r));
    }

    // A push once the gauge's 50 ms have passed.
    void pushLate(const wxString& name, double value)
    {
        // The 60 ms leave a margin of 10 ms over the gauge's pause.
        EventPump::forMs(60);
        push(name, value);
    }

    // Writes the text straight into the gauge's own properties and then announces it. The write
    // alone does not renew the parsed text or the symbol requests; the event does. ProcessEvent
    // runs the handler before it returns, so message boxes are already recorded when this helper
    // ends.
    static void apply(CustomValueGauge* gauge, const wxString& text)
    {
        gauge->getProperties()["gaugetext"] = text;
        GeneralEvent event(0);
        event.setText("SETTINGS_APPLIED");
        gauge->GetEventHandler()->ProcessEvent(event);
    }

    // How many pixels of the bitmap are close to the colour.
    static int pixelsNear(const wxBitmap* bitmap, const wxColour& colour, int tolerance = 40)
    {
        // No bitmap counts as nothing drawn, so a check for 0 holds whether the bitmap is missing
        // or just empty.
        if (bitmap == nullptr)
            return 0;
        const wxImage image = bitmap->ConvertToImage();
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if ((!image.HasAlpha() || image.GetAlpha(x, y) > 200) &&
                    near(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)), colour, tolerance))
                    ++count;
        return count;
    }

    // The bitmap must not be null here, unlike in pixelsNear. Without an alpha channel each pixel
    // is opaque, hence 255.
    static int alphaAt(const wxBitmap* bitmap, int x, int y)
    {
        const wxImage image = bitmap->ConvertToImage();
        return image.HasAlpha() ? image.GetAlpha(x, y) : 255;
    }

    // Set anew in SetUp; tests may change its colours, but must do so before building the gauge
    // that is to show them.
    WidgetThemeTable* m_plate = nullptr;
};

// A registry and a carrier with the program's gauge factory, as a shown group has them.
class CarrierRoad
{
public:
    // The context has to hold all its objects, and the factories must be published in it, before
    // the frame is built on it. The descriptors, groups and live data are borrowed from the caller
    // and must outlive this object.
    CarrierRoad(GaugeDescManager* descriptors, GaugeGroupManager* groups, RTDataMgrFacade* live)
        : m_factory(&m_context)
    {
        m_context.setObject("GaugeDescManager", descriptors);
        m_context.setObject("GaugeGroupManager", groups);
        m_context.setObject("STDataMgrBase", &m_config);
        m_context.setObject("RTDataMgrBase", live);
        m_context.setObject("LogHistoryBase", &m_history);
        m_factories.registerFactory("QuorWidgetBaseFactory", &m_factory);
        m_factories.publish(&m_context);
        frame = new GaugeCarrierFrame(nullptr, wxID_ANY, "carrier", &m_context, wxDefaultPosition, wxSize(400, 300),
                                      wxDEFAULT_FRAME_STYLE | wxFRAME_SHAPED);
    }
    ~CarrierRoad()
    {
        // The gauges are viewers of a live data manager that outlives this object, so they sign
        // off before their windows go.
        for (auto& entry : frame->m_widgets)
            entry.second->unregisterViewer();
        // A top-level window is not deleted at once by Destroy but when the event loop gets to it.
        // The 20 ms below let that happen while the context and factories, which are members,
        // still exist.
        frame->Destroy();
        EventPump::forMs(20);
    }

    // Belongs to the window system: it is ended with Destroy and must not be deleted directly.
    GaugeCarrierFrame* frame = nullptr;

private:
    // Declared before the factory, which receives its address in the constructor. Members are
    // destroyed in reverse order, so the context also outlives the factory.
    QuorContext m_context;
    STDataMgrFacade m_config;
    LogHistoryMgr m_history;
    QuorWidgetBaseFactory m_factory;
    WidgetFactoryManager m_factories;
};
} // namespace

TEST_F(CustomValueGaugeTest, ANewGaugeOfTheCarrierIsTitledWithItsIdAndShowsDummyOnceValuesArrive)
{
    CarrierRoad road(m_descriptors, &m_groups, &m_manager);
    GaugeProperties properties = record(200, 100, 15, "plate");
    properties.id = 55;
    // The carrier builds the gauge through the registered factory, so the cast also proves that
    // the factory picked the right class.
    auto* gauge = dynamic_cast<CustomValueGauge*>(road.frame->AddGauge(properties));
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->m_manager, &m_manager);
    EXPECT_EQ(gauge->getProperties()["gaugetitle"].GetString(), "unknown-55");
    EXPECT_EQ(gauge->getProperties()["gaugetext"].GetString(), "\"Dummy\"");
    EXPECT_GT(pixelsNear(gauge->getTitleBitmap(), m_plate->m_textTitle, 60), 0);

    // Nothing to show before the live data flows, also for a text without expressions.
    EventPump::forMs(60);
    EXPECT_TRUE(gauge->getDisplayedText().empty());
    EXPECT_EQ(pixelsNear(gauge->getValueBitmap(), m_plate->m_textValue), 0);
    // The text does not mention rpm; it is the arrival of a value, not its name, that brings the
    // text up.
    push("rpm", 1.0);
    EXPECT_EQ(gauge->getDisplayedText(), "Dummy");
    EXPECT_GT(pixelsNear(gauge->getValueBitmap(), m_plate->m_textValue), 0);
}

TEST_F(CustomValueGaugeTest, StoredSizesBelowEightBecomeEightAndPositionsFollowTheTitleSize)
{
    struct Case
    {
        std::vector<std::pair<const char*, wxString>> stored;
        long fontSize, titleSize, titleX, titleY;
    };
    // Each row gives the stored entries, then the expected font size, title size and title
    // position. In the fourth row 5 rises to 8, the x position is stored as 30, and the missing y
    // position takes the title size 10. In the last row "x" is no number and -3 is too small, so
    // both sizes become 8, while the stored position 4 stays: the lower limit applies to sizes,
    // not to positions.
    const Case cases[] = {
        {{}, 8, 8, 8, 8},
        {{{"fontsize", "7"}, {"titlesize", "7"}}, 8, 8, 8, 8},
        {{{"fontsize", "9"}, {"titlesize", "12"}}, 9, 12, 12, 12},
        {{{"fontsize", "5"}, {"titlesize", "10"}, {"titlexpos", "30"}}, 8, 10, 30, 10},
        {{{"fontsize", "x"}, {"titlesize", "-3"}, {"titleypos", "4"}}, 8, 8, 8, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.fontSize << " " << c.titleSize << " " << c.titleX << " " << c.titleY);
        storeSettings({});
        // Written one by one because storeSettings takes an initializer list, which cannot be made
        // from a vector.
        for (const auto& entry : c.stored)
            ASSERT_TRUE(getConfigFile(0)->write(wxString("/CustomValue/") + entry.first, entry.second));
        // At height 100 the title size may go up to 18, so the 12 in the table is not lowered.
        CustomValueGauge* gauge = make(200, 100);
        wxVariantHash& p = gauge->getProperties();
        EXPECT_EQ(p["fontsize"].GetLong(), c.fontSize);
        EXPECT_EQ(p["titlesize"].GetLong(), c.titleSize);
        EXPECT_EQ(p["titlexpos"].GetLong(), c.titleX);
        EXPECT_EQ(p["titleypos"].GetLong(), c.titleY);
        // No row stores a text colour, so the gauge takes it from the theme.
        EXPECT_EQ(CustomValueGauge::propertyColour(p, "textcolor", *wxBLACK), m_plate->m_textValue);
    }
}

TEST_F(CustomValueGaugeTest, TheTitleBandIsAFifthOfTheHeightAndLowersTheTitleSizeItStores)
{
    storeSettings({{"titlesize", "30"}, {"titleypos", "25"}, {"titlexpos", "30"}, {"textcolor", "#102030"}});
    CustomValueGauge* gauge = make(200, 100);
    // The band is 100 / 5 = 20 rows high. The size 30 and the y position 25 do not fit and both
    // become 18; the x position 30 does not depend on the height and stays.
    EXPECT_EQ(gauge->getProperties()["titlesize"].GetLong(), 18);
    EXPECT_EQ(gauge->getProperties()["titleypos"].GetLong(), 18);
    EXPECT_EQ(gauge->getProperties()["titlexpos"].GetLong(), 30);
    const wxBitmap* band = gauge->getTitleBitmap();
    ASSERT_NE(band, nullptr);
    // Width less one border (200 / 30 pixels), band rows 0 to 19.
    EXPECT_EQ(band->GetWidth(), 196);
    // Row 19 is the last of the band. The bitmap continues below it, but is transparent there so
    // that it does not cover the rest of the gauge.
    EXPECT_EQ(alphaAt(band, 150, 19), 255);
    EXPECT_EQ(alphaAt(band, 150, 20), 0);
    EXPECT_EQ(alphaAt(band, 150, 60), 0);

    // What the next save stores is the lowered size, and the colour as text.
    ASSERT_EQ(gauge->saveProperties(gauge->getProperties()), 0);
    const std::string file = SettingsDir::fileText(0);
    EXPECT_NE(file.find("titlesize=18"), std::string::npos) << file;
    EXPECT_NE(file.find("textcolor=#102030"), std::string::npos) << file;
}

TEST_F(CustomValueGaugeTest, ComposesAtMostEvery50MsAndRedrawsOnlyAChangedText)
{
    storeSettings({{"gaugetext", "\"%d\", rpm"}});
    auto* gauge = make<CountingGauge>();
    // Start-up events are let through first, so that their redraws do not enter the counts below.
    EventPump::forMs(20);
    gauge->refreshes = 0;
    // A copy shares the bitmap's data and keeps it alive: a bitmap made later cannot take its
    // place in memory and pass for the old one, as a new bitmap object could at a freed one's.
    const auto now = [gauge] { return gauge->getValueBitmap() ? *gauge->getValueBitmap() : wxBitmap(); };
    wxBitmap before = now();

    pushLate("rpm", 1);
    EXPECT_EQ(gauge->getComposeCount(), 1u);
    EXPECT_EQ(gauge->getDisplayedText(), "1");
    EXPECT_EQ(gauge->refreshes, 1);
    ASSERT_NE(gauge->getValueBitmap(), nullptr);
    EXPECT_FALSE(gauge->getValueBitmap()->IsSameAs(before));
    before = now();

    // Within 50 ms of a change nothing is composed.
    push("rpm", 2);
    EXPECT_EQ(gauge->getComposeCount(), 1u);
    EXPECT_EQ(gauge->getDisplayedText(), "1");

    // With %d the value 1.4 gives "1" again: the text is composed, but as it is unchanged there is
    // no redraw and no new bitmap.
    pushLate("rpm", 1.4);
    EXPECT_EQ(gauge->getComposeCount(), 2u);
    EXPECT_EQ(gauge->refreshes, 1);
    EXPECT_TRUE(gauge->getValueBitmap()->IsSameAs(before));
    // An unchanged text leaves the clock running: the next call composes again at once.
    before = now();
    push("rpm", 1.2);
    EXPECT_EQ(gauge->getComposeCount(), 3u);
    // No pause is needed before this push, because the pause is counted from the last changed text
    // and that was the very first push. Composition 4 turns 2 into a new text and causes the
    // second redraw.
    push("rpm", 2);
    EXPECT_EQ(gauge->getComposeCount(), 4u);
    EXPECT_EQ(gauge->getDisplayedText(), "2");
    EXPECT_EQ(gauge->refreshes, 2);
    EXPECT_FALSE(gauge->getValueBitmap()->IsSameAs(before));
}

TEST_F(CustomValueGaugeTest, AnExpressionThatFailsShowsNaAndAFormatterWithoutOneShowsNSlashA)
{
    // Three formatters face two expressions, a mismatch that is reported in a message box. The
    // recorder is in place before the gauge reads the text, so no box waits for a click.
    ModalRecorder boxes;
    storeSettings({{"gaugetext", "\"%d|%4.1f|%d\", rpm+, rpm/2"}});
    CustomValueGauge* gauge = make();
    // The first expression is incomplete and gives -NA-. The second is 5 / 2 = 2.5, padded to
    // width 4 as " 2.5". The third formatter has no expression left and gives -N/A-.
    pushLate("rpm", 5);
    EXPECT_EQ(gauge->getDisplayedText(), "-NA-| 2.5|-N/A-");
}

TEST_F(CustomValueGaugeTest, ParseFaultsAndCountMismatchesAreToldInBoxesAndAFaultKeepsTheLastText)
{
    CustomValueGauge* gauge = make();
    pushLate("rpm", 1);
    ASSERT_EQ(gauge->getDisplayedText(), "Dummy");
    struct Case
    {
        const char* text;
        const char* caption;
        long icon;
        const char* message;
        const char* shown;
    };
    // One gauge runs through all cases, so their order matters: the two faulty texts come first
    // and leave "Dummy" standing, while the two mismatches are only warnings and show a new text.
    const Case cases[] = {
        {"Dummy", "Error", wxICON_ERROR, "The text/format should be between quotation marks (\"\")", "Dummy"},
        {"\"%q\"", "Error", wxICON_ERROR, "Invalid formatting character at column 1: q", "Dummy"},
        {"\"%d %d\", rpm", "Warning", wxICON_WARNING,
         "No. of formatters is greater than the no. of arguments!\nIt will be displayed as -unknown-", "1 -N/A-"},
        {"\"%d\", rpm, rpm", "Warning", wxICON_WARNING,
         "No. of formatters is less than the no. of arguments!\nSpare arguments will be omitted", "1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // A new recorder for each case keeps the count of boxes at one.
        ModalRecorder boxes;
        apply(gauge, c.text);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, c.caption);
        EXPECT_EQ(boxes.shown[0].message, c.message);
        // The style is masked so that the icon and the buttons are compared separately, whatever
        // other flags are set.
        EXPECT_EQ(boxes.shown[0].style & (wxICON_ERROR | wxICON_WARNING), c.icon);
        EXPECT_EQ(boxes.shown[0].style & (wxOK | wxCANCEL | wxYES_NO), wxOK);
        // Lets the manager take up the symbols the new text asks for before a value is pushed.
        m_manager.purgeViewers();
        pushLate("rpm", 1);
        EXPECT_EQ(gauge->getDisplayedText(), c.shown);
    }
    ModalRecorder none;
    apply(gauge, "\"ok\"");
    EXPECT_TRUE(none.shown.empty());
}

TEST_F(CustomValueGaugeTest, AppliedSettingsRenewTheSymbolRequestsAndOtherEventsDoNot)
{
    storeSettings({{"gaugetext", "\"%d %d\", rpm, 2*rpm+map"}});
    CustomValueGauge* gauge = make();
    // The text uses rpm twice, yet it is one request: the count follows viewers, not occurrences.
    EXPECT_EQ(m_manager.getUseCount("rpm"), 1);
    EXPECT_EQ(m_manager.getUseCount("map"), 1);
    // The manager asks again after every change of its viewers; nothing is counted twice.
    m_manager.setViewersChanged();
    m_manager.purgeViewers();
    EXPECT_EQ(m_manager.getUseCount("rpm"), 1);

    // The property is changed but announced by a different event, so the old requests have to stay
    // even after the manager asks again.
    gauge->getProperties()["gaugetext"] = wxString("\"%d\", map");
    GeneralEvent other(0);
    other.setText("SOMETHING_ELSE");
    gauge->GetEventHandler()->ProcessEvent(other);
    m_manager.purgeViewers();
    EXPECT_EQ(m_manager.getUseCount("rpm"), 1);

    apply(gauge, "\"%d\", map");
    m_manager.purgeViewers();
    EXPECT_EQ(m_manager.getUseCount("rpm"), 0);
    EXPECT_EQ(m_manager.getUseCount("map"), 1);
    EXPECT_EQ(gauge->getRequestedNames(), std::set<wxString>{"map"});

    // Signing off gives back the remaining request at once, without a purge.
    gauge->unregisterViewer();
    EXPECT_EQ(m_manager.getUseCount("map"), 0);
}

TEST_F(CustomValueGaugeTest, AThemeChangeRecoloursPlateAndTitleButNotTheText)
{
    // Large letters have many pixels in the full text colour, so the count is not left to blended
    // edges.
    storeSettings({{"fontsize", "40"}});
    CustomValueGauge* gauge = make(200, 100);
    pushLate("rpm", 1);
    ASSERT_EQ(gauge->getDisplayedText(), "Dummy");
    WidgetThemeTable* other = addTheme("other", false);
    other->m_faceBackground = wxColour(90, 0, 0);
    other->m_faceBorder = wxColour(200, 200, 200);
    // Both ends of the border colours are equal, so a pixel of the title band can be compared with
    // one exact colour.
    other->m_faceBorderB = wxColour(0, 0, 200);
    other->m_faceBorderE = wxColour(0, 0, 200);
    other->m_textTitle = wxColour(255, 255, 0);
    other->m_textValue = wxColour(0, 255, 255);
    gauge->applyTheme(other);

    // The band covers rows 0 to 19 at this height: row 70 lies on the face, row 10 in the band.
    EXPECT_EQ(pixel(*gauge->getPlateBitmap(), 100, 70), other->m_faceBackground);
    EXPECT_EQ(pixel(*gauge->getTitleBitmap(), 150, 10), other->m_faceBorderB);
    EXPECT_GT(pixelsNear(gauge->getTitleBitmap(), other->m_textTitle, 60), 0);
    EXPECT_EQ(pixelsNear(gauge->getTitleBitmap(), m_plate->m_textTitle, 20), 0);
    // The text colour was copied from the first theme into the gauge's properties when it was
    // built, so the new theme does not reach it.
    EXPECT_GT(pixelsNear(gauge->getValueBitmap(), m_plate->m_textValue), 20);
    EXPECT_EQ(pixelsNear(gauge->getValueBitmap(), other->m_textValue), 0);
}

TEST_F(CustomValueGaugeTest, AResizeRebuildsEveryBitmapWithTheLastText)
{
    CustomValueGauge* gauge = make(200, 100);
    pushLate("rpm", 1);
    gauge->SetSize(300, 150);
    // The new size is handled through the event loop, so the test waits for it rather than
    // checking at once.
    ASSERT_TRUE(EventPump::until([gauge] { return gauge->getPlateBitmap()->GetSize() == wxSize(300, 150); }));
    EXPECT_EQ(gauge->getTitleBitmap()->GetSize(), wxSize(295, 150));
    // The border is 5 pixels here and the band 150 / 5 = 30 rows. The value bitmap leaves out both
    // borders, 300 - 10 = 290, and the band, 150 - 30 = 120.
    EXPECT_EQ(gauge->getValueBitmap()->GetSize(), wxSize(290, 120));
    // No value is pushed after the resize, so the text must come from what the gauge kept.
    EXPECT_EQ(gauge->getDisplayedText(), "Dummy");
    EXPECT_GT(pixelsNear(gauge->getValueBitmap(), m_plate->m_textValue), 0);
}

TEST_F(CustomValueGaugeTest, TheMenuOffersTheTextItemAndNeitherDescriptorNorDataSubmenu)
{
    CustomValueGauge* gauge = make();
    // The caller owns the menu and has to delete it.
    std::unique_ptr<wxMenu> menu(gauge->createContextMenu());
    std::vector<wxString> labels;
    for (wxMenuItem* item : menu->GetMenuItems())
        labels.push_back(item->GetItemLabelText());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Change gauge text and format"), labels.end());
    EXPECT_EQ(menu->FindItem("Change Gauge Descriptor To"), wxNOT_FOUND);
    EXPECT_EQ(menu->FindItem("Change Gauge Data To"), wxNOT_FOUND);
    EXPECT_EQ(menu->FindItem("Change gauge text and format"), gauge->getMenuId());
    EXPECT_TRUE(menu->FindItem(gauge->getMenuId())->GetHelp().empty());
    gauge->releaseMenuIds();
}

TEST_F(CustomValueGaugeTest, OkInTheSettingsStoresAndRedrawsButKeepsThePiecesUntilApplied)
{
    // The symbol exists only while the gauge is built. That the dialog still gets it below shows
    // that the gauge keeps its own list of names from that time.
    MTConfigData::createGlobal()->addSymbol(Symbol::newConstant("egt", 0, 0));
    CustomValueGauge* gauge = make();
    MTConfigData::destroyGlobal();
    int result = wxID_OK;
    int runs = 0;
    // Stands in for the dialog: it edits the gauge's own properties in place and returns the
    // button pressed. It reads the result by reference, so the test can change the answer between
    // two picks.
    CustomValueGauge::setSettingsRunner([&](wxWindow* parent, wxVariantHash* properties, const wxArrayString& symbols,
                                            const wxColour& themeText) {
        ++runs;
        EXPECT_EQ(parent, gauge);
        EXPECT_EQ(properties, &gauge->getProperties());
        EXPECT_NE(symbols.Index("egt"), wxNOT_FOUND);
        EXPECT_EQ(themeText, m_plate->m_textValue);
        (*properties)["gaugetext"] = wxString("\"%d\", map");
        (*properties)["fontsize"] = 30L;
        return result;
    });
    const wxBitmap* bitmap = gauge->getValueBitmap();
    wxCommandEvent pick(wxEVT_COMMAND_MENU_SELECTED, gauge->getMenuId());
    gauge->GetEventHandler()->ProcessEvent(pick);
    EXPECT_EQ(runs, 1);
    EXPECT_NE(gauge->getValueBitmap(), bitmap);
    // OK draws with the new font and saves, but the text is not parsed again until the settings
    // are announced as applied. So the pieces are still the old ones and map is not requested yet.
    EXPECT_EQ(gauge->getFormat().getPieces(), wxArrayString(1, "Dummy"));
    EXPECT_EQ(gauge->getRequestedNames().size(), 0u);
    EXPECT_NE(SettingsDir::fileText(0).find("fontsize=30"), std::string::npos);

    // The same runner now answers Cancel, after which the gauge must not build a new bitmap.
    result = wxID_CANCEL;
    bitmap = gauge->getValueBitmap();
    gauge->getProperties()["fontsize"] = 12L;
    gauge->GetEventHandler()->ProcessEvent(pick);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(gauge->getValueBitmap(), bitmap);
    EXPECT_EQ(SettingsDir::fileText(0).find("fontsize=12"), std::string::npos);
}

TEST_F(CustomValueGaugeTest, WithoutAnInstalledDialogTheMenuItemOpensNothingAndChangesNothing)
{
    storeSettings({{"gaugetext", "\"%d\", rpm"}});
    CustomValueGauge* gauge = make();
    EventPump::forMs(20);
    // Windows, settings file, bitmap and text are noted beforehand, since each could be changed by
    // a dialog or its result.
    const size_t windows = wxTopLevelWindows.GetCount();
    const std::string settings = SettingsDir::fileText(0);
    const wxBitmap* bitmap = gauge->getValueBitmap();
    const wxString text = gauge->getProperties()["gaugetext"].GetString();
    int passedOn = 0;
    // Command events climb to the parent window only if the gauge's handler lets them pass, which
    // this counter on the frame makes visible.
    m_frame->Bind(wxEVT_COMMAND_MENU_SELECTED, [&](wxCommandEvent&) { ++passedOn; }, gauge->getMenuId());
    LogCapture log;
    wxCommandEvent pick(wxEVT_COMMAND_MENU_SELECTED, gauge->getMenuId());
    pick.SetEventObject(gauge);
    gauge->GetEventHandler()->ProcessEvent(pick);
    // Gives a window that would open with a delay the time to appear before they are counted.
    EventPump::forMs(50);
    EXPECT_EQ(wxTopLevelWindows.GetCount(), windows);
    EXPECT_EQ(SettingsDir::fileText(0), settings);
    EXPECT_EQ(gauge->getValueBitmap(), bitmap);
    EXPECT_EQ(gauge->getProperties()["gaugetext"].GetString(), text);
    EXPECT_EQ(text, "\"%d\", rpm");
    // The command goes on to the window that holds the gauge, as after a dialog.
    EXPECT_EQ(passedOn, 1);
    EXPECT_EQ(log.countContaining("no settings dialog is installed"), 1u);
}

TEST_F(CustomValueGaugeTest, TheShapeLeavesOutThePlatesPixelsOfRed100AndIsMovedUpLeftByTwo)
{
    // Set before the gauge is built, since the shape is made from the plate. Red 100 is the value
    // that marks a pixel to be left out, and here it covers the whole face.
    m_plate->m_faceBackground = wxColour(100, 0, 0);
    CustomValueGauge* gauge = make(120, 60);
    const wxRegion shape = gauge->GetShape();
    // Points below are written as plate position minus 2, because the shape is shifted by that
    // much. Plate column 1 at row 30, for instance, is looked up at (-1, 28).
    EXPECT_EQ(shape.GetBox(), wxRect(-2, -2, 120, 60));
    // The border ring (width 2) and the transparent corners stay, the face goes.
    EXPECT_EQ(shape.Contains(wxPoint(1 - 2, 30 - 2)), wxInRegion);
    EXPECT_EQ(shape.Contains(wxPoint(-2, -2)), wxInRegion);
    EXPECT_EQ(shape.Contains(wxPoint(118 - 2, 30 - 2)), wxInRegion);
    EXPECT_EQ(shape.Contains(wxPoint(60 - 2, 30 - 2)), wxOutRegion);
    EXPECT_EQ(shape.Contains(wxPoint(10 - 2, 50 - 2)), wxOutRegion);
    EXPECT_TRUE(gauge->GetBorderRegion().IsEmpty());
}

TEST_F(CustomValueGaugeTest, ValuesFromAWorkerAreComposedOnTheGuiThread)
{
    storeSettings({{"gaugetext", "\"%d\", rpm"}});
    CustomValueGauge* gauge = make();
    // Lets the pause pass beforehand, so that the worker's values are not held back by it.
    EventPump::forMs(60);
    // Declared outside the thread, so the pointer handed to the gauge stays valid until the test
    // ends.
    DoubleHash values;
    values["rpm"] = 42;
    std::thread worker([&] {
        for (int i = 0; i < 20; ++i)
            gauge->refresh(&values);
    });
    worker.join();
    // The worker is done, but the event loop has not run since, so an empty text proves that
    // nothing was composed on the worker's thread.
    EXPECT_TRUE(gauge->getDisplayedText().empty());
    EXPECT_TRUE(EventPump::until([gauge] { return gauge->getDisplayedText() == "42"; }, 2000));
    // The twenty calls end in a single composition.
    EXPECT_EQ(gauge->getComposeCount(), 1u);
}

TEST_F(CustomValueGaugeTest, TheClassIsCreatableByName)
{
    // Created without a window or a parent, so the test owns the object and deletes it itself.
    std::unique_ptr<wxObject> object(wxCreateDynamicObject("CustomValueGauge"));
    auto* gauge = dynamic_cast<CustomValueGauge*>(object.get());
    ASSERT_NE(gauge, nullptr);
    EXPECT_TRUE(gauge->IsKindOf(wxCLASSINFO(QuorWidgetBase)));
    // The queries must also work on such a bare object, which has neither a text nor a shape.
    EXPECT_TRUE(gauge->getDisplayedText().empty());
    EXPECT_EQ(gauge->GetShape().IsOk(), false);
}

