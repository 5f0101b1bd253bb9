/*
 * Sends synthetic key presses and releases to a hot-key text field and checks the text it shows
 * and whom it tells. A press only updates the text and m_hasKey; the release then reports 1 to the
 * observers for a captured combination, or 2 after falling back to the reset text. Each release
 * checked also reaches the parent panel as a content event. The fixture records these channels
 * separately, along with ordinary text events, which have to stay absent.
 */
#include "toolkit/hotkeymanager/wxTextCtrlHotKey.h"

#include "toolkit/bitmapcanvas/QuorCommandEventTypes.h"
#include "foundation/common/ObserverBase.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "foundation/platform/wxKeyBind.h"

#include "support/EventPump.h"
#include "support/ShownPanelTest.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include <vector>

namespace
{
// Overriding one notify overload hides the others of the base class, so the using declaration
// brings them back.
class RecordingObserver : public ObserverBase
{
public:
    void notify(int value) override { values.push_back(value); }
    using ObserverBase::notify;
    std::vector<int> values;
};

// One hot-key field on a panel of a shown frame; the panel counts the content events.
class HotKeyFixture : public ShownPanelTest
{
protected:
    // The base set-up runs first because the field needs m_panel as its parent. Observer and
    // handlers are attached before the frame is shown, so nothing sent from then on is missed.
    void SetUp() override
    {
        ShownPanelTest::SetUp();
        m_field = new wxTextCtrlHotKey(m_panel, wxID_ANY, "", wxPoint(10, 10), wxSize(200, -1));
        m_field->addObserver(&m_observer);
        // Bound on the panel, not on the field, so an entry proves that the event travelled up to
        // the parent.
        m_panel->Bind(wxEVT_CONTENT_CHANGED, [this](wxCommandEvent& e) {
            m_contentEvents.push_back(e.GetInt());
        });
        m_field->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
            ++m_textEvents;
            // Skip lets the event continue to other handlers; this one only counts.
            e.Skip();
        });
        show();
    }
    void TearDown() override
    {
        // The observer is a member of the fixture, so it is taken off while the field still
        // exists, before the base class tears the window down.
        m_field->removeObserver(&m_observer);
        ShownPanelTest::TearDown();
    }

    // Translates the MOD_ bit mask into the event's separate flags. ProcessEvent runs the handlers
    // before it returns, so results can be checked at once without pumping events.
    void key(wxEventType type, int code, int modifiers)
    {
        wxKeyEvent event(type);
        event.m_keyCode = code;
        event.SetControlDown(modifiers & wxKeyBind::MOD_CONTROL);
        event.SetAltDown(modifiers & wxKeyBind::MOD_ALT);
        event.SetShiftDown(modifiers & wxKeyBind::MOD_SHIFT);
        event.SetEventObject(m_field);
        m_field->GetEventHandler()->ProcessEvent(event);
    }
    void press(int code, int modifiers) { key(wxEVT_KEY_DOWN, code, modifiers); }
    void release(int code, int modifiers) { key(wxEVT_KEY_UP, code, modifiers); }

    wxTextCtrlHotKey* m_field = nullptr;
    RecordingObserver m_observer;
    std::vector<int> m_contentEvents;
    int m_textEvents = 0;
};

// The last member is the expected m_hasKey: true once a real key has joined the modifiers.
struct KeyCase
{
    int code;
    int modifiers;
    wxString shown;
    bool complete;
};
}

TEST(wxHotKeyManagerTest, TheKeyNameTableNamesExactlyTheNumericKeypad)
{
    const std::pair<int, const char*> named[] = {
        {324, "NumPad 0"}, {329, "NumPad 5"}, {333, "NumPad 9"}, {368, "NumPad Space"},
        {370, "NumPad Enter"}, {375, "NumPad Home"}, {380, "NumPad PageUp"},
        {383, "NumPad Begin"}, {386, "NumPad Equal"}, {392, "NumPad Divide"},
    };
    for (const auto& n : named)
        EXPECT_EQ(wxHotKeyManager::GetKeyName(n.first), n.second) << n.first;
    const int unnamed[] = {0, 'A', 'a', 9, WXK_F5, WXK_SHIFT, 323, 334, 367, 393};
    for (int code : unnamed)
        EXPECT_EQ(wxHotKeyManager::GetKeyName(code), "") << code;
    // Sampling cannot reveal additional names, so the whole range from 0 to 999 is counted; 35 is
    // 10 codes from 324 plus 25 from 368.
    int count = 0;
    for (int code = 0; code < 1000; ++code)
        count += wxHotKeyManager::GetKeyName(code).empty() ? 0 : 1;
    EXPECT_EQ(count, 35);
}

