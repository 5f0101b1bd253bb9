/*
 * Drives the expression panel through its real controls and compares what the user sees with what
 * ExpressionSQL holds. A test usually fills the store first, then calls build(), which creates the
 * panel and finds its controls, and then sends events with click() and choose(). Message boxes are
 * caught by a ModalRecorder, which answers them and keeps their text, so no test waits for a user.
 * The order matters: the descriptor manager must be registered or removed before build(), and the
 * store is damaged only after it.
 */
#include "viewers/rtdatastat/ExpressionPanel.h"

#include "viewers/rtdatastat/ExpressionSQL.h"
#include "viewers/rtdatastat/PageBase.h"

#include "ExpressionStoreTestSupport.h"

#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "viewers/widgets/GaugeDescManager.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
std::vector<wxString> itemsOf(const wxComboBox* combo)
{
    std::vector<wxString> items;
    for (unsigned i = 0; i < combo->GetCount(); ++i)
        items.push_back(combo->GetString(i));
    return items;
}

// Looks at direct children only, in the order in which they were added to the page.
std::vector<wxString> labelsOf(const wxWindow* page)
{
    std::vector<wxString> labels;
    for (const wxWindow* child : page->GetChildren())
    {
        if (const auto* label = dynamic_cast<const wxStaticText*>(child))
            labels.push_back(label->GetLabel());
    }
    return labels;
}

// The style also carries the button flags, such as wxOK, so the icon bits are cut out before
// comparing.
long iconOf(const ModalRecorder::Shown& box)
{
    return box.style & wxICON_MASK;
}

// The panel in a shown frame that keeps the id of every button click that reaches it.
class ExpressionPanelTest : public ::testing::Test
{
protected:
    // The context is created once and stays for later tests, while the manager is registered anew
    // for each test. The three symbols are added as rpm, map, lambda, so the sorted list a test
    // expects cannot come from the insertion order.
    ExpressionPanelTest()
    {
        if (QuorContext::getInstance() == nullptr)
            QuorContext::createInstance();
        for (const char* name : {"rpm", "map", "lambda"})
            m_data.addSymbol(Symbol::newConstant(name, 0, 0));
        m_manager.setSymbolRecord({"t", "rpm", "Engine speed", "Engine"});
        m_manager.setSymbolRecord({"t", "map", "Manifold pressure", "Engine"});
        m_manager.setSymbolRecord({"t", "lambda", "Lambda", "Lambda"});
        // The context is handed the address of a member, so the destructor has to take it out
        // again before the member dies.
        QuorContextHelper::setObject(wxS("GaugeDescManager"), &m_manager);
    }
    ~ExpressionPanelTest() override
    {
        // front() is evaluated only when the check fails, that is when there is at least one box,
        // so an empty list is never read.
        EXPECT_TRUE(unexpected.shown.empty()) << unexpected.shown.front().message;
        if (m_frame != nullptr)
            m_frame->Destroy();
        // The frame is deleted by the event loop, not by Destroy() itself. Running events here
        // lets the panel go while the manager is still registered and the fixture's members still
        // exist.
        EventPump::forMs(10);
        QuorContextHelper::setObject(wxS("GaugeDescManager"), nullptr);
    }

