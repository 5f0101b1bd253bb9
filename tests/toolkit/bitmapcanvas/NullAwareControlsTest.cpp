/*
 * Drives the null-aware text, combo and label controls and the check box through the validator
 * part each of them carries, and checks text, italics, background and marks after every step. The
 * controls sit on a shown panel, whose handler for the content-changed event records the notices
 * that reach the owner. The parameterised tests run once per kind of field, and those needing
 * focus or typing skip the label. The remaining tests cover the check box, guarded combo loads, a
 * validator with no control or no parent window, and creation by class name followed by a separate
 * binding step.
 */
#include "toolkit/bitmapcanvas/ControlColorContentValidator.h"
#include "toolkit/bitmapcanvas/QuorCommandEventTypes.h"
#include "toolkit/bitmapcanvas/wxCheckBoxEx.h"
#include "toolkit/bitmapcanvas/wxComboBoxNullEx.h"
#include "toolkit/bitmapcanvas/wxPanelWithCtrlExBase.h"
#include "toolkit/bitmapcanvas/wxStaticTextNullEx.h"
#include "toolkit/bitmapcanvas/wxTextCtrlNullEx.h"

#include "support/EventPump.h"
#include "support/ShownPanelTest.h"

#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/textentry.h>

#include <functional>
#include <ostream>
#include <vector>

namespace
{
// Expected background of a field that is null and not marked changed. When both states hold the
// changed colour wins, so a marked null field is told apart by its italics alone.
const wxColour kNull(255, 255, 153);
const wxColour kChanged(255, 130, 130);

// The label differs from the other two: it takes the null look and the changed mark, but no typing
// and no focus handling.
enum class Kind
{
    Text,
    Combo,
    Label,
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// enum. It makes a failing parameter print as a word instead of a number.
void PrintTo(Kind kind, std::ostream* os)
{
    *os << (kind == Kind::Text ? "text" : kind == Kind::Combo ? "combo" : "label");
}

// One null-aware field of a kind, seen through its window and its validator part.
struct Field
{
    // Points to the same object as validator, seen through its other base class. The panel is the
    // parent and destroys it, so a Field can be copied and dropped freely.
    wxWindow* window = nullptr;
    ControlColorContentValidator* validator = nullptr;
    Kind kind = Kind::Text;

    // Reads what the control displays, so a null field returns its null text here and not an empty
    // string.
    wxString text() const { return validator->getControlValue(); }
    bool italic() const { return window->GetFont().GetStyle() == wxFONTSTYLE_ITALIC; }
    wxColour background() const { return window->GetBackgroundColour(); }
    bool editable() const { return kind != Kind::Label; }
    // What the user's typing does: each key raises the toolkit's text event.
    void type(const wxString& keys)
    {
        // A static text is no wxTextEntry, so the cast gives null for a label. Tests must check
        // editable() before calling type() or erase().
        auto* entry = dynamic_cast<wxTextEntry*>(window);
        for (wxUniChar c : keys)
            entry->AppendText(wxString(c));
    }
    // The user deleting everything.
    void erase() { dynamic_cast<wxTextEntry*>(window)->SetValue(wxString()); }
    void focus(bool in)
    {
        // The event goes straight to the window's handler instead of moving the real focus, so the
        // result does not depend on which window the desktop has made active.
        wxFocusEvent event(in ? wxEVT_SET_FOCUS : wxEVT_KILL_FOCUS, window->GetId());
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }
};

class NullAwareFixture : public ShownPanelTest, public ::testing::WithParamInterface<Kind>
{
protected:
    void SetUp() override
    {
        ShownPanelTest::SetUp();
        // Bound before any field exists, so a notice sent while a field is being created would be
        // counted too. The integer and the id are kept in parallel lists, one entry per notice.
        m_panel->Bind(wxEVT_CONTENT_CHANGED, [this](wxCommandEvent& e) {
            m_notices.push_back(e.GetInt());
            m_ids.push_back(e.GetId());
        });
        show();
    }

