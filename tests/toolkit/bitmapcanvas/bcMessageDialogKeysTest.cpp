// The program's message box answers the keyboard as a user types it, through the X server
// under a window manager: Return, keypad Enter and Space press the focused button, Tab moves
// to the next one, and Escape answers Cancel, else No, else closes the box.
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "toolkit/bitmapcanvas/bcThemeTables.h"

#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/ShippedProgramTree.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/uiaction.h>

#include <memory>
#include <vector>

using DialogTestSupport::ModalGuard;
using DialogTestSupport::WhenModal;

namespace
{
Int2wxVariantHashArray oneButton(long id, const char* label)
{
    Int2wxVariantHash entry;
    entry[0] = wxVariant(id);
    entry[1] = wxVariant(wxString(label));
    Int2wxVariantHashArray array;
    array.Add(entry);
    return array;
}

class bcMessageDialogKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        setDefaultTheme(-1);
    }

    // Shows the box and types the keys into it once the window manager has given it the focus;
    // a box the keys did not end is ended with ModalGuard::kStuck.
    static int answerTo(long style, const Int2wxVariantHashArray& extra, const std::vector<int>& keys)
    {
        std::unique_ptr<ModalGuard> guard;
        WhenModal<bcMessageDialog> typist([&](bcMessageDialog* box) {
            guard = std::make_unique<ModalGuard>(*box, 8000);
            if (!EventPump::until([box] { return box->IsShownOnScreen() && box->IsActive(); }, 5000))
            {
                ADD_FAILURE() << "the box never had the focus";
                return;
            }
            EventPump::forMs(150);
            wxUIActionSimulator input;
            for (int key : keys)
            {
                input.Char(key);
                EventPump::forMs(100);
            }
        });
        return bcMessageDialog::ShowMessage("ECU is online!\n\nDo you really want to open the log file?", "Confirm",
                                            style, extra);
    }

    ShippedProgramTree m_tree;
};
}

TEST_F(bcMessageDialogKeysTest, EnterSpaceAndEscapeAnswerTheBoxAsItsButtonsDo)
{
    // The log question of an online ECU: Yes, No and the separate viewer's button, whose answer 16
    // is also the bit of Cancel; Escape must say No, not open the log elsewhere.
    const Int2wxVariantHashArray separate = oneButton(16, "Open log to separated frame");
    struct Case
    {
        const char* what;
        long style;
        Int2wxVariantHashArray extra;
        std::vector<int> keys;
        int answer;
    };
    const Case cases[] = {
        {"Return on the first button", wxYES | wxNO | wxICON_QUESTION, separate, {WXK_RETURN}, wxYES},
        {"keypad Enter on the first button", wxYES | wxNO | wxICON_QUESTION, separate, {WXK_NUMPAD_ENTER}, wxYES},
        {"Space on the first button", wxYES | wxNO | wxICON_QUESTION, separate, {WXK_SPACE}, wxYES},
        {"Tab, then Return on No", wxYES | wxNO | wxICON_QUESTION, separate, {WXK_TAB, WXK_RETURN}, wxNO},
        {"Tab twice, then Space on the extra button", wxYES | wxNO, separate, {WXK_TAB, WXK_TAB, WXK_SPACE}, 16},
        {"Escape with Yes and No", wxYES | wxNO | wxICON_QUESTION, separate, {WXK_ESCAPE}, wxNO},
        {"Escape with OK and Cancel", wxOK | wxCANCEL, {}, {WXK_ESCAPE}, wxCANCEL},
        {"Return with OK and Cancel", wxOK | wxCANCEL, {}, {WXK_RETURN}, wxOK},
        {"Escape with OK alone", wxOK | wxICON_INFORMATION, {}, {WXK_ESCAPE}, wxID_CANCEL},
        {"Escape with buttons of the caller's own", wxICON_ERROR, oneButton(10, "Abort"), {WXK_ESCAPE}, wxID_CANCEL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(answerTo(c.style, c.extra, c.keys), c.answer);
    }
}
