/*
 * Checks the firmware dialog's text and widgets through a constructed dialog, then the wording
 * alone through the static makeText, which needs no window.
 */
#include "shell/gui/FirmwareInfoDialog.h"

#include "foundation/config/FirmwareInfo.h"
#include "support/DialogTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/button.h>

namespace
{
FirmwareInfo k5Identity()
{
    FirmwareInfo info;
    info.setDevice(1);
    info.setVersionString("1.4.2");
    info.setCompilationTime("Mar 3 2010 12:00:00");
    info.setSerialNumber("K5_1234");
    info.setSignature("12X12 HIGHBOOST");
    return info;
}
}

TEST(FirmwareInfoDialogTest, AnIdentityShowsItsFourLinesAndTheMessage)
{
    const FirmwareInfo info = k5Identity();
    LogCapture log;
    auto* dialog = new FirmwareInfoDialog(nullptr, &info, "abc", "Firmware Info");
    EXPECT_TRUE(log.contains("FirmwareInfoDialog::CTOR()"));
    EXPECT_EQ(dialog->GetTitle(), "Firmware Info");
    const std::vector<wxString> texts = DialogTestSupport::staticTextsOf(dialog);
    ASSERT_EQ(texts.size(), 1u);
    // Version and serial number are read back through the getters, so the dialog must show them in
    // the form the object stores. An empty line parts the four lines from the message.
    EXPECT_EQ(texts[0], "Version: " + info.getVersionString() + "\nCompilationTime: Mar 3 2010 12:00:00\n"
                        "SerialNumber: " + info.getSerialNumber() + "\nSignature: 12X12 HIGHBOOST\n\nabc");
    const std::vector<wxButton*> buttons = DialogTestSupport::buttonsOf(dialog);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->GetId(), wxID_OK);
    dialog->Destroy();
}

TEST(FirmwareInfoDialogTest, TextCases)
{
    FirmwareInfo orbel;
    orbel.setDevice(2);
    orbel.setVersionString("2.1");
    orbel.setSerialNumber("ORBEL_7");
    FirmwareInfo unknown;
    // A version alone is not enough: with device 3 the fallback text appears, just as for an
    // identity with nothing set.
    FirmwareInfo three;
    three.setDevice(3);
    three.setVersionString("1.0");
    EXPECT_EQ(FirmwareInfoDialog::makeText(nullptr, ""), "Firmware info not available!");
    EXPECT_EQ(FirmwareInfoDialog::makeText(&unknown, "abc"), "Firmware info not available!\n\nabc");
    EXPECT_EQ(FirmwareInfoDialog::makeText(&three, ""), "Firmware info not available!");
    const wxString text = FirmwareInfoDialog::makeText(&orbel, "");
    EXPECT_TRUE(text.StartsWith("Version: 2.1\nCompilationTime: \nSerialNumber: ")) << text;
    EXPECT_FALSE(text.EndsWith("\n")) << text;
    // Three breaks join four lines. An empty message adds neither a break nor a blank line, and
    // the unset compilation time keeps its label.
    EXPECT_EQ(text.Freq('\n'), 3u);
}
