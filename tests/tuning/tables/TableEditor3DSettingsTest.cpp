/*
 * Checks how a 3D table view loads and saves its pose and label options, and how help card, hint,
 * camera and cursor label behave. A view with a gauge id keeps its pose in the gauge store; one
 * without an id uses a settings group named after the view. The options shared by all views sit in
 * the parent group and are read and written separately. Each fixture test starts with a fresh
 * settings tree and an empty store. Tests that write the file by hand call reopen() before
 * loading, so that the values come from disk and not from an earlier config object.
 */
#include "tuning/tables/TableEditor3D.h"

#include "toolkit/bitmapcanvas/TextItem.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "viewers/widgets/GaugeDescManager.h"

#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TestPaths.h"
#include "support/ShownPanelTest.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>

#include <map>
#include <memory>

namespace
{
// Keeps the "table3D" records in memory, as the database would.
class MemoryStore : public GaugeDescManager
{
public:
    // An unknown pair of type name and id gives -1 and leaves settings untouched, which is what
    // makes a view stay at its defaults. The read is counted in either case.
    int GetGaugeSettings(const wxString& typeName, int gaugeId, wxVariantHash& settings) override
    {
        ++reads;
        const auto found = records.find({typeName, gaugeId});
        if (found == records.end())
            return -1;
        settings = found->second;
        return 0;
    }
    int SaveGaugeSettings(const wxString& typeName, int gaugeId, wxVariantHash& settings) override
    {
        // The whole record is replaced, so a key absent from the new settings doesn't survive from
        // an earlier save.
        records[{typeName, gaugeId}] = settings;
        return 0;
    }
    std::map<std::pair<wxString, int>, wxVariantHash> records;
    int reads = 0;
};

// Construction loads the pose, and destruction saves it, which the gauge test relies on by letting
// a view go out of scope. Views live on the stack under the fixture's panel and must end before
// the panel does, or the panel would delete them as its children.
class View : public TableEditor3D
{
public:
    View(wxWindow* parent, GaugeDescManager* store, int gaugeId, const wxString& name,
         const wxSize& size = wxSize(400, 300))
        : TableEditor3D(parent, nullptr, store, gaugeId, name, wxID_ANY, wxDefaultPosition, size)
    {
    }
    using TableEditor3D::buildHelpBitmap;
    using TableEditor3D::helpHintAlignment;
    using TableEditor3D::saveViewState;
    double rotationX() const { return m_rotationX; }
    double rotationY() const { return m_rotationY; }
    const Point3D& eye() const { return m_cameraEye; }
    double zoom() const { return m_zoom; }
    bool axes() const { return m_axes.isVisible(); }
    int mode() const { return m_cursorMovingMode; }
    void setMode(int mode) { m_cursorMovingMode = mode; }
    int selectedAlign() const { return m_selectedLabelAlign; }
    int markedAlign() const { return m_markedLabelAlign; }
    int fontSize() const { return m_labelFontSize; }
    // Sets the six values that make up a saved pose. The eye's z is not one of them.
    void setPose(double rx, double ry, double ex, double ey, double zoom, bool axes)
    {
        m_rotationX = rx;
        m_rotationY = ry;
        m_cameraEye.x = ex;
        m_cameraEye.y = ey;
        m_zoom = zoom;
        m_axes.setVisible(axes);
    }
    void setAligns(int selected, int marked)
    {
        m_selectedLabelAlign = selected;
        m_markedLabelAlign = marked;
    }
    void setEye(double x, double y)
    {
        m_cameraEye.x = x;
        m_cameraEye.y = y;
    }
    wxBitmap* helpBitmap() const { return m_helpBitmap; }
    TextItem* cursorText() const { return m_cursorLabelText; }
    bcLabel* cursorLabel() const { return m_cursorLabel; }
    int labelMargin() const { return m_labelMargin; }
};

class TableEditor3DSettingsTest : public ShownPanelTest
{
protected:
    void SetUp() override
    {
        // The settings tree has to stand before the panel and outlive it, so TearDown goes the
        // other way round.
        m_dir.reset(new SettingsDir);
        ShownPanelTest::SetUp();
        show();
    }
    void TearDown() override
    {
        ShownPanelTest::TearDown();
        m_dir.reset();
        // Hot key profiles are static and would otherwise carry over into the next test.
        wxHotKeyManager::clearProfiles();
    }
    // A fresh file object reads what the last one saved.
    static void reopen()
    {
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
    }

