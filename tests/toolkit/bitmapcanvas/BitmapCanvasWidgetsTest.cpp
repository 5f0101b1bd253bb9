#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"
#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcParentDialog.h"
#include "toolkit/bitmapcanvas/bcStaticBitmap.h"
#include "toolkit/bitmapcanvas/bcThemeTables.h"
#include "toolkit/bitmapcanvas/bcWrapper.h"
#include "toolkit/drawing/wxAgg2.h"
#include "foundation/geometry/wxRealSize.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace
{
class CountingWidget : public bcLabel
{
public:
    using bcLabel::bcLabel;
    void refresh(bool redraw) override
    {
        ++refreshes;
        bcLabel::refresh(redraw);
    }
    int refreshes = 0;
};

class BitmapCanvasWidgetsTest : public ::testing::Test
{
protected:
    // The theme the program installs at start-up comes first: the widgets draw with it.
    BitmapCanvasWidgetsTest() : m_theme((setDefaultTheme(-1), 0)), m_dialog(nullptr, wxID_ANY, "canvas") {}

    int m_theme;

    bcParentDialog m_dialog;
};
}

TEST_F(BitmapCanvasWidgetsTest, AddFlagsRedrawsOnlyWhenABitIsNew)
{
    auto* widget = new CountingWidget(&m_dialog, wxID_ANY, "text");
    const struct
    {
        long add;
        long flags;
        int refreshes;
    } steps[] = {
        {4096, 4096, 1},
        {4096, 4096, 1},     // nothing new
        {0, 4096, 1},
        {4096 | 1, 4097, 2}, // one new bit among old ones
        {1, 4097, 2},
        {6, 4103, 3},
    };
    for (const auto& s : steps)
    {
        widget->addFlags(s.add);
        EXPECT_EQ(widget->getFlags(), s.flags) << s.add;
        EXPECT_EQ(widget->refreshes, s.refreshes) << s.add;
    }
}

TEST_F(BitmapCanvasWidgetsTest, WidgetsShowOnTheirParentAndGoWithIt)
{
    auto* label = new bcLabel(&m_dialog, 7, "two\nlines & more", wxDefaultPosition, wxDefaultSize,
                              bcLabel::kDialogStyle, true);
    auto* button = new bcButton(&m_dialog, 0, "Abort");
    wxImage image(32, 24);
    auto* picture = new bcStaticBitmap(&m_dialog, wxID_ANY, image);

    EXPECT_EQ(m_dialog.getChildren().size(), 3u);
    EXPECT_EQ(label->getText(), "two\nlines & more");
    EXPECT_EQ(label->getStyle(), 13);
    EXPECT_EQ(label->getTextItem(0).m_height, 12);
    EXPECT_EQ(label->getParent(), static_cast<BitmapCanvasParentBase*>(&m_dialog));
    EXPECT_EQ(button->getLabel(), "Abort");
    EXPECT_EQ(button->getStyle(), 1029);
    EXPECT_EQ(button->getId(), 0);
    EXPECT_EQ(button->getWindow(), nullptr);
    EXPECT_EQ(picture->getBestSize(), wxSize(32, 24));

    // A widget that goes leaves its parent's list; a drawn one had no window to take along.
    const size_t windows = m_dialog.GetChildren().size();
    delete button;
    EXPECT_EQ(m_dialog.getChildren().size(), 2u);
    EXPECT_EQ(m_dialog.GetChildren().size(), windows);
}

TEST_F(BitmapCanvasWidgetsTest, AButtonClickReachesTheParentWithTheButtonsId)
{
    auto* button = new bcButton(&m_dialog, 2, "Copy");
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(new bcWrapper(button), 0, wxALL, 5);
    m_dialog.SetSizerAndFit(sizer);
    int clicked = -1;
    m_dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { clicked = e.GetId(); });
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
    {
        wxMouseEvent event(type);
        button->ProcessEvent(event);
    }
    EventPump::until([&] { return clicked != -1; }, 1000);
    EXPECT_EQ(clicked, 2);
}

TEST_F(BitmapCanvasWidgetsTest, TheWrapperPassesSizeAndVisibilityToItsWidget)
{
    auto* label = new bcLabel(&m_dialog, wxID_ANY, "a label");
    auto* wrapper = new bcWrapper(label);
    EXPECT_EQ(wrapper->getWidget(), label);
    EXPECT_EQ(wrapper->GetBestSize(), label->getBestSize());

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(wrapper, 1, wxEXPAND | wxALL, 10);
    m_dialog.SetSizer(sizer);
    m_dialog.SetClientSize(300, 200);
    m_dialog.Show();
    ASSERT_TRUE(EventPump::until([&] { return label->isShown() && m_dialog.IsShownOnScreen(); }));
    m_dialog.Layout();
    EventPump::until([&] { return label->getRect().GetSize() == wxSize(280, 180); }, 1000);

    EXPECT_EQ(wrapper->GetRect(), wxRect(10, 10, 280, 180));
    EXPECT_EQ(label->getRect().GetSize(), wxSize(280, 180));

    sizer->Hide(wrapper);
    EXPECT_FALSE(label->isShown());
    sizer->Show(wrapper);
    EXPECT_TRUE(label->isShown());
    m_dialog.Hide();

    // The label takes its wrapper along, out of the sizer.
    delete label;
    EXPECT_EQ(sizer->GetItemCount(), 0u);
}

TEST_F(BitmapCanvasWidgetsTest, ADrawingContextOfAWidgetTakesItsSize)
{
    auto* label = new bcLabel(&m_dialog, wxID_ANY, "a label");
    label->setSize(wxSize(50, 20));
    EXPECT_EQ(label->getSize(), wxRealSize(50, 20));
    const wxAgg2 context(label, *wxWHITE);
    EXPECT_EQ(context.getWidth(), 50);
    EXPECT_EQ(context.getHeight(), 20);
    delete label;
}