    // Builds the field of the current parameter's kind. With queue true its notices wait for the
    // event loop, otherwise they arrive inside the call that caused them.
    Field make(const wxString& value, const wxString& nullText = "NULL", bool queue = false)
    {
        Field f;
        f.kind = GetParam();
        switch (f.kind)
        {
        case Kind::Text:
        {
            auto* c = new wxTextCtrlNullEx(m_panel, wxID_ANY, value, nullText, wxDefaultPosition,
                                           wxDefaultSize, 0, wxDefaultValidator, wxTextCtrlNameStr, queue);
            // The one pointer is stored twice, and each assignment converts it to a different
            // base. This has to happen here, where the concrete class is still known.
            f.window = c;
            f.validator = c;
            break;
        }
        case Kind::Combo:
        {
            wxArrayString choices;
            choices.Add("a");
            choices.Add("b");
            auto* c = new wxComboBoxNullEx(m_panel, wxID_ANY, value, nullText, wxDefaultPosition, wxDefaultSize,
                                           choices, 0, wxDefaultValidator, wxComboBoxNameStr, queue);
            f.window = c;
            f.validator = c;
            break;
        }
        case Kind::Label:
        {
            auto* c = new wxStaticTextNullEx(m_panel, wxID_ANY, value, nullText, wxDefaultPosition,
                                             wxDefaultSize, 0, wxStaticTextNameStr, queue);
            f.window = c;
            f.validator = c;
            break;
        }
        }
        // Runs the event loop briefly so that events left over from creation are handled before
        // the test starts to look.
        EventPump::forMs(5);
        return f;
    }

