// The configuration-set dialog in a real window: boxes per kind, the registered rows, the
// controls of a line, OK only while the used files exist, browsing, adding and deleting lines
// with their group frames, and the files handed back.
#include "tools/projects/Unidlg2Test.h"

#include "foundation/common/DirHelper.h"
#include "tools/projectfiles/Project.h"

#include "tools/projectfiles/ProjectFixture.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/StderrToFile.h"
#include "support/TempDir.h"
#include "support/ToolkitComplaints.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
using WindowLookup::buttonLabelled;
using WindowLookup::press;

// The tests fill this by position, so the order of the fields is part of every brace list. A short
// row such as {"Main", "config", "a.txt"} leaves the rest at the defaults: active, not mandatory,
// in no group, a file rather than a directory.
struct ItemRow
{
    const char* name;
    const char* type;
    wxString value;
    bool active = true;
    bool mandatory = false;
    const char* group = "";
    bool isFile = true;
};

// The dialog works on raw pointers to the items in owned, and the tests read its effects back from
// those same objects. The items therefore have to outlive the window, which the destructor sees
// to.
class ConfigSetDialogTest : public ::testing::Test
{
protected:
    ConfigSetDialogTest()
    {
        // Only a.txt and b.txt exist in the tree. Rows naming missing.txt or gone.txt stand for
        // files that are not there, and the OK tests depend on that difference.
        TempDir::writeText(tree.file("a.txt"), "a");
        TempDir::writeText(tree.file("b.txt"), "b");
        wxFileName::Mkdir(tree.file("sub"), wxS_DIR_DEFAULT);
    }
    ~ConfigSetDialogTest() override
    {
        // Destroy on a top-level window only schedules the deletion, and the event loop carries it
        // out. Pumping here lets that happen in the destructor body, before the members, and with
        // them the items, are torn down.
        if (dialog)
            dialog->Destroy();
        EventPump::forMs(10);
    }

    // Base first, pointing at the tree; every other item hangs on it.
    void items(std::initializer_list<ItemRow> rows)
    {
        // The list is appended to, not replaced, so a test that calls this again clears owned
        // first. Base then sits at owned[0] and the rows follow in the order given, from owned[1]
        // on, which is how several tests address them.
        auto base = std::make_unique<FirmwareConfigItem>();
        base->name = "Base";
        base->type = "base";
        base->value = tree.path();
        base->isFile = false;
        base->mandatory = base->active = base->validate = true;
        // Taken before the move: the pointer stays good afterwards because the list takes over the
        // same heap object.
        baseItem = base.get();
        owned.push_back(std::move(base));
        for (const ItemRow& wanted : rows)
        {
            auto item = std::make_unique<FirmwareConfigItem>();
            item->name = wanted.name;
            item->type = wanted.type;
            item->value = wanted.value;
            item->active = wanted.active;
            item->mandatory = wanted.mandatory;
            item->group = wanted.group;
            item->isFile = wanted.isFile;
            item->validate = true;
            // Relative values are resolved against this parent, so "a.txt" comes back from the
            // dialog as the full path of a.txt in the tree.
            item->parent = baseItem;
            item->parentName = "Base";
            owned.push_back(std::move(item));
        }
    }
    Unidlg2Test* open(const wxString& kind = "config")
    {
        // The pointer is overwritten without a look at the old one. A test that opens several
        // dialogs destroys each and sets dialog to null before the next call.
        dialog = new Unidlg2Test(nullptr, wxID_ANY);
        dialog->setBoxes(kind);
        std::vector<FirmwareConfigItem*> given;
        for (const auto& item : owned)
            given.push_back(item.get());
        // The dialog gets plain pointers and changes these very objects, so ticking a box or
        // typing a path shows up in item(...) without any further call.
        dialog->setItems(given);
        dialog->Show();
        // Gives the toolkit time to show and lay out the window before a test asks for controls
        // and positions.
        EventPump::forMs(30);
        return dialog;
    }
    // Finds the first item of that name among those the test made, including ones marked deleted.
    // Lines added through the dialog are not in owned; they are reached through getItems().
    FirmwareConfigItem* item(const wxString& name) const
    {
        for (const auto& it : owned)
            if (it->name == name)
                return it.get();
        return nullptr;
    }
    template <class T>
    T* named(const wxString& name) const
    {
        // The search covers the dialog's whole window tree. Null means either no such window or
        // one of another class, so a test can use the type as part of its check. Where two lines
        // share a name, go by grid position instead.
        return dynamic_cast<T*>(wxWindow::FindWindowByName(name, dialog));
    }
    wxGridBagSizer* configGrid() const { return dialog->getGrid("Config Files"); }
    // Asks the Config Files grid alone, so the line must belong to that box or not exist at all.
    // Rows count from 0, with the add-line row and the caption row included.
    int rowOf(const wxString& line) const
    {
        wxTextCtrl* field = named<wxTextCtrl>(line + "_ctrl");
        return field ? configGrid()->GetItemPosition(field).GetRow() : -1;
    }
    bool okEnabled() const { return wxWindow::FindWindowById(wxID_OK, dialog)->IsEnabled(); }
    // SetValue changes the box without sending an event, so the click is built and processed by
    // hand. The handler runs before this returns, and the caller can check results at once.
    void check(const wxString& line, bool on)
    {
        auto* box = named<wxCheckBox>(line + "_chkbox");
        // A failed ASSERT leaves this helper only; the calling test carries on. It also needs the
        // helper to return void.
        ASSERT_NE(box, nullptr) << line;
        box->SetValue(on);
        wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
        click.SetEventObject(box);
        click.SetInt(on);
        box->GetEventHandler()->ProcessEvent(click);
    }
    void select(const wxString& line)
    {
        // Radio buttons of grouped lines carry the same "_chkbox" suffix as the check boxes of
        // ungrouped ones. The cast makes this fail for a line that has no group.
        auto* radio = named<wxRadioButton>(line + "_chkbox");
        ASSERT_NE(radio, nullptr) << line;
        radio->SetValue(true);
        wxCommandEvent click(wxEVT_RADIOBUTTON, radio->GetId());
        click.SetEventObject(radio);
        radio->GetEventHandler()->ProcessEvent(click);
    }
    // The delete button of the line, clicked; true once the line is gone.
    bool deleteLine(const wxString& line)
    {
        const int row = rowOf(line);
        // Column 1 of a line holds its delete button. A row of -1 is caught first, so the grid is
        // not asked for a position outside it.
        wxGBSizerItem* cell = row < 0 ? nullptr : configGrid()->FindItemAtPosition(wxGBPosition(row, 1));
        auto* button = cell ? dynamic_cast<wxButton*>(cell->GetWindow()) : nullptr;
        if (!button)
            return false;
        press(button);
        // The controls may still be there when the click returns, so events are pumped until the
        // text field is gone, for 2000 ms at the longest. Positions read earlier than that could
        // be the old ones.
        return EventPump::until([&] { return named<wxTextCtrl>(line + "_ctrl") == nullptr; }, 2000);
    }
    void addLine(const wxString& name)
    {
        // Goes through the dialog's own controls in row 0, the name box and the button in column
        // 3, so the check for names already taken is exercised as well. The new line can be looked
        // up right after.
        named<wxComboBox>("ADD_LINE_COMBO")->SetValue(name);
        wxGBSizerItem* cell = configGrid()->FindItemAtPosition(wxGBPosition(0, 3));
        press(dynamic_cast<wxButton*>(cell->GetWindow()));
    }
    // The frame line of a group in a column: its first row and row span; -1 when there is none.
    std::pair<int, int> frameAt(int row, int column) const
    {
        // The grid finds the item that covers a cell, not just one that starts there. For a frame
        // over rows 4 and 5, asking for row 5 gives {4, 2} too. Frame lines are sizers, so a plain
        // window in the cell counts as no frame.
        wxGBSizerItem* cell = configGrid()->FindItemAtPosition(wxGBPosition(row, column));
        if (!cell || !cell->IsSizer())
            return {-1, -1};
        return {cell->GetPos().GetRow(), cell->GetSpan().GetRowspan()};
    }
    // The group title shown in the row, "" when the row holds none.
    wxString titleAt(int row) const
    {
        wxGBSizerItem* cell = configGrid()->FindItemAtPosition(wxGBPosition(row, 1));
        if (!cell || !cell->IsSizer())
            return wxString();
        // The title shares its cell with other parts, so the first static text among them is
        // taken.
        for (wxSizerItem* part : cell->GetSizer()->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(part->GetWindow()))
                return text->GetLabel();
        return wxString();
    }
    bool isClosingLine(int row) const
    {
        wxGBSizerItem* cell = configGrid()->FindItemAtPosition(wxGBPosition(row, 1));
        // The closing line spans columns 1 to 6, between the frame lines in columns 0 and 7.
        // Comparing the start row keeps out an item that merely reaches down into this row.
        return cell && cell->IsSizer() && cell->GetSpan().GetColspan() == 6 && cell->GetPos().GetRow() == row;
    }

