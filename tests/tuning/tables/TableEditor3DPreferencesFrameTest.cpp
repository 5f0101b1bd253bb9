/*
 * Takes the preferences frame of the 3D table editor through a full round: settings text on disk,
 * the boxes that show it, and the text that Save writes back. A test calls store() to lay down a
 * settings tree, then open() to get the frame over the shown parent, changes or reads its boxes
 * and ends with save() or a plain close. store() has to come before open(), because the frame
 * shows what that tree holds. Results are judged from the file's text, so the spelling of a value
 * counts as well as its meaning.
 */
#include "tuning/tables/TableEditor3D.h"
#include "tuning/tables/TableEditor3DPreferencesFrame.h"

#include "toolkit/hotkeymanager/wxHotKeyManager.h"

#include "support/EventPump.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <memory>
#include <sstream>
#include <string>

namespace
{
// Makes the option fields a view holds readable, so that a test can tell what a view took when it
// was built from what the file says now.
class PrefsView : public TableEditor3D
{
public:
    explicit PrefsView(wxWindow* parent)
        : TableEditor3D(parent, nullptr, nullptr, -1, "prefs", wxID_ANY, wxDefaultPosition, wxSize(300, 200))
    {
    }
    int mode() const { return m_cursorMovingMode; }
    int fontSize() const { return m_labelFontSize; }
};

// The program settings file of a fresh tree, a shown parent frame, and the preferences frame
// over it.
class TableEditor3DPreferencesFrameTest : public ::testing::Test
{
protected:
    TableEditor3DPreferencesFrameTest()
    {
        parent = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(10, 10), wxSize(400, 300));
        parent->Show();
    }
    ~TableEditor3DPreferencesFrameTest() override
    {
        // wxWidgets deletes a top-level window later, from the event loop, so the loop runs here
        // before the next test starts. The parent takes its child views and frames with it. dir is
        // a member and goes after this body, which keeps the settings tree in place until then.
        parent->Destroy();
        EventPump::forMs(20);
        wxHotKeyManager::clearProfiles();
    }

    // The stored group, as the settings file holds it before the first read.
    void store(const std::string& group)
    {
        // The new tree is built before the one dir already holds is released. A test that stores
        // more than once therefore resets dir first, as the loop over the rows does.
        dir = std::make_unique<SettingsDir>();
        if (!group.empty())
            SettingsDir::writeFile(0, "[table_editor_3d]\n" + group);
    }
    TableEditor3DPreferencesFrame* open()
    {
        TableEditor3DPreferencesFrame::open(parent);
        EventPump::forMs(20);
        // Searching under the parent keeps windows elsewhere out of the result. The cast gives
        // null when nothing fits, which the callers assert on.
        return dynamic_cast<TableEditor3DPreferencesFrame*>(
            wxWindow::FindWindowByName(TableEditor3DPreferencesFrame::kTitle, parent));
    }
    static void save(TableEditor3DPreferencesFrame* frame)
    {
        // ProcessEvent runs the handlers before it returns, so the file can be read straight after
        // save() without pumping events.
        wxCommandEvent click(wxEVT_BUTTON, wxID_SAVE);
        click.SetEventObject(frame->FindWindow(wxID_SAVE));
        frame->FindWindow(wxID_SAVE)->GetEventHandler()->ProcessEvent(click);
    }
    // The four keys with their values as the file on disk holds them, in file order.
    static std::vector<std::string> savedKeys()
    {
        std::vector<std::string> lines;
        const std::string text = SettingsDir::fileText(0);
        const size_t group = text.find("[table_editor_3d]\n");
        if (group == std::string::npos)
            return lines;
        // The header and its newline are 18 characters, so reading starts at the first key. Since
        // the newline is part of the search text, a subgroup such as [table_editor_3d/Fuel]
        // doesn't match.
        std::istringstream in(text.substr(group + 18));
        // The group ends at a blank line or at the next header. The empty test has to stand before
        // front(), which is undefined on an empty string.
        for (std::string line; std::getline(in, line) && !line.empty() && line.front() != '[';)
            lines.push_back(line);
        return lines;
    }

    std::unique_ptr<SettingsDir> dir;
    wxFrame* parent = nullptr;
};
}

