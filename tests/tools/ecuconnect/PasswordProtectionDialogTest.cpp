#include "tools/ecuconnect/PasswordProtectionDialog.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"

#include "ecusim/ConnectionPersona.h"
#include "ecusim/MegatunePersona.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/K5PageLink.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <string>

namespace
{
// The stored value of password 1234 for serial 123456.
const char* const kValidFile = "123456=6DA96AB0\n";
const char* const kStoredValue = "6DA96AB0";

// The lock as one byte at page 2, offset 20.
Symbol* lockSymbol()
{
    auto* s = new Symbol;
    s->setDefinition("pw_comm_lock0", "", true, 2, 20);
    s->setStorage(false, 1);
    s->setScaling(1, 0, 0, 255, 1);
    return s;
}

class PasswordProtectionDialogTest : public ::testing::Test
{
protected:
    PasswordProtectionDialogTest()
    {
        symbols.addSymbol(lockSymbol());
        link.openImage(symbols.getSymbols());
        lock = symbols.find("pw_comm_lock0");
    }
    ~PasswordProtectionDialogTest() override { link.stop(); }

    static void writePasswords(const std::string& text)
    {
        TempDir::writeText(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "password.txt", text);
    }

    std::unique_ptr<PasswordProtectionDialog> open(const wxString& serial, double lockValue)
    {
        link.manager->setValue(*lock, 0, 0, lockValue);
        return std::make_unique<PasswordProtectionDialog>(nullptr, link.manager.get(), &symbols, serial);
    }

    static wxCheckBox* box(wxDialog& d)
    {
        return static_cast<wxCheckBox*>(d.FindWindow(PasswordProtectionDialog::ID_LOCK_CHECKBOX));
    }
    static wxStaticText* status(wxDialog& d)
    {
        return static_cast<wxStaticText*>(d.FindWindow(PasswordProtectionDialog::ID_STATUS_LABEL));
    }

    // Runs the dialog modally; the action ends it.
    static int run(wxDialog& d, const std::function<void(wxDialog*)>& action)
    {
        DialogTestSupport::WhenModal<PasswordProtectionDialog> answer([&](PasswordProtectionDialog* shown) {
            action(shown);
        });
        return d.ShowModal();
    }
    static void click(wxDialog* d, int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(d->FindWindow(id));
        d->GetEventHandler()->ProcessEvent(event);
    }

    SymbolMgr symbols;
    K5PageLink link;
    ConnectionPersona& persona = link.k5.persona;
    Symbol* lock = nullptr;
};
}

TEST_F(PasswordProtectionDialogTest, FileStatusGivesTextColourAndWhetherTheBoxCanChange)
{
    const wxColour green(0, 128, 0);
    const struct
    {
        const char* name;
        const char* file;
        const char* serial;
        const char* text;
        bool red;
        bool enabled;
    } rows[] = {
        {"no file", nullptr, "123456", "Password File not found!", true, false},
        {"no line", kValidFile, "001234", "Password not found for this serial: 001234!", true, false},
        {"bad line", "123456=6DA96AB1\n", "123456", "Invalid Password!", true, false},
        {"valid", kValidFile, "123456", "Password Accepted!", false, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        wxRemoveFile(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "password.txt");
        if (row.file)
            writePasswords(row.file);
        auto dialog = open(row.serial, 222);
        EXPECT_EQ(dialog->GetTitle(), "Password Protecion Dialog");
        EXPECT_EQ(status(*dialog)->GetLabel(), row.text);
        EXPECT_EQ(status(*dialog)->GetForegroundColour(), row.red ? *wxRED : green);
        EXPECT_EQ(box(*dialog)->IsEnabled(), row.enabled);
        EXPECT_TRUE(box(*dialog)->GetValue());
    }
}

TEST_F(PasswordProtectionDialogTest, OnlyAWholeTwoHundredTwentyTwoReadsAsLocked)
{
    writePasswords(kValidFile);
    const struct
    {
        double value;
        bool on;
    } rows[] = {{222, true}, {222.7, true}, {221.9, false}, {223, false}, {0, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(PasswordProtectionDialog::isLockValue(row.value), row.on);
    }
    // Through the image: whole bytes only, so 222 and 0 stand for the two states.
    for (double value : {222.0, 0.0})
    {
        auto dialog = open("123456", value);
        EXPECT_EQ(box(*dialog)->GetValue(), value == 222.0);
        EXPECT_TRUE(box(*dialog)->IsEnabled());
    }
}

TEST_F(PasswordProtectionDialogTest, OkWritesTheBoxValueSendsAndBurnsOnline)
{
    writePasswords(kValidFile);
    ASSERT_NO_FATAL_FAILURE(link.connectOnPty());
    const struct
    {
        double before;
        bool check;
        int written;
    } rows[] = {{222, false, 0}, {0, true, 222}};
    int burns = persona.megatune().burns();
    size_t writes = persona.megatune().writes().size();
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.written);
        link.manager->setValue(*lock, 0, 0, row.before);
        link.manager->commitCell(*lock, 0, 0);
        ASSERT_TRUE(EventPump::until([&] { return persona.megatune().pageImage(2).at(20) == row.before; }, 10000));
        writes = persona.megatune().writes().size();
        burns = persona.megatune().burns();

        PasswordProtectionDialog dialog(nullptr, link.manager.get(), &symbols, "123456");
        const int result = run(dialog, [&](wxDialog* d) {
            box(*d)->SetValue(row.check);
            click(d, PasswordProtectionDialog::ID_OK_BUTTON);
        });
        EXPECT_EQ(result, PasswordProtectionDialog::ID_OK_BUTTON);
        EXPECT_DOUBLE_EQ(static_cast<double>(link.manager->getValue(*lock, 0, 0)), row.written);
        ASSERT_TRUE(EventPump::until([&] { return persona.megatune().burns() > burns; }, 10000));
        ASSERT_GT(persona.megatune().writes().size(), writes);
        EXPECT_EQ(persona.megatune().writes().back().value, row.written);
        EXPECT_EQ(persona.megatune().pageImage(2).at(20), row.written);
    }

    // Unchanged: nothing to send, the burn still runs.
    burns = persona.megatune().burns();
    writes = persona.megatune().writes().size();
    PasswordProtectionDialog same(nullptr, link.manager.get(), &symbols, "123456");
    run(same, [&](wxDialog* d) { click(d, PasswordProtectionDialog::ID_OK_BUTTON); });
    EXPECT_TRUE(EventPump::until([&] { return persona.megatune().burns() > burns; }, 10000));
    EXPECT_EQ(persona.megatune().writes().size(), writes);
}

