#include "foundation/platform/wxKeyBind.h"

#include <gtest/gtest.h>

#include <wx/defs.h>
#include <wx/event.h>

#include <ostream>
#include <set>

namespace
{
struct NameCase
{
    int code;
    const char* name;
};

const NameCase kNames[] = {
    {WXK_TAB, "Tab"},
    {WXK_ALT, "Alt"},
    {WXK_F11, "F11"},
    {'0', "0"},
    {'9', "9"},
    {'A', "A"},
    {'Z', "Z"},
    {'a', "A"},
    {'q', "Q"},
    {WXK_F1, "F1"},
    {WXK_F24, "F24"},
    {WXK_RETURN, "Enter"},
    {WXK_ESCAPE, "Escape"},
    {WXK_SPACE, "Space"},
    {WXK_BACK, "Back"},
    {WXK_DELETE, "Delete"},
    {WXK_INSERT, "Insert"},
    {WXK_HOME, "Home"},
    {WXK_END, "End"},
    {WXK_PAGEUP, "PgUp"},
    {WXK_PAGEDOWN, "PgDn"},
    {WXK_LEFT, "Left"},
    {WXK_RIGHT, "Right"},
    {WXK_UP, "Up"},
    {WXK_DOWN, "Down"},
    {WXK_HELP, "Help"},
    {WXK_MULTIPLY, "Multiply"},
    {WXK_NUMPAD0, "NumPad 0"},
    {329, "NumPad 5"},
    {WXK_NUMPAD9, "NumPad 9"},
    {WXK_NUMPAD_SPACE, "NumPad Space"},
    {WXK_NUMPAD_ENTER, "NumPad Enter"},
    {WXK_NUMPAD_PAGEUP, "NumPad PageUp"},
    {WXK_NUMPAD_DIVIDE, "NumPad Divide"},
    {',', ","},
    {'.', "."},
    {'+', "+"},
    {'-', "-"},
    {'/', "/"},
    {'[', "["},
    {'`', "`"},
    {'~', "~"},
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << "code " << c.code << " \"" << c.name << "\"";
}

class KeyNameTest : public ::testing::TestWithParam<NameCase>
{
};

struct ModifierCase
{
    int modifiers;
    const char* text;
};

const ModifierCase kModifierTexts[] = {
    {0, ""},
    {wxKeyBind::MOD_ALT, "Alt+"},
    {wxKeyBind::MOD_CONTROL, "Ctrl+"},
    {wxKeyBind::MOD_SHIFT, "Shift+"},
    {wxKeyBind::MOD_META, "Meta+"},
    {wxKeyBind::MOD_CONTROL | wxKeyBind::MOD_SHIFT, "Ctrl+Shift+"},
    {wxKeyBind::MOD_ALT | wxKeyBind::MOD_CONTROL, "Ctrl+Alt+"},
    {wxKeyBind::MOD_ALT | wxKeyBind::MOD_SHIFT, "Alt+Shift+"},
    {15, "Ctrl+Alt+Shift+Meta+"},
};

void PrintTo(const ModifierCase& c, std::ostream* os)
{
    *os << "flags " << c.modifiers << " \"" << c.text << "\"";
}

class ModifierTextTest : public ::testing::TestWithParam<ModifierCase>
{
};

wxKeyEvent keyEvent(int keyCode, int modifiers)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = keyCode;
    event.SetAltDown(modifiers & wxKeyBind::MOD_ALT);
    event.SetControlDown(modifiers & wxKeyBind::MOD_CONTROL);
    event.SetShiftDown(modifiers & wxKeyBind::MOD_SHIFT);
    event.SetMetaDown(modifiers & wxKeyBind::MOD_META);
    return event;
}
}

TEST_P(KeyNameTest, CodeHasItsName)
{
    EXPECT_EQ(wxKeyBind::KeyCodeToString(GetParam().code), GetParam().name);
}

TEST_P(KeyNameTest, NameGivesTheCodeBack)
{
    const int code = GetParam().code;
    const int canonical = code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
    EXPECT_EQ(wxKeyBind::StringToKeyCode(GetParam().name), canonical);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyNameTest, ::testing::ValuesIn(kNames));

TEST(wxKeyBindTest, CodesWithoutANameGiveEmptyText)
{
    for (int code : {0, 1, 26, 31, 128, 200, 255, 299, int(WXK_START), int(WXK_LBUTTON),
                     int(WXK_RBUTTON), int(WXK_MBUTTON), int(WXK_SPECIAL1), 1000, -1})
        EXPECT_EQ(wxKeyBind::KeyCodeToString(code), "") << code;
}

TEST_P(ModifierTextTest, FlagsHaveTheirText)
{
    EXPECT_EQ(wxKeyBind::KeyModifierToString(GetParam().modifiers), GetParam().text);
}

