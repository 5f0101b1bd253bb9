/*
 * Drives the file browser and its column settings dialog as live windows and checks what they
 * list, draw, store and return. The fixture supplies the program tree, a documents folder and an
 * empty settings store; helpers write documents into that folder, edit its details database and
 * send list and combo events by hand. Those events go through ProcessEvent, so their handlers have
 * run when a helper returns. Modal runs are watched by a guard, whose kStuck result stands for a
 * dialog that stayed open. Two tests move the pointer with xdotool and so need a display.
 */
#include "tools/filebrowser/FileDialogSettingsDialog.h"
#include "tools/filebrowser/FileListCtrl.h"
#include "tools/filebrowser/FileOpenArtProvider.h"
#include "tools/filebrowser/FileOpenDlg.h"
#include "tools/filebrowser/MountedVolumes.h"
#include "tools/filebrowser/OwnBitmapComboBox.h"

#include "FileBrowserFixture.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorContext.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "tools/filebrowser/FileInfo.h"
#include "tuning/editors/ScreenShots.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/LogHistoryTestSupport.h"
#include "tools/filebrowser/FileDialogSettingsSQL.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/PixelColour.h"
#include "support/SqlScript.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/artprov.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/display.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Helpers that need only a dialog or the settings store are static. The two that build on the
// fixture's folder, document and details, are not, since that path is set in SetUp.
class FileBrowserTest : public FileBrowserFixture
{
protected:
    static wxString settingsFile()
    {
        return DirHelper::getDir(DirHelper::DIR_CONFIG, true) + FileDialogSettingsSQL::kFileName;
    }
    // Reads the settings file with a connection of its own, one string per row with the columns
    // joined by '|', as in "901|420".
    static std::vector<std::string> settingsRows(const std::string& sql)
    {
        // The store is closed first so that the query reads the file and not the store's open
        // connection. Closing is not final: tests go on using the store after this call.
        FileDialogSettingsSQL::close();
        return SqlScript::rows(settingsFile(), sql);
    }
    // A document whose header holds the version, with extra bytes for its size.
    wxString document(const wxString& name, const char* version, size_t extra = 4)
    {
        // The exact size matters to the tests that sort by size or show it. A .quorcfg with
        // version 1.4.0 and 100 extra bytes has 11 + 5 + 1 + 100 = 117 bytes; any other name gives
        // 512 + extra, so 2048 extra makes 2560.
        std::string text;
        // Lowered before the test, so that B.QUORCFG also gets the text form of the header.
        if (name.Lower().EndsWith(".quorcfg"))
            text = std::string("# Version: ") + version + "\n" + std::string(extra, '#');
        else
        {
            text = std::string("Version=") + version + "\n";
            // Pads the version line with spaces to a header of exactly 512 bytes; the extra bytes
            // then follow as data.
            text.resize(512, ' ');
            text += std::string(extra, 'd');
        }
        TempDir::writeText(folder + name, text);
        return folder + name;
    }
    // Edits the documents folder's own details database. Tests that update rows open a browser on
    // the folder first, because it is that scan which puts the rows there.
    void details(const std::string& sql) { SqlScript::run(folder + FileInfo::kDatabaseName, sql); }
    static std::vector<wxString> names(FileOpenDlg& dialog)
    {
        const wxArrayString listed = dialog.getFileNames();
        return std::vector<wxString>(listed.begin(), listed.end());
    }
    // Gives the image index in a column header, which is how the tests read the sort arrow.
    static int headerImage(FileOpenDlg& dialog, int column)
    {
        wxListItem item;
        // GetColumn fills in only what the mask asks for; without this the image index would not
        // be read from the list.
        item.SetMask(wxLIST_MASK_IMAGE);
        dialog.getList()->GetColumn(column, item);
        return item.GetImage();
    }
    // Stands in for a click on a column header. The column may lie outside the list's range, which
    // one test uses on purpose.
    static void clickHeader(FileOpenDlg& dialog, int column)
    {
        wxListEvent event(wxEVT_LIST_COL_CLICK, dialog.getList()->GetId());
        event.m_col = column;
        event.SetEventObject(dialog.getList());
        dialog.getList()->GetEventHandler()->ProcessEvent(event);
    }
    // Sends a list event for one row, with the row given by its place in the present sort order,
    // folders included.
    static void listEvent(FileOpenDlg& dialog, wxEventType type, long row)
    {
        wxListEvent event(type, dialog.getList()->GetId());
        event.m_itemIndex = row;
        event.SetEventObject(dialog.getList());
        dialog.getList()->GetEventHandler()->ProcessEvent(event);
    }
    template <class Box>
    static void choose(Box* box, int position)
    {
        // SetSelection sends no event of its own, so the selection is set first and the event a
        // user's choice would cause is sent after it. A handler can then read the position from
        // the box or from the event.
        box->SetSelection(position);
        wxCommandEvent event(wxEVT_COMBOBOX, box->GetId());
        event.SetInt(position);
        event.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(event);
    }
    // Runs the dialog modally and lets the action end it; a stuck run fails.
    static int runModal(wxDialog& dialog, std::function<void()> action)
    {
        // The guard must live until the modal run returns. Tests also use it the other way round:
        // a result of kStuck proves that the action left the dialog open.
        DialogTestSupport::ModalGuard guard(dialog, 5000);
        return DialogTestSupport::runModal(dialog, std::move(action));
    }
};

// The provider's bitmaps, asked for directly as the provider stack asks.
class ArtProbe : public FileOpenArtProvider
{
public:
    // CreateBitmap is protected, so the subclass opens it up. Asking here rather than through
    // wxArtProvider::GetBitmap also keeps that function's cache out, so shared bitmap data comes
    // from the provider itself.
    wxBitmap ask(const char* id, int width, int height) { return CreateBitmap(id, wxART_OTHER, wxSize(width, height)); }
};

// The first column, from the left, whose pixel in the row is closest to the colour.
int firstColumnOf(const wxImage& image, int y, unsigned char r, unsigned char g, unsigned char b, int from = 0)
{
    // Takes the first pixel that pixelNear accepts with a tolerance of 39, not the best match in
    // the row. Starting at a later column lets a caller skip past an icon and look only at the
    // text.
    for (int x = from; x < image.GetWidth(); ++x)
        if (pixelNear(image, x, y, wxColour(r, g, b), 39))
            return x;
    // A row without the colour gives -1, so two rows without ink compare as equal.
    return -1;
}
}

// Compares the reference-counted data behind the bitmaps to tell a stored icon from a scaled one:
// equal pointers mean the same bitmap was handed out twice.
TEST_F(FileBrowserTest, IconsComeAtTheSizeAskedForAndUnknownOrUnsizedAsksGetNone)
{
    ArtProbe provider;
    const wxBitmap calendar = provider.ask("FO_RENAME_FILE", 18, 18);
    ASSERT_TRUE(calendar.IsOk());
    EXPECT_EQ(calendar.GetSize(), wxSize(18, 18)) << "drawn at 32 x 32, scaled down";
    // An icon stored at the size asked for is handed out as stored, not scaled again.
    const wxBitmap up1 = provider.ask("FO_ICON_UP", 16, 16);
    const wxBitmap up2 = provider.ask("FO_ICON_UP", 16, 16);
    ASSERT_TRUE(up1.IsOk());
    EXPECT_EQ(up1.GetRefData(), up2.GetRefData());
    // Scaling makes a new bitmap for the second ask. The first one is still held in calendar, so
    // its data cannot have been freed and its address used again.
    EXPECT_NE(provider.ask("FO_RENAME_FILE", 18, 18).GetRefData(), calendar.GetRefData());
    EXPECT_FALSE(provider.ask("FO_NO_SUCH_ICON", 16, 16).IsOk());
    // A size of -1 x -1 is an ask without a size, and it gets no bitmap even though the icon
    // exists.
    EXPECT_FALSE(provider.ask("FO_RENAME_FILE", -1, -1).IsOk());
    // Every shipped icon loads.
    for (const auto& entry : FileOpenArtProvider::files())
        EXPECT_TRUE(provider.ask(entry.first.c_str(), 16, 16).IsOk()) << entry.second;
}

