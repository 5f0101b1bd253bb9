// Settings > Ignition outputs of the running main window on the shipped tree, against the
// simulated K5 of the sample firmware: the rows show the coil drivers the ECU holds, a choice
// goes into the ECU at once, Burn stores it, and the window shows it again when reopened.
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "foundation/config/OutputChannelSQL.h"
#include "tuning/ecusetup/IgnitionOutputPanel.h"
#include "tuning/editors/StaticControlPanel.h"

#include "support/ModalRecorder.h"
#include "support/SampleK5Window.h"

#include <wx/choice.h>

#include <map>
#include <mutex>
#include <vector>

namespace
{
// Follows one coil driver choice from the window into the simulated ECU, through a burn, and back
// into a reopened window. Two views of the ECU are compared: ecuByte reads its working pages,
// which change with the choice, and burnedByte reads the images the burn listener collected, which
// change only with Burn. The fixture installs that listener before the test body runs, so an
// earlier state of -1 means no burn was seen. The byte of h21 goes from 1 to 5 in the working
// pages first and in the burned image after.
const char* const kTitle = "h[2] table - Ignition outputs";
// shows compares whole strings, so these labels must match the rows of the choice exactly.
const char* const kDriver0 = "Ignition 0 (0.02A) Logic-level coil driver, EC36 pin 1";
const char* const kDriver5 = "Ignition 5 (0.02A) Logic-level coil driver, EC36 pin 14";

class MainFrameIgnitionOutputsTest : public SampleK5Window
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, but TearDown still runs.
        ASSERT_TRUE(loaded) << firmware.error();
        ASSERT_TRUE(opened) << server.error();
        // The cache is static and outlives a test, so it is emptied before and after to carry
        // nothing over.
        OutputChannelSQL::clearCache();
        // Images are added under the mutex that burnedByte takes, so a burn may be reported from
        // another thread while the test polls.
        persona->megatune().setBurnListener([this](const std::map<int, MegatunePersona::Bytes>& images) {
            std::lock_guard<std::mutex> lock(mutex);
            burned.push_back(images);
        });
    }
    void TearDown() override
    {
        if (InfoWindow* info =
                InfoWindow::findOpen("There were invalid settings and/or conflicts", INFO_WINDOW_WARNING_NOTICE))
            info->Destroy();
        closeWindows();
        OutputChannelSQL::clearCache();
    }

    IgnitionOutputPanel* openPanel()
    {
        // Null comes back when the menu row is missing, when no window with the title appears
        // within 10 seconds, or when it holds no such panel.
        const int item = menuItem("Settings", "Ignition outputs");
        if (item == wxNOT_FOUND)
            return nullptr;
        command(item);
        wxTopLevelWindow* window = nullptr;
        EventPump::until([&] { return (window = windowTitled(kTitle)) != nullptr; }, 10000);
        return window ? WindowLookup::childOf<IgnitionOutputPanel>(window) : nullptr;
    }
    static const Symbol& symbol(const char* name)
    {
        const Symbol* found = MTConfigData::getGlobal()->getSymbol(name);
        EXPECT_NE(found, nullptr) << name;
        // An unknown name is recorded as a failure, and an empty symbol stands in so that the
        // reference stays valid.
        static const Symbol none;
        return found != nullptr ? *found : none;
    }
    // The byte the simulated ECU holds in its working pages, -1 outside them.
    int ecuByte(const Symbol& s) const
    {
        const MegatunePersona::Bytes page = persona->megatune().pageImage(s.m_pageNo);
        // The cast turns a negative offset into a huge one, so it fails the range check and gives
        // -1 too.
        return size_t(s.m_offset) < page.size() ? int(page[size_t(s.m_offset)]) : -1;
    }
    // The byte of the last burn, -1 before any burn.
    int burnedByte(const Symbol& s)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (burned.empty())
            return -1;
        // Only the last burn counts: a page missing from it gives -1 even if an earlier burn held
        // it.
        const auto page = burned.back().find(s.m_pageNo);
        if (page == burned.back().end() || size_t(s.m_offset) >= page->second.size())
            return -1;
        return int(page->second[size_t(s.m_offset)]);
    }
    static bool shows(IgnitionOutputPanel* panel, int row, const wxString& label)
    {
        return panel->getOutputChoice(row)->GetStringSelection() == label;
    }

    NameTheEcuHook names;
    std::mutex mutex;
    std::vector<std::map<int, MegatunePersona::Bytes>> burned;
};
}

