/*
 * Types into a field of a UserDialogTemplate page and follows the value through the configuration
 * image and the real device controller to a simulated K5 on a pty. Online, Enter alone sends the
 * value; offline it stays pending, shown in red, until send() is called after connecting. The
 * symbols have to be in place before the image is opened and the page is built.
 */
#include "tuning/editors/STViewerTextCtrl.h"
#include "tuning/editors/UserDialogTemplate.h"

#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/UserDialog.h"

#include "ecusim/ConnectionPersona.h"
#include "ecusim/MegatunePersona.h"
#include "support/EventPump.h"
#include "support/K5PageLink.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

namespace
{
Symbol* byteScalar(const wxString& name, int page, int offset)
{
    auto* s = new Symbol;
    s->setDefinition(name, "rpm", true, page, offset);
    s->setStorage(false, 1);
    // With this scaling the raw byte equals the number typed: 123 in the field is 123 in the
    // write.
    s->setScaling(1, 0, 0, 200, 0);
    return s;
}

// A dialog page of two fields over the simulated K5 on a pty, the real device controller and
// the configuration image between them.
class UserDialogTemplateEndToEndTest : public ::testing::Test
{
protected:
    UserDialogTemplateEndToEndTest()
    {
        symbols.addSymbol(byteScalar("idle", 2, 10));
        symbols.addSymbol(byteScalar("fan", 2, 12));
        link.openImage(symbols.getSymbols());
        dialog.addField("Idle", "idle", wxString());
        dialog.addField("Fan", "fan", wxString());
        frame = new wxFrame(nullptr, wxID_ANY, "Idle");
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        page = new UserDialogTemplate;
        // The page gets its data manager before Create builds the fields, and updateAll then fills
        // them from it.
        page->setDataMgr(link.manager.get());
        page->Create(frame, &dialog, &symbols, nullptr);
        page->updateAll();
        // Stays null if the field is missing or of another type, so each test asserts it before
        // typing.
        field = dynamic_cast<STViewerTextCtrl*>(page->FindWindow("Idle"));
    }
    ~UserDialogTemplateEndToEndTest() override
    {
        // Deleting the frame also deletes the page and its fields, while the data manager they use
        // still exists.
        delete frame;
        link.stop();
    }

    // What a user does: types into the field and presses Enter.
    void type(const wxString& text)
    {
        // ChangeValue sends no text event, so the Enter event below is the only thing that can
        // make the field store its value.
        field->ChangeValue(text);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
        enter.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(enter);
        EventPump::forMs(50);
    }

    SymbolMgr symbols;
    K5PageLink link;
    ConnectionPersona& persona = link.k5.persona;
    UserDialog dialog{"idle", "Idle", 0};
    wxFrame* frame;
    UserDialogTemplate* page;
    STViewerTextCtrl* field = nullptr;
};
}

TEST_F(UserDialogTemplateEndToEndTest, TypedValueGoesToTheEcuAtOnceWhenOnline)
{
    ASSERT_NE(field, nullptr);
    ASSERT_NO_FATAL_FAILURE(link.connectOnPty());
    type("123");
    ASSERT_TRUE(EventPump::until([&] { return !persona.megatune().writes().empty(); }, 10000));
    // Leaves time for an unwanted second write to arrive before the count is checked.
    EventPump::forMs(200);
    const auto writes = persona.megatune().writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].pageNo, 2);
    EXPECT_EQ(writes[0].offset, 10);
    EXPECT_EQ(writes[0].value, 123);
    EXPECT_EQ(persona.megatune().pageImage(2).at(10), 123);
    EXPECT_EQ(field->GetForegroundColour(), *wxBLACK);
}

TEST_F(UserDialogTemplateEndToEndTest, OfflineValueStaysRedUntilSend)
{
    ASSERT_NE(field, nullptr);
    type("77");
    EXPECT_EQ(field->GetForegroundColour(), *wxRED);
    EXPECT_EQ(link.manager->getChangedCells().count("idle"), 1u);

    ASSERT_NO_FATAL_FAILURE(link.connectOnPty());
    // Connecting does not send the pending 77 by itself.
    EXPECT_TRUE(persona.megatune().writes().empty());
    page->send();
    ASSERT_TRUE(EventPump::until([&] { return !persona.megatune().writes().empty(); }, 10000));
    // The colour is awaited separately, because the field may turn black only some time after the
    // write has reached the ECU.
    ASSERT_TRUE(EventPump::until([&] { return field->GetForegroundColour() == *wxBLACK; }, 10000));
    EXPECT_EQ(persona.megatune().writes()[0].value, 77);
    EXPECT_EQ(persona.megatune().writes()[0].offset, 10);
}
