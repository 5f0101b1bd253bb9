/*
 * Runs the serial port dialog in a modal loop against the shared ECU settings and checks its end
 * code, the settings object and the file on disk. A test first puts known values into that object
 * with hold; run then opens the dialog, notes the text it shows and lets the test's action type
 * and press inside the loop. Ok ends with 4 and writes port, rate and flag, while Cancel, the
 * close box and Escape leave object and file as they were. Two further tests measure the dialog
 * against its title and press Return through simulated keys.
 */
#include "tools/settings/SerialConfigDialog.h"

#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/SerialHelper.h"
#include "tools/settings/SerialConfigPanel.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/font.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <vector>

using DialogTestSupport::ModalGuard;

namespace
{
// The process-wide ECU settings the dialog edits, set as a stored file would have left them.
class SerialConfigDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Called for its effect alone, the result is dropped. The settings object is fetched after
        // it and must not be null, as the tests write through it without a check of their own.
        SerialHelper::getECUComm();
        ecu = SerialHelper::getECUConfig();
        ASSERT_NE(ecu, nullptr);
    }
    // The object outlives a single test, so each test sets all three values before it makes its
    // dialog; otherwise it would start from what the test before it left.
    void hold(const wxString& name, int baud, bool enabled)
    {
        ecu->setPortName(name);
        ecu->setBaudRate(baud);
        ecu->m_enabled = enabled;
    }
    // The dialog's result after the action ran inside its modal loop; what the box showed then.
    int run(const std::function<void(SerialConfigDialog&)>& action)
    {
        SerialConfigDialog dialog(nullptr);
        // A dialog that the action fails to end would block the whole test run. The guard limits
        // the wait to 5000 ms, and its flag turns that case into a failure below.
        ModalGuard guard(dialog, 5000);
        // Read before the modal loop starts, so this is the text the dialog filled in itself and
        // not what the action types later.
        shown = dialog.getPanel()->getPortText()->GetValue();
        const int result = DialogTestSupport::runModal(dialog, [&] { action(dialog); });
        EXPECT_FALSE(guard.fired) << "the dialog did not end";
        return result;
    }
    // The root key as the file on disk gives it to a fresh reader.
    static wxString storedOnDisk(const wxString& key)
    {
        // A second reader on the same path sees what was really written; the registered file
        // object could answer from memory. The default "(none)" keeps a missing key apart from a
        // port stored as empty text.
        ConfigFile file(getConfigFilePath(0));
        return file.readFromGroup("/", key, "(none)");
    }
    static void type(SerialConfigDialog& dialog, const wxString& text)
    {
        dialog.getPanel()->getPortText()->SetValue(text);
    }

    SettingsDir settings;
    SerialConfig* ecu = nullptr;
    wxString shown;
};

void pressOk(SerialConfigDialog& d)
{
    DialogTestSupport::press(d, SerialConfigPanel::ID_OK);
}
}

TEST_F(SerialConfigDialogTest, OkStoresTheNameShownOrTypedAsItIs)
{
    const struct
    {
        // The port name held before the dialog opens. An empty one makes the box show COM1, and Ok
        // then stores COM1 although nobody typed it.
        const char* stored;
        const char* typed; // null: left as shown
        const char* shown;
        // Expected both in the settings object and on disk. The row with blanks around
        // /dev/ttyUSB0 proves that the text is not trimmed.
        const char* kept;
    } rows[] = {
        {"", nullptr, "COM1", "COM1"},
        {"com3", nullptr, "com3", "com3"},
        {"\\\\.\\COM12", nullptr, "\\\\.\\COM12", "\\\\.\\COM12"},
        {"COM1", " /dev/ttyUSB0 ", "COM1", " /dev/ttyUSB0 "},
        // Empty is stored too: the next start asks again.
        {"COM2", "", "COM2", ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.stored);
        hold(row.stored, 57600, false);
        const int result = run([&](SerialConfigDialog& d) {
            // A null pointer means no typing, while "" clears the box: the COM2 row therefore ends
            // with an empty port.
            if (row.typed)
                type(d, row.typed);
            pressOk(d);
        });
        EXPECT_EQ(result, 4);
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(ecu->getPortName(), row.kept);
        // The rate and the flag go back as held, though the dialog shows neither.
        EXPECT_EQ(SettingsDir::keysOnDisk(0).at("/"), (std::vector<std::string>{"port", "baudrate", "enabled"}));
        EXPECT_EQ(storedOnDisk("port"), row.kept);
        EXPECT_EQ(storedOnDisk("baudrate"), "57600");
        EXPECT_EQ(storedOnDisk("enabled"), "0");
    }
}

TEST_F(SerialConfigDialogTest, OkKeepsTheOtherSettingsOfTheFile)
{
    // The group gps repeats the key names port and enabled, so a write that went to the wrong
    // group would show.
    SettingsDir::writeFile(0, "timeout=200\nbaudrate=9600\n[gps]\nport=COM7\nenabled=1\n");
    // The file was written behind the back of the registered objects. Dropping and registering
    // them again makes the dialog work on this text.
    ConfigBase::destroyConfigFiles();
    ConfigBase::registerConfigFiles();
    hold("/dev/ttyACM0", 19200, true);
    EXPECT_EQ(run(pressOk), 4);
    const SettingsDir::KeysByGroup keys = SettingsDir::keysOnDisk(0);
    // Keys already present keep their place and new ones go to the end: baudrate stays second with
    // 19200 in place of 9600, then port and enabled follow timeout and baudrate.
    EXPECT_EQ(keys.at("/"), (std::vector<std::string>{"timeout", "baudrate", "port", "enabled"}));
    EXPECT_EQ(getConfigFile(0)->readFromGroup("/", "baudrate", ""), "19200");
    EXPECT_EQ(getConfigFile(0)->readFromGroup("/gps", "port", ""), "COM7");
}

