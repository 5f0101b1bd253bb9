/*
 * Checks that a wxBitmapLayer keeps its layer number and name beside the bitmap, whether built
 * empty, from values or from an image file, and that changing a copy leaves its source alone.
 */
#include "toolkit/drawing/wxBitmapLayer.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/log.h>

TEST(wxBitmapLayerTest, KeepsLayerAndName)
{
    const wxBitmapLayer empty;
    EXPECT_EQ(empty.getLayer(), 0);
    EXPECT_TRUE(empty.m_name.empty());
    EXPECT_FALSE(empty.IsOk());

    EXPECT_EQ(wxBitmapLayer(-128).getLayer(), -128);
    const wxBitmapLayer named("grid", 3);
    EXPECT_EQ(named.getLayer(), 3);
    EXPECT_EQ(named.m_name, "grid");

    wxBitmapLayer changed(named);
    changed.setLayer(127);
    changed.setName("cursor");
    EXPECT_EQ(changed.getLayer(), 127);
    EXPECT_EQ(changed.m_name, "cursor");
    EXPECT_EQ(named.getLayer(), 3);
    EXPECT_EQ(named.m_name, "grid");
}

TEST(wxBitmapLayerTest, LoadsItsBitmapFromAFile)
{
    // Handlers are registered for the whole process, so another test may have added this one
    // already; wxWidgets owns the handler once it is added.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    TempDir dir;
    const wxString file = dir.file("icon.png");
    wxImage image(5, 3);
    image.SetRGB(wxRect(0, 0, 5, 3), 40, 50, 60);
    ASSERT_TRUE(image.SaveFile(file, wxBITMAP_TYPE_PNG));

    const wxBitmapLayer loaded(-2, file, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(loaded.IsOk());
    EXPECT_EQ(loaded.GetSize(), wxSize(5, 3));
    EXPECT_EQ(loaded.getLayer(), -2);
    EXPECT_TRUE(loaded.m_name.empty());
    EXPECT_EQ(loaded.ConvertToImage().GetGreen(4, 2), 50);

    const wxBitmapLayer loadedNamed(9, file, "tool", wxBITMAP_TYPE_PNG);
    EXPECT_TRUE(loadedNamed.IsOk());
    EXPECT_EQ(loadedNamed.getLayer(), 9);
    EXPECT_EQ(loadedNamed.m_name, "tool");

    // Loading a missing file logs an error; this mutes it until the test ends, after the loads
    // that have to succeed.
    wxLogNull quiet;
    EXPECT_FALSE(wxBitmapLayer(1, dir.file("missing.png"), wxBITMAP_TYPE_PNG).IsOk());
}