TEST_F(MainFrameIgnitionOutputsTest, AChoiceIsSentBurnedAndShownAgain)
{
    ASSERT_TRUE(startedOnline());
    const Symbol& h20 = symbol("h20");
    const Symbol& h21 = symbol("h21");
    // The starting bytes are pinned so that the later change of h21 from 1 to 5 is a real one. The
    // byte is the driver's number in the label: 1 shows as "Ignition 1".
    ASSERT_EQ(ecuByte(h20), 0);
    ASSERT_EQ(ecuByte(h21), 1);

    IgnitionOutputPanel* panel = openPanel();
    ASSERT_NE(panel, nullptr) << WindowLookup::windowTitles();
    // The two drivers in use show the coil drivers the ECU holds, each row offering all eight.
    ASSERT_TRUE(EventPump::until([&] { return shows(panel, 0, kDriver0); }, 10000))
        << panel->getOutputChoice(0)->GetStringSelection();
    EXPECT_EQ(panel->getOutputChoice(1)->GetStringSelection(),
              "Ignition 1 (0.02A) Logic-level coil driver, EC36 pin 2");
    EXPECT_EQ(panel->getFiringOrder(), "0, 1");
    EXPECT_EQ(panel->getDualChoice()->GetStringSelection(), "Disabled");
    EXPECT_EQ(panel->getInUseChoice()->GetStringSelection(), "01..00");
    // Rows not in use are disabled but still offer all eight drivers; only rows 0 and 1 can be
    // changed.
    for (int row = 0; row < IgnitionOutputPanel::kRows; ++row)
    {
        wxChoice* choice = panel->getOutputChoice(row);
        EXPECT_EQ(choice->GetCount(), 8u) << "row " << row;
        EXPECT_NE(choice->FindString(kDriver5), wxNOT_FOUND) << "row " << row;
        EXPECT_NE(choice->GetStringSelection(), "INVALID") << "row " << row;
        EXPECT_NE(choice->GetStringSelection(), "CONFLICT") << "row " << row;
        EXPECT_EQ(choice->IsEnabled(), row <= 1) << "row " << row;
    }

    // Row 1 moved to driver 5: the ECU holds it at once, not burned yet.
    wxChoice* row1 = panel->getOutputChoice(1);
    // Selecting from code sends no event, so the choice event is built and sent by hand below. The
    // result is false when the label is not in the list.
    ASSERT_TRUE(row1->SetStringSelection(kDriver5));
    wxCommandEvent chosen(wxEVT_CHOICE, row1->GetId());
    chosen.SetEventObject(row1);
    chosen.SetInt(row1->GetSelection());
    chosen.SetString(row1->GetStringSelection());
    row1->GetEventHandler()->ProcessEvent(chosen);
    // The write reaches the ECU some time after the event is handled, so it is polled for.
    ASSERT_TRUE(EventPump::until([&] { return ecuByte(h21) == 5; }, 10000)) << ecuByte(h21);
    EXPECT_EQ(ecuByte(h20), 0) << "the other row is untouched";
    // The list puts a space before the name, so this means h21 and nothing else.
    EXPECT_EQ(changedCells(), " h21");
    // -1 shows that the choice alone has burned nothing.
    EXPECT_EQ(burnedByte(h21), -1);

    // Set up before the press, so that a modal question is answered Yes and does not hold up the
    // test.
    ModalRecorder answers(wxID_YES);
    // The Burn button is looked for from the top-level window, since its control panel is not
    // searched for inside the output panel.
    auto* controls = WindowLookup::childOf<StaticControlPanel>(wxGetTopLevelParent(panel));
    ASSERT_NE(controls, nullptr);
    auto* burn = wxDynamicCast(controls->FindWindow(StaticControlPanel::BUTTON_BURN), wxButton);
    ASSERT_NE(burn, nullptr);
    WindowLookup::press(burn);
    ASSERT_TRUE(EventPump::until([&] { return burnedByte(h21) == 5; }, 10000)) << burnedByte(h21);
    // 0 and not -1: the burned image holds the byte of the untouched row as well.
    EXPECT_EQ(burnedByte(h20), 0);
    EXPECT_TRUE(EventPump::until([&] { return changedCells().empty(); }, 10000)) << changedCells();

    // Reopened, the window shows the driver the ECU now keeps.
    wxGetTopLevelParent(panel)->Close();
    // The old window must be gone first, or openPanel could find it by its title. The old panel
    // pointer is not used again before it is replaced.
    ASSERT_TRUE(EventPump::until([] { return WindowLookup::shownCount(kTitle) == 0; }, 10000));
    panel = openPanel();
    ASSERT_NE(panel, nullptr) << WindowLookup::windowTitles();
    // The rows are filled some time after the window opens, so the first look may come too early.
    EXPECT_TRUE(EventPump::until([&] { return shows(panel, 1, kDriver5); }, 10000))
        << panel->getOutputChoice(1)->GetStringSelection();
    EXPECT_TRUE(shows(panel, 0, kDriver0));
    EXPECT_TRUE(liveFramesResume());
    // The message is built only on failure, when the list has a first element.
    EXPECT_TRUE(names.unexpected.empty()) << names.unexpected.front();
}
