#include "application/app/QuorTuneCore.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorContext.h"
#include "foundation/config/FirmwareInfo.h"
#include "formats/description/MTConfigData.h"
#include "viewers/gauges/QuorGaugeDigital.h"
#include "shell/gui/UserDialogManager.h"
#include "viewers/loggraph/GraphColumn.h"
#include "viewers/loggraph/MVG_ToolbarPanel.h"
#include "viewers/loggraph/MultiValueGraph.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "viewers/widgets/GaugeCarrierFrame.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/QuorControlBase.h"
#include "viewers/widgets/QuorWidgetBase.h"
#include "viewers/widgets/WidgetFactoryBase.h"
#include "viewers/widgets/WidgetFactoryManager.h"

#include "support/CanvasDialogSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The program sets the canvas theme up at start; the log graph's drawn buttons need it.
::testing::Environment* const kTheme = ::testing::AddGlobalTestEnvironment(new CanvasDialogSupport::DefaultTheme);

// Entry i belongs to mainObjects[i], and the fixture's loops run over mainObjects. A name added
// here needs a larger vector there, or it would be neither registered nor checked.
const char* const kMainNames[] = {"RTDataMgrBase", "STDataMgrBase", "LogHistoryBase", "GaugeDescManager",
                                  "GaugeGroupManager", "WidgetFactoryManager"};

// The records of a committed fixture behind a header that names the firmware.
void writeLog(const wxString& path, const std::string& headerLines)
{
    // The asserts in this helper return from the helper alone; the constructor that calls it goes
    // on to its next statement.
    wxFFile source(wxString(TestPaths::dataDir()) + "/device/v2_40_blocks.quorlog", "rb");
    ASSERT_TRUE(source.IsOpened());
    std::string bytes(static_cast<size_t>(source.Length()), '\0');
    ASSERT_EQ(source.Read(&bytes[0], bytes.size()), bytes.size());
    // The resize pads the text with NUL bytes to exactly one 512-byte block, the size the header
    // itself declares, so the records that follow keep their place. Longer header lines would be
    // cut off at that point.
    std::string header = "# Quor Log Header, 512 byte\nBlockSize=512\nLogVersion=2\n" + headerLines;
    header.resize(512, '\0');
    wxFFile target(path, "wb");
    ASSERT_TRUE(target.IsOpened());
    target.Write(header.data(), header.size());
    // The fixture's own 512-byte header is skipped and the rest copied unchanged. The fixture must
    // be at least that long, as the subtraction is unsigned.
    target.Write(bytes.data() + 512, bytes.size() - 512);
}

// Only the version differs between the logs: "1.2.31" gives the two lines Version=1.2.31 and
// SerialNumber=v77_u. The version is the text a viewer shows as its firmware and the one its
// description has to match.
std::string identityLines(const std::string& version)
{
    return "Version=" + version + "\nSerialNumber=v77_u\n";
}

// Ends the viewer the way the user does and lets the deferred destruction run.
bool closeViewer(GaugeCarrierFrame* frame, int coresBefore)
{
    // Forced, so a close handler cannot veto it.
    frame->Close(true);
    // coresBefore counts the core being closed. With two viewers open the caller passes 2 and the
    // wait ends at exactly 1; false means the count never got there in time.
    return EventPump::until([coresBefore] { return QuorTuneCore::getLiveCount() == coresBefore - 1; });
}

