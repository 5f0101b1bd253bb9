/*
 * Converts a queue of raw logs to text tables, one file at a time. DoConvert prepares the file at
 * the head of m_inputFiles and starts the filter thread; the thread's closing notice travels
 * through notify and onPassEnded to startNext, which finishes the file, takes it off the queue and
 * begins the next. The window's state changes on the GUI thread, and the worker meets it in the
 * pause flag of the writer and in the pass number m_pass. A table is written to a part file and
 * takes its final name only when complete.
 */
#include "tools/logtools/Raw2HighConverterDialog.h"

#include "toolkit/bitmapcanvas/ProgramIcon.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/FileDialogPath.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorMessage.h"
#include "foundation/common/StringHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/ConfigMgrLogConverter.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/RawLogHelper.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/MTConfigHelper.h"
#include "ecu/device/QuorLogReader.h"
#include "formats/lineparsers/ParserException.h"
#include "tools/logtools/ProgressBarObserverWidget.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/LogHistoryProcessFilterThread.h"
#include "ecudata/realtime/RTDataCSVWriter.h"
#include "ecudata/realtime/RTDataInputVORU.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "ecudata/staticdata/STDataViewerHash.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <condition_variable>
#include <mutex>

// Set before the event table, which copies their values while this file's statics are initialised
// in order.
const int Raw2HighConverterDialog::ID_CHOOSE_INPUT = wxNewId();
const int Raw2HighConverterDialog::ID_CLEAR_INPUT = wxNewId();
const int Raw2HighConverterDialog::ID_CHOOSE_OUTPUT = wxNewId();
const int Raw2HighConverterDialog::ID_CONVERT = wxNewId();
const int Raw2HighConverterDialog::ID_STOP = wxNewId();
const int Raw2HighConverterDialog::ID_PAUSE = wxNewId();
const int Raw2HighConverterDialog::ID_AUTO_CLOSE = wxNewId();

wxBEGIN_EVENT_TABLE(Raw2HighConverterDialog, wxFrame)
    EVT_BUTTON(Raw2HighConverterDialog::ID_CHOOSE_INPUT, Raw2HighConverterDialog::OnChooseInputFiles)
    EVT_BUTTON(Raw2HighConverterDialog::ID_CLEAR_INPUT, Raw2HighConverterDialog::OnClearInputFiles)
    EVT_BUTTON(Raw2HighConverterDialog::ID_CHOOSE_OUTPUT, Raw2HighConverterDialog::OnChooseOutputDir)
    EVT_BUTTON(Raw2HighConverterDialog::ID_CONVERT, Raw2HighConverterDialog::OnConvert)
    EVT_BUTTON(Raw2HighConverterDialog::ID_STOP, Raw2HighConverterDialog::OnStop)
    EVT_BUTTON(Raw2HighConverterDialog::ID_PAUSE, Raw2HighConverterDialog::OnPause)
    EVT_CHECKBOX(Raw2HighConverterDialog::ID_AUTO_CLOSE, Raw2HighConverterDialog::OnAutoClose)
    EVT_CLOSE(Raw2HighConverterDialog::OnClose)
wxEND_EVENT_TABLE()

namespace
{
// Must equal the text the filter thread sends at its end: notify drops any other, and the queue
// would then stop after its first file.
const char* const kPassFinished = "LogHistoryProcessFilterThreadFinished";
// The window opens at this outer size; the content only sets the minimum.
const wxSize kOpenSize(500, 350);

// The tab writer of the converter, which a pause holds at the next record on the worker.
class PausableTabWriter : public RTDataCSVWriter
{
public:
    using RTDataCSVWriter::RTDataCSVWriter;

    // Runs on the worker, which a pause therefore stops between two records and not within one.
    void addRecord(const DoubleHash& values, bool matched) override
    {
        // This cheap test spares the lock for each record while nothing is paused. A pause set at
        // this very moment takes hold at the next record.
        if (m_paused.load(std::memory_order_relaxed))
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The condition is tested again under the lock, so a resume that came since the first
            // test, or a wake-up without cause, does no harm.
            m_resumed.wait(lock, [this] { return !m_paused.load(); });
        }
        RTDataCSVWriter::addRecord(values, matched);
    }

