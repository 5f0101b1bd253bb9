/*
 * Checks the dial gauges that two calibration windows ask the widget factory for. A recording
 * factory is published in the program context, the windows build their gauges through it in their
 * constructors, and the test then compares the recorded properties, the carrier sizes and what
 * becomes of a right click. The gauges belong to the windows while the factory keeps bare pointers
 * to them, so its lists are emptied between the wizard and the dialog.
 */
#include "tools/calibration/TPSCalibrationWizard.h"

#include "tools/calibration/TPSCalibrationWizardFinishedPage.h"
#include "tools/calibration/TPSCalibrationWizardMinMaxTPSPage.h"
#include "tools/calibration/WBO2CalibrationDialog.h"
#include "foundation/common/QuorContext.h"
#include "foundation/config/SymbolMgr.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "viewers/widgets/GaugeCarrierPanel.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/QuorWidgetBase.h"
#include "viewers/widgets/WidgetFactoryBase.h"
#include "viewers/widgets/WidgetFactoryManager.h"

#include "support/EventPump.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// A gauge that counts the right clicks that reach it past whatever the carrier's owner bound.
class RightClickGauge : public QuorWidgetBase
{
public:
    RightClickGauge(wxWindow* parent, GaugeProperties& record)
        : QuorWidgetBase(parent, wxID_ANY, nullptr, nullptr, record)
    {
        // Bound first, so a later handler that does not skip keeps it from running; it never
        // skips itself, so the widget's own menu cannot open here.
        Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent&) { ++rightClicks; });
    }
    void SetValue(double /*value*/) override {}
    void updateWidget() override {}
    void refreshView() override {}
    wxRegion GetShape() override { return wxRegion(wxRect(wxPoint(0, 0), GetSize())); }
    wxRegion GetBorderRegion() override { return wxRegion(); }
    int rightClicks = 0;
};

class RecordingGaugeFactory : public WidgetFactoryBase
{
public:
    QuorControlBase* CreateWidget(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier) override
    {
        // Copied before the gauge is built: the gauge gets the properties by a non-const
        // reference, and the test wants them as the window handed them over.
        records.push_back(properties);
        auto* gauge = new RightClickGauge(carrier->m_parentWindow, properties);
        gauge->SetSize(properties.width, properties.height);
        carrier->m_widgets[gauge->GetId()] = gauge;
        gauges.push_back(gauge);
        return gauge;
    }
    std::vector<GaugeProperties> records;
    // Not owned. The gauges are children of the carrier's window and die with it, so these
    // pointers hold only while the calibration window lives.
    std::vector<RightClickGauge*> gauges;
};

class CalibrationGaugesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The context outlives the test, since TearDown does not remove it; a later test in the
        // same process finds it and must not create a second one.
        if (QuorContext::getInstance() == nullptr)
            QuorContext::createInstance();
        factories.registerFactory("QuorWidgetBaseFactory", &factory);
        // Has to come before any calibration window is built, because the gauges are requested
        // while the window is being constructed.
        factories.publish(QuorContext::getInstance());
    }
    void TearDown() override
    {
        // Pending window work runs while the factory is still published. The entry is cleared
        // afterwards, because the manager dies with the fixture and the context would keep a
        // dangling pointer.
        EventPump::forMs(10);
        QuorContext::getInstance()->setObject("WidgetFactoryManager", nullptr);
    }
    // A right click in the middle of every gauge built; the ones that reached the gauge.
    int rightClicksThrough()
    {
        int reached = 0;
        for (RightClickGauge* gauge : factory.gauges)
        {
            wxMouseEvent right(wxEVT_RIGHT_DOWN);
            right.SetPosition(wxPoint(10, 10));
            right.SetEventObject(gauge);
            // Handled synchronously, without a real mouse or a shown window, so the gauge's
            // counter is already up to date when it is read below.
            gauge->GetEventHandler()->ProcessEvent(right);
            // The counter is the gauge's running total, so a second call over the same gauges
            // would count earlier clicks again.
            reached += gauge->rightClicks;
        }
        return reached;
    }

    SettingsDir settings;
    RecordingGaugeFactory factory;
    WidgetFactoryManager factories;
    RTDataMgrFacade live;
    STDataMgrFacade manager;
    SymbolMgr symbols;
};
} // namespace

TEST_F(CalibrationGaugesTest, EachCalibrationCarriesItsNeedleGaugeWithoutAMenu)
{
    // One row per gauge in the order they are built; the rows are compared with the factory's
    // records by index.
    const struct
    {
        const char* symbol;
        const char* descriptor;
        int size;
    } tps[] = {{"tpsADC", "adc255Gauge", 225}, {"tpsADC", "adc255Gauge", 225}, {"tpsADC", "adc255Gauge", 225}};
    {
        auto* wizard = new TPSCalibrationWizard(nullptr, &manager, &live, &symbols);
        ASSERT_EQ(factory.records.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            const GaugeProperties& record = factory.records[i];
            EXPECT_EQ(record.name, tps[i].symbol);
            EXPECT_EQ(record.descriptor, tps[i].descriptor);
            EXPECT_EQ(record.width, tps[i].size);
            EXPECT_EQ(record.height, tps[i].size);
            EXPECT_EQ(record.type, GaugeProperties::KIND_DIAL);
            const auto border = record.properties.find("showBorder");
            ASSERT_NE(border, record.properties.end());
            EXPECT_FALSE(border->second.GetBool());
        }
        // The carrier is 3 pixels wider and higher than its 225 pixel gauge; in the dialog below
        // the margin is 2 pixels, 205 to 207.
        EXPECT_EQ(wizard->getReadingPage(true)->getCarrier()->GetSize(), wxSize(228, 228));
        EXPECT_EQ(wizard->getFinishedPage()->getCarrier()->GetSize(), wxSize(228, 228));
        // Zero means that a handler bound later took the click without skipping it. If the clicks
        // passed through, the three gauges would give 3.
        EXPECT_EQ(rightClicksThrough(), 0);
        wizard->Destroy();
        EventPump::forMs(10);
    }
    // The wizard's gauges are gone by now, so their pointers must be dropped before
    // rightClicksThrough walks the list again.
    factory.records.clear();
    factory.gauges.clear();
    {
        WBO2CalibrationDialog dialog(nullptr, &live, &manager, &symbols, nullptr);
        ASSERT_EQ(factory.records.size(), 1u);
        EXPECT_EQ(factory.records[0].name, "stallO2");
        EXPECT_EQ(factory.records[0].descriptor, "wbo2Cal");
        EXPECT_EQ(factory.records[0].width, 205);
        EXPECT_EQ(dialog.getCarrier()->GetSize(), wxSize(207, 207));
        EXPECT_EQ(rightClicksThrough(), 0);
    }
}
