/*
 * Drives FrameLayoutHandler and the tools it places on real wx tool bars, with pictures and SQLite
 * layout stores kept in a temporary directory. The fixture gives every test a frame and a handler;
 * a test then either calls createTool on a bar of its own or has LoadFromSQL build the bars from
 * store rows. Results are read back from the bar, from the handler's lists of tools, needs and
 * flags, from registered receivers and from the captured log. Order matters throughout: pictures
 * must be written before a tool loads them, receivers registered before the bars are built, and
 * ids read before Clear deletes the tools. Events for tools are queued, so those tests run the
 * event loop before they look.
 */
#include "shell/toolbars/FrameLayoutHandler.h"

#include "foundation/common/DirHelper.h"
#include "ecu/eculink/QuorDeviceControllerEvent.h"
#include "viewers/gauges/QuorFlagWidget.h"
#include "shell/toolbars/QuorToolBarToolBase.h"
#include "shell/toolbars/TbTbDevices.h"
#include "shell/toolbars/TbTbECUState.h"
#include "shell/toolbars/TbTbInputSource.h"
#include "shell/toolbars/ToolPictureReader.h"

#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/ToolIcons.h"

#include <gtest/gtest.h>

#include <wx/aui/framemanager.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/wxsqlite3.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Reads the picture back from the bar and not from the tool object, so a comparison covers what
// was really handed to wx. An id the bar does not hold gives an invalid image.
wxImage shownImage(wxToolBar* bar, int id)
{
    wxToolBarToolBase* tool = bar->FindById(id);
    return tool ? tool->GetNormalBitmap().ConvertToImage() : wxImage();
}

wxImage shippedIcon(const char* name)
{
    // Logging is suspended while this object lives, so a file that cannot be loaded gives an
    // invalid image without a wx error message.
    wxLogNull quiet;
    return wxImage(wxString(TestPaths::programDir()) + "/graphics/icons/" + name, wxBITMAP_TYPE_PNG);
}

// What reached a receiver registered from outside, in order.
struct Received
{
    // Several receivers may write to one log; the name tells them apart, so the order between them
    // can be checked.
    std::string who;
    int code;
};

// Holds only a reference to the log, which belongs to the test and has to outlive the receiver.
class RecordingReceiver : public SendObjectBase
{
public:
    RecordingReceiver(std::string name, std::vector<Received>& log) : m_name(std::move(name)), m_log(log) {}
    bool SendObject(int code, wxObject*, const wxString&) override
    {
        m_log.push_back({m_name, code});
        return true;
    }

private:
    std::string m_name;
    std::vector<Received>& m_log;
};

// A tool of the test's own pictures: state 0 two files, 1 one file, 2 a file that is missing.
class PictureProbeTool : public QuorToolBarToolBase
{
public:
    explicit PictureProbeTool(int id) : QuorToolBarToolBase(id)
    {
        // writeProbePictures saves no probe16.png. At widths that call for the small file this
        // state therefore has no picture, while at larger widths the large file serves it.
        addStateFiles(0, "probe48.png", "probe16.png");
        // With a single file there is no small variant to choose: at 16 the 48 pixel picture is
        // scaled down just as at 32.
        addStateFiles(1, "other48.png");
        addStateFiles(2, "missing48.png");
    }
    void OnTool(wxCommandEvent&) override {}
    void OnToolR(wxCommandEvent&) override {}
    void OnToolEnter(wxCommandEvent&) override { ++enters; }
    // The load takes its picture size from the bar, so setToolBar has to come before this call.
    void initTool() override { loadStateBitmaps(); }
    int enters = 0;
    bool SendObject(int, wxObject*, const wxString&) override { return true; }
};

// The defaults let a row leave out name, param1 and size. Rows inserted without an id are numbered
// by SQLite from 1 in the order of insertion, and the tests use those numbers as item ids.
const char* const kLayoutSchema =
    "CREATE TABLE toolbars (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, bitmap_size INTEGER NOT NULL "
    "DEFAULT 24);"
    "CREATE TABLE items (id INTEGER PRIMARY KEY, toolbar_id INTEGER NOT NULL, type TEXT NOT NULL, name TEXT NOT "
    "NULL DEFAULT '', param1 TEXT NOT NULL DEFAULT '', size INTEGER NOT NULL DEFAULT 0);";

class ToolBarLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // wx keeps image handlers in one list for the whole process, so the handler is added only
        // if an earlier test has not done it.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        // The program directory is shared by the whole process. writeProbePictures points it at
        // the temporary directory, so it is set anew for every test.
        DirHelper::init(TestPaths::programDir());
        frame = new wxFrame(nullptr, wxID_ANY, "tool bars", wxPoint(10, 10), wxSize(600, 200));
        layout = std::make_unique<FrameLayoutHandler>(frame, nullptr, nullptr);
        frame->Show();
    }
    void TearDown() override
    {
        // The handler works on the frame, so it goes first. Destroy only schedules a top-level
        // window for deletion, and the pump afterwards gives the event loop time to carry that
        // out.
        layout.reset();
        frame->Destroy();
        EventPump::forMs(20);
    }
    static wxImage solid(unsigned char r, unsigned char g, unsigned char b)
    {
        // 48 pixels is the size of the large files, so on a bar of width 48 the picture is
        // expected back unscaled.
        wxImage image(48, 48);
        image.SetRGB(wxRect(0, 0, 48, 48), r, g, b);
        return image;
    }
    // The probe's pictures live in an icons directory of its own.
    bool writeProbePictures(const wxImage& probe, const wxImage& other)
    {
        // From here to the end of the test icons come from the temporary directory, so tools that
        // use shipped icons would not find them after this call.
        DirHelper::init(dir.path());
        // The file names are appended directly, so the path has to end with a separator.
        const wxString icons = DirHelper::getDir(DirHelper::DIR_ICONS, true);
        wxFileName::Mkdir(icons, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // The second file is not written if the first one fails; callers assert the result, since
        // later comparisons would mean nothing without both files.
        return probe.SaveFile(icons + "probe48.png", wxBITMAP_TYPE_PNG) &&
               other.SaveFile(icons + "other48.png", wxBITMAP_TYPE_PNG);
    }
    // The bar is a child of the frame and comes back without tools and not yet realised. The
    // caller adds the tools, calls Realize and destroys the bar when done.
    wxToolBar* bar(int bitmapWidth)
    {
        auto* made = new wxToolBar(frame, wxID_ANY);
        // Set before a tool is placed, because the width decides which file a tool reads and how
        // far it is scaled.
        made->SetToolBitmapSize(wxSize(bitmapWidth, bitmapWidth));
        return made;
    }
    // A layout store with the given rows after the schema.
    wxString store(const std::string& rows)
    {
        // The name is fixed, so a test can make one store only: a second call would meet the
        // existing tables and CREATE TABLE would throw.
        const wxString path = dir.file("layout.s3db");
        wxSQLite3Database db;
        db.Open(path);
        db.ExecuteUpdate(kLayoutSchema);
        // The rows may be several statements separated by semicolons; they run in order, which
        // fixes the numbers the items get.
        db.ExecuteUpdate(wxString::FromUTF8(rows.c_str()));
        // Closed before the path is handed out, so the handler opens a file on which this function
        // holds no connection.
        db.Close();
        return path;
    }
    // Builds an event whose event object is the handler, the kind it passes on to its tools. With
    // the default type and mode, a connected event takes the ECUState tool to STATE_RUNTIME and
    // makes the Devices help read "Device: K5".
    QuorDeviceControllerEvent copyOf(int code, int type = 1, int mode = 12)
    {
        QuorDeviceControllerEvent event(code);
        event.setDeviceType(type);
        event.setDeviceMode(mode);
        event.SetEventObject(layout.get());
        return event;
    }

    // Declared first and so destroyed last, after the handler that may hold a store open inside
    // it.
    TempDir dir;
    wxFrame* frame = nullptr;
    // Owned through a pointer so that TearDown can delete the handler before the frame.
    std::unique_ptr<FrameLayoutHandler> layout;
};
} // namespace

TEST_F(ToolBarLayoutTest, TwoFileStatesTakeTheSmallFileUpToTwentyPixelsAndScaleTheLargeOneAbove)
{
    const wxImage large = shippedIcon("tbInputEcu48.png");
    const wxImage small = shippedIcon("tbInputEcu.png");
    ASSERT_TRUE(large.IsOk() && small.IsOk());
    struct Case
    {
        int width;
        wxImage expected;
    };
    // Both sides of the limit are covered: 20 still takes the small file as it is, 24 already
    // scales the large one, and at 48 the large file fits without scaling.
    const Case cases[] = {
        {16, small},
        {20, small},
        {24, large.Scale(24, 24, wxIMAGE_QUALITY_BICUBIC)},
        {32, large.Scale(32, 32, wxIMAGE_QUALITY_BICUBIC)},
        {48, large},
    };
    for (const Case& c : cases)
    {
        wxToolBar* toolBar = bar(c.width);
        // createTool also puts the tool on the bar; the bar then has to be realised before its
        // picture is read back.
        QuorToolBarToolBase* tool = layout->createTool(toolBar, "InputSource", "", 7);
        ASSERT_NE(tool, nullptr);
        toolBar->Realize();
        EXPECT_TRUE(samePicture(shownImage(toolBar, tool->getToolId()), c.expected)) << c.width;
        EXPECT_EQ(tool->getItemId(), 7);
        // Clear deletes the tool while its bar still exists, and the next width starts with a
        // handler that holds no tools.
        layout->Clear();
        toolBar->Destroy();
    }
}

