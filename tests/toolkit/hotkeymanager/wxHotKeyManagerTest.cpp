/*
 * Checks the hot-key manager in both directions: from a key event to the symbol bound to it, and
 * from a symbol to its key strings and title. Bindings live in static profiles keyed by a target
 * name, so they must be set before a lookup and cleared afterwards, which the fixture does around
 * each of its tests. A manager gets its target from a window or directly as a string, and a target
 * without a profile yields empty results. The same bindings also feed the hot-key list and the
 * help picture, whose size is compared with separately measured text.
 */
#include "toolkit/hotkeymanager/wxHotKeyManager.h"

#include "foundation/platform/wxKeyBind.h"
#include "viewers/gauges/HotKeyHelpDrawing.h"

#include "toolkit/drawing/wxAgg2.h"
#include "foundation/geometry/wxRealRect.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/image.h>
#include <wx/stdpaths.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// Only the key code and the three modifier flags are filled in. The event object stays unset, so a
// test that depends on the window a key came from has to set it itself.
wxKeyEvent key(int code, bool control = false, bool alt = false, bool shift = false)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.SetControlDown(control);
    event.SetAltDown(alt);
    event.SetShiftDown(shift);
    return event;
}

// Tests that need another target add their own profile beside the "wxFrame" one; both disappear in
// TearDown.
class HotKeyManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The rows cover the special cases: two keys for one symbol, an empty title, and a keypad
        // name containing a space. Their order matters, because the joined key text for
        // TOGGLE_HELP is expected as "F1, Ctrl+H".
        wxHotKeyManager::setProfile("wxFrame", {{"F1", "TOGGLE_HELP", "Help"},
                                                {"Ctrl+H", "TOGGLE_HELP", "Help"},
                                                {"Alt+Shift+L", "TOGGLE_LINES", ""},
                                                {"NumPad 5", "CENTRE", "Centre"}});
    }
    // The profiles are static and would otherwise outlive the test and be visible to the next one.
    void TearDown() override { wxHotKeyManager::clearProfiles(); }
};
} // namespace

