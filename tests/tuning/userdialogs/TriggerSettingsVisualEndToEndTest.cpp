/*
 * Runs the trigger settings dialog against a simulated ECU over a pseudo terminal, from the first
 * display to the written bytes. The fixture declares the symbols, puts known bytes on page 2 of
 * the simulator and writes a validation rule. Once the test has connected, open() completes the
 * global description and creates the validator and the dialog. The test then edits a setting,
 * sends, burns and applies the reference table, and checks at each stage which writes the
 * simulator has received.
 */
#include "tuning/ecusetup/TriggerSettingsPanel.h"
#include "tuning/ecusetup/TriggerSettingsVisualPanel.h"
#include "tuning/userdialogs/UserDialogFrame.h"
#include "tuning/userdialogs/UserDialogFrameFactory.h"

#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/StringObject.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/Symbol.h"
#include "shell/gui/ConfigValidator.h"

#include "ecusim/MegatunePersona.h"
#include "ecudata/staticdata/StaticDataTestSupport.h"
#include "support/EventPump.h"
#include "support/K5PageLink.h"
#include "support/ModalRecorder.h"
#include "support/TempDir.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/statbmp.h>

#include <algorithm>
#include <memory>

namespace
{
// The error item is true for more than 50 teeth. The page starts with 58, so the rule already
// fires on the untouched configuration.
const char* kTriggerRules = R"(<?xml version="1.0" encoding="UTF-8"?>
<ConfigCriteria>
  <Validate>
    <Rule key="teeth" var="tooth_wheel" errorMsg="too many teeth" warningMsg="w">
      <ErrorDetail>too many teeth</ErrorDetail>
      <Item type="error">tooth_wheel &gt; 50</Item>
      <Item type="ok">1</Item>
    </Rule>
  </Validate>
</ConfigCriteria>)";

// Where each setting lies on page 2 and what the simulated K5 holds there at first.
struct TriggerByte
{
    const char* name;
    int offset;
    // Factor from the stored byte to the shown value: the raw 60 of tooth_wheel_twidth at 0.1
    // stands for 6.
    double scale;
    // Stored as a single byte, so it has to lie between 0 and 255.
    int raw;
};
const TriggerByte kTriggerBytes[] = {{"primary_trig1", 30, 1, 0},       {"primary_trig_miss", 31, 1, 0},
                                     {"primary_trigger_sel", 32, 1, 0}, {"tooth_wheel", 34, 1, 58},
                                     {"trigger_tooth", 35, 1, 10},      {"nCylinders", 36, 1, 3},
                                     {"another_trigger_tooth", 37, 1, 30}, {"tooth_wheel_twidth", 38, 0.1, 60},
                                     {"ign_tdcdelay", 40, 0.5, 20},     {"ignchmax", 50, 1, 3}};

wxArrayString endToEndNames(std::initializer_list<const char*> list)
{
    wxArrayString result;
    for (const char* name : list)
        result.Add(name);
    return result;
}

