#include "tuning/userdialogs/GaugeCarrierAdvFrame.h"

#include "tools/calibration/CalibrationBase.h"
#include "tools/calibration/STDataViewerCalibration.h"
#include "foundation/common/QuorContext.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/UserDialog.h"
#include "tuning/editors/StaticControlPanel.h"
#include "tuning/editors/UserDialogTemplate.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "viewers/widgets/GaugeCarrierPanel.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/QuorWidgetBase.h"
#include "viewers/widgets/WidgetFactoryBase.h"
#include "viewers/widgets/WidgetFactoryManager.h"

#include "support/EventPump.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
class LiveValues : public RTDataMgrBase
{
public:
    LiveValues() : RTDataMgrBase(nullptr) { m_viewers = &viewers; }
    int poll() override { return 0; }
    bool accepts(int /*kind*/) override { return true; }
    int updateViewerModel() override { return 0; }
    double getValue(const wxString& /*name*/) override { return 0; }
    bool holds(RTDataViewerBase* viewer) const
    {
        return std::find(viewers.begin(), viewers.end(), viewer) != viewers.end();
    }
    // Unregistered viewers leave an empty slot.
    size_t registered() const
    {
        return viewers.size() - static_cast<size_t>(std::count(viewers.begin(), viewers.end(), nullptr));
    }
    std::vector<RTDataViewerBase*> viewers;
};

class ProbeCalibration : public CalibrationBase
{
public:
    explicit ProbeCalibration(bool* gone) : m_gone(gone) {}
    ~ProbeCalibration() override { *m_gone = true; }
    void start() override { ++starts; }
    void stop() override { ++stops; }
    void reserved() override {}
    void refresh(DoubleHash* /*values*/) override {}
    void registerSymbols() override {}
    void unregisterSymbols() override {}
    void SetValueIdx(int /*index*/) override {}
    int starts = 0;
    int stops = 0;

private:
    bool* m_gone;
};

class LiveGauge : public QuorWidgetBase
{
public:
    LiveGauge(wxWindow* parent, GaugeProperties& record) : QuorWidgetBase(parent, wxID_ANY, nullptr, nullptr, record) {}
    void SetValue(double value) override { m_value = value; }
    void updateWidget() override {}
    void refreshView() override {}
    wxRegion GetShape() override { return wxRegion(wxRect(wxPoint(0, 0), GetSize())); }
    wxRegion GetBorderRegion() override { return wxRegion(); }
};

// Builds a live gauge registered at the live values, or nothing for the symbol "none".
class GaugeFactory : public WidgetFactoryBase
{
public:
    QuorControlBase* CreateWidget(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier) override
    {
        records.push_back(properties);
        if (properties.name == "none")
            return nullptr;
        auto* gauge = new LiveGauge(carrier->m_parentWindow, properties);
        gauge->SetSize(properties.width, properties.height);
        gauge->SetMinSize(wxSize(properties.width, properties.height));
        carrier->m_widgets[gauge->GetId()] = gauge;
        gauge->m_manager = live;
        live->registerViewer(gauge);
        return gauge;
    }
    LiveValues* live = nullptr;
    std::vector<GaugeProperties> records;
};

class GaugeCarrierAdvFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QuorContext::getInstance() == nullptr)
            QuorContext::createInstance();
        factory.live = &live;
        factories.registerFactory("QuorWidgetBaseFactory", &factory);
        factories.publish(QuorContext::getInstance());
        auto* target = new Symbol;
        target->setDefinition("wbo2Target", "V", true, 5, 4);
        target->setStorage(false, 1);
        target->setScaling(0.02, 0, 0, 5, 2);
        symbols.addSymbol(target);
        working = std::make_unique<STDataModelSerial>(symbols.getSymbols(), nullptr);
        mirror = std::make_unique<STDataModelSerial>(symbols.getSymbols(), nullptr);
        configuration.setWorkingModel(working.get());
        configuration.setEcuModel(mirror.get());
        configuration.setOnline(false);
        for (int i = 0; i < 12; ++i)
            dialog.addField(wxString::Format("Target %d", i), "wbo2Target", wxString());
        main = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(400, 300));
        main->Show();
    }
    void TearDown() override
    {
        main->Destroy();
        EventPump::forMs(20);
        QuorContext::getInstance()->setObject("WidgetFactoryManager", nullptr);
    }
    GaugeCarrierAdvFrame* open(CalibrationBase* calibration, const wxString& gaugeSymbol)
    {
        auto* frame = new GaugeCarrierAdvFrame(main, wxID_ANY, "Wide-band calibration", wxPoint(10, 10), 1,
                                               wxDEFAULT_FRAME_STYLE);
        frame->setRTDataMgr(&live);
        frame->setSTDataMgr(&configuration);
        if (calibration != nullptr)
            frame->setCalibration(calibration);
        EXPECT_TRUE(frame->addDialogPanel(&dialog, &symbols));
        GaugeProperties gauge;
        gauge.x = 0;
        gauge.y = 0;
        gauge.width = 220;
        gauge.height = 220;
        gauge.name = gaugeSymbol;
        gauge.type = 0;
        gauge.descriptor = "wbo2Cal";
        gauge.properties["showBorder"] = false;
        added = frame->addGaugePanel(gauge);
        frame->Show();
        EventPump::forMs(50);
        return frame;
    }
    template <class T>
    static std::vector<T*> children(wxWindow* parent)
    {
        std::vector<T*> found;
        for (wxWindow* child : parent->GetChildren())
            if (auto* one = dynamic_cast<T*>(child))
                found.push_back(one);
        return found;
    }
    static std::vector<wxString> buttonLabels(StaticControlPanel* panel)
    {
        std::vector<wxString> labels;
        for (wxButton* button : children<wxButton>(panel))
            labels.push_back(button->GetLabel());
        return labels;
    }
    static void press(StaticControlPanel* panel, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(panel);
        panel->GetEventHandler()->ProcessEvent(click);
    }

    SettingsDir settings;
    LiveValues live;
    GaugeFactory factory;
    WidgetFactoryManager factories;
    SymbolMgr symbols;
    std::unique_ptr<STDataModelSerial> working;
    std::unique_ptr<STDataModelSerial> mirror;
    STDataMgrFacade configuration;
    UserDialog dialog{"widebandCalibration", "Wide-band calibration", 0};
    wxFrame* main = nullptr;
    bool added = false;
};
} // namespace

TEST_F(GaugeCarrierAdvFrameTest, DialogColumnAndGaugeColumnFloatOverTheParent)
{
    GaugeCarrierAdvFrame* frame = open(nullptr, "stallO2");
    EXPECT_TRUE(added);
    EXPECT_TRUE(frame->GetWindowStyle() & wxFRAME_FLOAT_ON_PARENT);
    EXPECT_EQ(frame->GetParent(), main);
    EXPECT_EQ(frame->GetTitle(), "Wide-band calibration");

    const std::vector<UserDialogTemplate*> pages = children<UserDialogTemplate>(frame);
    const std::vector<StaticControlPanel*> controls = children<StaticControlPanel>(frame);
    const std::vector<GaugeCarrierPanel*> carriers = children<GaugeCarrierPanel>(frame);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(controls.size(), 1u);
    ASSERT_EQ(carriers.size(), 1u);
    // Without a calibration to start and stop, nothing offers it; Close is the way out.
    EXPECT_EQ(buttonLabels(controls[0]), (std::vector<wxString>{"Send", "Burn", "Close"}));

    // One row: the dialog with its buttons below it, the gauge to its right.
    const wxRect page = pages[0]->GetRect();
    EXPECT_GE(controls[0]->GetPosition().y, page.GetBottom());
    EXPECT_GE(carriers[0]->GetPosition().x, page.GetRight());
    EXPECT_GE(page.GetWidth(), pages[0]->GetVirtualSize().GetWidth()) << "the whole dialog shows unscrolled";
    EXPECT_GE(page.GetHeight(), pages[0]->GetVirtualSize().GetHeight());

    ASSERT_EQ(factory.records.size(), 1u);
    EXPECT_EQ(factory.records[0].descriptor, "wbo2Cal");
    ASSERT_EQ(frame->getGauges().size(), 1u);
    QuorControlBase* gauge = frame->getGauges().begin()->second;
    EXPECT_EQ(gauge->GetSize(), wxSize(220, 220));
    EXPECT_TRUE(carriers[0]->isGroupStored()) << "a carrier of one gauge";
    EXPECT_FALSE(carriers[0]->getCarrierOptionA()) << "without a control panel";

    // Growing the frame widens the dialog column; the gauge column keeps its width.
    const int gaugeWidth = carriers[0]->GetSize().GetWidth();
    frame->SetSize(frame->GetSize() + wxSize(150, 60));
    frame->Layout();
    EventPump::forMs(30);
    EXPECT_EQ(carriers[0]->GetSize().GetWidth(), gaugeWidth);
    EXPECT_GT(pages[0]->GetSize().GetWidth(), page.GetWidth());
    frame->Destroy();
}