TEST_F(ToolBarLayoutTest, StatesWithoutAnEntryOrWithAFailedFileKeepTheShownPicture)
{
    const wxImage red = solid(220, 0, 0);
    const wxImage blue = solid(0, 0, 220);
    ASSERT_TRUE(writeProbePictures(red, blue));

    // At 48 state 0 uses its large file, so the absent small one does no harm here.
    wxToolBar* toolBar = bar(48);
    // This tool is made by the test and not by createTool, so it has to be given its bar, loaded
    // and added to the bar by hand.
    PictureProbeTool tool(wxNewId());
    tool.setToolBar(toolBar);
    tool.initTool();
    EXPECT_EQ(tool.getStateBitmap(2), nullptr) << "a failed load stores no picture";
    EXPECT_NE(tool.getStateBitmap(0), nullptr) << "at 48 the missing small file is not asked for";
    ASSERT_NE(tool.getStateBitmap(1), nullptr);
    // The bar starts with the blue picture of state 1, and that is the picture the refused and the
    // failed state below must leave in place.
    toolBar->AddTool(tool.getToolId(), "probe", *tool.getStateBitmap(1));
    toolBar->Realize();

    tool.setState(1, true);
    EXPECT_EQ(tool.getState(), 1);
    // No files were named for state 9, so the change is refused as a whole: neither the current
    // state nor the picture moves.
    tool.setState(9, true);
    EXPECT_EQ(tool.getState(), 1) << "a state without an entry is not taken";
    EXPECT_TRUE(samePicture(shownImage(toolBar, tool.getToolId()), blue));
    // State 2 has an entry but its file is missing. Unlike state 9 it becomes current, and only
    // the picture stays behind.
    tool.setState(2, true);
    EXPECT_EQ(tool.getState(), 2) << "a state whose file failed still becomes current";
    EXPECT_TRUE(samePicture(shownImage(toolBar, tool.getToolId()), blue)) << "and the picture stays";

    // A default-constructed bitmap is not valid. Both this one and a null pointer have to pass
    // through without disturbing the bar.
    wxBitmap invalid;
    EXPECT_EQ(tool.setToolBitmap(&invalid, true), &invalid) << "the bitmap comes back as given";
    EXPECT_EQ(tool.setToolBitmap(nullptr, true), nullptr);
    toolBar->Destroy();
}

TEST_F(ToolBarLayoutTest, AStatesPictureIsReadWhenFirstWantedAtTheSizeOfTheLoad)
{
    const wxImage red = solid(220, 0, 0);
    const wxImage blue = solid(0, 0, 220);
    ASSERT_TRUE(writeProbePictures(red, blue));

    wxToolBar* toolBar = bar(32);
    PictureProbeTool tool(wxNewId());
    tool.setToolBar(toolBar);
    tool.initTool();
    // Every state with files has its entry at once, read or not.
    for (int state : {0, 1, 2})
        EXPECT_TRUE(tool.hasStateBitmapEntry(state)) << state;
    // An entry comes from naming files for a state, not from asking about it.
    EXPECT_FALSE(tool.hasStateBitmapEntry(9));
    // The bar changes its size after the load: the pictures are still read at the load's.
    toolBar->SetToolBitmapSize(wxSize(16, 16));
    // The red picture only gives the tool a place on the bar, in the bar's new size of 16.
    toolBar->AddTool(tool.getToolId(), "probe", wxBitmap(red.Scale(16, 16)));
    toolBar->Realize();
    tool.setState(1, true);
    EXPECT_EQ(tool.getState(), 1);
    ASSERT_NE(tool.getStateBitmap(1), nullptr);
    // The size comes from the load at 32, although the bar has stood at 16 since. A read that
    // asked the bar now would give 16 by 16.
    EXPECT_EQ(tool.getStateBitmap(1)->GetSize(), wxSize(32, 32));
    EXPECT_TRUE(samePicture(tool.getStateBitmap(1)->ConvertToImage(), blue.Scale(32, 32, wxIMAGE_QUALITY_BICUBIC)));
    // The two calls must give the same pointer; a second read would have made another bitmap.
    EXPECT_EQ(tool.getStateBitmap(1), tool.getStateBitmap(1)) << "read once";
    // A picture given for a state stands, and no read replaces it later.
    tool.setStateBitmap(0, new wxBitmap(blue));
    // The given bitmap keeps its 48 pixels. Had state 0 been read from its file, it would be 32
    // pixels wide and red.
    EXPECT_EQ(tool.getStateBitmap(0)->GetSize(), wxSize(48, 48));
    toolBar->Destroy();
}