    SettingsDir settings;
    TempDir tree;
    // Owns Base and the rows for the whole test. Deleting a line in the dialog marks its item here
    // and does not remove it, so statuses can still be read afterwards.
    FirmwareConfigItemList owned;
    FirmwareConfigItem* baseItem = nullptr;
    // Null until open() is called. Tests that build a dialog on the stack leave it null, so the
    // destructor has nothing to destroy and the lookup helpers above are not meant for them.
    Unidlg2Test* dialog = nullptr;
};

wxArrayString files(std::initializer_list<wxString> list)
{
    wxArrayString result;
    for (const wxString& text : list)
        result.Add(text);
    return result;
}

// True only when the shell reports exit status 0, so a machine without the tool gives false. The
// pump runs in both cases and lets the application take in the input just sent.
bool xdotool(const std::string& arguments)
{
    const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    const bool done = std::system(command.c_str()) == 0;
    EventPump::forMs(100);
    return done;
}

// A real click in the middle of the window.
bool clickOn(wxWindow* window)
{
    // Screen coordinates, since the pointer is moved on the whole display. A window at x 100 and
    // 30 wide is hit at 100 + 30 / 2 = 115. If the move fails, && keeps the button from being
    // pressed wherever the pointer happens to be.
    const wxRect rect = window->GetScreenRect();
    return xdotool("mousemove --sync " + std::to_string(rect.x + rect.width / 2) + " " +
                   std::to_string(rect.y + rect.height / 2)) &&
           xdotool("click 1");
}

// What the outer layout holds, top to bottom: box titles, "line" for the separator, then the
// button labels.
std::vector<wxString> outerLayout(Unidlg2Test* dialog)
{
    std::vector<wxString> parts;
    for (wxSizerItem* child : dialog->getTopSizer()->GetChildren())
    {
        // Boxes have to be tested first: a static box sizer is a sizer too, and would otherwise
        // fall into the last branch, where every child is taken for a button.
        if (auto* box = dynamic_cast<wxStaticBoxSizer*>(child->GetSizer()))
            parts.push_back(box->GetStaticBox()->GetLabel());
        else if (dynamic_cast<wxStaticLine*>(child->GetWindow()))
            parts.push_back("line");
        else if (child->GetSizer())
            for (wxSizerItem* button : child->GetSizer()->GetChildren())
                parts.push_back(dynamic_cast<wxButton*>(button->GetWindow())->GetLabel());
    }
    return parts;
}
}

