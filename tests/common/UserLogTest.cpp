/*
 * Follows messages through the static UserLog to a window that records them. Catalogue messages
 * logged while no window is set are held and handed over by the next setWindow; plain texts are
 * not held.
 */
#include "common/UserLog.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class RecordingWindow : public UserLogWindowBase
{
public:
    struct Entry
    {
        // The test expects 2 for errors, 1 for warnings and 0 for the info and other types.
        int kind;
        wxString text;
        int level;
    };
    void addMessage(int kind, const wxString& text, int level, int) override { entries.push_back({kind, text, level}); }
    std::vector<Entry> entries;
};
}

TEST(UserLogTest, CatalogueMessagesWaitForTheWindowAndTextsAreDropped)
{
    // UserLog is shared by the whole process, so a window set by an earlier test must go first.
    UserLog::clearWindow();
    UserLog::log(2, "dropped");
    UserLog::logMessage(QuorMessage(QuorMessage::MSG_ERROR, "a", "a", "first"));
    UserLog::logMessage(QuorMessage(QuorMessage::MSG_WARNING, "b", "b", "second"), 3);
    UserLog::logMessage(QuorMessage(QuorMessage::MSG_INFO, "c", "c", "third"));

    RecordingWindow window;
    UserLog::setWindow(&window, 1);
    ASSERT_EQ(window.entries.size(), 3u);
    EXPECT_EQ(window.entries[0].text, "first");
    EXPECT_EQ(window.entries[0].kind, 2);
    // A message logged without a level takes the one given to setWindow, here 1; the second
    // message keeps its own 3.
    EXPECT_EQ(window.entries[0].level, 1);
    EXPECT_EQ(window.entries[1].kind, 1);
    EXPECT_EQ(window.entries[1].level, 3);
    EXPECT_EQ(window.entries[2].kind, 0);

    UserLog::log(2, "shown");
    ASSERT_EQ(window.entries.size(), 4u);
    EXPECT_EQ(window.entries[3].text, "shown");
    EXPECT_EQ(window.entries[3].kind, 2);

    UserLog::clearWindow();
    UserLog::logMessage(QuorMessage(QuorMessage::MSG_OTHER, "d", "d", "later"));
    RecordingWindow next;
    UserLog::setWindow(&next, 4);
    // One entry shows that the three messages already delivered are not handed over again.
    ASSERT_EQ(next.entries.size(), 1u);
    EXPECT_EQ(next.entries[0].kind, 0);
    EXPECT_EQ(next.entries[0].level, 4);
    // The window is a local object, so UserLog must let go of it before it is destroyed.
    UserLog::clearWindow();
}
