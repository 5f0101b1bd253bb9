// The frame manager's layout asked for later: the requests made meanwhile are served by one
// update from the event loop, which sees what changed after them.
#include "shell/toolbars/DeferredAuiManager.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include <memory>

namespace
{
class DeferredAuiManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "deferred layout", wxPoint(30, 30), wxSize(400, 300));
        manager = std::make_unique<DeferredAuiManager>(frame);
        centre = new wxPanel(frame);
        manager->AddPane(centre, wxAuiPaneInfo().Name("centre").CenterPane());
        manager->Update();
        frame->Show();
        EventPump::forMs(50);
    }
    void TearDown() override
    {
        if (manager)
            manager->UnInit();
        manager.reset();
        frame->Destroy();
        EventPump::forMs(20);
    }

    // A bar across the top: the centre is pushed below it once the layout is updated.
    void addTopBar()
    {
        auto* bar = new wxPanel(frame);
        manager->AddPane(bar, wxAuiPaneInfo().Name("bar").Top().BestSize(100, kBarHeight).CaptionVisible(false));
    }
    bool centreBelowBar() const { return centre->GetPosition().y >= kBarHeight; }

    static constexpr int kBarHeight = 40;
    wxFrame* frame = nullptr;
    std::unique_ptr<DeferredAuiManager> manager;
    wxPanel* centre = nullptr;
};
} // namespace

TEST_F(DeferredAuiManagerTest, RequestsAreServedLaterByOneUpdateWithWhatCameAfterThem)
{
    ASSERT_FALSE(centreBelowBar());
    for (int i = 0; i < 3; ++i)
        manager->updateLater();
    addTopBar();
    EXPECT_TRUE(manager->isUpdatePending());
    EXPECT_FALSE(centreBelowBar()) << "laid out inside the request";
    ASSERT_TRUE(EventPump::until([this] { return !manager->isUpdatePending(); }, 3000));
    EXPECT_TRUE(centreBelowBar());

    // Served once, it can be asked for again.
    manager->GetPane("bar").Hide();
    manager->updateLater();
    EXPECT_TRUE(manager->isUpdatePending());
    ASSERT_TRUE(EventPump::until([this] { return !manager->isUpdatePending(); }, 3000));
    EXPECT_LT(centre->GetPosition().y, kBarHeight);
}

TEST_F(DeferredAuiManagerTest, AManagerThatLetGoOrWasDeletedMeanwhileIsNotTouched)
{
    // Let go of its frame: the pending update has nothing to lay out.
    manager->updateLater();
    manager->UnInit();
    EXPECT_TRUE(EventPump::until([this] { return !manager->isUpdatePending(); }, 3000));

    // Deleted: the request goes with it.
    manager->SetManagedWindow(frame);
    manager->updateLater();
    manager->UnInit();
    const wxPoint placed = centre->GetPosition();
    manager.reset();
    EventPump::forMs(50);
    // No layout came after the deletion and the frame routes no event to the manager.
    EXPECT_EQ(centre->GetPosition(), placed);
    EXPECT_EQ(frame->GetEventHandler(), frame);
}
