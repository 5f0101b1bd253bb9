// The main window's "Generate Trigger waw" from the Tools menu, with the folder chooser
// answered as a user answers it.
#include "shell/gui/DebugPanel.h"
#include "shell/gui/UserLogWindow.h"
#include "shell/toolbars/FrameLayoutHandler.h"

#include "support/FolderChooserAnswer.h"
#include "support/SampleK5Window.h"

#include <wx/dir.h>
#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>

#include <algorithm>

namespace
{
// Picks the folder given (cancels when none) and keeps every message box it answers; the
// ECU's name, asked on its first connection, is not one of the command's boxes.
class TriggerFolderAnswers : public NameTheEcuHook
{
public:
    wxString folder;
    std::vector<wxString> chooserTitles;
    std::vector<wxString> boxes;

protected:
    int answer(wxDialog* dialog) override
    {
        if (auto* chooser = dynamic_cast<wxDirDialog*>(dialog))
        {
            chooserTitles.push_back(chooser->GetMessage());
            return answerFolderChooser(chooser, folder);
        }
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
            boxes.push_back(box->GetMessage());
        else
            boxes.push_back(dialog->GetTitle());
        return wxID_OK;
    }
};

class MainFrameGenTriggerTest : public SampleK5Window
{
protected:
    ~MainFrameGenTriggerTest() override { closeWindows(); }

    void generate()
    {
        const int item = menuItem("&Tools", "Generate Trigger waw");
        ASSERT_NE(item, wxNOT_FOUND) << WindowLookup::menuTitles(frame.get());
        command(item);
        EventPump::forMs(20);
    }
    wxString userLog() const
    {
        auto* pane = dynamic_cast<DebugPanel*>(frame->getFrameLayoutHandler()->getLogPane());
        return pane && pane->getLogWindow() ? pane->getLogWindow()->ToText() : wxString();
    }
    wxString folder(const wxString& name, const std::string& description)
    {
        const wxString dir = writable.file(name);
        wxMkdir(dir);
        if (!description.empty())
            TempDir::writeText(dir + "/trigger.ini", description);
        return dir;
    }
    static std::vector<wxString> filesIn(const wxString& path)
    {
        std::vector<wxString> names;
        wxDir dir(path);
        wxString name;
        for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name))
            names.push_back(name);
        std::sort(names.begin(), names.end());
        return names;
    }

    TriggerFolderAnswers answers;
};
}

TEST_F(MainFrameGenTriggerTest, TheChosenFoldersDescriptionBecomesAWavFileBesideIt)
{
    // As a user finds the window: its connection's questions come before the command, not
    // between the command and what it tells.
    ASSERT_TRUE(startedOnline());
    answers.folder = folder("wheel", "signalgen m582 180-1740 2 15-30 100-1000 1000-900\n");
    generate();
    EXPECT_EQ(answers.chooserTitles, std::vector<wxString>{"Select trigger directory"});
    EXPECT_TRUE(answers.boxes.empty()) << answers.boxes.front();
    EXPECT_EQ(filesIn(answers.folder),
              (std::vector<wxString>{"m582_180-1740_2_15-30_100-1000_1000-900.wav", "trigger.ini"}));
    EXPECT_EQ(TempDir::readText(answers.folder + "/m582_180-1740_2_15-30_100-1000_1000-900.wav").size(),
              44u + 4u * 2u * 44100u);
    EXPECT_TRUE(userLog().Contains("Generating wav file... it may take a while.")) << userLog();
}

TEST_F(MainFrameGenTriggerTest, WhatCannotBeGeneratedIsToldAndLeavesNoFile)
{
    // As a user finds the window: its connection's questions come before the command, not
    // between the command and what it tells.
    ASSERT_TRUE(startedOnline());
    const struct
    {
        const char* name;
        std::string description;
        const char* shown;
    } rows[] = {
        {"empty", "", "There is no trigger.ini in"},
        {"short", "signalgen m582 1000 60\n", "NOT enough parameters: 4 (min:7)"},
        {"type", "signalgen m582/../../x 1000 1 15 1000 1000\n", "bad type: m582/../../x"},
        {"list", "signalgen m582 1000 1 15 loud 1000\n", "bad RPM: loud"},
    };
    for (const auto& row : rows)
    {
        answers.boxes.clear();
        answers.folder = folder(row.name, row.description);
        generate();
        ASSERT_EQ(answers.boxes.size(), 1u) << row.name;
        EXPECT_TRUE(answers.boxes[0].Contains(row.shown)) << row.name << ": " << answers.boxes[0];
        EXPECT_EQ(filesIn(answers.folder).size(), row.description.empty() ? 0u : 1u) << row.name;
    }

    answers.boxes.clear();
    answers.folder.clear();
    generate();
    EXPECT_TRUE(answers.boxes.empty()) << "cancelling the chooser does nothing more";
    EXPECT_EQ(answers.chooserTitles.size(), 5u);
}
