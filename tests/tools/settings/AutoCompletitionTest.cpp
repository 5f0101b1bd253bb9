/*
 * Types into a real text field with xdotool and checks how AutoCompletition opens, filters, moves
 * through and closes its list, and how the chosen name gets into the text. The keys travel through
 * the X server, so the frame must hold the X focus and the field the toolkit focus before a test
 * types; SetUp sees to both. Each helper call sends its keys and then pumps events, after which
 * the test can look at the popup and the field. The word rules, wordAt, isSeparator and
 * replaceWord, are static functions and are tested on plain strings without a window.
 */
#include "tools/settings/AutoCompletition.h"

#include "support/EventPump.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using Completion = AutoCompletition<wxTextCtrl>;

// True means that the command ended with status 0, not that the field has changed. system()
// blocks, so the program handles none of the sent keys until it returns; the pump afterwards is
// what runs the key handlers. The arguments pass through the shell, so callers quote what needs
// quoting.
bool xdotool(const std::string& arguments)
{
    const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    const bool done = std::system(command.c_str()) == 0;
    EventPump::forMs(60);
    return done;
}

// Several names separated by spaces are pressed one after the other, so "Down Return" moves once
// and then chooses.
bool key(const std::string& names)
{
    return xdotool("key --delay 40 " + names);
}

// Held keys go up in the reverse order, as a hand lets them go.
bool chord(const std::string& modifiers, const std::string& name)
{
    return xdotool("keydown " + modifiers + " keydown " + name + " keyup " + name + " keyup " + modifiers);
}

// The text is put in single quotes for the shell, which keeps characters such as * and ( literal.
// It must therefore not contain a single quote itself.
bool type(const std::string& text)
{
    return xdotool("type --delay 60 '" + text + "'");
}

// The completion callback is a plain function without room for a test object, so it leaves its
// result in these globals. They outlive a test, which is why the count is set to 0 before it is
// used.
wxVariantHash g_completion;
int g_completions = 0;

void recordCompletion(wxVariantHash& completion)
{
    g_completion = completion;
    ++g_completions;
}

std::vector<std::string> items(wxListBox* list)
{
    std::vector<std::string> out;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        out.push_back(list->GetString(i).ToStdString());
    return out;
}

// A multi-line field in a frame with the keyboard focus, completed from seven names.
class AutoCompletitionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The title is also the key by which the X window is looked up below, so the two strings
        // must stay the same.
        m_frame = new wxFrame(nullptr, wxID_ANY, "completion", wxPoint(50, 50), wxSize(400, 200));
        m_field = new wxTextCtrl(m_frame, wxID_ANY, wxEmptyString, wxPoint(0, 0), wxSize(400, 200), wxTE_MULTILINE);
        // Without a callback the chosen name is written into the field itself.
        m_popup = new Completion(m_field, wxDefaultSize, nullptr);
        // The names are deliberately unsorted and of mixed case: a filtered list has to be sorted
        // by the popup, while the full list is searched in this order.
        wxArrayString words;
        for (const char* w : {"rpmTarget", "map", "rpm", "RPMmax", "mat", "egtLimit", "egt"})
            words.Add(w);
        m_popup->setWords(words);
        m_frame->Show();
        ASSERT_TRUE(EventPump::until([this] { return m_field->IsShownOnScreen(); }, 3000));
        EventPump::forMs(50);
        // xdotool needs the X window id, which the toolkit's focus calls do not give. The process
        // id keeps a window of the same title in another program from being taken.
        const unsigned long window =
            XWindows::waitForWindow("completion", getpid(), std::chrono::milliseconds(3000));
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(xdotool("windowfocus --sync " + std::to_string(window)));
        m_field->SetFocus();
        ASSERT_TRUE(EventPump::until([this] { return wxWindow::FindFocus() == m_field; }, 2000));
    }
    void TearDown() override
    {
        // Destroying a frame is deferred to the event loop. The pump gives it the chance to go
        // before the next test opens a frame with the same title.
        m_frame->Destroy();
        EventPump::forMs(30);
    }

    // The caret is placed after the text, because SetValue() moves it.
    void start(const wxString& text, long caret)
    {
        m_field->SetValue(text);
        m_field->SetInsertionPoint(caret);
        EventPump::forMs(30);
    }
    wxListBox* list() const { return m_popup->getList(); }
    std::string selected() const { return list()->GetStringSelection().ToStdString(); }
    // Where the list opens for the caret now.
    wxPoint underCaret() const
    {
        // The list opens below the caret by the font's point size plus 5: with a 10 point font and
        // the caret at y = 100 it is expected at y = 115, with x unchanged.
        const wxPoint caret = m_field->ClientToScreen(m_field->PositionToCoords(m_field->GetInsertionPoint()));
        return wxPoint(caret.x, caret.y + m_field->GetFont().GetPointSize() + 5);
    }

    wxFrame* m_frame = nullptr;
    wxTextCtrl* m_field = nullptr;
    Completion* m_popup = nullptr;
};