TEST_F(ToolBarLayoutTest, TheShippedBarsShowTheirToolsFirstPicturesScaledToTheirSize)
{
    ASSERT_TRUE(layout->openLayoutStore(wxString(TestPaths::programDir()) + "/config/ToolbarLayout-k5.s3db", true));
    // Asked for once the store is open and before the bars are built, so the tools made by
    // LoadFromSQL can already use the pictures.
    layout->readPicturesAhead();
    ASSERT_TRUE(layout->LoadFromSQL());
    struct Shown
    {
        const char* bar;
        // Counted over all items of the bar, separators included. Positions the table skips, such
        // as 4 and 9 on Main, are not checked.
        size_t position;
        const char* file;
    };
    const Shown shown[] = {
        {"Main", 0, "tbEcuState48-offline.png"},  {"Main", 1, "tbDeviceNone_48.png"},
        {"Main", 2, "tbInputEcu48.png"},          {"Main", 3, "tbSerialModeOn48.png"},
        {"Main", 5, "tbRead48-active.png"},       {"Main", 6, "tbWrite48-active.png"},
        {"Main", 7, "tbBurn48-active.png"},       {"Main", 8, "check-48-grey.png"},
        {"Main", 10, "tbIsLogging48-false.png"},  {"Main", 11, "tbIsAdvLogging48-false.png"},
        {"Main", 13, "tbPlayActive48.png"},       {"Main", 14, "tbPauseActive48.png"},
        {"Main", 15, "tbStopActive48.png"},       {"Main", 16, "tbPlaySpeed148.png"},
        {"Main", 17, "tbRepeatInactive48.png"},   {"Main", 19, "tbGPS48-offline.png"},
        {"Main", 20, "tbEditMode48-off.png"},     {"Gauge Groups", 0, "tbGaugeGroup48-off.png"},
        {"Gauge Groups", 2, "tbGaugeGroup48-off.png"},
    };
    for (const Shown& s : shown)
    {
        // Names the row in a failure message, since all rows share the same assertions.
        SCOPED_TRACE(testing::Message() << s.bar << " " << s.position << " " << s.file);
        wxToolBar* toolBar = layout->getToolBar(s.bar);
        ASSERT_NE(toolBar, nullptr);
        ASSERT_EQ(toolBar->GetToolBitmapSize(), wxSize(24, 24));
        wxToolBarToolBase* item = toolBar->GetToolByPos(static_cast<int>(s.position));
        ASSERT_NE(item, nullptr);
        // The expected picture is scaled with the same bicubic quality as the tool's; another
        // quality would give different pixels.
        EXPECT_TRUE(samePicture(shownImage(toolBar, item->GetId()),
                               shippedIcon(s.file).Scale(24, 24, wxIMAGE_QUALITY_BICUBIC)));
    }
    // The other states were read ahead too: the first change shows the right one.
    wxToolBar* main = layout->getToolBar("Main");
    // The bar knows only wx items, so the handler's own tool is looked up through the id of the
    // item at position 0.
    QuorToolBarToolBase* ecuState = layout->getTool(main->GetToolByPos(0)->GetId());
    ASSERT_NE(ecuState, nullptr);
    ecuState->setState(TbTbECUState::STATE_RUNTIME, true);
    EXPECT_TRUE(samePicture(shownImage(main, ecuState->getToolId()),
                           shippedIcon("tbEcuState48-rt.png").Scale(24, 24, wxIMAGE_QUALITY_BICUBIC)));
}

TEST_F(ToolBarLayoutTest, PicturesReadAheadAreTheSameAndAFailedFileStillGivesNone)
{
    const wxImage red = solid(220, 0, 0);
    const wxImage blue = solid(0, 0, 220);
    ASSERT_TRUE(writeProbePictures(red, blue));
    for (int width : {16, 32, 48})
    {
        SCOPED_TRACE(width);
        wxToolBar* toolBar = bar(width);
        PictureProbeTool tool(wxNewId());
        // The requests are made before the tool has a bar, so the size is passed in and has to
        // equal the bar's, or the pictures read would not fit.
        ToolPictureReader reader(tool.pictureRequests(wxSize(width, width)));
        // Waiting until the reader is done makes sure initTool meets finished pictures and not a
        // read still under way. The 20 seconds are only an upper bound for a slow machine.
        ASSERT_TRUE(EventPump::until([&] { return reader.finished(); }, 20000));
        tool.setToolBar(toolBar);
        // Bar and reader both have to be set before initTool, which loads the pictures.
        tool.setPictureReader(&reader);
        tool.initTool();
        EXPECT_EQ(tool.getStateBitmap(2), nullptr) << "a failed load stores no picture";
        ASSERT_NE(tool.getStateBitmap(1), nullptr);
        // At 48 the file already has the wanted size, so the expected picture is the original and
        // not a rescaled copy.
        const wxImage blueShown = width == 48 ? blue : blue.Scale(width, width, wxIMAGE_QUALITY_BICUBIC);
        EXPECT_TRUE(samePicture(tool.getStateBitmap(1)->ConvertToImage(), blueShown));
        // State 0 changes its file at this limit: 32 and 48 read the red large file, while 16 asks
        // for the small one that was never written.
        if (width > QuorToolBarToolBase::kSmallLimit)
        {
            ASSERT_NE(tool.getStateBitmap(0), nullptr);
            const wxImage redShown = width == 48 ? red : red.Scale(width, width, wxIMAGE_QUALITY_BICUBIC);
            EXPECT_TRUE(samePicture(tool.getStateBitmap(0)->ConvertToImage(), redShown));
        }
        else
            EXPECT_EQ(tool.getStateBitmap(0), nullptr) << "the small file, which is missing, is read at 16";
        toolBar->Destroy();
    }
}

