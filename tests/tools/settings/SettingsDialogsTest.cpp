/*
 * Builds the torque settings frame and the project chooser frame and checks what they list, that
 * they start hidden and how they react to a resize or a choice. The torque test writes a settings
 * file, registers the file objects anew and only then makes the frame, which reads its rows from
 * it. The fixture clears away remaining windows after each test.
 */
#include "tools/settings/ConfigEditPanel.h"
#include "tools/settings/SessionSelectFrame.h"
#include "tools/settings/SessionSelectPanel.h"
#include "tools/settings/TorqueConfigFrame.h"

#include "support/EventPump.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>

#include <string>
#include <vector>

namespace
{
class SettingsDialogsTest : public ::testing::Test
{
protected:
    // Walks over a copy, because destroying a window can change the global list during the loop.
    // Windows already waiting for deletion are skipped, so none is queued twice.
    ~SettingsDialogsTest() override
    {
        for (wxWindow* w : std::vector<wxWindow*>(wxTopLevelWindows.begin(), wxTopLevelWindows.end()))
            if (!wxPendingDelete.Member(w))
                w->Destroy();
        // Gives the queued deletions time to run while the settings directory still exists; as a
        // member it goes after this body.
        EventPump::forMs(20);
    }
    static std::vector<wxString> rowNames(ConfigEditPanel* panel)
    {
        std::vector<wxString> out;
        for (size_t row = 0; row < panel->getRowCount(); ++row)
            out.push_back(panel->getName(row));
        return out;
    }

    SettingsDir dir;
};
}

TEST_F(SettingsDialogsTest, TheTorqueFrameShowsTheEntriesOfItsGroupsAndKeepsItsSize)
{
    struct Row
    {
        // The drivetrain group lies inside the torque group, yet its entry c must appear in its
        // own panel and not among a and b. Without these groups both lists are empty.
        std::string file;
        std::vector<wxString> torque;
        std::vector<wxString> drivetrain;
    };
    const Row rows[] = {
        {"[defaultTorqueConfig]\na=1\nb=2\n[defaultTorqueConfig/drivetrain]\nc=3\n", {"a", "b"}, {"c"}},
        {"[other]\nx=1\n", {}, {}},
    };
    for (const Row& row : rows)
    {
        // A fresh file object reads what is written now.
        SettingsDir::writeFile(0, row.file + "[sessions/P1/torqueConfig]\na=5\n[sessions/P2]\nk=1\n");
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        auto* frame = new TorqueConfigFrame(nullptr, wxID_ANY, "Torque", SettingsDir::settings());
        EXPECT_FALSE(frame->IsShown());
        EXPECT_EQ(rowNames(frame->getTorquePanel()), row.torque);
        EXPECT_EQ(rowNames(frame->getDrivetrainPanel()), row.drivetrain);
        // The projects to choose from are the groups below "/sessions".
        EXPECT_EQ(frame->getSessionPanel()->getCombo()->GetCount(), 2u);
        const wxSize first = frame->GetSize();
        frame->Show();
        // Far smaller than the frame needs, so the size checks show that its minimum holds.
        frame->SetSize(wxSize(40, 30));
        EventPump::forMs(20);
        EXPECT_GE(frame->GetSize().x, first.x);
        EXPECT_GE(frame->GetSize().y, first.y);
        frame->Destroy();
        EventPump::forMs(20);
    }
}

TEST_F(SettingsDialogsTest, TheProjectChooserFrameIsMadeHiddenAndIgnoresAChoice)
{
    auto* sessions = new SessionSelectFrame(nullptr, wxID_ANY, "Project");
    EXPECT_FALSE(sessions->IsShown());
    wxComboBox* combo = sessions->getSessionPanel()->getCombo();
    combo->Append("P1");
    combo->SetStringSelection("P1");
    const wxString title = sessions->GetTitle();
    // Selecting by code sends no event in wxWidgets, so the user's choice is imitated by hand.
    wxCommandEvent chosen(wxEVT_COMBOBOX, combo->GetId());
    chosen.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(sessions->GetTitle(), title);
    EXPECT_FALSE(sessions->IsShown());
    // Deleted at once, so the fixture finds no frame left to destroy.
    delete sessions;
}
