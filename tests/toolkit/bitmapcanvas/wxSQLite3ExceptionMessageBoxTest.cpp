/*
 * Checks the message box for an unhandled SQLite exception: its text, its drawn widgets, the
 * answers its buttons give and its picture. The fixture provokes a real failure by querying an
 * empty database in a temporary directory and hands the caught exception to the dialog. Tests then
 * find the dialog's widgets by type or label, and show it plainly, run it modally with a driver
 * that clicks for the user, or only build it. The default theme is set before each test, ahead of
 * any dialog.
 */
#include "toolkit/bitmapcanvas/wxSQLite3ExceptionMessageBox.h"

#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"
#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcStaticBitmap.h"
#include "toolkit/bitmapcanvas/bcThemeTables.h"
#include "foundation/common/DirHelper.h"
#include "foundation/sqlite/wxSQLite3ExceptionEx.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/wxsqlite3.h>

#include <vector>

using namespace DialogTestSupport;

namespace
{
// Every button and text of the dialog, wherever the wrappers put them.
template <class Control>
std::vector<Control*> controlsOf(wxWindow* window)
{
    // Walks the tree of native windows depth first, each match ahead of those inside it. The
    // window passed in is not tested itself.
    std::vector<Control*> found;
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* control = dynamic_cast<Control*>(child))
            found.push_back(control);
        for (Control* inner : controlsOf<Control>(child))
            found.push_back(inner);
    }
    return found;
}

// Looks among the drawn canvas widgets, which are not windows and so escape controlsOf. Gives the
// first match, or null if no button has the label.
bcButton* buttonLabelled(BitmapCanvasParentBase* dialog, const wxString& label)
{
    for (BitmapCanvasWidgetBase* widget : dialog->getChildren())
        if (auto* b = dynamic_cast<bcButton*>(widget); b && b->getLabel() == label)
            return b;
    return nullptr;
}

// A press and a release, as the canvas hands them to the button under the pointer.
void clickButton(bcButton* button)
{
    // A fatal assertion leaves only this function: the test is marked as failed, but its caller
    // carries on.
    ASSERT_NE(button, nullptr);
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
    {
        wxMouseEvent event(type);
        button->ProcessEvent(event);
    }
}

// Empty text stands for a clipboard that could not be opened as well as for one without text.
wxString clipboardText()
{
    wxString text;
    if (wxTheClipboard->Open())
    {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            text = data.GetText();
        wxTheClipboard->Close();
    }
    return text;
}

void putOnClipboard(const wxString& text)
{
    ASSERT_TRUE(wxTheClipboard->Open());
    // The clipboard takes over the data object, so it is not deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

class wxSQLite3ExceptionMessageBoxTest : public ::testing::Test
{
protected:
    // A real failure of a real database, caught the way the stores catch it.
    wxSQLite3ExceptionEx failedStatement(const wxString& sql)
    {
        // Opening creates the file if needed. No table is ever made in it, so a query on gauges
        // must fail.
        m_db.Open(m_dir.file("gauges.db"));
        try
        {
            wxSQLite3ExceptionEx::Guard(&m_db, sql, [&] { return m_db.ExecuteUpdate(sql); });
        }
        catch (const wxSQLite3ExceptionEx& e)
        {
            // Returned by value, so the caller's copy outlives the handler.
            return e;
        }
        ADD_FAILURE() << "the statement did not fail";
        // ADD_FAILURE does not leave the function, so something has to be returned for a statement
        // that unexpectedly worked.
        return wxSQLite3ExceptionEx(wxSQLite3Exception(0, "none"), "", "");
    }

    // The theme the program installs at start-up, which the drawn widgets take their look from.
    void SetUp() override { setDefaultTheme(-1); }

    // Runs before the members are destroyed, so the file is closed by the time the temporary
    // directory goes. The check covers tests that never opened the database or have closed it
    // already.
    void TearDown() override
    {
        if (m_db.IsOpen())
            m_db.Close();
    }

    // Declared ahead of m_db and therefore destroyed after it.
    TempDir m_dir;
    wxSQLite3Database m_db;
};

const char* const kSql = "SELECT width FROM gauges WHERE name = 'rpm'";
}