TEST_F(ToolBarLayoutTest, UnknownKeysPlaceNothingAndKnownOnesGetTheirHelp)
{
    wxToolBar* toolBar = bar(24);
    LogCapture log;
    // "ecustate" differs from the known key ECUState only in its case, so keys have to match
    // exactly. The empty key is refused like the others.
    for (const char* key : {"NoSuchTool", "", "ecustate", "play"})
        EXPECT_EQ(layout->createTool(toolBar, key, "", 1), nullptr) << key;
    // A refused key must leave no trace: no item on the bar and, below, no entry in the need list
    // that would point to no tool.
    EXPECT_EQ(toolBar->GetToolsCount(), 0u);
    EXPECT_TRUE(layout->getNeeds().empty());

    struct Case
    {
        const char* key;
        const char* help;
    };
    // The help is a text of its own, not the key: ECUState shows "EcuState" and InputSource a
    // whole phrase. The label checked below is the key itself.
    const Case cases[] = {{"ECUState", "EcuState"}, {"Devices", "Devices"}, {"InputSource", "Set the Input Source"}};
    for (const Case& c : cases)
    {
        QuorToolBarToolBase* tool = layout->createTool(toolBar, c.key, "", 3);
        ASSERT_NE(tool, nullptr) << c.key;
        EXPECT_EQ(toolBar->GetToolShortHelp(tool->getToolId()), c.help);
        EXPECT_EQ(toolBar->GetToolLongHelp(tool->getToolId()), c.help);
        EXPECT_EQ(toolBar->FindById(tool->getToolId())->GetLabel(), c.key);
        EXPECT_EQ(tool->getAuiManager(), layout->getManager());
    }
    toolBar->Realize();
    // The ids before Clear: it deletes the tools.
    std::vector<int> ids;
    for (const QuorToolBarToolBase* tool : layout->getTools())
        ids.push_back(tool->getToolId());
    // The test made this bar itself, yet Clear takes the tools off it. The bar stays alive, which
    // is why it can still be counted and destroyed below.
    layout->Clear();
    for (int id : ids)
        EXPECT_EQ(log.count(wxString::Format("remove item: %d", id)), 1u);
    EXPECT_EQ(toolBar->GetToolsCount(), 0u);
    EXPECT_EQ(log.count("FrameLayoutHandler::Clear() - BEGIN"), 1u);
    EXPECT_EQ(log.count("FrameLayoutHandler::Clear() - END"), 1u);
    toolBar->Destroy();
}

TEST_F(ToolBarLayoutTest, HandOversReachExactlyTheToolsThatNeedTheirCode)
{
    wxToolBar* toolBar = bar(24);
    // The cast gives access to getInputMenu. It yields null for a tool of another type as well as
    // for none, and the assertion below covers both.
    auto* first = dynamic_cast<TbTbInputSource*>(layout->createTool(toolBar, "InputSource", "", 1));
    auto* devices = dynamic_cast<TbTbDevices*>(layout->createTool(toolBar, "Devices", "", 2));
    auto* second = dynamic_cast<TbTbInputSource*>(layout->createTool(toolBar, "InputSource", "", 3));
    ASSERT_TRUE(first && devices && second);
    toolBar->Realize();

    wxMenu menu;
    // Both input tools need code 0 and get the same menu; the Devices tool does not need it, so
    // its controller stays null.
    layout->SendObject(0, &menu, wxEmptyString);
    EXPECT_EQ(first->getInputMenu(), &menu);
    EXPECT_EQ(second->getInputMenu(), &menu);
    EXPECT_EQ(devices->getController(), nullptr);

    // The need list keeps the placing order: the first input tool's codes come first.
    std::vector<QuorToolBarToolBase*> zeroNeeders;
    // An entry pairs one tool with one code, so a tool that needs several codes appears several
    // times. Filtering by code 0 leaves one entry for each input tool.
    for (const QtbtNeedObj& need : layout->getNeeds())
        if (need.code == 0)
            zeroNeeders.push_back(need.tool);
    EXPECT_EQ(zeroNeeders, (std::vector<QuorToolBarToolBase*>{first, second}));

    std::vector<Received> seen;
    RecordingReceiver early("early", seen);
    RecordingReceiver late("late", seen);
    layout->registerTool(13, &early);
    layout->registerTool(13, &late);
    LogCapture log;
    // A menu is sent under a code where a controller is expected: the failed cast is logged, and
    // both outside receivers are still served in the order they registered.
    layout->SendObject(13, &menu, wxEmptyString);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].who, "early");
    EXPECT_EQ(seen[1].who, "late");
    EXPECT_EQ(log.countContaining("QuorTuneControlles dynamic_cast failed"), 1u) << "a menu is no controller";

    seen.clear();
    // No one takes code 42, and the answer is true all the same, so the result does not tell
    // whether anything was reached.
    EXPECT_TRUE(layout->SendObject(42, &menu, wxEmptyString));
    layout->SendValue(42, 1);
    // Both receivers are registered for 13, but only for objects; a value sent under the same code
    // passes them by.
    layout->SendValue(13, 1);
    EXPECT_TRUE(seen.empty()) << "values reach only tools";
}

