// The running program on a writable tree that another TuneBench holds: it says so at its start,
// and a setting the user changes in it holds until it closes without reaching the other one's
// settings file.
#include "application/startup/MyApp.h"

#include "AppTestSupport.h"

#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigFile.h"
#include "shell/gui/UserLogWindow.h"
#include "application/mainwindow/MainFrame.h"
#include "tools/settings/GPSConfigDialog2.h"

#include "support/DialogTestSupport.h"
#include "support/TempDir.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/modalhook.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace
{
const char kHeldBackText[] = "Settings are not saved: another TuneBench uses this writable tree";

wxString settingsPath()
{
    return DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "k5gui.cfg";
}

ino_t inodeOf(const wxString& path)
{
    struct stat st;
    return ::stat(path.fn_str(), &st) == 0 ? st.st_ino : 0;
}

wxString userLogText()
{
    std::vector<UserLogWindow*> logs;
    WindowLookup::collect(wxGetApp().getMainFrame(), logs);
    return logs.empty() ? wxString() : logs.front()->ToText();
}

size_t occurrences(const wxString& text, const wxString& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + part.length()))
        ++count;
    return count;
}

// Every box other than the GPS settings dialog is answered at once and its title kept: a
// failure box among them, say.
class OtherBoxes : public wxModalDialogHook
{
public:
    OtherBoxes() { Register(); }
    ~OtherBoxes() override { Unregister(); }

    std::vector<wxString> titles;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<GPSConfigDialog2*>(dialog) != nullptr)
            return wxID_NONE;
        titles.push_back(dialog->GetTitle());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// Preferences > GPS Communication, the baud rate chosen and Save pressed, as a user does;
// true when the dialog closed as after a save.
bool chooseGpsBaudRate(const wxString& rate)
{
    MainFrame* frame = wxGetApp().getMainFrame();
    const int row = WindowLookup::menuItem(frame, "Preferences", "GPS Communication");
    EXPECT_NE(row, wxNOT_FOUND) << WindowLookup::menuTitles(frame);
    bool closed = false;
    bool chosen = false;
    DialogTestSupport::WhenModal<GPSConfigDialog2> script([&](GPSConfigDialog2* gps) {
        std::vector<wxComboBox*> boxes;
        WindowLookup::collect(gps, boxes);
        // Enabled, port, baud rate.
        if (boxes.size() == 3u)
        {
            boxes[2]->SetValue(rate);
            chosen = boxes[2]->GetValue() == rate;
        }
        WindowLookup::press(WindowLookup::buttonLabelled(gps, "Save"));
        closed = !gps->IsModal();
        if (gps->IsModal())
            gps->EndModal(wxID_CANCEL);
    });
    WindowLookup::runCommand(frame, row);
    AppTestSupport::pump(300);
    EXPECT_TRUE(chosen) << rate;
    return closed;
}
}

TEST(SharedTreeSettingsTest, TheStartSaysThatItsWindowAndProgramSettingsAreNotSaved)
{
    bcMessageDialog* box = nullptr;
    ASSERT_TRUE(AppTestSupport::pump(5000, [&] {
        box = dynamic_cast<bcMessageDialog*>(AppTestSupport::topLevelWithTitle("Writable tree in use"));
        return box != nullptr && box->IsShown();
    }));
    const wxString text = box->getMessage();
    EXPECT_TRUE(text.StartsWith("Another TuneBench is using the writable tree\n" + AppTestSupport::writableRoot() + "\n"))
        << text;
    EXPECT_NE(text.find("will not save its window and program settings (gui.cfg and\nk5gui.cfg)"), wxString::npos)
        << text;
    EXPECT_NE(text.find("lasts until it closes"), wxString::npos) << text;
}

TEST(SharedTreeSettingsTest, AChangedSettingHoldsForTheRunLeavesTheOtherOnesFileAndIsToldOnce)
{
    const wxString path = settingsPath();
    const std::string onDisk = TempDir::readText(path);
    const ino_t inode = inodeOf(path);
    ASSERT_NE(inode, 0u);
    AppTestSupport::pump(500);
    EXPECT_EQ(occurrences(userLogText(), kHeldBackText), 0u) << "told before anything changed";

    OtherBoxes otherBoxes;
    // The dialog closes as after a save, with no failure box; the change holds in this run.
    EXPECT_TRUE(chooseGpsBaudRate("9600"));
    EXPECT_TRUE(otherBoxes.titles.empty()) << otherBoxes.titles.front();
    EXPECT_EQ(getConfigFile(0)->readFromGroup("/gps", "baudrate", wxString()), "9600");
    // The other one's file as it left it, not even replaced by an equal one.
    EXPECT_EQ(TempDir::readText(path), onDisk);
    EXPECT_EQ(inodeOf(path), inode);
    ASSERT_TRUE(AppTestSupport::pump(3000, [] { return occurrences(userLogText(), kHeldBackText) == 1; }))
        << userLogText();
    const wxString log = userLogText();
    EXPECT_NE(log.find(kHeldBackText + wxString(" (") + DirHelper::getDir(DirHelper::DIR_CONFIG) +
                       "). What you change in this TuneBench lasts until it closes"),
              wxString::npos)
        << log;

    // A second change: held too, and not told again.
    EXPECT_TRUE(chooseGpsBaudRate("19200"));
    EXPECT_TRUE(otherBoxes.titles.empty()) << otherBoxes.titles.front();
    EXPECT_EQ(getConfigFile(0)->readFromGroup("/gps", "baudrate", wxString()), "19200");
    EXPECT_EQ(TempDir::readText(path), onDisk);
    AppTestSupport::pump(500);
    EXPECT_EQ(occurrences(userLogText(), kHeldBackText), 1u) << userLogText();
    EXPECT_EQ(occurrences(userLogText(), "could not be saved"), 0u) << userLogText();
}
