#pragma once

// The running main window with the support-file updater against the loopback server: the
// program folder is a tree of its own whose entries link to the shipped ones, so that a file
// written there by mistake stays in the test; the updates go to the test's writable tree. The
// notices and dialogs the updater shows are recorded; a check the user asks for tells its states
// in the window "Update files", which keeps them in order.
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "foundation/platform/Md5Digest.h"
#include "tools/updates/ConfirmationDialog.h"
#include "tools/updates/ManualUpdateWindow.h"
#include "tools/updates/PrgDialog.h"
#include "tools/updates/QTFilesUpdater.h"
#include "tools/updates/QTFilesUpdaterSettings.h"
#include "foundation/web/WebUpdateRequest.h"

#include "support/HttpTestServer.h"
#include "support/SampleK5Window.h"
#include "support/ShownNotices.h"
#include "support/HttpTestServerSetting.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace FilesUpdate
{
// Names the ECU, lets the updater's own dialogs and the settings dialog show for real, and
// records every message box, answering it with OK.
class UpdaterDialogs : public NameTheEcuHook
{
public:
    struct Box
    {
        wxString message;
        wxString title;
        long style;
    };
    std::vector<Box> boxes;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<ConfirmationDialog*>(dialog) || dynamic_cast<PrgDialog*>(dialog) ||
            dynamic_cast<QTFilesUpdaterSettings*>(dialog))
            return wxID_NONE;
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        {
            boxes.push_back({box->GetMessage(), box->GetTitle(), box->GetMessageDialogStyle()});
            return wxID_OK;
        }
        return NameTheEcuHook::Enter(dialog);
    }
};

// A modal dialog still up after its time is a failure: it is ended and its title kept.
class ModalWatchdog : public wxTimer
{
public:
    explicit ModalWatchdog(int limitMs = 30000) : m_limitMs(limitMs) { Start(100); }
    void Notify() override
    {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(w))
                if (dialog->IsModal())
                {
                    if ((m_since[dialog] += 100) > m_limitMs)
                    {
                        abandoned.push_back(dialog->GetTitle());
                        m_since.erase(dialog);
                        dialog->EndModal(wxID_CANCEL);
                    }
                    return;
                }
        m_since.clear();
    }
    std::vector<wxString> abandoned;

private:
    int m_limitMs;
    std::map<wxDialog*, int> m_since;
};

// A file the server lists and serves.
struct ServedFile
{
    std::string name;
    std::string content;
};

inline std::string md5(const std::string& text)
{
    return Md5Digest::ofBytes(text.data(), text.size()).ToStdString();
}

class FilesUpdateWindow : public SampleK5Window
{
protected:
    // With a ".svn" folder the program folder is a working copy.
    explicit FilesUpdateWindow(bool workingCopy = false)
    {
        wxDir shipped(TestPaths::programDir());
        wxString name;
        for (bool more = shipped.GetFirst(&name); more; more = shipped.GetNext(&name))
            if (symlink((wxString(TestPaths::programDir()) + "/" + name).utf8_str(), program.file(name).utf8_str()) != 0)
                ADD_FAILURE() << "cannot link " << name;
        if (workingCopy)
            wxMkdir(program.file(".svn"));
        DirHelper::init(program.path());
    }
    ~FilesUpdateWindow() override
    {
        closeWindows();
        web.stop();
    }