    void setPaused(bool paused)
    {
        {
            // The flag changes under the mutex: otherwise a resume could fall between the worker's
            // test and its sleep, and the worker would miss the wake-up.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_paused = paused;
        }
        // Told after the lock is released, so the woken worker need not wait for the mutex again.
        if (!paused)
            m_resumed.notify_all();
    }
    bool isPaused() const { return m_paused.load(); }

private:
    std::atomic<bool> m_paused{false};
    std::mutex m_mutex;
    std::condition_variable m_resumed;
};

// The folder an output goes to when the user names none: beside the log, unless the log lies
// in the program's own tree, which is read only; then the folder of the ECU's files.
wxString defaultOutputFolder(const wxString& inputFolder)
{
    // An empty folder, as a bare file name has, counts as no place to write to either.
    if (!inputFolder.empty() && !DirHelper::isInProgramTree(inputFolder))
        return inputFolder;
    // A fresh writable tree has no such folder until the first log is recorded.
    const wxString files = DirHelper::getEcuSaveDir();
    if (!files.empty())
        DirHelper::makePath(files);
    return files;
}

// The description a log asks for, as the user would look for it.
wxString wantedIniName(const FirmwareInfo& info)
{
    // Serves the message about a missing description; the search itself is left to
    // FirmwareInfo::getIniPath.
    return FirmwareInfo::getIniPrefix() + FirmwareInfo::getDeviceName(info.getDevice()) + "-" +
           info.getVersionString() + ".ini";
}

wxString placesText(const wxArrayString& places)
{
    wxString text;
    for (const wxString& place : places)
        text += (text.empty() ? "" : ", ") + place;
    return text;
}

// A stay-on-top window would cover its own chooser: it gives that up while the chooser is
// open, and the chooser is raised once it is shown.
class ChooserInFront
{
public:
    // Lives as long as the chooser is open: made just before it is shown, destroyed when the
    // enclosing block ends, also when an exception ends it.
    ChooserInFront(wxFrame& owner, wxWindow& chooser) : m_owner(owner), m_style(owner.GetWindowStyleFlag())
    {
        if (m_style & wxSTAY_ON_TOP)
            m_owner.SetWindowStyleFlag(m_style & ~wxSTAY_ON_TOP);
        wxWeakRef<wxWindow> shown(&chooser);
        // The chooser is not on screen yet. The queued call runs from the chooser's own modal
        // loop, and the weak reference turns null should the chooser be destroyed first.
        m_owner.CallAfter([shown] {
            if (shown && shown->IsShown())
                shown->Raise();
        });
    }
    ~ChooserInFront()
    {
        // The style is put back only where the constructor took the flag away.
        if (m_style & wxSTAY_ON_TOP)
            m_owner.SetWindowStyleFlag(m_style);
    }
    ChooserInFront(const ChooserInFront&) = delete;
    ChooserInFront& operator=(const ChooserInFront&) = delete;

private:
    wxFrame& m_owner;
    long m_style;
};

// The user log escapes plain texts itself; this line carries mark-up, so only its paths are.
void logConversion(const wxString& input, const wxString& output)
{
    UserLog::logMessage(QuorMessage(QuorMessage::MSG_INFO, wxString(), wxString(),
                                    "Convert: <b>" + StringHelper::escapeHtml(input) + "</b> to <b>" +
                                        StringHelper::escapeHtml(output) + "</b>"));
}
}