// Positions count characters, not bytes. The range is half open, so its length is end - begin.
struct WordCase
{
    const char* text;
    long pos;
    const char* word;
    long begin;
    long end;
};

// In "2*rpm+map" the positions 2 and 4 both give "rpm" with 2 to 5, and a position just behind a
// word still belongs to it. With no word there, as in "a + b" at 2, the range is empty at the
// position itself. A vertical tab is no separator: in "\vab" it lies within the range 0 to 3 but
// is trimmed from the word. Positions 99 and -5 are pulled back into the text. The split literal
// stops the hex escape from swallowing the letter b.
const WordCase kWordCases[] = {
    {"", 0, "", 0, 0},
    {"rpm", 3, "rpm", 0, 3},
    {"rpm", 0, "rpm", 0, 3},
    {"2*rpm+map", 4, "rpm", 2, 5},
    {"2*rpm+map", 2, "rpm", 2, 5},
    {"2*rpm+map", 6, "map", 6, 9},
    {"a + b", 2, "", 2, 2},
    {"x\negt", 4, "egt", 2, 5},
    {"f(egt_2[1])", 5, "egt_2[1]", 2, 10},
    {"a\xC2\xA7" "b", 3, "b", 2, 3},
    {"a~b^c`d?e;f:g$h#i&j@k{l}m<n>o\\p|q", 9, "e", 8, 9},
    {"  \v  ", 2, "", 2, 2},
    {"\vab", 3, "ab", 0, 3},
    {"rpm", 99, "rpm", 0, 3},
    {"rpm", -5, "rpm", 0, 3},
};

class WordAtTest : public ::testing::TestWithParam<WordCase>
{
};

TEST_P(WordAtTest, WordAndRangeAroundThePosition)
{
    const WordCase& c = GetParam();
    // No row expects -7, so a range that wordAt leaves unset is noticed.
    long begin = -7;
    long end = -7;
    EXPECT_EQ(Completion::wordAt(wxString::FromUTF8(c.text), c.pos, begin, end), wxString::FromUTF8(c.word));
    EXPECT_EQ(begin, c.begin);
    EXPECT_EQ(end, c.end);
}

INSTANTIATE_TEST_SUITE_P(Texts, WordAtTest, ::testing::ValuesIn(kWordCases));
} // namespace

TEST(AutoCompletitionWords, EveryListedSeparatorEndsAWordAndNothingElseDoes)
{
    const wxString separators = wxString::FromUTF8(" \r\n\t-'\"+!%/=()\xC2\xA7~^`,?;.:$*#&@{}<>\\|");
    // Guards the list itself: the two-byte character must count as one, giving 34 characters in
    // all.
    ASSERT_EQ(separators.length(), 34u);
    for (wxUniChar c : separators)
        EXPECT_TRUE(Completion::isSeparator(c)) << static_cast<int>(c.GetValue());
    for (wxUniChar c : wxString::FromUTF8("_aZ09[]\xC3\xA9\xE2\x82\xAC"))
        EXPECT_FALSE(Completion::isSeparator(c)) << static_cast<int>(c.GetValue());
}

TEST(AutoCompletitionWords, ReplacingNeedsARangeInsideTheText)
{
    wxString text("2*rp+1");
    // The range 2 to 4 holds "rp", and the new word may be longer than the old one.
    EXPECT_TRUE(Completion::replaceWord(text, 2, 4, "rpm"));
    EXPECT_EQ(text, "2*rpm+1");
    // In turn an empty range, a reversed one, one that starts before the text and one that ends
    // behind its 6 characters. A refused range must leave the text untouched, not partly replaced.
    for (const auto& range : {std::pair<long, long>{3, 3}, {4, 2}, {-1, 2}, {2, 99}})
    {
        wxString kept("2*rp+1");
        EXPECT_FALSE(Completion::replaceWord(kept, range.first, range.second, "x"));
        EXPECT_EQ(kept, "2*rp+1");
    }
}

