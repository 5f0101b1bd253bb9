#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/StringObject.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/EditorEntry.h"
#include "formats/description/MTConfigData.h"
#include "ecu/eculink/RawCommand.h"
#include "shell/gui/UserDialogManager.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/staticdata/STDataIOSIPR.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "ecudata/staticdata/StaticDataTestSupport.h"
#include "tuning/userdialogs/UserDialogFrame.h"
#include "tuning/userdialogs/UserDialogFrameFactory.h"

#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/NoDialogSteps.h"
#include "support/SettingsDir.h"
#include "support/SqlScript.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <memory>
#include <string>
#include <vector>

// The configuration image as the ECU would commit it: the names of the cells committed, in
// order, before the manager decides whether any byte has to go.
class CommitRecordingManager : public STDataMgrFacade
{
public:
    void commitCell(const Symbol& symbol, int row, int column) override
    {
        commits.push_back(symbol.m_name.ToStdString());
        STDataMgrFacade::commitCell(symbol, row, column);
    }
    std::vector<std::string> commits;
};

// The raw frames handed on to the device.
class RawFrames : public CommandRequestBase
{
public:
    void request(QuorCommand* command) override
    {
        std::unique_ptr<QuorCommand> owned(command);
        if (const auto* raw = dynamic_cast<const RawCommand*>(command))
            frames.emplace_back(raw->data.data, raw->data.data + raw->data.len);
    }
    std::vector<std::vector<uint8_t>> frames;
};

// A user's choice of the entry in the chooser.
inline void chooseInCombo(wxComboBox* combo, const wxString& text)
{
    combo->SetStringSelection(text);
    wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
    event.SetEventObject(combo);
    event.SetInt(combo->GetSelection());
    event.SetString(text);
    combo->GetEventHandler()->ProcessEvent(event);
}

// The display's settings, one after the other from offset 0 of the page, unless left out.
inline void addOrbelDisplaySymbols(SymbolMgr& symbols, int page, const std::vector<std::string>& without = {})
{
    std::vector<std::string> names = {"isAimType", "egt_cal", "max_disp_state", "disp_state", "celsius",
                                      "display_mask"};
    for (int i = 0; i < 8; ++i)
        for (const char* format : {"disp_mode_t%d", "disp_mode_b%d"})
            names.push_back(wxString::Format(format, i).ToStdString());
    for (int k = 0; k < 5; ++k)
        for (const char* format : {"aim_channel%d", "aim_a%d", "aim_b%d", "aim_dot%d"})
            names.push_back(wxString::Format(format, k).ToStdString());
    for (int i = 0; i <= 10; ++i)
        names.push_back(wxString::Format("segment%d", i).ToStdString());
    int offset = 0;
    for (const std::string& name : names)
    {
        if (std::find(without.begin(), without.end(), name) != without.end())
            continue;
        Symbol* symbol = Symbol::newConstant(name, page, offset);
        // The scaling of a custom channel takes two signed bytes in hundredths.
        if (name.rfind("aim_a", 0) == 0 || name.rfind("aim_b", 0) == 0)
        {
            symbol->setStorage(true, 2);
            symbol->setScaling(0.01, 0, 0, 0, 2);
            offset += 2;
        }
        else
            offset += 1;
        symbols.addSymbol(symbol);
    }
}

// The small settings database with the two displays' mode lists (custom modes at the places
// the display keeps them), their dot positions and one channel.
inline std::string orbelDisplaySettingsSql()
{
    std::string sql = "CREATE TABLE aimmodes (id INTEGER, name TEXT, iscustom INTEGER, isfixedvar INTEGER, "
                      "isbottom INTEGER, isaim INTEGER);"
                      "CREATE TABLE aimdotposition (isbottom INTEGER, value INTEGER, title TEXT);"
                      "CREATE TABLE aimchannels (channelname TEXT, channelid TEXT, a TEXT, b TEXT, "
                      "conversion TEXT, dottop TEXT, dotbottom TEXT);"
                      "INSERT INTO aimdotposition VALUES (0, 0, 'XX.X'), (0, 1, 'X.XX'), (0, 3, 'No Dot'),"
                      " (1, 0, 'XXX.X'), (1, 1, 'XX.XX'), (1, 2, 'X.XXX'), (1, 3, 'No Dot');"
                      "INSERT INTO aimchannels VALUES ('EGT', '101', '0.1', '-100', 'y = x/10 - 100', "
                      "'No Dot', 'No Dot');";
    const struct
    {
        int isAim;
        int bottom;
        const char* names[8];
    } lists[] = {
        {1, 0, {"Lambda", "Afr", "AIM RPM", "AIM Custom0", "AIM Custom1", "AIM EGT", "EGT", "AIM Custom4"}},
        {1, 1, {"RPM", "EGT", "ANALOG", "AIM RPM", "AIM MAP", "AIM EGT", "AIM Custom2", "AIM Custom3"}},
        {0, 0, {"Lambda", "Afr", "EGT", "Blank C0", "Blank C1", "Blank.X", "ANALOG", "Blank C4"}},
        {0, 1, {"RPM", "EGT", "ANALOG", "Lambda", "Afr", "Blank.X", "Blank C2", "Blank C3"}},
    };
    const char* fixed[] = {"Lambda", "Afr", "EGT", "RPM", "ANALOG"};
    int id = 1;
    for (const auto& list : lists)
        for (const char* name : list.names)
        {
            const std::string text(name);
            const bool custom = text.rfind("AIM Custom", 0) == 0 || text.rfind("Blank C", 0) == 0;
            const bool isFixed = std::find_if(std::begin(fixed), std::end(fixed), [&](const char* f) {
                                     return text == f;
                                 }) != std::end(fixed);
            sql += "INSERT INTO aimmodes VALUES (" + std::to_string(id++) + ", '" + text + "', " +
                   (custom ? "1" : "0") + ", " + (isFixed ? "1" : "0") + ", " + std::to_string(list.bottom) +
                   ", " + std::to_string(list.isAim) + ");";
        }
    return sql;
}