// Loads the settings, builds the controls from them and makes the conversion modules last, because
// initModules hands m_progress to the history as an observer.
Raw2HighConverterDialog::Raw2HighConverterDialog(wxWindow* parent)
    : wxFrame(parent, wxNewId(), "Convert quorlog to csv!", wxPoint(50, 50), kOpenSize,
              wxDEFAULT_FRAME_STYLE | wxSTAY_ON_TOP),
      m_autoClose(nullptr),
      m_iniField(nullptr),
      m_inputList(nullptr),
      m_extension(nullptr),
      m_outputDir(nullptr),
      m_btnConvert(nullptr),
      m_btnStop(nullptr),
      m_btnPause(nullptr),
      m_fileDialog(nullptr),
      m_progress(nullptr),
      m_dirDialog(nullptr),
      m_alive(std::make_shared<std::atomic<bool>>(true))
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ProgramIcon::apply(this);

    ConfigMgrLogConverter(getConfigFile(SETTINGS_PROGRAM)).load(&m_settings);

    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* iniRow = new wxBoxSizer(wxHORIZONTAL);
    iniRow->Add(new wxStaticText(this, wxID_ANY, "Ini File"),
                0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_iniField = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(100, 20));
    m_iniField->Enable(false);
    iniRow->Add(m_iniField, 1, wxALL | wxEXPAND, 5);
    sizer->Add(iniRow, 0, wxEXPAND);

    auto* inputRow = new wxBoxSizer(wxHORIZONTAL);
    inputRow->Add(new wxStaticText(this, wxID_ANY, "Input File(s)"),
                  0, wxALL, 5);
    m_inputList = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(100, 50), 0, nullptr, wxLB_SINGLE);
    // The list only displays. The queue itself is m_inputFiles, and the two are kept in the same
    // order, entry for entry.
    m_inputList->Enable(false);
    inputRow->Add(m_inputList, 1, wxALL | wxEXPAND, 5);
    auto* inputButtons = new wxBoxSizer(wxVERTICAL);
    // As small as the toolkit draws a button with its label; GTK cannot draw one of 20 by 15.
    auto* chooseInput = new wxButton(this, ID_CHOOSE_INPUT, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    inputButtons->Add(chooseInput, 0, wxALL, 2);
    inputButtons->Add(new wxButton(this, ID_CLEAR_INPUT, "clr", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxALL, 2);
    inputRow->Add(inputButtons, 0, wxALL, 3);
    sizer->Add(inputRow, 1, wxEXPAND);

    auto* optionRow = new wxBoxSizer(wxHORIZONTAL);
    m_autoClose = new wxCheckBox(this, ID_AUTO_CLOSE, "Auto close");
    m_autoClose->SetValue(m_settings.autoclose);
    optionRow->Add(m_autoClose, 0, wxALL, 5);
    auto* concatenate = new wxCheckBox(this, wxID_ANY, "Concatenate input files");
    concatenate->SetValue(false);
    concatenate->Enable(false);
    optionRow->Add(concatenate, 0, wxALL, 5);
    sizer->Add(optionRow, 0, wxALIGN_RIGHT);

    auto* outputRow = new wxBoxSizer(wxHORIZONTAL);
    outputRow->Add(new wxStaticText(this, wxID_ANY, "Output extension and path"),
                   0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_extension = new wxTextCtrl(this, wxID_ANY, m_settings.extension, wxDefaultPosition, wxSize(40, 20), wxTE_RIGHT);
    outputRow->Add(m_extension, 0, wxALL, 5);
    m_outputDir = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(100, 20));
    outputRow->Add(m_outputDir, 1, wxALL | wxEXPAND, 5);
    outputRow->Add(new wxButton(this, ID_CHOOSE_OUTPUT, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0, wxALL, 5);
    sizer->Add(outputRow, 0, wxEXPAND);

    sizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxSize(300, 2), wxLI_HORIZONTAL), 0,
               wxALL | wxEXPAND, 5);
    m_progress = new ProgressBarObserverWidget(this, wxID_ANY, wxDefaultPosition, wxSize(200, 20), wxSUNKEN_BORDER);
    m_progress->SetValue(0);
    sizer->Add(m_progress, 0, wxALL | wxEXPAND, 5);
    sizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxSize(300, 2), wxLI_HORIZONTAL), 0,
               wxALL | wxEXPAND, 5);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    m_btnConvert = new wxButton(this, ID_CONVERT, "&Convert");
    buttonRow->Add(m_btnConvert, 0, wxALL, 5);
    m_btnStop = new wxButton(this, ID_STOP, "&Stop");
    // Stop and Pause stay off until ConvertFirstItem turns them on.
    m_btnStop->Enable(false);
    buttonRow->Add(m_btnStop, 0, wxALL, 5);
    m_btnPause = new wxButton(this, ID_PAUSE, "&Pause");
    m_btnPause->Enable(false);
    buttonRow->Add(m_btnPause, 0, wxALL, 5);
    sizer->Add(buttonRow, 0, wxALIGN_CENTER_HORIZONTAL);

    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
    SetSize(kOpenSize);

    // Set before the next call, which writes it into the field.
    m_placeholder = "Use default ini file";
    setIniFieldNormal(false);
    chooseInput->SetFocus();

    initModules();
}