TEST_F(HotKeyFixture, AKeyPressShowsTheModifierTextFollowedByTheKeyName)
{
    const KeyCase cases[] = {
        {'A', wxKeyBind::MOD_CONTROL, "Ctrl+A", true},
        {WXK_F5, wxKeyBind::MOD_CONTROL, "Ctrl+F5", true},
        {'5', wxKeyBind::MOD_CONTROL | wxKeyBind::MOD_SHIFT, "Ctrl+Shift+5", true},
        {329, 0, "NumPad 5", true},
        {392, wxKeyBind::MOD_ALT, "Alt+NumPad Divide", true},
        {WXK_TAB, wxKeyBind::MOD_SHIFT, "Shift+Tab", true},
        // Modifiers alone, and a key without any name, are no combination yet.
        {WXK_SHIFT, wxKeyBind::MOD_SHIFT, "Shift+", false},
        {WXK_CONTROL, wxKeyBind::MOD_CONTROL, "Ctrl+", false},
        {WXK_ALT, wxKeyBind::MOD_ALT | wxKeyBind::MOD_CONTROL, "Ctrl+Alt+", false},
        {WXK_NONE, wxKeyBind::MOD_ALT, "Alt+", false},
    };
    // No release comes between the cases, so each press must replace what the previous one left:
    // "Ctrl+A" turns into "Ctrl+F5", not into a longer text.
    for (const KeyCase& c : cases)
    {
        press(c.code, c.modifiers);
        EXPECT_EQ(m_field->GetValue(), c.shown) << c.code;
        EXPECT_EQ(m_field->m_hasKey, c.complete) << c.code;
        // The caret follows the text to its end, for example to position 6 after "Ctrl+A".
        EXPECT_EQ(m_field->GetInsertionPoint(), static_cast<long>(c.shown.length()));
    }
    // Presses alone tell nobody anything, not even when the combination is complete.
    EXPECT_EQ(m_textEvents, 0);
    EXPECT_TRUE(m_observer.values.empty());
}

TEST_F(HotKeyFixture, ReleasingACapturedCombinationNotifiesOneAndMarksTheField)
{
    // The modifier goes down first, as on a real keyboard, leaving "Ctrl+" until F5 completes it.
    press(WXK_CONTROL, wxKeyBind::MOD_CONTROL);
    press(WXK_F5, wxKeyBind::MOD_CONTROL);
    release(WXK_F5, wxKeyBind::MOD_CONTROL);
    EXPECT_EQ(m_observer.values, std::vector<int>{1});
    EXPECT_EQ(m_field->GetValue(), "Ctrl+F5");
    // The owner hears of the change before the key handler returns.
    EXPECT_EQ(m_contentEvents, std::vector<int>{1});
    EXPECT_TRUE(m_field->m_changed);
    EXPECT_EQ(m_field->GetBackgroundColour(), wxColour(255, 130, 130));

    // Letting go of Ctrl afterwards still counts the combination as captured.
    release(WXK_CONTROL, 0);
    // One combination can therefore be reported twice, once for each key let go, so an observer
    // must tolerate repeats.
    EXPECT_EQ(m_observer.values, (std::vector<int>{1, 1}));
    EXPECT_EQ(m_field->GetValue(), "Ctrl+F5");
}

TEST_F(HotKeyFixture, ReleasingAModifierAloneEmptiesTheFieldAndNotifiesTwo)
{
    press(WXK_SHIFT, wxKeyBind::MOD_SHIFT);
    EXPECT_EQ(m_field->GetValue(), "Shift+");
    release(WXK_SHIFT, 0);
    EXPECT_EQ(m_field->GetValue(), "");
    EXPECT_EQ(m_observer.values, std::vector<int>{2});
    // The content event carries 1 here too, although the observers receive 2, so its value does
    // not tell the two outcomes apart.
    EXPECT_EQ(m_contentEvents, std::vector<int>{1});
    EXPECT_EQ(m_textEvents, 0);

    // With a reset text set, an abandoned combination brings that text back instead of emptying
    // the field. The observers still get 2.
    m_field->m_resetText = "Ctrl+F5";
    press(WXK_CONTROL, wxKeyBind::MOD_CONTROL);
    release(WXK_CONTROL, 0);
    EXPECT_EQ(m_field->GetValue(), "Ctrl+F5");
    EXPECT_EQ(m_observer.values, (std::vector<int>{2, 2}));
}

TEST_F(HotKeyFixture, TypingLettersReplacesTheWholeTextEachTime)
{
    // A letter without modifiers counts as a complete combination, so every release reports 1.
    for (int code : {'A', 'B', 'C'})
    {
        press(code, 0);
        release(code, 0);
    }
    EXPECT_EQ(m_field->GetValue(), "C");
    EXPECT_EQ(m_observer.values, (std::vector<int>{1, 1, 1}));
    // Characters never reach the field: a char event finds no handler that inserts it.
    EXPECT_EQ(m_textEvents, 0);
}

TEST_F(HotKeyFixture, ANewFieldShowsTheEmptyReferenceLook)
{
    EXPECT_EQ(m_field->GetValue(), "");
    EXPECT_EQ(m_field->GetBackgroundColour(), wxColour(255, 255, 153));
    EXPECT_EQ(m_field->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_FALSE(m_field->m_changed);
    EXPECT_TRUE(m_field->m_resetText.empty());

    // The panel owns this second field. Its initial text alone keeps it out of the italic look of
    // an empty one.
    auto* filled = new wxTextCtrlHotKey(m_panel, wxID_ANY, "Ctrl+A", wxPoint(10, 50));
    EXPECT_EQ(filled->GetValue(), "Ctrl+A");
    EXPECT_NE(filled->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
}
