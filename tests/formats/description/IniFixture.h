#pragma once

#include "foundation/common/DirHelper.h"
#include "foundation/config/Symbol.h"
#include "formats/description/K5iniParser.h"
#include "formats/description/MTConfigData.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <sstream>
#include <string>

// A program tree in a temporary directory whose configuration directory holds the ini
// fixtures, so that includes resolve the way they do for the program.
class IniFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxUnsetEnv("QUORDIR_RW");
        DirHelper::init(m_root.path());
        const wxString source = wxString(TestPaths::dataDir()) + "/parsers/ini/";
        wxArrayString files;
        wxDir::GetAllFiles(source, &files, "*.ini", wxDIR_FILES);
        for (const wxString& file : files)
            wxCopyFile(file, configDir() + wxFileName(file).GetFullName());
    }

    static wxString configDir() { return DirHelper::getDir(DirHelper::DIR_CONFIG, true); }

    // Reads the fixture of that name into m_data with the default condition table.
    int read(const wxString& name)
    {
        K5iniParser reader(&m_data, nullptr);
        const int result = reader.parseFile(configDir() + name, true);
        m_messages = reader.getMessages();
        return result;
    }

    // The symbol of that name; a failure and a default symbol when there is none.
    const Symbol& symbol(const char* name)
    {
        static const Symbol none;
        const Symbol* found = m_data.getSymbol(name);
        EXPECT_NE(found, nullptr) << name;
        return found ? *found : none;
    }

    // The 0-based index of the first line of the fixture that equals the text.
    static int lineOf(const wxString& name, const std::string& text)
    {
        std::istringstream in(TempDir::readText(wxString(TestPaths::dataDir()) + "/parsers/ini/" + name));
        std::string line;
        for (int index = 0; std::getline(in, line); ++index)
        {
            if (line == text)
                return index;
        }
        ADD_FAILURE() << text << " not in " << name;
        return -1;
    }

    TempDir m_root;
    MTConfigData m_data;
    wxArrayString m_messages;
};
