// Each settings row of the Preferences menu and the Dev menu opened and closed unsaved from the
// running console build against the simulated K5: live frames keep coming while it is open and
// after it, and a restarted program syncs on the same simulator.
#include "common/BuildVariant.h"

#include "support/DialogTestSupport.h"
#include "support/SampleK5Window.h"

#include <wx/dialog.h>
#include <wx/weakref.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// Names the ECU and lets every other modal dialog show, for the test to look at and cancel.
class ShowEveryDialog : public NameTheEcuHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        return dynamic_cast<wxTextEntryDialog*>(dialog) ? NameTheEcuHook::Enter(dialog) : wxID_NONE;
    }
};

class MainFrameSettingsLinkTest : public SampleK5Window
{
protected:
    MainFrameSettingsLinkTest()
    {
        wasConsole = BuildVariant::isConsole();
        BuildVariant::setConsole(true);
    }
    ~MainFrameSettingsLinkTest() override
    {
        closeWindows();
        BuildVariant::setConsole(wasConsole);
    }

    unsigned liveFrames() const
    {
        return frame->getController()->getDevice()->getRealtimeStatistics()->getPackets();
    }
    bool framesKeepComing() const
    {
        const unsigned before = liveFrames();
        return EventPump::until([&] { return liveFrames() > before + 2; }, 3000);
    }

    bool wasConsole = false;
    ShowEveryDialog dialogs;
};
} // namespace

TEST_F(MainFrameSettingsLinkTest, EachSettingsWindowOpenedAndClosedUnsavedLeavesTheLinkRunning)
{
    ASSERT_TRUE(startedOnline());
    const struct
    {
        const char* menu;
        const char* row;
        bool modal;
    } rows[] = {
        {"Preferences", "ECU Communication", true},
        {"Preferences", "GPS Communication", true},
        {"Preferences", "Environment Config", false},
        {"Preferences", "TableEditor3D Preferences", false},
        {"Preferences", "QuorTune Preferences...", true},
        {"Dev", "Trigger Settings Visual", false},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.row);
        const int item = menuItem(r.menu, r.row);
        ASSERT_NE(item, wxNOT_FOUND) << WindowLookup::menuTitles(frame.get());
        std::set<wxWindow*> before(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
        bool modal = false;
        bool flowingWhileOpen = false;
        bool onlineWhileOpen = false;
        {
            DialogTestSupport::WhenModal<wxDialog> look([&](wxDialog* dialog) {
                modal = true;
                onlineWhileOpen = online();
                flowingWhileOpen = framesKeepComing();
                dialog->EndModal(wxID_CANCEL);
            });
            command(item);
            EventPump::forMs(300);
        }
        EXPECT_EQ(modal, r.modal);
        if (!modal)
        {
            // A window of its own: live data go on while it is open, then its close box.
            std::vector<wxWeakRef<wxWindow>> opened;
            for (wxWindow* window : wxTopLevelWindows)
                if (before.count(window) == 0 && !window->IsBeingDeleted() && window->IsShown())
                    opened.emplace_back(window);
            EXPECT_FALSE(opened.empty()) << "the row opens a window";
            onlineWhileOpen = online();
            flowingWhileOpen = framesKeepComing();
            for (wxWeakRef<wxWindow>& window : opened)
                if (window)
                    window->Close();
            EventPump::forMs(300);
        }
        EXPECT_TRUE(onlineWhileOpen);
        EXPECT_TRUE(flowingWhileOpen);
        EXPECT_TRUE(liveFramesResume());
        EXPECT_TRUE(restartedProgramSyncs());
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