TEST_F(ToolBarLayoutTest, TheStoreBuildsItsBarsInOrderAndTellsCodeNineAfterEachRealise)
{
    // The items are numbered 1 to 5 in this order. Item 3 has an unknown key and item 2 is a
    // separator, so the tools carry the item ids 1, 4 and 5.
    const wxString path = store("INSERT INTO toolbars VALUES (1, 'Main', 16);"
                                "INSERT INTO toolbars VALUES (2, 'Gauge Groups', 24);"
                                "INSERT INTO items (toolbar_id, type, name, param1) VALUES (1, 'Icon', 'ECUState', '');"
                                "INSERT INTO items (toolbar_id, type, name, param1) VALUES (1, 'Separator', '', '');"
                                "INSERT INTO items (toolbar_id, type, name, param1) VALUES (1, 'Icon', 'Bogus', 'x');"
                                "INSERT INTO items (toolbar_id, type, name, param1) VALUES (1, 'Icon', 'Devices', '');"
                                "INSERT INTO items (toolbar_id, type, name, param1) VALUES (2, 'Icon', 'InputSource', '');");
    std::vector<Received> seen;
    RecordingReceiver nine("nine", seen);
    // Registered before the load, because the code is sent while the bars are being built.
    layout->registerTool(9, &nine);
    ASSERT_TRUE(layout->openLayoutStore(path));
    ASSERT_TRUE(layout->LoadFromSQL());
    EXPECT_EQ(seen.size(), 2u) << "one code 9 per bar";

    wxToolBar* main = layout->getToolBar("Main");
    wxToolBar* groups = layout->getToolBar("Gauge Groups");
    ASSERT_TRUE(main && groups);
    EXPECT_EQ(main->GetToolBitmapSize().GetWidth(), 16);
    ASSERT_EQ(main->GetToolsCount(), 3u) << "two tools and the separator";
    EXPECT_EQ(main->GetToolByPos(0)->GetLabel(), "ECUState");
    EXPECT_TRUE(main->GetToolByPos(1)->IsSeparator());
    EXPECT_EQ(main->GetToolByPos(2)->GetLabel(), "Devices");
    EXPECT_TRUE(layout->getManager()->GetPane("Main").IsOk());
    // This bar is 16 wide, so the tool shows its small file unscaled, not the 48 pixel one seen on
    // the shipped bars.
    EXPECT_TRUE(samePicture(shownImage(main, main->GetToolByPos(0)->GetId()), shippedIcon("tbEcuState-offline.png")));
    const std::vector<QuorToolBarToolBase*> tools = layout->getTools();
    // The list runs over both bars and leaves out the separator and the unknown item.
    ASSERT_EQ(tools.size(), 3u);
    EXPECT_EQ(tools[0]->getItemId(), 1);
    EXPECT_EQ(tools[1]->getItemId(), 4);

    // Added at run time: stored, placed after the others, realised, code 9 again.
    QuorToolBarToolBase* added = layout->addIconToToolBar(groups, "Gauge Groups", "ECUState", 0, "p");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(seen.size(), 3u);
    // Position 1 is right after the InputSource tool that the store had put there.
    EXPECT_EQ(groups->GetToolByPos(1)->GetId(), added->getToolId());
    // The bar is looked up by its name, so a valid tool bar pointer does not help when the name is
    // unknown.
    EXPECT_EQ(layout->addIconToToolBar(groups, "No Such Bar", "ECUState", 0, ""), nullptr);
    EXPECT_TRUE(layout->SetToolBarIconParam("changed", added->getItemId()));
    // No row has the id -1, and a change that meets no row is answered with false.
    EXPECT_FALSE(layout->SetToolBarIconParam("changed", -1));

    // Removed: gone from the bar, the tables and the store; nothing sent reaches it.
    const int itemId = added->getItemId();
    // The item id was copied beforehand because the tool goes here. From now on its pointer is
    // only compared and no longer followed.
    layout->removeIconFromToolBar(groups, "Gauge Groups", added->getToolId(), itemId);
    EXPECT_EQ(groups->GetToolsCount(), 1u);
    for (const QtbtNeedObj& need : layout->getNeeds())
        EXPECT_NE(need.tool, added);
    // Lets whatever is still queued have its turn after the removal and before the bars are
    // cleared.
    EventPump::forMs(20);

    layout->Clear();
    EXPECT_TRUE(layout->getToolBars().empty());
    seen.clear();
    // No second openLayoutStore is needed: Clear takes down the bars but keeps the store open.
    ASSERT_TRUE(layout->LoadFromSQL()) << "the store outlives a clear";
    wxSQLite3Database db;
    // A second connection to the file the handler still has open, so the checks see what was
    // really written.
    db.Open(path);
    EXPECT_EQ(db.ExecuteScalar(wxString::Format("select count(*) from items where id=%d;", itemId)), 0);
    // Only the InputSource row is left: the icon added at run time was stored under bar 2 and
    // deleted again.
    EXPECT_EQ(db.ExecuteScalar("select count(*) from items where toolbar_id=2;"), 1);

    // A store that fails under the handler: reported, and the answer is false.
    db.ExecuteUpdate("DROP TABLE items;");
    LogCapture log;
    // Item 1 did exist, so false comes from the missing table and not from an unknown id. The
    // exception ends inside the handler as one log line.
    EXPECT_FALSE(layout->SetToolBarIconParam("later", 1));
    EXPECT_EQ(log.count("SQlite3Exception catched"), 1u);
}