// The real device controller on the simulated K5's pty with the configuration image over the
// global description, the real validator over a criteria file of the writable tree, and the
// panel opened as the firmware dialog "triggerSettingsVisual" in its user-dialog frame.
class TriggerVisualEndToEndTest : public ::testing::Test
{
protected:
    TriggerVisualEndToEndTest()
    {
        // The rule file has to be in place before open() constructs the validator.
        TempDir::writeText(link.settings.configDir() + "ConfigCriteria.xml", kTriggerRules);
        // The context is a singleton that an earlier test in the same process may have created
        // already.
        if (!QuorContext::getInstance())
            QuorContext::createInstance();
        for (const TriggerByte& b : kTriggerBytes)
            symbols.scalar(b.name, 2, b.offset, 1, b.scale);
        // h10 to h17 take bytes 51 to 58, right behind ignchmax at 50.
        for (int i = 0; i < 8; ++i)
            symbols.scalar(wxString::Format("h1%d", i), 2, 51 + i);
        // Three names need the two bits 0 to 1; the two names of the next symbol fit into bit 0
        // alone.
        symbols.table().at("primary_trig1")->setBits(0, 1, 0, endToEndNames({"Missing tooth", "Multi tooth", "Cam"}));
        symbols.table().at("primary_trig_miss")->setBits(0, 0, 0, endToEndNames({"Two missing", "One missing"}));
        symbols.table().at("primary_trigger_sel")->setBits(0, 1, 0, endToEndNames({"None", "INVALID", "Custom"}));
        // Only the listed bytes are replaced in a copy of the page, so the rest keeps what the
        // simulator holds.
        EcuSimulator::Bytes page = link.k5.persona.megatune().pageImage(2);
        for (const TriggerByte& b : kTriggerBytes)
            page.at(size_t(b.offset)) = uint8_t(b.raw);
        link.k5.persona.megatune().setPageImage(2, page);
        link.openImage(symbols.table());
        main = new wxFrame(nullptr, wxID_ANY, "main window");
    }
    ~TriggerVisualEndToEndTest() override
    {
        // The frame is null when the test stopped before open() made it. The windows go first and
        // the events are pumped, because the dialog was handed plain pointers to the validator and
        // to the link's manager.
        if (frame)
            frame->Destroy();
        main->Destroy();
        EventPump::forMs(30);
        link.stop();
        validator.reset();
        // The global description outlives the test. Its header symbol was allocated in open(), so
        // it is deleted here and the map emptied, leaving no dangling pointer for the next test.
        if (MTConfigData* description = MTConfigData::getGlobal())
        {
            for (auto& entry : description->getSymbolMgr().m_headerSymbols)
                delete entry.second;
            description->getSymbolMgr().m_headerSymbols.clear();
        }
        // The context holds a pointer to the member identity, which is about to be destroyed.
        QuorContextHelper::setObject("FirmwareInfo", nullptr);
    }

    MegatunePersona& ecu() { return link.k5.persona.megatune(); }
    // Searches all writes to page 2 since the simulator started, so a match stays true once it has
    // been heard. The list is copied first, which keeps begin and end on the same container.
    bool heardWrite(int offset, int value)
    {
        const auto writes = ecu().writes();
        return std::any_of(writes.begin(), writes.end(), [&](const MegatunePersona::Write& w) {
            return w.pageNo == 2 && w.offset == offset && w.value == value;
        });
    }
    // Needs a connected link, as it uses the global description without a check. The assertions in
    // here only leave this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void open()
    {
        // The identity the validator takes its rule file's kind from, as the controller keeps it.
        identity.setDevice(1);
        identity.setVersionString("1.2.3");
        QuorContextHelper::setObject("FirmwareInfo", &identity);
        // The description the connection filled, with the trigger settings in it.
        for (const auto& entry : symbols.table())
            MTConfigData::getGlobal()->addSymbol(new Symbol(*entry.second));
        // The rules read the firmware's byte of the teeth count.
        MTConfigData::getGlobal()->getSymbolMgr().m_headerSymbols["tooth_wheel"] = Symbol::newConstant("tooth_wheel", 2, 34);
        // Created only now, with the identity and the rule file both in place.
        validator = std::make_unique<ConfigValidator>();
        UserDialogFrameServices services;
        services.parent = main;
        services.validator = validator.get();
        services.description = MTConfigData::getGlobal();
        services.dataMgr = link.manager.get();
        StringObject descriptor("triggerSettingsVisual");
        frame = dynamic_cast<UserDialogFrame*>(factory.createDialogFrame(&descriptor, services));
        ASSERT_NE(frame, nullptr);
        panel = WindowLookup::childOf<TriggerSettingsVisualPanel>(frame);
        ASSERT_NE(panel, nullptr);
    }

    // Declared before link and therefore destroyed after it, since the link's image is opened over
    // this table.
    TestSymbols symbols;
    K5PageLink link;
    FirmwareInfo identity;
    // Has to stand before factory, whose initializer takes a path from it.
    TempDir layouts;
    UserDialogFrameFactory factory{layouts.file("dialogLayout.db")};
    std::unique_ptr<ConfigValidator> validator;
    wxFrame* main = nullptr;
    UserDialogFrame* frame = nullptr;
    TriggerSettingsVisualPanel* panel = nullptr;
};
}