TEST_F(ConfigSetDialogTest, EachKindMakesItsBoxesAboveTheSeparatorAndTheButtons)
{
    const std::vector<wxString> buttons{"line", "Save prj", "OK", "Cancel"};
    struct Case
    {
        const char* kind;
        std::vector<wxString> boxes;
        std::vector<wxString> types;
    };
    // The last two kinds show that the name is matched by exact case: "Config" and "" make no box
    // and register no type, yet the separator and the buttons are there all the same.
    const Case cases[] = {
        {"config", {"Base", "Config Files"}, {"base", "header", "config"}},
        {"config_upload", {"Base", "Config Files"}, {"base", "header", "config_download", "config"}},
        {"config_download", {"Base", "Config Files"}, {"base", "config_download"}},
        {"firmware", {"Base", "Patch Files"}, {"base", "firmware", "firmware_patch"}},
        {"Config", {}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases)
    {
        // A fresh dialog per case, on the stack and not shown; the layout can be read from its
        // sizers alone.
        Unidlg2Test shown(nullptr, wxID_ANY);
        shown.setBoxes(c.kind);
        std::vector<wxString> expected = c.boxes;
        expected.insert(expected.end(), buttons.begin(), buttons.end());
        EXPECT_EQ(outerLayout(&shown), expected) << c.kind;
        EXPECT_EQ(std::vector<wxString>(shown.getTypes().begin(), shown.getTypes().end()), c.types) << c.kind;
        // A box made later goes below the others and above the separator.
        shown.addBox("Later");
        // The position is the number of boxes the kind made. For "config" that is 2, right before
        // "line"; for "" it is 0, so the new box comes first.
        expected.insert(expected.begin() + static_cast<long>(c.boxes.size()), "Later");
        EXPECT_EQ(outerLayout(&shown), expected) << c.kind;
    }
}

TEST_F(ConfigSetDialogTest, AddLineAndCaptionRowsAreRegisteredBeforeTheFirstLine)
{
    // The header is inactive but mandatory and lands in the Base box, so it must not turn up among
    // the names of Config Files.
    items({{"Global header", "header", tree.file("a.txt"), false, true}, {"First", "config", "a.txt"}});
    open();
    const wxArrayString names = dialog->getLineNames("Config Files");
    EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()),
              (std::vector<wxString>{"addNewLine BUTTON", "CAPTION", "First"}));
    // Runs parallel to the names: one button id per registered row, with 0 for the two rows that
    // have no delete button.
    const std::vector<int> ids = dialog->getDeleteLineArray("Config Files");
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], 0);
    EXPECT_NE(ids[2], 0);
    // The caption row counts, the add-line row does not.
    EXPECT_EQ(dialog->getLineCount("Config Files"), 2);
    // Row 0 is the add-line row and row 1 the caption, so the first line of the box sits in row 2.
    EXPECT_EQ(rowOf("First"), 2);
    EXPECT_NE(named<wxStaticText>("Delete Line"), nullptr);
    EXPECT_NE(named<wxStaticText>("File select"), nullptr);
}

TEST_F(ConfigSetDialogTest, AProjectWithoutConfigurationLinesStillGetsTheAddLineAndCaptionRows)
{
    for (const char* kind : {"config", "config_upload"})
    {
        owned.clear();
        // Only a header is given. It belongs to the Base box, which leaves Config Files with no
        // item of its own, the case in question.
        items({{"Global header", "header", tree.file("a.txt"), false, true}});
        open(kind);
        const wxArrayString names = dialog->getLineNames("Config Files");
        EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()),
                  (std::vector<wxString>{"addNewLine BUTTON", "CAPTION"}))
            << kind;
        // Just the caption is counted, one less than the two registered names.
        EXPECT_EQ(dialog->getLineCount("Config Files"), 1) << kind;
        EXPECT_EQ(dialog->getCurrentBox(), "Config Files") << kind;
        EXPECT_NE(named<wxComboBox>("ADD_LINE_COMBO"), nullptr) << kind;
        dialog->Destroy();
        // Without this the fixture's destructor would call Destroy again on a window already given
        // up.
        dialog = nullptr;
    }
}