    std::unique_ptr<SettingsDir> m_dir;
    MemoryStore m_store;
};
} // namespace

TEST_F(TableEditor3DSettingsTest, ThePoseGoesToTheTablesGroupWithSixDecimalsAndComesBack)
{
    View3DSettings settings;
    // The digits past the sixth decimal are lost in the file, so -0.6457720001 comes back as
    // -0.645772.
    settings.rotationX = -0.6457720001;
    settings.rotationY = 1.25;
    settings.cameraEyeX = -0.3;
    settings.zoom = 0.7;
    settings.showAxes = true;
    settings.cursorMovingMode = ABSOLUTE;
    saveViewSettings("Fuel", settings);
    reopen();
    const std::string text = SettingsDir::fileText(0);
    EXPECT_NE(text.find("[table_editor_3d/Fuel]"), std::string::npos) << text;
    EXPECT_NE(text.find("RotationX=-0.645772\n"), std::string::npos) << text;
    // No value was set for this field, so 0.1 is the record's default. A pose is written whole,
    // defaults included.
    EXPECT_NE(text.find("CameraEyeY=0.100000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Zoom=0.700000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ShowAxes=true\n"), std::string::npos) << text;
    // The global options are not the pose's.
    EXPECT_EQ(text.find("cursorMovingMode"), std::string::npos) << text;

    View3DSettings back;
    // A zoom that the file doesn't hold, so that 0.7 further down can only come from the load.
    back.zoom = 9.0;
    loadViewSettings("Fuel", back);
    EXPECT_DOUBLE_EQ(back.rotationX, -0.645772);
    EXPECT_DOUBLE_EQ(back.rotationY, 1.25);
    EXPECT_DOUBLE_EQ(back.cameraEyeX, -0.3);
    EXPECT_DOUBLE_EQ(back.cameraEyeY, 0.1);
    EXPECT_DOUBLE_EQ(back.zoom, 0.7);
    EXPECT_TRUE(back.showAxes);
}

TEST_F(TableEditor3DSettingsTest, EmptyGroupMissingKeysAndMalformedNumbersKeepTheFields)
{
    // A number counts only if the whole text is one: 1.5x is not cut to 1.5, 0,25 is refused for
    // its comma, and nan is refused as well. The flag is taken in any letter case. CameraEyeY has
    // no line at all and keeps its default like the refused ones.
    SettingsDir::writeFile(0, "[table_editor_3d/Empty]\n"
                              "[table_editor_3d/Odd]\nRotationX=abc\nRotationY=1.5x\nZoom=nan\n"
                              "CameraEyeX=0,25\nShowAxes=TRUE\n");
    reopen();
    const View3DSettings defaults;
    View3DSettings empty;
    empty.showAxes = true;
    loadViewSettings("Empty", empty);
    EXPECT_DOUBLE_EQ(empty.rotationX, defaults.rotationX);
    EXPECT_TRUE(empty.showAxes) << "an empty group leaves the record alone";
    View3DSettings odd;
    loadViewSettings("Odd", odd);
    EXPECT_DOUBLE_EQ(odd.rotationX, defaults.rotationX);
    EXPECT_DOUBLE_EQ(odd.rotationY, defaults.rotationY);
    EXPECT_DOUBLE_EQ(odd.zoom, defaults.zoom);
    EXPECT_DOUBLE_EQ(odd.cameraEyeX, defaults.cameraEyeX);
    EXPECT_DOUBLE_EQ(odd.cameraEyeY, defaults.cameraEyeY);
    EXPECT_TRUE(odd.showAxes);
}