TEST_F(TableEditor3DPreferencesFrameTest, StoredValuesShowAndSaveBackAsStored)
{
    struct Row
    {
        const char* why;
        std::string group;
        int mode;
        // The alignments are compared by title and the size by its text, while saved holds raw
        // file lines. The two may differ: a stored 030 shows as 30 and is still saved as 030.
        const char* selected;
        const char* marked;
        const char* size;
        std::vector<std::string> saved;
    };
    const Row rows[] = {
        {"no group", "", 0, "Top-Left", "Top-Left", "14",
         {"cursorMovingMode=RELATIVE", "selectedLabelAlign=TOP_LEFT", "markedLabelAlign=TOP_LEFT", "labelFontSize=14"}},
        {"letter case and display names",
         "cursorMovingMode=absolute\nselectedLabelAlign=bottom_RIGHT\nmarkedLabelAlign=Bottom-Right\nlabelFontSize=9\n",
         1, "Bottom-Right", "Bottom-Right", "9",
         // Saved unchanged, each entry stays in the user's own spelling.
         {"cursorMovingMode=absolute", "selectedLabelAlign=bottom_RIGHT", "markedLabelAlign=Bottom-Right",
          "labelFontSize=9"}},
        // A display name in another case is no name; a size outside the list is the user's own.
        // What reads as no choice acts as the first one, as shown, and stays as written.
        {"unknown texts, own size",
         "cursorMovingMode=sideways\nselectedLabelAlign=bottom-right\nmarkedLabelAlign=TOP_right\nlabelFontSize=030\n",
         0, "Top-Left", "Top-Right", "30",
         {"cursorMovingMode=sideways", "selectedLabelAlign=bottom-right", "markedLabelAlign=TOP_right",
          "labelFontSize=030"}},
    };
    for (const Row& row : rows)
    {
        store(row.group);
        TableEditor3DPreferencesFrame* frame = open();
        ASSERT_NE(frame, nullptr) << row.why;
        EXPECT_TRUE(frame->IsShown()) << row.why;
        EXPECT_EQ(frame->getCursorModeBox()->GetSelection(), row.mode) << row.why;
        EXPECT_EQ(frame->getSelectedAlignBox()->GetStringSelection(), row.selected) << row.why;
        EXPECT_EQ(frame->getMarkedAlignBox()->GetStringSelection(), row.marked) << row.why;
        EXPECT_EQ(frame->getFontSizeBox()->GetValue(), row.size) << row.why;
        save(frame);
        EXPECT_EQ(savedKeys(), row.saved) << row.why;
        // The old frame has to be gone before the next row, because open() returns a frame that
        // still exists and it would show this row's values.
        frame->Destroy();
        EventPump::forMs(20);
        dir.reset();
    }
}

TEST_F(TableEditor3DPreferencesFrameTest, ClosingWithoutSaveStoresNothingAndASecondOpenFocusesTheFirst)
{
    store("labelFontSize=12\n");
    const std::string before = SettingsDir::fileText(0);
    TableEditor3DPreferencesFrame* frame = open();
    ASSERT_NE(frame, nullptr);
    // This choice is left unsaved on purpose: if closing stored it, the file would no longer match
    // the text taken before.
    frame->getFontSizeBox()->SetStringSelection("20");
    EXPECT_EQ(open(), frame);
    int frames = 0;
    // The pointer comparison alone would miss a second frame that the lookup didn't find first, so
    // the parent's children are counted too.
    for (wxWindow* child : parent->GetChildren())
        frames += dynamic_cast<TableEditor3DPreferencesFrame*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(frames, 1);
    frame->Close(true);
    EventPump::forMs(20);
    EXPECT_EQ(SettingsDir::fileText(0), before);
}

TEST_F(TableEditor3DPreferencesFrameTest, AnOpenViewKeepsItsValuesAndALaterOneReadsTheSavedOnes)
{
    store("cursorMovingMode=RELATIVE\nlabelFontSize=12\n");
    // Built before the save, this view has taken RELATIVE and 12 from the file. Both views belong
    // to the parent and are deleted with it.
    auto* before = new PrefsView(parent);
    TableEditor3DPreferencesFrame* frame = open();
    ASSERT_NE(frame, nullptr);
    frame->getCursorModeBox()->SetSelection(1);
    frame->getFontSizeBox()->SetStringSelection("18");
    save(frame);
    auto* after = new PrefsView(parent);
    EXPECT_EQ(before->mode(), int(RELATIVE));
    EXPECT_EQ(before->fontSize(), 12);
    EXPECT_EQ(after->mode(), int(ABSOLUTE));
    EXPECT_EQ(after->fontSize(), 18);
}

// Shown on the screen, the frame holds its whole content and each box is at least as wide as
// its title, the font size's box too, whose list alone is narrower than "Label Font Size".
TEST_F(TableEditor3DPreferencesFrameTest, TheFrameHoldsItsContentAndEveryBoxItsWholeTitle)
{
    store("");
    TableEditor3DPreferencesFrame* frame = open();
    ASSERT_NE(frame, nullptr);
    EventPump::forMs(200);
    const wxRect screen = wxDisplay(0u).GetClientArea();
    EXPECT_TRUE(screen.Contains(frame->GetScreenRect()));
    // The combo box sits inside its titled box, so the panel is two parents up.
    wxWindow* panel = frame->getFontSizeBox()->GetParent()->GetParent();
    ASSERT_NE(panel->GetSizer(), nullptr);
    // The sizer's minimum is what the content needs. A client area smaller than that in either
    // direction would cut something off.
    const wxSize need = panel->GetSizer()->GetMinSize();
    EXPECT_LE(need.x, frame->GetClientSize().x);
    EXPECT_LE(need.y, frame->GetClientSize().y);
    int boxes = 0;
    // On a platform where a radio box is itself a kind of static box, the single condition still
    // counts it once.
    for (wxWindow* child : panel->GetChildren())
        if (dynamic_cast<wxStaticBox*>(child) != nullptr || dynamic_cast<wxRadioBox*>(child) != nullptr)
        {
            wxWindow* box = child;
            ++boxes;
            const int title = box->GetTextExtent(box->GetLabel()).x;
            EXPECT_GE(box->GetSize().x, title) << box->GetLabel();
            const wxRect r = box->GetRect();
            EXPECT_LE(r.GetRight(), panel->GetClientSize().x) << box->GetLabel();
        }
    // Three radio boxes for cursor mode, selected label and marked label, and the font size's box.
    EXPECT_EQ(boxes, 4);
    frame->Destroy();
}
