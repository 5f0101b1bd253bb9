// The question of a changed configuration, asked when the simulated K5 comes back after a
// configuration download it left unanswered while a value typed into a dialog was not
// burned: every answer, whichever way it is given, leaves the link live and each ECU command
// of the menus one that can be chosen, and chosen it runs.
#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "toolkit/bitmapcanvas/bcStatusBar.h"
#include "tools/configtransfer/DifferentConfigDialog.h"
#include "tuning/curves/CurveEditor.h"
#include "tuning/curves/STArrayViewerTextCtrl.h"
#include "application/mainwindow/MainFrameCommands.h"

#include "ecusim/ConfigTextPersona.h"
#include "ecusim/SampleEcuTools.h"
#include "support/DialogTestSupport.h"
#include "support/FolderChooserAnswer.h"
#include "support/MenuClicks.h"
#include "support/SampleK5Window.h"
#include "support/XWindowOf.h"
#include "support/XWindows.h"

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/uiaction.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Boxes are recorded and answered OK, the folder chooser takes the test's folder; the
// changed-configuration question is left to the test, which answers it on the screen.
class QuestionDialogs : public NameTheEcuHook
{
public:
    std::vector<wxString> boxes;
    wxString folder;

protected:
    int answer(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
        {
            boxes.push_back(box->GetMessage());
            return wxID_OK;
        }
        if (auto* chooser = dynamic_cast<wxDirDialog*>(dialog))
            return answerFolderChooser(chooser, folder);
        return wxID_NONE;
    }
    int Enter(wxDialog* dialog) override
    {
        return dynamic_cast<DifferentConfigDialog*>(dialog) ? wxID_NONE : NameTheEcuHook::Enter(dialog);
    }
};

enum class Road
{
    CANCEL,
    CLOSE_BOX,
    ESCAPE,
    DROP_AND_OK,
    WRITE_AND_OK
};

struct RoadCase
{
    const char* what;
    Road road;
    // The typed value still waits for a burn afterwards.
    bool changesKept;
};

void PrintTo(const RoadCase& c, std::ostream* os)
{
    *os << c.what;
}

struct EcuCommand
{
    const int* id;
    const char* label;
};

const EcuCommand kEcuCommands[] = {
    {&MF_CONFIG_UPLOAD, "Config upload"},
    {&MF_CONFIG_VERIFY, "Config verify"},
    {&MF_CONFIG_DOWNLOAD, "Config Download"},
    {&MF_CONFIG_DOWNLOAD_TO, "Config Download To"},
    {&MF_TPS_CALIBRATION_WIZARD, "TPS Calibration Wizard"},
    {&MF_WBO2_CALIBRATION_NEW, "WBO2 Calibration (new)"},
};

wxPoint middleOf(wxWindow* window)
{
    const wxRect rect = window->GetScreenRect();
    return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

void clickOn(wxWindow* window)
{
    wxUIActionSimulator mouse;
    mouse.MouseMove(middleOf(window));
    EventPump::forMs(50);
    mouse.MouseClick();
    EventPump::forMs(100);
}

class MainFrameChangedConfigQuestionTest : public SampleK5Window, public ::testing::WithParamInterface<RoadCase>
{
protected:
    MainFrameChangedConfigQuestionTest() : tools(ecu, firmware, persona ? &persona->megatune() : nullptr)
    {
        // The download's request goes unanswered while the ECU is silent; then it answers
        // with the text of its pages as they are.
        const MegatunePersona* pages = persona ? &persona->megatune() : nullptr;
        auto silent = m_silent;
        ConfigTextPersona::install(
            ecu,
            [this, pages, silent] {
                if (*silent || pages == nullptr)
                    return std::string();
                SampleFirmwareEcu::Pages now;
                for (const auto& page : firmware.defaultPages())
                    now[page.first] = pages->pageImage(page.first);
                return firmware.settingsText(now);
            },
            [] { return std::string(); });
    }
    ~MainFrameChangedConfigQuestionTest() override { closeWindows(); }

    void silenceDownloads(bool on) { *m_silent = on; }

    // A curve value of a dialog typed and entered as a user does: sent to the ECU, not burned.
    void typeAValueIntoADialog()
    {
        ASSERT_EQ(MenuClicks::choose(frame.get(), {"Tuning", "Warm-up enrichment"}), "");
        wxTopLevelWindow* dialog = nullptr;
        ASSERT_TRUE(EventPump::until([&] { return (dialog = windowTitled("Warm-up enrichment")) != nullptr; }, 10000))
            << WindowLookup::windowTitles();
        auto* editor = WindowLookup::childOf<CurveEditor>(dialog);
        ASSERT_NE(editor, nullptr);
        ASSERT_FALSE(editor->getYFields().empty());
        STArrayViewerTextCtrl* field = editor->getYFields()[0];
        const Symbol* values = MTConfigData::getGlobal()->getSymbol("w");
        ASSERT_NE(values, nullptr);
        const double before = double(data()->getEcuValue(*values, 0, field->getColumn()));
        const double typed = before < 200 ? before + 7 : before - 7;
        dialog->Raise();
        ASSERT_TRUE(CanvasProbes::focusFrame(dialog));
        field->SetFocus();
        ASSERT_TRUE(EventPump::until([&] { return field->HasFocus(); }, 2000)) << "the field took no focus";
        field->SelectAll();
        wxUIActionSimulator keys;
        keys.Text(wxString::Format("%.0f", typed).utf8_str());
        keys.Char(WXK_RETURN);
        ASSERT_TRUE(EventPump::until(
            [&] { return double(data()->getEcuValue(*values, 0, field->getColumn())) == typed; }, 5000))
            << "the value was not sent";
        ASSERT_TRUE(data()->hasPendingChanges()) << "sent, not burned";
        dialog->Close();
        EventPump::until([&] { return windowTitled("Warm-up enrichment") == nullptr; }, 5000);
    }

    // The answer given on the screen, from inside the question's modal loop.
    static void answer(DifferentConfigDialog* dialog, Road road)
    {
        EventPump::until([&] { return dialog->IsShownOnScreen(); }, 5000);
        EventPump::forMs(300);
        switch (road)
        {
        case Road::CANCEL: clickOn(dialog->FindWindow(wxID_CANCEL)); break;
        case Road::CLOSE_BOX: XWindows::requestClose(xWindowOf(dialog)); break;
        case Road::ESCAPE:
        {
            CanvasProbes::focusFrame(dialog);
            wxUIActionSimulator keys;
            keys.Char(WXK_ESCAPE);
            break;
        }
        case Road::DROP_AND_OK:
            clickOn(dialog->FindWindow(DifferentConfigDialog::ID_DROP));
            clickOn(dialog->FindWindow(wxID_OK));
            break;
        case Road::WRITE_AND_OK:
            clickOn(dialog->FindWindow(DifferentConfigDialog::ID_WRITE));
            clickOn(dialog->FindWindow(wxID_OK));
            break;
        }
    }

    std::string greyedCommands() const
    {
        std::string greyed;
        for (const EcuCommand& c : kEcuCommands)
            if (!MenuClicks::rowEnabled(frame.get(), *c.id))
                greyed += std::string(" \"") + c.label + "\"";
        return greyed;
    }
    wxString statusText() const { return frame->getQuorStatusBar()->GetStatusText(2); }

    QuestionDialogs dialogs;
    SampleEcuTools tools;
    std::shared_ptr<std::atomic<bool>> m_silent = std::make_shared<std::atomic<bool>>(false);
};
} // namespace