// A program tree with descriptions of 1.2.31 and 1.2.30, a main window stand-in and the
// program-wide registry filled with objects of its own under the viewer's names.
class QuorTuneCoreTest : public ::testing::Test
{
protected:
    // Built anew for each test. The body relies on settings and files already existing, which
    // their place among the members ensures.
    QuorTuneCoreTest()
    {
        // Each description has a menu of its own, which only its viewer's bar may show.
        for (const char* version : {"1.2.31", "1.2.30"})
        {
            // The version is part of the file name, so a log naming 1.2.31 and one naming 1.2.30
            // lead to different descriptions. No other version has a file here, which the unknown
            // firmware case depends on.
            const wxString ini = SettingsDir::configDir() + "quorTune-k5-" + version + ".ini";
            DirHelper::makePath(wxFileName(ini).GetPath());
            TempDir::writeText(ini, std::string("[MegaTune]\n[Menu]\nmenu = \"Tuning ") + version +
                                        "\"\nsubMenu = veTable, \"VE Table\"\n");
        }
        logA = files.file("first.quorlog");
        logB = files.file("second.quorlog");
        writeLog(logA, identityLines("1.2.31"));
        writeLog(logB, identityLines("1.2.30"));

        main = std::make_unique<wxFrame>(nullptr, wxID_ANY, "main");
        auto* mainBar = new wxMenuBar();
        mainBar->Append(new wxMenu(), "File");
        main->SetMenuBar(mainBar);
        // The program-wide registry may already exist from an earlier test. It is created once and
        // then reused, and the fixture never deletes it.
        QuorContext* global = QuorContext::getInstance() ? QuorContext::getInstance() : QuorContext::createInstance();
        for (size_t i = 0; i < mainObjects.size(); ++i)
            global->setObject(kMainNames[i], &mainObjects[i]);
    }

    ~QuorTuneCoreTest() override
    {
        // The registry holds the addresses of mainObjects and outlives this fixture. The names are
        // cleared here because the vector goes right after this body.
        for (const char* name : kMainNames)
            QuorContext::getInstance()->setObject(name, nullptr);
        // Does nothing when a test has already reset the main window itself. The short pump
        // afterwards lets pending events run while the temporary directories still exist.
        main.reset();
        EventPump::forMs(20);
    }

    // The smallest complete set of parameters. It leaves out "gaugetype", for which the viewer
    // falls back to the graph; tests add or erase entries in their own copy.
    wxVariantHash params(const wxString& log)
    {
        wxVariantHash hash;
        hash["parent"] = wxVariant(static_cast<wxObject*>(main.get()));
        hash["logfile"] = log;
        return hash;
    }

    // Cores end themselves once their frame is gone, as the main window leaves them.
    static QuorTuneCore* open(const wxVariantHash& hash)
    {
        // Nobody else deletes this core. After closeViewer has returned true the pointer is dead,
        // so a test must read all it wants from the core before closing the frame.
        auto* core = new QuorTuneCore(hash);
        core->Init();
        return core;
    }

    // Compares addresses, so it notices both a viewer that registered its own manager program-wide
    // and one that cleared an entry on its way out. It is used with viewers open as well as after
    // they close.
    void expectMainRegistryUntouched()
    {
        for (size_t i = 0; i < mainObjects.size(); ++i)
            EXPECT_EQ(QuorContext::getInstance()->getObject(kMainNames[i]), &mainObjects[i]) << kMainNames[i];
    }

    // Declared first because the constructor writes the descriptions below its directory; being
    // first, it is also the last member destroyed.
    SettingsDir settings;
    TempDir files;
    wxString logA;
    wxString logB;
    std::unique_ptr<wxFrame> main;
    // One object for each of the six names. The vector must not grow after the constructor, as the
    // registry keeps pointers to its elements.
    std::vector<wxObject> mainObjects = std::vector<wxObject>(6);
};
} // namespace

