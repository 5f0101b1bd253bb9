/*
 * Drives a docked gauge carrier inside a real tabbed main window and checks its scrolling,
 * painting, edit mode, keys, file drops and closing. The fixture puts a manager and a drop
 * registrator into a shared context, builds carriers on that context and lists them with the
 * manager as a group's windows. Counting widgets, a greedy drop target and a recording manager
 * stand at the ends of the paths, so a test sees what the carrier passed on. Windows are destroyed
 * and painted by way of the event loop, so checks on either pump events first or wait with a time
 * limit. Pixel checks copy the window from the screen and therefore need it visible and uncovered.
 */
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"

#include "toolkit/bitmapcanvas/InfoPanel.h"
#include "toolkit/bitmapcanvas/InfoPanelRegistry.h"
#include "foundation/common/FileDropRegistrator.h"
#include "foundation/common/QuorContext.h"
#include "foundation/platform/CoveredPaints.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/GaugeSetIO.h"
#include "viewers/widgets/QuorControlBase.h"

#include "PlainControl.h"
#include "support/EventPump.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/aui/tabmdi.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

namespace
{
// A widget that counts what the carrier asks of it.
class CountingWidget : public PlainControl
{
public:
    CountingWidget(wxWindow* parent, const wxRect& place)
    {
        // Two-step creation: the base is default constructed and the window only comes into being
        // here, so the widget has an id and a parent as soon as the constructor returns.
        Create(parent, wxID_ANY, place.GetPosition(), place.GetSize());
    }
    // The shape is the whole rectangle in the widget's own coordinates, starting at (0, 0)
    // whatever its place on the page.
    wxRegion GetShape() override { return wxRegion(wxRect(wxPoint(0, 0), GetSize())); }
    void onGroupCommand(wxVariantHash& command) override { commands.push_back(command["cmd"].GetString()); }
    void refreshConfig() override { keys += 'R'; }
    void sendConfig() override { keys += 'W'; }
    void burnConfig() override { keys += 'B'; }
    void resetPeaks() override { ++peakResets; }
    void unregisterViewer() override { ++unregistered; }

