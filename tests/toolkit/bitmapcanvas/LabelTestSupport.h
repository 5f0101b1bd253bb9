#pragma once

#include "toolkit/bitmapcanvas/bcThemeTables.h"
#include "foundation/common/DirHelper.h"

#include "CanvasProbes.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

// A host window on an unshown frame, with the build's program tree for the fonts.
class LabelHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setDefaultTheme(-1);
        m_frame = std::make_unique<CanvasProbes::HostFrame>("labels", wxPoint(0, 0), hostSize());
        host = m_frame->host;
    }
    void TearDown() override
    {
        m_frame.reset();
    }
    virtual wxSize hostSize() const { return wxSize(300, 100); }

    // One tick of a widget's own animation timer, driven by the test.
    static void tick(BitmapCanvasWidgetBase* widget)
    {
        wxTimer timer;
        wxTimerEvent event(timer);
        widget->OnTimer(event);
    }

    ShippedProgramTree m_tree;
    std::unique_ptr<CanvasProbes::HostFrame> m_frame;
    CanvasProbes::TestHost* host = nullptr;
};

// The box of the pixels with any alpha: left, top, right, bottom, or all -1 when none.
struct Ink
{
    int left = -1, top = -1, right = -1, bottom = -1;
    bool any() const { return left >= 0; }
};

inline Ink inkOf(const wxImage& image, const wxRect& area = wxRect())
{
    Ink ink;
    const wxRect r = area.IsEmpty() ? wxRect(image.GetSize()) : area.Intersect(wxRect(image.GetSize()));
    for (int y = r.y; y < r.GetBottom() + 1; ++y)
        for (int x = r.x; x < r.GetRight() + 1; ++x)
            if (image.GetAlpha(x, y) > 40)
            {
                if (!ink.any())
                    ink = {x, y, x, y};
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}
