/*
 * Builds a bar in the fixture's frame, resizes it and feeds it values, checking that its shape
 * tracks its size while a fed value changes its validity but not the value it reports.
 */
#include "viewers/gauges/QuorDynamicBar.h"

#include "viewers/widgets/GaugeWidgetFixture.h"

namespace
{
class DynamicBarTest : public GaugeWidgetFixture
{
};
} // namespace

TEST_F(DynamicBarTest, ItsShapeIsTheWholeRectangleAndItIgnoresValuesAndThemes)
{
    GaugeProperties r = record(120, 30, 0);
    auto* bar = new QuorDynamicBar(m_frame, wxID_ANY, &m_groups, m_descriptors, r);
    bar->Show();
    EXPECT_EQ(bar->GetSize(), wxSize(120, 30));
    EXPECT_EQ(bar->GetShape().GetBox(), wxRect(0, 0, 120, 30));
    bar->SetSize(wxSize(80, 44));
    EXPECT_EQ(bar->GetShape().GetBox(), wxRect(0, 0, 80, 44)) << "follows the window";
    EXPECT_TRUE(bar->GetBorderRegion().IsEmpty());
    DoubleHash values;
    values["rpm"] = 4200;
    bar->refresh(&values);
    EXPECT_TRUE(bar->isValueValid());
    EXPECT_DOUBLE_EQ(bar->getValue(), 0.0) << "the value is not kept";
    values["rpm"] = -2e6;
    bar->refresh(&values);
    EXPECT_FALSE(bar->isValueValid());
    // A null theme must be accepted; these three calls have no expectation and fail only by
    // crashing.
    bar->applyTheme(nullptr);
    bar->updateWidget();
    bar->refreshView();
}
