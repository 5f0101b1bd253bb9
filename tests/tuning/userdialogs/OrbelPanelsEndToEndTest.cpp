// Both display panels opened from a description's menu by the real dialog manager, over the
// configuration image of the real device controller on the simulated K5 on a pty: what a
// user's choices and clicks write is what the ECU's page holds afterwards.
#include "tuning/aim/AIMDisplayPanel.h"
#include "tuning/orbel/LedClickEvent.h"
#include "tuning/orbel/OrbelDemoModeLedDisplay.h"
#include "tuning/orbel/OrbelDemoModeSettings.h"

#include "OrbelPanelsFixture.h"
#include "support/K5PageLink.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/tglbtn.h>

#include <map>

namespace
{
using EcuWrite = MegatunePersona::Write;

// Each test follows a fixed order: ecuHolds fills the simulated page, connect starts the link and
// builds the dialog manager, openFromMenu opens a panel, and writesAfter and ecuByte then read
// what arrived at the ECU side. Nothing is checked against the program's own copy of the values.
class OrbelPanelsEndToEndTest : public ::testing::Test
{
protected:
    // The configuration block of the simulated K5.
    static constexpr int kPage = 2;

    OrbelPanelsEndToEndTest()
    {
        BitmapCanvasParentBase::initDefaultTheme();
        SqlScript::run(SettingsDir::configDir() + "aimdsettings.db", orbelDisplaySettingsSql());
        addOrbelDisplaySymbols(m_data.getSymbolMgr(), kPage);
        for (const char* dialog : {"orbelMainDisplay", "ledDisplayDemo"})
        {
            // The index key, the descriptor text and the menu label are all the same string, which
            // is why openFromMenu can look an item up by the dialog's name.
            m_data.m_editorIndex[dialog].reset(new EditorEntry(L"dialog", new StringObject(dialog)));
            m_data.m_userMenus.addItem("Display", dialog, dialog);
        }
        // The symbols have to be registered by now, since the image is opened from the symbol list
        // as it stands here.
        link.openImage(m_data.getSymbolMgr().getSymbols());
        m_main = new wxFrame(nullptr, wxID_ANY, "main window");
        // The menu bar must exist before connect, which hands it to the dialog manager.
        m_main->SetMenuBar(new wxMenuBar);
    }
    ~OrbelPanelsEndToEndTest() override
    {
        // There is no manager when connectOnPty failed, because connect returns before creating
        // it.
        if (m_dialogs)
        {
            // The frames go first and the pump lets their pending events run while the manager and
            // the link still exist; the link is stopped last because the manager was given
            // link.manager.
            m_dialogs->closeAllDialog();
            EventPump::forMs(50);
        }
        m_dialogs.reset();
        m_main->Destroy();
        EventPump::forMs(20);
        link.stop();
    }

    // The name must be one that addOrbelDisplaySymbols registered. Offsets follow its order:
    // display_mask is 5, disp_mode_t3 is 12 and segment8 is 60.
    int offsetOf(const std::string& name) { return m_data.getSymbolMgr().find(name)->m_offset; }
    // The ECU's configuration block all 0 but for these, before the program connects and
    // reads its pages.
    void ecuHolds(const std::map<std::string, int>& values)
    {
        // The page keeps the length the simulator gave it, and at() throws if a setting's offset
        // lies outside.
        EcuSimulator::Bytes page(link.k5.persona.megatune().pageImage(kPage).size(), 0);
        for (const auto& [name, value] : values)
            page.at(size_t(offsetOf(name))) = uint8_t(value);
        link.k5.persona.megatune().setPageImage(kPage, page);
    }
    int ecuByte(const std::string& name)
    {
        return link.k5.persona.megatune().pageImage(kPage).at(size_t(offsetOf(name)));
    }
    // The ECU's writes after the given count, once they stop coming.
    std::vector<EcuWrite> writesAfter(size_t count, size_t expected)
    {
        // The wait ends as soon as the expected number is there, or after ten seconds. The further
        // 200 ms let surplus writes show up, so a test's size check catches them too; with 0
        // expected they are the whole time given to a stray write.
        EventPump::until([&] { return link.k5.persona.megatune().writes().size() >= count + expected; }, 10000);
        EventPump::forMs(200);
        const auto all = link.k5.persona.megatune().writes();
        // The min keeps the start iterator within the list.
        return std::vector<EcuWrite>(all.begin() + long(std::min(count, all.size())), all.end());
    }
    size_t writeCount() { return link.k5.persona.megatune().writes().size(); }

