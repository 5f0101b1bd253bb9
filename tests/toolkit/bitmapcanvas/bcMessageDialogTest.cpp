/*
 * Builds message boxes and checks their buttons, icon, link, layout and answers. Content tests
 * call createControls on a box that is never shown, while answer tests run the modal ShowMessage
 * and let a WhenModal callback, set up beforehand, press or close from inside the loop. Boxes that
 * need a real size on screen are shown modeless and destroyed at the end. A pressed button answers
 * with its own id, and closing the box answers wxID_CANCEL. The fixture's program tree and theme
 * must be in place before a box is built.
 */
#include "toolkit/bitmapcanvas/bcLinkLabel.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "toolkit/bitmapcanvas/bcStaticBitmap.h"
#include "toolkit/bitmapcanvas/bcThemeTables.h"
#include "toolkit/bitmapcanvas/bcWrapper.h"
#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/DrawHelper.h"

#include "support/CanvasDialogSupport.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace CanvasDialogSupport;
using DialogTestSupport::WhenModal;

namespace
{
// Builds the structure the dialog reads: key 0 holds the id, key 1 the label. {10, "Abort"}
// becomes an entry with 0 -> 10 and 1 -> "Abort".
Int2wxVariantHashArray buttons(std::initializer_list<std::pair<long, const char*>> list)
{
    Int2wxVariantHashArray array;
    for (const auto& b : list)
    {
        Int2wxVariantHash entry;
        entry[0] = wxVariant(b.first);
        entry[1] = wxVariant(wxString(b.second));
        array.Add(entry);
    }
    return array;
}

// Keeps the order buttonsOf returns, so a comparison checks the sequence as well as the ids.
std::vector<int> idsOf(const BitmapCanvasParentBase* canvas)
{
    std::vector<int> ids;
    for (bcButton* b : buttonsOf(canvas))
        ids.push_back(b->getId());
    return ids;
}

// The program's tree for the icons and fonts, and its theme.
class bcMessageDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Image handlers are global and outlast a single test, so the PNG handler is added once.
        // AddHandler takes ownership of the object.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        setDefaultTheme(-1);
    }

    // Being a member, the tree is built before SetUp runs and is there when the theme is set.
    ShippedProgramTree m_tree;
};
}

TEST_F(bcMessageDialogTest, TheStyleChoosesTheStandardButtonsInTheirOrderBeforeTheCallersOwn)
{
    struct Case
    {
        long style;
        Int2wxVariantHashArray extra;
        std::vector<wxString> labels;
        std::vector<int> ids;
    };
    // The ids are the values of the wx flags themselves: Yes 2, OK 4, No 8, Cancel 16. The order
    // is fixed as Yes, No, OK, Cancel, and the caller's buttons follow. "R&D" keeps its ampersand
    // instead of turning it into a shortcut mark.
    const Case cases[] = {
        {wxYES | wxNO | wxICON_QUESTION, {}, {"Yes", "No"}, {2, 8}},
        {wxOK | wxCANCEL, {}, {"OK", "Cancel"}, {4, 16}},
        {wxCANCEL | wxOK | wxNO | wxYES, {}, {"Yes", "No", "OK", "Cancel"}, {2, 8, 4, 16}},
        {wxICON_ERROR, buttons({{10, "Abort"}, {11, "Ignore"}, {12, "Copy to clipboard"}, {13, "Send report"}}),
         {"Abort", "Ignore", "Copy to clipboard", "Send report"}, {10, 11, 12, 13}},
        {wxOK, buttons({{20, "R&D"}}), {"OK", "R&D"}, {4, 20}},
        {0, {}, {}, {}},
    };
    for (const Case& c : cases)
    {
        // A box that is never shown can live on the stack and goes away at the end of each round.
        bcMessageDialog dialog(nullptr, "message", "caption");
        dialog.createControls(c.style, c.extra);
        EXPECT_EQ(buttonLabelsOf(&dialog), c.labels) << c.style;
        EXPECT_EQ(idsOf(&dialog), c.ids) << c.style;
        // The first one holds the focus; every one glows and shows its focus.
        const std::vector<bcButton*> found = buttonsOf(&dialog);
        for (size_t i = 0; i < found.size(); ++i)
        {
            // Exactly one button may hold the focus, since the keyboard acts on that one.
            EXPECT_EQ(found[i]->HasFocus(), i == 0) << c.style << " " << i;
            EXPECT_EQ(found[i]->getFlags(), 0x405 | 0x1000 | 0x2000) << c.style;
            EXPECT_NE(found[i]->getWrapper(), nullptr);
        }
    }
}

