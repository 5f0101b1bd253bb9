#pragma once

#include "GraphDescPanelsFixture.h"

#include "foundation/config/ConfigFile.h"
#include "toolkit/gaugestores/MultiGraphDescManager.h"
#include "toolkit/gaugestores/MultiGraphTheme.h"

#include "support/EventPump.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "viewers/widgets/SqliteShell.h"

#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

#include <deque>
#include <string>
#include <vector>

// Answers text questions with queued texts (an empty queue cancels) and message boxes with
// queued wxMessageBox answers (an empty queue: Cancel), and remembers what was asked.
class EditorAnswers : public wxModalDialogHook
{
public:
    EditorAnswers() { Register(); }
    ~EditorAnswers() override { Unregister(); }

    struct Asked
    {
        wxString message;
        wxString caption;
        wxString defaultText;
    };
    std::vector<Asked> asked;
    std::deque<wxString> texts;
    std::deque<int> answers;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* text = dynamic_cast<wxTextEntryDialog*>(dialog))
        {
            asked.push_back({messageOf(text), text->GetTitle(), text->GetValue()});
            if (texts.empty())
                return wxID_CANCEL;
            text->SetValue(texts.front());
            texts.pop_front();
            return wxID_OK;
        }
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            asked.push_back({box->GetMessage(), box->GetTitle(), wxString()});
        else
            asked.push_back({wxString(), dialog->GetTitle(), wxString()});
        if (answers.empty())
            return wxID_CANCEL;
        const int answer = answers.front();
        answers.pop_front();
        // The answers are written as wxMessageBox gives them back.
        switch (answer)
        {
        case wxYES: return wxID_YES;
        case wxNO: return wxID_NO;
        case wxOK: return wxID_OK;
        case wxCANCEL: return wxID_CANCEL;
        default: return answer;
        }
    }
    void Exit(wxDialog*) override {}

private:
    // The text dialog shows its message as static texts, one a line.
    static wxString messageOf(wxWindow* dialog)
    {
        wxString message;
        for (wxWindow* child : dialog->GetChildren())
        {
            if (auto* label = dynamic_cast<wxStaticText*>(child))
                message += (message.empty() ? "" : "\n") + label->GetLabel();
            else if (!message.empty())
                break;
        }
        return message;
    }
};

// The store's two database files in a program tree of their own: descriptor profiles 1
// "Main" (lane 10: entries 11 rpm, 12 map; lane 20: entry 21 afr) and 2 "Spare" (lane 30);
// theme profiles 1 "Dark" and 2 "Light" with four properties.
class GraphEditorsTest : public GraphDescPanelsTest
{
protected:
    void SetUp() override
    {
        GraphDescPanelsTest::SetUp();
        desc("create table profiles (id INTEGER PRIMARY KEY AUTOINCREMENT, title VARCHAR(255));"
             "create table nodes (id INTEGER PRIMARY KEY AUTOINCREMENT, title VARCHAR(255), profile_id INTEGER,"
             " ordernum INTEGER, flagdisplayratio FLOAT);"
             "create table symbols (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(255), color VARCHAR(255),"
             " type VARCHAR(255), limit_min FLOAT, limit_max FLOAT, overlimitcolor VARCHAR(255),"
             " customtitle VARCHAR(255), node_id INTEGER, ordernum INTEGER, value_min FLOAT, value_max FLOAT,"
             " gaugedesc_id INTEGER, scale FLOAT);"
             "insert into profiles (id,title) values (1,'Main'),(2,'Spare');"
             "insert into nodes (id,title,profile_id,ordernum,flagdisplayratio) values"
             " (10,'Engine',1,1,0.5),(20,'Fuel',1,2,0.5),(30,'Other',2,1,0.5);"
             "insert into symbols (id,name,color,node_id,ordernum) values"
             " (11,'rpm','#FF0000',10,1),(12,'map','#00FF00',10,2),(21,'afr','#0000FF',20,1),"
             " (31,'egt','#FFFFFF',30,1);");
        theme("create table profiles (id INTEGER PRIMARY KEY AUTOINCREMENT, title VARCHAR(64));"
              "create table properties (id INTEGER PRIMARY KEY AUTOINCREMENT, name VARCHAR(64), title VARCHAR(64));"
              "create table tvalues (prop_id INTEGER, profile_id INTEGER, tvalue VARCHAR(32));"
              "insert into profiles (id,title) values (1,'Dark'),(2,'Light');"
              "insert into properties (id,name,title) values (1,'bgcolor','Background'),"
              " (2,'summarybar_usermarker_graphcolor','User marker'),(3,'gridColor','Grid width'),"
              " (4,'fontsize','Font size');"
              "insert into tvalues (prop_id,profile_id,tvalue) values (1,1,'rgba(10,20,30,128)'),"
              " (2,1,'#FF0000'),(3,1,'2'),(4,1,'9'),(1,2,'#FFFFFF');");
        store()->OpenDatabases(descFile(), themeFile());
    }

    MultiGraphDescManager* store() { return m_store->getMultiGraphDescManager(); }
    wxString descFile() const { return SettingsDir::configDir() + "MultiGraphDesc.db"; }
    wxString themeFile() const { return SettingsDir::configDir() + "MultiGraphTheme.db"; }
    std::string desc(const std::string& sql) { return sqliteShell(m_dir, descFile(), sql); }
    std::string theme(const std::string& sql) { return sqliteShell(m_dir, themeFile(), sql); }

    // gui.cfg as the next window reads it.
    static void storeWindowState(const std::string& text)
    {
        SettingsDir::writeFile(1, text);
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
    }

    // A text field as the user types into it: the toolkit's text event marks it changed.
    static void type(wxWindow* control, const wxString& text)
    {
        if (auto* field = dynamic_cast<wxTextCtrl*>(control))
            field->SetValue(text);
    }

    SettingsDir m_settings;
    TempDir m_dir;
};

// The graph editors' test around one editor window of that class, closed after each test.
template <class Editor>
class GraphEditorWindowTest : public GraphEditorsTest
{
protected:
    void TearDown() override
    {
        if (m_editor)
            m_editor->Destroy();
        EventPump::forMs(20);
        GraphEditorsTest::TearDown();
    }

    void menu(int id, bool checked = false)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetInt(checked ? 1 : 0);
        m_editor->GetEventHandler()->ProcessEvent(event);
    }
    void press(int id) { click(wxWindow::FindWindowById(id, m_editor.get())); }

    wxWeakRef<Editor> m_editor;
};