TEST_F(QuorTuneCoreTest, ParametersThatBuildNothingOrOnlyTheRegistry)
{
    // A wxObject that is no wxWindow: the cast in the table compiles, so only a check of the type
    // at run time can turn it away.
    FirmwareInfo notAWindow;
    // The registry column says how far Init gets. Without a usable parent it stops before making a
    // context; with a parent but no log file the context exists and holds no managers.
    const struct
    {
        const char* name;
        std::function<void(wxVariantHash&)> edit;
        bool registry;
    } cases[] = {
        {"no parent", [](wxVariantHash& h) { h.erase("parent"); }, false},
        {"null parent", [](wxVariantHash& h) { h["parent"] = wxVariant(static_cast<wxObject*>(nullptr)); }, false},
        {"parent not a window", [&](wxVariantHash& h) { h["parent"] = wxVariant(static_cast<wxObject*>(&notAWindow)); },
         false},
        {"parent a text", [](wxVariantHash& h) { h["parent"] = "main"; }, false},
        {"no log file", [](wxVariantHash& h) { h.erase("logfile"); }, true},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        wxVariantHash hash = params(logA);
        row.edit(hash);
        // Taken before the core is made, so that a frame created and left behind by a refused Init
        // would show in the count.
        const size_t windows = wxTopLevelWindows.size();
        {
            // The core can live on the stack here because no frame is made whose closing would end
            // it; the scope destroys it before the registry is checked.
            QuorTuneCore core(hash);
            core.Init();
            EXPECT_EQ(core.getContext() != nullptr, row.registry);
            if (core.getContext() != nullptr)
            {
                EXPECT_EQ(core.getContext()->getObject("RTDataMgrBase"), nullptr);
            }
            EXPECT_EQ(core.getFrame(), nullptr);
            EXPECT_EQ(core.getConfigData(), nullptr);
            EXPECT_EQ(core.getLogHistory(), nullptr);
            EXPECT_EQ(wxTopLevelWindows.size(), windows);
        }
        expectMainRegistryUntouched();
    }
    EXPECT_EQ(QuorTuneCore::getLiveCount(), 0);
}

TEST_F(QuorTuneCoreTest, ViewerShowsTheGraphAndBothVersionsAndClosingEndsTheCore)
{
    QuorTuneCore* core = open(params(logA));
    GaugeCarrierFrame* frame = core->getFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetTitle(), logA);
    EXPECT_EQ(frame->GetParent(), main.get());
    EXPECT_EQ(frame->GetBackgroundColour(), *wxBLACK);
    EXPECT_TRUE(frame->isGroupStored());
    EXPECT_FALSE(frame->getCarrierOptionA());

    // The hash names no gauge type, so this also covers the default.
    auto* graph = dynamic_cast<MultiValueGraph*>(frame->getActiveWidget());
    ASSERT_NE(graph, nullptr) << "gauge type 7 is the multi-value graph";
    EXPECT_EQ(graph->GetParent(), frame);
    EXPECT_EQ(graph->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(graph->GetSize(), wxSize(800, 600));
    EXPECT_EQ(graph->getLogHistory(), core->getLogHistory());

    // Field 1 comes from the log's header and field 2 from the description found for it. They
    // agree here; the test with unknown firmware shows them apart.
    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetFieldsCount(), 3);
    EXPECT_EQ(status->GetStatusText(0), "");
    EXPECT_EQ(status->GetStatusText(1), "Firmware version: 1.2.31");
    EXPECT_EQ(status->GetStatusText(2), "Config version: 1.2.31");

    // The log and the description of its own firmware, not the program's.
    EXPECT_GT(core->getLogHistory()->getRecordCount(LogHistoryMgr::LHK_ALL), 0);
    EXPECT_EQ(core->getLogHistory()->getFileName(), logA);
    EXPECT_EQ(core->getConfigData()->getVersion(), "1.2.31");
    EXPECT_NE(core->getConfigData(), MTConfigData::getGlobal());

    // The menu bar the description's menus go into is the frame's, and configuration
    // changes reach its refresher.
    UserDialogManager* dialogs = core->getUserDialogMgr();
    // The manager must work on the very bar the frame shows. The menu title carries the version,
    // which tells this description's menu from the other one's, and the main window's bar must
    // keep its single menu.
    ASSERT_NE(dialogs, nullptr);
    EXPECT_EQ(dialogs->getMenuBar(), frame->GetMenuBar());
    EXPECT_EQ(dialogs->getFirmwareVersion(), "1.2.31");
    EXPECT_NE(frame->GetMenuBar()->FindMenu("Tuning 1.2.31"), wxNOT_FOUND);
    EXPECT_EQ(main->GetMenuBar()->GetMenuCount(), 1u);
    // Opening the viewer may already have caused updates, so the test looks for a rise above this
    // count and not for a fixed number.
    const int updates = dialogs->getMenuUpdateCount();
    core->getSTDataMgr()->refreshViewers();
    EXPECT_TRUE(EventPump::until([&] { return dialogs->getMenuUpdateCount() > updates; }));

    expectMainRegistryUntouched();
    // Capturing starts before the close, since the lines looked for are written while the core
    // ends. Each must appear exactly once, so the clean-up may not run a second time from the
    // destructor.
    LogCapture log;
    ASSERT_TRUE(closeViewer(frame, 1));
    EXPECT_EQ(log.countContaining("void QuorTuneCore::CleanUp() in line:"), 1u);
    EXPECT_EQ(log.countContaining("virtual QuorTuneCore::~QuorTuneCore() in line:"), 1u);
    expectMainRegistryUntouched();
}

