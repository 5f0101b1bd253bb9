#include "shell/gui/ChoiceWidths.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <string>

namespace
{
// How wide the control must be for its widest entry to show whole.
int widthForEntries(wxControl* control, const wxItemContainer& entries)
{
    int widest = 0;
    for (unsigned i = 0; i < entries.GetCount(); ++i)
        widest = std::max(widest, control->GetTextExtent(entries.GetString(i)).x);
    return control->GetSizeFromTextSize(widest).x;
}

// A window laid out while its choice's width came out short, as it does now and then when the
// toolkit's style has not reached a window still being built.
struct ShortChoiceFrame
{
    explicit ShortChoiceFrame(bool combo, int shortBy)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Short choice");
        auto* panel = new wxPanel(frame);
        const wxString entries[] = {"Missing tooth wheel", "Dual wheel with cam", "Basic"};
        if (combo)
        {
            auto* box = new wxComboBox(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 3, entries,
                                       wxCB_READONLY | wxCB_DROPDOWN);
            choice = box;
            items = box;
        }
        else
        {
            auto* box = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, entries);
            choice = box;
            items = box;
        }
        const wxSize best = choice->GetBestSize();
        choice->CacheBestSize(wxSize(best.x - shortBy, best.y));
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(panel, wxID_ANY, "Trigger Type"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
        row->Add(choice);
        panel->SetSizer(row);
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(panel, 1, wxEXPAND);
        frame->SetSizerAndFit(top);
        widthBuilt = frame->GetSize().x;
    }
    ~ShortChoiceFrame() { frame->Destroy(); }

    wxFrame* frame = nullptr;
    wxControl* choice = nullptr;
    wxItemContainer* items = nullptr;
    int widthBuilt = 0;
};
} // namespace

TEST(ChoiceWidthsTest, AChoiceLaidOutShortShowsItsWidestEntryWholeOnceItsWindowShows)
{
    ChoiceWidths::install();
    struct Case
    {
        const char* what;
        bool combo;
        int shortBy;
    };
    for (const Case& c : {Case{"a choice 8 px short", false, 8}, Case{"a combo box 8 px short", true, 8},
                          Case{"a choice laid out at its width", false, 0}})
    {
        SCOPED_TRACE(c.what);
        ShortChoiceFrame window(c.combo, c.shortBy);
        window.frame->Show();
        ASSERT_TRUE(EventPump::until([&] { return window.frame->IsShownOnScreen(); }, 5000));
        EventPump::forMs(100);
        const int need = widthForEntries(window.choice, *window.items);
        EXPECT_GE(window.choice->GetSize().x + 1, need);
        // The window grew by what the choice lacked, and only then.
        EXPECT_GE(window.frame->GetSize().x + 1, window.widthBuilt + c.shortBy);
        if (c.shortBy == 0)
        {
            EXPECT_EQ(window.frame->GetSize().x, window.widthBuilt);
        }
    }
}
