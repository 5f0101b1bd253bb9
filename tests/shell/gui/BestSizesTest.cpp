#include "shell/gui/BestSizes.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

namespace
{
// What the toolkit needs for a control of the kind: one made at no size of its own, in the
// same window, measured and thrown away.
template <typename Make>
wxSize neededBy(wxWindow* parent, Make make)
{
    wxControl* twin = make(parent);
    const wxSize best = twin->GetBestSize();
    twin->Destroy();
    return best;
}

// A window whose control was given a size of its own when it was made, inside a panel fitted to
// it then, as the firmware selection and the log converter build theirs.
struct SizedControlFrame
{
    template <typename Make>
    SizedControlFrame(const char* title, Make make, const wxSize& given)
    {
        frame = new wxFrame(nullptr, wxID_ANY, title);
        panel = new wxPanel(frame);
        control = make(panel, given);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(panel, wxID_ANY, "Coolant"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        row->Add(control, 0, wxALL, 5);
        panel->SetSizer(row);
        // The panel holds the least size of its content as it was built.
        row->SetSizeHints(panel);
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(panel, 1, wxEXPAND);
        frame->SetSizerAndFit(top);
        built = frame->GetSize();
    }
    ~SizedControlFrame() { frame->Destroy(); }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    wxControl* control = nullptr;
    wxSize built;
};

wxControl* comboBox(wxWindow* parent, const wxSize& size)
{
    return new wxComboBox(parent, wxID_ANY, wxString(), wxDefaultPosition, size, 0, nullptr, wxCB_READONLY);
}

wxControl* textField(wxWindow* parent, const wxSize& size)
{
    return new wxTextCtrl(parent, wxID_ANY, "csv", wxDefaultPosition, size);
}
} // namespace

// A combo box made 55 pixels wide leaves a pixel for its text beside GTK's arrow; a text field
// made 20 high shows its text cut at top and bottom. Once their window shows, each has what the
// toolkit needs for one of its kind, the window grew by it, and it stays so at a second showing.
TEST(BestSizesTest, AControlMadeSmallerThanItNeedsGetsItsRoomWhenItsWindowShows)
{
    BestSizes::install();
    struct Case
    {
        const char* what;
        wxControl* (*make)(wxWindow*, const wxSize&);
        wxSize given;
        bool grows;
    };
    for (const Case& c : {Case{"a combo box 55 px wide", comboBox, wxSize(55, -1), true},
                          Case{"a text field 20 px high", textField, wxSize(40, 20), true},
                          Case{"a text field at its own size", textField, wxDefaultSize, false}})
    {
        SCOPED_TRACE(c.what);
        SizedControlFrame window(c.what, c.make, c.given);
        const wxSize need = neededBy(window.panel, [&](wxWindow* parent) { return c.make(parent, wxDefaultSize); });
        window.frame->Show();
        ASSERT_TRUE(EventPump::until([&] { return window.frame->IsShownOnScreen(); }, 5000));
        EventPump::forMs(200);
        const wxSize size = window.control->GetSize();
        EXPECT_GE(size.x, need.x) << size.x << "x" << size.y;
        EXPECT_GE(size.y, need.y) << size.x << "x" << size.y;
        if (c.grows)
        {
            EXPECT_TRUE(window.frame->GetSize().x > window.built.x || window.frame->GetSize().y > window.built.y);
        }
        else
        {
            EXPECT_EQ(window.frame->GetSize(), window.built) << "a window that had the room stays as it was";
        }
        // Shown again, nothing moves: the room taken is the room needed, not more each time.
        const wxSize first = window.frame->GetSize();
        window.frame->Hide();
        EventPump::forMs(100);
        window.frame->Show();
        EventPump::forMs(200);
        EXPECT_EQ(window.frame->GetSize(), first);
        EXPECT_EQ(window.control->GetSize(), size);
    }
}

// An empty group's frame is as high as GTK's sizer makes it, two pixels short of its title;
// shown, it is as high as the title needs.
TEST(BestSizesTest, AnEmptyGroupShowsItsWholeTitle)
{
    BestSizes::install();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Empty group");
    auto* panel = new wxPanel(frame);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, panel, "Firmware Parameters");
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(group, 0, wxEXPAND | wxALL, 5);
    panel->SetSizer(column);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(panel, 1, wxEXPAND);
    frame->SetSizerAndFit(top);
    const int title = group->GetStaticBox()->GetBestSize().y;
    frame->Show();
    ASSERT_TRUE(EventPump::until([&] { return frame->IsShownOnScreen(); }, 5000));
    EventPump::forMs(200);
    EXPECT_GE(group->GetStaticBox()->GetSize().y, title);
    frame->Destroy();
}
