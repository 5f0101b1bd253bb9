#include "tuning/curves/CurveEditor.h"

#include "tuning/curves/AggGraphControl.h"
#include "tuning/curves/STArrayViewerTextCtrl.h"
#include "formats/description/QuorCurveDialogDesc.h"

#include "CurveEditorDescription.h"
#include "ecusim/ConnectionPersona.h"
#include "ecusim/MegatunePersona.h"
#include "support/EventPump.h"
#include "support/FreshHotKeyTree.h"
#include "support/K5PageLink.h"
#include "support/ModalRecorder.h"

#include <gtest/gtest.h>

#include <memory>

#include <wx/frame.h>

#include <cmath>

using namespace CurveEditorDescription;

namespace
{
// The warm-up curve's editor over the simulated K5 on a pty, the real device controller and the
// configuration image between them. Page 1 holds the coolant bins (stored +40) and the values.
class CurveEditorEndToEndTest : public ::testing::Test
{
protected:
    CurveEditorEndToEndTest()
    {
        CurveEditorDescription::read(data);
        MegatunePersona::Bytes page(64, 0);
        for (int i = 0; i < 8; ++i)
        {
            page[size_t(kBinsOffset + i)] = uint8_t(20 * i);
            page[size_t(kValuesOffset + i)] = uint8_t(200 - 10 * i);
        }
        persona.megatune().setPageImage(kPage, page);
        link.openImage(data.getSymbolMgr().getSymbols());
        frame = new wxFrame(nullptr, wxID_ANY, "Warm-up enrichment", wxPoint(20, 20), wxSize(700, 500));
        // The editor's keys are those the program installs into the test's tree.
        hotKeyTree = std::make_unique<FreshHotKeyTree>();
        editor = new CurveEditor(frame, data.m_curveDescs.at("warmCurve"), &data.getSymbolMgr());
        editor->init(link.manager.get(), nullptr);
        frame->Show();
    }
    ~CurveEditorEndToEndTest() override
    {
        delete frame;
        link.stop();
    }

    std::unique_ptr<FreshHotKeyTree> hotKeyTree;

    std::vector<MegatunePersona::Write> writesAt(int offset) const
    {
        std::vector<MegatunePersona::Write> out;
        for (const auto& w : persona.megatune().writes())
            if (w.pageNo == kPage && w.offset == offset)
                out.push_back(w);
        return out;
    }
    int ecuByte(int offset) const { return persona.megatune().pageImage(kPage).at(size_t(offset)); }
    void mouse(wxEventType type, const wxPoint& at, bool left)
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.m_leftDown = left;
        AggGraphControl* graph = editor->getGraph();
        event.SetEventObject(graph);
        graph->GetEventHandler()->ProcessEvent(event);
    }

    ModalRecorder modals;
    // The symbols outlive the link's image.
    MTConfigData data;
    K5PageLink link;
    ConnectionPersona& persona = link.k5.persona;
    wxFrame* frame = nullptr;
    CurveEditor* editor = nullptr;
};
} // namespace

TEST_F(CurveEditorEndToEndTest, EachDragStepAndKeyStepIsWrittenToTheEcu)
{
    ASSERT_NO_FATAL_FAILURE(link.connectOnPty());
    editor->updateAll();
    ASSERT_TRUE(EventPump::until([&] { return editor->getYFields()[2]->GetValue() == "180"; }, 10000))
        << editor->getYFields()[2]->GetValue();
    EXPECT_EQ(editor->getXFields()[2]->GetValue(), "0");
    AggGraphControl* graph = editor->getGraph();
    graph->Refresh();
    graph->Update();
    EventPump::forMs(50);
    ASSERT_GT(graph->getYScale(), 0);

    // Point 2 (0 C, 180 %) grabbed and lifted twice, by about 10 % each time.
    const wxPoint start(int(std::lround(graph->toPixelX(0))), int(std::lround(graph->toPixelY(180))));
    const int lift = int(std::lround(10 * graph->getYScale()));
    mouse(wxEVT_LEFT_DOWN, start, true);
    ASSERT_TRUE(graph->isDragging());
    for (int step = 1; step <= 2; ++step)
    {
        mouse(wxEVT_MOTION, start - wxPoint(0, step * lift), true);
        ASSERT_TRUE(EventPump::until([&] { return int(writesAt(kValuesOffset + 2).size()) == step; }, 10000))
            << step;
        const double expected = std::round(graph->m_points[2].second);
        EXPECT_EQ(writesAt(kValuesOffset + 2).back().value, int(expected));
        EXPECT_EQ(editor->getYFields()[2]->GetValue(), wxString::Format("%d", int(expected)));
    }
    // The drop reads the page back from the ECU.
    const int readsAtDrop = persona.megatune().pageReads(kPage);
    mouse(wxEVT_LEFT_UP, start - wxPoint(0, 2 * lift), false);
    ASSERT_TRUE(EventPump::until([&] { return persona.megatune().pageReads(kPage) > readsAtDrop; }, 10000));
    EventPump::forMs(200);
    // The bin under the point kept its text: nothing written there.
    EXPECT_TRUE(writesAt(kBinsOffset + 2).empty());
    EXPECT_EQ(ecuByte(kValuesOffset + 2), writesAt(kValuesOffset + 2).back().value);

    // A key step on the first value: Up is the small step of 2.
    STArrayViewerTextCtrl* first = editor->getYFields()[0];
    const int readsBefore = persona.megatune().pageReads(kPage);
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = WXK_UP;
    first->GetEventHandler()->ProcessEvent(down);
    ASSERT_TRUE(EventPump::until([&] { return !writesAt(kValuesOffset).empty(); }, 10000));
    EXPECT_EQ(writesAt(kValuesOffset).size(), 1u);
    EXPECT_EQ(writesAt(kValuesOffset)[0].value, 202);
    wxKeyEvent up(wxEVT_KEY_UP);
    up.m_keyCode = WXK_UP;
    first->GetEventHandler()->ProcessEvent(up);
    // Released online, the pages come back from the ECU, which holds the step.
    ASSERT_TRUE(EventPump::until([&] { return persona.megatune().pageReads(kPage) > readsBefore; }, 10000));
    EXPECT_TRUE(EventPump::until([&] { return first->GetValue() == "202"; }, 10000)) << first->GetValue();
    EXPECT_EQ(ecuByte(kValuesOffset), 202);
    EXPECT_TRUE(link.manager->getChangedCells().empty());
    EXPECT_TRUE(modals.shown.empty());
}