TEST_P(ModifierTextTest, TextGivesTheFlagsBack)
{
    EXPECT_EQ(wxKeyBind::StringToKeyModifier(GetParam().text), GetParam().modifiers);
}

INSTANTIATE_TEST_SUITE_P(Modifiers, ModifierTextTest, ::testing::ValuesIn(kModifierTexts));

TEST(wxKeyBindTest, ShiftWithTabReadsShiftPlusTab)
{
    EXPECT_EQ(wxKeyBind::KeyModifierToString(wxKeyBind::MOD_SHIFT) + wxKeyBind::KeyCodeToString(9),
              "Shift+Tab");
    EXPECT_EQ(wxKeyBind::KeyModifierToString(wxKeyBind::MOD_ALT) + wxKeyBind::KeyCodeToString('0'),
              "Alt+0");
    EXPECT_EQ(wxKeyBind::KeyModifierToString(wxKeyBind::MOD_SHIFT) + wxKeyBind::KeyCodeToString(350),
              "Shift+F11");
}

// Hot keys are stored as text and compared as text: every named key, with every set of
// modifiers, must come back as the same code and the same modifiers.
TEST(wxKeyBindTest, EveryKeyStringRoundTrips)
{
    std::set<wxString> seen;
    int named = 0;
    for (int code = 0; code < 1000; ++code)
    {
        if (code >= 'a' && code <= 'z')
            continue;
        const wxString name = wxKeyBind::KeyCodeToString(code);
        if (name.empty())
            continue;
        ++named;
        EXPECT_TRUE(seen.insert(name.Lower()).second) << "two keys named " << name;
        for (int modifiers = 0; modifiers < 16; ++modifiers)
        {
            const wxString text = wxKeyBind::KeyModifierToString(modifiers) + name;
            EXPECT_EQ(wxKeyBind::StringToKeyCode(text), code) << text;
            EXPECT_EQ(wxKeyBind::StringToKeyModifier(text), modifiers) << text;
        }
    }
    // Printable characters, F1-F24, the keypad and the editing keys.
    EXPECT_GT(named, 150);
}

TEST(wxKeyBindTest, KeyStringsAreReadWhateverTheLetterCase)
{
    EXPECT_EQ(wxKeyBind::StringToKeyCode("ctrl+shift+tab"), WXK_TAB);
    EXPECT_EQ(wxKeyBind::StringToKeyModifier("ctrl+shift+tab"), 6);
    EXPECT_EQ(wxKeyBind::StringToKeyCode("numpad enter"), WXK_NUMPAD_ENTER);
    EXPECT_EQ(wxKeyBind::StringToKeyCode("Alt+f4"), WXK_F4);
}

TEST(wxKeyBindTest, UnusualKeyStringsAreReadAsWritten)
{
    struct Row
    {
        const char* text;
        int code;
        int modifiers;
    };
    const Row rows[] = {
        {"Ctrl++", '+', wxKeyBind::MOD_CONTROL},
        {"+", '+', 0},
        {"Shift+", WXK_NONE, wxKeyBind::MOD_SHIFT},
        {"Ctrl+Alt+", WXK_NONE, wxKeyBind::MOD_CONTROL | wxKeyBind::MOD_ALT},
        {"Shift+Shift", WXK_SHIFT, wxKeyBind::MOD_SHIFT},
        {"Alt+Shift+Ctrl+X", 'X', 7},
        {"", WXK_NONE, 0},
        {"Foo", WXK_NONE, 0},
        {"Foo+X", WXK_NONE, 0},
        {"Ctrl+Foo", WXK_NONE, wxKeyBind::MOD_CONTROL},
        {"Ctrl+Shift+TabX", WXK_NONE, 6},
        {" Tab", WXK_NONE, 0},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(wxKeyBind::StringToKeyCode(row.text), row.code) << row.text;
        EXPECT_EQ(wxKeyBind::StringToKeyModifier(row.text), row.modifiers) << row.text;
    }
}

TEST(wxKeyBindTest, EventModifiersBecomeFlags)
{
    for (int modifiers = 0; modifiers < 16; ++modifiers)
        EXPECT_EQ(wxKeyBind::GetKeyModifier(keyEvent('A', modifiers)), modifiers) << modifiers;
}

TEST(wxKeyBindTest, KeyStringOfAnEventReadsModifiersThenKey)
{
    const wxKeyEvent event = keyEvent(WXK_F5, wxKeyBind::MOD_CONTROL);
    EXPECT_EQ(wxKeyBind::KeyModifierToString(wxKeyBind::GetKeyModifier(event))
                  + wxKeyBind::KeyCodeToString(event.GetKeyCode()),
              "Ctrl+F5");
}
