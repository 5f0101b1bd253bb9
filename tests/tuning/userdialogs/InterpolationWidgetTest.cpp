#include "tuning/curves/InterpolationWidget.h"

#include "tuning/curves/AggGraphControl.h"
#include "tuning/curves/InterpolationWidgetTextCtrl.h"
#include "formats/description/InterpolationWidgetDescriptor.h"
#include "shell/gui/UserDialogStepIF.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "tuning/userdialogs/UserDialogFrame.h"
#include "tuning/userdialogs/UserDialogFrameFactory.h"

#include "SuperEditorsFixture.h"
#include "support/EventPump.h"
#include "support/K5PageLink.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/stattext.h>

using namespace SuperEditorsDescription;

namespace
{
class InterpolationWidgetTest : public SuperEditorsFixture
{
protected:
    ~InterpolationWidgetTest() override
    {
        if (frame)
            frame->closeNow();
    }
    // The frame opened and its fields filled by the deferred refresh.
    InterpolationWidget* open(const char* name)
    {
        UserDialogFrameIF* made = factory.createDialogFrame(data.m_interpolationWidgets.at(name), services);
        frame = made ? dynamic_cast<UserDialogFrame*>(made) : nullptr;
        if (!frame)
            return nullptr;
        refreshOnce();
        for (wxWindow* child : frame->GetChildren())
            if (auto* widget = dynamic_cast<InterpolationWidget*>(child))
                return widget;
        return nullptr;
    }
    void set(const char* symbol, double value) { link.manager->setValue(*data.getSymbol(symbol), 0, 0, value); }
    double value(const char* symbol) { return double(link.manager->getValue(*data.getSymbol(symbol), 0, 0)); }

    UserDialogFrame* frame = nullptr;
};
} // namespace

TEST_F(InterpolationWidgetTest, FieldsShowTheirKindsAndTheGraphLeavesOutInvalidPoints)
{
    set("x0Sym", 1234.6);
    set("enableSym", 1);
    set("selA", 0);
    LogCapture log;
    InterpolationWidget* widget = open("idleLine");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Idle line");
    EXPECT_EQ(frame->getViewersController(), widget);
    EXPECT_EQ(widget->m_dialogName, "idleLine");
    EXPECT_EQ(widget->getDialogManager(), &steps);
    EXPECT_EQ(frame->getControlPanel(), nullptr);

    const struct
    {
        int id;
        const char* text;
        bool enabled;
        bool active;
    } rows[] = {
        {0, "1235", true, true},  // x0: symbol, condition holds
        {1, "5000", false, false}, // x1: number
        {2, "INVALID", false, false}, // y0: quoted string
        {3, "-2", false, true},    // y1: expression -2.7, truncated toward zero
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.id);
        InterpolationWidgetTextCtrl* field = widget->getField(row.id);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetId(), row.id);
        EXPECT_EQ(field->GetValue(), row.text);
        EXPECT_EQ(field->IsEnabled(), row.enabled);
        EXPECT_EQ(field->isActive(), row.active);
    }
    EXPECT_GE(log.countContaining("m_expression: -2.000000"), 1u);
    // y0 is no number: only (x1, y1) remains.
    ASSERT_EQ(widget->getGraph()->m_points.size(), 1u);
    EXPECT_DOUBLE_EQ(widget->getGraph()->m_points[0].first, 5000);
    EXPECT_DOUBLE_EQ(widget->getGraph()->m_points[0].second, -2);

    // The condition of x0 switches the field off and on again.
    set("enableSym", 0);
    refreshOnce();
    EXPECT_FALSE(widget->getField(0)->IsEnabled());
    set("enableSym", 3);
    refreshOnce();
    EXPECT_TRUE(widget->getField(0)->IsEnabled());
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(InterpolationWidgetTest, LayoutOrderTitlesAndUnits)
{
    InterpolationWidget* widget = open("idleLine");
    ASSERT_NE(widget, nullptr);
    std::vector<int> fieldOrder;
    std::vector<wxString> texts;
    for (wxWindow* child : widget->GetChildren())
    {
        if (dynamic_cast<InterpolationWidgetTextCtrl*>(child))
            fieldOrder.push_back(child->GetId());
        else if (auto* text = dynamic_cast<wxStaticText*>(child))
            texts.push_back(text->GetLabel());
    }
    EXPECT_EQ(fieldOrder, (std::vector<int>{3, 2, 0, 1}));
    // Titles and units, then the labels x0, x1, y0, y1; empty units show nothing.
    EXPECT_EQ(texts, (std::vector<wxString>{"Engine speed", "[rpm]", "Idle", "", "From", "To", "Low", "High"}));
    AggGraphControl* graph = widget->getGraph();
    EXPECT_DOUBLE_EQ(graph->m_xMax, 6000);
    EXPECT_DOUBLE_EQ(graph->m_xLabelCount, 7);
    EXPECT_DOUBLE_EQ(graph->m_yMax, 200);
    EXPECT_DOUBLE_EQ(graph->m_yLabelCount, 5);
    // The live symbol moves a cursor, as in the curve editor.
    EXPECT_EQ(widget->getRealtimeName(), "rpm");
    EXPECT_TRUE(widget->areSymbolsRegistered());
    EXPECT_TRUE(graph->m_showCursor);
    DoubleHash values;
    values["rpm"] = 5000;
    widget->refresh(&values);
    EXPECT_TRUE(EventPump::until([&] { return graph->m_cursorX == 5000; }, 2000));
    EXPECT_DOUBLE_EQ(graph->m_cursorY, graph->interpolate(5000));
}