TEST_F(ConfigSetDialogTest, LinesHaveTheirNamedControlsMandatoryOnesNoChoiceGroupedOnesRadios)
{
    items({{"Global header", "header", tree.file("a.txt"), false, true},
           {"main_cfg", "config", "a.txt"},
           {"Wet one", "config", "a.txt", true, false, "Wet"},
           {"Wet two", "config", "b.txt", false, false, "Wet"},
           {"Downloaded", "config_download", "dl.txt"}});
    // Shown and laid out without a word from the toolkit: no control gets less room than it
    // draws in.
    TempDir scratch;
    {
        // Toolkit warnings go to stderr, so the stream is turned into a file while the window is
        // opened and drawn. The inner block ends the redirection before the file is read.
        StderrToFile err(scratch.file("stderr.txt"));
        open("config_upload");
        EventPump::forMs(300);
    }
    EXPECT_EQ(toolkitComplaints(TempDir::readText(scratch.file("stderr.txt"))), "");
    struct Expect
    {
        const char* line;
        bool choice, radio, deletable;
    };
    // One line of each sort: ungrouped with a check box, grouped with a radio button, and two
    // mandatory ones, which offer neither a choice nor a delete button.
    for (const Expect& e : {Expect{"main_cfg", true, false, true}, Expect{"Wet one", true, true, true},
                            Expect{"Global header", false, false, false}, Expect{"Base", false, false, false}})
    {
        auto* field = named<wxTextCtrl>(wxString(e.line) + "_ctrl");
        ASSERT_NE(field, nullptr) << e.line;
        EXPECT_EQ(field->GetMinSize(), wxSize(300, 20)) << e.line;
        EXPECT_NE(named<wxStaticBitmap>(wxString(e.line) + "_bmap"), nullptr) << e.line;
        auto* browse = named<wxButton>(wxString(e.line) + "_button");
        ASSERT_NE(browse, nullptr) << e.line;
        EXPECT_EQ(browse->GetLabel(), "...");
        // The 28 x 14 asked for, or more where the toolkit needs more to draw the button.
        EXPECT_GE(browse->GetMinSize().x, std::max(28, browse->GetBestSize().x)) << e.line;
        EXPECT_GE(browse->GetMinSize().y, std::max(14, browse->GetBestSize().y)) << e.line;
        // Looked up as a plain window because it may be a check box, a radio button or missing;
        // the cast two lines on tells the first two apart.
        wxWindow* choice = named<wxWindow>(wxString(e.line) + "_chkbox");
        EXPECT_EQ(choice != nullptr, e.choice) << e.line;
        EXPECT_EQ(dynamic_cast<wxRadioButton*>(choice) != nullptr, e.radio) << e.line;
        // A position can only be asked of the grid that holds the field, and the header and Base
        // lines are in the other box.
        wxGridBagSizer* grid = wxString(e.line) == "main_cfg" || wxString(e.line).StartsWith("Wet")
                                   ? configGrid()
                                   : dialog->getGrid("Base");
        wxGBSizerItem* first = grid->FindItemAtPosition(wxGBPosition(grid->GetItemPosition(field).GetRow(), 1));
        EXPECT_EQ(first && dynamic_cast<wxBitmapButton*>(first->GetWindow()), e.deletable) << e.line;
    }
    // The group's frame: title above, lines in columns 0 and 7 over its two lines, closing below.
    const int wet = rowOf("Wet one");
    EXPECT_EQ(rowOf("Wet two"), wet + 1);
    EXPECT_EQ(titleAt(wet - 1), " / Wet \\ ");
    EXPECT_EQ(frameAt(wet, 0), std::make_pair(wet, 2));
    EXPECT_EQ(frameAt(wet, 7), std::make_pair(wet, 2));
    EXPECT_TRUE(isClosingLine(wet + 2));
    // A downloaded configuration is listed with no line and never handed back.
    EXPECT_EQ(named<wxWindow>("Downloaded_ctrl"), nullptr);
    // Base and the five rows: the downloaded item is still counted although it has no controls.
    EXPECT_EQ(dialog->getItems().size(), 6u);
    // Set on the item directly, as there is no field to type into. Its file now exists, so a
    // missing file cannot be the reason it stays out of the configuration files.
    item("Downloaded")->value = tree.file("a.txt");
    EXPECT_EQ(dialog->getFiles("config_download").size(), 1u);
    // The same path twice is right: main_cfg and Wet one both name a.txt, and duplicates are kept.
    // Wet two is not selected and drops out.
    EXPECT_EQ(dialog->getConfigFiles(), (files({tree.file("a.txt"), tree.file("a.txt")})));
}

TEST_F(ConfigSetDialogTest, OkIsOfferedOnlyWhileTheUsedFilesExist)
{
    items({{"Global header", "header", tree.file("a.txt"), false, true},
           {"Main", "config", "missing.txt"},
           {"Dry one", "config", "a.txt", true, false, "Dry"},
           {"Dry two", "config", "gone.txt", false, false, "Dry"}});
    open();
    // Main is in use and its file is missing. That alone blocks OK, because gone.txt belongs to a
    // grouped line.
    EXPECT_FALSE(okEnabled());
    check("Main", false);
    EXPECT_TRUE(okEnabled());
    EXPECT_FALSE(item("Main")->active);
    EXPECT_FALSE(named<wxTextCtrl>("Main_ctrl")->IsEnabled());
    // With Main off and Dry two not selected, Dry one is the only line left in use.
    EXPECT_EQ(dialog->getConfigFiles(), files({tree.file("a.txt")}));
    check("Main", true);
    EXPECT_FALSE(okEnabled());
    // Unlike the check box, the text field does send its change event from SetValue, so OK is
    // already up to date on the next line.
    named<wxTextCtrl>("Main_ctrl")->SetValue("b.txt");
    EXPECT_TRUE(okEnabled());
    EXPECT_EQ(item("Main")->status, FirmwareConfigItem::STATUS_CHANGED);

    // A grouped line never holds OK back, selected or not.
    select("Dry two");
    EXPECT_TRUE(okEnabled());
    EXPECT_TRUE(item("Dry two")->active);
    // Choosing one radio button must also switch off the item of the other line, not just its
    // button. Both lines of the group then differ from what was loaded, hence the changed status
    // of the one not clicked.
    EXPECT_FALSE(item("Dry one")->active);
    EXPECT_EQ(item("Dry one")->status, FirmwareConfigItem::STATUS_CHANGED);
    EXPECT_FALSE(named<wxTextCtrl>("Dry one_ctrl")->IsEnabled());
    EXPECT_TRUE(named<wxTextCtrl>("Dry two_ctrl")->IsEnabled());

    // A mandatory line's missing file holds OK back.
    named<wxTextCtrl>("Global header_ctrl")->SetValue(tree.file("nothing.h"));
    EXPECT_FALSE(okEnabled());
    named<wxTextCtrl>("Global header_ctrl")->SetValue(tree.file("a.txt"));
    EXPECT_TRUE(okEnabled());

    // Added with an empty path, the new line is checked and missing at once; deleted, it is not.
    addLine("Extra");
    EXPECT_FALSE(okEnabled());
    // An ASSERT, since the check after it means nothing while the empty line is still there.
    ASSERT_TRUE(deleteLine("Extra"));
    EXPECT_TRUE(okEnabled());
}