TEST_F(wxSQLite3ExceptionMessageBoxTest, TheDialogShowsTheMessageTheFileAndTheStatement)
{
    const wxSQLite3ExceptionEx e = failedStatement(kSql);
    wxSQLite3ExceptionMessageBox dialog(nullptr, e);
    const wxString expected = "Unhandled sqlite exception caught.\n\nError message: " + e.GetMessage() +
                              "\nDatabase: " + m_dir.file("gauges.db") + "\nQuery: " + kSql;
    EXPECT_TRUE(e.GetMessage().Contains("no such table: gauges")) << e.GetMessage();
    EXPECT_EQ(dialog.getMessage(), expected);
    EXPECT_EQ(dialog.GetTitle(), "QuorTune");
    EXPECT_EQ(dialog.GetName(), "dialogBox");
    EXPECT_TRUE(dialog.HasFlag(wxWANTS_CHARS));
    EXPECT_TRUE(dialog.HasFlag(wxCLOSE_BOX));

    dialog.Show();
    ASSERT_TRUE(EventPump::until([&] { return dialog.IsShownOnScreen(); }));
    // Leaves time for layout and painting before rectangles are read.
    EventPump::forMs(50);

    const bcLabel* text = nullptr;
    for (BitmapCanvasWidgetBase* widget : dialog.getChildren())
        if (auto* label = dynamic_cast<bcLabel*>(widget))
            text = label;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getText(), expected);
    EXPECT_TRUE(text->IsShown());

    // Buttons in a row in their order, under the text, all inside the dialog.
    const wxRect client(wxPoint(0, 0), dialog.GetClientSize());
    const wxString labels[] = {"Abort", "Ignore", "Copy message to clipboard"};
    const int ids[] = {0, 1, 2};
    // Starts at -1 so that a first button at x = 0 would still pass the strict comparison below.
    int previousRight = -1;
    const wxRect textRect = text->getRect();
    EXPECT_TRUE(client.Contains(textRect)) << textRect.x << "," << textRect.y << " " << textRect.width;
    for (int i = 0; i < 3; ++i)
    {
        bcButton* button = buttonLabelled(&dialog, labels[i]);
        ASSERT_NE(button, nullptr) << labels[i];
        EXPECT_EQ(button->getId(), ids[i]);
        EXPECT_TRUE(button->IsShown());
        const wxRect r = button->getRect();
        EXPECT_TRUE(client.Contains(r)) << labels[i];
        // Strictly beyond the right edge of the button before it, which proves both the order and
        // that they do not overlap.
        EXPECT_GT(r.x, previousRight) << labels[i];
        EXPECT_GE(r.y, textRect.GetBottom()) << labels[i];
        // The best size may have fractions, so it is rounded up before it is compared with whole
        // pixels.
        EXPECT_GE(r.width, button->getBestSize().GetCeil().x) << labels[i];
        previousRight = r.GetRight();
    }
    EXPECT_TRUE(controlsOf<wxButton>(&dialog).empty()) << "the buttons are drawn, not native";

    // Each widget carries the dialog-button flag, the label and the picture do not.
    int flagged = 0;
    for (BitmapCanvasWidgetBase* widget : dialog.getChildren())
        flagged += (widget->getFlags() & 4096) != 0;
    // Three buttons, one label and one picture.
    EXPECT_EQ(dialog.getChildren().size(), 5u);
    EXPECT_EQ(flagged, 3);
    dialog.Hide();
}