    // Returns void because a fatal gtest assertion needs it. Such a failure only leaves this
    // method, so callers wrap it in ASSERT_NO_FATAL_FAILURE to end the test as well.
    void connect()
    {
        ASSERT_NO_FATAL_FAILURE(link.connectOnPty());
        m_dialogs = std::make_unique<UserDialogManager>(m_main, &m_data, link.manager.get(), &live, &relayed,
                                                        m_main->GetMenuBar(), nullptr, "1.5.0", -1);
        // The manager owns the factory; m_factory is only a way to reach the current frame and
        // must not be used once m_dialogs is reset.
        m_factory = new UserDialogFrameFactory(m_dir.file("menuLayout.db"));
        m_dialogs->setFrameFactory(m_factory);
    }
    // The panel in the frame the menu's item opens.
    template <class Panel>
    Panel* openFromMenu(const char* name)
    {
        const int item = m_main->GetMenuBar()->FindMenuItem("Display", name);
        if (item == wxNOT_FOUND)
            return nullptr;
        wxCommandEvent chosen(wxEVT_MENU, item);
        // The menu event goes straight to the manager, without passing through the main window. A
        // missing item, frame or panel gives null, which the tests assert on.
        m_dialogs->ProcessEvent(chosen);
        UserDialogFrame* frame = m_factory->getCurrentFrame();
        if (!frame)
            return nullptr;
        EventPump::forMs(50);
        for (wxWindow* child : frame->GetChildren())
            if (auto* panel = dynamic_cast<Panel*>(child))
                return panel;
        return nullptr;
    }
    // In wxWidgets, SetValue on a check box or toggle button raises no event, so tests set the
    // state first and then send the event a click would cause. ProcessEvent runs the handlers
    // before it returns.
    template <class Event, class Control>
    static void send(Control* control, const wxEventType& type, int value)
    {
        Event event(type, control->GetId());
        event.SetEventObject(control);
        event.SetInt(value);
        control->GetEventHandler()->ProcessEvent(event);
    }

    K5PageLink link;
    TempDir m_dir;
    ModalRecorder modals;
    MTConfigData m_data;
    RTDataMgrFacade live;
    RawFrames relayed;
    wxFrame* m_main = nullptr;
    std::unique_ptr<UserDialogManager> m_dialogs;
    UserDialogFrameFactory* m_factory = nullptr;
};
}

TEST_F(OrbelPanelsEndToEndTest, ModeChoicesOfTheMainDisplayPanelReachTheEcusPage)
{
    ecuHolds({{"isAimType", 1}, {"egt_cal", 1}, {"max_disp_state", 7}});
    ASSERT_NO_FATAL_FAILURE(connect());
    auto* panel = openFromMenu<AIMDisplayPanel>("orbelMainDisplay");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isAim());
    EXPECT_EQ(panel->GetParent()->GetLabel(), "Orbel Main Display Settings");

    wxToggleButton* slot = panel->getSlotButton(3);
    slot->SetValue(true);
    send<wxCommandEvent>(slot, wxEVT_TOGGLEBUTTON, 1);
    ASSERT_EQ(panel->getSelectedSlot(), 3);

    // Only the changed mode goes as a byte; the other mode of the slot is already the ECU's.
    size_t before = writeCount();
    // The value written is the entry's place in the mode list for this display and row: "AIM
    // Custom1" is at index 4 of the AIM top list, and "AIM Custom3" below is at index 7 of the AIM
    // bottom list.
    chooseInCombo(panel->getTopModeCombo(), "AIM Custom1");
    auto sent = writesAfter(before, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].pageNo, kPage);
    EXPECT_EQ(sent[0].offset, offsetOf("disp_mode_t3"));
    EXPECT_EQ(sent[0].value, 4);

    before = writeCount();
    chooseInCombo(panel->getBottomModeCombo(), "AIM Custom3");
    sent = writesAfter(before, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].offset, offsetOf("disp_mode_b3"));
    EXPECT_EQ(sent[0].value, 7);
    EXPECT_EQ(ecuByte("disp_mode_t3"), 4);
    EXPECT_EQ(ecuByte("disp_mode_b3"), 7);
    EXPECT_EQ(ecuByte("disp_mode_t2"), 0);

    // A chooser showing no selection sends nothing for its row.
    before = writeCount();
    // SetSelection raises no event, so requestWrite is called directly. The bottom chooser still
    // shows the mode the ECU already holds, so the whole request must stay silent.
    panel->getTopModeCombo()->SetSelection(wxNOT_FOUND);
    panel->requestWrite();
    EXPECT_TRUE(writesAfter(before, 0).empty());
    EXPECT_EQ(ecuByte("disp_mode_t3"), 4);
}