TEST_F(ConfigSetDialogTest, BrowsingStoresFilesBelowTheParentRelativeAndOthersAbsolute)
{
    TempDir elsewhere;
    TempDir::writeText(elsewhere.file("far.txt"), "far");
    TempDir::writeText(tree.file("sub/near.txt"), "near");
    // Main starts switched off, so that browsing can be seen to switch it on. Folder has isFile
    // false and therefore asks for a directory.
    items({{"Main", "config", "missing.txt", false}, {"Folder", "config", "sub", true, false, "", false}});
    const wxString cwd = wxGetCwd();
    open();
    std::vector<std::string> asked;
    wxString answer;
    // Stands in for the real file dialog, which would block the test. It reads answer by
    // reference, so each new value of answer is what the next click returns; the empty one at the
    // start means cancelled.
    dialog->setFileChooser([&](const wxString& message, const wxString& dir, const wxString& wildcard) {
        asked.push_back((message + "|" + dir + "|" + wildcard).ToStdString());
        return answer;
    });
    wxButton* browse = named<wxButton>("Main_button");

    // Cancelled: nothing changes.
    press(browse);
    EXPECT_FALSE(item("Main")->active);
    EXPECT_FALSE(named<wxCheckBox>("Main_chkbox")->GetValue());
    EXPECT_EQ(item("Main")->value, "missing.txt");
    EXPECT_EQ(item("Main")->status, FirmwareConfigItem::STATUS_LOADED);
    ASSERT_EQ(asked.size(), 1u);
    // "missing.txt" has no directory part, so browsing starts at the parent's own path.
    EXPECT_EQ(asked[0], ("File select:|" + tree.path() + "|*.txt").ToStdString());

    answer = tree.file("sub/near.txt");
    press(browse);
    // The parent's path and the slash after it are cut off: the tree's sub/near.txt is stored as
    // "sub/near.txt".
    EXPECT_EQ(item("Main")->value, "sub/near.txt");
    EXPECT_TRUE(item("Main")->active);
    EXPECT_TRUE(named<wxCheckBox>("Main_chkbox")->GetValue());
    EXPECT_TRUE(named<wxTextCtrl>("Main_ctrl")->IsEnabled());
    EXPECT_EQ(item("Main")->status, FirmwareConfigItem::STATUS_CHANGED);
    EXPECT_TRUE(okEnabled());

    answer = elsewhere.file("far.txt");
    press(browse);
    EXPECT_EQ(item("Main")->value, elsewhere.file("far.txt"));
    // An absolute value is handed back as it is, with no parent path put in front.
    EXPECT_EQ(dialog->getConfigFiles()[0], elsewhere.file("far.txt"));

    // A directory line takes the chosen directory absolute, with its separator.
    std::vector<wxString> startedAt;
    dialog->setDirectoryChooser([&](wxWindow* parent, const wxString& message, const wxString& start) {
        EXPECT_EQ(parent, dialog);
        EXPECT_EQ(message, "Directory select:");
        startedAt.push_back(start);
        // The start is recorded before the size is tested, so the first call sees 1 and returns
        // the empty cancel answer, and the second returns a directory.
        return startedAt.size() == 1 ? wxString() : elsewhere.path() + "/";
    });
    press(named<wxButton>("Folder_button"));
    EXPECT_EQ(item("Folder")->value, "sub");
    press(named<wxButton>("Folder_button"));
    EXPECT_EQ(item("Folder")->value, elsewhere.path() + "/");
    // Both calls start at the parent's path, although the line's value is "sub".
    EXPECT_EQ(startedAt, std::vector<wxString>(2, tree.path()));
    // File dialogs can change the working directory of the process; browsing must leave it as it
    // was.
    EXPECT_EQ(wxGetCwd(), cwd);
}

TEST_F(ConfigSetDialogTest, BrowsingStartsWhereTheLineTypeSays)
{
    struct Case
    {
        const char* name;
        const char* type;
        const char* value;
        const char* startBelowTree;
        const char* wildcard;
    };
    // Patch files start in a subdirectory that depends on the line's name. "p/a.air" leads to
    // p/matfactor, while "matfactor/a.air" stays where it is and gets no second matfactor. The
    // last case shows that a directory only containing the expected name, coolantfactorx, is kept
    // as well. None of these directories exists in the tree, so the start is worked out from the
    // text alone.
    const Case cases[] = {
        {"Hex file", "firmware", "fw/quor.hex", "/fw", "Hex files (*.hex)|*.hex|All files (*.*)|*.*"},
        {"Air patch file", "firmware_patch", "p/a.air", "/p/matfactor", "Air patch files (*.air)|*.air|All files (*.*)|*.*"},
        {"Air patch file", "firmware_patch", "matfactor/a.air", "/matfactor",
         "Air patch files (*.air)|*.air|All files (*.*)|*.*"},
        {"Coolant file", "firmware_patch", "p/c.clt", "/p/coolantfactor",
         "Coolant patch files (*.clt)|*.clt|All files (*.*)|*.*"},
        {"Coolant file", "firmware_patch", "coolantfactorx/c.clt", "/coolantfactorx",
         "Coolant patch files (*.clt)|*.clt|All files (*.*)|*.*"},
    };
    for (const Case& c : cases)
    {
        owned.clear();
        items({{c.name, c.type, c.value}});
        open("firmware");
        wxString dir;
        wxString wildcard;
        // Notes what it was asked and returns the empty cancel answer, so the item's value stays
        // as given while the start directory is checked.
        dialog->setFileChooser([&](const wxString&, const wxString& d, const wxString& w) {
            dir = d;
            wildcard = w;
            return wxString();
        });
        press(named<wxButton>(wxString(c.name) + "_button"));
        EXPECT_EQ(dir, tree.path() + c.startBelowTree) << c.value;
        EXPECT_EQ(wildcard, c.wildcard) << c.value;
        dialog->Destroy();
        dialog = nullptr;
    }
    // The base line is a directory; the others of the base box browse every file.
    owned.clear();
    items({{"Global header", "header", "h/global.h", false, true}});
    open();
    wxString wildcard;
    dialog->setFileChooser([&](const wxString&, const wxString&, const wxString& w) {
        wildcard = w;
        return wxString();
    });
    press(named<wxButton>("Global header_button"));
    EXPECT_EQ(wildcard, "*.*");
}

