// A window fitted to its content on the screen it opens on: a scrolled area shows as much of
// what it holds as the screen has room for, choices are as wide as their widest entry and
// labels changed after the build get their room inside parts whose size stays.
#include "toolkit/bitmapcanvas/ScreenFit.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <functional>

namespace
{
// A frame holding one scrolled area of rows, 500 by 100 to begin with, the area taking all
// growth (or, with stretch 0, none of the height).
struct ScrolledFrame
{
    wxFrame* frame = nullptr;
    wxScrolledWindow* area = nullptr;

    ScrolledFrame(int rows, int rowHeight, int stretch)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Scrolled rows", wxPoint(0, 0), wxSize(500, 100));
        area = new wxScrolledWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(400, 60), wxVSCROLL | wxHSCROLL);
        auto* content = new wxBoxSizer(wxVERTICAL);
        for (int i = 0; i < rows; ++i)
            content->Add(new wxPanel(area, wxID_ANY, wxDefaultPosition, wxSize(300, rowHeight)), 0, wxALL, 0);
        area->SetSizer(content);
        area->SetScrollRate(10, 10);
        area->FitInside();
        area->SetMinSize(wxSize(400, 60));
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(area, stretch, wxEXPAND);
        top->AddStretchSpacer(1 - stretch);
        frame->SetSizer(top);
    }
    ~ScrolledFrame() { frame->Destroy(); }

    int hidden() const { return area->GetSizer()->GetMinSize().y - area->GetClientSize().y; }
};

void fitAndShow(wxTopLevelWindow* window)
{
    window->Show();
    ScreenFit::fitContent(window);
    EventPump::forMs(300);
}
} // namespace

TEST(ScreenFitTest, AScrolledAreaShowsWhatTheScreenHasRoomFor)
{
    const wxRect area = ScreenFit::workArea(nullptr);
    ASSERT_GT(area.height, 400) << "the test's own screen";
    struct Case
    {
        const char* what;
        int rows;
        int stretch;
        bool allShown;
        bool grows;
    };
    // 10 rows of 30 fit every screen the tests use; 100 rows of 30 none of them.
    const Case cases[] = {
        {"content the screen holds", 10, 1, true, true},
        {"content taller than the screen", 100, 1, false, true},
        {"an area that takes no height", 10, 0, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScrolledFrame f(c.rows, 30, c.stretch);
        const int before = f.frame->GetSize().y;
        fitAndShow(f.frame);
        const wxRect r = f.frame->GetScreenRect();
        EXPECT_TRUE(area.Contains(r)) << r.x << "," << r.y << " " << r.width << "x" << r.height;
        if (c.allShown)
        {
            EXPECT_LE(f.hidden(), 1);
        }
        else
        {
            EXPECT_GT(f.hidden(), 1);
        }
        if (c.grows)
        {
            EXPECT_GT(f.frame->GetSize().y, before);
        }
        else
        {
            EXPECT_EQ(f.frame->GetSize().y, before) << "the room would have stayed empty";
        }
        if (c.grows && !c.allShown)
        {
            EXPECT_EQ(f.frame->GetSize().y, area.height) << "the screen's whole height";
        }
    }
}

TEST(ScreenFitTest, AComboIsAsWideAsItsWidestEntry)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Combo", wxPoint(0, 0), wxSize(200, 100));
    auto* panel = new wxPanel(frame);
    const wxString entries[] = {"short", "a much longer entry than the width it was given"};
    // A width fixed when it was built, as the description's dialogs do.
    auto* combo = new wxComboBox(panel, wxID_ANY, "short", wxDefaultPosition, wxSize(60, -1), 2, entries,
                                 wxCB_READONLY);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(combo, 0, wxALL, 5);
    panel->SetSizer(row);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(panel, 1, wxEXPAND);
    frame->SetSizer(top);
    fitAndShow(frame);
    const int widest = combo->GetTextExtent(entries[1]).x;
    EXPECT_GT(combo->GetSize().x, widest) << "the longest entry is cut";
    frame->Destroy();
}

TEST(ScreenFitTest, ALabelSetAfterTheBuildGetsItsRoomInAPartOfFixedSize)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Label", wxPoint(0, 0), wxSize(600, 200));
    // The panel keeps its size: the frame is larger than the content needs, before and after.
    auto* panel = new wxPanel(frame);
    auto* label = new wxStaticText(panel, wxID_ANY, "x");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(label, 0, wxALL, 5);
    panel->SetSizer(row);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(panel, 1, wxEXPAND);
    frame->SetSizer(top);
    frame->Show();
    frame->Layout();
    EventPump::forMs(100);
    label->SetLabel("A label far longer than the one it replaced");
    ScreenFit::fitContent(frame);
    EventPump::forMs(300);
    EXPECT_GE(label->GetSize().x + 1, label->GetBestSize().x) << "the label is cut";
    frame->Destroy();
}