    std::vector<wxString> commands;
    std::string keys;
    int peakResets = 0;
    int unregistered = 0;
};

// A drop target that takes every offer, to see whether the carrier passed one on.
class TakingTarget : public FileDropTargetBase
{
public:
    bool acceptsDrops() override { return true; }
    bool DropFiles(const wxArrayString& files) override
    {
        offers.push_back(files);
        // Returning true claims the offer. A target registered ahead of this one has to decline
        // before an offer gets this far.
        return true;
    }
    std::vector<wxArrayString> offers;
};

// A manager that only remembers which groups it was asked to hide and which imports reached it.
class HidingManager : public GaugeGroupManager
{
public:
    void beginTransaction() override { ++transactions; }
    bool insertGaugeRecord(GaugeProperties& properties) override
    {
        // Nothing is stored. The name is kept in order of arrival, and true reports success to the
        // importer.
        inserted.push_back(properties.name);
        return true;
    }
    int transactions = 0;
    std::vector<wxString> inserted;
};

class GaugeCarrierAuiMDIChildFrameTest : public ::testing::Test
{
protected:
    GaugeCarrierAuiMDIChildFrameTest()
    {
        // As the main window does first: an import keeps only gauges of a known type.
        GaugeSetIO::registerGaugeTypes();
        // Both objects go in before any carrier is built on this context; the drop test relies on
        // that, because a carrier registers itself with drops.
        context.setObject("GaugeGroupManager", &manager);
        context.setObject("FileDropRegistrator", &drops);
        parent = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "docking", wxPoint(0, 0), wxSize(600, 400));
        parent->Show();
    }
    ~GaugeCarrierAuiMDIChildFrameTest() override
    {
        // The help panel can outlive the carrier that made it, so closing the groups would not be
        // sure to remove it. It is looked up by name and destroyed on its own.
        if (InfoPanel* panel = findInfoPanel(GaugeCarrierAuiMDIChildFrame::kHelpPanelName))
            panel->Destroy();
        manager.closeAllGroups();
        parent->Destroy();
        // Destroying a top-level window is deferred to the event loop. Pumping here lets that
        // happen while context, manager and drops still exist, as members are destroyed only after
        // this body.
        EventPump::forMs(20);
    }
    // A docked carrier listed by the manager as the group's window.
    GaugeCarrierAuiMDIChildFrame* makeCarrier(const wxString& group)
    {
        auto* carrier = new GaugeCarrierAuiMDIChildFrame(parent, &context, wxNewId(), group);
        // The group is marked shown before the carrier is appended. The test on closing the page
        // starts from isGroupShown() being true.
        manager.showGroup(group, false);
        manager.appendCarrier(group, carrier);
        EventPump::forMs(30);
        return carrier;
    }
    CountingWidget* addWidget(GaugeCarrierAuiMDIChildFrame* carrier, const wxRect& place)
    {
        auto* widget = new CountingWidget(carrier->m_parentWindow, place);
        // The entry goes in before onWidgetAdded(), because the hook has to find the new widget:
        // the scroll test reads the new units straight after this call, without another
        // updateScrollArea().
        carrier->getIDtoControls()[widget->GetId()] = widget;
        GaugeProperties properties;
        carrier->onWidgetAdded(properties);
        return widget;
    }
    static wxSize scrollUnits(GaugeCarrierAuiMDIChildFrame* carrier)
    {
        return wxSize(carrier->getScrollArea()->GetScrollLines(wxHORIZONTAL),
                      carrier->getScrollArea()->GetScrollLines(wxVERTICAL));
    }
    // The carrier's pixels as they are on screen.
    static wxImage screenOf(wxWindow* window)
    {
        window->Refresh(false);
        // Refresh() only marks the window dirty; Update() paints it at once, and the pause gives
        // the screen time to show the result before it is copied.
        window->Update();
        EventPump::forMs(50);
        const wxSize size = window->GetClientSize();
        wxBitmap bitmap(size);
        {
            // Both device contexts end with this block. The bitmap must no longer be selected into
            // the memory one when it is converted to an image.
            wxClientDC screen(window);
            wxMemoryDC memory(bitmap);
            memory.Blit(0, 0, size.GetWidth(), size.GetHeight(), &screen, 0, 0);
        }
        return bitmap.ConvertToImage();
    }
    static wxColour pixel(const wxImage& image, int x, int y)
    {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }

    SettingsDir settings;
    // The context is given the addresses of manager and drops, and each carrier the address of the
    // context, so all three must outlive the windows. The destructor body sees to that.
    QuorContext context;
    HidingManager manager;
    FileDropRegistrator drops;
    // Created with new and never deleted directly: wxWidgets frees a frame after Destroy().
    wxAuiMDIParentFrame* parent;
};
} // namespace

TEST_F(GaugeCarrierAuiMDIChildFrameTest, ScrollAreaCoversTheWidgetsInUnitsOfTenPixels)
{
    // Narrower than the widgets: the toolkit counts no units for an area that fits.
    parent->SetSize(wxSize(300, 300));
    EventPump::forMs(30);
    GaugeCarrierAuiMDIChildFrame* carrier = makeCarrier("Race");
    carrier->updateScrollArea();
    EXPECT_EQ(scrollUnits(carrier), wxSize(0, 0)) << "no widgets, no units";

    addWidget(carrier, wxRect(100, 0, 150, 1200));
    addWidget(carrier, wxRect(300, 20, 200, 50));
    // The widgets span 100 to 250 and 300 to 500. The width counts from the leftmost edge, not
    // from 0, so 400 pixels give 40 units.
    EXPECT_EQ(scrollUnits(carrier).GetWidth(), 40) << "x from 100 to 500";
    EXPECT_EQ(carrier->getScrollArea()->GetViewStart().x, 0);

    // A widget left of the page scrolls the view to it; the area is wide enough to move.
    GaugeCarrierAuiMDIChildFrame* second = makeCarrier("Left");
    // The full widget size counts, including the part left of the page: 2000 by 1500 pixels give
    // 200 by 150 units. The offset of 35 pixels makes 3 whole units, so the view starts at 3 and
    // the remaining 5 pixels are dropped.
    addWidget(second, wxRect(-35, 0, 2000, 1500));
    EXPECT_EQ(scrollUnits(second), wxSize(200, 150));
    EXPECT_EQ(second->getScrollArea()->GetViewStart(), wxPoint(3, 0));
}

