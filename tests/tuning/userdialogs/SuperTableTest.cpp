#include "tuning/tables/SuperTable.h"

#include "foundation/config/Symbol.h"
#include "formats/description/EditorEntry.h"
#include "formats/description/QuorTableDesc.h"
#include "formats/description/SuperTableDescriptor.h"
#include "tuning/editors/DialogsLayoutManager.h"
#include "tuning/editors/StaticControlPanel.h"
#include "shell/gui/UserDialogStepIF.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "tuning/tables/TableEditor.h"
#include "tuning/tables/TableEditorControlBase.h"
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

#include <cmath>
#include <set>

using namespace SuperEditorsDescription;

namespace
{
template <typename T>
int countChildren(wxWindow* parent)
{
    int count = 0;
    for (wxWindow* child : parent->GetChildren())
        if (dynamic_cast<T*>(child))
            ++count;
    return count;
}

template <typename T>
T* findChild(wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren())
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}

// The super tables of the fixture description, opened by the real frame factory over an
// offline configuration image of the simulated K5's symbols.
class SuperTableTest : public SuperEditorsFixture
{
protected:

    UserDialogFrame* open(const char* name)
    {
        UserDialogFrameIF* made = factory.createDialogFrame(data.m_superTableDescs.at(name), services);
        return made ? dynamic_cast<UserDialogFrame*>(made) : nullptr;
    }
    void set(const char* symbol, double value)
    {
        link.manager->setValue(*data.getSymbol(symbol), 0, 0, value);
    }
    static wxString shown(UserDialogFrame* frame)
    {
        auto* panel = findChild<SuperTable>(frame);
        return panel && panel->getTableEditor() ? panel->getTableEditor()->getTableName() : wxString("(none)");
    }

};
} // namespace

TEST_F(SuperTableTest, FirstHoldingConditionWinsElseTheLastEntry)
{
    const struct
    {
        const char* superTable;
        double selA;
        double selB;
        const char* table;
    } rows[] = {
        {"sel", 0, 1, "bTbl"},
        {"sel", 0, 0, "cTbl"},
        {"sel", 1, 1, "aTbl"},
        {"sel", 1, 0, "aTbl"},
        // The last entry is shown when nothing holds, its own condition false.
        {"lastHasCondition", 0, 0, "bTbl"},
        {"lastHasCondition", 0, 1, "bTbl"},
        {"lastHasCondition", 7, 0, "aTbl"},
        // A condition that is no number selects its entry.
        {"notANumber", 0, 0, "aTbl"},
        // The second definition of a name is the one used.
        {"twice", 1, 1, "cTbl"},
    };
    ASSERT_TRUE(std::isnan(link.manager->evaluate("{ exp(1000) - exp(1000) }")));
    for (const auto& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << row.superTable << " selA " << row.selA << " selB " << row.selB);
        set("selA", row.selA);
        set("selB", row.selB);
        UserDialogFrame* frame = open(row.superTable);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(shown(frame), row.table);
        EXPECT_TRUE(frame->IsShown());
        EXPECT_EQ(frame->GetTitle(), data.m_tableDescs.at(row.table)->title);
        // The table editor's own name, the frame's buttons on its controller.
        TableEditor* editor = findChild<SuperTable>(frame)->getTableEditor();
        EXPECT_EQ(editor->m_dialogName, row.table);
        EXPECT_EQ(editor->getDialogManager(), &steps);
        EXPECT_EQ(frame->getViewersController(), editor);
        frame->closeNow();
    }
    ASSERT_EQ(data.m_superTableDescs.at("twice")->entries.size(), 1u);
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(SuperTableTest, NothingToShowOpensNoWindow)
{
    LogCapture log;
    for (const char* name : {"noEntries", "missingTable"})
    {
        SCOPED_TRACE(name);
        const size_t windows = wxTopLevelWindows.GetCount();
        EXPECT_EQ(open(name), nullptr);
        EXPECT_EQ(factory.getCurrentFrame(), nullptr);
        EventPump::forMs(20);
        EXPECT_EQ(wxTopLevelWindows.GetCount(), windows);
    }
    // The closed frames' panels are no viewers any more, and nothing of them was kept.
    for (STDataViewerBase* viewer : link.manager->getViewers())
        EXPECT_EQ(dynamic_cast<SuperTable*>(viewer), nullptr);
    wxPoint position;
    wxSize size;
    bool maximized = false;
    ASSERT_NE(factory.getLayoutManager(), nullptr);
    EXPECT_FALSE(factory.getLayoutManager()->loadLayout(wxString(), position, size, maximized));
    refreshOnce();
}