TEST_F(QuorTuneCoreTest, RegistryHoldsTheViewersOwnManagersAndNoUserConfigFactory)
{
    QuorTuneCore* core = open(params(logA));
    QuorContext* context = core->getContext();
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context, QuorContext::getInstance());
    // The same six names the program-wide registry uses, each paired with the core's own object.
    // Equal names in two contexts are what lets widgets look up managers without knowing which
    // viewer they are in.
    const std::pair<const char*, wxObject*> entries[] = {
        {"RTDataMgrBase", core->getRTDataMgr()},       {"STDataMgrBase", core->getSTDataMgr()},
        {"LogHistoryBase", core->getLogHistory()},     {"GaugeDescManager", core->getGaugeDescMgr()},
        {"GaugeGroupManager", core->getGaugeGroupMgr()}, {"WidgetFactoryManager", core->getWidgetFactoryMgr()},
    };
    for (const auto& entry : entries)
    {
        SCOPED_TRACE(entry.first);
        EXPECT_NE(entry.second, nullptr);
        EXPECT_EQ(context->getObject(entry.first), entry.second);
    }
    // The two gauge managers refer to each other, so both links have to be set after both objects
    // exist.
    EXPECT_EQ(core->getGaugeGroupMgr()->m_gaugeDescManager, core->getGaugeDescMgr());
    EXPECT_EQ(core->getGaugeDescMgr()->m_groupManager, core->getGaugeGroupMgr());
    EXPECT_EQ(core->getGaugeGroupMgr()->getContext(), context);

    std::vector<wxString> names;
    for (const auto& factory : core->getWidgetFactoryMgr()->getFactories())
    {
        names.push_back(factory.first);
        EXPECT_EQ(factory.second->getContext(), context) << factory.first;
    }
    // Sorted because the order of the factory map is not part of what is checked.
    // "TableEditorFactory" comes before "TableEditorGL_Factory", as F sorts before G.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<wxString>{"QuorWidgetBaseFactory", "TableEditorFactory", "TableEditorGL_Factory"}));

    // A gauge of the user-configuration type therefore finds no factory here.
    GaugeProperties userConfig;
    // The refusal must come back as a null widget, with the frame still able to close normally
    // afterwards.
    userConfig.type = 14;
    EXPECT_EQ(core->getFrame()->AddGauge(userConfig), nullptr);
    ASSERT_TRUE(closeViewer(core->getFrame(), 1));
}

TEST_F(QuorTuneCoreTest, GaugeTypeParameterPicksTheWidget)
{
    // A null variant stands for leaving the parameter out of the hash altogether, not for passing
    // an empty value.
    const struct
    {
        const char* name;
        wxVariant type;
        bool graph;
    } cases[] = {
        {"absent", wxVariant(), true},
        {"graph", wxVariant(7L), true},
        {"digital gauge", wxVariant(1L), false},
    };
    // Each row opens a viewer and closes it again, so the live count is back at 0 before the next
    // row and closeViewer can be given 1 every time.
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        wxVariantHash hash = params(logA);
        if (!row.type.IsNull())
            hash["gaugetype"] = row.type;
        QuorTuneCore* core = open(hash);
        QuorControlBase* widget = core->getFrame()->getActiveWidget();
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(dynamic_cast<MultiValueGraph*>(widget) != nullptr, row.graph);
        if (!row.graph)
        {
            EXPECT_NE(dynamic_cast<QuorGaugeDigital*>(widget), nullptr);
        }
        ASSERT_TRUE(closeViewer(core->getFrame(), 1));
    }
}