    // Not called by the constructor, so that a test can first save names or remove the manager. An
    // ASSERT in here returns from build() alone; the test body would go on.
    void build()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "expressions", wxPoint(20, 20), wxSize(600, 500));
        // Bound on the frame, two levels above the buttons, so an id is recorded only if the panel
        // lets the event travel on.
        m_frame->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { clicks.push_back(event.GetId()); });
        panel = new ExpressionPanel(m_frame);
        m_frame->Show();
        notebook = nullptr;
        for (wxWindow* child : panel->GetChildren())
        {
            if (auto* book = dynamic_cast<wxNotebook*>(child))
                notebook = book;
        }
        ASSERT_NE(notebook, nullptr);
        ASSERT_EQ(notebook->GetPageCount(), 2u);
        filters = dynamic_cast<PageBase*>(notebook->GetPage(0));
        expressions = dynamic_cast<PageBase*>(notebook->GetPage(1));
        ASSERT_NE(filters, nullptr);
        ASSERT_NE(expressions, nullptr);
        symbols = dynamic_cast<wxComboBox*>(panel->FindWindow(ID_EXPRESSION_SYMBOLS));
        ASSERT_NE(symbols, nullptr);
    }

    // The event is processed before click() returns, so boxes, editor changes and store writes can
    // be checked on the next line.
    void click(long id)
    {
        auto* button = dynamic_cast<wxButton*>(panel->FindWindow(id));
        ASSERT_NE(button, nullptr);
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }

    // Setting a combo box from code sends no wxEVT_COMBOBOX, so the event is built by hand. A name
    // missing from the list is put in as text, and the event then carries wxNOT_FOUND as its
    // index; this is how a test asks a page for a name of the other kind.
    static void choose(PageBase* page, const wxString& name)
    {
        wxComboBox* names = page->getNameCombo();
        // The true asks for a case-sensitive match, which tells "Idle" from "idle" where both are
        // listed.
        const int item = names->FindString(name, true);
        if (item == wxNOT_FOUND)
            names->SetValue(name);
        else
            names->SetSelection(item);
        wxCommandEvent event(wxEVT_COMBOBOX, names->GetId());
        event.SetEventObject(names);
        event.SetInt(item);
        event.SetString(name);
        names->ProcessWindowEvent(event);
    }

    // Sends no event: the tests count on the symbol being read when the add button is clicked.
    void chooseSymbol(const wxString& name) { symbols->SetSelection(symbols->FindString(name, true)); }

    // Declared first and so destroyed last, after the other members.
    SettingsDir settings;
    TempDir scratch;
    // Answers a box no test waits for, which then fails the test.
    ModalRecorder unexpected;
    MTConfigData m_data;
    // Holds a pointer to m_data and is declared after it, so it is destroyed before the data it
    // points to.
    GaugeDescManager m_manager{&m_data};
    wxFrame* m_frame = nullptr;
    ExpressionPanel* panel = nullptr;
    wxNotebook* notebook = nullptr;
    PageBase* filters = nullptr;
    PageBase* expressions = nullptr;
    wxComboBox* symbols = nullptr;
    std::vector<int> clicks;
};
}

// Names are saved out of order on purpose: gamma, alpha, beta must be listed as alpha, beta,
// gamma. The saved texts "f" and "e" must not appear, since no name is chosen yet.
TEST_F(ExpressionPanelTest, AFreshPanelShowsTheFiltersFirstWithSortedNamesAndEmptyFields)
{
    for (const char* name : {"gamma", "alpha", "beta"})
        ASSERT_TRUE(ExpressionSQL::saveFilter(name, "f"));
    for (const char* name : {"zeta", "eta"})
        ASSERT_TRUE(ExpressionSQL::saveExpression(name, "e"));
    build();
    EXPECT_EQ(notebook->GetSelection(), 0);
    EXPECT_EQ(notebook->GetPageText(0), "Filters");
    EXPECT_EQ(notebook->GetPageText(1), "Expressions");
    EXPECT_EQ(labelsOf(filters), (std::vector<wxString>{"Filter name", "Filter expression"}));
    EXPECT_EQ(labelsOf(expressions), (std::vector<wxString>{"Expression name", "Expression"}));
    EXPECT_EQ(itemsOf(filters->getNameCombo()), (std::vector<wxString>{"alpha", "beta", "gamma"}));
    EXPECT_EQ(itemsOf(expressions->getNameCombo()), (std::vector<wxString>{"eta", "zeta"}));
    for (PageBase* page : {filters, expressions})
    {
        EXPECT_EQ(page->getNameCombo()->GetValue(), "");
        EXPECT_EQ(page->getEditor()->GetValue(), "");
        EXPECT_TRUE(page->getEditor()->IsMultiLine());
        EXPECT_EQ(page->GetName(), "panel");
    }
    EXPECT_TRUE(symbols->HasFlag(wxCB_READONLY));
    EXPECT_EQ(itemsOf(symbols), (std::vector<wxString>{"lambda", "map", "rpm"}));
    EXPECT_EQ(symbols->GetValue(), "");
    for (long id : {ID_EXPRESSION_VALIDATE, ID_EXPRESSION_SAVE, ID_EXPRESSION_DELETE, ID_EXPRESSION_ADD_SYMBOL})
        EXPECT_NE(dynamic_cast<wxButton*>(panel->FindWindow(id)), nullptr) << id;
    EXPECT_EQ(dynamic_cast<wxButton*>(panel->FindWindow(ID_EXPRESSION_ADD_SYMBOL))->GetLabel(), "Add to editor");
}

TEST_F(ExpressionPanelTest, WithoutADescriptorManagerTheSymbolListIsEmpty)
{
    // Undoes the constructor's registration before the panel is built. The panel must come up
    // without a manager, and the add button must then leave the editor's "a" as it is.
    QuorContextHelper::setObject(wxS("GaugeDescManager"), nullptr);
    build();
    EXPECT_EQ(symbols->GetCount(), 0u);
    filters->getEditor()->SetValue("a");
    click(ID_EXPRESSION_ADD_SYMBOL);
    EXPECT_EQ(filters->getEditor()->GetValue(), "a");
}

