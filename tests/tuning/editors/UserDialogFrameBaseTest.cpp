/*
 * Hands file drops to a UserDialogFrameBase through its wx drop target and checks who decides on
 * them. The frame passes the names to the controller in m_stViewersCtrl and returns its answer;
 * with no controller it refuses and logs.
 */
#include "tuning/editors/UserDialogFrameBase.h"

#include "tuning/editors/StaticViewersController.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/dnd.h>

#include <vector>

namespace
{
class TakingController : public StaticViewersController
{
public:
    explicit TakingController(bool takes) : m_takes(takes) {}
    // Keeps the names and gives a fixed answer, so a case can tell whether the frame returns the
    // controller's result unchanged.
    bool openDroppedFile(const wxArrayString& filenames) override
    {
        received.push_back(filenames);
        return m_takes;
    }
    std::vector<wxArrayString> received;

private:
    bool m_takes;
};

// What the toolkit does with a drop once it has the names.
bool drop(wxWindow* window, const wxArrayString& names)
{
    // A window without a file drop target gives null here and counts as a refusal, so the first
    // test also checks the log.
    auto* target = dynamic_cast<wxFileDropTarget*>(window->GetDropTarget());
    return target != nullptr && target->OnDropFiles(3, 4, names);
}

const char* const kRefused = "UserDialogFrameBase::OnDropFiles() - m_stViewersCtrl is NULL";

class UserDialogFrameBaseTest : public ::testing::Test
{
protected:
    UserDialogFrameBaseTest() : m_frame(new UserDialogFrameBase(nullptr, nullptr, nullptr))
    {
        m_names.Add("/tmp/base.quorcfg");
        m_names.Add("/tmp/table.txt");
    }
    // wx top-level windows are ended with Destroy(), which defers the deletion until pending
    // events are handled.
    ~UserDialogFrameBaseTest() override { m_frame->Destroy(); }

    UserDialogFrameBase* m_frame;
    wxArrayString m_names;
};
}

TEST_F(UserDialogFrameBaseTest, ADropWithoutAControllerIsRefusedAndLogged)
{
    LogCapture log;
    EXPECT_FALSE(drop(m_frame, m_names));
    EXPECT_TRUE(log.contains(kRefused));
}

TEST_F(UserDialogFrameBaseTest, ADropGoesToTheControllerWhoseAnswerCounts)
{
    for (const bool takes : {true, false})
    {
        SCOPED_TRACE(takes);
        TakingController controller(takes);
        m_frame->m_stViewersCtrl = &controller;
        LogCapture log;
        EXPECT_EQ(drop(m_frame, m_names), takes);
        ASSERT_EQ(controller.received.size(), 1u);
        EXPECT_EQ(controller.received[0], m_names);
        EXPECT_FALSE(log.contains(kRefused));
        // The controller ends with this pass of the loop while the frame lives on, so the pointer
        // is cleared first.
        m_frame->m_stViewersCtrl = nullptr;
    }
}

TEST_F(UserDialogFrameBaseTest, AControllerThatTakesNoFilesRefusesTheDrop)
{
    // The base class's openDroppedFile() takes nothing, so having a controller is not enough for a
    // drop to be accepted.
    StaticViewersController controller;
    m_frame->m_stViewersCtrl = &controller;
    EXPECT_FALSE(drop(m_frame, m_names));
    m_frame->m_stViewersCtrl = nullptr;
}