TEST_F(ToolBarLayoutTest, StoresThatCannotBeReadAreReportedAndBuildNothing)
{
    LogCapture log;
    // Three kinds of bad store follow: a file that does not exist, one that is no database, and a
    // sound database without the layout tables.
    EXPECT_FALSE(layout->openLayoutStore(dir.file("none.s3db")));
    TempDir::writeText(dir.file("text.s3db"), "not a database at all, only text\n");
    EXPECT_FALSE(layout->openLayoutStore(dir.file("text.s3db")));
    {
        // The block closes this connection before the handler tries the same file.
        wxSQLite3Database db;
        db.Open(dir.file("other.s3db"));
        db.ExecuteUpdate("CREATE TABLE something (a INTEGER);");
    }
    EXPECT_FALSE(layout->openLayoutStore(dir.file("other.s3db")));
    // After failed opens the handler has no store, and later calls must answer with their failure
    // values, false or -1, and not throw.
    EXPECT_FALSE(layout->LoadFromSQL());
    EXPECT_TRUE(layout->getToolBars().empty());
    EXPECT_EQ(layout->AddToolBarIconWithParam("Main", "ECUState", ""), -1);
    EXPECT_FALSE(layout->SetToolBarIconParam("x", 3));
}

TEST_F(ToolBarLayoutTest, EveryToolGetsItsOwnQueuedCopyAndCopiesOfClearedToolsAreDropped)
{
    wxToolBar* toolBar = bar(48);
    auto* state = layout->createTool(toolBar, "ECUState", "", 1);
    auto* devices = layout->createTool(toolBar, "Devices", "", 2);
    toolBar->Realize();
    ASSERT_TRUE(state && devices);

    // The event object set by copyOf decides here: the handler queues a copy for its tools, while
    // the original further down has no such object and is left alone.
    QuorDeviceControllerEvent connected = copyOf(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_CONNECTED);
    layout->ProcessEvent(connected);
    // A tool that has not handled an event yet is in state -1, which shows that ProcessEvent
    // returned before delivery.
    EXPECT_EQ(state->getState(), -1) << "queued, not handled at once";
    EXPECT_TRUE(EventPump::until([&] { return state->getState() == TbTbECUState::STATE_RUNTIME; }, 2000));
    EXPECT_EQ(toolBar->GetToolShortHelp(devices->getToolId()), "Device: K5");

    // An original passing the handler on its way to the window is not copied.
    QuorDeviceControllerEvent original(QuorDeviceControllerEvent::QDC_EVENT_DEVICE_FOUND);
    original.setDeviceMode(11);
    layout->ProcessEvent(original);
    // Time for a wrongly queued copy to arrive; without it the unchanged state below would prove
    // nothing.
    EventPump::forMs(50);
    EXPECT_EQ(state->getState(), TbTbECUState::STATE_RUNTIME);

    // Copies still queued when the tools go are never delivered.
    QuorDeviceControllerEvent stopped = copyOf(QuorDeviceControllerEvent::QDC_EVENT_STOPPED);
    layout->ProcessEvent(stopped);
    // Clear runs while the copies are still waiting. If they were not dropped with their tools,
    // the pump below would deliver them to deleted objects.
    layout->Clear();
    EventPump::forMs(50);
    EXPECT_TRUE(layout->getTools().empty());
    toolBar->Destroy();
}