// The editor changes only when the page's own kind has a text for the name. After "idle" loads
// "rpm < 900", both "blank", saved with an empty text, and "boost", saved as an expression, leave
// that text standing.
TEST_F(ExpressionPanelTest, AChosenNameLoadsItsTextUnlessItHasNoneOfThePagesKind)
{
    ASSERT_TRUE(ExpressionSQL::saveFilter("idle", "rpm < 900"));
    ASSERT_TRUE(ExpressionSQL::saveFilter("blank", ""));
    ASSERT_TRUE(ExpressionSQL::saveExpression("boost", "map - 100"));
    build();
    choose(filters, "idle");
    EXPECT_EQ(filters->getEditor()->GetValue(), "rpm < 900");
    choose(filters, "blank");
    EXPECT_EQ(filters->getEditor()->GetValue(), "rpm < 900") << "an empty text leaves the editor";
    choose(filters, "boost");
    EXPECT_EQ(filters->getEditor()->GetValue(), "rpm < 900") << "an expression is no filter";
    choose(expressions, "boost");
    EXPECT_EQ(expressions->getEditor()->GetValue(), "map - 100");
    choose(expressions, "idle");
    EXPECT_EQ(expressions->getEditor()->GetValue(), "map - 100");
    EXPECT_EQ(filters->getEditor()->GetValue(), "rpm < 900") << "each page answers for its own list";
}

TEST_F(ExpressionPanelTest, AddToEditorWritesTheSymbolAtTheCaretOfTheShownPage)
{
    build();
    wxTextCtrl* editor = filters->getEditor();
    editor->SetValue("a+b");
    click(ID_EXPRESSION_ADD_SYMBOL);
    EXPECT_EQ(editor->GetValue(), "a+b") << "no symbol chosen";

    // With the caret after "a", "a+b" becomes "arpm+b". Selecting the first character and adding
    // map then replaces that "a", which gives "maprpm+b".
    chooseSymbol("rpm");
    editor->SetInsertionPoint(1);
    click(ID_EXPRESSION_ADD_SYMBOL);
    EXPECT_EQ(editor->GetValue(), "arpm+b");
    editor->SetSelection(0, 1);
    chooseSymbol("map");
    click(ID_EXPRESSION_ADD_SYMBOL);
    EXPECT_EQ(editor->GetValue(), "maprpm+b") << "the selection is replaced";

    // The symbol stays chosen across the page change, so map goes to the end of "x" on the second
    // page while the filter editor keeps its text.
    notebook->SetSelection(1);
    expressions->getEditor()->SetValue("x");
    expressions->getEditor()->SetInsertionPointEnd();
    click(ID_EXPRESSION_ADD_SYMBOL);
    EXPECT_EQ(expressions->getEditor()->GetValue(), "xmap");
    EXPECT_EQ(editor->GetValue(), "maprpm+b");
}

TEST_F(ExpressionPanelTest, SaveTellsTheOutcomeAndListsANewNameOnce)
{
    ASSERT_TRUE(ExpressionSQL::saveExpression("idle", "rpm * 2"));
    build();
    struct Step
    {
        int page;
        const char* name;
        const char* text;
        const char* message;
        const char* caption;
        long icon;
    };
    // The steps build on one another. The empty names must save nothing, "idle" is saved twice to
    // show an overwrite, and "IDLE" is a separate entry in the store that adds no second line to
    // the list. The last step saves an empty text.
    const Step steps[] = {
        {0, "", "rpm < 900", "Enter a name first", "Error", wxICON_WARNING},
        {1, "", "rpm", "Enter a name first", "Error", wxICON_WARNING},
        {0, "idle", "rpm < 900", "Filter has been saved as idle", "Information", wxICON_INFORMATION},
        {0, "idle", "rpm < 800", "Filter has been saved as idle", "Information", wxICON_INFORMATION},
        {0, "IDLE", "rpm < 700", "Filter has been saved as IDLE", "Information", wxICON_INFORMATION},
        {1, "lean", "", "Expression has been saved as lean", "Information", wxICON_INFORMATION},
    };
    for (const Step& step : steps)
    {
        // A new recorder for each step, so exactly one box is expected every time, whatever came
        // before.
        ModalRecorder boxes;
        notebook->SetSelection(static_cast<size_t>(step.page));
        PageBase* page = step.page == 0 ? filters : expressions;
        page->getNameCombo()->SetValue(step.name);
        page->getEditor()->SetValue(step.text);
        click(ID_EXPRESSION_SAVE);
        ASSERT_EQ(boxes.shown.size(), 1u) << step.message;
        EXPECT_EQ(boxes.shown[0].message, step.message);
        EXPECT_EQ(boxes.shown[0].caption, step.caption);
        EXPECT_EQ(iconOf(boxes.shown[0]), step.icon) << step.message;
        EXPECT_TRUE(boxes.shown[0].style & wxOK) << step.message;
    }
    EXPECT_EQ(itemsOf(filters->getNameCombo()), (std::vector<wxString>{"idle"})) << "letter case ignored";
    EXPECT_EQ(itemsOf(expressions->getNameCombo()), (std::vector<wxString>{"idle", "lean"}));
    // The second save replaced "rpm < 900", and the save as "IDLE" did not touch it: the store
    // tells letter case apart although the list does not.
    EXPECT_EQ(ExpressionSQL::getFilterByName("idle"), "rpm < 800");
    EXPECT_EQ(ExpressionSQL::getFilterByName("IDLE"), "rpm < 700");
    EXPECT_EQ(ExpressionSQL::getExpressionByName("idle"), "rpm * 2") << "the filter left the expression alone";
    EXPECT_TRUE(ExpressionSQL::checkForExpression("lean")) << "an empty text is saved";
}