TEST_F(InterpolationWidgetTest, PointsWithoutActiveFieldsAreBuiltOnceAndSorted)
{
    InterpolationWidget* widget = open("numbersOnly");
    ASSERT_NE(widget, nullptr);
    const std::vector<AggGraphControl::Point> expected = {{20, 90}, {80, 10}};
    EXPECT_EQ(widget->getGraph()->m_points, expected);
    EXPECT_FALSE(widget->areSymbolsRegistered());
    EXPECT_FALSE(widget->getGraph()->m_showCursor);
}

TEST_F(InterpolationWidgetTest, MissingSymbolIsLoggedAndTheRestWorks)
{
    LogCapture log;
    InterpolationWidget* widget = open("missingSymbol");
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(log.contains("InterpolationWidgetTextCtrl::Contructor() - Symbol not found! - noSuchSymbol"));
    EXPECT_EQ(widget->getField(0)->GetValue(), "INVALID");
    EXPECT_FALSE(widget->getField(0)->isActive());
    EXPECT_FALSE(widget->getField(0)->IsEnabled());
    EXPECT_TRUE(widget->getField(0)->getSymbols().empty());
    EXPECT_EQ(widget->getGraph()->m_points.size(), 1u);
}

TEST_F(InterpolationWidgetTest, TypedTextIsStoredOnlyWhenItIsANumberWithinTheLimits)
{
    set("x0Sym", 1234.6);
    set("y0Sym", 40);
    InterpolationWidget* widget = open("editable");
    ASSERT_NE(widget, nullptr);
    InterpolationWidgetTextCtrl* y0 = widget->getField(2);
    ASSERT_TRUE(y0->IsEnabled()); // no condition: always editable
    EXPECT_EQ(y0->GetValue(), "40");
    // x1 shows the symbol's 1234.6 as "1235", and the graph takes the text: (1235, 150) sorts
    // before (x0, y0) = (4000, 40).
    EXPECT_EQ(widget->getField(1)->GetValue(), "1235");
    const std::vector<AggGraphControl::Point> before = {{1235, 150}, {4000, 40}};
    EXPECT_EQ(widget->getGraph()->m_points, before);

    const struct
    {
        const char* typed;
        double stored;
    } rows[] = {{"55", 55}, {"abc", 55}, {"12x", 55}, {"201", 55}, {"-1", 55}, {"nan", 55}, {"200", 200}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.typed);
        y0->ChangeValue(row.typed);
        y0->storeValues();
        y0->commitValues();
        refreshOnce();
        EXPECT_DOUBLE_EQ(value("y0Sym"), row.stored);
        EXPECT_EQ(y0->GetValue(), wxString::Format("%.0f", row.stored));
    }
    SymbolArray symbols = y0->getSymbols();
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0]->m_name, "y0Sym");
    EXPECT_NE(symbols[0], data.getSymbol("y0Sym"));
    delete symbols[0];
    // Reading asks for the symbol's page.
    y0->requestRead();
    EXPECT_EQ(link.manager->getPagesToRead().count(kAxisPage), 1u);
}

TEST_F(InterpolationWidgetTest, DescriptorTextFormNamesEveryKind)
{
    const InterpolationWidgetDescriptor& desc = *data.m_interpolationWidgets.at("idleLine");
    const wxString text = desc.toString();
    EXPECT_NE(text.Find("x0: type: VARIABLE, label: From, value: x0Sym"), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find("x1: type: NUMBER"), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find("y0: type: INVALID"), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find("y1: type: EXPRESSION"), wxNOT_FOUND) << text;
}