// Stops the worker first, then takes the modules apart from their users down to what they use. The
// modules hold plain pointers to one another, so an object must outlast those that were given its
// address.
Raw2HighConverterDialog::~Raw2HighConverterDialog()
{
    // An end notice already queued finds this false and leaves the window alone.
    m_alive->store(false);
    // Out of the worker's observers first: its end must not start another file now.
    m_filterThread->removeObserver(this);
    // A paused worker sits inside addRecord and cannot react to the stop until it is let go.
    if (auto* writer = dynamic_cast<PausableTabWriter*>(m_writer.get()))
        writer->setPaused(false);
    m_filterThread->stop();
    m_filterThread.reset();
    m_history->removeObserver(m_progress);
    m_history->unregisterLogFilter(m_writer.get());
    m_history.reset();
    // Closes and deletes the unfinished part file. It uses the writer and both data managers, so
    // it comes before they are released.
    if (m_converting)
        endFile(false);
    m_writer.reset();
    m_rtDataMgr->detachAllViewers();
    m_rtDataMgr.reset();
    m_voruInput.reset();
    m_stDataMgr->clearViewers(true);
    // The manager was given the model's plain pointer twice, as working and as ECU model, and lets
    // go of both before the model is destroyed.
    m_stDataMgr->setWorkingModel(nullptr);
    m_stDataMgr->setEcuModel(nullptr);
    m_stDataMgr.reset();
    // The model was made with a pointer into m_mtConfig, so it goes first.
    m_configModel.reset();
    m_mtConfig.reset();
    m_reader.reset();
}

// Makes the modules once for all files. Most of them receive pointers to members of m_mtConfig,
// which is why it comes first and why DoConvert clears and refills that one object: a new one
// would leave those pointers dangling.
void Raw2HighConverterDialog::initModules()
{
    m_lastInputDir = DirHelper::getDir(DirHelper::DIR_ECU, false);
    m_mtConfig = std::make_unique<MTConfigData>();
    initSTModule();
    m_reader = std::make_unique<QuorLogReader>();
    m_rtDataMgr = std::make_unique<RTDataMgrFacade>();
    m_voruInput = std::make_unique<RTDataInputVORU>(&m_mtConfig->getSymbolMgr(), &m_values);
    m_rtDataMgr->addInput(m_voruInput.get());
    m_rtDataMgr->selectInput(RTDataInputVORU::ID);
    m_writer = std::make_unique<PausableTabWriter>(&m_mtConfig->m_datalogEntries);
    m_writer->m_manager = m_rtDataMgr.get();
    m_history = std::make_unique<LogHistoryMgr>(m_rtDataMgr.get(), m_stDataMgr.get(), &m_mtConfig->getSymbolMgr());
    // The bar hears the history's progress directly, while the end of a pass comes to this window
    // from the filter thread.
    m_history->addObserver(m_progress);
    m_history->registerLogFilter(m_writer.get());
    m_filterThread = std::make_unique<LogHistoryProcessFilterThread>(m_history.get(), 0, 0);
    m_filterThread->addObserver(this);
}

// Needs m_mtConfig to exist. One model serves as both the working and the ECU model, as a log has
// a single set of data.
void Raw2HighConverterDialog::initSTModule()
{
    Logger::log(Logger::LEVEL_MESSAGE, "Raw2HighConverterDialog::initSTModule()");
    m_stDataMgr = std::make_unique<STDataMgrFacade>();
    m_configModel = std::make_unique<STDataModelSerial>(m_mtConfig->getSymbolMgr().getSymbols(),
                                                        &m_mtConfig->m_voruDescriptor);
    m_stDataMgr->setWorkingModel(m_configModel.get());
    m_stDataMgr->setEcuModel(m_configModel.get());
}

