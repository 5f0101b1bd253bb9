#include "realtime/LogHistoryMgr.h"

#include "common/ObserverBase.h"
#include "device/QUORLogBuffer.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/regex.h>

#include <vector>

namespace
{
// Keeps the numbers and texts in the order they were told.
class RangeListener : public ObserverBase
{
public:
    void notify(int value) override { told.push_back(wxString::Format("%d", value)); }
    void notify(const wxString& text) override { told.push_back("text " + text); }
    std::vector<wxString> told;
};
}

TEST(LogHistoryRangeTest, EmptyHistoryOrNoAnnouncementTellsMinusTwo)
{
    QUORLogBuffer records;
    LogHistoryMgr history(&records);
    LogHistoryMgr bare(nullptr);
    RangeListener listener;
    history.addObserver(&listener);
    bare.addObserver(&listener);
    history.announceRange(true);
    history.announceRange(false);
    bare.announceRange(true);
    EXPECT_EQ(listener.told, (std::vector<wxString>{"-2", "-2", "-2"}));
    history.removeObserver(&listener);
    bare.removeObserver(&listener);
}

TEST(LogHistoryRangeTest, LoadedLogTellsItsLastRecordAndItsTime)
{
    QUORLogBuffer records;
    LogHistoryMgr history(&records);
    ASSERT_TRUE(history.loadFile(TB_TEST_DATA_DIR "/device/v2_40_blocks.quorlog"));
    const int count = history.getRecordCount(LogHistoryMgr::kAllRecords);
    ASSERT_GT(count, 0);
    RangeListener first, second;
    history.addObserver(&first);
    history.addObserver(&second);
    history.announceRange(true);
    for (const RangeListener* listener : {&first, &second})
    {
        ASSERT_EQ(listener->told.size(), 2u);
        EXPECT_EQ(listener->told[0], wxString::Format("%d", count - 1));
        EXPECT_TRUE(wxRegEx("^text [0-9]+\\.[0-9]{2}$").Matches(listener->told[1])) << listener->told[1];
    }
    // Told again, not only once.
    history.announceRange(false);
    EXPECT_EQ(first.told.back(), "-2");
    history.removeObserver(&first);
    history.removeObserver(&second);
}