TEST_F(SuperTableTest, SwitchesInPlaceInsideTheRefreshAndKeepsOneEditorAndOneButtonRow)
{
    set("selA", 1);
    UserDialogFrame* frame = open("sel");
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(shown(frame), "aTbl");
    wxWeakRef<TableEditor> first(findChild<SuperTable>(frame)->getTableEditor());
    const wxWindow* buttons = frame->getControlPanel();
    ASSERT_NE(buttons, nullptr);

    // The same choice again rebuilds nothing.
    set("selB", 1);
    refreshOnce();
    EXPECT_EQ(findChild<SuperTable>(frame)->getTableEditor(), first.get());
    EXPECT_EQ(frame->GetTitle(), "Table A");

    // a -> b -> a inside the manager's refresh: the old editor's viewers are deleted while
    // the manager walks them.
    set("selA", 0);
    refreshOnce();
    EXPECT_EQ(shown(frame), "bTbl");
    EXPECT_FALSE(first);
    EXPECT_EQ(frame->GetTitle(), "Table B");
    set("selA", 1);
    refreshOnce();
    EXPECT_EQ(shown(frame), "aTbl");
    EXPECT_EQ(frame->GetTitle(), "Table A");

    auto* panel = findChild<SuperTable>(frame);
    EXPECT_EQ(countChildren<TableEditor>(panel), 1);
    EXPECT_EQ(countChildren<StaticControlPanel>(frame), 1);
    EXPECT_EQ(frame->getControlPanel(), buttons);
    EXPECT_EQ(frame->getViewersController(), panel->getTableEditor());
    EXPECT_EQ(frame->GetSizer()->GetItemCount(), 2u);

    // Only the viewers of the table shown are registered, the panel once.
    int superTables = 0;
    for (STDataViewerBase* viewer : link.manager->getViewers())
    {
        superTables += dynamic_cast<SuperTable*>(viewer) != nullptr;
        EXPECT_EQ(viewer->getName().Find("cellsB"), wxNOT_FOUND) << viewer->getName();
    }
    EXPECT_EQ(superTables, 1);

    frame->closeNow();
    for (STDataViewerBase* viewer : link.manager->getViewers())
        EXPECT_EQ(dynamic_cast<SuperTable*>(viewer), nullptr);
    refreshOnce();
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(SuperTableTest, ReadingTheDescriptionKeepsEntriesAndTheLaterDefinition)
{
    const SuperTableDescriptor& sel = *data.m_superTableDescs.at("sel");
    EXPECT_EQ(sel.name, "sel");
    ASSERT_EQ(sel.entries.size(), 3u);
    EXPECT_EQ(sel.entries[0].table, "aTbl");
    EXPECT_FALSE(sel.entries[0].condition.empty());
    EXPECT_TRUE(sel.entries[2].condition.empty());
    // "Table" in another case still adds an entry.
    EXPECT_EQ(data.m_superTableDescs.at("lastHasCondition")->entries.size(), 2u);
    const SuperTableDescriptor& twice = *data.m_superTableDescs.at("twice");
    ASSERT_EQ(twice.entries.size(), 1u);
    EXPECT_EQ(twice.entries[0].table, "cTbl");
    EXPECT_TRUE(data.m_superTableDescs.at("noEntries")->entries.empty());
}

TEST_F(SuperTableTest, EveryDialogKindOfTheDescriptionOpensAFrame)
{
    set("selA", 1);
    // Only the dialogs with nothing that could be shown open no window.
    const std::set<wxString> nothingToShow = {"noEntries", "missingTable", "noCurves"};
    std::set<wxString> kinds;
    for (const auto& entry : data.m_editorIndex)
    {
        SCOPED_TRACE(entry.first);
        kinds.insert(entry.second->kind);
        UserDialogFrameIF* made = factory.createDialogFrame(entry.second->descriptor, services);
        auto* frame = made ? dynamic_cast<UserDialogFrame*>(made) : nullptr;
        if (nothingToShow.count(entry.first))
        {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->IsShown());
        EXPECT_NE(frame->getViewersController(), nullptr);
        EXPECT_FALSE(frame->GetTitle().empty());
        frame->closeNow();
    }
    EXPECT_EQ(kinds, (std::set<wxString>{"table", "table3d", "supertable", "curve", "supercurve", "interpolationWidget"}));
    // The later definition is the one the index hands out.
    EXPECT_EQ(data.m_editorIndex.at("twice")->descriptor, data.m_superTableDescs.at("twice"));
    EXPECT_TRUE(modals.shown.empty());
}

TEST_F(SuperTableTest, AClosedFrameDoesNotComeBackWhenTheChoiceChangesBeforeItGoes)
{
    set("selA", 1);
    UserDialogFrame* frame = open("sel");
    ASSERT_NE(frame, nullptr);
    wxWeakRef<wxWindow> ref(frame);
    frame->Destroy();
    set("selA", 0);
    link.manager->refreshViewers();
    wxTheApp->ProcessPendingEvents();
    // No editor is built for it any more.
    ASSERT_TRUE(ref);
    EXPECT_EQ(shown(frame), "aTbl");
    EXPECT_TRUE(EventPump::until([&] { return !ref; }, 3000));
    refreshOnce();
}

TEST_F(SuperTableTest, TheFramesKeysReachTheTableShownAfterASwitch)
{
    set("selA", 1);
    UserDialogFrame* frame = open("sel");
    ASSERT_NE(frame, nullptr);
    set("selA", 0);
    refreshOnce();
    ASSERT_EQ(shown(frame), "cTbl");
    wxWindow* control = findChild<SuperTable>(frame)->getTableEditor()->getTableControl();
    ASSERT_NE(control, nullptr);
    // Alt+C is the frame's close key.
    wxWeakRef<wxWindow> ref(frame);
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'C';
    key.SetAltDown(true);
    key.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(key);
    EXPECT_TRUE(EventPump::until([&] { return !ref; }, 3000));
    EXPECT_TRUE(modals.shown.empty());
}