    std::vector<int> m_notices;
    std::vector<int> m_ids;
};
}

TEST_P(NullAwareFixture, CreationShowsTheNullLookForAnEmptyOrNullValueOnly)
{
    struct Case
    {
        const char* value;
        const char* shown;
        bool null;
    };
    // At creation a value equal to the null text counts as null, just like an empty one. setValue
    // differs: there "NULL" is kept as a real value, as the next test shows.
    const Case cases[] = {{"", "NULL", true}, {"NULL", "NULL", true}, {"12", "12", false}};
    for (const Case& c : cases)
    {
        Field f = make(c.value);
        EXPECT_EQ(f.text(), c.shown) << c.value;
        EXPECT_EQ(f.italic(), c.null) << c.value;
        if (c.null)
        {
            EXPECT_EQ(f.background(), kNull) << c.value;
        }
        else
        {
            EXPECT_NE(f.background(), kNull) << c.value;
        }
        EXPECT_EQ(f.validator->isNull(), c.null) << c.value;
        EXPECT_FALSE(f.validator->m_changed) << c.value;
        // The validator must be bound to the very window it is part of, since it reads and
        // recolours through m_control.
        EXPECT_EQ(f.validator->m_control, f.window);
    }
    EXPECT_TRUE(m_notices.empty()) << "creating or loading a field is not an edit";
}

TEST_P(NullAwareFixture, BackgroundAndFontFollowNullAndChangedState)
{
    Field f = make("12");
    // Taken from the field itself because the normal colour comes from the platform's theme and
    // has no fixed value to compare with.
    const wxColour normal = f.background();
    struct Step
    {
        const char* what;
        std::function<void()> act;
        const char* text;
        wxColour background;
        bool italic;
        bool changed;
        bool null;
    };
    // The steps build on each other and must keep their order. For example, "null, marked" passes
    // false to setValue and still expects the mark, because false does not remove the one set by
    // the step before; only clearChanged does.
    const Step steps[] = {
        {"value, clear", [&] { f.validator->setValue("34", false); }, "34", normal, false, false, false},
        {"null, clear", [&] { f.validator->setValue("", false); }, "NULL", kNull, true, false, true},
        {"value, marked", [&] { f.validator->setValue("56", true); }, "56", kChanged, false, true, false},
        {"null, marked", [&] { f.validator->setValue("", false); }, "NULL", kChanged, true, true, true},
        {"mark cleared", [&] { f.validator->clearChanged(true); }, "NULL", kNull, true, false, true},
        {"marked by owner", [&] { f.validator->setChanged(true); }, "NULL", kChanged, true, true, true},
        {"a real value that reads NULL", [&] { f.validator->setValue("NULL", false); }, "NULL", kChanged, false,
         true, false},
        {"cleared again", [&] { f.validator->clearChanged(true); }, "NULL", normal, false, false, false},
    };
    for (const Step& s : steps)
    {
        s.act();
        EXPECT_EQ(f.text(), s.text) << s.what;
        EXPECT_EQ(f.background(), s.background) << s.what;
        EXPECT_EQ(f.italic(), s.italic) << s.what;
        EXPECT_EQ(f.validator->m_changed, s.changed) << s.what;
        EXPECT_EQ(f.validator->isNull(), s.null) << s.what;
    }
    // Only the owner's own setChanged told anyone: integer 1, window id 0.
    EXPECT_EQ(m_notices, std::vector<int>{1});
    // The id is that of the event, not of the field, so an owner cannot tell from it which field
    // was edited.
    EXPECT_EQ(m_ids, std::vector<int>{0});
}

// The flag and the colour are separate: clearChanged(false) drops only the flag, and the old
// background stays until updateColour works it out again.
TEST_P(NullAwareFixture, ClearChangedWithoutRecolourKeepsTheLook)
{
    Field f = make("12");
    f.validator->setChanged(true);
    f.validator->clearChanged(false);
    EXPECT_FALSE(f.validator->m_changed);
    EXPECT_EQ(f.background(), kChanged);
    f.validator->updateColour();
    EXPECT_NE(f.background(), kChanged);
}

TEST_P(NullAwareFixture, ResetToNullShowsTheNullTextAndClearsTheMark)
{
    Field f = make("12");
    f.validator->setValue("34", true);
    ASSERT_TRUE(f.validator->m_changed);
    // Both start false, so for an editable field they also prove that the handler below ran.
    bool changedDuringNotice = false;
    bool nullDuringNotice = false;
    // Handlers bound later run first, so this one sees the event before the fixture's. Without
    // Skip() the fixture's handler would not be reached and m_notices would stay empty.
    m_panel->Bind(wxEVT_CONTENT_CHANGED, [&](wxCommandEvent& e) {
        changedDuringNotice = f.validator->m_changed;
        nullDuringNotice = f.validator->isNull();
        e.Skip();
    });
    f.validator->resetToNull();
    EXPECT_EQ(f.text(), "NULL");
    EXPECT_TRUE(f.italic());
    EXPECT_EQ(f.background(), kNull);
    EXPECT_FALSE(f.validator->m_changed);
    EXPECT_TRUE(f.validator->isNull());
    // The text setter of an editable field raises the toolkit's text event: one notice, during
    // which the field is already null; a label's setter raises none.
    if (f.editable())
    {
        EXPECT_EQ(m_notices, std::vector<int>{1});
        // The mark is still set while the notice goes out and is gone once resetToNull returns, so
        // it is cleared after the text is replaced. An owner reading m_changed in its handler sees
        // the old mark.
        EXPECT_TRUE(changedDuringNotice);
        EXPECT_TRUE(nullDuringNotice);
    }
    else
    {
        EXPECT_TRUE(m_notices.empty());
    }
}

TEST_P(NullAwareFixture, NoticesGoOutAtOnceOrFromTheEventLoop)
{
    Field direct = make("12", "NULL", false);
    // The mark is set and the notice handled within this one call, without running the event loop.
    direct.validator->setChanged(true);
    EXPECT_EQ(m_notices.size(), 1u) << "the owner's handler ran before setChanged returned";

    Field queued = make("12", "NULL", true);
    queued.validator->setChanged(true);
    EXPECT_EQ(m_notices.size(), 1u) << "a queued notice waits for the event loop";
    // Only the notice is delayed. The mark is set at once, so code that reads it before the event
    // loop runs already sees the edit.
    EXPECT_TRUE(queued.validator->m_changed);
    EXPECT_TRUE(EventPump::until([this] { return m_notices.size() == 2; }));
    EXPECT_EQ(m_notices, (std::vector<int>{1, 1}));
}

TEST_P(NullAwareFixture, EnteringANullFieldEmptiesItAndLeavingItEmptyBringsTheNullTextBack)
{
    Field f = make("");
    if (!f.editable())
        GTEST_SKIP() << "a label reacts to no focus event";
    // The field starts null, so its current background is the null colour. The normal one has to
    // come from the copy the validator keeps.
    const wxColour normal = f.validator->m_normalBackground;
    f.focus(true);
    // The null text is removed on entry so that the user does not type behind it. That removal is
    // a change of text too, yet it must neither mark the field nor send a notice.
    EXPECT_EQ(f.text(), "");
    EXPECT_FALSE(f.italic());
    EXPECT_EQ(f.background(), normal);
    f.focus(false);
    EXPECT_EQ(f.text(), "NULL");
    EXPECT_TRUE(f.italic());
    EXPECT_EQ(f.background(), kNull);
    EXPECT_FALSE(f.validator->m_changed);
    EXPECT_TRUE(m_notices.empty()) << "focus alone is not an edit";

    // A field with a value has no null text to remove, so entering and leaving it must change
    // neither text nor colour.
    Field filled = make("12");
    const wxColour own = filled.background();
    filled.focus(true);
    EXPECT_EQ(filled.text(), "12");
    EXPECT_EQ(filled.background(), own);
    filled.focus(false);
    EXPECT_EQ(filled.text(), "12");
}

TEST_P(NullAwareFixture, TypingTheNullTextKeepsItAsAValue)
{
    Field f = make("");
    if (!f.editable())
        GTEST_SKIP() << "a label is not typed into";
    // Focus has to come first, as it empties the field. The keys then build N, NU, NUL and NULL
    // instead of being appended to the null text already shown.
    f.focus(true);
    f.type("NULL");
    EXPECT_EQ(m_notices.size(), 4u) << "one notice a key";
    EXPECT_TRUE(f.validator->m_changed);
    EXPECT_EQ(f.background(), kChanged);
    f.focus(false);
    EXPECT_EQ(f.text(), "NULL");
    EXPECT_FALSE(f.italic());
    // The displayed text is the same as that of a null field, so null cannot be decided by
    // comparing the text when focus leaves.
    EXPECT_FALSE(f.validator->isNull()) << "a real NULL typed by the user must not be saved as no value";
}

TEST_P(NullAwareFixture, AChangedFieldLeftEmptyShowsTheNullTextOnTheChangedBackground)
{
    Field f = make("12");
    if (!f.editable())
        GTEST_SKIP() << "a label is not typed into";
    f.focus(true);
    f.erase();
    EXPECT_EQ(m_notices.size(), 1u);
    // The field is already null once its text is gone, before focus leaves. Leaving only adds the
    // null text and the italics.
    EXPECT_TRUE(f.validator->isNull());
    f.focus(false);
    EXPECT_EQ(f.text(), "NULL");
    EXPECT_TRUE(f.italic());
    EXPECT_EQ(f.background(), kChanged);
    EXPECT_TRUE(f.validator->isNull());
}

TEST_P(NullAwareFixture, AnEmptyNullTextMakesExactlyTheEmptyFieldNull)
{
    // With an empty null text, the null and the emptied field display the same string, so isNull()
    // is the only way the test tells them from a value.
    Field f = make("", "");
    EXPECT_EQ(f.text(), "");
    EXPECT_TRUE(f.validator->isNull());
    f.validator->setValue("x", false);
    EXPECT_FALSE(f.validator->isNull());
    f.validator->setValue("", false);
    EXPECT_TRUE(f.validator->isNull());
}

// Runs every TEST_P above three times. The three tests that need focus or typing report the label
// as skipped.
INSTANTIATE_TEST_SUITE_P(Kinds, NullAwareFixture, ::testing::Values(Kind::Text, Kind::Combo, Kind::Label));

namespace
{
// Fixture for the tests that are not repeated per kind. It counts the notices and does not look at
// their contents.
class CheckBoxAndComboFixture : public ShownPanelTest
{
protected:
    void SetUp() override
    {
        ShownPanelTest::SetUp();
        m_panel->Bind(wxEVT_CONTENT_CHANGED, [this](wxCommandEvent&) { ++m_notices; });
        show();
    }
    int m_notices = 0;
};
}

TEST_F(CheckBoxAndComboFixture, ACheckBoxClickMarksAndNotifiesWithoutRecolouring)
{
    auto* box = new wxCheckBoxEx(m_panel, wxID_ANY, "Visible");
    const wxColour own = box->GetBackgroundColour();
    EXPECT_NE(own, kNull) << "attaching leaves the box's look alone";
    EXPECT_FALSE(box->GetFont().GetStyle() == wxFONTSTYLE_ITALIC);
    // No null text was passed to the constructor, so this is the default the check box brings
    // along.
    EXPECT_EQ(box->m_nullText, "ANY");

    // The event is made by hand, so the handling of a click is tested without the box being
    // toggled.
    wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
    click.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(box->m_changed);
    EXPECT_EQ(m_notices, 1);
    EXPECT_EQ(box->GetBackgroundColour(), own);

    // Having no text, a check box always counts as null when it is recoloured.
    box->updateColour();
    // The click set the mark but left the colour alone; the explicit updateColour() is what
    // applies it.
    EXPECT_EQ(box->GetBackgroundColour(), kChanged);
    box->clearChanged(true);
    EXPECT_EQ(box->GetBackgroundColour(), kNull);
    EXPECT_TRUE(box->GetFont().GetStyle() == wxFONTSTYLE_ITALIC);
}

TEST_F(CheckBoxAndComboFixture, LoadingAComboBoxNeverMarksItChanged)
{
    wxArrayString choices;
    choices.Add("Gold");
    choices.Add("Silver");
    // An empty value makes the combo start out null, showing "DEFAULT", so the first load below
    // also leaves the null state.
    auto* combo = new wxComboBoxNullEx(m_panel, wxID_ANY, "", "DEFAULT", wxDefaultPosition, wxDefaultSize, choices);
    // The toolkit's own setter raises a text event here, which is why loads must be guarded.
    int raw = 0;
    // Skip() lets the event travel on to the control's own handling, which would otherwise not see
    // the edit.
    combo->Bind(wxEVT_TEXT, [&raw](wxCommandEvent& e) {
        ++raw;
        e.Skip();
    });
    // The loads go from null to a value, back to null and to a value again, so each direction of
    // the change is shown to send no notice.
    combo->setValue("Gold", false);
    combo->setValue("", false);
    combo->setValue("Silver", false);
    combo->clearChanged(true);
    EXPECT_EQ(combo->GetValue(), "Silver");
    EXPECT_FALSE(combo->m_changed);
    EXPECT_EQ(m_notices, 0);

    // The toolkit's SetValue, not the validator's setValue: it passes no guard, so the text event
    // counts as an edit.
    combo->SetValue("Gold");
    EXPECT_GE(raw, 1) << "this toolkit raises no text event for SetValue";
    EXPECT_TRUE(combo->m_changed) << "the same setter from outside is an edit";
    EXPECT_EQ(m_notices, 1);
}

TEST_F(CheckBoxAndComboFixture, AnUnboundValidatorOnlyKeepsItsMark)
{
    // Without a control setChanged() does nothing, while setValue() still records the mark it is
    // given and resetToNull() still removes it.
    ControlColorContentValidator unbound;
    unbound.setChanged(true);
    EXPECT_FALSE(unbound.m_changed);
    unbound.setValue("x", true);
    EXPECT_TRUE(unbound.m_changed);
    unbound.resetToNull();
    EXPECT_FALSE(unbound.m_changed);
    // The event entry points are called with no window behind them. They must leave the value
    // empty and send no notice.
    unbound.onFocusIn();
    unbound.onFocusOut();
    unbound.onContentEdited(true);
    EXPECT_EQ(unbound.getControlValue(), "");
    EXPECT_EQ(m_notices, 0);
}

TEST_F(CheckBoxAndComboFixture, AFieldWithoutParentIsMarkedButTellsNobody)
{
    // A separate validator object, bound to a window that is not itself one. Notices go to the
    // control's parent, so here the mark is set and nobody is told.
    ControlColorContentValidator validator;
    // A top-level frame has no parent window.
    validator.attachControl(m_frame, "12", "NULL", false);
    validator.setChanged(true);
    EXPECT_TRUE(validator.m_changed);
    EXPECT_EQ(m_notices, 0);
}

TEST_F(CheckBoxAndComboFixture, TheControlsAreCreatableByNameAndBoundByTheirOwner)
{
    // Creation takes three steps: the default constructor run by name, Create() for the native
    // window, and attachControl() for the validator. Each case supplies the middle one, because
    // Create() differs per class.
    struct Case
    {
        const char* name;
        const char* base;
        // The owner's own creation of the window.
        std::function<bool(wxObject*, wxWindow*)> create;
    };
    const Case cases[] = {
        {"wxTextCtrlNullEx", "wxTextCtrl",
         [](wxObject* o, wxWindow* p) { return static_cast<wxTextCtrlNullEx*>(o)->Create(p, wxID_ANY, ""); }},
        {"wxComboBoxNullEx", "wxComboBox",
         [](wxObject* o, wxWindow* p) { return static_cast<wxComboBoxNullEx*>(o)->Create(p, wxID_ANY, ""); }},
        {"wxCheckBoxEx", "wxCheckBox",
         [](wxObject* o, wxWindow* p) { return static_cast<wxCheckBoxEx*>(o)->Create(p, wxID_ANY, "x"); }},
        {"wxStaticTextNullEx", "wxStaticText",
         [](wxObject* o, wxWindow* p) { return static_cast<wxStaticTextNullEx*>(o)->Create(p, wxID_ANY, ""); }},
    };
    for (const Case& c : cases)
    {
        const wxClassInfo* info = wxClassInfo::FindClass(c.name);
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_TRUE(info->IsDynamic()) << c.name;
        EXPECT_EQ(wxString(info->GetBaseClassName1()), c.base);
        wxObject* made = wxCreateDynamicObject(c.name);
        auto* window = wxDynamicCast(made, wxWindow);
        ASSERT_NE(window, nullptr) << c.name;
        // The object exists but has no native window yet, and its validator is unbound. Both
        // change only in the two steps below.
        EXPECT_EQ(window->GetHandle(), nullptr) << c.name;
        auto* validator = dynamic_cast<ControlColorContentValidator*>(made);
        ASSERT_NE(validator, nullptr) << c.name;
        EXPECT_EQ(validator->m_control, nullptr) << c.name;

        ASSERT_TRUE(c.create(made, m_panel)) << c.name;
        // Create() comes first because attaching sets the colour and font of the window. The empty
        // value gives even the check box the null background.
        validator->attachControl(window, "", "NULL", false);
        EXPECT_EQ(window->GetBackgroundColour(), kNull) << c.name;
        window->Destroy();
    }
    EXPECT_EQ(m_notices, 0);

    const wxClassInfo* base = wxClassInfo::FindClass("wxPanelWithCtrlExBase");
    ASSERT_NE(base, nullptr);
    // The base class is registered by name but cannot be created by name; it only serves to be
    // derived from.
    EXPECT_FALSE(base->IsDynamic());
    EXPECT_TRUE(base->IsKindOf(wxCLASSINFO(wxPanel)));
}