// Draws the items into bitmaps and finds the icon and text by their pixels, so the indents are
// checked as drawn and not as stored.
TEST_F(FileBrowserTest, ComboItemsAreIndentedInTheListOnlyAndTwentyHigh)
{
    wxFrame frame(nullptr, wxID_ANY, "combo");
    OwnBitmapComboBox box(&frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(350, 24), 0, nullptr,
                          wxCB_READONLY);
    // A plain red square has a sharp left edge that cannot be mistaken for the black text or the
    // white ground.
    wxImage red(16, 16);
    red.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 0);
    for (const char* text : {"/", "home", "user", "QUOR"})
        box.appendItem(text, wxBitmap(red));
    // The indents start at the second item, since the root entry has none. Level n moves an item
    // by 8 * (n - 1) pixels: "home" with 1 stays at 0, "user" with 2 moves by 8 and "QUOR" with 3
    // by 16.
    box.setIndents({1, 2, 3});
    struct Case
    {
        // The last case draws item 3 again with wxODCB_PAINTING_CONTROL, as the closed box shows
        // it, and there the indent of 16 falls away.
        int item;
        int flags;
        int indent;
    } cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 8}, {3, 0, 16}, {3, wxODCB_PAINTING_CONTROL, 0}};
    // The item's rectangle does not start at 0, so drawing that ignored its x would be found out.
    // 10 + 230 fills the canvas width of 240.
    const int left = 10;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(box.OnMeasureItem(static_cast<size_t>(c.item)), 20);
        wxBitmap canvas(240, 20);
        {
            // The inner block ends the memory DC before the bitmap is converted; while the DC
            // lives, the bitmap is still selected into it.
            wxMemoryDC dc(canvas);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetTextForeground(*wxBLACK);
            box.OnDrawItem(dc, wxRect(left, 0, 230, 20), c.item, c.flags);
        }
        const wxImage drawn = canvas.ConvertToImage();
        // The icon starts 2 pixels inside the indented item: for item 3 in the list that is 10 +
        // 16 + 2 = 28.
        EXPECT_EQ(firstColumnOf(drawn, 8, 255, 0, 0), left + c.indent + 2);
        // The text as drawn by hand at the place it belongs: the same ink.
        wxBitmap reference(240, 20);
        {
            wxMemoryDC dc(reference);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetTextForeground(*wxBLACK);
            // The text starts 20 pixels in, at 10 + 16 + 20 = 46 for item 3. Its y is worked out
            // in whole numbers from the font: with a character height of 16 it is (10 - 16) / 2 +
            // 2 = -1.
            dc.DrawText(box.GetString(static_cast<unsigned>(c.item)), left + c.indent + 20,
                        (20 / 2 - dc.GetCharHeight()) / 2 + 2);
        }
        const wxImage expected = reference.ConvertToImage();
        // Compares the first black pixel of each of the 20 rows. The search starts 18 pixels in,
        // which is the first column after the 16 wide icon at 2, so only the text counts.
        for (int y = 0; y < 20; ++y)
            EXPECT_EQ(firstColumnOf(drawn, y, 0, 0, 0, left + c.indent + 18),
                      firstColumnOf(expected, y, 0, 0, 0, left + c.indent + 18))
                << "row " << y;
    }
    wxBitmap canvas(40, 20);
    wxMemoryDC dc(canvas);
    // Item -1 is wxNOT_FOUND, the box with nothing chosen. There is no expectation here: the check
    // is that the call returns, although no string, icon or indent belongs to that item.
    box.OnDrawItem(dc, wxRect(0, 0, 40, 20), -1, 0);
}

// Feeds a mount table written by the test, so the result does not depend on what the machine has
// mounted.
TEST_F(FileBrowserTest, VolumesAreTheMountPointsUnderMediaAndMnt)
{
    const wxString table = docs.file("mounts");
    // Seven lines leave three volumes. /sys and / lie outside the media folders, /mnt itself is a
    // parent and not a volume, and the second /mnt/data line is a duplicate. The table writes a
    // space in a path as the octal \040, which has to be decoded. The order of the table is kept.
    TempDir::writeText(table, "sysfs /sys sysfs rw 0 0\n/dev/sda1 / ext4 rw 0 0\n"
                              "/dev/sdb1 /media/user/SD\\040CARD vfat rw 0 0\n"
                              "/dev/sdc1 /run/media/user/USB vfat rw 0 0\n/dev/sdd1 /mnt/data ext4 rw 0 0\n"
                              "/dev/sdd1 /mnt/data ext4 rw 0 0\ntmpfs /mnt tmpfs rw 0 0\n");
    const auto volumes = MountedVolumes::list(table);
    ASSERT_EQ(volumes.size(), 3u);
    EXPECT_EQ(volumes[0].root, "/media/user/SD CARD/");
    EXPECT_EQ(volumes[0].name, "SD CARD");
    EXPECT_EQ(volumes[1].root, "/run/media/user/USB/");
    EXPECT_EQ(volumes[2].root, "/mnt/data/");
    // A table that cannot be found gives an empty list, not an error.
    EXPECT_TRUE(MountedVolumes::list(docs.file("none")).empty());
}

// The default 650 x 300 cut the look-in row and the buttons off: the dialog starts from the
// default or stored size and grows to its content where that needs more, no further.
TEST_F(FileBrowserTest, SizeComesFromTheStoreOrDefaultGrownWhereItWouldCutTheButtonsOff)
{
    // The row without a stored size has to come first: the settings store is shared by all rows,
    // so once a size is written the default no longer applies.
    const struct
    {
        wxSize stored;
        wxSize start;
    } rows[] = {
        {wxSize(-1, -1), wxSize(650, 300)},
        {wxSize(800, 500), wxSize(800, 500)},
        {wxSize(1100, 600), wxSize(1100, 600)},
        {wxSize(400, 200), wxSize(400, 200)},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.stored.x);
        // A negative width marks the row that leaves the store untouched.
        if (row.stored.x > 0)
            FileDialogSettingsSQL::setDialogSize(row.stored);
        FileOpenDlg dialog(nullptr, "Open QUOR related files", folder, 7);
        dialog.Show();
        // Gives the window time to be laid out before its sizes are read.
        EventPump::forMs(300);
        const wxSize content = dialog.GetMinSize();
        const wxSize size = dialog.GetSize();
        // Width and height grow apart from each other. If the content needed 700 x 380, a stored
        // 400 x 200 would become 700 x 380, and a stored 800 x 500 would stay as it is.
        EXPECT_EQ(size, wxSize(std::max(row.start.x, content.x), std::max(row.start.y, content.y)));
        EXPECT_GE(dialog.GetClientSize().x, dialog.GetSizer()->GetMinSize().x);
        EXPECT_GE(dialog.GetClientSize().y, dialog.GetSizer()->GetMinSize().y);
        const wxRect client(dialog.GetClientSize());
        // A button's rectangle is in its parent's coordinates, so it can be held against the
        // client area directly. This catches a button that is cut off even where the sizer's
        // minimum seems to fit.
        for (wxButton* button : {dialog.getOpenButton(), dialog.getSeparateButton(), dialog.getCancelButton()})
            EXPECT_TRUE(client.Contains(button->GetRect())) << button->GetLabel();
        if (row.stored.x < 0)
        {
            // Makes sure the default row tests growth at all: were the content no wider than 650,
            // the row would pass without any.
            EXPECT_GT(content.x, 650) << "the default size holds the content: nothing to grow";
        }
        if (row.stored.x == 1100)
        {
            // The maximum above would also hold if the content were larger than 1100 x 600. This
            // line demands that the largest stored size really comes through unchanged.
            EXPECT_EQ(size, wxSize(1100, 600)) << "a stored size that holds the content is kept";
        }
        dialog.Hide();
    }
}