TEST_F(ConfigSetDialogTest, AddedNamesMustBeUniqueInTheirBoxExactlyAsTyped)
{
    items({{"Main", "config", "a.txt"}});
    open();
    struct Case
    {
        const char* name;
        bool refused;
    };
    // The cases build on each other in one dialog, so their order matters. "Config" is taken the
    // first time and refused the second, and "config" differs by case and passes. Even an empty
    // name is accepted once. The last three are refused because the fixed rows and the existing
    // line hold those names already.
    const Case cases[] = {{"Config", false}, {"Config", true},  {"config", false}, {"", false},
                          {"", true},        {"CAPTION", true}, {"addNewLine BUTTON", true}, {"Main", true}};
    for (const Case& c : cases)
    {
        const size_t before = dialog->getItems().size();
        // Made anew for each case, so its list holds only the boxes of this one attempt.
        ModalRecorder boxes;
        addLine(c.name);
        EXPECT_EQ(dialog->getItems().size(), before + (c.refused ? 0 : 1)) << c.name;
        ASSERT_EQ(boxes.shown.size(), c.refused ? 1u : 0u) << c.name;
        if (c.refused)
        {
            EXPECT_EQ(boxes.shown[0].caption, "Add new line error!");
            EXPECT_EQ(boxes.shown[0].message,
                      "Config name: \"" + wxString(c.name) + "\" already exist!\nPlease give/select unique name!\n");
            EXPECT_TRUE(boxes.shown[0].style & wxICON_ERROR);
        }
    }
    // An added line: a checked configuration file on the base, missing until a path is given.
    FirmwareConfigItem* added = dialog->getItems()[2];
    EXPECT_EQ(added->name, "Config");
    EXPECT_EQ(added->status, FirmwareConfigItem::STATUS_ADDED);
    EXPECT_EQ(added->parent, baseItem);
    EXPECT_TRUE(added->active && added->isFile && !added->mandatory);
    EXPECT_TRUE(named<wxCheckBox>("Config_chkbox")->GetValue());
}

TEST_F(ConfigSetDialogTest, DeletingLinesClosesUpTheirRowsAndTheirGroupFrames)
{
    // Two groups, one with two lines and one with a single line, cover both outcomes of a
    // deletion: a frame that shrinks and a frame that goes. Plain above and Last below show which
    // rows may move.
    items({{"Plain", "config", "a.txt"},
           {"Dry one", "config", "a.txt", true, false, "Dry"},
           {"Dry two", "config", "b.txt", false, false, "Dry"},
           {"Wet one", "config", "a.txt", true, false, "Wet"},
           {"Last", "config", "b.txt"}});
    open();
    // 2 Plain, 3 Dry title, 4-5 Dry lines, 6 closing, 7 Wet title, 8 Wet line, 9 closing, 10 Last.
    ASSERT_EQ(rowOf("Dry one"), 4);
    ASSERT_EQ(rowOf("Wet one"), 8);
    ASSERT_EQ(rowOf("Last"), 10);

    // One of two: both frames one row shorter, everything below one row up.
    ASSERT_TRUE(deleteLine("Dry one"));
    // Dry two was in row 5 and takes over row 4. Its frame keeps its first row and loses one from
    // its span, from {4, 2} to {4, 1}.
    EXPECT_EQ(rowOf("Dry two"), 4);
    EXPECT_EQ(frameAt(4, 0), std::make_pair(4, 1));
    EXPECT_EQ(frameAt(4, 7), std::make_pair(4, 1));
    EXPECT_TRUE(isClosingLine(5));
    EXPECT_EQ(titleAt(6), " / Wet \\ ");
    EXPECT_EQ(rowOf("Wet one"), 7);
    EXPECT_EQ(frameAt(7, 0), std::make_pair(7, 1));
    EXPECT_TRUE(isClosingLine(8));
    EXPECT_EQ(rowOf("Last"), 9);

    // A group's only line: title, closing and frame lines go, the rows below move up three.
    ASSERT_TRUE(deleteLine("Wet one"));
    EXPECT_EQ(titleAt(6), wxString());
    EXPECT_EQ(frameAt(7, 0), std::make_pair(-1, -1));
    EXPECT_EQ(frameAt(7, 7), std::make_pair(-1, -1));
    // Title, line and closing row are gone, so Last moves from 9 to 6.
    EXPECT_EQ(rowOf("Last"), 6);
    // The count is one more than the last row in use: rows 0 to 6 make 7.
    EXPECT_EQ(Unidlg2Test::usedRows(configGrid()), 7);

    int deleted = 0;
    for (const auto& it : owned)
        deleted += it->status == FirmwareConfigItem::STATUS_DELETED;
    // Counted over all items, so a deletion that marked a neighbour as well would be noticed.
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(item("Dry one")->status, FirmwareConfigItem::STATUS_DELETED);
    EXPECT_EQ(item("Wet one")->status, FirmwareConfigItem::STATUS_DELETED);
    const wxArrayString names = dialog->getLineNames("Config Files");
    EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()),
              (std::vector<wxString>{"addNewLine BUTTON", "CAPTION", "Plain", "Dry two", "Last"}));
    // Must stay as long as the list of names, since the two are read row by row together.
    EXPECT_EQ(dialog->getDeleteLineArray("Config Files").size(), 5u);

    // The next line goes right below the last row; a deleted name can be taken again.
    addLine("Wet one");
    EXPECT_EQ(rowOf("Wet one"), 7);
    // This finds the old item, which keeps its deleted status. The new line of the same name has
    // an item of its own in the dialog.
    EXPECT_EQ(item("Wet one")->status, FirmwareConfigItem::STATUS_DELETED);
    // Plain and Last give a.txt and b.txt. Dry two stays unselected after its neighbour is
    // deleted, so b.txt comes only once. The new line still has an empty value, which yields the
    // parent's path, a slash and nothing after it.
    EXPECT_EQ(dialog->getConfigFiles(), (files({tree.file("a.txt"), tree.file("b.txt"), tree.path() + "/"})));
}