TEST_F(QuorTuneCoreTest, TwoViewersKeepSeparateRegistriesAndCloseIndependently)
{
    // Both viewers share one parent and are open together, so state kept program-wide by one of
    // them would show up in the other.
    QuorTuneCore* first = open(params(logA));
    QuorTuneCore* second = open(params(logB));
    ASSERT_NE(first->getFrame(), nullptr);
    ASSERT_NE(second->getFrame(), nullptr);
    EXPECT_NE(first->getContext(), second->getContext());
    for (const char* name : kMainNames)
        EXPECT_NE(first->getContext()->getObject(name), second->getContext()->getObject(name)) << name;

    // Each viewer is checked with both open, after the second was made: the first must still show
    // 1.2.31 and its own menu, and must not have picked up the menu of 1.2.30.
    const std::pair<QuorTuneCore*, const char*> viewers[] = {{first, "1.2.31"}, {second, "1.2.30"}};
    for (const auto& viewer : viewers)
    {
        QuorTuneCore* core = viewer.first;
        auto* graph = dynamic_cast<QuorWidgetBase*>(core->getFrame()->getActiveWidget());
        ASSERT_NE(graph, nullptr);
        EXPECT_EQ(graph->m_manager, core->getRTDataMgr());
        EXPECT_EQ(dynamic_cast<MultiValueGraph*>(graph)->getLogHistory(), core->getLogHistory());
        EXPECT_EQ(core->getFrame()->GetStatusBar()->GetStatusText(1), wxString("Firmware version: ") + viewer.second);
        EXPECT_EQ(core->getFrame()->GetStatusBar()->GetStatusText(2), wxString("Config version: ") + viewer.second);
        const wxString own = wxString("Tuning ") + viewer.second;
        const wxString other = wxString("Tuning ") + (core == first ? "1.2.30" : "1.2.31");
        EXPECT_NE(core->getFrame()->GetMenuBar()->FindMenu(own), wxNOT_FOUND);
        EXPECT_EQ(core->getFrame()->GetMenuBar()->FindMenu(other), wxNOT_FOUND);
    }

    // Closing one leaves the other whole and working.
    ASSERT_TRUE(closeViewer(first->getFrame(), 2));
    // From here on first is a dead pointer. The checks use the second viewer's registry, log
    // cursor and menu refresher, which would fail if closing the first had torn down anything
    // shared.
    ASSERT_NE(second->getFrame(), nullptr);
    EXPECT_EQ(second->getContext()->getObject("LogHistoryBase"), second->getLogHistory());
    second->getLogHistory()->setCursor(0, true);
    EXPECT_EQ(second->getLogHistory()->getCursor(), 0);
    const int updates = second->getUserDialogMgr()->getMenuUpdateCount();
    second->getSTDataMgr()->refreshViewers();
    EXPECT_TRUE(EventPump::until([&] { return second->getUserDialogMgr()->getMenuUpdateCount() > updates; }));
    expectMainRegistryUntouched();
    ASSERT_TRUE(closeViewer(second->getFrame(), 1));
    expectMainRegistryUntouched();
}