TEST_F(ToolBarLayoutTest, TheBarsEnterEventReachesTheEnteredToolOnce)
{
    // wx raises it under the bar's id with the tool's id as its number (-1 on leaving).
    const int barId = 7001;
    PictureProbeTool tool(7002);
    struct Case
    {
        int id;
        int number;
        int enters;
    };
    // Only an event under a foreign id whose number is the tool's own counts. The last case comes
    // under the tool's own id and is ignored, so one entry is not counted twice.
    const Case cases[] = {{barId, 7002, 1}, {barId, 7003, 0}, {barId, -1, 0}, {7002, 7002, 0}};
    for (const Case& c : cases)
    {
        tool.enters = 0;
        wxCommandEvent event(wxEVT_COMMAND_TOOL_ENTER, c.id);
        event.SetInt(c.number);
        tool.onToolBarEnter(event);
        EXPECT_EQ(tool.enters, c.enters) << c.id << " " << c.number;
    }
}

TEST_F(ToolBarLayoutTest, FlagRowsBecomeFlagsOfTheirWidthAndWidthsNoBarHoldsFallBack)
{
    // Without a descriptor store or live data, as a store read before the window is complete.
    const wxString path = store("INSERT INTO toolbars VALUES (1, 'Main', 16);"
                                "INSERT INTO items (toolbar_id, type, name, size) VALUES (1, 'Flag', 'isRunning', 120);"
                                "INSERT INTO items (toolbar_id, type, name, size) VALUES (1, 'Flag', '', 0);"
                                "INSERT INTO items (toolbar_id, type, name, size) VALUES (1, 'Flag', 'a', -5);"
                                "INSERT INTO items (toolbar_id, type, name, size) VALUES (1, 'Flag', 'b', 100000);"
                                "INSERT INTO items (toolbar_id, type, name, size) VALUES (1, 'Icon', 'Devices', 0);");
    ASSERT_TRUE(layout->openLayoutStore(path));
    ASSERT_TRUE(layout->LoadFromSQL());
    wxToolBar* main = layout->getToolBar("Main");
    ASSERT_NE(main, nullptr);
    // Four flags and the Devices icon: a width that is refused changes the flag's size but does
    // not drop the row.
    EXPECT_EQ(main->GetToolsCount(), 5u);
    EXPECT_EQ(layout->getTools().size(), 1u) << "flags are no tools";
    struct Expected
    {
        int itemId;
        int width;
    };
    // 120 is kept, while 0, -5 and 100000 all become 100. The height is a quarter of the width, so
    // the sizes are 120 by 30 and 100 by 25.
    const std::vector<Expected> expected{{1, 120}, {2, 100}, {3, 100}, {4, 100}};
    ASSERT_EQ(layout->getFlags().size(), expected.size());
    size_t i = 0;
    // The flags have to come in the order of their rows, as expected[i] and bar position i are
    // taken side by side.
    for (const auto& entry : layout->getFlags())
    {
        const FrameLayoutHandler::PlacedFlag& flag = entry.second;
        EXPECT_EQ(flag.itemId, expected[i].itemId);
        EXPECT_EQ(flag.widget->GetSize(), wxSize(expected[i].width, expected[i].width / 4)) << "row " << i;
        EXPECT_TRUE(main->GetToolByPos(static_cast<int>(i))->IsControl());
        // The bar holds the host window and not the flag widget itself, so the two must not be
        // mixed up when looking a flag up.
        EXPECT_EQ(main->GetToolByPos(static_cast<int>(i))->GetControl(), flag.host);
        // The handler is seen through two of its base classes, whose addresses can differ from its
        // own; the casts make the pointers comparable.
        EXPECT_EQ(flag.widget->getSymbolNameSaver(), static_cast<SymbolNameSaverBase*>(layout.get()));
        EXPECT_EQ(flag.widget->getLayoutUpdater(), static_cast<LayoutUpdaterBase*>(layout.get()));
        ++i;
    }

    // Names and sizes reach only the row of their own flag; an unknown id stores nothing.
    const int first = layout->getFlags().begin()->first;
    // The name holds both kinds of quotes: a single quote pasted into SQL would end the string
    // early. It has to be stored unchanged.
    EXPECT_TRUE(layout->SaveSymbol(first, "it's \"quoted\""));
    EXPECT_FALSE(layout->SaveSymbol(-1, "nothing"));
    wxVariantHash unknown;
    unknown["sender_id"] = wxVariant(-1L);
    layout->UpdateLayout(unknown);
    wxVariantHash noSender;
    // Neither an unknown sender nor a missing sender_id may throw or write to a row.
    layout->UpdateLayout(noSender);
    {
        wxSQLite3Database db;
        db.Open(path);
        EXPECT_EQ(db.ExecuteScalar("select count(*) from items where name='it''s \"quoted\"' and id=1;"), 1);
        // Row 2 is the only flag stored without a name, so a name saved to more than its own row
        // would show here.
        EXPECT_EQ(db.ExecuteScalar("select count(*) from items where type='Flag' and name='';"), 1);
    }

    layout->Clear();
    EXPECT_TRUE(layout->getFlags().empty());
    // The id was taken before Clear and no longer belongs to a flag, so the lookup has to fail
    // without touching the deleted widget.
    EXPECT_EQ(layout->addFlagCopy(first), nullptr) << "a flag that is gone has no copy";
}