TEST_F(GaugeCarrierAuiMDIChildFrameTest, ClosingAGaugeHidesItKeepsOrDropsItsEntryAndAnUnknownIdClosesTheCarrier)
{
    GaugeCarrierAuiMDIChildFrame* carrier = makeCarrier("Race");
    CountingWidget* kept = addWidget(carrier, wxRect(0, 0, 50, 50));
    CountingWidget* removed = addWidget(carrier, wxRect(60, 0, 50, 50));

    // The flag decides only about the map entry: false keeps it, true drops it. In both cases the
    // widget is hidden and unregistered exactly once.
    carrier->CloseGauge(kept->GetId(), false);
    EXPECT_FALSE(kept->IsShown());
    EXPECT_EQ(kept->unregistered, 1);
    EXPECT_EQ(carrier->getIDtoControls().count(kept->GetId()), 1u);

    carrier->CloseGauge(removed->GetId(), true);
    EXPECT_FALSE(removed->IsShown());
    EXPECT_EQ(removed->unregistered, 1);
    EXPECT_EQ(carrier->getIDtoControls().count(removed->GetId()), 0u);
    ASSERT_NE(manager.getGroupCarriers("Race"), nullptr);
    EXPECT_EQ(manager.getGroupCarriers("Race")->size(), 1u);

    // The carrier goes, and the manager no longer lists a window that is gone.
    wxWeakRef<wxWindow> alive(carrier);
    // No widget has the id -1, so the call is taken as meant for the carrier. The manager's list
    // must be empty right away, while the window itself may live until events have run.
    carrier->CloseGauge(-1, false);
    EXPECT_TRUE(manager.getGroupCarriers("Race")->empty());
    EXPECT_EQ(manager.findGroupCarrier("Race"), nullptr);
    EXPECT_TRUE(EventPump::until([&] { return alive.get() == nullptr; }, 2000));
    EXPECT_EQ(manager.hideGroup("Race", true), 1) << "hiding touches no destroyed window";
}

TEST_F(GaugeCarrierAuiMDIChildFrameTest, EditModePaintsTheCheckerAndTheRedLasso)
{
    GaugeCarrierAuiMDIChildFrame* carrier = makeCarrier("Race");
    wxImage image = screenOf(carrier->getScrollArea());
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(pixel(image, 5, 5), *wxBLACK) << "outside edit mode";

    manager.setEditMode(true);
    image = screenOf(carrier->getScrollArea());
    const wxColour grey(128, 128, 128);
    const wxColour light(230, 230, 230);
    // Tiles are 10 pixels wide and high, and each probe sits in the middle of one. A tile is grey
    // where column plus row is even: (15, 15) is column 1, row 1 and grey, while (25, 15) is
    // column 2, row 1 and light.
    const struct
    {
        int x, y;
        wxColour colour;
    } probes[] = {
        {5, 5, grey},   {15, 5, light}, {25, 5, grey},  {35, 5, light},
        {5, 15, light}, {15, 15, grey}, {25, 15, light}, {5, 25, grey},
    };
    for (const auto& probe : probes)
        EXPECT_EQ(pixel(image, probe.x, probe.y), probe.colour) << probe.x << "," << probe.y;

    // A lasso from (40, 40) to the pointer at (140, 120) in the carrier, over one widget.
    CountingWidget* inside = addWidget(carrier, wxRect(100, 90, 60, 60));
    // The first widget reaches from (100, 90) to (160, 150), so the lasso covers only a part of
    // it, and touching is enough to select. This one starts at (300, 200), well clear of the
    // lasso.
    CountingWidget* outside = addWidget(carrier, wxRect(300, 200, 40, 40));
    wxUIActionSimulator pointer;
    const wxPoint origin = carrier->getScrollArea()->GetScreenPosition();
    // The simulator moves the real pointer in screen coordinates, hence the added origin of the
    // scroll area.
    pointer.MouseMove(origin + wxPoint(40, 40));
    EventPump::forMs(50);
    pointer.MouseDown();
    // The press arrives through the event loop. A start other than wxDefaultPosition shows that
    // the carrier has taken it; moving earlier could lose the beginning of the lasso.
    EventPump::until([&] { return carrier->getLassoStart() != wxDefaultPosition; }, 1000);
    ASSERT_NE(carrier->getLassoStart(), wxDefaultPosition);
    pointer.MouseMove(origin + wxPoint(140, 120));
    EventPump::forMs(80);
    image = screenOf(carrier->getScrollArea());
    const wxColour red(255, 0, 0);
    int redOnTop = 0;
    for (int x = 42; x < 138; ++x)
        redOnTop += pixel(image, x, 40) == red ? 1 : 0;
    EXPECT_GT(redOnTop, 40) << "a dashed red line along the top";
    EXPECT_LT(redOnTop, 96) << "with gaps";
    // (90, 80) is the centre of the lasso and still outside the widget that starts at (100, 90),
    // so the pixel shows the area itself.
    EXPECT_NE(pixel(image, 90, 80), red) << "the inside is not filled";
    pointer.MouseUp();
    EXPECT_TRUE(EventPump::until([&] { return carrier->getLassoStart() == wxDefaultPosition; }, 1000));
    // The click let go of every selection; the lasso selected what it touched.
    EXPECT_EQ(inside->commands, (std::vector<wxString>{"gauge_deselect", "gauge_select"}));
    EXPECT_EQ(outside->commands, (std::vector<wxString>{"gauge_deselect"}));
    manager.setEditMode(false);
}