TEST_F(ExpressionPanelTest, AFailedSaveIsToldByTheStoreAndThePanel)
{
    build();
    // Done after build(), so the panel has already read its lists from an intact store and the
    // failure meets the save alone.
    ExpressionStoreTestSupport::damageTablePages(scratch);
    for (int pageIndex : {0, 1})
    {
        ModalRecorder boxes;
        notebook->SetSelection(static_cast<size_t>(pageIndex));
        PageBase* page = pageIndex == 0 ? filters : expressions;
        page->getNameCombo()->SetValue("idle");
        page->getEditor()->SetValue("rpm");
        click(ID_EXPRESSION_SAVE);
        // The store reports its database error first and the panel adds its own message after it,
        // so the order of the two boxes is part of the check.
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[0].message, pageIndex == 0 ? "ExpressionSQL::saveFilter() database error"
                                                         : "ExpressionSQL::saveExpression() database error");
        EXPECT_EQ(boxes.shown[1].message,
                  pageIndex == 0 ? "Filter has not been saved" : "Expression has not been saved");
        EXPECT_EQ(boxes.shown[1].caption, "Error");
        EXPECT_EQ(iconOf(boxes.shown[1]), wxICON_ERROR);
        EXPECT_EQ(page->getNameCombo()->GetCount(), 0u) << "nothing saved, nothing listed";
        EXPECT_EQ(page->getEditor()->GetValue(), "rpm");
    }
}

// Runs the button through its answers in turn: no name gives a warning, No changes nothing, and
// Yes removes the filter without a closing message. The expression with the same name must survive
// until it is deleted from its own page.
TEST_F(ExpressionPanelTest, DeleteAsksFirstAndTakesOnlyTheShownKind)
{
    ASSERT_TRUE(ExpressionSQL::saveFilter("idle", "rpm < 900"));
    ASSERT_TRUE(ExpressionSQL::saveExpression("idle", "rpm * 2"));
    build();
    {
        // The inner blocks limit each recorder's life, so its answer and its count belong to one
        // click.
        ModalRecorder boxes;
        click(ID_EXPRESSION_DELETE);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].message, "Select a name first");
        EXPECT_EQ(boxes.shown[0].caption, "Error");
        EXPECT_EQ(iconOf(boxes.shown[0]), wxICON_WARNING);
    }
    choose(filters, "idle");
    {
        ModalRecorder boxes(wxID_NO);
        click(ID_EXPRESSION_DELETE);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].message, "Do you really want to delete the filter \"idle\"?");
        EXPECT_TRUE(boxes.shown[0].style & wxYES_NO);
        EXPECT_EQ(ExpressionSQL::getFilterByName("idle"), "rpm < 900") << "No keeps it";
        EXPECT_EQ(itemsOf(filters->getNameCombo()), (std::vector<wxString>{"idle"}));
    }
    {
        ModalRecorder boxes(wxID_YES);
        click(ID_EXPRESSION_DELETE);
        EXPECT_EQ(boxes.shown.size(), 1u) << "nothing after the question";
    }
    EXPECT_EQ(ExpressionSQL::getFilterByName("idle"), "");
    EXPECT_EQ(ExpressionSQL::getExpressionByName("idle"), "rpm * 2");
    EXPECT_EQ(filters->getNameCombo()->GetCount(), 0u);
    EXPECT_EQ(itemsOf(expressions->getNameCombo()), (std::vector<wxString>{"idle"}));
    // Only the list entry goes. Name and text stay in the fields, so the deleted filter could be
    // saved again from there.
    EXPECT_EQ(filters->getNameCombo()->GetValue(), "idle") << "the fields keep what they held";
    EXPECT_EQ(filters->getEditor()->GetValue(), "rpm < 900");

    notebook->SetSelection(1);
    choose(expressions, "idle");
    ModalRecorder boxes(wxID_YES);
    click(ID_EXPRESSION_DELETE);
    EXPECT_EQ(boxes.shown[0].message, "Do you really want to delete the expression \"idle\"?");
    EXPECT_FALSE(ExpressionSQL::checkForExpression("idle"));
    EXPECT_EQ(expressions->getNameCombo()->GetCount(), 0u);
}

