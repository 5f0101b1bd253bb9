/*
 * Tests the theme editor: its property rows and colour buttons, and the way a value travels from a
 * text field to the live theme and on to the database. Typing alters only the field, Apply writes
 * the live theme and rebuilds the graph, and Save writes the rows. Restore puts the earlier values
 * back into the same theme object. Applied values belong to the store and outlast the window, so
 * an editor opened later can start with Save enabled.
 */
#include "GraphEditorsFixture.h"

#include "toolkit/bitmapcanvas/wxTextCtrlNullEx.h"
#include "tools/gaugedesign/MVG_ThemeEditor.h"

#include "support/ModalRecorder.h"

#include <wx/button.h>
#include <wx/gbsizer.h>

namespace
{
class ThemeEditorTest : public GraphEditorWindowTest<MVG_ThemeEditor>
{
protected:
    MVG_ThemeEditor* open(long themeId = 1)
    {
        m_editor = new MVG_ThemeEditor(nullptr, m_store.get(), themeId);
        // Gives Apply and Restore a graph to rebuild, whose counter the tests read.
        m_editor->setGraph(&m_graph);
        EventPump::forMs(20);
        return m_editor.get();
    }

    // Null for a name the theme does not have. Most tests use the result directly, so they rely on
    // the fixed names of the test database.
    wxTextCtrlNullEx* field(const wxString& name) const
    {
        for (const ThemePropertyItem& item : m_editor->getPropertyItems())
            if (item.name == name)
                return item.valueField;
        return nullptr;
    }
    int colourButtonOf(const wxString& name) const
    {
        for (const auto& entry : m_editor->getColourButtons())
            if (entry.second.name == name)
                return entry.first;
        // Stands for a property without a colour button, which is a valid result and not an error.
        return wxID_NONE;
    }
    // Restore, Save, Apply.
    std::vector<bool> buttons() const
    {
        return {m_editor->getRestoreButton()->IsEnabled(), m_editor->getSaveButton()->IsEnabled(),
                m_editor->getApplyButton()->IsEnabled()};
    }
};

TEST_F(ThemeEditorTest, OnlyNamesHoldingColorGetAColourButton)
{
    open();
    EXPECT_EQ(m_editor->GetTitle(), "Multi Graph theme editor for profile: Dark");
    ASSERT_EQ(m_editor->getPropertyItems().size(), 4u);
    // The match is case-sensitive: bgcolor holds color, gridColor does not. A row without a button
    // lets its value field span two columns, so that it also fills the place of the button.
    struct Case
    {
        const char* name;
        bool button;
        int span;
    } cases[] = {{"summarybar_usermarker_graphcolor", true, 1}, {"bgcolor", true, 1}, {"gridColor", false, 2},
                 {"fontsize", false, 2}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(colourButtonOf(c.name) != wxID_NONE, c.button) << c.name;
        wxWindow* value = field(c.name);
        ASSERT_NE(value, nullptr) << c.name;
        auto* grid = dynamic_cast<wxGridBagSizer*>(value->GetParent()->GetSizer());
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetItemSpan(value).GetColspan(), c.span) << c.name;
    }
    // Rows in the store's title order.
    EXPECT_EQ(m_editor->getPropertyItems()[0].title, "Background");
    EXPECT_EQ(field("gridColor")->GetValue(), "2");
}

