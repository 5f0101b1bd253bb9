#include "tools/ecuconnect/AddECUDirDialog.h"
#include "tools/ecuconnect/AddECUDirScrolled.h"
#include "tools/ecuconnect/SelectECUFromDbDialog.h"

#include "foundation/common/DirHelper.h"
#include "shell/gui/WorkingDirDb.h"

#include "support/DialogTestSupport.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Answers only the message boxes; the dialogs under test run their own modal loops.
class BoxRecorder : public ModalRecorder
{
protected:
    int Enter(wxDialog* dialog) override
    {
        return dynamic_cast<wxMessageDialog*>(dialog) ? ModalRecorder::Enter(dialog) : wxID_NONE;
    }
};

class ECUDatabaseDialogsTest : public ::testing::Test
{
protected:
    ECUDatabaseDialogsTest() : frame(new wxFrame(nullptr, wxID_ANY, "main"))
    {
        setenv("HOME", home.path().utf8_str(), 1);
        WorkingDirDb::setDatabaseDir(database.path() + "/");
        WorkingDirDb::setWorkingDir(root.path());
        frame->Show();
    }
    ~ECUDatabaseDialogsTest() override
    {
        WorkingDirDb::close();
        frame->Destroy();
    }

    void directories(const std::vector<const char*>& names)
    {
        for (const char* name : names)
            wxFileName::Mkdir(root.file(name), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    // Rows written behind the dialogs' back, as another run of the program left them.
    void sql(const wxString& statement)
    {
        WorkingDirDb::getLastECU();
        wxSQLite3Database db;
        db.Open(database.file("workingdirs.db"));
        db.ExecuteUpdate(statement);
    }
    std::vector<std::string> rows()
    {
        wxSQLite3Database db;
        db.Open(database.file("workingdirs.db"));
        wxSQLite3ResultSet result = db.ExecuteQuery("SELECT name, serialnum FROM serialnumber ORDER BY serialnum, name");
        std::vector<std::string> all;
        while (result.NextRow())
            all.push_back((result.GetAsString(0) + "-" + result.GetAsString(1)).ToStdString());
        return all;
    }
    wxCheckBox* boxOf(AddECUDirScrolled* panel, const wxString& name)
    {
        const int row = panel->getNames().Index(name);
        return row == wxNOT_FOUND ? nullptr : panel->getCheckBoxes()[static_cast<size_t>(row)];
    }
    void click(wxCheckBox* box, bool checked)
    {
        box->SetValue(checked);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(checked ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(event);
    }
    // Runs the add dialog with the action inside its modal run; the result and the boxes shown.
    int runAdd(const std::function<void(AddECUDirDialog&)>& action)
    {
        AddECUDirDialog dialog(frame);
        return DialogTestSupport::runModal(dialog, [&] { action(dialog); });
    }

    SettingsDir settings;
    TempDir home, database, root;
    wxFrame* frame;
};

TEST_F(ECUDatabaseDialogsTest, OnlyNamesOfTheEcuFormAreListed)
{
    const struct
    {
        const char* name;
        bool qualifies;
        const char* namePart;
        const char* serialPart;
    } rows[] = {
        {"car.x-s0123", true, "car.x", "s0123"}, {"my-car-12", true, "my-car", "12"}, {"car-12a", false, "", ""},
        {"car_12", false, "", ""},               {"-12", false, "", ""},              {"car-AB12", false, "", ""},
        {"my car-12", false, "", ""},            {"car-_12", false, "", ""},          {"car-[12", false, "", ""},
        {".hidden-7", true, ".hidden", "7"},      {"c-123\n", false, "", ""},
    };
    std::vector<const char*> names;
    for (const auto& row : rows)
    {
        wxString name, serial;
        EXPECT_EQ(AddECUDirScrolled::splitDirName(row.name, name, serial), row.qualifies) << row.name;
        if (row.qualifies)
        {
            EXPECT_EQ(name, row.namePart);
            EXPECT_EQ(serial, row.serialPart);
        }
        names.push_back(row.name);
    }
    directories(names);
    TempDir::writeText(root.file("file-12"), "");
    wxFileName::Mkdir(root.file("car.x-s0123/deeper-5"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);

    AddECUDirScrolled panel(frame);
    EXPECT_EQ(std::vector<wxString>(panel.getNames().begin(), panel.getNames().end()),
              (std::vector<wxString>{".hidden-7", "car.x-s0123", "my-car-12"}));
}

TEST_F(ECUDatabaseDialogsTest, ApplyCountsWhatItAddsAndRemoves)
{
    directories({"mine-12", "other-34", "known-56"});
    sql("INSERT INTO serialnumber (tstamp, serialnum, name) VALUES (5, '12', 'theirs')");
    sql("INSERT INTO serialnumber (tstamp, serialnum, name) VALUES (6, '56', 'known')");
    const struct
    {
        const char* name;
        std::function<void(AddECUDirDialog&)> action;
        const char* message;
        std::vector<std::string> after;
    } rounds[] = {
        {"no change",
         [](AddECUDirDialog& d) { DialogTestSupport::press(d, wxID_OK); },
         "0 directory added, 0 directory removed", {"theirs-12", "known-56"}},
        {"another name's serial checked",
         [this](AddECUDirDialog& d) {
             AddECUDirScrolled* panel = d.getPanel();
             EXPECT_TRUE(panel->hasWarning(static_cast<size_t>(panel->getNames().Index("mine-12"))));
             EXPECT_FALSE(boxOf(panel, "mine-12")->GetValue());
             EXPECT_TRUE(boxOf(panel, "known-56")->GetValue());
             click(boxOf(panel, "mine-12"), true);
             DialogTestSupport::press(d, wxID_OK);
         },
         "1 directory added, 1 directory removed", {"mine-12", "known-56"}},
        {"registered one unchecked",
         [this](AddECUDirDialog& d) {
             click(boxOf(d.getPanel(), "known-56"), false);
             DialogTestSupport::press(d, wxID_OK);
         },
         "0 directory added, 1 directory removed", {"mine-12"}},
        {"cancel",
         [this](AddECUDirDialog& d) {
             click(boxOf(d.getPanel(), "other-34"), true);
             DialogTestSupport::press(d, wxID_CANCEL);
         },
         nullptr, {"mine-12"}},
        {"close box",
         [this](AddECUDirDialog& d) {
             click(boxOf(d.getPanel(), "other-34"), true);
             d.Close();
         },
         nullptr, {"mine-12"}},
    };
    for (const auto& round : rounds)
    {
        SCOPED_TRACE(round.name);
        BoxRecorder boxes;
        const int result = runAdd(round.action);
        EXPECT_EQ(result, round.message ? wxID_OK : wxID_CANCEL);
        if (round.message)
        {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_TRUE(boxes.shown[0].message.StartsWith(round.message)) << boxes.shown[0].message;
            EXPECT_EQ(boxes.shown[0].caption, "Database updated");
        }
        else
            EXPECT_TRUE(boxes.shown.empty());
        std::vector<std::string> expected = round.after;
        std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
            return a.substr(a.rfind('-')) < b.substr(b.rfind('-'));
        });
        EXPECT_EQ(rows(), expected);
    }
}

TEST_F(ECUDatabaseDialogsTest, CheckingARowUnchecksOnlyRowsOfTheSameSerial)
{
    directories({"bar-123", "foo-0123", "foo-1230", "baz-123"});
    sql("INSERT INTO serialnumber (tstamp, serialnum, name) VALUES (1, '0123', 'foo')");
    sql("INSERT INTO serialnumber (tstamp, serialnum, name) VALUES (2, '123', 'baz')");
    AddECUDirScrolled panel(frame);
    ASSERT_TRUE(boxOf(&panel, "foo-0123")->GetValue());
    ASSERT_TRUE(boxOf(&panel, "baz-123")->GetValue());
    click(boxOf(&panel, "foo-1230"), true);
    click(boxOf(&panel, "bar-123"), true);
    EXPECT_TRUE(boxOf(&panel, "bar-123")->GetValue());
    EXPECT_FALSE(boxOf(&panel, "baz-123")->GetValue());
    EXPECT_TRUE(boxOf(&panel, "foo-0123")->GetValue());
    EXPECT_TRUE(boxOf(&panel, "foo-1230")->GetValue());
    // Unchecking changes no other row.
    click(boxOf(&panel, "bar-123"), false);
    EXPECT_TRUE(boxOf(&panel, "foo-0123")->GetValue());
}

TEST_F(ECUDatabaseDialogsTest, ANameOfDotsIsNeverRegistered)
{
    directories({"..-12", "ok-13"});
    BoxRecorder boxes;
    const int result = runAdd([this](AddECUDirDialog& d) {
        click(boxOf(d.getPanel(), "..-12"), true);
        click(boxOf(d.getPanel(), "ok-13"), true);
        DialogTestSupport::press(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].message.StartsWith("1 directory added, 0 directory removed"));
    EXPECT_EQ(rows(), std::vector<std::string>{"ok-13"});
}

TEST_F(ECUDatabaseDialogsTest, SelectOpensAtTheNewestEntryWithAlphabeticalChoices)
{
    sql("INSERT INTO serialnumber (tstamp, serialnum, name) VALUES ('2020-01-01 10:00:00', '7', 'zulu')");
    sql("INSERT INTO serialnumber (tstamp, serialnum, name) VALUES ('2024-05-01 10:00:00', '9', 'mike')");
    sql("INSERT INTO serialnumber (tstamp, serialnum, name) VALUES ('2022-03-01 10:00:00', '8', 'alpha')");
    SelectECUFromDbDialog dialog(frame);
    EXPECT_EQ(dialog.GetTitle(), "Select ECU from database");
    EXPECT_EQ(dialog.getComboBox()->GetValue(), "mike-9");
    EXPECT_EQ(dialog.m_selection, "mike-9");
    const wxArrayString choices = dialog.getComboBox()->GetStrings();
    EXPECT_EQ(std::vector<wxString>(choices.begin(), choices.end()),
              (std::vector<wxString>{"alpha-8", "mike-9", "zulu-7"}));
    const int result = DialogTestSupport::runModal(dialog, [&] {
        dialog.getComboBox()->SetStringSelection("alpha-8");
        DialogTestSupport::press(dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.m_selection, "alpha-8");
}

TEST_F(ECUDatabaseDialogsTest, EmptyDatabaseGivesAnEmptySelection)
{
    SelectECUFromDbDialog dialog(frame);
    EXPECT_TRUE(dialog.getComboBox()->GetStrings().empty());
    EXPECT_TRUE(dialog.m_selection.empty());
}
}