    std::string serverBase() const { return web.baseUrl(); }
    // The settings of the update server and the policy, for start().
    std::string updateSettings(const char* policy) const
    {
        std::string text =
            "[webservice]\n" + std::string(kAllowHttpTestServerLine) + "[updates]\nupdateserver=" + serverBase() + "\n";
        if (policy)
            text += std::string("update=") + policy + "\n";
        return text;
    }
    // The list at getfiles.php, and each file below /files/.
    void serve(const std::string& firstLine, const std::vector<ServedFile>& files,
               const std::vector<std::string>& moreLines = {})
    {
        std::string list = firstLine + "\n";
        for (const ServedFile& file : files)
            list += md5(file.content) + " " + file.name + "\n";
        for (const std::string& line : moreLines)
            list += line + "\n";
        web.route("/getfiles.php", HttpTestServer::text(200, list));
        for (const ServedFile& file : files)
        {
            std::string path = file.name;
            for (size_t at = path.find(' '); at != std::string::npos; at = path.find(' '))
                path.replace(at, 1, "%20");
            web.route("/files/" + path, HttpTestServer::text(200, file.content));
        }
    }
    std::vector<std::string> requestedPaths() const
    {
        std::vector<std::string> paths;
        for (const HttpTestServer::Request& request : web.requests())
            paths.push_back(request.target);
        return paths;
    }
    wxString programFile(const wxString& relative) const
    {
        wxString path = relative;
        path.Replace("/", wxString(wxFileName::GetPathSeparator()));
        return program.file(path);
    }
    // Where the updater puts a file: the updates folder of the writable tree.
    wxString updatedFile(const wxString& relative) const
    {
        wxString path = relative;
        path.Replace("/", wxString(wxFileName::GetPathSeparator()));
        return DirHelper::getUpdatesDir(true) + path;
    }
    // A file as an earlier update left it.
    void writeUpdated(const wxString& relative, const std::string& text) const
    {
        const wxString path = updatedFile(relative);
        ASSERT_TRUE(DirHelper::makePath(wxFileName(path).GetPath())) << path;
        TempDir::writeText(path, text);
    }
    // What the program reads for the file of its folder: the updated copy, else the shipped one.
    std::string readFile(const wxString& relative) const
    {
        return TempDir::readText(DirHelper::updatedFile(programFile(relative)));
    }
    // Whether the file is in the program folder or among the updates.
    bool landed(const wxString& relative) const
    {
        return wxFileExists(programFile(relative)) || wxFileExists(updatedFile(relative));
    }
    wxString stateFile() const { return QTFilesUpdater::stateFilePath(); }
    QTFilesUpdater* updater() const { return frame ? frame->getFilesUpdater() : nullptr; }

    // Preferences > Update files manually, as the user picks it.
    void updateManually()
    {
        const int item = menuItem("Preferences", "Update files manually");
        ASSERT_NE(item, wxNOT_FOUND) << WindowLookup::menuTitles(frame.get());
        command(item);
    }
    bool batchEnds(int ms = 20000)
    {
        return EventPump::until([&] { return updater() && !updater()->isBatchRunning() && !updater()->isChecking(); },
                                ms);
    }
    bool noticeShows(const wxString& message, int ms = 15000)
    {
        return EventPump::until([&] { return notices.find(message) != nullptr; }, ms);
    }
    // The window "Update files" of the user's check while it is open, else null.
    static ManualUpdateWindow* updateWindow()
    {
        for (ManualUpdateWindow* window : WindowLookup::topLevelsOf<ManualUpdateWindow>(true))
            if (window->IsShown())
                return window;
        return nullptr;
    }
    // What that window told since it opened; nothing while it is closed.
    static std::vector<ManualUpdateWindow::Told> told()
    {
        ManualUpdateWindow* window = updateWindow();
        return window ? window->getTold() : std::vector<ManualUpdateWindow::Told>();
    }
    static size_t windowCount(const wxString& message)
    {
        const std::vector<ManualUpdateWindow::Told> all = told();
        return static_cast<size_t>(std::count_if(all.begin(), all.end(), [&](const ManualUpdateWindow::Told& one) {
            return one.message == message;
        }));
    }
    // The first time the window told the message; its kind is the icon it showed with it.
    static bool windowTold(const wxString& message, InfoWindow::Kind* kind = nullptr)
    {
        for (const ManualUpdateWindow::Told& one : told())
            if (one.message == message)
            {
                if (kind)
                    *kind = one.kind;
                return true;
            }
        return false;
    }
    bool windowSays(const wxString& message, int ms = 15000)
    {
        return EventPump::until([&] { return windowTold(message); }, ms);
    }
    // Each told message in brackets, for a failure's text.
    static std::string windowMessages()
    {
        std::string all = updateWindow() ? "" : "(no window)";
        for (const ManualUpdateWindow::Told& one : told())
            all += " [" + one.message.ToStdString() + "]";
        return all;
    }

    TempDir program;
    HttpTestServer web;
    UpdaterDialogs dialogs;
    ShownNotices notices;
    ModalWatchdog watchdog;
};
}
