/*
 * Asks one factory for dialog frames from different descriptor objects and checks which of them
 * open. A dialog description gives a frame with its own title, a string object picks a built-in
 * panel by name, and other objects give null. The services filled in by the fixture supply the
 * parent, step manager and parameters that the tests then look for on the frame. Each opened frame
 * is destroyed and waited for before the next is made.
 */
#include "tuning/userdialogs/UserDialogFrameFactory.h"

#include "foundation/common/StringObject.h"
#include "formats/description/QuorTableDesc.h"
#include "formats/description/UserDialog.h"
#include "tuning/editors/StaticViewersController.h"
#include "shell/gui/UserDialogStepIF.h"
#include "support/EventPump.h"
#include "support/NoDialogSteps.h"
#include "support/TempDir.h"
#include "tuning/userdialogs/UserDialogFrame.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/weakref.h>

#include <memory>

namespace
{
class UserDialogFrameFactoryTest : public ::testing::Test
{
protected:
    // The middle parameter is empty on purpose: frames that take parameters must keep all three
    // entries, the empty one included.
    UserDialogFrameFactoryTest() : m_factory(m_dir.file("dialogLayout.db"))
    {
        m_main = new wxFrame(nullptr, wxID_ANY, "main window");
        m_services.parent = m_main;
        m_services.dialogManager = &m_steps;
        m_services.dialogParams.Add("a");
        m_services.dialogParams.Add("");
        m_services.dialogParams.Add("b");
        m_services.firmwareVersion = "1.2.3";
    }
    // The main window is deleted in the event loop, so the pump runs before the members it may
    // still use are gone.
    ~UserDialogFrameFactoryTest() override
    {
        m_main->Destroy();
        EventPump::forMs(20);
    }
    // Gives null both when the factory refuses and when it returns a frame of another class, so a
    // caller's null check covers the two cases.
    UserDialogFrame* create(wxObject* descriptor)
    {
        UserDialogFrameIF* made = m_factory.createDialogFrame(descriptor, m_services);
        return made ? dynamic_cast<UserDialogFrame*>(made) : nullptr;
    }
    // A top-level window outlives Destroy until the event loop deletes it. The weak reference
    // turns null at that moment, which ends the wait, and a frame that never goes costs at most
    // three seconds.
    static void destroyAndWait(UserDialogFrame* frame)
    {
        wxWeakRef<wxWindow> ref(frame);
        frame->Destroy();
        EventPump::until([&] { return !ref; }, 3000);
    }

    // Must stay ahead of m_factory, whose store path is made from it. It is also destroyed after
    // the factory for the same reason.
    TempDir m_dir;
    UserDialogFrameFactory m_factory;
    NoDialogSteps m_steps;
    UserDialogFrameServices m_services;
    wxFrame* m_main;
};
}

TEST_F(UserDialogFrameFactoryTest, DescriptionDialogOpensUnderItsTitleWithTheParameters)
{
    UserDialog dialog("fuelDlg", "Fuel settings", 1);
    dialog.addField("Required fuel", "reqFuel", wxString());
    UserDialogFrame* frame = create(&dialog);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(m_factory.getCurrentFrame(), frame);
    EXPECT_EQ(frame->GetTitle(), "Fuel settings");
    EXPECT_EQ(frame->GetParent(), m_main);
    EXPECT_EQ(frame->m_layoutMgr, m_factory.getLayoutManager());
    // The whole parameter list is handed on, in order and with its empty entry.
    EXPECT_EQ(frame->m_dialogParams, m_services.dialogParams);
    ASSERT_NE(frame->m_stViewersCtrl, nullptr);
    EXPECT_EQ(frame->m_stViewersCtrl->m_dialogName, "fuelDlg");
    EXPECT_EQ(frame->m_stViewersCtrl->getDialogManager(), &m_steps);
    destroyAndWait(frame);
}

// The services offer three parameters every time, yet two of the panels must end up with none. The
// takesParams column therefore tests the factory's choice for each name, not the input.
TEST_F(UserDialogFrameFactoryTest, BuiltInPanelsByNameWithTheirTitles)
{
    const struct
    {
        const char* name;
        const char* title;
        bool takesParams;
    } rows[] = {
        {"injOutVisual", "Injector group table (red arrow shows order of firing)", true},
        {"outputChannels", "Output Channels", true},
        {"ignitionOutputsVisual", "h[2] table - Ignition outputs", true},
        {"orbelMainDisplay", "Orbel Main Display Settings", false},
        {"triggerSettingsVisual", "Trigger Settings Visual", true},
        {"ledDisplayDemo", "Orbel Display Demo Settings", false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        StringObject descriptor(row.name);
        UserDialogFrame* frame = create(&descriptor);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetTitle(), row.title);
        EXPECT_TRUE(frame->IsShown());
        EXPECT_EQ(frame->m_dialogParams.size(), row.takesParams ? 3u : 0u);
        ASSERT_NE(frame->m_stViewersCtrl, nullptr);
        EXPECT_EQ(frame->m_stViewersCtrl->getDialogManager(), &m_steps);
        destroyAndWait(frame);
    }
}

// Covers a name without a panel, a bare object, a description of another kind and null. Each must
// return null without replacing the current frame.
TEST_F(UserDialogFrameFactoryTest, KindsItCannotBuildOpenNothing)
{
    StringObject unknownName("notADialog");
    wxObject plain;
    QuorTableDesc table;
    for (wxObject* descriptor : {static_cast<wxObject*>(&unknownName), &plain, static_cast<wxObject*>(&table),
                                 static_cast<wxObject*>(nullptr)})
        EXPECT_EQ(m_factory.createDialogFrame(descriptor, m_services), nullptr);
    EXPECT_EQ(m_factory.getCurrentFrame(), nullptr);
    // A frame opened on the main window counts among its children, even while it waits for
    // deletion, so zero means none was begun and dropped.
    EXPECT_EQ(m_main->GetChildren().GetCount(), 0u);
}