TEST_F(FileBrowserTest, ADoubledSeparatorLosesOneAndEscapeIsCancel)
{
    {
        // The fixture's folder already ends in a separator, so this path ends in two.
        FileOpenDlg dialog(nullptr, "Open QUOR related files", folder + "/", 7);
        EXPECT_EQ(dialog.getFolder(), folder);
    }
    FileOpenDlg dialog(nullptr, "Open QUOR related files", folder, 7);
    EXPECT_EQ(dialog.getFolder(), folder);
    EXPECT_EQ(dialog.getCancelButton()->GetLabel(), "Cancel");
    EXPECT_EQ(dialog.GetEscapeId(), FileOpenDlg::ID_CANCEL_BUTTON);
}

// Checks the order of folders and documents apart, since they follow different rules: only the
// name column's direction turns the folders round.
TEST_F(FileBrowserTest, FoldersComeFirstSortedByNameNotInFileSystemOrderAndHeaderClicksSortTheDocuments)
{
    for (const char* name : {"zeta", "alpha", "mid"})
        wxMkdir(folder + name);
    // The versions are chosen so that text order and number order differ, and the sizes so that
    // neither matches the name order. On disk they are b 612, a 3512, c 522 and d 17 + 2000 = 2017
    // bytes.
    document("b.quorlog", "1.2.3", 100);
    document("a.quorlog", "1.10.0", 3000);
    document("c.quorlog", "1.2.10", 10);
    document("d.quorcfg", "0.9.9", 2000);
    FileOpenDlg dialog(nullptr, "Open QUOR related files", folder, 7);
    // Folders before every document, in the header's name order (the file system gives any order).
    std::vector<wxString> folders = {"alpha", "mid", "zeta"};
    // Puts the present content of folders in front of the documents. The vector is captured by
    // reference, so assigning to it between the clicks changes what later calls expect.
    auto expect = [&](std::vector<wxString> documents) {
        std::vector<wxString> all = folders;
        all.insert(all.end(), documents.begin(), documents.end());
        EXPECT_EQ(names(dialog), all);
    };
    expect({"a.quorlog", "b.quorlog", "c.quorlog", "d.quorcfg"});
    EXPECT_EQ(headerImage(dialog, 0), FileOpenDlg::IMAGE_SORT_UP);

    // The list starts sorted by name, so the first click on that column reverses it, folders
    // included.
    clickHeader(dialog, 0);
    folders = {"zeta", "mid", "alpha"};
    expect({"d.quorcfg", "c.quorlog", "b.quorlog", "a.quorlog"});
    EXPECT_EQ(headerImage(dialog, 0), FileOpenDlg::IMAGE_SORT_DOWN);
    EXPECT_FALSE(dialog.isSortAscending());

    // "Firmware Version" is column 4: major, minor, build.
    clickHeader(dialog, 4);
    folders = {"alpha", "mid", "zeta"};
    // Compared number by number, 1.2.3 comes before 1.2.10 and both before 1.10.0; as text, 1.10.0
    // would come before the other two.
    expect({"d.quorcfg", "b.quorlog", "c.quorlog", "a.quorlog"});
    EXPECT_EQ(headerImage(dialog, 4), FileOpenDlg::IMAGE_SORT_UP);
    EXPECT_EQ(headerImage(dialog, 0), FileOpenDlg::IMAGE_NO_ARROW);
    clickHeader(dialog, 4);
    // Only the documents turn round here. The folders keep their rising name order, as the sort is
    // not by name.
    expect({"a.quorlog", "c.quorlog", "b.quorlog", "d.quorcfg"});
    clickHeader(dialog, 1);
    // By size: 522, 612, 2017, 3512.
    expect({"c.quorlog", "b.quorlog", "d.quorcfg", "a.quorlog"});
    // A click beside the columns changes nothing.
    clickHeader(dialog, 42);
    EXPECT_EQ(dialog.getSortColumn(), 1u);
}

TEST_F(FileBrowserTest, CellsShowEmptyNotAvailableAndFormattedValues)
{
    document("a.quorlog", "1.2.3");
    document("b.quorlog", "1.2.3");
    {
        // This browser exists only to scan the folder and so create the database rows that the
        // updates below change.
        FileOpenDlg first(nullptr, "", folder, 7);
    }
    // Puts "not known" values into a's row: 0 for the size and -1 for the numbers. The files on
    // disk stay as they are, so what the next browser shows must come from the database.
    details("UPDATE files SET fsize = 0, rpmmax = -1, mapmax = -1, trigerr = -1, hasGPS = -1, fdate = 1300000000 "
            "WHERE fname = 'a.quorlog'");
    details("UPDATE files SET fsize = 1536, rpmmax = 6500, mapmax = 180, trigerr = 0, hasGPS = 0 "
            "WHERE fname = 'b.quorlog'");
    FileOpenDlg dialog(nullptr, "", folder, 7);
    wxListCtrl* list = dialog.getList();
    ASSERT_EQ(list->GetItemCount(), 2);
    ASSERT_EQ(list->GetColumnCount(), 9);
    // Formatted in local time, as the list does it, so the expected text follows the time zone of
    // the machine.
    const wxString date = wxDateTime(static_cast<time_t>(1300000000)).Format("%Y-%m-%d %H:%M:%S");
    // An unknown size and an unknown GPS flag read "N/A", while unknown RPM, MAP and trigger error
    // values leave the cell empty.
    const std::vector<wxString> a = {"a.quorlog", "N/A", "QUORLOG file", date, "1.2.3", "", "", "", "N/A"};
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(list->GetItemText(0, c), a[static_cast<size_t>(c)]) << c;
    EXPECT_EQ(list->GetItemText(1, 1), wxFileName::GetHumanReadableSize(wxULongLong(1536), "N/A", 1));
    EXPECT_EQ(list->GetItemText(1, 5), "6500");
    // Zero trigger errors and a GPS flag of 0 are known values and have to be told apart from -1:
    // they show as "0" and "no".
    EXPECT_EQ(list->GetItemText(1, 7), "0");
    EXPECT_EQ(list->GetItemText(1, 8), "no");
}

