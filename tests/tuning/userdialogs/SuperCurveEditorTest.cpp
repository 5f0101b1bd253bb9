/*
 * Checks a panel that shows one curve editor out of several, chosen by conditions on the settings.
 * Tests open it through the dialog factory, change the setting selA in the link's manager and call
 * refreshOnce, after which the panel must have swapped its editor and the frame must follow with
 * title and viewers controller. A descriptor without entries must give no window, only a trace
 * line for each update.
 */
#include "tuning/curves/SuperCurveEditor.h"

#include "tuning/curves/CurveEditor.h"
#include "formats/description/SuperCurveDescriptor.h"
#include "tuning/editors/StaticControlPanel.h"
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
#include <wx/weakref.h>

using namespace SuperEditorsDescription;

namespace
{
// Looks only at the frame's direct children and gives null if none is such a panel.
SuperCurveEditor* superCurveOf(wxWindow* frame)
{
    for (wxWindow* child : frame->GetChildren())
        if (auto* found = dynamic_cast<SuperCurveEditor*>(child))
            return found;
    return nullptr;
}

class SuperCurveEditorTest : public SuperEditorsFixture
{
protected:
    // An unknown name throws from at(); null means that the factory made no frame, which is the
    // expected result for a descriptor without entries.
    UserDialogFrame* open(const char* name)
    {
        UserDialogFrameIF* made = factory.createDialogFrame(data.m_superCurveDescs.at(name), services);
        return made ? dynamic_cast<UserDialogFrame*>(made) : nullptr;
    }

};
} // namespace

TEST_F(SuperCurveEditorTest, ControllerCarriesTheSuperCurveNameForEveryCurve)
{
    // Set before opening, so that the panel has a curve to show from the start.
    link.manager->setValue(*data.getSymbol("selA"), 0, 0, 1);
    UserDialogFrame* frame = open("warmSel");
    ASSERT_NE(frame, nullptr);
    SuperCurveEditor* panel = superCurveOf(frame);
    ASSERT_NE(panel, nullptr);
    // Remembered to prove that a change of curve leaves the frame's button panel in place.
    const wxWindow* buttons = frame->getControlPanel();
    ASSERT_NE(buttons, nullptr);

    const struct
    {
        double selA;
        const char* curve;
        // The first row repeats the opening choice, 0 falls to warmCurveB, whose condition is
        // empty, and 3 leads back to warmCurveA.
        const char* title;
    } rows[] = {{1, "warmCurveA", "Warm-up A"}, {0, "warmCurveB", "Warm-up B"}, {3, "warmCurveA", "Warm-up A"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.curve);
        link.manager->setValue(*data.getSymbol("selA"), 0, 0, row.selA);
        refreshOnce();
        CurveEditor* editor = panel->getCurveEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->getName(), row.curve);
        EXPECT_EQ(editor->m_dialogName, "warmSel");
        EXPECT_EQ(editor->getDialogManager(), &steps);
        EXPECT_EQ(frame->getViewersController(), editor);
        EXPECT_EQ(frame->GetTitle(), row.title);
        EXPECT_EQ(frame->getControlPanel(), buttons);
        // Counting the children shows that the replaced editor is really gone and not just hidden
        // behind the new one.
        int editors = 0;
        for (wxWindow* child : panel->GetChildren())
            editors += dynamic_cast<CurveEditor*>(child) != nullptr;
        EXPECT_EQ(editors, 1);
    }
    // An unchanged choice keeps the editor.
    wxWeakRef<CurveEditor> kept(panel->getCurveEditor());
    // The weak reference turns null if the editor is destroyed, so a rebuilt one fails the
    // comparison even at the same address.
    refreshOnce();
    EXPECT_EQ(panel->getCurveEditor(), kept.get());
    frame->closeNow();
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(SuperCurveEditorTest, WithoutEntriesOneTraceLinePerRefreshAndNoWindow)
{
    SuperCurveDescriptor& empty = *data.m_superCurveDescs.at("noCurves");
    ASSERT_TRUE(empty.entries.empty());
    LogCapture log;
    const size_t windows = wxTopLevelWindows.GetCount();
    EXPECT_EQ(open("noCurves"), nullptr);
    EventPump::forMs(20);
    // Compared after pumping events, so that a frame waiting for deletion is no longer counted.
    EXPECT_EQ(wxTopLevelWindows.GetCount(), windows);
    EXPECT_EQ(log.countContaining("SuperCurveEditor::update()"), 1u);

    // A panel that stays (on a plain frame) writes one line for each refresh.
    auto* frame = new wxFrame(main, wxID_ANY, "holder");
    auto* panel = new SuperCurveEditor(frame, &empty, &data.m_curveDescs, &steps, link.manager.get(), &live,
                                       &data.getSymbolMgr());
    // The constructor updates once by itself, which takes the count from 1 to 2; the two refreshes
    // below take it to 4.
    EXPECT_EQ(log.countContaining("SuperCurveEditor::update()"), 2u);
    refreshOnce();
    refreshOnce();
    EXPECT_EQ(log.countContaining("SuperCurveEditor::update()"), 4u);
    EXPECT_EQ(panel->getCurveEditor(), nullptr);
    EXPECT_FALSE(frame->IsShown());
    delete frame;
}

TEST_F(SuperCurveEditorTest, ReadingKeepsEntriesInAnyCaseOfCurve)
{
    const SuperCurveDescriptor& sel = *data.m_superCurveDescs.at("warmSel");
    EXPECT_EQ(sel.name, "warmSel");
    ASSERT_EQ(sel.entries.size(), 2u);
    EXPECT_EQ(sel.entries[0].curve, "warmCurveA");
    EXPECT_EQ(sel.entries[1].curve, "warmCurveB");
    // An empty condition is kept as an entry and not dropped while reading.
    EXPECT_TRUE(sel.entries[1].condition.empty());
}