// Removal from the list compares letter case, unlike the check on saving that keeps "IDLE" from
// being listed beside "idle". Here both spellings come from the store, and deleting "idle" must
// leave "Idle" in the list and in the store.
TEST_F(ExpressionPanelTest, OnlyTheVeryNameLeavesTheList)
{
    ASSERT_TRUE(ExpressionSQL::saveFilter("Idle", "a"));
    ASSERT_TRUE(ExpressionSQL::saveFilter("idle", "b"));
    build();
    ASSERT_EQ(filters->getNameCombo()->GetCount(), 2u);
    choose(filters, "idle");
    ModalRecorder boxes(wxID_YES);
    click(ID_EXPRESSION_DELETE);
    EXPECT_EQ(itemsOf(filters->getNameCombo()), (std::vector<wxString>{"Idle"}));
    EXPECT_EQ(ExpressionSQL::getFilterByName("Idle"), "a");
}

TEST_F(ExpressionPanelTest, ANameTheStoreKeptStaysListed)
{
    ASSERT_TRUE(ExpressionSQL::saveFilter("idle", "rpm < 900"));
    build();
    ExpressionStoreTestSupport::damageTablePages(scratch);
    // Selected directly and not through choose(), whose event would make the page look up the text
    // in the damaged store before the click.
    filters->getNameCombo()->SetSelection(0);
    ModalRecorder boxes(wxID_YES);
    click(ID_EXPRESSION_DELETE);
    // Box 0 is the question, answered Yes, and box 1 is the store's error. As the delete failed,
    // the name has to stay in the list.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].message, "ExpressionSQL::deleteFilter() database error");
    EXPECT_EQ(itemsOf(filters->getNameCombo()), (std::vector<wxString>{"idle"}));
}

TEST_F(ExpressionPanelTest, EveryClickAlsoReachesTheParentWindow)
{
    ASSERT_TRUE(ExpressionSQL::saveFilter("idle", "rpm < 900"));
    build();
    filters->getEditor()->SetValue("rpm > 1");
    // Catches the warnings of the first round and the save message of the second, and answers the
    // delete question with No.
    ModalRecorder boxes(wxID_NO);
    const long ids[] = {ID_EXPRESSION_VALIDATE, ID_EXPRESSION_ADD_SYMBOL, ID_EXPRESSION_SAVE, ID_EXPRESSION_DELETE};
    // With no name and no symbol, and again with both.
    for (long id : ids)
        click(id);
    filters->getNameCombo()->SetValue("idle");
    chooseSymbol("rpm");
    for (long id : ids)
        click(id);
    // Two rounds of four ids in click order. An early return for a missing name or symbol must
    // pass the event on just as the full path does; one that did not would leave fewer than eight
    // entries.
    EXPECT_EQ(clicks, (std::vector<int>{static_cast<int>(ids[0]), static_cast<int>(ids[1]), static_cast<int>(ids[2]),
                                        static_cast<int>(ids[3]), static_cast<int>(ids[0]), static_cast<int>(ids[1]),
                                        static_cast<int>(ids[2]), static_cast<int>(ids[3])}));
}

// The text "rpm >" is incomplete on purpose: even then the button opens no box, leaves the editor
// alone and stores nothing under the name.
TEST_F(ExpressionPanelTest, ValidateChangesNothing)
{
    build();
    filters->getNameCombo()->SetValue("idle");
    filters->getEditor()->SetValue("rpm >");
    ModalRecorder boxes;
    click(ID_EXPRESSION_VALIDATE);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(filters->getEditor()->GetValue(), "rpm >");
    EXPECT_FALSE(ExpressionSQL::checkForExpression("idle"));
}