TEST_F(TableEditor3DSettingsTest, ANumberWrittenUnderACommaLocaleStillReadsBack)
{
    const char* previous = setlocale(LC_NUMERIC, nullptr);
    // The text is copied because a later setlocale call may overwrite the buffer that the pointer
    // refers to.
    const std::string saved = previous != nullptr ? previous : "C";
    // Where this locale isn't installed the call returns null and changes nothing. The round trip
    // is then checked under the current locale, and the failure message tells which case ran.
    const bool comma = setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    View3DSettings settings;
    settings.rotationY = 2.5;
    saveViewSettings("Locale", settings);
    View3DSettings back;
    loadViewSettings("Locale", back);
    // Put back before the checks, so neither their messages nor later tests run under the comma
    // locale. Under it, plain C formatting would turn 2.5 into 2,500000, while the file must hold
    // 2.500000.
    setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_DOUBLE_EQ(back.rotationY, 2.5);
    EXPECT_NE(SettingsDir::fileText(0).find("RotationY=2.500000"), std::string::npos) << "comma locale: " << comma;
}

TEST_F(TableEditor3DSettingsTest, AViewWithAGaugeIdUsesTheStoreAndNeverTheFile)
{
    // A decoy: had the view read the file, its rotation would be 2.0 and not the default.
    SettingsDir::writeFile(0, "[table_editor_3d/Gauge]\nRotationX=2.0\n");
    reopen();
    {
        View view(m_panel, &m_store, 7, "Gauge");
        EXPECT_EQ(m_store.reads, 1);
        EXPECT_DOUBLE_EQ(view.rotationX(), -0.645772) << "no record: the defaults";
        view.setPose(0.5, 1.5, 0.2, -0.4, 1.3, true);
    }
    // The view has just gone out of scope, and its destruction put this record into the store.
    wxVariantHash record = m_store.records[{wxString("table3D"), 7}];
    ASSERT_EQ(record.size(), 6u);
    // The store's keys are not the file's: CameraEyey and ZoomLevel here, CameraEyeY and Zoom
    // there. Bringing the names into line would make existing records read as 0.
    EXPECT_DOUBLE_EQ(record["CameraEyey"].GetDouble(), -0.4);
    EXPECT_DOUBLE_EQ(record["ZoomLevel"].GetDouble(), 1.3);
    EXPECT_TRUE(record["ShowAxes"].GetBool());
    EXPECT_EQ(record.count("CameraEyeY"), 0u);
    EXPECT_EQ(record.count("Zoom"), 0u);
    reopen();
    // The group still has just the key written by hand, so saving the gauge's pose added nothing
    // to the file.
    EXPECT_EQ(SettingsDir::keysOnDisk(0)["table_editor_3d/Gauge"], std::vector<std::string>{"RotationX"});

    View again(m_panel, &m_store, 7, "Gauge");
    EXPECT_DOUBLE_EQ(again.rotationY(), 1.5);
    EXPECT_DOUBLE_EQ(again.eye().x, 0.2);
    EXPECT_DOUBLE_EQ(again.zoom(), 1.3);
    EXPECT_TRUE(again.axes());

    // A record without some keys reads them as 0 and false.
    m_store.records[{wxString("table3D"), 8}]["RotationX"] = wxVariant(0.25);
    // This differs from the file, where a missing key keeps the field's value. Once a record is
    // found, the defaults no longer apply.
    View sparse(m_panel, &m_store, 8, "Gauge");
    EXPECT_DOUBLE_EQ(sparse.rotationX(), 0.25);
    EXPECT_DOUBLE_EQ(sparse.zoom(), 0.0);
    EXPECT_FALSE(sparse.axes());
}

