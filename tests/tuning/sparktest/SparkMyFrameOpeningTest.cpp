#include "tuning/sparktest/SparkMyFrame.h"

#include "foundation/platform/FirstShowSize.h"
#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "support/EventPump.h"
#include "support/HeldWindowManager.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/notebook.h>

#include <optional>
#include <string>

namespace
{
std::string sizeText(const wxSize& size)
{
    return std::to_string(size.x) + " x " + std::to_string(size.y);
}

struct Opening
{
    wxSize outside;
    wxSize inside;
    wxSize pages;
    wxSize pagesNeed;
};

// Opens the tester as its menu row does, the frame told late when asked, and measures it once
// it has settled.
Opening openTester(bool late)
{
    auto* tester = new SparkMyFrame(nullptr, "Spark Tester");
    Opening opened;
    {
        std::optional<HeldWindowManager> manager;
        if (late)
        {
            manager.emplace();
            EXPECT_TRUE(manager->held()) << "no window manager to hold";
        }
        tester->Show();
        ScreenFit::fitContent(tester);
        // Past the toolkit's wait for the frame.
        if (late)
            EventPump::forMs(1500);
    }
    EXPECT_TRUE(EventPump::until([&] { return (tester->GetSize() - tester->GetClientSize()).y > 0; }, 10000))
        << "the window manager framed nothing";
    EventPump::until([&] { return !FirstShowSize::settling(tester->GetHandle()); }, 10000);
    EventPump::forMs(500);
    opened.outside = tester->GetSize();
    opened.inside = tester->GetClientSize();
    for (wxWindow* child : tester->GetChildren())
        if (auto* pages = dynamic_cast<wxNotebook*>(child))
        {
            opened.pages = pages->GetSize();
            opened.pagesNeed = pages->GetEffectiveMinSize();
        }
    tester->Destroy();
    EventPump::forMs(100);
    return opened;
}

struct OpeningCase
{
    const char* what;
    // A window of another kind framed before, whose frame the toolkit guesses for the tester.
    bool dialogBefore;
};

void PrintTo(const OpeningCase& c, std::ostream* os)
{
    *os << c.what;
}

const OpeningCase kOpeningCases[] = {
    {"AsTheFirstWindowOfTheProgram", false},
    {"AfterAFixedDialog", true},
};

class SparkMyFrameOpeningTest : public ::testing::TestWithParam<OpeningCase>
{
protected:
    void SetUp() override { FirstShowSize::install(); }
};

// The toolkit sizes a first window by the frame it guesses, none or another window's, until the
// manager tells it, in time or after it stopped waiting: the tester opens at one size each time,
// its pages filling the inside with all they need.
TEST_P(SparkMyFrameOpeningTest, TheTesterOpensAtOneSizeWhateverFrameTheToolkitGuessedOrWhenTheManagerToldIt)
{
    if (GetParam().dialogBefore)
    {
        auto* before = new wxDialog(nullptr, wxID_ANY, "Before", wxPoint(50, 50), wxSize(300, 200),
                                    wxDEFAULT_DIALOG_STYLE & ~wxRESIZE_BORDER);
        before->Show();
        ASSERT_TRUE(EventPump::until([&] { return (before->GetSize() - before->GetClientSize()).y > 0; }, 10000));
        EventPump::forMs(300);
        before->Destroy();
        EventPump::forMs(100);
    }
    const Opening first = openTester(false);
    const Opening late = openTester(true);
    const Opening again = openTester(false);
    for (const Opening* opened : {&first, &late, &again})
    {
        EXPECT_EQ(sizeText(opened->pages), sizeText(opened->inside));
        EXPECT_GE(opened->pages.x, opened->pagesNeed.x);
        EXPECT_GE(opened->pages.y, opened->pagesNeed.y);
    }
    EXPECT_EQ(sizeText(first.outside), sizeText(again.outside)) << "the first opening";
    EXPECT_EQ(sizeText(late.outside), sizeText(again.outside)) << "the frame told late";
}

INSTANTIATE_TEST_SUITE_P(Openings, SparkMyFrameOpeningTest, ::testing::ValuesIn(kOpeningCases),
                         [](const ::testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.what); });
}
