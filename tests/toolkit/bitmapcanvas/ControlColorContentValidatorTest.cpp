/*
 * Checks how a ControlColorContentValidator dresses a text control and reports changes. Building
 * one sets the shown text and look without a notice; setNull marks the change and sends an event
 * that the fixture records from the parent panel, either at once or through the event loop.
 */
#include "toolkit/bitmapcanvas/ControlColorContentValidator.h"

#include "toolkit/bitmapcanvas/QuorCommandEventTypes.h"

#include "support/EventPump.h"
#include "support/ShownPanelTest.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <vector>

namespace
{
class ValidatorFixture : public ShownPanelTest
{
protected:
    void SetUp() override
    {
        ShownPanelTest::SetUp();
        m_panel->Bind(wxEVT_CONTENT_CHANGED, [this](wxCommandEvent& e) { m_events.push_back(e.GetInt()); });
        show();
    }

    std::vector<int> m_events;
};
}

TEST_F(ValidatorFixture, AnEmptyOrReferenceValueShowsTheReferenceTextInTheHighlightLook)
{
    struct Case
    {
        const char* value;
        const char* shown;
        bool highlighted;
    };
    const Case cases[] = {{"", "NULL", true}, {"NULL", "NULL", true}, {"12", "12", false}};
    for (const Case& c : cases)
    {
        auto* text = new wxTextCtrl(m_panel, wxID_ANY, c.value);
        // Read before the validator is built, as that may recolour the control.
        const wxColour own = text->GetBackgroundColour();
        ControlColorContentValidator validator(text, c.value, "NULL", false);
        EXPECT_EQ(text->GetValue(), c.shown);
        EXPECT_EQ(text->GetBackgroundColour(), c.highlighted ? wxColour(255, 255, 153) : own) << c.value;
        EXPECT_EQ(text->GetFont().GetStyle() == wxFONTSTYLE_ITALIC, c.highlighted) << c.value;
        EXPECT_FALSE(validator.m_changed);
        text->Destroy();
    }
    EXPECT_TRUE(m_events.empty());
}

TEST_F(ValidatorFixture, SetNullMarksRecoloursAndTellsTheParentAtOnceOrLater)
{
    auto* text = new wxTextCtrl(m_panel, wxID_ANY, "12");
    ControlColorContentValidator direct(text, "12", "", false);
    // With the last constructor argument false, the event is handled before setNull returns, so no
    // pumping is needed.
    direct.setNull(true);
    EXPECT_TRUE(direct.m_changed);
    EXPECT_EQ(text->GetBackgroundColour(), wxColour(255, 130, 130));
    EXPECT_EQ(m_events, std::vector<int>{1});

    ControlColorContentValidator queued(text, "12", "", true);
    queued.setNull(false);
    EXPECT_EQ(m_events.size(), 1u) << "a queued event waits for the event loop";
    EXPECT_TRUE(EventPump::until([this] { return m_events.size() == 2; }));

    // Without a control, setNull neither sets the flag nor sends an event. The pumping below gives
    // a queued event time to arrive, so the count staying at 2 means something.
    ControlColorContentValidator unbound;
    unbound.setNull(true);
    EXPECT_FALSE(unbound.m_changed);
    EventPump::forMs(10);
    EXPECT_EQ(m_events.size(), 2u);
}