TEST_F(AutoCompletitionTest, TheThirdLetterListsTheMatchesInAnyCaseSortedWithTheFirstSelected)
{
    ASSERT_TRUE(type("rp"));
    EXPECT_FALSE(m_popup->IsShown());
    ASSERT_TRUE(type("m"));
    ASSERT_TRUE(m_popup->IsShown());
    // Sorting ignores case. By character code "RPMmax" would come first, as capitals precede small
    // letters.
    EXPECT_EQ(items(list()), (std::vector<std::string>{"rpm", "RPMmax", "rpmTarget"}));
    EXPECT_EQ(list()->GetSelection(), 0);
    EXPECT_EQ(m_popup->getPopupPosition(), underCaret());
    // The typing stays in the field.
    EXPECT_EQ(wxWindow::FindFocus(), m_field);
    EXPECT_EQ(m_field->GetValue(), "rpm");
}

TEST_F(AutoCompletitionTest, ALetterNoNameContinuesClosesTheListAndTheNextWordOpensItAnew)
{
    ASSERT_TRUE(type("egt"));
    ASSERT_TRUE(m_popup->IsShown());
    const wxPoint first = m_popup->getPopupPosition();
    ASSERT_TRUE(type("q"));
    EXPECT_FALSE(m_popup->IsShown());
    ASSERT_TRUE(type("+mat"));
    ASSERT_TRUE(m_popup->IsShown());
    EXPECT_EQ(items(list()), std::vector<std::string>{"mat"});
    // The caret has moved on by several letters, so a list that kept its old place would fail
    // here.
    EXPECT_NE(m_popup->getPopupPosition(), first);
    EXPECT_EQ(m_popup->getPopupPosition(), underCaret());
    ASSERT_TRUE(key("Escape"));
    EXPECT_FALSE(m_popup->IsShown());
    EXPECT_EQ(m_field->GetValue(), "egtq+mat");
}

TEST_F(AutoCompletitionTest, ReturnReplacesOnlyTheWordBetweenOperatorsAndLeavesTheCaretAfterIt)
{
    // Typing turns the text into "2*rpm+3" with the word at 2 to 5. Two steps down from the first
    // of the three matches reach "rpmTarget", whose 9 letters put the caret at 2 + 9 = 11, in
    // front of the "+".
    start("2*+3", 2);
    ASSERT_TRUE(type("rpm"));
    ASSERT_TRUE(m_popup->IsShown());
    ASSERT_TRUE(key("Down Down"));
    EXPECT_EQ(selected(), "rpmTarget");
    ASSERT_TRUE(key("Return"));
    EXPECT_EQ(m_field->GetValue(), "2*rpmTarget+3");
    EXPECT_EQ(m_field->GetInsertionPoint(), 11);
    // The key-up of Return finds the whole name at the caret and lists it again.
    ASSERT_TRUE(m_popup->IsShown());
    EXPECT_EQ(items(list()), std::vector<std::string>{"rpmTarget"});
    ASSERT_TRUE(key("Escape"));
    EXPECT_FALSE(m_popup->IsShown());
    EXPECT_EQ(m_field->GetValue(), "2*rpmTarget+3");
}

TEST_F(AutoCompletitionTest, AWordAfterALineEndIsReplacedInPlace)
{
    // The two line ends count as one position each, so the 8 characters put the caret at 8.
    // "egtLimit" has 8 letters and ends at 16.
    start("rpm*2\n\n(", 8);
    ASSERT_TRUE(type("egt"));
    ASSERT_TRUE(m_popup->IsShown());
    EXPECT_EQ(items(list()), (std::vector<std::string>{"egt", "egtLimit"}));
    ASSERT_TRUE(key("Down Return"));
    EXPECT_EQ(m_field->GetValue(), "rpm*2\n\n(egtLimit");
    EXPECT_EQ(m_field->GetInsertionPoint(), 16);
    EXPECT_EQ(m_popup->getBeginPos(), 8);
}