TEST_F(wxSQLite3ExceptionMessageBoxTest, CopyPutsTheShownTextOnTheClipboardAndOnlyAbortAndIgnoreEndTheDialog)
{
    const struct
    {
        const char* finish;
        int answer;
    } cases[] = {{"Abort", wxYES}, {"Ignore", wxNO}};
    for (const auto& c : cases)
    {
        putOnClipboard("something else");
        const wxSQLite3ExceptionEx e = failedStatement(kSql);
        wxSQLite3ExceptionMessageBox dialog(nullptr, e);
        std::vector<wxString> copied;
        std::vector<bool> stillOpen;
        // The driver has to exist before ShowModal, which does not return until the dialog ends.
        // The clicks run inside that call.
        WhenModal<wxSQLite3ExceptionMessageBox> driver([&](wxSQLite3ExceptionMessageBox* d) {
            for (int i = 0; i < 3; ++i)
            {
                // Before the second click the clipboard is given other text, so the second copy
                // can match only if the button writes again.
                if (i == 1)
                    putOnClipboard("changed in between");
                clickButton(buttonLabelled(d, "Copy message to clipboard"));
                EventPump::forMs(20);
                copied.push_back(clipboardText());
                // Noted after each copy, because this button must leave the dialog running.
                stillOpen.push_back(d->IsModal() && d->IsShown());
            }
            clickButton(buttonLabelled(d, c.finish));
        });
        // The result is wxYES or wxNO, not the ids 0 and 1 that the buttons carry.
        EXPECT_EQ(dialog.ShowModal(), c.answer) << c.finish;
        // Stops here if the driver did not finish its three rounds, since the loop below indexes
        // stillOpen by the same count.
        ASSERT_EQ(copied.size(), 3u);
        for (size_t i = 0; i < copied.size(); ++i)
        {
            EXPECT_EQ(copied[i], dialog.getMessage()) << i;
            EXPECT_TRUE(stillOpen[i]) << i;
        }
        EXPECT_TRUE(copied[0].StartsWith("Unhandled sqlite exception caught.\n\nError message: "));
        // The next round opens the same database object again.
        m_db.Close();
    }
}

TEST_F(wxSQLite3ExceptionMessageBoxTest, AnExceptionWithoutFileOrStatementLeavesThoseLinesEmpty)
{
    // The plain wrapper exception, and one raised where there was no statement.
    const wxSQLite3Exception plain(WXSQLITE_ERROR, "No Database opened");
    wxSQLite3ExceptionMessageBox first(nullptr, plain);
    // The last two headings stay even with nothing to put after them, so the text keeps its shape.
    EXPECT_EQ(first.getMessage(), "Unhandled sqlite exception caught.\n\nError message: " + plain.GetMessage() +
                                      "\nDatabase: \nQuery: ");

    const wxSQLite3ExceptionEx detached(plain, "", "");
    wxSQLite3ExceptionMessageBox second(nullptr, detached);
    // An extended exception with empty strings must read exactly like the plain one, which has no
    // such fields.
    EXPECT_EQ(second.getMessage(), first.getMessage());
    EXPECT_TRUE(second.getMessage().EndsWith("\nDatabase: \nQuery: "));
}

TEST_F(wxSQLite3ExceptionMessageBoxTest, ThePictureIsTheProgramsWarningSign)
{
    // The program registers the PNG reader at start-up.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    // Set up before the dialog is built and, as a local declared earlier, taken down after it.
    ShippedProgramTree tree;
    // The dialog is not shown; its picture is already there after construction.
    wxSQLite3ExceptionMessageBox dialog(nullptr, failedStatement(kSql));
    const bcStaticBitmap* picture = nullptr;
    for (BitmapCanvasWidgetBase* widget : dialog.getChildren())
        if (auto* bitmap = dynamic_cast<bcStaticBitmap*>(widget))
            picture = bitmap;
    ASSERT_NE(picture, nullptr);
    // The toolkit's missing-image stand-in is 16 x 16.
    EXPECT_EQ(picture->getImage().GetSize(), wxSize(48, 48));
}