// True empties the field for the name of a description; false shows the placeholder, set apart by
// italics and a pale yellow ground.
void Raw2HighConverterDialog::setIniFieldNormal(bool normal)
{
    // This is a copy: the changed style reaches the field only through SetFont.
    wxFont font = m_iniField->GetFont();
    if (normal)
    {
        m_iniField->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
        font.SetStyle(wxFONTSTYLE_NORMAL);
        m_iniField->SetFont(font);
        m_iniField->ChangeValue(wxString());
    }
    else
    {
        m_iniField->SetBackgroundColour(wxColour(245, 250, 169));
        font.SetStyle(wxFONTSTYLE_ITALIC);
        m_iniField->SetFont(font);
        m_iniField->ChangeValue(m_placeholder);
    }
    m_iniField->Refresh();
}

void Raw2HighConverterDialog::addInputFile(const wxString& path)
{
    // Both must grow together, since entries are later removed from both by position. The output
    // folder then follows the file added last and replaces what the field held.
    m_inputFiles.Add(path);
    m_inputList->Append(path);
    m_outputDir->ChangeValue(defaultOutputFolder(wxFileName(path).GetPath()));
}

// Called on the worker, so it touches no control and only queues the end of the pass.
void Raw2HighConverterDialog::notify(const wxString& text)
{
    if (text != kPassFinished)
        return;
    // The number is taken when the notice is sent, so onPassEnded can tell whether that pass is
    // still the current one.
    const unsigned pass = m_pass.load();
    std::shared_ptr<std::atomic<bool>> alive = m_alive;
    // Through the application's queue, behind the progress the pass told before.
    wxTheApp->CallAfter([this, alive, pass] {
        if (alive->load())
            onPassEnded(pass);
    });
}

// Pass 3 may finish and queue its notice just before the user presses Stop. OnStop raises m_pass
// to 4, and the notice carrying 3 is dropped; after another Convert, with m_pass at 5, it would
// otherwise end the new file early and keep it as complete.
void Raw2HighConverterDialog::onPassEnded(unsigned pass)
{
    Logger::logMessage(0, "Raw2HighConverterDialog::notify");
    // A stopped pass was dealt with when it stopped.
    if (!m_converting || pass != m_pass.load())
        return;
    startNext();
}

