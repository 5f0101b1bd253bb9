/*
 * Builds the boot mode dialog from firmware information and checks what it says, how it is laid
 * out and what it returns. The device and reason texts are checked by their exact labels, without
 * loading the catalogue first. The tests of the message load the shipped catalogue before they
 * build the dialog. Each dialog lives on the stack with the fixture's frame as its parent, so it
 * is gone before the frame is destroyed.
 */
#include "tools/ecuconnect/BootModeDialog.h"

#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "foundation/config/FirmwareInfo.h"

#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/WindowLookup.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/stattext.h>

#include <algorithm>
#include <vector>

namespace
{
std::vector<wxString> labels(wxWindow* window)
{
    return DialogTestSupport::staticTextsOf(window);
}

bool hasLabel(wxWindow* window, const wxString& text)
{
    const std::vector<wxString> all = labels(window);
    return std::find(all.begin(), all.end(), text) != all.end();
}

class BootModeDialogTest : public ::testing::Test
{
protected:
    BootModeDialogTest() : frame(new wxFrame(nullptr, wxID_ANY, "main")) { frame->Show(); }
    ~BootModeDialogTest() override { frame->Destroy(); }

    // The program's registry and its shipped messages, as its start-up makes them.
    static ::testing::AssertionResult shippedMessages()
    {
        // The registry is shared by the whole process, and another test may have made it already.
        if (QuorContext::getInstance() == nullptr)
            QuorContext::createInstance();
        // The cast gives null both for a missing object and for one of another type, so a single
        // check covers the two. The outcome is returned as an AssertionResult because a fatal
        // assertion in a helper leaves just the helper, while ASSERT_TRUE at the call ends the
        // test.
        auto* catalogue = dynamic_cast<QuorMessageHashClass*>(QuorContextHelper::initObject("QuorMessageHashClass"));
        if (catalogue == nullptr)
            return ::testing::AssertionFailure() << "no message catalogue";
        if (!QuorMessageHashHelper::LoadMessages(*catalogue,
                                                 wxString(TestPaths::programDir()) + "/config/QuorErrorMessages.xml"))
            return ::testing::AssertionFailure() << "the shipped messages do not load";
        return ::testing::AssertionSuccess();
    }

    // Compared with a whole label, line break included, so a change of wording in the shipped
    // message file has to be made here too.
    static constexpr const char* kMessage = "The ECU is in boot mode.\nIt answers only to the boot loader. Upload a "
                                            "firmware to bring it back to normal operation.";

    wxFrame* frame;
};

TEST_F(BootModeDialogTest, NamesTheDeviceAndWhyTheLoaderStays)
{
    // A -1 means that the setter is not called, so the last row shows the texts for a FirmwareInfo
    // left as constructed. Loaders 53 and 54 share one reason, while 80 and 114 have their own:
    // device 2 with loader 80 must read "Device: Orbel" and "Stay reason: Page loader".
    const struct
    {
        int device;
        int loader;
        const char* deviceText;
        const char* reasonText;
    } rows[] = {
        {2, 80, "Device: Orbel", "Stay reason: Page loader"},
        {1, 53, "Device: K5", "Stay reason: From Fw"},
        {1, 54, "Device: K5", "Stay reason: From Fw"},
        {3, 114, "Device: Brane", "Stay reason: Old chex2"},
        {-1, -1, "Device: UNKNOWN", "Stay reason: unknown"},
    };
    for (const auto& row : rows)
    {
        FirmwareInfo info;
        if (row.device != -1)
            info.setDevice(row.device);
        if (row.loader != -1)
            info.setBootloaderVersion(row.loader);
        BootModeDialog dialog(info, frame);
        EXPECT_EQ(dialog.GetTitle(), "Boot Mode Detected");
        EXPECT_EQ(dialog.GetName(), "dialogBox");
        EXPECT_TRUE(hasLabel(&dialog, row.deviceText)) << row.deviceText;
        EXPECT_TRUE(hasLabel(&dialog, row.reasonText)) << row.reasonText;
    }
}

TEST_F(BootModeDialogTest, TheMessageIsShownAsTextWithoutMarkup)
{
    ASSERT_TRUE(shippedMessages());
    BootModeDialog dialog(FirmwareInfo(), frame);
    EXPECT_TRUE(hasLabel(&dialog, kMessage)) << ::testing::PrintToString(labels(&dialog));
    for (const wxString& label : labels(&dialog))
        EXPECT_EQ(label.find('<'), wxString::npos) << label;
}

// Shown on the screen, each text has the room its widest line takes in its own bold font: the
// message's last sentence is not cut at "Upload a firmware to bring it".
TEST_F(BootModeDialogTest, EveryTextShowsWholeInItsOwnFont)
{
    ASSERT_TRUE(shippedMessages());
    FirmwareInfo info;
    info.setDevice(1);
    info.setBootloaderVersion(53);
    BootModeDialog dialog(info, frame);
    dialog.Show();
    // Lets the pending size and paint events run, so the sizes measured below are the final ones.
    EventPump::forMs(300);
    std::vector<wxStaticText*> texts;
    WindowLookup::collect(&dialog, texts);
    bool message = false;
    for (wxStaticText* text : texts)
    {
        SCOPED_TRACE(text->GetLabel().ToStdString());
        // Remembers whether the message turned up in any pass. Without the check after the loop, a
        // dialog that lacks the message would pass all the size checks.
        message = message || text->GetLabel() == kMessage;
        int widest = 0;
        int height = 0;
        // The '\0' turns off wxSplit's escape character, which is a backslash by default. The
        // width needed is that of the widest line and the height is the sum of the lines: two
        // lines of 100 and 250 pixels, each 15 high, need 250 by 30.
        for (const wxString& line : wxSplit(text->GetLabel(), '\n', '\0'))
        {
            const wxSize extent = text->GetTextExtent(line);
            widest = std::max(widest, extent.x);
            height += extent.y;
        }
        EXPECT_GE(text->GetSize().x, widest);
        EXPECT_GE(text->GetSize().y, height);
        // A text can be wide enough for its lines and still run past the dialog's edge, so the
        // right edges are compared in screen coordinates.
        EXPECT_LE(text->GetScreenRect().GetRight(), dialog.GetScreenRect().GetRight());
    }
    EXPECT_TRUE(message);
    dialog.Hide();
}

TEST_F(BootModeDialogTest, StayLeaveAndTheCloseBoxGiveTheirResults)
{
    FirmwareInfo info;
    // The -1 is no button id but selects the close box in the action below. Its result must differ
    // from the 0 and 1 of the two buttons, so that closing the window is not taken for a choice.
    const struct
    {
        int button;
        int result;
    } rows[] = {{BootModeDialog::ID_STAY, 0}, {BootModeDialog::ID_LEAVE, 1}, {-1, wxID_CANCEL}};
    for (const auto& row : rows)
    {
        BootModeDialog dialog(info, frame);
        const int result = DialogTestSupport::runModal(dialog, [&] {
            if (row.button == -1)
                dialog.Close();
            else
                DialogTestSupport::press(dialog, row.button);
        });
        EXPECT_EQ(result, row.result) << row.button;
    }
}
}