TEST_F(TableEditor3DSettingsTest, AViewReadsItsPoseAndTheGlobalsOnceAndSavesOnlyThePose)
{
    SettingsDir::writeFile(0, "[table_editor_3d]\ncursorMovingMode=absolute\nselectedLabelAlign=Bottom-Right\n"
                              "markedLabelAlign=top_right\nlabelFontSize=9\n"
                              "[table_editor_3d/Ign]\nRotationY=3.0\nShowAxes=false\n");
    reopen();
    {
        View view(m_panel, nullptr, -1, "Ign");
        EXPECT_DOUBLE_EQ(view.rotationY(), 3.0);
        EXPECT_EQ(view.mode(), ABSOLUTE);
        // The view holds alignment flags, while the settings record holds an index. Bottom-Right
        // is index 3 and becomes 0x600, which is wxALIGN_RIGHT (0x200) together with
        // wxALIGN_BOTTOM (0x400).
        EXPECT_EQ(view.selectedAlign(), 0x600);
        EXPECT_EQ(view.markedAlign(), 0x200);
        EXPECT_EQ(view.fontSize(), 9);
        // Changes a global option in the view, so that a save which wrote the globals would show
        // up as RELATIVE in the file.
        view.setMode(RELATIVE);
        view.setPose(0.1, 0.2, 0.3, 0.4, 0.9, true);
        view.saveViewState();
        reopen();
        EXPECT_NE(SettingsDir::fileText(0).find("cursorMovingMode=absolute"), std::string::npos)
            << "the view never writes the globals";
    }
    reopen();
    View3DSettings back;
    loadViewSettings("Ign", back);
    EXPECT_DOUBLE_EQ(back.rotationY, 0.2);
    EXPECT_DOUBLE_EQ(back.zoom, 0.9);
    EXPECT_TRUE(back.showAxes);
}

TEST_F(TableEditor3DSettingsTest, MissingGlobalsLogTheirDefaults)
{
    LogCapture log;
    View3DSettings settings;
    // Both fields start away from their defaults. Unlike the pose's load, which keeps a field
    // whose key is missing, loadParams() overwrites it with the default.
    settings.cursorMovingMode = ABSOLUTE;
    settings.labelFontSize = 11;
    TableEditor3D::loadParams(settings);
    EXPECT_TRUE(log.contains(
        "TableEditor3D::loadParams() - Cannot load cursorMovingMode from config! Use default: RELATIVE"));
    EXPECT_TRUE(log.contains(
        "TableEditor3D::loadParams() - Cannot load selectedLabelAlign from config! Use default: TOP_LEFT"));
    EXPECT_TRUE(log.contains(
        "TableEditor3D::loadParams() - Cannot load markedLabelAlign from config! Use default: TOP_LEFT"));
    // A missing font size falls back to 14 without a log line, unlike the three options above.
    EXPECT_EQ(log.countContaining("labelFontSize"), 0u);
    EXPECT_EQ(settings.cursorMovingMode, RELATIVE);
    EXPECT_EQ(settings.labelFontSize, 14);
}

TEST_F(TableEditor3DSettingsTest, GlobalsRoundTripAndABadSizeGivesFourteen)
{
    View3DSettings settings;
    settings.cursorMovingMode = ABSOLUTE;
    settings.selectedLabelAlign = BOTTOM_LEFT;
    // Outside the valid range of 0 to 3, so it is written as the first choice, TOP_LEFT.
    settings.markedLabelAlign = 7;
    settings.labelFontSize = 18;
    TableEditor3D::saveParams(settings);
    reopen();
    const std::string text = SettingsDir::fileText(0);
    EXPECT_NE(text.find("cursorMovingMode=ABSOLUTE\n"), std::string::npos) << text;
    EXPECT_NE(text.find("selectedLabelAlign=BOTTOM_LEFT\n"), std::string::npos) << text;
    EXPECT_NE(text.find("markedLabelAlign=TOP_LEFT\n"), std::string::npos) << text;
    EXPECT_NE(text.find("labelFontSize=18\n"), std::string::npos) << text;
    View3DSettings back;
    TableEditor3D::loadParams(back);
    EXPECT_EQ(back.cursorMovingMode, ABSOLUTE);
    EXPECT_EQ(back.selectedLabelAlign, BOTTOM_LEFT);
    EXPECT_EQ(back.labelFontSize, 18);

    // None of these is a whole number that fits an int: 12.5 is not cut to 12, and the twenty
    // digits overflow.
    for (const char* bad : {"abc", "12.5", "", "99999999999999999999"})
    {
        getConfigFile(0)->setPath("/table_editor_3d");
        getConfigFile(0)->write(wxString("labelFontSize"), wxString(bad));
        View3DSettings odd;
        // A preset of 3 tells a fallback to 14 apart from a field left alone.
        odd.labelFontSize = 3;
        TableEditor3D::loadParams(odd);
        EXPECT_EQ(odd.labelFontSize, 14) << bad;
    }
}