TEST_F(GaugeCarrierAuiMDIChildFrameTest, OneHelpPanelFollowsTheCarrierInEditModeAndIsMadeAnewAfterClosing)
{
    // The page has to exist before edit mode is switched on, as the panel is expected to show its
    // text right after that.
    TempDir::writeText(SettingsDir::configDir() + "editmodehelp.html", "<p>Drag to select</p>");
    GaugeCarrierAuiMDIChildFrame* first = makeCarrier("One");
    first->setEditMode(true);
    InfoPanel* panel = findInfoPanel(GaugeCarrierAuiMDIChildFrame::kHelpPanelName);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(panel->GetSize(), wxSize(270, 400));
    EXPECT_EQ(panel->getRestingAlpha(), 180);
    EXPECT_EQ(panel->getAppliedAlpha(), 180);
    EXPECT_NE(panel->getHtmlWindow()->ToText().Find("Drag to select"), wxNOT_FOUND);
    // The panel is 270 wide, so subtracting 270 from the carrier's top right corner puts their
    // right edges in line.
    const auto topRight = [](wxWindow* window) {
        return wxPoint(window->GetScreenPosition().x + window->GetSize().GetWidth(), window->GetScreenPosition().y);
    };
    EXPECT_EQ(panel->GetPosition(), topRight(first) - wxPoint(270, 0));

    first->setEditMode(false);
    EXPECT_FALSE(panel->IsShown());

    GaugeCarrierAuiMDIChildFrame* second = makeCarrier("Two");
    // The smaller size gives this carrier another top right corner than the first had, so the
    // position check proves that the shared panel moved.
    second->SetSize(wxRect(0, 0, 300, 200));
    second->setEditMode(true);
    EXPECT_EQ(findInfoPanel(GaugeCarrierAuiMDIChildFrame::kHelpPanelName), panel) << "the one panel";
    EXPECT_EQ(panel->GetPosition(), topRight(second) - wxPoint(270, 0));

    // Closed by hand, even after its maker went: the next switch-on makes a new one.
    wxWeakRef<wxWindow> old(panel);
    // This destroys the carrier that made the panel. The panel must survive it, since it is closed
    // through the same pointer just below.
    manager.hideGroup("One", true);
    EventPump::forMs(30);
    panel->Close();
    EXPECT_TRUE(EventPump::until([&] { return old.get() == nullptr; }, 2000));
    EXPECT_EQ(findInfoPanel(GaugeCarrierAuiMDIChildFrame::kHelpPanelName), nullptr);
    // Edit mode was never switched off on this carrier. Switching it on again must still look for
    // the panel and build one, not return early because the state is unchanged.
    second->setEditMode(true);
    InfoPanel* fresh = findInfoPanel(GaugeCarrierAuiMDIChildFrame::kHelpPanelName);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsShown());
}

