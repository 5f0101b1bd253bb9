/*
 * Checks the windows shown while a configuration is saved: one progress window, then a closing
 * message box. The first tests call the dialogs object directly, while the last hands it to an
 * EEpromConfigLoader, which reports to it as the event loop turns. Open progress windows are
 * looked up in wxTopLevelWindows and not only through the object, so a window it has lost track of
 * is still noticed. Message boxes are modal, so an Answerer has to exist before one opens.
 */
#include "tools/configtransfer/EepromCfgSaverDialogs.h"

#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "foundation/common/DirHelper.h"
#include "formats/filereaders/EEpromConfigLoader.h"

#include "support/CanvasDialogSupport.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dir.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The message boxes draw with the program's theme.
::testing::Environment* const kTheme = ::testing::AddGlobalTestEnvironment(new CanvasDialogSupport::DefaultTheme);

// Destroying a top-level window only puts it on wxPendingDelete until the event loop cleans up.
// Such windows are skipped here, or a dismissed dialog would still count as open.
std::vector<bcProgressDialog*> progressWindows()
{
    std::vector<bcProgressDialog*> found;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<bcProgressDialog*>(w))
            if (!wxPendingDelete.Member(d))
                found.push_back(d);
    return found;
}

struct ShownBox
{
    wxString title;
    std::vector<wxString> texts;
    std::vector<wxString> buttons;
};

// Records the open message box once it is up and answers it with its first button.
class Answerer : public DialogTestSupport::WhenModal<bcMessageDialog>
{
public:
    // The callback works on an open box, so title, texts and labels are copied into ShownBox
    // before the button is pressed; after that the box may be gone.
    Answerer()
        : WhenModal([this](bcMessageDialog* box) {
              ShownBox shown{box->GetTitle(), CanvasDialogSupport::textsOf(box), {}};
              const std::vector<bcButton*> buttons = CanvasDialogSupport::buttonsOf(box);
              for (bcButton* button : buttons)
                  shown.buttons.push_back(button->getLabel());
              boxes.push_back(shown);
              // A box without buttons is recorded and left unanswered, since front() on an empty
              // vector is undefined.
              if (!buttons.empty())
                  CanvasDialogSupport::press(buttons.front());
          })
    {
    }
    std::vector<ShownBox> boxes;
};

bool has(const std::vector<wxString>& texts, const wxString& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}
}

TEST(EepromCfgSaverDialogsTest, ProgressDialogAppearsFollowsTheDownloadAndGoes)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Main");
    frame->Show();
    {
        // The inner scope destroys the dialogs object while the frame still exists, so the last
        // scan of windows also covers its destructor.
        EepromCfgSaverDialogs dialogs;
        dialogs.showProgress();
        const std::vector<bcProgressDialog*> shown = progressWindows();
        ASSERT_EQ(shown.size(), 1u);
        bcProgressDialog* dialog = shown.front();
        EXPECT_EQ(dialogs.getProgressDialog(), dialog);
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_EQ(dialog->GetTitle(), "Config download");
        EXPECT_EQ(dialog->getMessage(), "Config download in progress");
        EXPECT_EQ(dialog->getMaximum(), 100);
        EXPECT_EQ(dialog->getStyle(), 1030);
        EXPECT_EQ(dialog->GetWindowStyleFlag(), static_cast<long>(wxSTAY_ON_TOP));
        // The download keeps the rest of the program out of reach.
        EXPECT_FALSE(frame->IsEnabled());

        dialogs.updateProgress(40);
        EXPECT_EQ(dialog->getValue(), 40);
        EXPECT_EQ(dialog->getMessage(), "Config download in progress");
        dialogs.updateProgress(73);
        EXPECT_EQ(dialog->getValue(), 73);

        dialogs.endProgress();
        EXPECT_EQ(dialogs.getProgressDialog(), nullptr);
        EXPECT_TRUE(frame->IsEnabled());
        EXPECT_TRUE(progressWindows().empty());
        // There is no window any more at this point; a late progress value and a second end must
        // both do nothing.
        dialogs.updateProgress(80);
        dialogs.endProgress();
    }
    EventPump::forMs(50);
    EXPECT_TRUE(progressWindows().empty());
    frame->Destroy();
}

TEST(EepromCfgSaverDialogsTest, MessagesAreOkBoxesWithTheirTitles)
{
    const struct
    {
        const char* text;
        const char* title;
        bool error;
    } cases[] = {
        {"Config has NOT been saved.", "Error", true},
        {"Config has been saved. See log for details", "Information", false},
    };
    for (const auto& c : cases)
    {
        EepromCfgSaverDialogs dialogs;
        Answerer answerer;
        dialogs.showMessage(c.text, c.title, c.error);
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0].title, c.title);
        EXPECT_TRUE(has(answerer.boxes[0].texts, c.text));
        EXPECT_EQ(answerer.boxes[0].buttons, (std::vector<wxString>{"OK"}));
    }
}

TEST(EepromCfgSaverDialogsTest, DumpConversionShowsProgressThenTheSavedBox)
{
    TempDir root;
    wxUnsetEnv("QUORDIR_RW");
    DirHelper::init(root.path());
    // Header and map together place the setting: config starts at 0x00810000 and mode is its first
    // byte, so its value is the first byte of the dump.
    TempDir::writeText(root.file("config.h"), "struct cfg_t {\n  uint8_t mode;\n};\nstruct cfg_t config;\n");
    TempDir::writeText(root.file("firmware.map"), "                0x00810000                config\n");
    std::string dump;
    char field[16];
    for (int line = 0; line < 256; ++line)
    {
        snprintf(field, sizeof field, "%08x: ", line * 16);
        dump += field;
        for (int i = 0; i < 16; ++i)
            dump += line == 0 && i == 0 ? "07 " : "00 ";
        dump += "\r\n";
    }
    TempDir::writeText(root.file("eeprom.raweeprom"), dump);

    EepromCfgSaverDialogs dialogs;
    EEpromConfigLoader loader(root.file("eeprom.raweeprom"));
    loader.parseHeader(root.file("config.h"), "");
    loader.parseMap(root.file("firmware.map"));
    loader.start(true, &dialogs);
    ASSERT_EQ(progressWindows().size(), 1u);
    EXPECT_TRUE(progressWindows().front()->IsShown());

    // start has returned with the progress window up and the work still ahead, so the answerer is
    // in time for the box that comes from the event loop.
    Answerer answerer;
    EXPECT_TRUE(EventPump::until([&] { return dialogs.getProgressDialog() == nullptr; }));
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Information");
    EXPECT_TRUE(progressWindows().empty());

    wxArrayString files;
    // The test does not fix the output's name; it searches the directory and expects exactly one
    // file.
    wxDir::GetAllFiles(DirHelper::getDir(1), &files, "*.quorcfg2");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(TempDir::readText(files[0]).find("mode=07\r\n"), std::string::npos);
}