TEST(TableEditor3DOptionsTest, StoredTextsInAnyCaseDisplayNamesExactly)
{
    // A text has to match in full, so absolut is no short form of ABSOLUTE and gives RELATIVE, as
    // the empty text does.
    const struct
    {
        const char* text;
        int mode;
    } modes[] = {{"absolute", ABSOLUTE}, {"Absolute", ABSOLUTE}, {"ABSOLUTE", ABSOLUTE},
                 {"relative", RELATIVE}, {"", RELATIVE},         {"absolut", RELATIVE}};
    for (const auto& m : modes)
        EXPECT_EQ(parseCursorMovingMode(m.text), m.mode) << m.text;
    EXPECT_EQ(cursorMovingModeKey(ABSOLUTE), "ABSOLUTE");
    EXPECT_EQ(cursorMovingModeKey(5), "RELATIVE");
    EXPECT_EQ(cursorMovingModeTitle(ABSOLUTE), "Absolute");
    EXPECT_EQ(cursorMovingModeTitle(-1), "Relative");

    // Keys with an underscore match in any letter case, titles with a hyphen only as spelled. So
    // bottom_LEFT is found, while bottom-right is neither a key nor a title and ends as TOP_LEFT.
    const struct
    {
        const char* text;
        int align;
    } aligns[] = {{"bottom_right", BOTTOM_RIGHT}, {"Bottom-Right", BOTTOM_RIGHT}, {"bottom-right", TOP_LEFT},
                  {"TOP_RIGHT", TOP_RIGHT},       {"Top-Right", TOP_RIGHT},       {"bottom_LEFT", BOTTOM_LEFT},
                  {"Bottom-Left", BOTTOM_LEFT},   {"middle", TOP_LEFT},           {"", TOP_LEFT}};
    for (const auto& a : aligns)
        EXPECT_EQ(parseLabelAlign(a.text), a.align) << a.text;

    // Indexed by the alignment's value: 1 adds right (0x200), 2 adds bottom (0x400), and 3 has
    // both, 0x600.
    const int flags[] = {0, 0x200, 0x400, 0x600};
    const char* const keys[] = {"TOP_LEFT", "TOP_RIGHT", "BOTTOM_LEFT", "BOTTOM_RIGHT"};
    const wxArrayString titles = labelAlignTitles();
    ASSERT_EQ(titles.size(), 4u);
    for (int align = 0; align < 4; ++align)
    {
        EXPECT_EQ(labelAlignFlags(align), flags[align]);
        EXPECT_EQ(labelAlignKey(align), keys[align]);
        EXPECT_EQ(labelAlignTitle(align), titles[align]);
        // The titles stand in the order of the values, so a title's position in the list can be
        // used as the alignment itself. Reordering either side alone would break that.
        EXPECT_EQ(parseLabelAlign(titles[align]), align);
    }
    EXPECT_EQ(titles[3], "Bottom-Right");
    // The values just outside either end behave like TOP_LEFT in all three lookups.
    for (int outside : {-1, 4})
    {
        EXPECT_EQ(labelAlignFlags(outside), 0);
        EXPECT_EQ(labelAlignKey(outside), "TOP_LEFT");
        EXPECT_EQ(labelAlignTitle(outside), "Top-Left");
    }

    const std::vector<int> sizes = labelFontSizes();
    // Steps of one from 8 to 20 give 20 - 8 + 1 = 13 entries, and the titles run parallel to them.
    ASSERT_EQ(sizes.size(), 13u);
    EXPECT_EQ(sizes.front(), 8);
    EXPECT_EQ(sizes.back(), 20);
    const wxArrayString sizeTitles = labelFontSizeTitles();
    ASSERT_EQ(sizeTitles.size(), 13u);
    EXPECT_EQ(sizeTitles[0], "8");
    EXPECT_EQ(sizeTitles[12], "20");
    EXPECT_EQ(defaultLabelFontSizeTitle(), "14");
}

