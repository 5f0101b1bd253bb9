#pragma once

#include "foundation/common/DirHelper.h"
#include "viewers/rtdatastat/TablePanel.h"

#include "support/ShippedProgramTree.h"
#include "support/ShownPanelTest.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <cstdlib>

// Counts the repaint requests and the paints that reach the handler. Other programs' windows
// on the shared display can expose the panel at any time, so only the requests say whether
// an operation asked for a paint.
template <typename T>
class CountingTablePanel : public TablePanel<T>
{
public:
    using TablePanel<T>::TablePanel;
    void OnPaint(wxPaintEvent& event) override
    {
        ++paints;
        TablePanel<T>::OnPaint(event);
    }
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override
    {
        ++refreshes;
        TablePanel<T>::Refresh(eraseBackground, rect);
    }
    int paints = 0;
    int refreshes = 0;
};

inline wxArrayInt axisOf(std::initializer_list<int> values)
{
    wxArrayInt axis;
    for (int v : values)
        axis.Add(v);
    return axis;
}

// Table panels in a shown frame, on the program tree's fonts.
class TablePanelTest : public ShownPanelTest
{
protected:
    void SetUp() override
    {
        ShownPanelTest::SetUp();
        m_frame->SetSize(700, 600);
    }

    // x 1000..4000 over four columns, y 90, 60, 30 over three rows.
    template <typename T>
    CountingTablePanel<T>* makePanel(bool headers, bool borders = true, int width = 250, int height = 200)
    {
        return new CountingTablePanel<T>(m_panel, width, height, axisOf({1000, 2000, 3000, 4000}),
                                         axisOf({90, 60, 30}), headers, borders);
    }

    // What a paint puts on the screen: the panel colour, then the panel's picture.
    template <typename T>
    static wxImage paint(TablePanelBase<T>* panel)
    {
        wxBitmap bitmap(panel->m_panelWidth, panel->m_panelHeight, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
            dc.Clear();
            panel->paintTo(dc);
        }
        return bitmap.ConvertToImage();
    }

    // The kept picture, alpha included.
    template <typename T>
    static wxImage picture(TablePanelBase<T>* panel)
    {
        return panel->m_bitmap->ConvertToImage();
    }

    static wxColour pixel(const wxImage& image, int x, int y)
    {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y),
                        image.HasAlpha() ? image.GetAlpha(x, y) : 255);
    }

    ShippedProgramTree m_tree;
};
