#include "tuning/tables/SuperTable.h"

#include "tuning/curves/InterpolationWidget.h"
#include "tuning/curves/InterpolationWidgetTextCtrl.h"
#include "tuning/editors/StaticControlPanel.h"
#include "tuning/tables/TableEditor.h"
#include "tuning/userdialogs/UserDialogFrame.h"
#include "tuning/userdialogs/UserDialogFrameFactory.h"
#include "shell/gui/UserDialogStepIF.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "tuning/curves/AggGraphControl.h"

#include "SuperEditorsFixture.h"
#include "ecusim/ConnectionPersona.h"
#include "ecusim/MegatunePersona.h"
#include "support/EventPump.h"
#include "support/K5PageLink.h"
#include "support/ModalRecorder.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

using namespace SuperEditorsDescription;

namespace
{
// The dialogs over the simulated K5 on a pty, the real device controller and configuration
// image between them. The cell page holds offset % 50, the axis page zeros.
class SuperEditorsEndToEndTest : public SuperEditorsFixture
{
protected:
    SuperEditorsEndToEndTest()
        : SuperEditorsFixture([](K5PageLink& k5Link) {
              MegatunePersona::Bytes cells(64);
              for (size_t i = 0; i < cells.size(); ++i)
                  cells[i] = uint8_t(i % 50);
              k5Link.k5.persona.megatune().setPageImage(kCellPage, cells);
          })
    {
    }
    // The dialog closed and the main window gone before the link stops.
    ~SuperEditorsEndToEndTest() override
    {
        if (frame)
            frame->closeNow();
        main->Destroy();
        main = nullptr;
        link.stop();
    }
    void set(const char* symbol, int row, int column, double value)
    {
        link.manager->setValue(*data.getSymbol(symbol), row, column, value);
    }
    UserDialogFrame* open(wxObject* descriptor)
    {
        UserDialogFrameIF* made = factory.createDialogFrame(descriptor, services);
        frame = made ? dynamic_cast<UserDialogFrame*>(made) : nullptr;
        return frame;
    }

    ConnectionPersona& persona = link.k5.persona;
    UserDialogFrame* frame = nullptr;
};
} // namespace

TEST_F(SuperEditorsEndToEndTest, SendAfterSwitchingBackWritesOnlyTheTableShown)
{
    ASSERT_NO_FATAL_FAILURE(link.connectOnPty());
    set("selA", 0, 0, 1);
    set("selB", 0, 0, 0);
    ASSERT_NE(open(data.m_superTableDescs.at("sel")), nullptr);
    SuperTable* panel = nullptr;
    for (wxWindow* child : frame->GetChildren())
        if (auto* found = dynamic_cast<SuperTable*>(child))
            panel = found;
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getTableEditor()->getTableName(), "aTbl");

    // a -> b -> a, with one unsent cell in each table's working values.
    set("selA", 0, 0, 0);
    refreshOnce();
    ASSERT_EQ(panel->getTableEditor()->getTableName(), "cTbl");
    set("selB", 0, 0, 1);
    refreshOnce();
    ASSERT_EQ(panel->getTableEditor()->getTableName(), "bTbl");
    set("cellsB", 0, 0, 111);
    set("selA", 0, 0, 1);
    set("cellsA", 0, 1, 77);
    refreshOnce();
    ASSERT_EQ(panel->getTableEditor()->getTableName(), "aTbl");
    ASSERT_TRUE(persona.megatune().writes().empty());

    // The one button row, on the table now shown.
    int rows = 0;
    for (wxWindow* child : frame->GetChildren())
        rows += dynamic_cast<StaticControlPanel*>(child) != nullptr;
    ASSERT_EQ(rows, 1);
    wxCommandEvent send(wxEVT_BUTTON, StaticControlPanel::BUTTON_SEND);
    frame->getControlPanel()->GetEventHandler()->ProcessEvent(send);
    ASSERT_TRUE(EventPump::until([&] { return !persona.megatune().writes().empty(); }, 10000));
    EventPump::forMs(300);
    const std::vector<MegatunePersona::Write> writes = persona.megatune().writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].pageNo, kCellPage);
    EXPECT_EQ(writes[0].offset, kCellsAOffset + 1);
    EXPECT_EQ(writes[0].value, 77);
    // The read-back after the send would bring the ECU's page over b's unsent cell: the user
    // is asked first, and the box answered without a choice keeps it.
    ASSERT_EQ(modals.shown.size(), 1u);
    EXPECT_EQ(modals.shown[0].caption, "Values not sent");
    EXPECT_DOUBLE_EQ(double(link.manager->getValue(*data.getSymbol("cellsB"), 0, 0)), 111);
}

TEST_F(SuperEditorsEndToEndTest, EditedInterpolationFieldIsWrittenWhenItLosesTheFocus)
{
    ASSERT_NO_FATAL_FAILURE(link.connectOnPty());
    const int ecuY0 = persona.megatune().pageImage(kAxisPage).at(size_t(kY0Offset));
    ASSERT_NE(ecuY0, 42);
    ASSERT_NE(open(data.m_interpolationWidgets.at("editable")), nullptr);
    InterpolationWidget* widget = nullptr;
    for (wxWindow* child : frame->GetChildren())
        if (auto* found = dynamic_cast<InterpolationWidget*>(child))
            widget = found;
    ASSERT_NE(widget, nullptr);
    InterpolationWidgetTextCtrl* y0 = widget->getField(2);
    ASSERT_TRUE(EventPump::until([&] { return y0->GetValue() == wxString::Format("%d", ecuY0); }, 5000))
        << y0->GetValue();

    y0->ChangeValue("42");
    wxFocusEvent lost(wxEVT_KILL_FOCUS, y0->GetId());
    lost.SetEventObject(y0);
    y0->GetEventHandler()->ProcessEvent(lost);
    ASSERT_TRUE(EventPump::until([&] { return !persona.megatune().writes().empty(); }, 10000));
    EventPump::forMs(200);
    const std::vector<MegatunePersona::Write> writes = persona.megatune().writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].pageNo, kAxisPage);
    EXPECT_EQ(writes[0].offset, kY0Offset);
    EXPECT_EQ(writes[0].value, 42);
    EXPECT_EQ(y0->GetValue(), "42");
    // The graph follows the field.
    EXPECT_TRUE(EventPump::until(
        [&] {
            const auto& points = widget->getGraph()->m_points;
            return points.size() == 2 && (points[0].second == 42 || points[1].second == 42);
        },
        3000));
    EXPECT_TRUE(modals.shown.empty());
}
