#include "foundation/platform/CoveredPaints.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>

#include <cstring>
#include <functional>
#include <memory>

namespace
{
// A window that fills all of itself with one colour and counts its paints.
template <class Base>
class Filled : public Base
{
public:
    template <class... Args>
    Filled(const wxColour& colour, Args&&... args) : Base(std::forward<Args>(args)...), colour(colour)
    {
        this->SetBackgroundStyle(wxBG_STYLE_PAINT);
        this->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            ++paints;
            wxPaintDC dc(this);
            dc.SetBackground(wxBrush(this->colour));
            dc.Clear();
        });
    }

    wxColour colour;
    int paints = 0;
};

class CoveredPaintsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "covered", wxPoint(40, 40), wxSize(420, 300));
        m_outer = new Filled<wxWindow>(*wxBLUE, m_frame, wxID_ANY);
        // Two levels down, in a bordered window, and scrolled like a gauge carrier's area.
        auto* middle = new Filled<wxWindow>(*wxCYAN, m_outer, wxID_ANY, wxPoint(10, 12), wxSize(170, 140),
                                            wxSUNKEN_BORDER);
        m_opaque = new Filled<wxScrolledWindow>(*wxRED, middle, wxID_ANY, wxPoint(20, 20), wxSize(120, 90),
                                                wxVSCROLL | wxHSCROLL | wxSUNKEN_BORDER);
        m_plain = new Filled<wxWindow>(*wxGREEN, m_outer, wxID_ANY, wxPoint(220, 20), wxSize(100, 80));
        m_frame->Show();
        m_frame->Raise();
        EventPump::forMs(400);
    }

    void TearDown() override
    {
        m_frame->Destroy();
        EventPump::forMs(20);
    }

    // The rectangle of the opaque window's client area in the outer window's, from the screen.
    wxRect opaqueClientRect() const
    {
        const wxPoint origin = m_outer->ScreenToClient(m_opaque->ClientToScreen(wxPoint(0, 0)));
        return wxRect(origin, m_opaque->GetClientSize());
    }

    // The outer window's paints while `change` is painted.
    int outerPaintsFor(const std::function<void()>& change)
    {
        EventPump::forMs(100);
        const int before = m_outer->paints;
        change();
        m_frame->Update();
        EventPump::forMs(200);
        return m_outer->paints - before;
    }

    wxImage shownOuter() const
    {
        const wxRect area(m_outer->ClientToScreen(wxPoint(0, 0)), m_outer->GetClientSize());
        wxBitmap grab(area.GetSize());
        {
            wxScreenDC screen;
            wxMemoryDC memory(grab);
            memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
        }
        return grab.ConvertToImage();
    }

    void passOverCovered()
    {
        m_skipper = std::make_unique<wxEvtHandler>();
        m_outer->PushEventHandler(m_skipper.get());
        CoveredPaints::passOverCovered(m_skipper.get(), m_outer);
        m_frame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
            event.Skip();
            if (event.GetEventObject() == m_frame)
                m_outer->RemoveEventHandler(m_skipper.get());
        });
    }

    wxFrame* m_frame = nullptr;
    Filled<wxWindow>* m_outer = nullptr;
    Filled<wxScrolledWindow>* m_opaque = nullptr;
    Filled<wxWindow>* m_plain = nullptr;
    std::unique_ptr<wxEvtHandler> m_skipper;
};
} // namespace