TEST_F(AutoCompletitionTest, CtrlSpaceWithoutWordsDoesNothingAndWithShiftCountsAsTypedText)
{
    start("rpm", 3);
    ASSERT_TRUE(chord("ctrl+shift", "space"));
    EXPECT_EQ(m_field->GetValue(), "rpm ");
    EXPECT_FALSE(m_popup->IsShown());
    EXPECT_FALSE(m_popup->isFullList());
    ASSERT_TRUE(type("egt"));
    ASSERT_TRUE(m_popup->IsShown());
    // Typed into the open list, it ends the word like any space.
    ASSERT_TRUE(chord("ctrl+shift", "space"));
    EXPECT_EQ(m_field->GetValue(), "rpm egt ");
    EXPECT_FALSE(m_popup->IsShown());

    // With no names there is nothing to list: neither Ctrl+Space nor a third letter opens the
    // popup, and Ctrl+Space adds no space to the text.
    m_popup->setWords(wxArrayString());
    ASSERT_TRUE(chord("ctrl", "space"));
    EXPECT_FALSE(m_popup->IsShown());
    ASSERT_TRUE(type("map"));
    EXPECT_FALSE(m_popup->IsShown());
    EXPECT_EQ(m_field->GetValue(), "rpm egt map");
}

TEST_F(AutoCompletitionTest, PageKeysStepFiveWithinTheSevenNames)
{
    ASSERT_TRUE(chord("ctrl", "space"));
    ASSERT_TRUE(m_popup->IsShown());
    ASSERT_EQ(list()->GetCount(), 7u);
    // Five steps from entry 2 would be 7 or -3, so both page keys stop at the ends, 6 and 0. The
    // arrow keys stop there as well and do not wrap round.
    list()->SetSelection(2);
    ASSERT_TRUE(key("Next"));
    EXPECT_EQ(list()->GetSelection(), 6);
    ASSERT_TRUE(key("Down"));
    EXPECT_EQ(list()->GetSelection(), 6);
    list()->SetSelection(2);
    ASSERT_TRUE(key("Prior"));
    EXPECT_EQ(list()->GetSelection(), 0);
    ASSERT_TRUE(key("Up"));
    EXPECT_EQ(list()->GetSelection(), 0);
    ASSERT_TRUE(key("Down Down"));
    EXPECT_EQ(list()->GetSelection(), 2);
    // The keys moved in the list only.
    EXPECT_TRUE(m_field->GetValue().empty());
    EXPECT_TRUE(m_popup->IsShown());
}

TEST_F(AutoCompletitionTest, AListOpenedByCtrlSpaceStaysFullForOneOrTwoLetters)
{
    // One or two letters only move the selection and all 7 names stay listed. The third letter
    // switches to filtering, which leaves "mat". Case is ignored throughout, and Return replaces
    // the typed "mAt" with the name as it is spelled in the list.
    start("1+", 2);
    ASSERT_TRUE(chord("ctrl", "space"));
    ASSERT_TRUE(m_popup->isFullList());
    ASSERT_TRUE(type("m"));
    ASSERT_TRUE(m_popup->IsShown());
    EXPECT_EQ(list()->GetCount(), 7u);
    // The first of the names in their own order that begins with the letters.
    EXPECT_EQ(selected(), "map");
    ASSERT_TRUE(type("A"));
    EXPECT_EQ(list()->GetCount(), 7u);
    EXPECT_EQ(selected(), "map");
    ASSERT_TRUE(type("t"));
    EXPECT_EQ(items(list()), std::vector<std::string>{"mat"});
    ASSERT_TRUE(key("Return"));
    EXPECT_EQ(m_field->GetValue(), "1+mat");
}

TEST_F(AutoCompletitionTest, WithACallbackTheChosenNameAndItsRangeGoThereInstead)
{
    // Deleted at once, so that its key handlers are gone before the next list listens.
    delete m_popup;
    m_popup = new Completion(m_field, wxDefaultSize, &recordCompletion);
    wxArrayString words;
    words.Add("map");
    words.Add("mat");
    m_popup->setWords(words);
    g_completions = 0;
    // The caret stands between the parentheses, so the three typed letters take up 3 to 6, the
    // range that the callback must report.
    start("2*()", 3);
    ASSERT_TRUE(type("mat"));
    ASSERT_TRUE(m_popup->IsShown());
    ASSERT_TRUE(key("Return"));
    ASSERT_EQ(g_completions, 1);
    EXPECT_EQ(g_completion["symbol"].GetString(), "mat");
    EXPECT_EQ(g_completion["beginpos"].GetLong(), 3);
    EXPECT_EQ(g_completion["endpos"].GetLong(), 6);
    EXPECT_EQ(m_field->GetValue(), "2*(mat)");
}