TEST_F(PasswordProtectionDialogTest, CancelCloseBoxAndEscapeWriteNothing)
{
    writePasswords(kValidFile);
    const struct
    {
        const char* name;
        std::function<void(wxDialog*)> end;
        int result;
    } rows[] = {
        {"cancel", [](wxDialog* d) { click(d, PasswordProtectionDialog::ID_CANCEL_BUTTON); },
         PasswordProtectionDialog::ID_CANCEL_BUTTON},
        {"close box", [](wxDialog* d) { d->Close(); }, wxID_CANCEL},
        {"escape",
         [](wxDialog* d) {
             wxKeyEvent key(wxEVT_CHAR_HOOK);
             key.m_keyCode = WXK_ESCAPE;
             key.SetEventObject(d);
             d->GetEventHandler()->ProcessEvent(key);
         },
         wxID_CANCEL},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        auto dialog = open("123456", 222);
        const int result = run(*dialog, [&](wxDialog* d) {
            box(*d)->SetValue(false);
            row.end(d);
        });
        EXPECT_EQ(result, row.result);
        EXPECT_DOUBLE_EQ(static_cast<double>(link.manager->getValue(*lock, 0, 0)), 222.0);
    }
}

TEST_F(PasswordProtectionDialogTest, WithoutTheLockSymbolOkWritesNothing)
{
    writePasswords(kValidFile);
    SymbolMgr empty;
    PasswordProtectionDialog dialog(nullptr, link.manager.get(), &empty, "123456");
    EXPECT_FALSE(box(dialog)->IsEnabled());
    EXPECT_FALSE(box(dialog)->GetValue());
    EXPECT_EQ(status(dialog)->GetLabel(), "Password Accepted!");
    link.manager->setValue(*lock, 0, 0, 7);
    EXPECT_EQ(run(dialog, [](wxDialog* d) { click(d, PasswordProtectionDialog::ID_OK_BUTTON); }),
              PasswordProtectionDialog::ID_OK_BUTTON);
    EXPECT_DOUBLE_EQ(static_cast<double>(link.manager->getValue(*lock, 0, 0)), 7.0);
}

TEST_F(PasswordProtectionDialogTest, TheStoredPasswordIsNeverLogged)
{
    writePasswords(kValidFile);
    LogCapture log;
    auto dialog = open("123456", 222);
    run(*dialog, [](wxDialog* d) { click(d, PasswordProtectionDialog::ID_CANCEL_BUTTON); });
    EXPECT_EQ(log.countContaining(kStoredValue), 0u);
    EXPECT_EQ(log.countContaining("1234\n"), 0u);
    EXPECT_EQ(log.countContaining("symbolValue: 222"), 1u);
}