TEST_F(QuorTuneCoreTest, UnreadableLogOrUnknownFirmwareStillOpensWithEmptyVersions)
{
    // The header names a version for which the fixture writes no description, while the records
    // are the same readable ones as in the other logs.
    const wxString unknown = files.file("unknown.quorlog");
    writeLog(unknown, identityLines("9.9.9"));
    // The first row has records and a firmware version but no configuration. The second names a
    // file that is never written, so both versions stay blank and the history is empty; the frame
    // opens in either case.
    const struct
    {
        const char* name;
        wxString log;
        const char* firmwareText;
        bool records;
    } cases[] = {
        {"no description for the firmware", unknown, "Firmware version: 9.9.9", true},
        {"missing log", files.file("nothing.quorlog"), "Firmware version: ", false},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        QuorTuneCore* core = open(params(row.log));
        ASSERT_NE(core->getFrame(), nullptr);
        EXPECT_EQ(core->getFrame()->GetStatusBar()->GetStatusText(1), row.firmwareText);
        EXPECT_EQ(core->getFrame()->GetStatusBar()->GetStatusText(2), "Config version: ");
        EXPECT_EQ(core->getLogHistory()->getRecordCount(LogHistoryMgr::LHK_ALL) > 0, row.records);
        ASSERT_TRUE(closeViewer(core->getFrame(), 1));
    }
    expectMainRegistryUntouched();
}

TEST_F(QuorTuneCoreTest, OwnerEndingACoreWithItsFrameOpenTakesTheFrameFirst)
{
    // Here the test owns the core, so the end starts with the core and not with the frame. The
    // destructor has to take the open frame along.
    auto core = std::make_unique<QuorTuneCore>(params(logA));
    core->Init();
    GaugeCarrierFrame* frame = core->getFrame();
    ASSERT_NE(frame, nullptr);
    core.reset();
    // The frame pointer is only compared with the list's entries, never followed, as the window no
    // longer exists.
    EXPECT_EQ(wxTopLevelWindows.Find(frame), nullptr) << "the frame is gone at once, not later";
    // Gives any event still queued for the frame or the core its turn before the count is read.
    EventPump::forMs(20);
    EXPECT_EQ(QuorTuneCore::getLiveCount(), 0);
    expectMainRegistryUntouched();
}

TEST_F(QuorTuneCoreTest, ParentGoingFirstStillEndsTheCore)
{
    QuorTuneCore* core = open(params(logA));
    ASSERT_NE(core->getFrame(), nullptr);
    // Deleting the main window deletes its child windows, the viewer's frame among them, without
    // the frame ever being closed by the user. The core must notice that way too.
    main.reset();
    EXPECT_TRUE(EventPump::until([] { return QuorTuneCore::getLiveCount() == 0; }));
}

// Read on a worker, as the main window opens it: the viewer comes once the log is in, as Init
// makes it; a main window closed before the log is read takes the reading core with it and
// leaves no frame behind.
TEST_F(QuorTuneCoreTest, ViewerReadOnAWorkerComesOnceTheLogIsInAndEndsWithAParentGoneBefore)
{
    auto* core = new QuorTuneCore(params(logA));
    core->InitOnWorker();
    // InitOnWorker returns while the log is still to be read: there is a loader already and no
    // frame yet.
    ASSERT_NE(core->getLogLoader(), nullptr);
    EXPECT_EQ(core->getFrame(), nullptr);
    // Waits for the widget as well as the frame, because the frame appears some turns of the event
    // loop before the graph is in it.
    ASSERT_TRUE(EventPump::until([&] {
        return core->getFrame() != nullptr && dynamic_cast<MultiValueGraph*>(core->getFrame()->getActiveWidget());
    }));
    GaugeCarrierFrame* frame = core->getFrame();
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetParent(), main.get());
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "Firmware version: 1.2.31");
    EXPECT_EQ(core->getLogHistory()->getFileName(), logA);
    EXPECT_GT(core->getLogHistory()->getRecordCount(LogHistoryMgr::LHK_ALL), 0);
    expectMainRegistryUntouched();
    ASSERT_TRUE(closeViewer(frame, 1));

    // No event is pumped between starting the worker and deleting the parent, so the viewer has
    // had no turn in which to make its frame.
    auto* orphan = new QuorTuneCore(params(logB));
    orphan->InitOnWorker();
    main.reset();
    EXPECT_TRUE(EventPump::until([] { return QuorTuneCore::getLiveCount() == 0; }));
    // The count alone would not show a frame that outlived its core, so the top-level windows are
    // searched too.
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<GaugeCarrierFrame*>(window), nullptr);
}

