#pragma once

#include "foundation/common/DirHelper.h"
#include "toolkit/hotkeymanager/wxHotKeyManager.h"
#include "foundation/sqlite/SQLiteRegistry.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

// The hot keys the program installs, for widgets made meanwhile: copied into the test's own
// tree when it has one; else the built program tree with a fresh writable tree, into whose
// hot-key directory the manager copies them on first use.
class FreshHotKeyTree
{
public:
    FreshHotKeyTree()
    {
        wxHotKeyManager::clearProfiles();
        const wxString dir = DirHelper::getDir(DirHelper::DIR_HOTKEYS, true);
        if (!dir.empty())
        {
            // The test's own tree: the installed databases go into it as an install puts them.
            wxArrayString installed;
            wxDir::GetAllFiles(TestPaths::program("/config/hotkeys"), &installed, "*.db", wxDIR_FILES);
            for (const wxString& file : installed)
                if (!wxFileExists(dir + wxFileName(file).GetFullName()))
                    wxCopyFile(file, dir + wxFileName(file).GetFullName());
            m_ownTree = false;
            return;
        }
        m_hadRoot = wxGetEnv("QUORDIR_RW", &m_oldRoot);
        m_oldProgram = DirHelper::getDir(DirHelper::DIR_PROGRAM);
        wxSetEnv("QUORDIR_RW", m_writable.path());
        DirHelper::init(TestPaths::programDir());
        wxHotKeyManager::clearProfiles();
    }
    ~FreshHotKeyTree()
    {
        SQLiteRegistry::closeAll();
        if (!m_ownTree)
            return;
        if (m_hadRoot)
            wxSetEnv("QUORDIR_RW", m_oldRoot);
        else
            wxUnsetEnv("QUORDIR_RW");
        // The tree the test had before, so nothing later writes into the built one.
        if (!m_oldProgram.empty())
            DirHelper::init(m_oldProgram);
    }
    FreshHotKeyTree(const FreshHotKeyTree&) = delete;
    FreshHotKeyTree& operator=(const FreshHotKeyTree&) = delete;

    static wxString hotKeyDir() { return DirHelper::getDir(DirHelper::DIR_HOTKEYS, true); }

private:
    TempDir m_writable;
    wxString m_oldRoot;
    wxString m_oldProgram;
    bool m_hadRoot = false;
    bool m_ownTree = true;
};