TEST_P(MainFrameChangedConfigQuestionTest, EveryEcuCommandCanBeChosenOnceTheLinkIsBackWhateverTheAnswer)
{
    const RoadCase& c = GetParam();
    ASSERT_TRUE(startedOnline());
    EventPump::forMs(300);
    ASSERT_EQ(greyedCommands(), "") << "before anything was asked";
    typeAValueIntoADialog();
    if (HasFatalFailure())
        return;

    // Tools > Firmware > Config Download To, into a folder of the test's; the ECU does not
    // answer, the download fails and the link comes back with the question.
    TempDir chosen;
    dialogs.folder = chosen.path();
    silenceDownloads(true);
    int asked = 0;
    DialogTestSupport::WhenModal<DifferentConfigDialog> question([&](DifferentConfigDialog* d) {
        ++asked;
        silenceDownloads(false);
        answer(d, c.road);
    });
    ASSERT_EQ(MenuClicks::choose(frame.get(), {"Tools", "Firmware", "Config Download To"}), "");
    ASSERT_TRUE(EventPump::until([&] { return asked > 0; }, 60000)) << "no question; boxes: " << dialogs.boxes.size();
    EXPECT_TRUE(EventPump::until(
        [&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (dynamic_cast<DifferentConfigDialog*>(w) && !w->IsBeingDeleted())
                    return false;
            return true;
        },
        5000))
        << "the question stayed open";
    EXPECT_EQ(dialogs.boxes, std::vector<wxString>{"Config download failed!"});

    // Within a few seconds the link is live and so is every command that needs it.
    EXPECT_TRUE(EventPump::until([&] { return online() && greyedCommands().empty(); }, 5000))
        << "online " << online() << ", status \"" << statusText() << "\", greyed:" << greyedCommands();
    EXPECT_TRUE(statusText().StartsWith(" Online: ")) << statusText();
    EXPECT_TRUE(liveFramesResume());
    EXPECT_EQ(data()->hasPendingChanges(), c.changesKept);

    // And chosen from its menu, one of them runs: the download completes into the ECU folder.
    dialogs.boxes.clear();
    ASSERT_EQ(MenuClicks::choose(frame.get(), {"Tools", "Firmware", "Config Download"}), "");
    const bool ran = EventPump::until([&] { return !dialogs.boxes.empty(); }, 30000);
    if (!ran)
        MenuClicks::closeOpenMenus();
    ASSERT_TRUE(ran) << "Config Download did nothing";
    EXPECT_TRUE(dialogs.boxes[0].StartsWith("Config download completed successfully!\n")) << dialogs.boxes[0];
    EXPECT_TRUE(liveFramesResume());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

INSTANTIATE_TEST_SUITE_P(Roads, MainFrameChangedConfigQuestionTest,
                         ::testing::Values(RoadCase{"Cancel", Road::CANCEL, true},
                                           RoadCase{"CloseBox", Road::CLOSE_BOX, true},
                                           RoadCase{"Escape", Road::ESCAPE, true},
                                           RoadCase{"DropChangesAndOk", Road::DROP_AND_OK, false},
                                           RoadCase{"WriteChangesAndOk", Road::WRITE_AND_OK, false}),
                         [](const ::testing::TestParamInfo<RoadCase>& info) { return std::string(info.param.what); });