TEST_F(ThemeEditorTest, ButtonStatesFollowEachStep)
{
    open();
    struct Step
    {
        const char* what;
        std::function<void()> act;
        std::vector<bool> expected; // Restore, Save, Apply
    };
    // The steps build on one another in a single window, so their order matters. Typing turns on
    // Apply and Save, Apply turns on Restore, and Save turns everything off. Restore leaves Save
    // on, since it does not write the database.
    const std::vector<Step> steps = {
        {"opening", [] {}, {false, false, false}},
        {"typing", [&] { field("fontsize")->SetValue("12"); }, {false, true, true}},
        {"Apply", [&] { press(MVG_ThemeEditor::ID_APPLY); }, {true, true, false}},
        {"Save", [&] { press(MVG_ThemeEditor::ID_SAVE); }, {false, false, false}},
        {"typing again", [&] { field("fontsize")->SetValue("13"); }, {false, true, true}},
        {"Apply again", [&] { press(MVG_ThemeEditor::ID_APPLY); }, {true, true, false}},
        {"Restore", [&] { press(MVG_ThemeEditor::ID_RESTORE); }, {false, true, false}},
        {"structure change", [&] { m_editor->ProcessChange(2); }, {true, true, false}},
    };
    for (const Step& step : steps)
    {
        step.act();
        // Lets the events of the step arrive before the button states are compared.
        EventPump::forMs(10);
        EXPECT_EQ(buttons(), step.expected) << step.what;
    }
    // 12 was saved, while 13 was applied and then restored without being saved, so both the row
    // and the field are back at 12.
    EXPECT_EQ(theme("select tvalue from tvalues where prop_id=4 and profile_id=1;"), "12\n");
    EXPECT_EQ(field("fontsize")->GetValue(), "12");

    // Applied but unsaved values leave the next editor with Save enabled.
    field("fontsize")->SetValue("14");
    press(MVG_ThemeEditor::ID_APPLY);
    m_editor->Destroy();
    EventPump::forMs(20);
    open();
    // The new window finds unsaved values in the store but has applied nothing itself, so Save is
    // on while Restore and Apply are off.
    EXPECT_EQ(buttons(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(field("fontsize")->GetValue(), "14");
}

TEST_F(ThemeEditorTest, ApplyThenRestoreBringsTheOldValuesBackInPlace)
{
    open();
    // Kept across Apply and Restore to show that both write into this object and do not replace
    // it.
    MultiGraphTheme* live = m_editor->getLiveTheme();
    field("fontsize")->SetValue("20");
    field("bgcolor")->SetValue("#010203");
    press(MVG_ThemeEditor::ID_APPLY);
    EXPECT_EQ(m_graph.rebuilds, 1);
    EXPECT_DOUBLE_EQ(live->getDouble("fontsize", 0), 20.0);
    EXPECT_EQ(live->getColour("bgcolor", wxColour()), wxColour(1, 2, 3));

    press(MVG_ThemeEditor::ID_RESTORE);
    EXPECT_EQ(m_graph.rebuilds, 2);
    // The object the graph and other editors hold stays valid.
    EXPECT_EQ(store()->getTheme(1), live);
    EXPECT_DOUBLE_EQ(live->getDouble("fontsize", 0), 9.0);
    // The alpha of 128 comes back too, although the applied #010203 had none.
    EXPECT_EQ(live->getColour("bgcolor", wxColour()), wxColour(10, 20, 30, 128));
    EXPECT_EQ(field("fontsize")->GetValue(), "9");
    // Refilling a field must not count as typing, or Restore would leave a value waiting to be
    // applied.
    EXPECT_FALSE(field("fontsize")->m_changed);
    EXPECT_FALSE(m_editor->getRestoreButton()->IsEnabled());
    // Neither Apply nor Restore touches the database, so the stored 9 was there all along.
    EXPECT_EQ(theme("select tvalue from tvalues where prop_id=4 and profile_id=1;"), "9\n");
}

TEST_F(ThemeEditorTest, ChosenColourKeepsTheStoredAlpha)
{
    open();
    // The dialog is confirmed on the colour it started with. bgcolor has alpha 128 and must come
    // back in the rgba form; the opaque colour is written as plain rgb.
    struct Case
    {
        const char* name;
        const char* written;
    } cases[] = {{"bgcolor", "rgba(10,20,30,128)"}, {"summarybar_usermarker_graphcolor", "rgb(255, 0, 0)"}};
    for (const Case& c : cases)
    {
        ColourDialogAnswer answer(wxID_OK);
        m_editor->chooseColour(colourButtonOf(c.name));
        EXPECT_EQ(answer.shown, 1);
        EXPECT_EQ(field(c.name)->GetValue(), c.written) << c.name;
    }
    EXPECT_TRUE(m_editor->getApplyButton()->IsEnabled());

    // A cancelled dialog has to leave the typed text as it stands, without rewriting it in the rgb
    // form.
    ColourDialogAnswer cancelled(wxID_CANCEL);
    field("bgcolor")->SetValue("#000000");
    m_editor->chooseColour(colourButtonOf("bgcolor"));
    EXPECT_EQ(field("bgcolor")->GetValue(), "#000000");
}

TEST_F(ThemeEditorTest, OpensAtLeast200By400AlsoFromASmallerStoredSize)
{
    // The first round has no stored layout at all; the second stores 120 by 150, which is below
    // both limits and has to be raised.
    for (const char* stored : {"", "[autosavedlayout/MVG_ThemeEditor]\nx=60\ny=60\nwidth=120\nheight=150\n"})
    {
        storeWindowState(stored);
        open();
        const wxSize size = m_editor->GetSize();
        EXPECT_GE(size.GetWidth(), 200) << stored;
        EXPECT_GE(size.GetHeight(), 400) << stored;
        m_editor->Destroy();
        EventPump::forMs(20);
    }
}

TEST_F(ThemeEditorTest, ClosesWithoutAskingAllThreeWays)
{
    for (int way = 0; way < 3; ++way)
    {
        open();
        // An unapplied value is pending in every round, so the close happens with work still open
        // and yet must not ask.
        field("fontsize")->SetValue("30");
        ModalRecorder recorder;
        if (way == 0)
            press(MVG_ThemeEditor::ID_CLOSE);
        else if (way == 1)
            menu(MVG_ThemeEditor::ID_CLOSE_EDITOR);
        else
            m_editor->Close(false);
        // The window is destroyed by the event loop, so m_editor turns null only after this.
        EventPump::forMs(30);
        EXPECT_TRUE(recorder.shown.empty()) << way;
        EXPECT_EQ(m_editor.get(), nullptr) << way;
    }
}

TEST_F(ThemeEditorTest, SaveAsAndTitleAskAndWriteOnlyWhenAnswered)
{
    open();
    field("fontsize")->SetValue("11");
    EditorAnswers answers;
    // Copy answers Save as, Dark repeats the current title and so changes nothing, and Night is
    // written as the new title.
    answers.texts = {"Copy", "Dark", "Night"};
    press(MVG_ThemeEditor::ID_SAVE_AS);
    EXPECT_EQ(answers.asked.at(0).message, "Save as theme to new profile");
    // The copy gets 9, because the typed 11 was not applied.
    EXPECT_EQ(theme("select v.tvalue from tvalues v join profiles p on v.profile_id=p.id where p.title='Copy' and"
                    " v.prop_id=4;"),
              "9\n");
    menu(MVG_ThemeEditor::ID_SET_TITLE);
    EXPECT_EQ(answers.asked.at(1).defaultText, "Dark");
    EXPECT_EQ(m_editor->GetTitle(), "Multi Graph theme editor for profile: Dark");
    menu(MVG_ThemeEditor::ID_SET_TITLE);
    EXPECT_EQ(m_editor->GetTitle(), "Multi Graph theme editor for profile: Night");
    EXPECT_EQ(theme("select title from profiles where id=1;"), "Night\n");

    menu(MVG_ThemeEditor::ID_STAY_ON_TOP, true);
    EXPECT_EQ(m_editor->GetWindowStyleFlag() & wxSTAY_ON_TOP, wxSTAY_ON_TOP);
    // Switching the option off again checks that the style bit is also removed from the open
    // window.
    menu(MVG_ThemeEditor::ID_STAY_ON_TOP, false);
    EXPECT_EQ(m_editor->GetWindowStyleFlag() & wxSTAY_ON_TOP, 0);
}

TEST_F(ThemeEditorTest, SaveOnAClosedDatabaseIsReportedAndSaveStaysEnabled)
{
    open();
    field("fontsize")->SetValue("15");
    store()->themeDb.Close();
    EditorAnswers answers;
    answers.answers = {wxOK};
    press(MVG_ThemeEditor::ID_SAVE);
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_TRUE(answers.asked[0].message.Contains("not open"));
    // The value has not reached the database, so Save must stay on for another try.
    EXPECT_TRUE(m_editor->getSaveButton()->IsEnabled());
}
} // namespace