TEST_F(HotKeyManagerTest, KeyEventsFindTheirCommandsInTheWindowClassProfile)
{
    // A top-level window is released through Destroy(), not delete, hence the raw pointer and the
    // call at the end.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "keys");
    wxHotKeyManager manager(frame);
    EXPECT_EQ(manager.getTarget(), "wxFrame");
    // The strip text is taken off the built key string before the lookup: Ctrl+Alt+Shift+L without
    // "Ctrl+" becomes "Alt+Shift+L", which is bound. Both 'h' and 'H' with Ctrl build "Ctrl+H",
    // whereas H without a modifier matches nothing. The Ctrl key alone builds "Ctrl+Ctrl", which
    // this profile does not hold.
    const struct
    {
        wxKeyEvent event;
        const char* strip;
        const char* command;
    } cases[] = {
        {key(WXK_F1), "", "TOGGLE_HELP"},
        {key('H', true), "", "TOGGLE_HELP"},
        {key('h', true), "", "TOGGLE_HELP"},
        {key('H'), "", ""},
        {key('L', false, true, true), "", "TOGGLE_LINES"},
        {key('L', true, true, true), "Ctrl+", "TOGGLE_LINES"},
        {key(WXK_NUMPAD5), "", "CENTRE"},
        {key(WXK_CONTROL, true), "", ""},
        {key('Q'), "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager.GetKeyEventString(c.event, c.strip), c.command)
            << wxHotKeyManager::BuildKeyString(c.event) << " strip " << c.strip;
    frame->Destroy();
}

// In a window with menus the window's own keys win: Tab and Shift+Tab, and the accelerators of
// its rows that can be chosen, down into submenus; the widget keeps every other key, and in a
// window without menus all of them.
TEST_F(HotKeyManagerTest, TheKeysOfAWindowWithMenusWinOverTheWidgetsAndNowhereElse)
{
    // Each key used below is bound here, so an empty result can only mean that the window's own
    // keys took precedence, not that the binding is absent.
    wxHotKeyManager::setProfile("wxWindow", {{"F1", "TOGGLE_HELP", "Help"},
                                             {"Ctrl+H", "TOGGLE_HELP", "Help"},
                                             {"Tab", "NEXT", "Next"},
                                             {"Shift+Tab", "PREVIOUS", "Previous"},
                                             {"Ctrl+Tab", "PAGE", "Page"},
                                             {"Alt+K", "MARK", "Mark"},
                                             {"Ctrl+G", "GREY", "Grey"}});
    auto* withMenus = new wxFrame(nullptr, wxID_ANY, "menus");
    auto* help = new wxMenu;
    // The text after the tab character is the accelerator, and it is this part that competes with
    // the profile's "F1".
    help->Append(wxID_HELP, "&Help Topics\tF1");
    auto* tools = new wxMenu;
    auto* marks = new wxMenu;
    marks->Append(wxID_ANY, "&Add marker\tAlt+K");
    tools->AppendSubMenu(marks, "Markers");
    // Append returns the new item, which is disabled at once. A row that cannot be chosen does not
    // claim its key, so Ctrl+G must still reach the widget.
    tools->Append(wxID_ANY, "Greyed\tCtrl+G")->Enable(false);
    auto* bar = new wxMenuBar;
    bar->Append(tools, "Tools");
    bar->Append(help, "Help");
    // The frame takes ownership of the bar, and the bar of its menus and submenus, so destroying
    // the frame releases them all.
    withMenus->SetMenuBar(bar);
    auto* own = new wxFrame(nullptr, wxID_ANY, "own");
    auto* inMenus = new wxWindow(withMenus, wxID_ANY);
    auto* inOwn = new wxWindow(own, wxID_ANY);
    // One manager serves both windows. Its target is fixed here, while the window that decides
    // about menu keys comes from each event or from an argument.
    wxHotKeyManager manager(inMenus);
    ASSERT_EQ(manager.getTarget(), "wxWindow");

    // Each key has two expected results. They differ for F1, Alt+K, Tab and Shift+Tab, which the
    // window with menus keeps; Ctrl+Tab is not reserved and gives PAGE in both.
    const struct
    {
        const char* what;
        wxKeyEvent event;
        const char* inMenusWindow;
        const char* inOwnWindow;
    } cases[] = {
        {"a menu's key", key(WXK_F1), "", "TOGGLE_HELP"},
        {"a submenu's key", key('K', false, true), "", "MARK"},
        {"a greyed row's key", key('G', true), "GREY", "GREY"},
        {"no menu's key", key('H', true), "TOGGLE_HELP", "TOGGLE_HELP"},
        {"Tab", key(WXK_TAB), "", "NEXT"},
        {"Shift+Tab", key(WXK_TAB, false, false, true), "", "PREVIOUS"},
        {"Ctrl+Tab", key(WXK_TAB, true), "PAGE", "PAGE"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The table is const, so a copy receives the event object. Only that object changes
        // between the two lookups.
        wxKeyEvent event = c.event;
        event.SetEventObject(inMenus);
        EXPECT_EQ(manager.GetKeyEventString(event, wxString()), c.inMenusWindow);
        event.SetEventObject(inOwn);
        EXPECT_EQ(manager.GetKeyEventString(event, wxString()), c.inOwnWindow);
    }
    // What a caption offers for a command there: only a key that reaches the widget.
    EXPECT_EQ(manager.GetKeyStringsBySymbol("TOGGLE_HELP", inMenus), "Ctrl+H");
    // Without menus no key is held back, so both strings return in profile order.
    EXPECT_EQ(manager.GetKeyStringsBySymbol("TOGGLE_HELP", inOwn), "F1, Ctrl+H");
    withMenus->Destroy();
    own->Destroy();
}

TEST_F(HotKeyManagerTest, KeysOfACommandAreJoinedAndPictured)
{
    wxHotKeyManager manager(wxString("wxFrame"));
    EXPECT_EQ(manager.GetKeyStringsBySymbol("TOGGLE_HELP"), "F1, Ctrl+H");
    EXPECT_EQ(manager.GetKeyStringsBySymbol("NONE"), "");
    wxVariantHash plain;
    // The caller owns the returned bitmap, so it goes straight into a unique_ptr.
    std::unique_ptr<wxBitmap> picture(renderHotKeyHelpPanel(manager, plain));
    // A bitmap object can exist and still be invalid, so pointer and content are both checked
    // before the size is read.
    ASSERT_TRUE(picture && picture->IsOk());
    wxVariantHash larger;
    // Both values exceed the 12 and 2 that the size formula in the margins test uses when the
    // style does not set them, so the picture has to grow in both directions with the same
    // bindings.
    larger["textHeight"] = wxVariant(20L);
    larger["padding"] = wxVariant(20L);
    std::unique_ptr<wxBitmap> bigger(renderHotKeyHelpPanel(manager, larger));
    EXPECT_GT(bigger->GetWidth(), picture->GetWidth());
    EXPECT_GT(bigger->GetHeight(), picture->GetHeight());

    // A target without a profile is no error: the manager simply has no bindings, and F1 finds
    // nothing.
    wxHotKeyManager unknown(wxString("NoSuchTarget"));
    EXPECT_TRUE(unknown.getBindings().empty());
    EXPECT_EQ(unknown.GetKeyEventString(key(WXK_F1), ""), "");
}

TEST_F(HotKeyManagerTest, LoadHotKeysListsTheTargetsPairsByTitleLeavingOutExcludedSymbols)
{
    wxHotKeyManager manager("wxFrame");
    HotKeyPairArray pairs;
    // An entry placed beforehand shows that loading neither clears the array nor sorts old entries
    // among the new ones: "kept" stays in front of "Centre".
    pairs.push_back({"kept", "X"});
    manager.LoadHotKeys(pairs);
    // Appended after what the array held; an untitled binding goes by its symbol.
    ASSERT_EQ(pairs.size(), 5u);
    // New rows are ordered by title, with TOGGLE_LINES standing in for its empty one. Rows with
    // equal titles keep their profile order, so F1 precedes Ctrl+H although it sorts later as
    // text.
    const char* const expected[][2] = {
        {"kept", "X"}, {"Centre", "NumPad 5"}, {"Help", "F1"}, {"Help", "Ctrl+H"}, {"TOGGLE_LINES", "Alt+Shift+L"}};
    for (size_t i = 0; i < pairs.size(); ++i)
    {
        EXPECT_EQ(pairs[i].title, expected[i][0]) << i;
        EXPECT_EQ(pairs[i].keystring, expected[i][1]) << i;
    }

    wxArrayString exclude;
    // Exclusion goes by symbol, not by title or key, so this one entry removes both Help rows and
    // leaves two of the four.
    exclude.Add("TOGGLE_HELP");
    HotKeyPairArray without;
    manager.LoadHotKeys(without, &exclude);
    ASSERT_EQ(without.size(), 2u);
    EXPECT_EQ(without[0].title, "Centre");
    EXPECT_EQ(without[1].title, "TOGGLE_LINES");

    HotKeyPairArray none;
    wxHotKeyManager("NoSuchTarget").LoadHotKeys(none);
    EXPECT_TRUE(none.empty());
}

TEST_F(HotKeyManagerTest, TitleBySymbolIsTheStoredTitleOrNothing)
{
    wxHotKeyManager manager("wxFrame");
    EXPECT_EQ(manager.GetHotKeyTitleBySymbol("TOGGLE_HELP"), "Help");
    // This differs from LoadHotKeys, which substitutes the symbol when the title is empty.
    EXPECT_EQ(manager.GetHotKeyTitleBySymbol("TOGGLE_LINES"), "") << "no title stored, not the symbol";
    EXPECT_EQ(manager.GetHotKeyTitleBySymbol("NONE"), "");
    EXPECT_EQ(wxHotKeyManager("NoSuchTarget").GetHotKeyTitleBySymbol("TOGGLE_HELP"), "");
}

TEST_F(HotKeyManagerTest, HelpPictureHoldsTitlesBesideTheirKeysInsideTheMargins)
{
    // The build's font, which the picture loads by file name.
    const wxString font = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/fonts/arial.ttf";
    // Expected widths are measured with this very font, so the test stops here if it is absent.
    ASSERT_TRUE(wxFileExists(font)) << font;
    wxVariantHash style;
    style["fontFile"] = font;
    // A small scratch canvas that is never shown; it only supplies text extents.
    wxAgg2 measure(10, 10, wxColour(0, 0, 0, 0));
    // The size 12 has to equal the text height the picture uses by default, or the widths below
    // would not match.
    measure.setFont(font, 12, 0.0, 0.0);
    const auto widthOf = [&](const char* text) { return measure.getTextExtent(text, 0.0, 0.0, 0.0).width; };

    // The widths are those of the widest title and the widest key, each taken over all rows. They
    // may come from different rows: in "Two" the title is from the F1 row and the key from
    // Ctrl+Right.
    struct Case
    {
        const char* target;
        std::vector<wxHotKeyManager::Binding> bindings;
        double titles;
        double keys;
    } cases[] = {
        {"Empty", {}, 0.0, 0.0},
        {"One", {{"F1", "TOGGLE_HELP", "Show/hide help"}}, widthOf("Show/hide help"), widthOf("F1")},
        {"Two",
         {{"Ctrl+Right", "RIGHT", "Right"}, {"F1", "TOGGLE_HELP", "Show/hide help"}},
         std::max(widthOf("Right"), widthOf("Show/hide help")),
         std::max(widthOf("Ctrl+Right"), widthOf("F1"))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.target);
        // Every case has a target of its own, so no case sees the bindings of an earlier one.
        wxHotKeyManager::setProfile(c.target, c.bindings);
        wxHotKeyManager manager{wxString(c.target)};
        std::unique_ptr<wxBitmap> picture(renderHotKeyHelpPanel(manager, style));
        ASSERT_TRUE(picture && picture->IsOk());
        // Ten paddings and six borders across, six and six down, rows 1.15 text heights apart.
        const wxRealRect label(0.0, 0.0, c.titles + c.keys + 10 * 2.0 + 6 * 2.0,
                               static_cast<double>(c.bindings.size()) * 12 * 1.15 + 6 * 2.0 + 6 * 2.0);
        // One binding gives a height of 12 x 1.15 + 12 + 12 = 37.8, and none gives 24. The
        // enclosing rectangle turns such fractions into the whole pixels a bitmap needs.
        EXPECT_EQ(picture->GetSize(), label.GetEnclosingRect().GetSize());
        // The box is filled with the half-transparent white; its border lies on the edge.
        const wxImage image = picture->ConvertToImage();
        ASSERT_TRUE(image.HasAlpha());
        // The sample lies in the middle column just above the lower edge, in the margin below the
        // last row, where neither text nor border should colour it.
        const int cx = image.GetWidth() / 2;
        const int cy = image.GetHeight() - 4;
        EXPECT_GE(image.GetRed(cx, cy), 240);
        EXPECT_EQ(image.GetRed(cx, cy), image.GetBlue(cx, cy));
        // The tolerance of 2 leaves room for rounding when the colour is blended and converted.
        EXPECT_NEAR(image.GetAlpha(cx, cy), 200, 2);
    }
}

TEST(HotKeyKeyStrings, KeypadCodesHaveTheProgramsNamesAndTheRestTheKeybindersText)
{
    // The codes form two runs, 324 to 333 and 368 to 392. They are written as numbers, so a shift
    // in the library's key constants would not go unnoticed.
    const struct
    {
        int code;
        const char* name;
    } keypad[] = {
        {324, "NumPad 0"}, {325, "NumPad 1"}, {326, "NumPad 2"}, {327, "NumPad 3"}, {328, "NumPad 4"},
        {329, "NumPad 5"}, {330, "NumPad 6"}, {331, "NumPad 7"}, {332, "NumPad 8"}, {333, "NumPad 9"},
        {368, "NumPad Space"}, {369, "NumPad Tab"}, {370, "NumPad Enter"}, {371, "NumPad F1"},
        {372, "NumPad F2"}, {373, "NumPad F3"}, {374, "NumPad F4"}, {375, "NumPad Home"},
        {376, "NumPad Left"}, {377, "NumPad Up"}, {378, "NumPad Right"}, {379, "NumPad Down"},
        {380, "NumPad PageUp"}, {381, "NumPad PageDown"}, {382, "NumPad End"}, {383, "NumPad Begin"},
        {384, "NumPad Insert"}, {385, "NumPad Delete"}, {386, "NumPad Equal"}, {387, "NumPad Multiply"},
        {388, "NumPad Add"}, {389, "NumPad Separator"}, {390, "NumPad Subtract"}, {391, "NumPad Decimal"},
        {392, "NumPad Divide"},
    };
    // Ten codes in the first run plus 25 in the second; a row lost from the table stops the test.
    ASSERT_EQ(sizeof(keypad) / sizeof(keypad[0]), 35u);
    for (const auto& k : keypad)
    {
        SCOPED_TRACE(k.code);
        EXPECT_EQ(wxHotKeyManager::GetKeyName(k.code), k.name);
        // Nothing stands for no modifier.
        EXPECT_EQ(wxHotKeyManager::BuildKeyString(key(k.code)), k.name);
        EXPECT_EQ(wxHotKeyManager::BuildKeyString(key(k.code, true)), wxString("Ctrl+") + k.name);
    }
    EXPECT_EQ(wxHotKeyManager::BuildKeyString(key(392, true)), "Ctrl+NumPad Divide");

    // Just outside the table, and keys the table does not hold, take the keybinder's names.
    const int outside[] = {323, 334, 367, 393, WXK_F1, 'A', WXK_TAB};
    // 323 and 334 enclose the first run, 367 and 393 the second, so a range check that is off by
    // one fails here.
    for (int code : outside)
    {
        SCOPED_TRACE(code);
        EXPECT_EQ(wxHotKeyManager::GetKeyName(code), "");
        EXPECT_EQ(wxHotKeyManager::BuildKeyString(key(code)), wxKeyBind::KeyCodeToString(code));
    }
    // Keeps the comparison above meaningful: for 323 it cannot have passed merely because both
    // sides were empty.
    EXPECT_FALSE(wxKeyBind::KeyCodeToString(323).empty());

    EXPECT_EQ(wxHotKeyManager::BuildKeyString(key(WXK_TAB, false, false, true)), "Shift+Tab");
    // A modifier key alone is a key string of its own to the manager.
    EXPECT_EQ(wxHotKeyManager::BuildKeyString(key(WXK_SHIFT, false, false, true)), "Shift+Shift");
    // The first part comes from the modifier flag and the second from the key's own name.
    EXPECT_EQ(wxHotKeyManager::BuildKeyString(key(WXK_CONTROL, true)), "Ctrl+Ctrl");
    // A code no table names builds nothing.
    EXPECT_EQ(wxHotKeyManager::BuildKeyString(key(WXK_NONE)), "");
    EXPECT_EQ(wxHotKeyManager::BuildKeyString(key(5000)), "");
}

TEST(HotKeyKeyStrings, StoredStringsMatchOnlyWithTheirExactLetterCase)
{
    // Two strings are stored in lower case and two exactly as BuildKeyString writes them. Ctrl+H
    // is built as "Ctrl+H" and so misses "ctrl+h"; likewise "NumPad 6" misses "numpad 6".
    wxHotKeyManager::setProfile("CaseProbe", {{"ctrl+h", "LOWER", ""},
                                              {"Shift+Shift", "SHIFT_ALONE", ""},
                                              {"NumPad 5", "CENTRE", ""},
                                              {"numpad 6", "RIGHT", ""}});
    wxHotKeyManager manager{wxString("CaseProbe")};
    const struct
    {
        wxKeyEvent event;
        const char* symbol;
    } cases[] = {
        {key('H', true), ""},
        {key(WXK_SHIFT, false, false, true), "SHIFT_ALONE"},
        {key(WXK_NUMPAD5), "CENTRE"},
        {key(WXK_NUMPAD6), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager.GetKeyEventString(c.event, ""), c.symbol) << wxHotKeyManager::BuildKeyString(c.event);
    // No fixture surrounds this test, so it has to remove its static profile itself.
    wxHotKeyManager::clearProfiles();
}