namespace
{
// The help command comes first whatever the count, so even a count of 0 gives one binding. A count
// of 3 gives F1 for help, F2 for CMD_1 and F3 for CMD_2.
std::vector<wxHotKeyManager::Binding> bindings(int count)
{
    std::vector<wxHotKeyManager::Binding> list;
    list.push_back({"F1", "TABLE_EDITOR_3D_KEY_DISPLAY_HELP", "Help"});
    for (int i = 1; i < count; ++i)
        list.push_back({wxString::Format("F%d", i + 1), wxString::Format("CMD_%d", i), wxString::Format("Cmd %d", i)});
    return list;
}
}

TEST_F(TableEditor3DSettingsTest, HelpPanelIsTheGraphsCardWithARowOfTwelveForEachKeyWhereItFits)
{
    // Rows of a 12 px face stand 13.8 px apart, six paddings and six borders of 2 around them;
    // the covering rectangle takes one pixel more. Twenty rows of 12 px would take 301 px, so
    // they come at 11 px (12.65 px apart).
    const struct
    {
        int keys;
        int height;
        // Ten rows: 10 * 13.8 = 138, plus 24 for paddings and borders, plus 1, makes 163. Twenty
        // rows at the smaller face: 20 * 12.65 = 253, plus 25, makes 278. With no rows the 25
        // remain.
        int panelHeight;
    } cases[] = {{10, 300, 163}, {20, 300, 278}, {0, 300, 25}};
    for (const auto& c : cases)
    {
        // Zero keys need an empty list of their own, as bindings(0) would still hold the help key.
        wxHotKeyManager::setProfile("TableEditor3D", c.keys == 0 ? std::vector<wxHotKeyManager::Binding>()
                                                                  : bindings(c.keys));
        View view(m_panel, nullptr, -1, "help", wxSize(400, c.height));
        view.buildHelpBitmap(c.height);
        ASSERT_NE(view.helpBitmap(), nullptr);
        EXPECT_EQ(view.helpBitmap()->GetHeight(), c.panelHeight) << c.keys;
        if (c.keys == 0)
        {
            // Ten paddings and six borders across.
            EXPECT_EQ(view.helpBitmap()->GetWidth(), 33);
        }
    }
}

// The card was drawn at its full size whatever the view's: rows past the view's edges were cut.
TEST_F(TableEditor3DSettingsTest, AHelpCardLargerThanTheViewShrinksIntoIt)
{
    const struct
    {
        int keys;
        wxSize view;
        int panelHeightAtMost;
    } cases[] = {
        // At a face of 12 the card is 265 high, at 11 it is 245.
        {20, {400, 250}, 250},
        // Rows at the smallest face that reads, 9, are still too many: the whole card shrinks.
        {20, {400, 100}, 100},
        {60, {400, 500}, 500},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.keys);
        wxHotKeyManager::setProfile("TableEditor3D", bindings(c.keys));
        View view(m_panel, nullptr, -1, "help", c.view);
        // The size given to the constructor is the window's outer size. Setting the client size
        // makes the area the card has to fit exactly the one in the row.
        view.SetClientSize(c.view);
        view.buildHelpBitmap(view.GetClientSize().y);
        ASSERT_NE(view.helpBitmap(), nullptr);
        EXPECT_LE(view.helpBitmap()->GetHeight(), c.panelHeightAtMost);
        EXPECT_LE(view.helpBitmap()->GetWidth(), view.GetClientSize().x);
        // The lower bound keeps a card shrunk to almost nothing from passing: in a view 100 high
        // it must be more than 50 and at most 100.
        EXPECT_GT(view.helpBitmap()->GetHeight(), c.panelHeightAtMost / 2) << "as large as the view lets it be";
    }
}

