/*
 * Works through a queue of SD-card logs one at a time: each gets a GPSAnalyzer of its own, whose
 * result comes back as a general event, renames or marks the log, and starts the next. The log
 * being searched stays first in m_pending until its result is dealt with. Renames happen on disk
 * at once; the two databases follow in one go in finish(), which a completed run, an abort and a
 * window closed during the search all pass through. Late events are told apart by the worker's
 * token and by m_searching.
 */
#include "tools/filebrowser/FileOpenDlg_GPSSearch.h"

#include "foundation/common/DirHelper.h"
#include "tools/filebrowser/FileInfo.h"
#include "tools/filebrowser/GPSAnalyzer.h"
#include "foundation/events/GeneralEvent.h"
#include "shell/gui/DialogEnd.h"
#include "shell/gui/ProgressBar.h"
#include "foundation/platform/NoReplaceRename.h"
#include "foundation/sqlite/RecentQuorFiles.h"
#include "foundation/sqlite/wxSqliteHelper.h"

#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wxsqlite3.h>

#include <cerrno>
#include <cstring>
#include <limits>

const int FileOpenDlg_GPSSearch::ID_OK = wxNewId();
const int FileOpenDlg_GPSSearch::ID_CANCEL = wxNewId();

namespace
{
// Length of what kStampFormat writes: a four-digit year, five two-digit fields and five
// separators, 4 + 10 + 5 = 19. The two must change together.
constexpr size_t kStampLength = 19;
const wxString kGPSSearchSeparator(wxFileName::GetPathSeparator());
const wxString kTriggerLogExtension("triggerlog");
}