void Raw2HighConverterDialog::OnChooseInputFiles(wxCommandEvent&)
{
    // Made once the window is on screen: a chooser made for a hidden window takes another
    // window as its parent, and this one, staying on top, would hide it.
    if (m_fileDialog == nullptr)
        // GTK takes several files only when the chooser is made for them.
        m_fileDialog = new wxFileDialog(this, wxFileSelectorPromptStr, wxString(), wxString(),
                                        wxFileSelectorDefaultWildcardStr,
                                        wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    // The trailing separator makes this a folder with no file name; without it the last folder
    // would be taken for a file.
    m_fileDialog->SetPath(m_lastInputDir + DirHelper::getSeparator());
    m_fileDialog->SetWildcard("Log files (*.quorlog)|*.quorlog;|Any files (*.*)|*.*");
    m_fileDialog->SetMessage("Choose a Quor RawLog input file(s)");
    m_fileDialog->SetWindowStyle(wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    wxArrayString paths;
    {
        ChooserInFront inFront(*this, *m_fileDialog);
        // Whole paths: a path typed in full need not lie in the folder the dialog shows.
        paths = FileDialogPath::askMany(*m_fileDialog);
    }
    // A chooser left without a choice changes neither the queue nor the folders.
    if (paths.empty())
        return;
    m_lastInputDir = wxFileName(paths[0]).GetPath();
    for (const wxString& path : paths)
    {
        m_inputFiles.Add(path);
        m_inputList->Append(path);
    }
    // The output folder is set once, from the first file chosen, also when typed paths lie in
    // several folders.
    m_outputDir->ChangeValue(defaultOutputFolder(m_lastInputDir));
}

void Raw2HighConverterDialog::OnClearInputFiles(wxCommandEvent&)
{
    // The file being converted stays: its end takes it off the queue.
    const size_t keep = m_converting && !m_inputFiles.empty() ? 1 : 0;
    // Entries go from the end, so the head is what remains: with four files queued and the first
    // being converted, three are removed.
    while (m_inputFiles.size() > keep)
    {
        m_inputFiles.RemoveAt(m_inputFiles.size() - 1);
        m_inputList->Delete(static_cast<unsigned>(m_inputList->GetCount() - 1));
    }
}

void Raw2HighConverterDialog::OnChooseOutputDir(wxCommandEvent&)
{
    if (m_dirDialog == nullptr)
        m_dirDialog = new wxDirDialog(this);
    m_dirDialog->SetPath(m_outputDir->GetValue());
    int answer = wxID_CANCEL;
    {
        ChooserInFront inFront(*this, *m_dirDialog);
        answer = m_dirDialog->ShowModal();
    }
    // When the chooser is cancelled the folder stays as typed.
    if (answer == wxID_OK)
        m_outputDir->ChangeValue(m_dirDialog->GetPath());
}

void Raw2HighConverterDialog::OnConvert(wxCommandEvent&)
{
    if (m_converting)
        return;
    m_btnConvert->Enable(false);
    ConvertFirstItem();
    // Tests m_converting and not the return value: DoConvert also returns true after passing over
    // unreadable files, and the queue may have run empty that way with nothing under way.
    if (!m_converting)
        m_btnConvert->Enable(true);
}

// Gives up the current file but keeps it at the head of the queue, so the next Convert starts it
// again from the beginning.
void Raw2HighConverterDialog::OnStop(wxCommandEvent&)
{
    if (!m_converting)
        return;
    Logger::logMessage(0, "Raw2HighConverterDialog::OnStop()");
    // Raised first, so that an end notice already on its way belongs to an old pass and is
    // ignored.
    ++m_pass;
    // A worker held by a pause must be released before it can stop, and it must have stopped
    // before endFile closes the writer it uses.
    setPaused(false);
    m_filterThread->stop();
    endFile(false);
    m_converting = false;
    m_btnStop->Enable(false);
    m_btnPause->Enable(false);
    m_btnConvert->Enable(true);
}

void Raw2HighConverterDialog::OnPause(wxCommandEvent&)
{
    if (!m_converting)
        return;
    setPaused(!isPaused());
}

bool Raw2HighConverterDialog::isPaused() const
{
    // The pause belongs to PausableTabWriter, which is known only in this file, so it is reached
    // by a cast; a writer of another type counts as not paused.
    const auto* writer = dynamic_cast<const PausableTabWriter*>(m_writer.get());
    return writer != nullptr && writer->isPaused();
}

// The label follows the flag here, so stopping or finishing a paused file also turns the button
// back to Pause.
void Raw2HighConverterDialog::setPaused(bool paused)
{
    if (auto* writer = dynamic_cast<PausableTabWriter*>(m_writer.get()))
        writer->setPaused(paused);
    m_btnPause->SetLabel(paused ? "&Resume" : "&Pause");
}

void Raw2HighConverterDialog::OnAutoClose(wxCommandEvent&)
{
    saveSettings(false);
}

// A conversion under way does not hold the window open: the destructor stops it and deletes its
// part file.
void Raw2HighConverterDialog::OnClose(wxCloseEvent&)
{
    saveSettings(true);
    Destroy();
}

// Ticking the box stores that choice together with the extension loaded earlier, so text half
// typed in the extension field is not saved; closing the window stores the extension too.
void Raw2HighConverterDialog::saveSettings(bool withExtension)
{
    m_settings.autoclose = m_autoClose->GetValue();
    if (withExtension)
        m_settings.extension = m_extension->GetValue();
    ConfigMgrLogConverter(getConfigFile(SETTINGS_PROGRAM)).save(&m_settings);
}

// With the folder field empty and the extension "csv", "/logs/run1.quorlog" becomes
// "/logs/run1.csv". The extension is entered without its dot; an empty one gives "/logs/run1".
wxString Raw2HighConverterDialog::getOutputPath(const wxString& input) const
{
    const wxFileName name(input);
    // No folder given: beside the input, not at the root of the file system.
    wxString folder = m_outputDir->GetValue();
    if (folder.empty())
        folder = defaultOutputFolder(name.GetPath());
    wxString path = folder + DirHelper::getSeparator() + name.GetName();
    const wxString extension = m_extension->GetValue();
    if (!extension.empty())
        path += "." + extension;
    return path;
}

// False means that no conversion began: the queue is empty, the output folder is refused or the
// output cannot be opened. In the last two cases the file stays at the head, so the user can
// choose another folder and try again.
bool Raw2HighConverterDialog::ConvertFirstItem()
{
    if (m_inputFiles.empty())
        return false;
    const wxString input = m_inputFiles[0];
    const wxString output = getOutputPath(input);
    // The shipped files stay as they came, also where the file system would let us write.
    const wxString folder = wxFileName(output).GetPath();
    if (DirHelper::isInProgramTree(folder))
    {
        UserLog::log(UserLog::KIND_ERROR, "Convert failed: the program folder is read only, choose another output folder: " +
                            folder);
        m_btnStop->Enable(false);
        m_btnPause->Enable(false);
        return false;
    }
    // Enabled before DoConvert, not after: DoConvert may run through the rest of the queue by way
    // of startNext, which turns both off at its end, and enabling them afterwards would undo that.
    m_btnPause->Enable(true);
    m_btnStop->Enable(true);
    return DoConvert(input, output);
}

// Prepares one file and starts its pass. A log with a bad header, no description or unreadable
// content is reported and handed to startNext, which comes back here for the following file. Each
// such round takes an entry off the queue, so the nesting ends with it. True means the file was
// dealt with, not that a pass is running.
bool Raw2HighConverterDialog::DoConvert(const wxString& input, const wxString& output)
{
    m_progress->SetValue(0);
    m_reader->open(input);
    if (m_reader->ParseHeader() < 0)
    {
        // A file that cannot be opened has no header to speak of either.
        UserLog::log(UserLog::KIND_ERROR, "Convert failed: corrupted header found in: " + input);
        startNext();
        return true;
    }
    // The log's own header decides which description is looked up, so the files of one queue may
    // need different ones.
    FirmwareInfo info;
    RawLogHelper::setFirmwareInfo(info, m_reader->getHeader());
    const wxString iniPath = info.getIniPath();
    if (iniPath.empty())
    {
        UserLog::log(UserLog::KIND_ERROR, "Quorlog 2 csv converter: ini file is not found  for: " + input + " (looked for " +
                            wantedIniName(info) + " in " + placesText(info.getIniSearchPlaces()) + ")");
        startNext();
        return true;
    }
    logConversion(input, output);

    m_history->clear();
    if (!m_history->loadFromFile(input))
    {
        UserLog::log(UserLog::KIND_ERROR, "Convert failed: the log cannot be read: " + input);
        startNext();
        return true;
    }
    // Empties the previous file's description in place, since the other modules point into this
    // object.
    m_mtConfig->clear();
    bool parsed = false;
    try
    {
        parsed = MTConfigHelper::parseMTConfigData(info, m_mtConfig.get(), false);
    }
    catch (const ParserException& e)
    {
        Logger::logMessage(0, "%s", "Raw2HighConverterDialog::DoConvert() " + e.getMessage());
    }
    // A parser exception, logged above, and a plain false come to the same end here.
    if (!parsed)
    {
        UserLog::log(UserLog::KIND_ERROR, "Convert failed: the description cannot be read: " + iniPath + " for: " + input);
        startNext();
        return true;
    }

    // Registered anew for each file, because endFile and startNext detach all viewers.
    m_rtDataMgr->registerViewer(m_writer.get());
    m_writer->m_manager = m_rtDataMgr.get();
    m_history->initConfigModel(&m_mtConfig->m_voruDescriptor);
    Logger::logMessage(0, "Raw2HighConverterDialog::DoConvert() dataLogEntries size: %i",
                       static_cast<int>(m_mtConfig->m_datalogEntries.size()));
    setIniFieldNormal(true);
    m_iniField->ChangeValue(wxFileName(iniPath).GetFullName());

    // Written beside the target and renamed over it once complete, so that a failed or
    // stopped conversion leaves the user's file as it was.
    m_targetPath = output;
    // For "/logs/run1.csv" this is "/logs/run1.csv.part". Being in the same folder, it can be
    // renamed without copying.
    m_partPath = output + ".part";
    m_writer->setFileName(m_partPath);
    // m_converting is still false, so neither OnStop nor startNext would call endFile for this
    // file; what was set up is undone here.
    if (!m_writer->open())
    {
        m_rtDataMgr->detachAllViewers();
        wxRemoveFile(m_partPath);
        m_partPath.clear();
        m_btnStop->Enable(false);
        m_btnPause->Enable(false);
        return false;
    }
    m_converting = true;
    Logger::logMessage(0, "Raw2HighConverterDialog::DoConvert() run");
    // The symbols come from the description just parsed, so their viewers are made for each file,
    // before the worker needs them.
    initSTViewers();
    Logger::logMessage(0, "Raw2HighConverterDialog::DoConvert() before start");
    // Raised before the worker starts, since notify reads the number on the worker. A very short
    // log could otherwise report the old number, and its end would be ignored.
    ++m_pass;
    m_filterThread->startFiltering();
    Logger::logMessage(0, "Raw2HighConverterDialog::DoConvert() finish");
    return true;
}

// Makes a viewer for each symbol of the description. They are all given m_values, the same store
// m_voruInput was made with, which joins the static data to the real-time input. Entries without a
// symbol are passed over.
void Raw2HighConverterDialog::initSTViewers()
{
    SymbolMgr& symbols = m_mtConfig->getSymbolMgr();
    for (const auto& entry : symbols.getSymbols())
    {
        if (entry.second == nullptr)
            continue;
        auto* viewer = new STDataViewerHash(&m_values);
        viewer->m_symbol = *entry.second;
        m_stDataMgr->registerViewer(viewer);
    }
}

// Closes the table and settles its part file: renamed over the target when keep is set and the
// writing succeeded, deleted otherwise. The worker must have stopped, as the writer is closed
// here.
void Raw2HighConverterDialog::endFile(bool keep)
{
    const bool written = m_writer->close();
    m_rtDataMgr->detachAllViewers();
    m_stDataMgr->clearViewers(true);
    // With no part file under way there is nothing to rename or delete.
    if (m_partPath.empty())
        return;
    // The tests run from left to right, so a stopped file, with keep false, is not renamed. The
    // last argument lets the rename replace an existing target.
    if (keep && written && wxRenameFile(m_partPath, m_targetPath, true))
    {
        m_partPath.clear();
        return;
    }
    // Only a file that was meant to be kept is reported; a stop by the user is no failure.
    if (keep)
        UserLog::log(UserLog::KIND_ERROR, "Convert failed: cannot write: " + m_targetPath);
    wxRemoveFile(m_partPath);
    m_partPath.clear();
}

// Ends the file at the head, whether its pass finished or DoConvert turned it down, and goes on
// with the next one or brings the buttons back to rest.
void Raw2HighConverterDialog::startNext()
{
    Logger::logMessage(0, "Raw2HighConverterDialog::startNext()");
    // The worker has to be out of the writer before endFile closes it.
    m_filterThread->stop();
    if (m_converting)
    {
        setPaused(false);
        endFile(true);
        m_converting = false;
    }
    else
    {
        // The file was turned down before its pass began, so there is no table to finish, only
        // viewers to drop.
        m_rtDataMgr->detachAllViewers();
        m_stDataMgr->clearViewers(true);
    }
    Logger::logMessage(0, "m_converter = NULL;\n");
    if (!m_inputFiles.empty())
    {
        // Position 0 in both, which keeps the list in step with the queue.
        m_inputFiles.RemoveAt(0);
        m_inputList->Delete(0);
    }
    if (!m_inputFiles.empty())
    {
        const bool started = ConvertFirstItem();
        Logger::logMessage(0, "TSNotify ConvertFirstItem();\n");
        // When a pass has started, Convert stays off until the queue ends. When ConvertFirstItem
        // returns true after emptying the queue, the nested call has already turned it on.
        if (!started)
            m_btnConvert->Enable(true);
        return;
    }
    Logger::logMessage(0, "m_btnStop->Enable(false);\n");
    m_btnStop->Enable(false);
    m_btnPause->Enable(false);
    m_btnConvert->Enable(true);
    // Reached only when the queue has run empty, so a stop or a refused output leaves the window
    // open. Destroy puts off the deletion of a top-level window, so the callers still on the stack
    // may go on using it.
    if (m_autoClose->GetValue())
        Destroy();
}