TEST_F(OrbelPanelsEndToEndTest, DemoPanelClicksWriteTheirBitsAndDisableLeavesTheLeds)
{
    // A mask of 255 forces nothing, hence the unticked boxes. The two LED bytes start with bits
    // set so that a write that overwrote them would be noticed.
    ecuHolds({{"display_mask", 255}, {"segment8", 0x10}, {"segment9", 0x21}});
    ASSERT_NO_FATAL_FAILURE(connect());
    auto* panel = openFromMenu<OrbelDemoModeSettings>("ledDisplayDemo");
    ASSERT_NE(panel, nullptr);
    for (int digit = 0; digit < OrbelDemoModeSettings::DIGIT_COUNT; ++digit)
        EXPECT_FALSE(panel->getCheckBox(digit)->GetValue()) << digit;

    // Forcing digit 2 clears its own bit of the mask only.
    size_t before = writeCount();
    wxCheckBox* box = panel->getCheckBox(2);
    box->SetValue(true);
    send<wxCommandEvent>(box, wxEVT_CHECKBOX, 1);
    auto sent = writesAfter(before, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].offset, offsetOf("display_mask"));
    // Digit 2 is bit 2 of the mask: 255 - 4 = 251.
    EXPECT_EQ(sent[0].value, 251);

    // Red on LED 5 sets bits 2 and 3 of segment8 and keeps its other bits.
    before = writeCount();
    LedClickEvent red(ID_LED_LAMP_CLICK);
    red.m_index = 5;
    // The value is the state the LED is clicked in, here 2 for red, and the step after red is both
    // colours: 0x10 | 0x0C = 0x1C.
    red.m_value = long(2);
    panel->GetEventHandler()->ProcessEvent(red);
    sent = writesAfter(before, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].offset, offsetOf("segment8"));
    EXPECT_EQ(sent[0].value, 0x1C);

    before = writeCount();
    auto* disable = dynamic_cast<wxButton*>(panel->FindWindow(ID_DEMO_DISABLE));
    ASSERT_NE(disable, nullptr);
    send<wxCommandEvent>(disable, wxEVT_BUTTON, 0);
    // Eight writes are the mask and the seven digits. The mask stands at 251 after the tick and
    // the digits at 0, so each of these bytes really changes to 255.
    sent = writesAfter(before, 8);
    ASSERT_EQ(sent.size(), 8u);
    EXPECT_EQ(sent[0].offset, offsetOf("display_mask"));
    for (int i = 0; i < 7; ++i)
    {
        // The mask comes first, so digit i is found at position i + 1.
        EXPECT_EQ(sent[size_t(i) + 1].offset, offsetOf(wxString::Format("segment%d", i).ToStdString())) << i;
        EXPECT_EQ(sent[size_t(i) + 1].value, 255) << i;
    }
    EXPECT_EQ(ecuByte("display_mask"), 255);
    // The LED bytes keep what they had: segment8 the result of the red click, segment9 its
    // starting value.
    EXPECT_EQ(ecuByte("segment8"), 0x1C);
    EXPECT_EQ(ecuByte("segment9"), 0x21);
}