TEST_F(SerialConfigDialogTest, CancelCloseBoxAndEscapeStoreNothing)
{
    const std::string before = "port=COM5\nbaudrate=9600\nenabled=1\n";
    const struct
    {
        const char* name;
        std::function<void(SerialConfigDialog&)> end;
        // The panel's own Cancel button ends with 16, the two ways through the dialog itself with
        // wxID_CANCEL, so a caller can't test for one code alone.
        int result;
    } rows[] = {
        {"cancel", [](SerialConfigDialog& d) { DialogTestSupport::press(d, SerialConfigPanel::ID_CANCEL); }, 16},
        {"close box", [](SerialConfigDialog& d) { d.Close(); }, wxID_CANCEL},
        {"escape",
         [](SerialConfigDialog& d) {
             // The key is handed straight to the dialog's handler with the text field as its
             // source, as if the field had the focus. No real focus is needed this way.
             wxKeyEvent key(wxEVT_CHAR_HOOK);
             key.m_keyCode = WXK_ESCAPE;
             key.SetEventObject(d.getPanel()->getPortText());
             d.GetEventHandler()->ProcessEvent(key);
         },
         wxID_CANCEL},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        SettingsDir::writeFile(0, before);
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        hold("COM5", 9600, true);
        const int result = run([&](SerialConfigDialog& d) {
            // The typed name differs from the held COM5, so a store by mistake would be seen in
            // the object and in the file.
            type(d, "/dev/ttyUSB3");
            row.end(d);
        });
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(ecu->getPortName(), "COM5");
        EXPECT_EQ(getConfigFile(0)->readFromGroup("/", "port", ""), "COM5");
        // Compares the whole text, which also catches a rewrite that kept the values but changed
        // their order or layout.
        EXPECT_EQ(SettingsDir::fileText(0), before);
    }
}

// The panel's own best size left the title bar room for "Seria… etup" only: the panel is
// as high as it needs and as wide as the whole title needs.
TEST_F(SerialConfigDialogTest, IsAFixedSizeDialogAroundItsPanelWideEnoughForItsWholeTitle)
{
    hold("COM1", 9600, true);
    LogCapture log;
    {
        // The inner block destroys the dialog before the log is searched for the two destructor
        // lines.
        SerialConfigDialog dialog(nullptr);
        EXPECT_EQ(dialog.GetTitle(), "Serial Port Setup");
        EXPECT_FALSE(dialog.HasFlag(wxRESIZE_BORDER));
        EXPECT_TRUE(dialog.HasFlag(wxCLOSE_BOX));
        SerialConfigPanel* panel = dialog.getPanel();
        EXPECT_EQ(panel->GetParent(), &dialog);
        EXPECT_EQ(dialog.GetClientSize(), panel->GetSize());
        EXPECT_EQ(panel->GetSize().y, panel->GetBestSize().y);
        EXPECT_GE(panel->GetSize().x, panel->GetBestSize().x);
        EXPECT_EQ(dialog.GetMinSize(), dialog.GetSize());
        wxFont bold = dialog.GetFont();
        bold.MakeBold();
        int title = 0;
        dialog.GetTextExtent("Serial Port Setup", &title, nullptr, nullptr, nullptr, &bold);
        // Makes sure that the text was really measured; a width of 0 would let the next check pass
        // too easily.
        EXPECT_GT(title, 60);
        // The size must leave 128 device-independent pixels beside the bold text. At normal scale,
        // a title 130 pixels wide would need a dialog of at least 258.
        EXPECT_GE(dialog.GetSize().x, title + dialog.FromDIP(128)) << "no room for the whole title";
        // The name box takes two thirds of the row, the label the rest.
        dialog.Show();
        dialog.Layout();
        EXPECT_EQ(wxDynamicCast(dialog.FindWindow(SerialConfigPanel::ID_OK), wxButton)->GetLabel(), "Ok");
        EXPECT_EQ(wxDynamicCast(dialog.FindWindow(SerialConfigPanel::ID_CANCEL), wxButton)->GetLabel(), "Cancel");
    }
    EXPECT_EQ(log.countContaining("SerialConfigPanel dtor"), 1u);
    EXPECT_EQ(log.countContaining("SerialConfigDialog dtor"), 1u);
}

// Return in the port's field presses Ok, the default button: typed by real keys.
TEST_F(SerialConfigDialogTest, ReturnInThePortFieldPressesOk)
{
    hold("COM1", 9600, true);
    bool focused = false;
    const int result = run([&](SerialConfigDialog& d) {
        wxTextCtrl* field = d.getPanel()->getPortText();
        EXPECT_EQ(d.GetDefaultItem(), d.FindWindow(SerialConfigPanel::ID_OK));
        // Simulated keys go to whichever window has the system's focus, so the dialog must be in
        // front and the field focused before the first key is sent.
        EXPECT_TRUE(CanvasProbes::focusFrame(&d));
        field->SetFocus();
        focused = EventPump::until([&] { return field->HasFocus(); }, 2000);
        // The typed text then replaces COM1 instead of being added to it.
        field->SelectAll();
        wxUIActionSimulator keys;
        keys.Text("/dev/ttyUSB1");
        keys.Char(WXK_RETURN);
    });
    EXPECT_TRUE(focused) << "the field took no focus";
    EXPECT_EQ(result, 4);
    EXPECT_EQ(ecu->getPortName(), "/dev/ttyUSB1");
    EXPECT_EQ(storedOnDisk("port"), "/dev/ttyUSB1");
}