// The help window of edit mode has its title and shows the user's own page, else the one the
// program ships, else says that the page is missing: never an empty window.
TEST_F(GaugeCarrierAuiMDIChildFrameTest, TheHelpPanelIsTitledAndShowsTheUsersPageTheShippedOneOrSaysItIsMissing)
{
    // A null users or shipped means that this file is not written for the case.
    struct Case
    {
        const char* what;
        const char* users;
        const char* shipped;
        const char* shows;
    };
    const Case cases[] = {
        {"the user's own page", "<p>Drag to select</p>", "<p>Shipped help</p>", "Drag to select"},
        {"the program's page", nullptr, "<p>Shipped help</p>", "Shipped help"},
        {"no page at all", nullptr, nullptr, "The help page for edit mode is missing"},
    };
    GaugeCarrierAuiMDIChildFrame* carrier = makeCarrier("One");
    // The directory setup is shared by the whole process, so the current program tree is
    // remembered and put back after the loop.
    const wxString fixtureTree = DirHelper::getDir(DirHelper::DIR_PROGRAM);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The program's tree and the user's writable one apart, as an installed program has them.
        TempDir program, writable;
        // The variable is set only around this init(); the one that restores the fixture's tree
        // runs without it.
        wxSetEnv("QUORDIR_RW", writable.path());
        DirHelper::init(program.path());
        wxUnsetEnv("QUORDIR_RW");
        if (c.users != nullptr)
            TempDir::writeText(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "editmodehelp.html", c.users);
        if (c.shipped != nullptr)
        {
            DirHelper::makePath(program.path() + "/config");
            TempDir::writeText(program.path() + "/config/editmodehelp.html", c.shipped);
        }
        carrier->setEditMode(true);
        InfoPanel* panel = findInfoPanel(GaugeCarrierAuiMDIChildFrame::kHelpPanelName);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetTitle(), "Edit mode help");
        EXPECT_NE(panel->getHtmlWindow()->ToText().Find(c.shows), wxNOT_FOUND) << panel->getHtmlWindow()->ToText();
        carrier->setEditMode(false);
        // Each case needs a panel built from its own files. Destruction is deferred, so the loop
        // waits until the name is no longer found; otherwise the next case could pick up the old
        // panel.
        panel->Destroy();
        EventPump::until([] { return findInfoPanel(GaugeCarrierAuiMDIChildFrame::kHelpPanelName) == nullptr; }, 2000);
    }
    DirHelper::init(fixtureTree);
}

TEST_F(GaugeCarrierAuiMDIChildFrameTest, KeysReachTheWidgetsHooksAndEscGivesTheParentTheFocus)
{
    GaugeCarrierAuiMDIChildFrame* carrier = makeCarrier("Race");
    CountingWidget* a = addWidget(carrier, wxRect(0, 0, 50, 50));
    CountingWidget* b = addWidget(carrier, wxRect(60, 0, 50, 50));
    // Called once both widgets exist, as the presses below go straight to the event handler of a.
    carrier->connectKeys(carrier);
    // The expected strings add up over the cases, in order: three Alt presses build "RWB", and the
    // last two must leave it as it is. Reordering the rows would break them.
    const struct
    {
        int key;
        bool alt;
        bool taken;
        const char* keys;
    } cases[] = {
        {'R', true, true, "R"}, {'W', true, true, "RW"}, {'B', true, true, "RWB"},
        {'R', false, false, "RWB"}, {'X', true, false, "RWB"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<char>(c.key));
        wxKeyEvent press(wxEVT_KEY_DOWN);
        press.m_keyCode = c.key;
        press.m_altDown = c.alt;
        press.SetEventObject(a);
        press.SetId(a->GetId());
        // Through the binding connectKeys made on the widget.
        const bool handled = a->GetEventHandler()->ProcessEvent(press);
        EXPECT_EQ(a->keys, c.keys);
        // The press went to a alone, yet b must have the same record: a shortcut is handed to all
        // widgets of the carrier.
        EXPECT_EQ(b->keys, c.keys);
        // A key counts as taken only if a handler ran and did not skip the event. Skipped keys
        // stay available to other handlers.
        EXPECT_EQ(handled && !press.GetSkipped(), c.taken);
    }

    carrier->resetPeaks();
    EXPECT_EQ(a->peakResets + b->peakResets, 2);

    // Esc is taken here, the focus handed to the page's parent (the tabbed area, which gives
    // it straight back to its page's first child).
    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(a);
    EXPECT_TRUE(a->GetEventHandler()->ProcessEvent(escape));
    EXPECT_FALSE(escape.GetSkipped());
    EXPECT_EQ(a->keys, "RWB") << "not passed to the hooks";
}

