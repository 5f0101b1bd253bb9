#pragma once

#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/wxAgg2.h"
#include "viewers/rtdatastat/StatChart.h"

#include "toolkit/drawing/PixelHelpers.h"
#include "support/ShippedProgramTree.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <memory>
#include <vector>

constexpr double kChartPi = 3.14159265358979323846;

inline double unitRadius(double)
{
    return 1.0;
}

// A chart over the program's fonts folder, and the ways to read back what it drew: the
// texts it wrote, its canvas, and the picture presented onto a memory device context.
class StatChartFixture : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(wxFileExists(DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf")); }

    // A chart with a canvas of the size, its label size from the height.
    std::unique_ptr<StatChart> makeChart(unsigned width, unsigned height)
    {
        auto chart = std::make_unique<StatChart>(nullptr, nullptr);
        chart->setSize(width, height);
        chart->createCanvas(-1);
        return chart;
    }

    // The canvas presented onto a bitmap cleared to the background.
    static wxImage presented(StatChart& chart, const wxColour& background = wxColour(40, 40, 40))
    {
        wxBitmap bitmap(static_cast<int>(chart.m_width), static_cast<int>(chart.m_height), 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(background));
            dc.Clear();
            chart.m_dc = &dc;
            chart.present();
            chart.m_dc = nullptr;
        }
        return bitmap.ConvertToImage();
    }

    // The texts wholly left of the plot (y labels), in drawing order.
    static std::vector<wxString> textsLeftOfPlot(const StatChart& chart)
    {
        std::vector<wxString> out;
        for (const StatChartText& t : chart.drawnTexts())
            if (t.box.x + t.box.width < chart.m_plotRect.x && t.angle == 0)
                out.push_back(t.text);
        return out;
    }
    // The texts below the plot reaching into its width (x labels and the x title), in order.
    static std::vector<wxString> textsBelowPlot(const StatChart& chart)
    {
        std::vector<wxString> out;
        for (const StatChartText& t : chart.drawnTexts())
            if (t.box.y > chart.m_plotRect.y + chart.m_plotRect.height && t.box.x + t.box.width > chart.m_plotRect.x)
                out.push_back(t.text);
        return out;
    }
    static const StatChartText* findText(const StatChart& chart, const wxString& text)
    {
        for (const StatChartText& t : chart.drawnTexts())
            if (t.text == text)
                return &t;
        return nullptr;
    }

    static bool isWhite(const wxImage& image, int x, int y)
    {
        return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
    }
    // Runs of pixels that are not white along a row or a column between two positions.
    static int runsAlongRow(const wxImage& image, int y, int x0, int x1)
    {
        int runs = 0;
        bool inRun = false;
        for (int x = x0; x <= x1; ++x)
        {
            const bool ink = !isWhite(image, x, y);
            if (ink && !inRun)
                ++runs;
            inRun = ink;
        }
        return runs;
    }
    static int runsAlongColumn(const wxImage& image, int x, int y0, int y1)
    {
        int runs = 0;
        bool inRun = false;
        for (int y = y0; y <= y1; ++y)
        {
            const bool ink = !isWhite(image, x, y);
            if (ink && !inRun)
                ++runs;
            inRun = ink;
        }
        return runs;
    }

private:
    ShippedProgramTree m_tree;
};