TEST_F(CoveredPaintsTest, AreasWhollyUnderShownOpaqueWindowsAreCovered)
{
    CoveredPaints::markOpaque(m_opaque);
    const wxRect opaque = opaqueClientRect();
    struct Case
    {
        const char* what;
        wxRect area;
        bool covered;
    };
    const Case cases[] = {
        {"the opaque window's whole client area", opaque, true},
        {"a corner of it", wxRect(opaque.GetTopLeft(), wxSize(10, 10)), true},
        {"its last row and column", wxRect(opaque.GetRight(), opaque.GetBottom(), 1, 1), true},
        {"one column more on the left", wxRect(opaque.x - 1, opaque.y, 10, 10), false},
        {"one row more below", wxRect(opaque.x, opaque.GetBottom(), 10, 2), false},
        {"under the plain window", m_plain->GetRect(), false},
        {"nothing", wxRect(), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CoveredPaints::covered(m_outer, wxRegion(c.area)), c.covered);
    }
    // Two areas, one not covered.
    wxRegion both(wxRect(opaque.GetTopLeft(), wxSize(5, 5)));
    both.Union(wxRect(300, 200, 5, 5));
    EXPECT_FALSE(CoveredPaints::covered(m_outer, both));
    // A window is not covered by itself, nor by one that is not shown or no longer there.
    EXPECT_FALSE(CoveredPaints::covered(m_opaque, wxRegion(wxRect(0, 0, 5, 5))));
    m_opaque->Hide();
    EXPECT_FALSE(CoveredPaints::covered(m_outer, wxRegion(wxRect(opaque.GetTopLeft(), wxSize(5, 5)))));
    m_opaque->Show();
    EXPECT_TRUE(CoveredPaints::covered(m_outer, wxRegion(wxRect(opaque.GetTopLeft(), wxSize(5, 5)))));
    m_opaque->Destroy();
    EventPump::forMs(50);
    EXPECT_FALSE(CoveredPaints::covered(m_outer, wxRegion(wxRect(opaque.GetTopLeft(), wxSize(5, 5)))));
}

TEST_F(CoveredPaintsTest, TheWindowAboveIsNotPaintedForAnOpaqueWindowsChangeAndShowsTheSame)
{
    // The toolkit paints the window above for its child's change: that is what is saved.
    CoveredPaints::markOpaque(m_opaque);
    ASSERT_GE(outerPaintsFor([this] { m_opaque->Refresh(false); }), 1);
    passOverCovered();

    m_opaque->colour = *wxYELLOW;
    const int opaquePaints = m_opaque->paints;
    EXPECT_EQ(outerPaintsFor([this] { m_opaque->Refresh(false); }), 0);
    EXPECT_GT(m_opaque->paints, opaquePaints);
    const wxImage light = shownOuter();
    // The same picture as when everything is painted again.
    EXPECT_GE(outerPaintsFor([this] { m_outer->Refresh(false); }), 1);
    const wxImage full = shownOuter();
    ASSERT_TRUE(light.IsOk());
    ASSERT_EQ(light.GetSize(), full.GetSize());
    EXPECT_EQ(0, memcmp(light.GetData(), full.GetData(), static_cast<size_t>(full.GetWidth()) * full.GetHeight() * 3));
    const wxPoint inside = opaqueClientRect().GetTopLeft() + wxPoint(3, 3);
    EXPECT_EQ(wxColour(full.GetRed(inside.x, inside.y), full.GetGreen(inside.x, inside.y),
                       full.GetBlue(inside.x, inside.y)),
              *wxYELLOW);

    struct Case
    {
        const char* what;
        std::function<void()> change;
    };
    const Case painted[] = {
        {"a child that is not opaque changes", [this] { m_plain->Refresh(false); }},
        {"the window's own area changes", [this] { m_outer->RefreshRect(wxRect(360, 220, 20, 20), false); }},
        {"an area half under the opaque window changes",
         [this] { m_outer->RefreshRect(wxRect(opaqueClientRect().GetRight() - 5, 40, 20, 20), false); }},
        {"the opaque window is hidden",
         [this] {
             m_opaque->Hide();
             m_outer->RefreshRect(wxRect(opaqueClientRect().GetTopLeft(), wxSize(10, 10)), false);
         }},
    };
    for (const Case& c : painted)
    {
        SCOPED_TRACE(c.what);
        EXPECT_GE(outerPaintsFor(c.change), 1);
    }
}