// The display's settings, each a cell of page 1, over an online image whose byte writes are
// recorded; its own small settings database with the two displays' mode lists (custom modes
// at the places the display keeps them); and the real dialog factory that opens the panels.
class OrbelPanelsFixture : public ::testing::Test
{
protected:
    static constexpr int kPage = 1;

    OrbelPanelsFixture() : m_factory(m_dir.file("dialogLayout.db"))
    {
        // The drawn buttons' colours, as the program sets them at its start.
        BitmapCanvasParentBase::initDefaultTheme();
        SqlScript::run(SettingsDir::configDir() + "aimdsettings.db", orbelDisplaySettingsSql());
        m_main = new wxFrame(nullptr, wxID_ANY, "main window");
        m_services.parent = m_main;
        m_services.dialogManager = &m_steps;
        m_services.description = &m_data;
        m_services.dataMgr = &manager;
        m_services.rtDataMgr = &live;
        m_services.commandTarget = &relayed;
        m_services.firmwareVersion = "1.5.0";
    }
    ~OrbelPanelsFixture() override
    {
        // Its frames must not outlive the managers they use.
        if (m_dialogs)
        {
            m_dialogs->closeAllDialog();
            EventPump::forMs(50);
        }
        m_dialogs.reset();
        for (wxWindow* frame : m_frames)
            if (frame)
                frame->Destroy();
        m_main->Destroy();
        EventPump::forMs(20);
    }

    // Every setting unless left out; the image starts online and all 0.
    void describe(const std::vector<std::string>& without = {})
    {
        addOrbelDisplaySymbols(m_data.getSymbolMgr(), kPage, without);
        makeOfflineImage(m_data.getSymbolMgr().getSymbols(), working, mirror, manager);
        manager.setIO(&io);
        manager.setOnline(true);
    }
    // The value in both models, as if read from the ECU.
    void held(const std::string& name, double value)
    {
        const Symbol* symbol = m_data.getSymbolMgr().find(name);
        ASSERT_NE(symbol, nullptr) << name;
        working->setCellValue(*symbol, 0, 0, value);
        mirror->setCellValue(*symbol, 0, 0, value);
    }
    double value(const std::string& name) { return double(manager.getValue(*m_data.getSymbolMgr().find(name), 0, 0)); }
    int offsetOf(const std::string& name) { return m_data.getSymbolMgr().find(name)->m_offset; }
    // The byte writes sent since the last call.
    std::vector<SentCommand> writes()
    {
        std::vector<SentCommand> sent;
        for (const SentCommand& command : receiver.taken)
            if (command.kind == "write")
                sent.push_back(command);
        receiver.taken.clear();
        return sent;
    }

    // The frame of a built-in dialog through the real factory; its panel of the type.
    template <class Panel>
    Panel* open(const char* name)
    {
        StringObject descriptor(name);
        UserDialogFrameIF* made = m_factory.createDialogFrame(&descriptor, m_services);
        auto* frame = made ? dynamic_cast<UserDialogFrame*>(made) : nullptr;
        if (!frame)
            return nullptr;
        m_frames.push_back(frame);
        EventPump::forMs(20);
        for (wxWindow* child : frame->GetChildren())
            if (auto* panel = dynamic_cast<Panel*>(child))
                return panel;
        return nullptr;
    }

    // The same through the manager that opens the description's dialogs from their menu, as
    // the main window has it.
    template <class Panel>
    Panel* openFromMenu(const char* name)
    {
        if (!m_dialogs)
        {
            for (const char* dialog : {"orbelMainDisplay", "ledDisplayDemo"})
            {
                m_data.m_editorIndex[dialog].reset(new EditorEntry(L"dialog", new StringObject(dialog)));
                m_data.m_userMenus.addItem("Display", dialog, dialog);
            }
            m_main->SetMenuBar(new wxMenuBar);
            m_dialogs = std::make_unique<UserDialogManager>(m_main, &m_data, &manager, &live, &relayed,
                                                            m_main->GetMenuBar(), nullptr,
                                                            m_services.firmwareVersion, -1);
            // The manager owns its factory.
            m_menuFactory = new UserDialogFrameFactory(m_dir.file("menuLayout.db"));
            m_dialogs->setFrameFactory(m_menuFactory);
        }
        m_dialogs->showDialogByName(name, wxString());
        UserDialogFrame* frame = m_menuFactory->getCurrentFrame();
        if (!frame)
            return nullptr;
        EventPump::forMs(20);
        for (wxWindow* child : frame->GetChildren())
            if (auto* panel = dynamic_cast<Panel*>(child))
                return panel;
        return nullptr;
    }

    static void select(wxComboBox* combo, const wxString& text) { chooseInCombo(combo, text); }

    SettingsDir m_settings;
    TempDir m_dir;
    ModalRecorder modals;
    MTConfigData m_data;
    std::unique_ptr<STDataModelSerial> working;
    std::unique_ptr<STDataModelSerial> mirror;
    RecordingReceiver receiver;
    STDataIOSIPR io{receiver};
    CommitRecordingManager manager;
    RTDataMgrFacade live;
    RawFrames relayed;
    UserDialogFrameFactory m_factory;
    NoDialogSteps m_steps;
    UserDialogFrameServices m_services;
    wxFrame* m_main = nullptr;
    std::vector<wxWeakRef<wxWindow>> m_frames;
    std::unique_ptr<UserDialogManager> m_dialogs;
    UserDialogFrameFactory* m_menuFactory = nullptr;
};