FileOpenDlg_GPSSearch::FileOpenDlg_GPSSearch(wxWindow* parent, const wxString& directory, bool limited)
    : wxDialog(parent, wxID_ANY, "Rename files by GPS data", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      m_directory(directory),
      m_firstSearchLimit(limited ? kFirstSearchLimit : GPSAnalyzer::kNoLimit)
{
    // detailsDatabase() and the paths in m_pending add the separator themselves; a lone root
    // separator is kept, so that the directory does not become empty.
    while (m_directory.size() > 1 && m_directory.EndsWith(kGPSSearchSeparator))
        m_directory.RemoveLast();
    createControls();
    Bind(wxEVT_GENERAL, &FileOpenDlg_GPSSearch::OnGPSResult, this);
    Bind(wxEVT_BUTTON, &FileOpenDlg_GPSSearch::OnButton, this, ID_OK);
    Bind(wxEVT_BUTTON, &FileOpenDlg_GPSSearch::OnButton, this, ID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &FileOpenDlg_GPSSearch::OnClose, this);

    m_pending.Clear();
    loadCandidates();
    // Fixed here as the divisor of the progress, since m_pending shrinks during the run.
    m_total = static_cast<unsigned>(m_pending.size());
    if (m_total == 0)
    {
        m_progress->SetValue(100, false);
        m_resultText->SetValue("No quorlog files found / No files to rename");
        m_okButton->Enable();
        m_cancelButton->Disable();
        return;
    }
    m_renames.clear();
    m_checked.Clear();
    // Set before the worker starts: OnGPSResult drops whatever arrives while this is false.
    m_searching = true;
    startWorker(m_firstSearchLimit);
}

FileOpenDlg_GPSSearch::~FileOpenDlg_GPSSearch()
{
    // The worker was given this dialog as its receiver, so it is stopped before the dialog's
    // members and window go.
    endWorker();
}

void FileOpenDlg_GPSSearch::createControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Progress and result");
    wxWindow* inBox = box->GetStaticBox();
    box->Add(new wxStaticText(inBox, wxID_ANY, "Progress"), 0, wxALL | wxEXPAND, 3);
    m_progress = new ProgressBar(inBox, wxID_ANY, wxDefaultPosition, wxSize(400, 20));
    m_progress->setTitle("%.1f %%");
    box->Add(m_progress, 0, wxALL | wxEXPAND, 5);
    box->Add(new wxStaticText(inBox, wxID_ANY, "Result, renamed files"), 0, wxALL | wxEXPAND, 3);
    m_resultText = new wxTextCtrl(inBox, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(400, 80),
                                  wxTE_MULTILINE | wxTE_READONLY);
    box->Add(m_resultText, 0, wxALL | wxEXPAND, 5);
    sizer->Add(box, 0, wxALL | wxEXPAND, 3);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_okButton = new wxButton(this, ID_OK, "Ok");
    m_cancelButton = new wxButton(this, ID_CANCEL, "Cancel");
    buttons->Add(m_okButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    buttons->Add(m_cancelButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    sizer->Add(buttons, 0, wxALL | wxEXPAND, 3);
    m_okButton->Disable();
    SetSizerAndFit(sizer);
}

wxString FileOpenDlg_GPSSearch::detailsDatabase() const
{
    return m_directory + kGPSSearchSeparator + FileInfo::kDatabaseName;
}

void FileOpenDlg_GPSSearch::loadCandidates()
{
    // A directory the browser never kept details for has no candidates, and gets no database.
    if (!wxFileExists(detailsDatabase()))
        return;
    wxSQLite3Database db;
    try
    {
        // Only read, and another person's card may have planted anything in it.
        db.Open(detailsDatabase(), wxString(), WXSQLITE_OPEN_READONLY);
        wxSqliteHelper::DistrustSchema(db, detailsDatabase());
        // A NULL flag counts as not checked, like 0. updateDatabases sets it to 1, which keeps a
        // searched log out of the next run.
        wxSQLite3ResultSet rows = db.ExecuteQuery(
            "SELECT fname FROM files WHERE (isgpsdatechk = 0 OR isgpsdatechk IS NULL) AND fname LIKE '%SDCard%'");
        while (rows.NextRow())
        {
            const wxString name = rows.IsNull(0) ? wxString() : wxSqliteHelper::ReadText(rows, 0);
            // A stored name must not lead out of the directory.
            if (!name.empty() && FileInfo::isPlainName(name))
                m_pending.Add(m_directory + kGPSSearchSeparator + name);
        }
    }
    catch (const wxSQLite3Exception&)
    {
    }
}

void FileOpenDlg_GPSSearch::startWorker(uint32_t packetLimit)
{
    m_worker = std::make_unique<GPSAnalyzer>(m_pending[0], this, packetLimit);
    m_worker->start(GPSAnalyzer::kPriority);
}

void FileOpenDlg_GPSSearch::endWorker()
{
    if (!m_worker)
        return;
    m_worker->stop();
    m_worker.reset();
}

// m_searching falls first, so a result that still arrives changes nothing once the databases are
// being written.
void FileOpenDlg_GPSSearch::finish()
{
    m_searching = false;
    updateDatabases();
    m_okButton->Enable();
    m_cancelButton->Disable();
}

void FileOpenDlg_GPSSearch::OnGPSResult(GeneralEvent& event)
{
    // Results of a worker already let go (closed window, earlier log) are dropped.
    if (!m_searching || !m_worker || event.getSender() != m_worker->getToken() || m_pending.empty())
        return;
    // Above 0 the event's text carries the date. A code that none of the branches names still
    // takes the log off the queue but leaves it unmarked, so a later run picks it up again.
    const int code = event.getIntValue();
    if (code > 0)
        renameFile(m_pending[0], event.getText());
    else if (code == GPSAnalyzer::NOT_FOUND)
        m_checked.Add(wxFileName(m_pending[0]).GetFullName());
    else if (code == GPSAnalyzer::INTERRUPTED)
    {
        // The interrupted log is neither renamed nor marked, so the next run searches it again;
        // what was done before it is still written by finish().
        m_resultText->AppendText("Aborted\n");
        endWorker();
        finish();
        return;
    }
    // Still the log just handled: renameTriggerLog only takes out entries behind the front.
    m_pending.RemoveAt(0);
    // With 4 logs, 3 left gives (4 - 3) * 100 / 4 = 25. A trigger log renamed along with its log
    // has already left the queue, so the same step then gives 50.
    m_progress->SetValue(double(m_total - m_pending.size()) * 100.0 / double(m_total), false);
    endWorker();
    if (!m_pending.empty())
    {
        startWorker(GPSAnalyzer::kNoLimit);
        return;
    }
    finish();
}

void FileOpenDlg_GPSSearch::OnButton(wxCommandEvent& event)
{
    if (event.GetId() == ID_CANCEL)
    {
        // Only asks the worker to stop. The run ends when its INTERRUPTED result reaches
        // OnGPSResult, and the dialog stays open with the list of renames so far.
        if (m_worker)
            m_worker->interrupt();
        return;
    }
    DialogEnd::endOrHide(*this, 0);
}

void FileOpenDlg_GPSSearch::OnClose(wxCloseEvent& /*event*/)
{
    // Closed while searching: the worker is stopped and the renames so far reach both
    // databases, so that they agree with the disk.
    if (m_searching)
    {
        if (m_worker)
            m_worker->interrupt();
        endWorker();
        m_resultText->AppendText("Aborted\n");
        finish();
    }
    DialogEnd::endOrHide(*this, 0);
}

wxString FileOpenDlg_GPSSearch::stampedName(const wxString& name, const wxString& extension, const wxString& stamp,
                                            int number)
{
    // "SDCard_2000.01.01-00.00.00" has 26 characters, so Left(7) keeps "SDCard_"; with the stamp
    // 2021.05.03-14.07.09, number 2 and extension quorlog the result is
    // "SDCard_2021.05.03-14.07.09(2).quorlog".
    wxString result = name.size() < kStampLength ? name : name.Left(name.size() - kStampLength);
    result += stamp;
    if (number > 0)
        result += wxString::Format("(%d)", number);
    // A name without an extension gets no dot.
    if (!extension.empty())
        result += "." + extension;
    return result;
}

bool FileOpenDlg_GPSSearch::readStamp(const wxString& dateText, wxString& stamp, int32_t& seconds)
{
    wxDateTime date;
    wxString::const_iterator end;
    if (!date.ParseFormat(dateText, kStampFormat, wxDateTime((time_t)0), &end) || end != dateText.end() ||
        !date.IsValid())
        return false;
    stamp = date.Format(kStampFormat);
    // Fields out of range would have been carried into others: no valid date then.
    if (stamp != dateText)
        return false;
    const wxLongLong ticks = date.GetValue() / 1000;
    // A date before 1970 or after January 2038 does not fit. The stamp is still good for the name,
    // so the call succeeds with -1 as the seconds.
    seconds = ticks < 0 || ticks > std::numeric_limits<int32_t>::max() ? -1 : static_cast<int32_t>(ticks.GetValue());
    return true;
}

// Tries 0, the bare stamp, then (1) to (48). One number has to suit both files, as they are to
// keep a common name. The answer can be outdated by the time of the rename, which is why
// renameFile asks again after EEXIST.
int FileOpenDlg_GPSSearch::freeNumber(const wxString& directory, const wxString& name, const wxString& extension,
                                      const wxString& stamp, bool withTriggerLog) const
{
    for (int number = 0; number <= kMostNumbers; ++number)
    {
        const wxString base = directory + kGPSSearchSeparator;
        // Links are not followed, so a link whose target is gone still counts as a taken name, and
        // so does a folder.
        if (wxFileName::Exists(base + stampedName(name, extension, stamp, number), wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW))
            continue;
        if (withTriggerLog &&
            wxFileName::Exists(base + stampedName(name, kTriggerLogExtension, stamp, number),
                               wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW))
            continue;
        return number;
    }
    return -1;
}

void FileOpenDlg_GPSSearch::renameFile(const wxString& oldPath, const wxString& dateText)
{
    wxString stamp;
    int32_t seconds = -1;
    const wxFileName old(oldPath);
    if (!readStamp(dateText, stamp, seconds))
    {
        // A date that cannot be is no date: the log counts as searched without one.
        m_checked.Add(old.GetFullName());
        return;
    }
    const wxString directory = old.GetPath(wxPATH_GET_VOLUME);
    // The card's log and trigger log of one recording share their name up to the extension:
    // they keep sharing it.
    wxFileName trigger(old);
    trigger.SetExt(kTriggerLogExtension);
    const bool withTriggerLog =
        old.GetExt().Lower() != kTriggerLogExtension && trigger.FileExists();
    for (int tries = 0; tries <= kMostNumbers; ++tries)
    {
        // Another program can take the name between this look and the rename; EEXIST then leads to
        // a fresh look, at most 49 in all.
        const int number = freeNumber(directory, old.GetName(), old.GetExt(), stamp, withTriggerLog);
        if (number < 0)
            break;
        const wxString newName = stampedName(old.GetName(), old.GetExt(), stamp, number);
        const wxString newPath = directory + kGPSSearchSeparator + newName;
        const int error = NoReplaceRename::rename(oldPath, newPath);
        if (error == EEXIST)
            continue;
        if (error != 0)
        {
            // Neither recorded nor marked: the log keeps its name and comes up again in the next
            // run.
            m_resultText->AppendText(oldPath + " => not renamed: " + wxString(std::strerror(error)) + "\n");
            return;
        }
        m_resultText->AppendText(oldPath + " => " + newPath + "\n");
        // Recorded only once the disk has the new name, so updateDatabases deals with renames that
        // have happened.
        m_renames.push_back({oldPath, old.GetFullName(), newPath, newName, seconds, true});
        if (withTriggerLog)
            renameTriggerLog(trigger.GetFullPath(), directory, stampedName(old.GetName(), kTriggerLogExtension, stamp, number),
                             seconds);
        return;
    }
    m_resultText->AppendText(oldPath + " => not renamed: the name and all " + wxString::Format("%d", kMostNumbers) +
                             " numbered names are taken\n");
}

// Runs after the log itself has been renamed. A failure here is only reported: the log keeps its
// new name and the trigger log its old one.
void FileOpenDlg_GPSSearch::renameTriggerLog(const wxString& oldPath, const wxString& directory,
                                             const wxString& newName, int32_t seconds)
{
    const wxString newPath = directory + kGPSSearchSeparator + newName;
    const int error = NoReplaceRename::rename(oldPath, newPath);
    if (error != 0)
    {
        m_resultText->AppendText(oldPath + " => not renamed: " + wxString(std::strerror(error)) + "\n");
        return;
    }
    m_resultText->AppendText(oldPath + " => " + newPath + "\n");
    m_renames.push_back({oldPath, wxFileName(oldPath).GetFullName(), newPath, newName, seconds, false});
    // Renamed with its log, it is not searched on its own under a name that is gone.
    const int pending = m_pending.Index(oldPath);
    // Above 0 leaves out both wxNOT_FOUND and the front entry, which OnGPSResult removes itself.
    if (pending > 0)
        m_pending.RemoveAt(size_t(pending));
}

void FileOpenDlg_GPSSearch::updateDatabases()
{
    if (m_databasesUpdated)
        return;
    m_databasesUpdated = true;
    if (m_renames.empty() && m_checked.empty())
        return;
    wxSQLite3Database details;
    details.Open(detailsDatabase());
    const wxString recentPath = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "recentfiles.db";
    // Opened only if the file exists, since Open would otherwise create an empty database. While
    // it is closed, the lambda below skips its statements.
    wxSQLite3Database recent;
    if (wxFileExists(recentPath))
        recent.Open(recentPath);
    // Each statement on its own: one that fails leaves the others.
    const auto run = [](wxSQLite3Database& db, const char* sql, const std::vector<wxString>& texts, int32_t number,
                        bool withNumber) {
        if (!db.IsOpen())
            return;
        try
        {
            wxSQLite3Statement statement = db.PrepareStatement(sql);
            // The order is texts[0], the number, then the other texts: newName, newDate, oldName
            // for a rename, matching the placeholders of the SQL.
            int index = 1;
            statement.Bind(index++, texts[0]);
            if (withNumber)
                statement.Bind(index++, static_cast<int>(number));
            for (size_t i = 1; i < texts.size(); ++i)
                statement.Bind(index++, texts[i]);
            statement.ExecuteUpdate();
        }
        catch (const wxSQLite3Exception&)
        {
        }
    };
    // Applied in the order of the disk renames, because a name can change hands: once B has moved
    // away, A may get B's old name. Were A's row changed first, B's statement would find its old
    // name on A's row as well.
    for (const GPSRenameRecord& record : m_renames)
    {
        // A GPS date was found in the log: it holds GPS data.
        run(details,
            record.hasGPS ? "UPDATE files SET fname = ?, fdate = ?, isgpsdatechk = 1, hasGPS = 1 WHERE fname = ?"
                          : "UPDATE files SET fname = ?, fdate = ?, isgpsdatechk = 1 WHERE fname = ?",
            {record.newName, record.oldName}, record.newDate, true);
        run(recent, "UPDATE recentfiles SET fname = ? WHERE fname = ?", {record.newPath, record.oldPath}, 0, false);
    }
    // A search without a date is remembered too, or the log would be read again in the next run.
    for (const wxString& name : m_checked)
        run(details, "UPDATE files SET isgpsdatechk = 1 WHERE fname = ?", {name}, 0, false);
    if (!m_renames.empty() && recent.IsOpen())
    {
        recent.Close();
        // The lists in memory follow the new paths.
        RecentQuorFiles::refreshList(RecentQuorFiles::LIST_LOG | RecentQuorFiles::LIST_CONFIG);
    }
}
