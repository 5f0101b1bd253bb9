#include "ecuconnect/BootModeDialog.h"

#include "common/QuorContext.h"
#include "common/QuorContextHelper.h"
#include "common/QuorMessageHashClass.h"
#include "common/QuorMessageHashHelper.h"
#include "config/FirmwareInfo.h"

#include "support/DialogTestSupport.h"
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

    wxFrame* frame;
};

TEST_F(BootModeDialogTest, NamesTheDeviceAndWhyTheLoaderStays)
{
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
    // The program's registry and its shipped messages, as its start-up makes them.
    if (QuorContext::getInstance() == nullptr)
        QuorContext::createInstance();
    auto* catalogue = dynamic_cast<QuorMessageHashClass*>(QuorContextHelper::initObject("QuorMessageHashClass"));
    ASSERT_NE(catalogue, nullptr);
    ASSERT_TRUE(QuorMessageHashHelper::LoadMessages(
        *catalogue, wxString(TestPaths::programDir()) + "/config/QuorErrorMessages.xml"));
    BootModeDialog dialog(FirmwareInfo(), frame);
    EXPECT_TRUE(hasLabel(&dialog, "The ECU is in boot mode.\nIt answers only to the boot loader. Upload a firmware "
                                  "to bring it back to normal operation."))
        << ::testing::PrintToString(labels(&dialog));
    for (const wxString& label : labels(&dialog))
        EXPECT_EQ(label.find('<'), wxString::npos) << label;
}

TEST_F(BootModeDialogTest, StayLeaveAndTheCloseBoxGiveTheirResults)
{
    FirmwareInfo info;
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
