// Dev > Output channels config of the running console build, on the shipped tree with the
// simulated K5 of the sample firmware, over a user's own output database whose rows are two
// plain one-byte settings of the sample: the window opens once, shows what the ECU holds and
// writes a choice into the ECU.
#include "bitmapcanvas/InfoWindow.h"
#include "common/BuildVariant.h"
#include "config/OutputChannelSQL.h"
#include "editors/OutputChannelsCfg.h"

#include "support/SampleK5Window.h"
#include "support/SqlScript.h"
#include "../editors/OutputChannelsFixture.h"

#include <wx/combobox.h>

namespace
{
class MainFrameOutputChannelsTest : public SampleK5Window
{
protected:
    MainFrameOutputChannelsTest()
    {
        wasConsole = BuildVariant::isConsole();
        BuildVariant::setConsole(true);
        OutputChannelSQL::clearCache();
    }
    ~MainFrameOutputChannelsTest() override
    {
        closeWindows();
        BuildVariant::setConsole(wasConsole);
        OutputChannelSQL::clearCache();
    }

    bool wasConsole = false;
    NameTheEcuHook names;
};
}

TEST_F(MainFrameOutputChannelsTest, TheMenuOpensOneWindowThatWritesAChoiceIntoTheEcu)
{
    ASSERT_TRUE(loaded) << firmware.error();
    ASSERT_TRUE(opened) << server.error();
    // The user's own database in the writable tree, rows on tpsMin and tpsMax (page 5).
    const wxString config = DirHelper::getDir(DirHelper::DIR_CONFIG, true);
    if (!wxDirExists(config))
        wxFileName::Mkdir(config, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    SqlScript::run(OutputChannelSQL::getDatabasePath(),
                   std::string(OutputChannelsFixture::databaseSql()) +
                       "DELETE FROM symbols;"
                       "INSERT INTO symbols VALUES ('tpsMax', 'Fuel pump channel', '', 1);"
                       "INSERT INTO symbols VALUES ('tpsMin', 'Fan channel', '', 0);");
    ASSERT_TRUE(startedOnline());
    const int item = menuItem("Dev", "Output channels config");
    ASSERT_NE(item, wxNOT_FOUND) << WindowLookup::menuTitles(frame.get());
    command(item);
    wxTopLevelWindow* window = nullptr;
    ASSERT_TRUE(EventPump::until([&] { return (window = windowTitled("Output channels configuration")) != nullptr; },
                                 10000))
        << WindowLookup::windowTitles();
    auto* panel = WindowLookup::childOf<OutputChannelsCfg>(window);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getRowCount(), 2u);
    EXPECT_EQ(panel->getRow(0).name, "tpsMin");
    EXPECT_EQ(panel->getRow(1).name, "tpsMax");
    const Symbol* tpsMin = MTConfigData::getGlobal()->getSymbol("tpsMin");
    ASSERT_NE(tpsMin, nullptr);
    const int offset = tpsMin->m_offset;
    const int held = int(persona->megatune().pageImage(5).at(size_t(offset)));
    ASSERT_TRUE(EventPump::until(
        [&] { return panel->getHexField(0)->GetValue() == wxString::Format("%02x", held); }, 10000));

    // Asked again, the open window only comes to the front.
    command(item);
    EventPump::forMs(200);
    EXPECT_EQ(WindowLookup::shownCount("Output channels configuration"), 1);

    wxComboBox* choice = panel->getOutputChoice(0);
    choice->SetValue("Out 2 (2A) LS, EC36 pin 17");
    wxCommandEvent chosen(wxEVT_COMBOBOX, choice->GetId());
    chosen.SetEventObject(choice);
    choice->GetEventHandler()->ProcessEvent(chosen);
    ASSERT_TRUE(EventPump::until([&] { return persona->megatune().pageImage(5).at(size_t(offset)) == 0x25; }, 10000));
    // Sent and waiting for a burn; the other row, unchanged, sent nothing.
    EXPECT_TRUE(data()->getChangedCells().empty());
    EXPECT_EQ(changedCells(), " tpsMin");

    window->Close();
    ASSERT_TRUE(EventPump::until([&] { return WindowLookup::shownCount("Output channels configuration") == 0; }, 10000));
    EXPECT_TRUE(names.unexpected.empty()) << names.unexpected.front();
    if (InfoWindow* info = InfoWindow::findOpen("There were invalid settings and/or conflicts", 67))
        info->Destroy();
}