TEST_F(TriggerVisualEndToEndTest, EditsStayInTheImageUntilSendAndBurnAndTheReferenceTableIsWrittenOnAYes)
{
    ASSERT_NO_FATAL_FAILURE(link.connectOnPty());
    link.manager->setHasConfiguration(true);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(frame->GetTitle(), "Trigger Settings Visual");
    EXPECT_EQ(frame->m_stViewersCtrl, panel->getViewersController());
    TriggerSettingsPanel* editor = panel->getEditor();
    ASSERT_TRUE(editor->isSettingsBuilt());
    // The validator's finding on 58 teeth marks that row once the first refresh has run.
    wxStaticBitmap* teethIcon = editor->getStatusIcon("tooth_wheel");
    // The icon's text changes with a refresh that runs from the event loop, so it is polled for up
    // to five seconds.
    ASSERT_TRUE(EventPump::until([&] { return teethIcon->GetToolTipText().StartsWith("Error"); }, 5000))
        << teethIcon->GetToolTipText();
    EXPECT_EQ(editor->getLabel("tooth_wheel")->GetBackgroundColour(), wxColour(205, 109, 13));
    EXPECT_EQ(editor->getCylindersCombo()->GetSelection(), 3);

    // An edit reaches the working model only.
    const size_t writesBefore = ecu().writes().size();
    wxComboBox* cylinders = editor->getCylindersCombo();
    // SetSelection() sends no event. The one a user's choice would cause is built by hand, with
    // the combo box as its source.
    cylinders->SetSelection(5);
    wxCommandEvent chosen(wxEVT_COMBOBOX, cylinders->GetId());
    chosen.SetEventObject(cylinders);
    cylinders->GetEventHandler()->ProcessEvent(chosen);
    const Symbol* count = MTConfigData::getGlobal()->getSymbolMgr().find("nCylinders");
    ASSERT_TRUE(EventPump::until([&] { return link.manager->getValue(*count, 0, 0) == 5; }, 5000));
    // A write that should not happen cannot be waited for, so a stray one gets 300 ms to arrive
    // before the count is compared.
    EventPump::forMs(300);
    EXPECT_EQ(ecu().writes().size(), writesBefore);

    // Send: the changed cells (six cylinders: 20 teeth apart) reach the ECU; Burn burns.
    WindowLookup::press(WindowLookup::buttonLabelled(frame, "Send"));
    // Byte 36 is nCylinders and byte 37 another_trigger_tooth. The spacing fits 60 tooth positions
    // over two turns: 120 / 4 = 30 at first, 120 / 6 = 20 now.
    ASSERT_TRUE(EventPump::until([&] { return heardWrite(36, 5) && heardWrite(37, 20); }, 10000));
    EXPECT_FALSE(heardWrite(34, 58)) << "an unchanged cell is not sent";
    // Counted before the press, so that only a burn caused by this button ends the wait.
    const int burnsBefore = ecu().burns();
    WindowLookup::press(WindowLookup::buttonLabelled(frame, "Burn"));
    ASSERT_TRUE(EventPump::until([&] { return ecu().burns() > burnsBefore; }, 10000));

    // Apply writes the six reference teeth after the user says yes.
    ASSERT_EQ(editor->getRefTableText()->GetValue(), "0, 40, 20, 0, 40, 20");
    // The recorder must exist before Apply is pressed, as it answers the question with yes.
    ModalRecorder yes(wxID_YES);
    WindowLookup::press(WindowLookup::buttonLabelled(editor, "Apply"));
    // Byte 50 gets 5, the index of the last of six entries, and entry n goes to byte 51 + n. Entry
    // 5 is the 20 at byte 56; entries 1 and 4, both 40, are checked below at bytes 52 and 55.
    ASSERT_TRUE(EventPump::until([&] { return heardWrite(50, 5) && heardWrite(56, 20); }, 10000));
    ASSERT_EQ(yes.shown.size(), 1u);
    EXPECT_TRUE(heardWrite(52, 40));
    EXPECT_TRUE(heardWrite(55, 40));
}