TEST_F(GaugeCarrierAuiMDIChildFrameTest, DroppedFilesAreImportedInEditModeAndPassedOnOutsideIt)
{
    TempDir dir;
    const wxString one = dir.file("one.xml");
    const wxString two = dir.file("two.xml");
    TempDir::writeText(one, "<?xml version=\"1.0\"?><GaugeSet><Gauge type=\"Digital\" name=\"rpm\" x=\"1\" "
                            "y=\"2\" width=\"30\" height=\"40\"/></GaugeSet>");
    TempDir::writeText(two, "<?xml version=\"1.0\"?><GaugeSet><Gauge type=\"Text\" name=\"map\"/></GaugeSet>");
    GaugeCarrierAuiMDIChildFrame* carrier = makeCarrier("Race");
    // The registrator keeps a bare pointer to this local object, so it is unregistered before the
    // test ends.
    TakingTarget next;
    drops.RegisterTarget(&next);
    ASSERT_EQ(drops.getTargets().front(), carrier) << "the carrier registered itself";

    // Neither XML nor a gauge set: refused without a transaction.
    const wxString text = dir.file("notes.xml");
    TempDir::writeText(text, "not xml at all");
    const wxString other = dir.file("other.xml");
    TempDir::writeText(other, "<?xml version=\"1.0\"?><Layout><Gauge type=\"Text\" name=\"tps\"/></Layout>");
    // Three unusable files sit between the two good ones, which shows that a bad file does not
    // stop the import of those after it.
    wxArrayString files;
    files.Add(one);
    files.Add(dir.file("missing.xml"));
    files.Add(text);
    files.Add(other);
    files.Add(two);
    // True here comes from the second target: outside edit mode the carrier declines and the offer
    // moves on.
    EXPECT_TRUE(drops.offer(files));
    EXPECT_TRUE(manager.inserted.empty()) << "not in edit mode";
    ASSERT_EQ(next.offers.size(), 1u);

    manager.setEditMode(true);
    EXPECT_TRUE(drops.offer(files));
    EXPECT_EQ(manager.inserted, (std::vector<wxString>{"rpm", "map"}));
    // Five files were offered and two transactions begun, so a file is checked before its
    // transaction starts.
    EXPECT_EQ(manager.transactions, 2) << "one per file";
    EXPECT_EQ(next.offers.size(), 1u) << "the carrier ended the offer";
    manager.setEditMode(false);

    // Gone from the list with the carrier.
    wxWeakRef<wxWindow> alive(carrier);
    // The registrator would otherwise be left with a pointer to a destroyed window, so the carrier
    // has to take itself off the list when it goes.
    manager.hideGroup("Race", true);
    EXPECT_TRUE(EventPump::until([&] { return alive.get() == nullptr; }, 2000));
    EXPECT_EQ(drops.getTargets(), (std::vector<FileDropTargetBase*>{&next}));
    drops.UnregisterTarget(&next);
}

TEST_F(GaugeCarrierAuiMDIChildFrameTest, ClosingThePageHidesTheGroup)
{
    GaugeCarrierAuiMDIChildFrame* carrier = makeCarrier("Race");
    wxWeakRef<wxWindow> alive(carrier);
    ASSERT_TRUE(manager.isGroupShown("Race"));
    carrier->Close();
    // The group reads as hidden as soon as Close() returns; the window follows later through the
    // event loop.
    EXPECT_FALSE(manager.isGroupShown("Race"));
    EXPECT_TRUE(EventPump::until([&] { return alive.get() == nullptr; }, 2000));
}

