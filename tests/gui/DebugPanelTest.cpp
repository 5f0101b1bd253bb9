#include "gui/DebugPanel.h"

#include "common/UserLog.h"
#include "gui/UserDialogBase.h"
#include "gui/UserLogWindow.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <vector>

namespace
{
class RecordingDialogs : public UserDialogBase
{
public:
    void openLink(const wxString& address, const wxString& target) override { opened.push_back(address + "|" + target); }
    std::vector<wxString> opened;
};
}

TEST(DebugPanelTest, QueuedCatalogueMessagesArriveInOrderAndPlainTextsDoNot)
{
    UserLog::clearWindow();
    UserLog::logMessage(QuorMessage(QuorMessage::MSG_ERROR, "a", "a", "first queued"));
    UserLog::log(0, "plain before any window");
    UserLog::logMessage(QuorMessage(QuorMessage::MSG_WARNING, "b", "b", "second queued"));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Log");
    auto* panel = new DebugPanel(frame, wxID_ANY);
    const wxString text = panel->getLogWindow()->ToText();
    EXPECT_NE(text.Find("first queued"), wxNOT_FOUND) << text;
    EXPECT_LT(text.Find("first queued"), text.Find("second queued")) << text;
    EXPECT_EQ(text.Find("plain before any window"), wxNOT_FOUND) << text;
    UserLog::log(0, "after");
    EXPECT_NE(panel->getLogWindow()->ToText().Find("after"), wxNOT_FOUND);
    frame->Destroy();
    UserLog::clearWindow();
}

TEST(DebugPanelTest, LinksAreLoggedAndGoToTheHandlerOnlyOnceOneIsSet)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Log");
    auto* panel = new DebugPanel(frame, wxID_ANY);
    LogCapture log;
    const wxString before = panel->getLogWindow()->ToText();
    panel->getLogWindow()->OnLinkClicked(wxHtmlLinkInfo("outputChannels", "a_channel,b_channel"));
    EXPECT_TRUE(log.contains("link=outputChannels"));
    EXPECT_EQ(panel->getLogWindow()->ToText(), before);

    RecordingDialogs dialogs;
    panel->setLinkHandler(&dialogs);
    panel->getLogWindow()->OnLinkClicked(wxHtmlLinkInfo("injOutVisual", "x"));
    EXPECT_EQ(dialogs.opened, std::vector<wxString>({"injOutVisual|x"}));
    panel->setLinkHandler(nullptr);
    frame->Destroy();
    UserLog::clearWindow();
}