TEST_F(FileBrowserTest, TypeEntriesFilterTheDocumentsAndKeepTheFolders)
{
    wxMkdir(folder + "sub");
    document("a.quorlog", "1.0.0");
    document("B.QUORCFG", "1.0.0");
    document("c.TriggerLog", "1.0.0");
    // Has a version line but none of the three known extensions, so it must not appear under any
    // entry, not even the one for every kind.
    TempDir::writeText(folder + "d.txt", "Version=1.0.0\n");
    FileOpenDlg dialog(nullptr, "", folder, 7);
    struct Case
    {
        // The position in the box is not the filter value. Positions 1, 2 and 3 stand for the bits
        // 1, 2 and 4, and position 0 for all of them, 1 + 2 + 4 = 7.
        int position;
        int filter;
        std::vector<wxString> names;
    } cases[] = {{1, 1, {"sub", "a.quorlog"}},
                 {2, 2, {"sub", "B.QUORCFG"}},
                 {3, 4, {"sub", "c.TriggerLog"}},
                 {0, 7, {"sub", "B.QUORCFG", "a.quorlog", "c.TriggerLog"}}};
    // The entry for every kind is tried last, so it has to bring back what the others took out.
    // There "B.QUORCFG" comes before "a.quorlog", because capitals sort ahead of small letters.
    for (const Case& c : cases)
    {
        choose(dialog.getTypeBox(), c.position);
        EXPECT_EQ(dialog.getKinds(), c.filter);
        EXPECT_EQ(names(dialog), c.names) << c.filter;
    }
}

// The box and the path list run in parallel: entry i shows a short name and path i is where it
// leads.
TEST_F(FileBrowserTest, LookInHoldsRootFoldersVolumesAndTheDefaultFolder)
{
    wxMkdir(folder + "inner");
    const wxString inner = folder + "inner/";
    FileOpenDlg dialog(nullptr, "", inner, 7);
    OwnBitmapComboBox* box = dialog.getLookIn();
    const wxArrayString parts = wxFileName::DirName(inner).GetDirs();
    const wxArrayString& paths = dialog.getLookInPaths();
    ASSERT_EQ(box->GetCount(), paths.size());
    EXPECT_EQ(box->GetString(0), "/");
    EXPECT_EQ(paths[0], "/");
    std::vector<int> indents;
    // Rebuilds the expected entries from the folder's parts. For a folder /tmp/x/inner/ the box
    // starts with "/", "tmp", "x" and "inner", with indents 1, 2 and 3 and entry 3 selected.
    wxString path = "/";
    for (size_t i = 0; i < parts.size(); ++i)
    {
        path += parts[i] + "/";
        EXPECT_EQ(box->GetString(static_cast<unsigned>(i + 1)), parts[i]);
        EXPECT_EQ(paths[i + 1], path);
        indents.push_back(static_cast<int>(i + 1));
    }
    EXPECT_EQ(box->getIndents(), indents);
    EXPECT_EQ(box->GetSelection(), static_cast<int>(parts.size()));
    // Asks for the volumes really mounted on this machine, so the count is right whether or not
    // there are any.
    const size_t volumes = MountedVolumes::list().size();
    EXPECT_EQ(box->GetCount(), 1 + parts.size() + volumes + 1);
    EXPECT_EQ(box->GetString(box->GetCount() - 1), "QUOR Default log directory");
    EXPECT_EQ(paths.Last(), DirHelper::getDir(DirHelper::DIR_ECU, true));

    // Choosing a folder lists it; the search result entry, chosen again, changes nothing.
    choose(box, static_cast<int>(parts.size() - 1));
    EXPECT_EQ(dialog.getFolder(), folder);
    EXPECT_EQ(names(dialog), std::vector<wxString>{"inner"});
    FileInfoArray found;
    found.push_back(std::make_unique<FileInfo>());
    // A path outside the open folder: search results keep their full path as the name, and the
    // folder stays what it was.
    found.back()->fname = "/elsewhere/x.quorlog";
    found.back()->ftype = "QUORLOG file";
    dialog.showSearchResults(found);
    EXPECT_EQ(box->GetString(static_cast<unsigned>(box->GetSelection())), "Search result");
    choose(box, box->GetSelection());
    EXPECT_EQ(names(dialog), std::vector<wxString>{"/elsewhere/x.quorlog"});
    EXPECT_EQ(dialog.getFolder(), folder);
}

// Goes through the ways to move between folders and then the ways to end the dialog. The same
// dialog is run modally again and again, so an ending must leave it fit for another run.
TEST_F(FileBrowserTest, NavigationAndTheEndingCodesSaveTheSettings)
{
    wxMkdir(folder + "sub");
    document("sub/in.quorlog", "1.0.0");
    document("a.quorlog", "1.0.0");
    {
        FileOpenDlg root(nullptr, "", "/", 7);
        root.getFileNameField()->SetValue("kept");
        // The root has no parent, so going up must leave both the folder and the typed name alone.
        tool(root, FileOpenDlg::ID_GO_UP);
        EXPECT_EQ(root.getFolder(), "/");
        EXPECT_EQ(root.getFileNameField()->GetValue(), "kept");
    }
    FileOpenDlg dialog(nullptr, "", folder, 7);
    // An empty field and a folder row leave "&Open" without effect.
    EXPECT_EQ(runModal(dialog, [&] { DialogTestSupport::click(dialog.getOpenButton()); }),
              DialogTestSupport::ModalGuard::kStuck);
    // A selected folder puts its name into the field, so the field is not empty in the next run;
    // "&Open" still must not end the dialog with a folder.
    ASSERT_TRUE(dialog.selectFile("sub"));
    EXPECT_EQ(dialog.getFileNameField()->GetValue(), "sub");
    EXPECT_FALSE(dialog.getToolBar()->GetToolEnabled(FileOpenDlg::ID_EXPORT_GPS));
    EXPECT_EQ(runModal(dialog, [&] { DialogTestSupport::click(dialog.getOpenButton()); }),
              DialogTestSupport::ModalGuard::kStuck);
    // Row 0 is "sub", as folders come first. Activating it enters the folder and clears the field,
    // so the old name cannot be opened in the new place.
    listEvent(dialog, wxEVT_LIST_ITEM_ACTIVATED, 0);
    EXPECT_EQ(dialog.getFolder(), folder + "sub/");
    EXPECT_EQ(dialog.getFileNameField()->GetValue(), "");
    EXPECT_EQ(names(dialog), std::vector<wxString>{"in.quorlog"});
    tool(dialog, FileOpenDlg::ID_GO_UP);
    EXPECT_EQ(dialog.getFolder(), folder);

    struct Ending
    {
        const char* what;
        std::function<void(FileOpenDlg&)> act;
        int code;
    };
    const Ending endings[] = {
        {"open", [](FileOpenDlg& d) { DialogTestSupport::click(d.getOpenButton()); }, wxID_OK},
        {"separate", [](FileOpenDlg& d) { DialogTestSupport::click(d.getSeparateButton()); }, wxID_YES},
        {"cancel", [](FileOpenDlg& d) { DialogTestSupport::click(d.getCancelButton()); }, wxID_CANCEL},
        {"escape",
         [](FileOpenDlg& d) {
             // Sends the button event that the dialog's escape id stands for. The real key is
             // tried in a test of its own.
             wxCommandEvent escape(wxEVT_BUTTON, d.GetEscapeId());
             d.ProcessWindowEvent(escape);
         },
         wxID_CANCEL},
        {"close box", [](FileOpenDlg& d) { d.Close(); }, wxID_CANCEL},
        {"activate", [](FileOpenDlg& d) { listEvent(d, wxEVT_LIST_ITEM_ACTIVATED, 1); }, wxID_OK},
    };
    // Widths that hold the content: a narrower one grows to it.
    int width = 900;
    for (const Ending& e : endings)
    {
        SCOPED_TRACE(e.what);
        // Selected anew for each ending, so that the path checks below hold for the cancelling
        // ones as well.
        ASSERT_TRUE(dialog.selectFile("a.quorlog"));
        dialog.SetSize(wxSize(++width, 420));
        EXPECT_EQ(runModal(dialog, [&] { e.act(dialog); }), e.code);
        EXPECT_EQ(dialog.GetPath(true), folder + "a.quorlog");
        EXPECT_EQ(dialog.GetPath(false), "a.quorlog");
        // Also shows that the table holds one row: a size is replaced, not added.
        EXPECT_EQ(settingsRows("SELECT width, height FROM dlgsize"),
                  std::vector<std::string>{std::to_string(width) + "|420"});
    }
}