// The area paints all of the page, black outside edit mode: the book and the main window
// above it need not paint under it, and the page itself erases nothing, yet shows no gap.
TEST_F(GaugeCarrierAuiMDIChildFrameTest, TheAreaCoversThePageForTheWindowsAboveIt)
{
    GaugeCarrierAuiMDIChildFrame* carrier = makeCarrier("Race");
    CountingWidget* widget = addWidget(carrier, wxRect(40, 30, 60, 60));
    wxWindow* book = parent->GetClientWindow();
    // Rectangles are carried over by way of screen coordinates, because widget, page and book each
    // count from their own corner. Only the position changes, the size stays.
    const auto inBook = [book](wxWindow* window, const wxRect& rect) {
        return wxRect(book->ScreenToClient(window->ClientToScreen(rect.GetPosition())), rect.GetSize());
    };
    const wxRect page(wxPoint(0, 0), carrier->GetClientSize());
    // Each region is given in the coordinates of the window named in above. The last row is the
    // counter-check: a strip 3 pixels high at the top of the book, where the tabs are, is not
    // covered by the page.
    const struct
    {
        const char* what;
        wxWindow* above;
        wxRect area;
        bool covered;
    } cases[] = {
        {"a gauge, for the book", book, inBook(widget, wxRect(widget->GetClientSize())), true},
        {"the whole page, for the book", book, inBook(carrier, page), true},
        {"the whole page, for the main window", parent,
         wxRect(parent->ScreenToClient(carrier->ClientToScreen(wxPoint(0, 0))), page.GetSize()), true},
        {"the whole page, for the page itself", carrier, page, true},
        {"the book's tabs", book, wxRect(0, 0, book->GetClientSize().GetWidth(), 3), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CoveredPaints::covered(c.above, wxRegion(c.area)), c.covered);
    }
    const wxImage shown = screenOf(carrier);
    ASSERT_TRUE(shown.IsOk());
    const wxSize size = shown.GetSize();
    // The last column and row are at size minus one; reading at the size itself would be outside
    // the image.
    for (const wxPoint& corner : {wxPoint(0, 0), wxPoint(size.GetWidth() - 1, 0), wxPoint(0, size.GetHeight() - 1),
                                  wxPoint(size.GetWidth() - 1, size.GetHeight() - 1)})
        EXPECT_EQ(pixel(shown, corner.x, corner.y), *wxBLACK) << corner.x << "," << corner.y;
}

// A gauge that paints all of itself changes: the area under it is not drawn; under one that
// does not, it is, and the picture around both stays black.
TEST_F(GaugeCarrierAuiMDIChildFrameTest, TheAreaDrawsNothingUnderAnOpaqueGaugesChange)
{
    GaugeCarrierAuiMDIChildFrame* carrier = makeCarrier("Race");
    CountingWidget* opaque = addWidget(carrier, wxRect(40, 30, 60, 60));
    CountingWidget* plain = addWidget(carrier, wxRect(200, 30, 60, 60));
    // Only this gauge is marked. The plain one has the same size and class, so a difference in the
    // counts comes from the mark.
    CoveredPaints::markOpaque(opaque);
    // The first pause lets pending paints finish before the counter is read, so that the
    // difference holds only those caused by this change. The second lets late ones arrive.
    const auto areaPaintsFor = [&](wxWindow* changed) {
        EventPump::forMs(100);
        const unsigned before = carrier->getAreaPaints();
        changed->Refresh(false);
        changed->Update();
        EventPump::forMs(100);
        return carrier->getAreaPaints() - before;
    };
    // The counts differ in strictness: exactly none under the marked gauge, but at least one under
    // the other, as the system may split or repeat a paint.
    EXPECT_EQ(areaPaintsFor(opaque), 0u);
    EXPECT_GE(areaPaintsFor(plain), 1u);
    const wxImage shown = screenOf(carrier->getScrollArea());
    ASSERT_TRUE(shown.IsOk());
    // The marked gauge covers x 40 to 99 and y 30 to 89. The first two points lie 5 pixels before
    // it and just past it, the third between both gauges.
    for (const wxPoint& beside : {wxPoint(35, 25), wxPoint(105, 95), wxPoint(150, 60)})
        EXPECT_EQ(pixel(shown, beside.x, beside.y), *wxBLACK) << beside.x << "," << beside.y;
}