TEST_F(ConfigSetDialogTest, LinesOfEqualNameInTwoBoxesStayApart)
{
    items({{"Same", "header", tree.file("a.txt"), false, true}, {"Same", "config", "missing.txt"}});
    open();
    // Fetched by grid position, because a search for "Same_ctrl" could return the field of either
    // box. Base's own line is in row 0, the header in row 1, and text fields are in column 3.
    auto* header = dynamic_cast<wxTextCtrl*>(dialog->getGrid("Base")->FindItemAtPosition(wxGBPosition(1, 3))->GetWindow());
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(okEnabled());
    header->SetValue(tree.file("b.txt"));
    // By index for the same reason: item("Same") would give the header both times.
    EXPECT_EQ(owned[1]->value, tree.file("b.txt"));
    EXPECT_EQ(owned[2]->value, "missing.txt");
    // The configuration line's own delete button removes that line only.
    press(dynamic_cast<wxButton*>(configGrid()->FindItemAtPosition(wxGBPosition(2, 1))->GetWindow()));
    // Column 3 of the row is empty once the only line is gone. The wait is needed as in
    // deleteLine, which cannot be used here because it goes by name.
    ASSERT_TRUE(EventPump::until([&] { return configGrid()->FindItemAtPosition(wxGBPosition(2, 3)) == nullptr; }, 2000));
    EXPECT_EQ(header, dialog->getGrid("Base")->FindItemAtPosition(wxGBPosition(1, 3))->GetWindow());
    EXPECT_EQ(owned[1]->status, FirmwareConfigItem::STATUS_CHANGED);
    EXPECT_EQ(owned[2]->status, FirmwareConfigItem::STATUS_DELETED);
    EXPECT_EQ(dialog->getHeaderFile(), tree.file("b.txt"));
}

TEST_F(ConfigSetDialogTest, ResultsAreTheUsedConfigurationFilesAndTheFirstHeader)
{
    items({{"Global header", "header", "h1.h", false, true},
           {"Second header", "header", "h2.h", true, true},
           {"One", "config", "a.txt"},
           {"Off", "config", "b.txt", false},
           {"Two", "config", "/abs/two.txt"},
           {"Blank", "config", " b.txt "}});
    open();
    addLine("Added");
    named<wxTextCtrl>("Added_ctrl")->SetValue("sub/x.txt");
    ASSERT_TRUE(deleteLine("Two"));
    // The first header counts although it was given as inactive.
    EXPECT_EQ(dialog->getHeaderFile(), tree.file("h1.h"));
    // Off is not in use and Two is deleted. The spaces in " b.txt " are part of the value and
    // stay, both in the path and in the item. The added line comes last.
    EXPECT_EQ(dialog->getConfigFiles(),
              (files({tree.file("a.txt"), tree.file(" b.txt "), tree.file("sub/x.txt")})));
    EXPECT_EQ(item("Blank")->value, " b.txt ");
    // Marked by hand, since a mandatory line has no delete button. The next header in the list
    // then takes its place.
    item("Global header")->status = FirmwareConfigItem::STATUS_DELETED;
    EXPECT_EQ(dialog->getHeaderFile(), tree.file("h2.h"));
}

TEST_F(ConfigSetDialogTest, SaveProjectOnlyLogsAndOkAndCancelEndTheRunWithTheirIds)
{
    items({{"One", "config", "a.txt"}});
    for (int id : {wxID_OK, wxID_CANCEL})
    {
        Unidlg2Test run(nullptr, wxID_ANY);
        run.setBoxes("config");
        run.setItems({owned[0].get(), owned[1].get()});
        int result = wxID_NONE;
        // Queued before ShowModal, which blocks, and run from inside its event loop. If "Save prj"
        // closed the dialog, the run would not end with the id of the second button.
        run.CallAfter([&run, id] {
            press(buttonLabelled(&run, "Save prj"));
            press(buttonLabelled(&run, id == wxID_OK ? "OK" : "Cancel"));
        });
        // The run must end; a box left open would hang it until the test's time-out.
        result = run.ShowModal();
        EXPECT_EQ(result, id);
    }
}

TEST_F(ConfigSetDialogTest, EnterNeverDeletesALine)
{
    items({{"One", "config", "a.txt"}, {"Two", "config", "b.txt"}});
    open();
    wxWindow* defaultButton = dialog->GetDefaultItem();
    ASSERT_NE(defaultButton, nullptr);
    // Enter in a text field presses the dialog's default button. That has to be the add button in
    // row 0, or the toolkit could settle on a delete button.
    EXPECT_EQ(configGrid()->GetItemPosition(defaultButton), wxGBPosition(0, 3));
    dialog->Raise();
    // The key goes to whichever window has the focus on the display, so the dialog is raised and
    // the field focused, with time for both to take effect.
    named<wxTextCtrl>("Two_ctrl")->SetFocus();
    EventPump::forMs(100);
    // In place before the key is sent, because Enter can reach the add button, and a refused name
    // brings up a message box.
    ModalRecorder boxes;
    const std::string key = "xdotool key --clearmodifiers Return >/dev/null 2>&1";
    ASSERT_EQ(std::system(key.c_str()), 0);
    EventPump::forMs(300);
    for (const auto& it : owned)
        EXPECT_NE(it->status, FirmwareConfigItem::STATUS_DELETED) << it->name;
    EXPECT_NE(named<wxTextCtrl>("Two_ctrl"), nullptr);
}