TEST_F(GaugeCarrierAdvFrameTest, CalibrationIsDrivenByTheButtonsAndLeavesTheLiveDataWithTheFrame)
{
    bool gone = false;
    auto* calibration = new ProbeCalibration(&gone);
    GaugeCarrierAdvFrame* frame = open(calibration, "stallO2");
    EXPECT_TRUE(live.holds(calibration));
    EXPECT_EQ(calibration->m_manager, &live);
    EXPECT_EQ(calibration->getDataMgr(), &configuration) << "given by the dialog's controller";
    auto* viewer = new STDataViewerCalibration(*symbols.find("wbo2Target"));
    frame->addCalibrationViewer("wbo2Target", viewer);
    EXPECT_EQ(calibration->getStaticViewer("wbo2Target"), viewer);

    StaticControlPanel* controls = children<StaticControlPanel>(frame).front();
    EXPECT_EQ(buttonLabels(controls), (std::vector<wxString>{"Send", "Burn", "Start Cal.", "Stop Cal.", "Close"}));
    press(controls, StaticControlPanel::BUTTON_START_CAL);
    press(controls, StaticControlPanel::BUTTON_STOP_CAL);
    EXPECT_EQ(calibration->starts, 1);
    EXPECT_EQ(calibration->stops, 1);

    RTDataViewerBase* gauge = dynamic_cast<RTDataViewerBase*>(frame->getGauges().begin()->second);
    ASSERT_TRUE(live.holds(gauge));
    wxWeakRef<wxWindow> alive(frame);
    frame->Close();
    EXPECT_TRUE(EventPump::until([&] { return !alive; }, 2000));
    EXPECT_EQ(live.registered(), 0u) << "neither the gauge nor the calibration hears live values";
    EXPECT_TRUE(gone) << "the calibration goes with its frame";

    // A new frame registers a new calibration.
    bool secondGone = false;
    auto* second = new ProbeCalibration(&secondGone);
    GaugeCarrierAdvFrame* again = open(second, "stallO2");
    EXPECT_TRUE(live.holds(second));
    EXPECT_EQ(live.registered(), 2u);
    again->Destroy();
    EXPECT_TRUE(EventPump::until([&] { return secondGone; }, 2000));
}

TEST_F(GaugeCarrierAdvFrameTest, WithoutCalibrationTheButtonsDoNothingAndAGaugeNotBuiltLeavesNoPanel)
{
    GaugeCarrierAdvFrame* frame = open(nullptr, "none");
    EXPECT_FALSE(added);
    EXPECT_TRUE(frame->getGauges().empty());
    EventPump::forMs(30);
    EXPECT_TRUE(children<GaugeCarrierPanel>(frame).empty()) << "the empty panel went";
    StaticControlPanel* controls = children<StaticControlPanel>(frame).front();
    press(controls, StaticControlPanel::BUTTON_START_CAL);
    press(controls, StaticControlPanel::BUTTON_STOP_CAL);
    EXPECT_EQ(live.registered(), 0u);
    frame->Destroy();
}