TEST_F(FileBrowserTest, RoutePreviewNeedsTheGpsColumnAndAStoredPicture)
{
    document("with.quorlog", "1.0.0");
    document("without.quorlog", "1.0.0");
    {
        FileOpenDlg first(nullptr, "", folder, 7);
    }
    // Marks both logs as holding GPS data, so the only difference left between them is the stored
    // picture.
    details("UPDATE files SET hasGPS = 1");
    wxImage picture(30, 20);
    // The picture is found by the log's name with the extension .png. Its odd size of 30 x 20
    // shows that it is this one that is displayed.
    picture.SaveFile(folder + "with.png", wxBITMAP_TYPE_PNG);
    // The stored name "GPS data" is matched in any case.
    FileOpenDlg dialog(nullptr, "", folder, 7);
    ASSERT_FALSE(dialog.hasCourse()) << "no firmware description in this test";
    // The tool is a toggle: the 1 is its new state and shows the panel, and the 0 further down
    // hides it.
    tool(dialog, FileOpenDlg::ID_SHOW_ROUTE, 1);
    EXPECT_TRUE(dialog.getPreviewPanel()->IsShown());
    ASSERT_TRUE(dialog.selectFile("with.quorlog"));
    EXPECT_EQ(dialog.getPreview()->GetBitmap().GetSize(), wxSize(30, 20));
    EXPECT_FALSE(dialog.getToolBar()->GetToolEnabled(FileOpenDlg::ID_EXPORT_GPS)) << "no course symbol";
    // With no picture stored and no course symbol to make one from, the preview has to be emptied
    // and not keep the picture of the log before.
    ASSERT_TRUE(dialog.selectFile("without.quorlog"));
    EXPECT_FALSE(dialog.getPreview()->GetBitmap().IsOk());
    EXPECT_FALSE(wxFileExists(folder + "without.png")) << "nothing written";
    tool(dialog, FileOpenDlg::ID_SHOW_ROUTE, 0);
    EXPECT_FALSE(dialog.getPreviewPanel()->IsShown());

    // With the GPS column hidden there is no preview.
    FileDialogSettingsSQL::setColumnVisible("GPS data", false);
    // A new browser is opened for this, since the first was built while the column was still
    // visible. The stored picture is still there, so the empty preview is due to the hidden
    // column.
    FileOpenDlg hidden(nullptr, "", folder, 7);
    ASSERT_TRUE(hidden.selectFile("with.quorlog"));
    EXPECT_FALSE(hidden.getPreview()->GetBitmap().IsOk());
    EXPECT_FALSE(hidden.getToolBar()->GetToolEnabled(FileOpenDlg::ID_EXPORT_GPS));
}

// The first report creates the window, later ones reuse it and 100 takes it away. The counter goes
// up once per window created, which is how a window already gone can still be seen.
TEST_F(FileBrowserTest, PleaseWaitLastsFromTheFirstReportToTheHundredth)
{
    FileOpenDlg dialog(nullptr, "", folder, 7);
    const int before = dialog.getPleaseWaitCount();
    dialog.notify(10);
    ASSERT_NE(dialog.getPleaseWait(), nullptr);
    EXPECT_EQ(dialog.getPleaseWait()->GetTitle(), "Please wait...");
    EXPECT_TRUE(dialog.getPleaseWait()->IsShown());
    dialog.notify(60);
    dialog.notify(100);
    EXPECT_EQ(dialog.getPleaseWait(), nullptr);
    EXPECT_EQ(dialog.getPleaseWaitCount(), before + 1);
    // A lone 100 is both the first and the last report: it creates a window, hence the count of
    // before + 2, and removes it again at once.
    dialog.notify(100);
    EXPECT_EQ(dialog.getPleaseWait(), nullptr);
    EXPECT_EQ(dialog.getPleaseWaitCount(), before + 2);
    // A real scan of new documents reports through it.
    for (int i = 0; i < 5; ++i)
        document(wxString::Format("n%d.quorlog", i), "1.0.0");
    // The documents were written after the browser read the folder, so this choice lists it again
    // and has new files to scan.
    choose(dialog.getTypeBox(), 1);
    EXPECT_EQ(dialog.getPleaseWait(), nullptr);
    EXPECT_GT(dialog.getPleaseWaitCount(), before + 2);
}

// The end of a drag only starts a timer; a drop on the dialog within that time keeps it open.
TEST_F(FileBrowserTest, ADragEndsTheDialogUnlessItWasDroppedOnItself)
{
    document("a.quorlog", "1.0.0");
    FileOpenDlg dialog(nullptr, "", folder, 7);
    // Dropped back on the dialog: it stays.
    const auto ran = std::chrono::steady_clock::now();
    EXPECT_EQ(runModal(dialog,
                       [&] {
                           // The drop is delivered after the drag has returned, so the timer is
                           // already running and OnDropFiles has to call the ending off.
                           dialog.m_ownDrag = true;
                           dialog.dragReturned();
                           dialog.OnDropFiles(wxArrayString(1, &folder));
                       }),
              DialogTestSupport::ModalGuard::kStuck);
    // Dropped elsewhere (or cancelled): ends about half a second later, settings saved.
    FileDialogSettingsSQL::setDialogSize(wxSize(1, 1));
    std::chrono::steady_clock::time_point returned;
    EXPECT_EQ(runModal(dialog,
                       [&] {
                           dialog.m_ownDrag = true;
                           returned = std::chrono::steady_clock::now();
                           dialog.dragReturned();
                           // The wait is the timer's: a loaded machine's display can take
                           // seconds more to end the dialog, which no bound on the clock holds.
                           EXPECT_TRUE(dialog.getDragEndTimer().IsRunning());
                           EXPECT_TRUE(dialog.getDragEndTimer().IsOneShot());
                           EXPECT_EQ(dialog.getDragEndTimer().GetInterval(), FileOpenDlg::kDragEndMs);
                       }),
              wxID_CANCEL);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - returned).count();
    EXPECT_EQ(FileOpenDlg::kDragEndMs, 500);
    // Leaves 50 ms below the interval of 500 for differences between the timer and this clock.
    // There is no upper bound, so a slow machine cannot fail the test.
    EXPECT_GE(ms, 450);
    EXPECT_NE(settingsRows("SELECT width FROM dlgsize"), std::vector<std::string>{"1"});
    (void)ran;
}