TEST_F(ConfigSetDialogTest, AFilledDialogWithAGroupIsPictured)
{
    items({{"Global header", "header", tree.file("a.txt"), false, true},
           {"Main", "config", "a.txt"},
           {"Spare", "config", "missing.txt", false},
           {"Dry one", "config", "a.txt", true, false, "Dry"},
           {"Dry two", "config", "b.txt", false, false, "Dry"},
           {"Last", "config", "b.txt"}});
    open();
    dialog->Raise();
    // The picture is copied from the screen, so the window must be in front and fully drawn by
    // then.
    EventPump::forMs(300);
    const wxRect rect = dialog->GetScreenRect();
    wxBitmap picture(rect.width, rect.height);
    {
        // The block ends the memory DC, which releases the bitmap; it must not be selected into a
        // DC while it is converted below.
        wxScreenDC screen;
        wxMemoryDC memory(picture);
        memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    EXPECT_GT(rect.width, 500);
    // The picture is only written when this variable holds a path. Otherwise the test still checks
    // that the dialog opens, can be copied and is wider than 500 pixels.
    const char* to = std::getenv("TB_CONFIG_SET_PICTURE");
    if (to)
    {
        // Saving as PNG needs the image handler registered first.
        wxInitAllImageHandlers();
        EXPECT_TRUE(picture.ConvertToImage().SaveFile(to, wxBITMAP_TYPE_PNG));
    }
}

TEST_F(ConfigSetDialogTest, RealClicksUncheckAMissingFileAndConfirmTheRun)
{
    items({{"Main", "config", "a.txt"}, {"Spare", "config", "missing.txt"}});
    // A modal run on the stack, apart from the fixture's dialog. Controls are therefore searched
    // below &run and not through named().
    Unidlg2Test run(nullptr, wxID_ANY);
    run.setBoxes("config");
    run.setItems({owned[0].get(), owned[1].get(), owned[2].get()});
    dialog = nullptr;
    bool okBefore = true;
    bool okAfter = false;
    // Runs inside ShowModal, while the locals it refers to are still alive. It first waits for the
    // window to be on screen, since a real click needs its final position.
    run.CallAfter([&] {
        EventPump::until([&] { return run.IsShownOnScreen(); }, 3000);
        EventPump::forMs(200);
        wxWindow* ok = wxWindow::FindWindowById(wxID_OK, &run);
        okBefore = ok->IsEnabled();
        clickOn(wxWindow::FindWindowByName("Spare_chkbox", &run));
        // A loaded machine can take longer than the pump after the click to hand it over.
        EventPump::until([&] { return ok->IsEnabled(); }, 3000);
        okAfter = ok->IsEnabled();
        // If the first click had no effect, OK would still be disabled, this click would do
        // nothing and the run would not end.
        clickOn(ok);
    });
    EXPECT_EQ(run.ShowModal(), wxID_OK);
    EXPECT_FALSE(okBefore);
    EXPECT_TRUE(okAfter);
    // owned[2] is Spare, the line with the missing file. Switching it off is what released OK.
    EXPECT_FALSE(owned[2]->active);
    EXPECT_EQ(run.getConfigFiles(), files({tree.file("a.txt")}));
}

TEST_F(ConfigSetDialogTest, TheVerifyTwinOffersTheProjectsFilesWithoutTheDownloadedOnes)
{
    TempDir::writeText(tree.file("one.txt"), "1");
    // Both entries point at the same existing file, so only their type can decide which of them is
    // offered.
    const std::unique_ptr<Project> project = projectFromText(
        tree, projectXml("9.9.9", 0,
                         "  <ConfigFiles>\n"
                         "    <File type=\"config\" name=\"One\" path=\"one.txt\" parent=\"Base\" active=\"1\"/>\n"
                         "    <File type=\"config_download\" name=\"Down\" path=\"one.txt\" parent=\"Base\" active=\"1\"/>\n"
                         "  </ConfigFiles>\n"));
    ASSERT_TRUE(project);
    struct Case
    {
        const char* kind;
        const char* title;
        const char* action;
        bool confirm;
    };
    // The third case repeats the first but cancels, to show that a cancelled choice hands nothing
    // on.
    for (const Case& c : {Case{"config", "Verify Config Files", "Verify", true},
                          Case{"config_upload", "Upload Config Files", "Upload", true},
                          Case{"config", "Verify Config Files", "Verify", false}})
    {
        wxString title;
        wxString action;
        bool downShown = true;
        // The dialog is created inside chooseProjectFiles, so this hook is the only way to reach
        // it. The button press is queued with CallAfter because the modal loop is not running yet
        // when the hook is called.
        Unidlg2Test::setPrepareHook([&](Unidlg2Test& shown) {
            title = shown.GetTitle();
            action = shown.getActionName();
            downShown = wxWindow::FindWindowByName("Down_ctrl", &shown) != nullptr;
            shown.CallAfter([&shown, &c] { press(buttonLabelled(&shown, c.confirm ? "OK" : "Cancel")); });
        });
        wxArrayString chosen;
        // A marker that tells a header set to empty, as after OK, from one not written at all, as
        // after Cancel.
        wxString header = "untouched";
        EXPECT_EQ(Unidlg2Test::chooseProjectFiles(nullptr, project.get(), c.kind, chosen, &header), c.confirm);
        // The hook refers to variables of this loop pass and must be gone before they are, or a
        // later dialog would call into dead locals.
        Unidlg2Test::setPrepareHook(nullptr);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(action, c.action);
        EXPECT_FALSE(downShown);
        EXPECT_EQ(chosen, c.confirm ? files({tree.file("one.txt")}) : wxArrayString());
        // No header for that version: none is handed on.
        EXPECT_EQ(header, c.confirm ? wxString() : wxString("untouched"));
    }
    wxArrayString none;
    // Without a project the call returns false without opening a dialog to wait for; no hook is
    // set here that could press a button.
    EXPECT_FALSE(Unidlg2Test::chooseProjectFiles(nullptr, nullptr, "config", none, nullptr));
}
