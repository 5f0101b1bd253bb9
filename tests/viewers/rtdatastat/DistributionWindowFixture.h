#pragma once

#include "foundation/common/DirHelper.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "support/EventPump.h"
#include "support/PixelColour.h"
#include "support/ShippedProgramTree.h"

#include "toolkit/drawing/PixelHelpers.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstdlib>

// The program's tree for the chart's font and the logo, and what a shown window put on the
// screen, read back from the display.
class DistributionWindowFixture : public testing::Test
{
protected:
    // The client area after the pending paints, as X has it (no compositor).
    static wxImage shot(wxWindow* window)
    {
        window->Update();
        EventPump::forMs(150);
        return CanvasProbes::screenImage(window);
    }

    static bool isColour(const wxImage& image, int x, int y, int r, int g, int b, int slack = 3)
    {
        return pixelNear(image, x, y, wxColour(r, g, b), slack);
    }

    // The box of the pixels that are not white; empty when all are.
    static wxRect nonWhite(const wxImage& image)
    {
        wxRect box;
        bool any = false;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (!isColour(image, x, y, 255, 255, 255, 0))
                {
                    box = any ? box.Union(wxRect(x, y, 1, 1)) : wxRect(x, y, 1, 1);
                    any = true;
                }
        return box;
    }

private:
    ShippedProgramTree m_tree;
};
