/*
 * Runs the menu commands that open the descriptor and profile editors on a live main frame, and
 * checks which windows appear. Each test first reads the menu item's label and help, then issues
 * the command and looks for the result among the toolkit's top-level windows. The flag editor
 * depends on state: its command is tried on an empty flag store first, then again after the
 * shipped flags are loaded, so the order of those steps matters.
 */
#include "application/mainwindow/MainFrame.h"

#include "formats/description/MTConfigData.h"
#include "tools/gaugedesign/MVG_ProfilesEditor.h"
#include "tools/gaugedesign/NewGaugeDescriptorDialog.h"
#include "tools/gaugedesign/QuorFlagDescEditor.h"
#include "toolkit/gaugestores/QuorFlagDescManager.h"
#include "shell/gui/WorkingDirDb.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "viewers/widgets/GaugeDescManager.h"

#include "support/EventPump.h"
#include "support/MainFrameClosing.h"
#include "support/ModalRecorder.h"
#include "support/PlainMainFrameTest.h"
#include "support/SettingsDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/menu.h>

#include <vector>

namespace
{
class MainFrameDescriptorEditorsTest : public PlainMainFrameTest
{
protected:
    // Filters the toolkit's global window list by dynamic type, so classes derived from Window
    // match too. Hidden windows and those already marked for deletion are skipped. The result is a
    // snapshot of pointers it does not own.
    template <class Window>
    std::vector<Window*> shown() const
    {
        std::vector<Window*> windows;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* found = dynamic_cast<Window*>(window))
                if (!found->IsBeingDeleted() && found->IsShown())
                    windows.push_back(found);
        return windows;
    }

};
} // namespace

TEST_F(MainFrameDescriptorEditorsTest, TheEditorsMenuOpensTheFlagEditorAndTheDescriptorDialog)
{
    const struct
    {
        const int* id;
        const char* label;
        const char* help;
    } entries[] = {{&MF_FLAGS_DESCRIPTOR_EDITOR, "&Quor Flags descriptor editor", "Quor Flags descriptor editor"},
                   {&MF_NEW_SYMBOL_DESCRIPTOR, "&Add new symbol descriptor", "Add new symbol descriptor"}};
    for (const auto& entry : entries)
    {
        wxMenuItem* item = frame->GetMenuBar()->FindItem(*entry.id);
        ASSERT_NE(item, nullptr) << entry.label;
        // GetItemLabel keeps the mnemonic's ampersand, so the expected label carries it while the
        // help text does not.
        EXPECT_EQ(item->GetItemLabel(), entry.label);
        EXPECT_EQ(item->GetHelp(), entry.help);
    }
    GaugeDescManager* descriptors = GaugeDescManager::getInstance();
    ASSERT_NE(descriptors, nullptr);

    // Before a description is loaded the flag store is empty: the editor says so, unshown.
    {
        // The recorder lives only in this block, so it is gone before the editors open below.
        ModalRecorder boxes;
        command(MF_FLAGS_DESCRIPTOR_EDITOR);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, "QuorFlag descriptor editor warning");
        // A hidden editor would be skipped by shown() as well, so this proves only that none is
        // visible.
        EXPECT_TRUE(shown<QuorFlagDescEditor>().empty());
        EXPECT_EQ(frame->getLastCommandHandler(), "OnFlagsDescriptorEditor");
    }

    // With the shipped flags, each choice opens an editor of its own on the manager's store.
    const wxString flags = SettingsDir::configDir() + "QuorFlags.s3db";
    // The flags are loaded from a copy in the settings directory, which leaves the shipped file
    // out of the test.
    ASSERT_TRUE(wxCopyFile(wxString(TestPaths::programDir()) + "/config/QuorFlags.s3db", flags));
    ASSERT_TRUE(descriptors->getFlagDescManager()->LoadDescriptorFromFile(flags));
    command(MF_FLAGS_DESCRIPTOR_EDITOR);
    command(MF_FLAGS_DESCRIPTOR_EDITOR);
    const std::vector<QuorFlagDescEditor*> editors = shown<QuorFlagDescEditor>();
    // Two commands must give two windows; reusing the first would leave one. The assertion also
    // guards the indexing below.
    ASSERT_EQ(editors.size(), 2u);
    EXPECT_EQ(editors[0]->GetParent(), frame);
    // The second argument makes the search case-sensitive.
    EXPECT_NE(editors[0]->getFlagList()->FindString("isRunning", true), wxNOT_FOUND);

    command(MF_NEW_SYMBOL_DESCRIPTOR);
    const std::vector<NewGaugeDescriptorDialog*> dialogs = shown<NewGaugeDescriptorDialog>();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->GetParent(), frame);
    EXPECT_EQ(dialogs[0]->GetTitle(), "Create symbol descriptor");
    EXPECT_EQ(frame->getLastCommandHandler(), "OnNewSymbolDescriptor");
    EXPECT_TRUE(MainFrame::hasHandlerBody("OnFlagsDescriptorEditor"));
    EXPECT_TRUE(MainFrame::hasHandlerBody("OnNewSymbolDescriptor"));
}

TEST_F(MainFrameDescriptorEditorsTest, TheMultiGraphProfilesCommandOpensAProfilesEditorEachTime)
{
    wxMenuItem* item = frame->GetMenuBar()->FindItem(MF_MULTI_GRAPH_PROFILES);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemLabel(), "&Multi Graph profiles");
    EXPECT_EQ(item->GetHelp(), "Multi Graph profiles");
    EXPECT_TRUE(MainFrame::hasHandlerBody("OnMultiGraphProfiles"));

    ModalRecorder boxes;
    command(MF_MULTI_GRAPH_PROFILES);
    command(MF_MULTI_GRAPH_PROFILES);
    // Lets pending events run before the windows are counted.
    EventPump::forMs(20);
    const std::vector<MVG_ProfilesEditor*> editors = shown<MVG_ProfilesEditor>();
    ASSERT_EQ(editors.size(), 2u);
    EXPECT_EQ(editors[0]->GetParent(), frame);
    EXPECT_EQ(editors[0]->GetTitle(), "Multi Graph descriptor and theme profiles editor");
    EXPECT_EQ(frame->getLastCommandHandler(), "OnMultiGraphProfiles");
    // The recorder spans both commands and the wait, so a box raised at any of these points fails
    // the test.
    EXPECT_TRUE(boxes.shown.empty());
}
