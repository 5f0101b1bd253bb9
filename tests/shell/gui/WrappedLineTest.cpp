#include "shell/gui/WrappedLine.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <algorithm>
#include <string>

namespace
{
// A window's button row with the line under it, as the dialogs lay them out.
class WrappedLineTest : public ::testing::Test
{
protected:
    WrappedLineTest()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Wrapped line");
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        for (const char* label : {"Refresh", "Send", "Burn", "Close"})
        {
            auto* button = new wxButton(frame, wxID_ANY, label);
            row->Add(button, 0, wxALL, 2);
            if (std::string(label) == "Burn")
                burn = button;
        }
        column->Add(row, 0, wxEXPAND);
        line = new WrappedLine(frame, 2);
        column->Add(line, 0, wxEXPAND | wxALL, 6);
        frame->SetSizerAndFit(column);
        frame->Show();
        EventPump::forMs(200);
    }
    ~WrappedLineTest() override
    {
        frame->Destroy();
        EventPump::forMs(50);
    }

    // The widest of the label's lines as it shows them.
    int widestShownLine() const
    {
        int widest = 0;
        for (const wxString& shown : wxSplit(line->GetLabelText(), '\n', '\0'))
            widest = std::max(widest, line->GetTextExtent(shown).x);
        return widest;
    }
    int shownLines() const { return static_cast<int>(wxSplit(line->GetLabelText(), '\n', '\0').size()); }

    wxFrame* frame = nullptr;
    wxButton* burn = nullptr;
    WrappedLine* line = nullptr;
};

const char* const kLong =
    "Not known to be burned: the link to the ECU was lost before the ECU answered the burn of Throttle closed 20, "
    "Throttle open 230. Once the ECU is back, its pages are read again and you are told what it holds.";
}

// Texts that the room held from the start takes: the window, the buttons and the line's room
// stay as they were, and every line of the text lies within the window.
TEST_F(WrappedLineTest, TextsWithinTheRoomMoveNothingAndShowWhole)
{
    const wxSize window = frame->GetSize();
    const wxPoint burnAt = burn->GetScreenPosition();
    const wxSize room = line->GetSize();
    struct Case
    {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"one line", "Sent, not burned yet: Throttle closed 22"},
        {"two lines of its own", "No configuration is loaded.\nConnect the ECU."},
        {"wrapped onto the second line", "Sent, not burned yet: Throttle closed 22, Throttle open 95"},
        {"nothing", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(line->setText(c.text));
        frame->Layout();
        EventPump::forMs(100);
        EXPECT_EQ(line->getText(), c.text);
        EXPECT_LE(shownLines(), 2);
        EXPECT_LE(widestShownLine(), line->GetClientSize().x);
        EXPECT_EQ(frame->GetSize(), window);
        EXPECT_EQ(burn->GetScreenPosition(), burnAt);
        EXPECT_EQ(line->GetSize(), room);
    }
}

// A text longer than two lines: the line grows higher for it, never wider, so the owner can
// make room below the buttons; each line still lies within the width.
TEST_F(WrappedLineTest, ALongerTextGrowsTheLineHigherOnly)
{
    const wxSize room = line->GetMinSize();
    ASSERT_TRUE(line->setText(kLong));
    EXPECT_GT(line->GetMinSize().y, room.y);
    EXPECT_EQ(line->GetMinSize().x, room.x);
    frame->Fit();
    EventPump::forMs(100);
    EXPECT_GT(shownLines(), 2);
    EXPECT_LE(widestShownLine(), line->GetClientSize().x);
    EXPECT_GE(line->GetSize().y, line->GetBestSize().y) << "the last lines are cut";
    EXPECT_EQ(line->getText(), kLong);
}

// The window made wider by the user: the text goes over fewer lines, still within the width.
TEST_F(WrappedLineTest, AWiderWindowTakesTheTextOnFewerLines)
{
    line->setText(kLong);
    frame->Fit();
    EventPump::forMs(100);
    const int narrow = shownLines();
    frame->SetSize(wxSize(frame->GetSize().x * 3, frame->GetSize().y));
    EventPump::forMs(200);
    EXPECT_LT(shownLines(), narrow);
    EXPECT_LE(widestShownLine(), line->GetClientSize().x);
}