// A viewer read on a worker makes its graph over several turns of the event loop: it ends as
// the one made at once, at the same size with the same view and the whole zoom list; a frame
// closed before its graph is done still ends its core.
TEST_F(QuorTuneCoreTest, ViewerMadeInStepsEndsAsTheOneMadeAtOnce)
{
    // The graph made by plain Init is complete when open returns, which makes it the measure for
    // the stepped one.
    QuorTuneCore* atOnce = open(params(logA));
    auto* reference = dynamic_cast<MultiValueGraph*>(atOnce->getFrame()->getActiveWidget());
    ASSERT_NE(reference, nullptr);
    ASSERT_TRUE(reference->isInitialized());
    // Points into the reference viewer's toolbar, so that viewer must stay open until the last
    // comparison and is closed second.
    const wxComboBox* referenceZooms = reference->getToolbar()->getZoomBox();

    auto* stepped = new QuorTuneCore(params(logA));
    stepped->InitOnWorker();
    MultiValueGraph* graph = nullptr;
    // The graph is looked up anew on each poll. It counts as done when it is initialized and its
    // zoom list is as long as the reference's; the test for more than zero keeps two empty lists
    // from passing as equal.
    ASSERT_TRUE(EventPump::until([&] {
        GaugeCarrierFrame* frame = stepped->getFrame();
        graph = frame != nullptr ? dynamic_cast<MultiValueGraph*>(frame->getActiveWidget()) : nullptr;
        return graph != nullptr && graph->isInitialized() &&
               graph->getToolbar()->getZoomBox()->GetCount() == referenceZooms->GetCount() &&
               referenceZooms->GetCount() > 0;
    }));
    EXPECT_TRUE(stepped->getFrame()->IsShown());
    EXPECT_EQ(stepped->getFrame()->GetClientSize(), atOnce->getFrame()->GetClientSize());
    EXPECT_EQ(graph->GetClientSize(), reference->GetClientSize());
    EXPECT_EQ(graph->getGraphRect(), reference->getGraphRect());
    EXPECT_EQ(graph->m_resolution, reference->m_resolution);
    EXPECT_EQ(graph->m_magnifyRatio, reference->m_magnifyRatio);
    EXPECT_EQ(graph->m_cursorIdx, reference->m_cursorIdx);
    ASSERT_EQ(graph->getColumns().size(), reference->getColumns().size());
    ASSERT_FALSE(graph->getColumns().empty());
    // With equal column counts, the same first and last record index means that both graphs cover
    // the same stretch of the log.
    EXPECT_EQ(graph->getColumns().front()->recordIndex, reference->getColumns().front()->recordIndex);
    EXPECT_EQ(graph->getColumns().back()->recordIndex, reference->getColumns().back()->recordIndex);
    EXPECT_EQ(graph->getToolbar()->getZoomBox()->GetStrings(), referenceZooms->GetStrings());
    EXPECT_EQ(graph->getToolbar()->getZoomBox()->GetSelection(), referenceZooms->GetSelection());
    // Two cores are alive at this point, then one; the numbers have to follow the order of
    // closing.
    ASSERT_TRUE(closeViewer(stepped->getFrame(), 2));
    ASSERT_TRUE(closeViewer(atOnce->getFrame(), 1));

    // Closed as soon as the frame is there, and again once the graph is in it but not laid out.
    for (bool graphMade : {false, true})
    {
        SCOPED_TRACE(graphMade ? "graph made" : "frame only");
        auto* early = new QuorTuneCore(params(logA));
        early->InitOnWorker();
        ASSERT_TRUE(EventPump::until([&] {
            // With graphMade false the frame alone ends the wait. With true a widget must be there
            // too, but nothing waits for it to be initialized, so the close falls between the
            // steps.
            return early->getFrame() != nullptr && (!graphMade || early->getFrame()->getActiveWidget() != nullptr);
        }));
        ASSERT_TRUE(closeViewer(early->getFrame(), 1));
    }
    expectMainRegistryUntouched();
}