TEST_F(bcMessageDialogTest, TheIconFollowsTheStyleQuestionFirst)
{
    const struct
    {
        long style;
        const char* icon;
    } cases[] = {
        {wxOK, "info48.png"},
        {wxOK | wxICON_INFORMATION, "info48.png"},
        {wxICON_ERROR, "error48.png"},
        {wxICON_EXCLAMATION, "warning48.png"},
        {wxICON_ERROR | wxICON_EXCLAMATION, "warning48.png"},
        {wxYES | wxNO | wxICON_QUESTION, "question48.png"},
        {wxICON_ERROR | wxICON_EXCLAMATION | wxICON_QUESTION, "question48.png"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(bcMessageDialog::iconFor(c.style), c.icon) << c.style;
        bcMessageDialog dialog(nullptr, "m", "c");
        dialog.createControls(c.style, {});
        const std::vector<bcStaticBitmap*> icons = widgetsOf<bcStaticBitmap>(&dialog);
        ASSERT_EQ(icons.size(), 1u);
        // The program's own pictures, 48 x 48, not the toolkit's 16-pixel stand-in.
        const wxImage expected = DrawHelper::GetImage(c.icon);
        // The size must be certain before memcmp reads 48 * 48 * 3 = 6912 bytes of each picture.
        ASSERT_EQ(icons[0]->getImage().GetSize(), wxSize(48, 48)) << c.icon;
        EXPECT_EQ(icons[0]->getSize().GetCeil(), wxSize(48, 48));
        EXPECT_EQ(0, memcmp(icons[0]->getImage().GetData(), expected.GetData(), 48 * 48 * 3)) << c.icon;
    }
}

TEST_F(bcMessageDialogTest, TheMessageShowsAsWrittenAndASecondBuildAddsNothing)
{
    bcMessageDialog dialog(nullptr, "Query: SELECT * FROM a & b <c>", "QuorTune message");
    // The star, ampersand and angle brackets in the message must come out unchanged, neither as
    // markup nor as a shortcut.
    dialog.createControls(wxOK, buttons({{10, "Abort"}}));
    const size_t widgets = dialog.getChildren().size();
    // The first call wins. Even with another style and other buttons, the second adds no Cancel
    // and no Ignore, so a caller may build the box early without getting double controls.
    dialog.createControls(wxOK | wxCANCEL, buttons({{11, "Ignore"}}));
    EXPECT_EQ(dialog.getChildren().size(), widgets);
    EXPECT_EQ(buttonLabelsOf(&dialog), (std::vector<wxString>{"OK", "Abort"}));
    EXPECT_EQ(textsOf(&dialog), (std::vector<wxString>{"Query: SELECT * FROM a & b <c>"}));
    EXPECT_EQ(dialog.GetTitle(), "QuorTune message");
    for (const long flag : {wxCAPTION, wxSYSTEM_MENU, wxCLOSE_BOX, wxRESIZE_BORDER})
        EXPECT_TRUE(dialog.HasFlag(flag)) << flag;
    // With wxWANTS_CHARS a window asks wx for keys such as Tab and Enter itself, instead of
    // leaving them to keyboard navigation.
    EXPECT_FALSE(dialog.HasFlag(wxWANTS_CHARS));
}

TEST_F(bcMessageDialogTest, OnlyAWebLinkAddsALinkLabelUnderTheMessage)
{
    const struct
    {
        const char* link;
        bool shown;
    } cases[] = {
        {"https://reports.example.org/17", true},
        {"reports.example.org/17", false},
        {"see http://example.org", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        bcMessageDialog dialog(nullptr, "The report was sent.", "Report", bcLinkInfo(c.link, "", "open it"));
        dialog.createControls(wxOK, {});
        const std::vector<bcLinkLabel*> links = widgetsOf<bcLinkLabel>(&dialog);
        ASSERT_EQ(links.size(), c.shown ? 1u : 0u) << c.link;
        // Three widgets are the icon, the message and the OK button; the link label is the fourth.
        EXPECT_EQ(dialog.getChildren().size(), c.shown ? 4u : 3u);
        if (!c.shown)
            continue;
        EXPECT_EQ(links[0]->getLinkInfo().m_link, c.link);
        // Laid out under the message.
        dialog.Layout();
        // The message is picked out by its text, so that another label in the box is not mistaken
        // for it. The rectangles compared below hold real positions only after Layout.
        bcLabel* message = nullptr;
        for (bcLabel* label : widgetsOf<bcLabel>(&dialog))
            if (label->getText(0) == "The report was sent.")
                message = label;
        ASSERT_NE(message, nullptr);
        EXPECT_GE(links[0]->getRect().y, message->getRect().GetBottom());
    }
}

TEST_F(bcMessageDialogTest, ABoxAnswersThePressedButtonsId)
{
    struct Case
    {
        long style;
        Int2wxVariantHashArray extra;
        wxString press;
        int answer;
    };
    const Case cases[] = {
        {wxYES | wxNO | wxICON_QUESTION, {}, "No", 8},
        {wxYES | wxNO, {}, "Yes", 2},
        {wxOK | wxCANCEL, {}, "Cancel", 16},
        {wxOK | wxCANCEL, {}, "OK", 4},
        {wxICON_ERROR, buttons({{10, "Abort"}, {11, "Ignore"}, {12, "Copy"}, {13, "Send"}}), "Send", 13},
    };
    for (const Case& c : cases)
    {
        // ShowMessage does not return until the box has ended, so the press must be arranged
        // first. The callback then runs inside the modal loop, and c outlives it because both
        // belong to the same round.
        WhenModal<bcMessageDialog> presser([&](bcMessageDialog* d) { pressLabelled(d, c.press); });
        EXPECT_EQ(bcMessageDialog::ShowMessage("m", "c", c.style, c.extra), c.answer) << c.press;
    }
}

TEST_F(bcMessageDialogTest, TheFocusedButtonAnswersTheKeyboard)
{
    WhenModal<bcMessageDialog> enter([](bcMessageDialog* d) {
        bcButton* focused = dynamic_cast<bcButton*>(d->getFocusWidget());
        ASSERT_NE(focused, nullptr);
        // A key press is a down followed by an up, and both go to the widget holding the focus.
        // That is the first button, Yes, so the expected answer is its id 2.
        for (const wxEventType type : {wxEVT_KEY_DOWN, wxEVT_KEY_UP})
        {
            wxKeyEvent key(type);
            key.m_keyCode = WXK_RETURN;
            focused->ProcessEvent(key);
        }
    });
    EXPECT_EQ(bcMessageDialog::ShowMessage("m", "c", wxYES | wxNO | wxICON_QUESTION), 2);
}

TEST_F(bcMessageDialogTest, ClosingTheBoxAnswersCancel)
{
    WhenModal<bcMessageDialog> closer([](bcMessageDialog* d) { d->Close(); });
    // wxID_CANCEL is a different number from wxCANCEL, the id 16 of a Cancel button, so a caller
    // can tell a closed box from a pressed button.
    EXPECT_EQ(bcMessageDialog::ShowMessage("m", "c", wxYES | wxNO), wxID_CANCEL);

    WhenModal<bcMessageDialog> escaper([](bcMessageDialog* d) {
        wxKeyEvent up(wxEVT_KEY_UP);
        up.m_keyCode = WXK_ESCAPE;
        // The key-up goes straight to the first button. The answer is wxID_CANCEL even though this
        // box has a Cancel button with id 16.
        buttonsOf(d).front()->ProcessEvent(up);
    });
    EXPECT_EQ(bcMessageDialog::ShowMessage("m", "c", wxOK | wxCANCEL), wxID_CANCEL);

    // A box without buttons ends only by closing it.
    WhenModal<bcMessageDialog> bare([](bcMessageDialog* d) { d->Close(); });
    EXPECT_EQ(bcMessageDialog::ShowMessage("m", "c", 0), wxID_CANCEL);
}

TEST_F(bcMessageDialogTest, AModelessBoxIsPutAwayByItsButton)
{
    // A shown modeless box is created on the heap, because Destroy at the end will delete it.
    auto* dialog = new bcMessageDialog(nullptr, "plotted", "Log graph");
    dialog->createControls(wxOK | wxICON_INFORMATION, {});
    dialog->Show();
    ASSERT_TRUE(EventPump::until([&] { return dialog->IsShown(); }));
    press(buttonsOf(dialog).front());
    EXPECT_TRUE(EventPump::until([&] { return !dialog->IsShown(); }, 2000));
    // The id is left as the return code without a modal loop too, so the owner of a modeless box
    // can read 4 for OK once it is hidden.
    EXPECT_EQ(dialog->GetReturnCode(), 4);
    dialog->Destroy();
    // Destroy puts off the deletion until the event loop is idle; this short run lets it happen
    // before the fixture goes.
    EventPump::forMs(20);
}

TEST_F(bcMessageDialogTest, AButtonWithoutKeysGetsIdZeroAndNoLabel)
{
    Int2wxVariantHashArray extra;
    // The entry has neither key 0 nor key 1. The button is still made, so the number of buttons
    // always matches the number of entries here.
    extra.Add(Int2wxVariantHash());
    bcMessageDialog dialog(nullptr, "m", "c");
    dialog.createControls(0, extra);
    const std::vector<bcButton*> found = buttonsOf(&dialog);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->getLabel(), "");
    EXPECT_EQ(found[0]->getId(), 0);
}

// A paragraph and a path longer than any screen line: the text goes over lines no wider than a
// readable column, every character still in its place, and the box with its buttons lies
// wholly within the work area.
TEST_F(bcMessageDialogTest, ALongTextWrapsIntoAColumnAndTheBoxStaysOnTheScreen)
{
    // Forty pieces of 29 characters give about 1160 characters full of blanks. The path below has
    // no blank at all, so it has to be broken at some letter.
    wxString paragraph;
    for (int i = 0; i < 40; ++i)
        paragraph += wxString::Format("word%02d of a long explanation ", i);
    paragraph.Trim();
    const wxString path = "/home/tuner/" + wxString('q', 180) + "/config_1.4.00.quorcfg";
    const wxString message = "Config file has been saved\n" + paragraph + "\n" + path;

    auto* dialog = new bcMessageDialog(nullptr, message, "QuorTune message");
    dialog->createControls(wxOK | wxCANCEL | wxICON_ERROR, {});
    // Wrapping changes the label's text and not the stored message, which still returns what the
    // caller passed.
    EXPECT_EQ(dialog->getMessage(), message);
    dialog->Show();
    ASSERT_TRUE(EventPump::until([&] { return dialog->IsShown(); }));
    // The window manager may still place and resize the box after it is shown, so its geometry is
    // read a little later.
    EventPump::forMs(200);

    const std::vector<bcLabel*> labels = widgetsOf<bcLabel>(dialog);
    ASSERT_EQ(labels.size(), 1u);
    const wxString shown = labels[0]->getText(0);
    // Broken only where a blank stood or inside the path; nothing lost or added.
    wxString shownLetters = shown, messageLetters = message;
    // Wrapping may turn a blank into a break, so both are taken out on both sides. What remains
    // must agree letter for letter.
    for (wxString* text : {&shownLetters, &messageLetters})
    {
        text->Replace("\n", "");
        text->Replace(" ", "");
    }
    EXPECT_EQ(shownLetters, messageLetters);
    // The caller's own line break survives, and the paragraph starts on a new line behind it.
    EXPECT_TRUE(shown.StartsWith("Config file has been saved\nword00 of a long"));
    // The message brings two breaks of its own, so at least four must come from wrapping.
    EXPECT_GE(shown.Freq('\n'), 6) << shown;
    EXPECT_LE(labels[0]->getTextRect(0).width, 600);

    // The client area leaves out panels and task bars, so the box must not lie under them.
    const wxRect area = wxDisplay(0u).GetClientArea();
    const wxRect box = dialog->GetScreenRect();
    EXPECT_TRUE(area.Contains(box)) << box.x << "," << box.y << " " << box.width << "x" << box.height;
    const wxSize client = dialog->GetClientSize();
    // If the sizer needed more than the client area, it would place widgets beyond the edge;
    // comparing the two catches that before the single rectangles are checked.
    const wxSize need = dialog->GetSizer()->GetMinSize();
    EXPECT_LE(need.x, client.x);
    EXPECT_LE(need.y, client.y);
    for (BitmapCanvasWidgetBase* widget : dialog->getChildren())
    {
        const wxRect r = widget->getRect();
        EXPECT_TRUE(wxRect(wxPoint(0, 0), client).Contains(r))
            << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
    EXPECT_EQ(buttonLabelsOf(dialog), (std::vector<wxString>{"OK", "Cancel"}));
    dialog->Destroy();
    EventPump::forMs(20);
}

// A text that a readable column would make taller than the screen: it takes the screen's
// width instead, and the box with its buttons still lies wholly within the work area.
TEST_F(bcMessageDialogTest, ATextTooTallForAColumnTakesTheScreensWidth)
{
    // 400 pieces of 25 characters make 10000 characters without a single line break, so every
    // break in the label comes from wrapping.
    wxString message;
    for (int i = 0; i < 400; ++i)
        message += wxString::Format("entry%03d is out of range ", i);
    auto* dialog = new bcMessageDialog(nullptr, message, "Validation");
    dialog->createControls(wxOK | wxICON_EXCLAMATION, {});
    dialog->Show();
    ASSERT_TRUE(EventPump::until([&] { return dialog->IsShown(); }));
    EventPump::forMs(200);
    const std::vector<bcLabel*> labels = widgetsOf<bcLabel>(dialog);
    ASSERT_EQ(labels.size(), 1u);
    // The counterpart of the 600-pixel column: passing that width shows that the column was given
    // up for this text.
    EXPECT_GT(labels[0]->getTextRect(0).width, 600);
    const wxRect area = wxDisplay(0u).GetClientArea();
    const wxRect box = dialog->GetScreenRect();
    EXPECT_TRUE(area.Contains(box)) << box.x << "," << box.y << " " << box.width << "x" << box.height;
    const wxSize client = dialog->GetClientSize();
    // The height is what a long text uses up first, and the buttons would be the part pushed out
    // at the bottom.
    EXPECT_LE(dialog->GetSizer()->GetMinSize().y, client.y) << "the buttons are cut";
    for (bcButton* button : buttonsOf(dialog))
        EXPECT_TRUE(wxRect(wxPoint(0, 0), client).Contains(button->getRect()));
    dialog->Destroy();
    EventPump::forMs(20);
}