TEST_F(TableEditor3DSettingsTest, HelpHintTakesTheFirstCornerNoLabelTakes)
{
    // The corners are tried in the order top right, top left (0), bottom left. With both labels at
    // the top right the hint goes to the top left, and it moves down only when both upper corners
    // are taken. Two labels block at most two corners, so one of the three is free.
    const struct
    {
        int selected;
        int marked;
        int hint;
    } cases[] = {{0, 0, wxALIGN_RIGHT},
                 {wxALIGN_RIGHT, 0, wxALIGN_BOTTOM},
                 {0, wxALIGN_RIGHT, wxALIGN_BOTTOM},
                 {wxALIGN_RIGHT, wxALIGN_RIGHT, 0},
                 {wxALIGN_RIGHT, wxALIGN_BOTTOM, 0},
                 {wxALIGN_BOTTOM, wxALIGN_RIGHT | wxALIGN_BOTTOM, wxALIGN_RIGHT}};
    View view(m_panel, nullptr, -1, "hint");
    for (const auto& c : cases)
    {
        view.setAligns(c.selected, c.marked);
        EXPECT_EQ(view.helpHintAlignment(), c.hint) << c.selected << " " << c.marked;
        EXPECT_EQ(view.freeLabelCorner(), c.hint);
    }
}

TEST_F(TableEditor3DSettingsTest, HintReadsTitleAndKeysOfTheHelpCommand)
{
    // Two keys on one command: the title appears once, and the keys follow in profile order,
    // joined by a comma and a space.
    wxHotKeyManager::setProfile("TableEditor3D", {{"F1", "TABLE_EDITOR_3D_KEY_DISPLAY_HELP", "Help"},
                                                  {"Ctrl+H", "TABLE_EDITOR_3D_KEY_DISPLAY_HELP", "Help"}});
    wxHotKeyManager manager("TableEditor3D");
    EXPECT_EQ(manager.GetHotKeyTitleBySymbol("TABLE_EDITOR_3D_KEY_DISPLAY_HELP") + ": " +
                  manager.GetKeyStringsBySymbol("TABLE_EDITOR_3D_KEY_DISPLAY_HELP"),
              "Help: F1, Ctrl+H");
}

TEST_F(TableEditor3DSettingsTest, EyeStopsAtItsLimitsAndResetKeepsTheTurn)
{
    View view(m_panel, nullptr, -1, "eye");
    view.setEye(0.0, 0.0);
    // Twelve steps must be enough to get from 0 to the y limit of 1.0, so a step below 1/12 would
    // fail here. The 25 steps back then have to cover the full 2.0 between the y limits.
    for (int i = 0; i < 12; ++i)
    {
        view.moveEyeLeft();
        view.moveEyeUp();
    }
    EXPECT_DOUBLE_EQ(view.eye().x, -0.5);
    EXPECT_DOUBLE_EQ(view.eye().y, 1.0);
    for (int i = 0; i < 25; ++i)
    {
        view.moveEyeRight();
        view.moveEyeDown();
    }
    EXPECT_DOUBLE_EQ(view.eye().x, 0.5);
    EXPECT_DOUBLE_EQ(view.eye().y, -1.0);
    const double turn = view.rotationY();
    // A reset puts the eye at 0, 0, 1.5 and the zoom at 1.0. The rotation isn't part of it.
    view.resetCamera();
    EXPECT_DOUBLE_EQ(view.eye().x, 0.0);
    EXPECT_DOUBLE_EQ(view.eye().y, 0.0);
    EXPECT_DOUBLE_EQ(view.eye().z, 1.5);
    EXPECT_DOUBLE_EQ(view.zoom(), 1.0);
    EXPECT_DOUBLE_EQ(view.rotationY(), turn);
}