TEST_F(FileBrowserTest, ColumnDialogMovesChecksAndSavesOnlyOnSave)
{
    const std::vector<wxString> defaults = {"Name",    "Size",    "Type",  "Date Modified", "Firmware Version",
                                            "RPM Max", "MAP Max", "No.of trigger errors", "GPS data"};
    auto labels = [](wxCheckListBox* list) {
        std::vector<wxString> out;
        for (unsigned i = 0; i < list->GetCount(); ++i)
            out.push_back(list->GetString(i));
        return out;
    };
    // Selects a row and presses a move button by its id. A negative selection stands for no row
    // selected.
    auto move = [](FileDialogSettingsDialog& d, int selection, int id) {
        if (selection >= 0)
            d.getList()->SetSelection(selection);
        else
            d.getList()->SetSelection(wxNOT_FOUND);
        wxCommandEvent click(wxEVT_BUTTON, id);
        d.ProcessWindowEvent(click);
    };
    // Check changes the tick without sending an event, so the event follows by hand. The handler
    // may then set the tick back, as it does for "Name".
    auto toggle = [](FileDialogSettingsDialog& d, unsigned item, bool checked) {
        d.getList()->Check(item, checked);
        wxCommandEvent event(wxEVT_CHECKLISTBOX, d.getList()->GetId());
        event.SetInt(static_cast<int>(item));
        event.SetEventObject(d.getList());
        d.getList()->GetEventHandler()->ProcessEvent(event);
    };
    {
        FileDialogSettingsDialog d(nullptr);
        EXPECT_EQ(d.GetTitle(), "File dialog settings");
        EXPECT_EQ(labels(d.getList()), defaults);
        // Moves that must change nothing: "Name" keeps the top place, so row 1 cannot go up nor
        // row 0 down, row 8 is the last, and without a selection there is nothing to move.
        struct NoMove
        {
            int selection;
            int id;
        } noMoves[] = {{1, FileDialogSettingsDialog::ID_MOVE_UP},
                       {0, FileDialogSettingsDialog::ID_MOVE_DOWN},
                       {8, FileDialogSettingsDialog::ID_MOVE_DOWN},
                       {-1, FileDialogSettingsDialog::ID_MOVE_UP},
                       {-1, FileDialogSettingsDialog::ID_MOVE_DOWN}};
        for (const NoMove& m : noMoves)
        {
            move(d, m.selection, m.id);
            EXPECT_EQ(labels(d.getList()), defaults) << m.selection;
        }
        // Unticks "Firmware Version" before the move, so that the tick can be seen to travel with
        // its label. Moving row 3 down swaps rows 3 and 4, and the selection follows to 4 so that
        // the button can be pressed again.
        toggle(d, 4, false);
        move(d, 3, FileDialogSettingsDialog::ID_MOVE_DOWN);
        EXPECT_EQ(d.getList()->GetString(3), "Firmware Version");
        EXPECT_FALSE(d.getList()->IsChecked(3));
        EXPECT_EQ(d.getList()->GetString(4), "Date Modified");
        EXPECT_TRUE(d.getList()->IsChecked(4));
        EXPECT_EQ(d.getList()->GetSelection(), 4);
        toggle(d, 0, false);
        EXPECT_TRUE(d.getList()->IsChecked(0)) << "Name stays shown";
        // The close box stores nothing.
        EXPECT_EQ(runModal(d, [&] { d.Close(); }), wxID_CANCEL);
    }
    // The tick taken away above was never saved, so no column is stored as hidden.
    EXPECT_EQ(settingsRows("SELECT name FROM columns WHERE visible = 0"), std::vector<std::string>{});

    document("a.quorlog", "1.0.0");
    FileOpenDlg browser(nullptr, "", folder, 7);
    // Sorts by another column than the first, so that the return to "Name" checked at the end is a
    // real change.
    clickHeader(browser, 2);
    // Set up before the right click, because that event does not return until the settings dialog
    // it opens has been answered.
    DialogTestSupport::WhenModal<FileDialogSettingsDialog> answer([&](FileDialogSettingsDialog* d) {
        toggle(*d, 1, false);
        // Seven moves up take "GPS data" from row 8 to row 1, just below "Name", where it can go
        // no further. "Size", already unticked, is pushed down to row 2.
        for (int at = 8; at > 1; --at)
            move(*d, at, FileDialogSettingsDialog::ID_MOVE_UP);
        for (wxButton* b : DialogTestSupport::buttonsOf(d))
            if (b->GetLabel() == "Save and close")
                DialogTestSupport::click(b);
    });
    wxListEvent rightClick(wxEVT_LIST_COL_RIGHT_CLICK, browser.getList()->GetId());
    rightClick.SetEventObject(browser.getList());
    browser.getList()->GetEventHandler()->ProcessEvent(rightClick);
    // Hidden columns keep their place in the stored order: "Size" is third with visibility 0,
    // though the list no longer shows it.
    EXPECT_EQ(settingsRows("SELECT name || ':' || visible FROM columns ORDER BY c_order"),
              (std::vector<std::string>{"Name:1", "GPS data:1", "Size:0", "Type:1", "Date Modified:1",
                                        "Firmware Version:1", "RPM Max:1", "MAP Max:1", "No.of trigger errors:1"}));
    EXPECT_EQ(settingsRows("SELECT c_order FROM columns ORDER BY c_order"),
              (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
    std::vector<wxString> headers;
    for (int c = 0; c < browser.getList()->GetColumnCount(); ++c)
    {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        browser.getList()->GetColumn(c, item);
        headers.push_back(item.GetText());
    }
    // Eight headers remain of the nine columns, and the open browser takes them over without being
    // built again.
    EXPECT_EQ(headers, (std::vector<wxString>{"Name", "GPS data", "Type", "Date Modified", "Firmware Version",
                                              "RPM Max", "MAP Max", "No.of trigger errors"}));
    EXPECT_EQ(browser.getSortColumn(), 0u);
    EXPECT_TRUE(browser.isSortAscending());
}

// The records are made in memory with no files behind them, so the time measured is that of
// filling the list and not of scanning a folder.
TEST_F(FileBrowserTest, TenThousandRowsGoIntoTheListQuickly)
{
    FileOpenDlg dialog(nullptr, "", folder, 7);
    FileInfoArray records;
    for (int i = 0; i < 10000; ++i)
    {
        records.push_back(std::make_unique<FileInfo>());
        records.back()->fname = wxString::Format("log-%05d.quorlog", i);
        records.back()->ftype = "QUORLOG file";
        records.back()->fsize = 1000 + i;
        records.back()->fdate = 1300000000 + i;
    }
    const auto start = std::chrono::steady_clock::now();
    dialog.showSearchResults(records);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(dialog.getList()->GetItemCount(), 10000);
    std::printf("10000 rows into the list: %lld ms\n", static_cast<long long>(ms));
#ifndef TUNEBENCH_SANITIZED
    // Left out where TUNEBENCH_SANITIZED is defined; the row count above is checked in either
    // case.
    EXPECT_LT(ms, 1000) << "a loose bound for a shared machine; the goal is under 300 ms";
#endif
}

namespace
{
// A window of the program's that takes dropped files, as the main window does.
class DropRecorder : public wxFileDropTarget
{
public:
    // Keeps a reference to the caller's array, which therefore has to outlive the window that owns
    // this target.
    explicit DropRecorder(wxArrayString& into) : m_into(into) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override
    {
        for (const wxString& name : names)
            m_into.Add(name);
        // Returning true tells the drag source that the drop was accepted.
        return true;
    }

private:
    wxArrayString& m_into;
};

// Plays pointer steps through xdotool one by one from a timer, so they also run inside the
// toolkit's drag loop.
class PointerScript : public wxTimer
{
public:
    // Plays one step every 80 ms from the moment it is made. The timer needs a running event loop,
    // so it is created inside the modal run.
    explicit PointerScript(std::vector<std::string> steps) : m_steps(std::move(steps)) { Start(80); }
    void Notify() override
    {
        // The tick after the last step only stops the timer.
        if (m_next >= m_steps.size())
        {
            Stop();
            return;
        }
        // The output is thrown away, so the exit status is what tells a failed step, for instance
        // where xdotool is not installed.
        const std::string command = "xdotool " + m_steps[m_next++] + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
    // True once the last step has been taken, without waiting for the tick that stops the timer.
    bool done() const { return m_next >= m_steps.size(); }

private:
    std::vector<std::string> m_steps;
    size_t m_next = 0;
};

// Takes screen coordinates, so callers convert from a window's own coordinates first.
std::string moveTo(const wxPoint& p)
{
    return "mousemove " + std::to_string(p.x) + " " + std::to_string(p.y);
}
}

TEST_F(FileBrowserTest, ARealDragToAnotherWindowEndsTheDialogAndOneBackOnItKeepsIt)
{
    const wxString log = document("a.quorlog", "1.0.0");
    // Declared before the target window, so it is destroyed after it and the recorder's reference
    // stays valid. The window owns the recorder and deletes it.
    wxArrayString dropped;
    wxFrame target(nullptr, wxID_ANY, "target", wxPoint(0, 0), wxSize(250, 250));
    target.SetDropTarget(new DropRecorder(dropped));
    target.Show();
    FileOpenDlg dialog(nullptr, "", folder, 7);
    int drags = 0;
    // Counts the drags that really begin. Skip passes the event on; without it the dialog's own
    // handler would not start the drag.
    dialog.getList()->Bind(wxEVT_LIST_BEGIN_DRAG, [&](wxListEvent& e) {
        ++drags;
        e.Skip();
    });
    struct Case
    {
        const char* where;
        bool toOther;
        // The drop on the dialog itself comes first. The drag counter and the recorded names run
        // on through both cases, so the first expects one drag and no names, the second two drags
        // and the one log.
        int code;
    } cases[] = {{"on itself", false, DialogTestSupport::ModalGuard::kStuck}, {"on another window", true, wxID_CANCEL}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.where);
        FileDialogSettingsSQL::setDialogSize(wxSize(1, 1));
        std::unique_ptr<PointerScript> script;
        const int code = runModal(dialog, [&] {
            // Beside the dialog wherever it came up.
            const wxRect shown = dialog.GetScreenRect();
            // The target goes 10 pixels to the right of the dialog if its width of 250 then ends
            // left of x = 1280, otherwise to the left. A right edge at 1000 gives 1260 and so x =
            // 1010; at 1100 it would give 1360, so the target goes to the dialog's left edge minus
            // 250 + 10.
            target.Move(shown.GetRight() + 10 + 250 < 1280 ? shown.GetRight() + 10 : shown.GetLeft() - 260, shown.y);
            // Lets the move take effect before positions on the target are turned into screen
            // coordinates.
            EventPump::forMs(200);
            wxRect row;
            dialog.getList()->GetItemRect(0, row);
            const wxPoint start = dialog.getList()->ClientToScreen(wxPoint(row.x + 30, row.y + row.height / 2));
            const wxPoint end = c.toOther ? target.ClientToScreen(wxPoint(150, 150))
                                          : dialog.ClientToScreen(wxPoint(2, 2));  // the dialog's own ground
            std::vector<std::string> steps = {moveTo(start), moveTo(start + wxPoint(1, 0)), "mousedown 1"};
            // Twelve short moves with the button down carry the pointer 36 pixels across and 24
            // down, enough for the toolkit to take it as a drag and not a click.
            for (int i = 1; i <= 12; ++i)
                steps.push_back(moveTo(start + wxPoint(3 * i, 2 * i)));
            steps.push_back(moveTo(end));
            // Two more moves inside the destination, so that it sees the pointer arrive and move
            // before the button is let go.
            steps.push_back(moveTo(end + wxPoint(3, 3)));
            steps.push_back(moveTo(end + wxPoint(5, 5)));
            steps.push_back("mouseup 1");
            // There are 19 steps, so the script needs at least about 1.5 s. In the first case only
            // the guard ends the run, and the script must be through by then.
            script = std::make_unique<PointerScript>(steps);
        });
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(drags, c.toOther ? 2 : 1);
        ASSERT_TRUE(script && script->done());
        // Were the two windows to overlap, a drop meant for one could land on the other and the
        // codes above would prove nothing.
        ASSERT_FALSE(dialog.GetScreenRect().Intersects(target.GetScreenRect())) << "the target is not covered";
        if (c.toOther)
        {
            EXPECT_EQ(dropped, wxArrayString(1, &log));
            EXPECT_NE(settingsRows("SELECT width FROM dlgsize"), std::vector<std::string>{"1"});
        }
        else
            EXPECT_TRUE(dropped.empty());
    }
}

namespace
{
// Degrees as the GPS reader packs them: whole degrees and minutes x 10000.
int32_t browserPackedDegrees(double degrees)
{
    // 10.005 degrees are 10 whole degrees and 0.3 minutes: 10 * 1000000 + 0.3 * 10000 = 10003000.
    // Rounding keeps a product just below a whole number from losing one.
    const double whole = std::floor(degrees);
    return static_cast<int32_t>(std::lround(whole * 1000000.0 + (degrees - whole) * 60.0 * 10000.0));
}

VORUPacket browserFix(double latitude, double longitude)
{
    return LogHistoryTestSupport::gpsFix(browserPackedDegrees(latitude), browserPackedDegrees(longitude), 10000);
}
}

// Sets up the shared objects that making a picture needs, in order: the log history, then a
// firmware description with a course symbol, then the browser.
TEST_F(FileBrowserTest, WithACourseSymbolAMissingRoutePictureIsMadeBesideTheLogOnce)
{
    QuorContext* context = QuorContext::getInstance() ? QuorContext::getInstance() : QuorContext::createInstance();
    // Clears the entry before a new history manager is made, so that nothing left there by another
    // test is used.
    context->setObject("LogHistoryBase", nullptr);
    std::unique_ptr<LogHistoryMgr> history(LogHistoryMgr::createInstance(nullptr, nullptr, nullptr));
    MTConfigData* description = MTConfigData::createGlobal();
    auto* course = new Symbol;
    // The symbol's name is what counts here; its expression is a constant 0.
    course->setExpression("course", "0");
    description->addSymbol(course);
    using LogHistoryTestSupport::record;
    LogHistoryTestSupport::writeLog(folder + "lap.quorlog",
                                    {browserFix(10.0, 10.0), record(1000), browserFix(10.0, 10.005), record(1000),
                                     browserFix(10.005, 10.005), record(1000)});
    LogHistoryTestSupport::writeLog(folder + "still.quorlog", {record(1000), record(1100)});
    {
        FileOpenDlg first(nullptr, "", folder, 7);
        // The scan leaves out logs without a version, which is why their rows are written by hand
        // below.
        ASSERT_EQ(first.getList()->GetItemCount(), 0) << "the written logs carry no version";
    }
    // The details database lists the logs as a scan of versioned logs would have.
    SqlScript::run(folder + FileInfo::kDatabaseName,
                   "CREATE TABLE IF NOT EXISTS files (fname VARCHAR(255), fsize INTEGER, ftype VARCHAR(50), "
                   "fdate INTEGER, fw_major TINYINT, fw_minor TINYINT, fw_build TINYINT, rpmmax INTEGER, "
                   "mapmax INTEGER, trigerr INTEGER, hasGPS TINYINT, isgpsdatechk TINYINT);"
                   "INSERT INTO files (fname, fsize, ftype, fdate, fw_major, fw_minor, fw_build, hasGPS) VALUES "
                   "('lap.quorlog', 1, 'QUORLOG file', 0, 1, 0, 0, 1), "
                   "('still.quorlog', 1, 'QUORLOG file', 0, 1, 0, 0, 1);");
    FileOpenDlg dialog(nullptr, "", folder, 7);
    ASSERT_TRUE(dialog.hasCourse());
    ASSERT_TRUE(dialog.selectFile("lap.quorlog"));
    EXPECT_TRUE(dialog.getToolBar()->GetToolEnabled(FileOpenDlg::ID_EXPORT_GPS));
    // Selecting the log is enough to have the picture written next to it and shown.
    EXPECT_TRUE(wxFileExists(folder + "lap.png"));
    EXPECT_TRUE(dialog.getPreview()->GetBitmap().IsOk());
    EXPECT_FALSE(wxFileExists(folder + "lap.kml")) << "the picture alone";
    // A log without a track gives no picture and an empty preview.
    ASSERT_TRUE(dialog.selectFile("still.quorlog"));
    EXPECT_FALSE(wxFileExists(folder + "still.png"));
    EXPECT_FALSE(dialog.getPreview()->GetBitmap().IsOk());
    // The description and the history are shared through globals, so they are taken down for the
    // tests that follow. The context's entry is cleared last, as it must not go on pointing to the
    // deleted manager. The browser still exists at this point, so nothing more may be selected in
    // it.
    MTConfigData::destroyGlobal();
    history.reset();
    context->setObject("LogHistoryBase", nullptr);
}

// Checks the list's content part by part before comparing a picture, so that a failure names the
// column or row and not just a difference in pixels.
TEST_F(FileBrowserTest, TheListLooksAsReviewed)
{
    // Fixed names, sizes and versions; the date column is hidden, as it shows local time.
    wxMkdir(folder + "sessions");
    document("lap.quorlog", "1.4.0", 2048);
    document("base.quorcfg", "1.4.0", 100);
    document("crank.triggerlog", "1.2.7", 10);
    FileDialogSettingsSQL::setColumnVisible("Date Modified", false);
    FileOpenDlg dialog(nullptr, "Open QUOR related files", folder, 7);
    dialog.Show();
    // Sorts by size, rising, so the documents have to follow the order 117, 522, 2560 bytes, which
    // is also their name order.
    clickHeader(dialog, 1);
    EventPump::forMs(200);
    // What the picture shows, part by part: the columns, the rows by size with the folder first,
    // each row's texts, and the folder's icon apart from the documents'.
    wxListCtrl* list = dialog.getList();
    std::vector<wxString> headers;
    for (int c = 0; c < list->GetColumnCount(); ++c)
    {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH);
        ASSERT_TRUE(list->GetColumn(c, column));
        // Columns without width are not seen on screen, so they are not counted among the headers.
        if (column.GetWidth() > 0)
            headers.push_back(column.GetText());
    }
    ASSERT_GE(headers.size(), 4u);
    EXPECT_EQ((std::vector<wxString>(headers.begin(), headers.begin() + 4)),
              (std::vector<wxString>{"Name", "Size", "Type", "Firmware Version"}));
    EXPECT_EQ(std::count(headers.begin(), headers.end(), wxString("Date Modified")), 0);
    // The sizes follow from how the documents are written: 17 + 100 = 117 bytes, 512 + 10 = 522,
    // and 512 + 2048 = 2560, which is 2.5 KB. An empty text is a cell left unchecked, not one
    // expected to be empty.
    const std::vector<std::vector<wxString>> rows = {
        {"sessions", "", "Folder", ""},
        {"base.quorcfg", "117 B", "QUORCFG file", "1.4.0"},
        {"crank.triggerlog", "522 B", "", "1.2.7"},
        {"lap.quorlog", "2.5 KB", "QUORLOG file", "1.4.0"},
    };
    ASSERT_EQ(list->GetItemCount(), static_cast<int>(rows.size()));
    std::vector<int> icons;
    for (size_t r = 0; r < rows.size(); ++r)
    {
        for (size_t c = 0; c < rows[r].size(); ++c)
        {
            if (!rows[r][c].empty())
            {
                EXPECT_EQ(list->GetItemText(static_cast<long>(r), static_cast<int>(c)), rows[r][c]) << r << ", " << c;
            }
        }
        wxListItem item;
        item.SetId(static_cast<long>(r));
        item.SetMask(wxLIST_MASK_IMAGE);
        ASSERT_TRUE(list->GetItem(item));
        icons.push_back(item.GetImage());
    }
    // Row 0 is the folder. The documents may share an icon among themselves, but none may have the
    // folder's.
    for (size_t r = 1; r < icons.size(); ++r)
        EXPECT_NE(icons[r], icons[0]) << rows[r][0];
    const wxString shot = ScreenShots::shoot(dialog.getList(), docs.path(), "list");
    ScreenShots::expectLooksAsReviewed(shot, std::string(TestPaths::dataDir()) + "/gui/file_browser_list.png", 60);
    dialog.Hide();
}

TEST_F(FileBrowserTest, TheEscapeKeyCancelsAndSavesTheSettings)
{
    FileOpenDlg dialog(nullptr, "", folder, 7);
    // Width 1 marks the store, as the dialog cannot have that size. It is written after the dialog
    // was built, so only the saving on Escape can replace it.
    FileDialogSettingsSQL::setDialogSize(wxSize(1, 1));
    std::unique_ptr<PointerScript> script;
    const int code = runModal(dialog, [&] {
        // The pointer is put inside the dialog before the key is pressed, so the key also reaches
        // it where the keyboard follows the pointer.
        const wxPoint inside = dialog.GetScreenRect().GetPosition() + wxPoint(40, 40);
        dialog.Raise();
        dialog.SetFocus();
        script = std::make_unique<PointerScript>(std::vector<std::string>{moveTo(inside), "key Escape"});
    });
    EXPECT_EQ(code, wxID_CANCEL);
    EXPECT_NE(settingsRows("SELECT width FROM dlgsize"), std::vector<std::string>{"1"});
}

// A folder of twenty documents, with the default size and with a stored one far lower: the
// list shows eight whole rows at least, and the look-in box is as high as GTK draws it.
TEST_F(FileBrowserTest, TheListShowsEightRowsWhateverTheStoredSize)
{
    // Twenty documents are more than the eight rows asked for, so the eighth row exists and the
    // list has reason to scroll.
    for (int i = 0; i < 20; ++i)
        document(wxString::Format("log%02d.quorlog", i), "1.4.00");
    // The case without a stored size comes first, before one is written. The stored height of 150
    // is too low for eight rows, so the dialog must grow.
    for (const wxSize stored : {wxSize(-1, -1), wxSize(650, 150)})
    {
        SCOPED_TRACE(stored.y);
        if (stored.x > 0)
            FileDialogSettingsSQL::setDialogSize(stored);
        FileOpenDlg dialog(nullptr, "Open QUOR related files", folder, 7);
        dialog.Show();
        EventPump::forMs(300);
        ASSERT_EQ(dialog.getList()->GetItemCount(), 20);
        EXPECT_GE(dialog.getList()->GetCountPerPage(), 8);
        wxRect row;
        // Row 7 is the eighth. Its rectangle is in the list's own coordinates, so a bottom edge
        // within the client height means that the row is whole.
        ASSERT_TRUE(dialog.getList()->GetItemRect(7, row));
        EXPECT_LE(row.GetBottom(), dialog.getList()->GetClientSize().y) << "the eighth row is cut";
        EXPECT_GE(dialog.getLookIn()->GetSize().y, dialog.getLookIn()->GetBestSize().y);
        // The growing has a limit as well: the dialog must still fit into the usable area of the
        // first display.
        EXPECT_TRUE(wxDisplay(0u).GetClientArea().Contains(dialog.GetScreenRect()));
        dialog.Hide();
    }
}