TEST(TableEditor3DAxisIndexTest, FirstValueAboveOrNone)
{
    // The axes become 10, 20, 30, 40 and 40, 30, 20, 10.
    QuorMatrix<double> rising(1, 4, 0.0);
    QuorMatrix<double> falling(1, 4, 0.0);
    for (unsigned i = 0; i < 4; ++i)
    {
        rising.setValue(i, 10.0 * (i + 1));
        falling.setValue(i, 40.0 - 10.0 * i);
    }
    EXPECT_EQ(TableEditor3D::findAxisIndex(rising, 5.0, false), 0);
    // 30 at index 2 is the first value above 25. The comparison is strict, so 40 finds nothing
    // above itself and gives -1, as 100 does.
    EXPECT_EQ(TableEditor3D::findAxisIndex(rising, 25.0, false), 2);
    EXPECT_EQ(TableEditor3D::findAxisIndex(rising, 40.0, false), -1);
    EXPECT_EQ(TableEditor3D::findAxisIndex(rising, 100.0, false), -1);
    // On a falling axis the answer is the value next above 25, which is 30 at index 1, and not the
    // 40 at index 0.
    EXPECT_EQ(TableEditor3D::findAxisIndex(falling, 25.0, true), 1);
    EXPECT_EQ(TableEditor3D::findAxisIndex(falling, 40.0, true), -1);
    EXPECT_EQ(TableEditor3D::clampIndex(-3, 4), 0);
    // The second argument is the number of entries, so the highest index for 4 is 3.
    EXPECT_EQ(TableEditor3D::clampIndex(9, 4), 3);
    EXPECT_EQ(TableEditor3D::clampIndex(2, 4), 2);
}

TEST_F(TableEditor3DSettingsTest, CursorLabelSitsTheMarginFromTheBottomRight)
{
    // The temporary tree gets the program's label font.
    if (!wxDirExists(DirHelper::getDir(DirHelper::DIR_FONTS, false)))
        wxMkdir(DirHelper::getDir(DirHelper::DIR_FONTS, false));
    ASSERT_TRUE(wxCopyFile(TestPaths::program("/fonts/VeraMono.ttf"),
                           DirHelper::getDir(DirHelper::DIR_FONTS, true) + "VeraMono.ttf"));
    View view(m_panel, nullptr, -1, "labels", wxSize(400, 300));
    EventPump::forMs(20);
    view.setAligns(wxALIGN_RIGHT | wxALIGN_BOTTOM, 0);
    view.setColLabelDigits(1);
    view.setRowLabelDigits(1);
    view.setValueLabelDigits(2);
    // Labels have to exist before they can be measured, and their size has to be known before one
    // can be set against the right and bottom edges.
    view.createLabels();
    view.measureLabels();
    view.layoutCursorLabel();
    ASSERT_NE(view.cursorLabel(), nullptr);
    // The label's box is its text grown by the padding on every side.
    const wxRect text = view.cursorLabel()->getTextItemRect(*view.cursorText());
    // Without a measured text the two position checks below would say nothing about the layout, so
    // the test stops here.
    ASSERT_GT(text.width, 0) << "the monospace font file is missing";
    const wxRect rect = view.cursorLabel()->getRect();
    const wxSize client = view.GetClientSize();
    // The 4 is a padding of 2 on either side of the text. With a margin of 10, a text 60 wide in a
    // client area 400 wide would put x at 400 - 10 - 64 = 326.
    EXPECT_EQ(rect.x + text.width + 4, client.x - view.labelMargin());
    EXPECT_EQ(rect.y + text.height + 4, client.y - view.labelMargin());
}
