#include "application/startup/MyApp.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "foundation/common/BitmapTypeNames.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/FileHelper.h"
#include "foundation/common/Int2wxVariantHash.h"
#include "foundation/common/Logger.h"
#include "foundation/common/LoggerHelper.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorExceptionBase.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "foundation/common/QuorVersion.h"
#include "foundation/common/StringHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/common/WriteTroubleNotice.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/ConfigMgrMainGui.h"
#include "foundation/config/MainGuiConfig.h"
#include "formats/description/MTConfigData.h"
#include "tools/gaugedesign/MultiGaugeDescEditor.h"
#include "shell/gui/DisplayHelper.h"
#include "shell/gui/HelpHelper.h"
#include "shell/gui/IconHelper.h"
#include "shell/gui/UserDialogManager.h"
#include "shell/gui/WorkingDirDb.h"
#include "application/mainwindow/MainFrame.h"
#include "foundation/platform/FirstShowSize.h"
#include "foundation/platform/FolderLock.h"
#include "foundation/platform/IdleEvents.h"
#include "foundation/platform/wxKeyBind.h"
#include "tools/projects/ProjectHelper.h"
#include "tools/settings/CustomValueGaugeSettings.h"
#include "foundation/sqlite/wxSQLite3ExceptionEx.h"
#include "application/startup/QuorSplashScreen.h"
#include "tuning/userdialogs/UserDialogFrameFactory.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/widgets/MultiGaugeDescEditorLauncher.h"

#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/socket.h>
#include <wx/stdpaths.h>
#include <wx/sysopt.h>
#include <wx/textctrl.h>
#include <wx/time.h>
#include <wx/timer.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>

namespace
{
const char* const kSwitches[] = {"-convert", "-play", "-quickupload", "-quickfirmwareupload",
                                 "-quickconfigupload"};

enum ExceptionButton
{
    BUTTON_ABORT = 10,
    BUTTON_IGNORE = 11,
    BUTTON_COPY = 12,
    BUTTON_SEND_REPORT = 13
};

// The program path: the executable itself, since a program started through PATH has a bare
// name in its first argument.
wxString programPath(const wxArrayString& args)
{
    const wxString exe = wxStandardPaths::Get().GetExecutablePath();
    if (!exe.empty())
        return exe;
    return args.empty() ? wxString() : args[0];
}

Int2wxVariantHash button(int id, const char* label)
{
    Int2wxVariantHash entry;
    entry[0] = wxVariant(static_cast<long>(id));
    entry[1] = wxVariant(wxString(label));
    return entry;
}

GaugeGroupManager* gaugeGroups()
{
    return dynamic_cast<GaugeGroupManager*>(QuorContextHelper::getObject("GaugeGroupManager"));
}

// The toolkit calls this from its event loop, not from inside the signal.
// As their close boxes would: a box nobody will answer must not hold the close up.
void endModalBoxes()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = wxDynamicCast(window, wxDialog); dialog && dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
}

void onTerminateSignal(int)
{
    if (auto* app = dynamic_cast<MyApp*>(wxTheApp))
        app->closeFromOutside();
}

// Primary display first.
std::vector<wxRect> displayAreas()
{
    std::vector<wxRect> areas;
    const unsigned count = wxDisplay::GetCount();
    for (unsigned i = 0; i < count; ++i)
    {
        const wxDisplay display(i);
        areas.push_back(display.GetGeometry());
        if (display.IsPrimary() && i != 0)
            std::swap(areas.front(), areas.back());
    }
    if (areas.empty())
        areas.push_back(wxRect(wxPoint(0, 0), DisplayHelper::getDisplaySize()));
    return areas;
}

// Enough of the window on a display that its title bar can be taken with the mouse.
bool showsOn(const wxRect& window, const wxRect& display)
{
    const wxRect visible = window.Intersect(display);
    const int wanted = std::min(window.width, 100);
    return !visible.IsEmpty() && visible.width >= wanted && window.y >= display.y && window.y < display.GetBottom() - 10;
}
}

bool MyApp::s_glProbeDisabled = false;

MyApp::MyApp()
{
    m_startWatch.Start();
}

// The claim on the writable tree lasts until the process ends.
MyApp::~MyApp() = default;

bool MyApp::OnInit()
{
    // Until the log file is open: standard error in the console build, nowhere in the
    // windowed one; never the toolkit's own target, which holds lines for a box.
    Logger::initStartupLog();
    m_startWatch.Start();
    initToolkit();

    // Relative files on the command line mean the folder the user started us in, which
    // stops being the current one below.
    const wxString startDir = wxGetCwd();
    const wxArrayString args = argv.GetArguments();
    const wxString path = programPath(args);
    DirHelper::init(programDirFromPath(path));
    WorkingDirDb::setDatabaseDir(DirHelper::getDir(DirHelper::DIR_CONFIG, true));
    showSplash();

    LoggerHelper::setLogDir(DirHelper::getDir(DirHelper::DIR_LOGS, true));
    wxString logFile = LoggerHelper::createLogFile();
    if (logFile.empty())
        logFile = LoggerHelper::makeLogFileName();
    Logger::initLog(logFile);
    Logger::logMessage(0, getVersionText());
    LoggerHelper::keepNewestLogFiles(10);
    claimWritableTree();
    SetSignalHandler(SIGTERM, onTerminateSignal);
    SetSignalHandler(SIGINT, onTerminateSignal);

    const wxString helpDir = DirHelper::getDir(DirHelper::DIR_HELP, true);
    HelpHelper::addEmbeddedBookWhenUsed(helpDir + "quortune.hhp");
    HelpHelper::addEmbeddedBookWhenUsed(helpDir + "dialogs/dialogs.hhp");
    HelpHelper::addBookWhenUsed(helpDir + "../help2/quortune.hhp");

    installProgramHooks();
    MainGuiConfig layout;
    ConfigFile* guiConfig = getConfigFile(SETTINGS_WINDOWS);
    ConfigMgrMainGui(guiConfig).load(&layout);
    // A window that was maximised or full screen when it closed left no geometry behind.
    const bool stored = guiConfig && guiConfig->hasEntry("/layout/maingui/width") &&
                        guiConfig->hasEntry("/layout/maingui/height");
    const wxRect place = placeMainWindow(stored, wxRect(layout.x, layout.y, layout.width, layout.height), displayAreas());
    const wxSize size = place.GetSize();
    const wxPoint position = place.GetPosition();

    wxStringToStringHashMap options;
    setWorkingDirectory(path);
    parseCommandLine(args, options, startDir);
    for (const auto& option : options)
        Logger::logMessage(0, "MyApp::OnInit() command line: " + option.first + " " + option.second);

    if (auto* catalogue = dynamic_cast<QuorMessageHashClass*>(QuorContextHelper::initObject("QuorMessageHashClass")))
        QuorMessageHashHelper::LoadMessages(*catalogue);

    ProjectHelper::Init();
    Logger::logMessage(0, "MyApp::OnInit() after ProjectHelper::Init()");

    showMainFrame(position, size, options, layout, path);

    // Nothing reads the window system until the loop runs: a close sent to the splash while
    // we were busy arrives only then, and must still find it.
    CallAfter(&MyApp::finishStartup);
    return true;
}

// The toolkit's and the registry's first settings, before anything reads a file.
void MyApp::initToolkit()
{
    // The toolkit has read it with the display.
    if (s_glProbeDisabled)
        wxUnsetEnv("GDK_GL");
    wxSocketBase::Initialize();
    // Every window from the splash on is shown at its own size under a window manager and keeps
    // its content's room while it settles there.
    FirstShowSize::install();
    QuorContext::createInstance();
    BitmapCanvasParentBase::initDefaultTheme(-1);
    wxInitAllImageHandlers();
    // The help and the HTML views show only pages and pictures, whose types the file system
    // knows by itself; asking the desktop's MIME database loaded all of it into memory.
    wxSystemOptions::SetOption("filesys.no-mimetypesmanager", 1);
    // No window of ours sets its state from update-UI events, yet every idle pass sent one
    // for each tool of every tool bar, up through the frame's handlers; a window that wants
    // them says so with wxWS_EX_PROCESS_UI_UPDATES. Opening a menu still updates it.
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    // Likewise idle events: the windows that handle them are marked where they are made.
    IdleEvents::sendOnlyToMarked();
    initBitmapTypeNames();
    IconHelper::init();
    m_keyTimer = new wxTimer();
    std::setlocale(LC_ALL, "C");
}

// The settings files, and the ways the lower areas reach windows of the areas above them.
void MyApp::installProgramHooks()
{
    ConfigBase::registerConfigFiles();
    if (m_treeShared)
    {
        // Program settings too: a change saved here would write over the other one's file.
        for (int index : {SETTINGS_PROGRAM, SETTINGS_WINDOWS})
            if (ConfigFile* settings = getConfigFile(index))
                settings->refuseSaving("another TuneBench uses this writable tree");
    }
    // The settings code reads the display through this.
    DisplayHelper::installDisplaySize();
    // The gauges open their settings dialog through this.
    CustomValueGaugeSettings::install();
    // The columns and differential gauges open their profile editor through this.
    MultiGaugeDescEditorLauncher::install([](const MultiGaugeDescEditorLauncher::Request& request) {
        // A frame that shows itself and goes with its parent at the latest.
        new MultiGaugeDescEditor(request.parent, request.title, request.descManager, request.store,
                                 request.showProfileList, request.gauge, request.profileId);
    });
}

void MyApp::showMainFrame(const wxPoint& position, const wxSize& size, const wxStringToStringHashMap& options,
                          const MainGuiConfig& layout, const wxString& path)
{
    m_mainFrame = new MainFrame("QuorTune", position, size, options, MainFrame::DeviceStart::Later);
    // The frames of the description's dialogs come from the editors, which the window's own
    // area cannot reach.
    if (UserDialogManager* dialogs = m_mainFrame->getUserDialogManager())
        dialogs->setFrameFactory(new UserDialogFrameFactory());
    // Far-away callers ask for the main window: they must never get a destroyed one.
    m_mainFrame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == m_mainFrame)
            m_mainFrame = nullptr;
        event.Skip();
    });
    m_mainFrame->Maximize(layout.maximized);
    m_mainFrame->Show(true);
    m_mainFrame->applyFullScreen(layout.fullscreen);
    m_mainFrame->setProgramPath(wxFileName(path).GetPath(wxPATH_GET_VOLUME));
    m_mainFrame->SendSizeEvent();
}

namespace
{
// The folders of the writable tree the program saves into, with how deep their subfolders
// hold files of its own: firmware packages and descriptions, and the ECUs' folders.
struct SavedFolder
{
    unsigned id;
    int depth;
};
const SavedFolder kSavedFolders[] = {
    {DirHelper::DIR_CONFIG, 0},   {DirHelper::DIR_HOTKEYS, 0},   {DirHelper::DIR_FW_DESC, 1},
    {DirHelper::DIR_PROJECTS, 1}, {DirHelper::DIR_ECU_ROOT, 1},  {DirHelper::DIR_LOGS, 0},
    {DirHelper::DIR_CACHE, 0},    {DirHelper::DIR_MAPS, 0},      {DirHelper::DIR_WEBCACHE, 0}};

wxString writableRootOf(const wxString& configDir)
{
    wxFileName root = wxFileName::DirName(configDir);
    root.RemoveLastDir();
    return root.GetPath();
}

wxString treeSharedText(const wxString& writableRoot)
{
    return "Another TuneBench is using the writable tree\n" + writableRoot +
           "\n\nThis one will not save its window and program settings (gui.cfg and\n"
           "k5gui.cfg): what you change of them lasts until it closes, and the other\n"
           "one's stay as they are. A serial port can be open in only one of them at a time.";
}
}

void MyApp::claimWritableTree()
{
    const wxString configDir = DirHelper::getDir(DirHelper::DIR_CONFIG);
    m_treeLock = std::make_unique<FolderLock>(configDir);
    switch (m_treeLock->outcome())
    {
    case FolderLock::HELD_ELSEWHERE:
        m_treeShared = true;
        Logger::log(Logger::LEVEL_WARNING, "MyApp: another TuneBench uses the writable tree " +
                                               writableRootOf(configDir) + "; its settings are not saved");
        return;
    case FolderLock::UNAVAILABLE:
        // A tree whose folder does not open takes no settings either; copies on it cannot be
        // told apart, so none is held back.
        Logger::log(Logger::LEVEL_WARNING, "MyApp: the writable tree cannot be claimed (" +
                                               WriteTroubleNotice::describe(m_treeLock->error()) + "): " + configDir);
        return;
    case FolderLock::TAKEN:
        break;
    }
    // Only the tree's holder clears: another copy may be saving there this moment.
    for (const SavedFolder& folder : kSavedFolders)
    {
        const wxString path = DirHelper::getDir(folder.id);
        if (path.empty())
            continue;
        for (const wxString& removed : FileHelper::removeLeftTemporaries(path, folder.depth))
            Logger::logMessage(0, "%s", "MyApp: removed what an interrupted save left: " + removed);
    }
}

void MyApp::tellTreeShared()
{
    const wxString text = treeSharedText(writableRootOf(DirHelper::getDir(DirHelper::DIR_CONFIG)));
    Logger::log(Logger::LEVEL_WARNING, "MyApp: the user is told: " + text);
    UserLog::log(UserLog::KIND_ERROR, StringHelper::escapeHtml(text));
    // Modeless: the program is usable meanwhile, and a close of the window takes the box along.
    auto* box = new bcMessageDialog(m_mainFrame, text, "Writable tree in use");
    box->createControls(wxOK | wxICON_EXCLAMATION, Int2wxVariantHashArray());
    box->Show();
}

void MyApp::finishStartup()
{
    delete m_splashFrame;
    m_splashFrame = nullptr;
    Bind(wxEVT_IDLE, &MyApp::reportWindowUp, this);
    if (m_treeShared && !m_closeRequested && m_mainFrame)
        tellTreeShared();
    // Through the main window's own close, so the windowed program still asks, unless the
    // close came from outside.
    if (!m_closeRequested || !m_mainFrame)
        return;
    // The window may already ask its exit question, and this may run inside that loop.
    if (m_closeForced)
    {
        closeOnceNoBoxStands();
        return;
    }
    m_mainFrame->Close(false);
    wxWakeUpIdle();
}

void MyApp::reportWindowUp(wxIdleEvent& event)
{
    event.Skip();
    if (!m_mainFrame || !m_mainFrame->IsShownOnScreen())
    {
        // A window kept off the screen does not hold the links back.
        startLinks();
        return;
    }
    Unbind(wxEVT_IDLE, &MyApp::reportWindowUp, this);
    // Left out of the start; read before the user can ask for help.
    CallAfter([] { HelpHelper::readWaitingBooks(); });
    const long ms = m_sinceCreated.Time();
    Logger::logMessage(0, "MyApp: the main window is up %ld ms after the program object", ms);
    if (wxGetenv("TUNEBENCH_START_REPORT"))
    {
        std::fprintf(stderr, "start: main window up at %lld us, %ld ms after the program object\n",
                     static_cast<long long>(wxGetUTCTimeUSec().GetValue()), ms);
        std::fflush(stderr);
    }
    startLinks();
}

void MyApp::startLinks()
{
    if (m_mainFrame)
        m_mainFrame->windowIsUp();
    if (m_mainFrame && !m_closeRequested)
        m_mainFrame->startDevicesOnce();
}

void MyApp::closeFromOutside()
{
    Logger::logMessage(0, "MyApp::closeFromOutside() the program is asked to end");
    m_closeRequested = true;
    m_closeForced = true;
    // Still starting: a box of the start-up (the first start's port question) goes now and
    // any later one as it shows (FilterEvent); the last start-up step closes the window.
    if (m_splashFrame)
    {
        endModalBoxes();
        return;
    }
    closeOnceNoBoxStands();
}

void MyApp::closeOnceNoBoxStands()
{
    endModalBoxes();
    // An ended box still stands on the stack of its own loop, often as a child of the window:
    // the window goes only once that loop has returned, or its deletion frees the box.
    // A loop that is no box (an open popup menu) is not waited for long.
    wxEventLoopBase* active = wxEventLoopBase::GetActive();
    if (active && active != GetMainLoop())
    {
        if (!m_waitingForBox)
        {
            m_waitingForBox = true;
            m_boxWait.Start();
        }
        if (m_boxWait.Time() < kBoxWaitMs)
        {
            CallAfter(&MyApp::closeOnceNoBoxStands);
            return;
        }
    }
    m_waitingForBox = false;
    if (m_mainFrame)
        m_mainFrame->Close(true);
    else
        ExitMainLoop();
    // The window goes on the next idle pass, and nothing else may come to start one.
    wxWakeUpIdle();
}

int MyApp::OnExit()
{
    if (m_keyTimer)
        m_keyTimer->Stop();
    Logger::logMessage(0, "MyApp::OnExit()");
    ConfigBase::destroyConfigFiles();
    MTConfigData::destroyGlobal();
    delete m_keyTimer;
    m_keyTimer = nullptr;
    wxApp::OnExit();
    return 0;
}

int MyApp::FilterEvent(wxEvent& event)
{
    // Once the program is asked to end, a box that comes up after is ended as soon as its loop runs.
    if (m_closeForced && event.GetEventType() == wxEVT_SHOW && wxDynamicCast(event.GetEventObject(), wxDialog))
        CallAfter([] { endModalBoxes(); });
    // Every event of every window passes here, the idle events of each window at each pass of
    // the loop among them: only keys and menu commands are looked at further.
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_KEY_DOWN && type != wxEVT_MENU)
        return -1;
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus || wxDynamicCast(focus, wxDialog))
        return -1;
    // Typing is never intercepted.
    wxObject* origin = event.GetEventObject();
    if (!origin || wxDynamicCast(origin, wxTextCtrl) || wxDynamicCast(origin, wxComboBox))
        return -1;

    // The menu command a handled key's accelerator produces must not act a second time.
    if (type == wxEVT_MENU)
        return keyLocked() ? 1 : -1;

    const auto& key = static_cast<const wxKeyEvent&>(event);
    const int modifiers = wxKeyBind::GetKeyModifier(key);
    if (!(modifiers & (wxKeyBind::MOD_ALT | wxKeyBind::MOD_CONTROL | wxKeyBind::MOD_SHIFT)))
        return -1;
    const int code = key.GetKeyCode();
    if (code == WXK_ALT)
        return -1;
    const wxString name = wxKeyBind::KeyCodeToString(code);
    if (name.empty())
        return -1;

    if ((modifiers & wxKeyBind::MOD_ALT) && name == "0")
    {
        if (m_mainFrame)
            m_mainFrame->openLastLogFile();
        lockKeys();
        return 1;
    }
    if ((modifiers & wxKeyBind::MOD_SHIFT) && code == WXK_F11)
    {
        if (takeKeys() && m_mainFrame)
            m_mainFrame->toggleFullScreen();
        return 1;
    }
    if ((modifiers & wxKeyBind::MOD_CONTROL) && code == WXK_TAB)
    {
        if (takeKeys() && m_mainFrame)
            m_mainFrame->selectNextPage((modifiers & wxKeyBind::MOD_SHIFT) ? -1 : 1);
        return 1;
    }

    const wxString keyText = wxKeyBind::KeyModifierToString(modifiers) + name;
    GaugeGroupManager* groups = gaugeGroups();
    if (groups && groups->toggleGroupByHotKey(keyText))
    {
        takeKeys();
        return 1;
    }
    if (keyText == "Shift+Tab")
    {
        if (!takeKeys())
            return 1;
        if (groups)
            groups->focusNextGroup(m_mainFrame);
        // The focused window still gets the key.
        return -1;
    }
    return -1;
}

bool MyApp::keyLocked() const
{
    return m_keyTimer && m_keyTimer->IsRunning();
}

void MyApp::lockKeys()
{
    if (m_keyTimer)
        m_keyTimer->StartOnce(kKeyLockMs);
}

bool MyApp::takeKeys()
{
    if (keyLocked())
        return false;
    lockKeys();
    return true;
}

template <class Work>
void MyApp::runGuarded(Work&& work) const
{
    wxString text;
    try
    {
        work();
        return;
    }
    catch (const wxSQLite3Exception& e)
    {
        const auto* detailed = dynamic_cast<const wxSQLite3ExceptionEx*>(&e);
        text = "SQLite exception caught.\n\nError message: " + e.GetMessage() + "\nDatabase: " +
               (detailed ? detailed->GetDatabaseName() : wxString()) + "\nQuery: " +
               (detailed ? detailed->GetQuery() : wxString());
    }
    catch (const QuorExceptionBase& e)
    {
        text = "Exception caught.\n\n" + e.getMessage();
    }
    catch (...)
    {
        text = "Unhandled unknown exception caught.";
    }
    showExceptionDialog(text);
}

void MyApp::HandleEvent(wxEvtHandler* handler, wxEventFunction func, wxEvent& event) const
{
    runGuarded([&] { wxApp::HandleEvent(handler, func, event); });
}

void MyApp::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const
{
    // A method handler goes on to HandleEvent, which guards it.
    if (functor.GetEvtMethod())
    {
        wxApp::CallEventHandler(handler, functor, event);
        return;
    }
    runGuarded([&] { functor(handler, event); });
}

void MyApp::showExceptionDialog(const wxString& text) const
{
    Int2wxVariantHashArray buttons;
    buttons.Add(button(BUTTON_ABORT, "Abort"));
    buttons.Add(button(BUTTON_IGNORE, "Ignore"));
    buttons.Add(button(BUTTON_COPY, "Copy to clipboard"));
    buttons.Add(button(BUTTON_SEND_REPORT, "Send report"));
    switch (bcMessageDialog::ShowMessage(text, "QuorTune message", wxICON_ERROR, buttons, nullptr))
    {
    case BUTTON_ABORT:
        wxExit();
        break;
    case BUTTON_COPY:
        if (wxTheClipboard->Open())
        {
            wxTheClipboard->SetData(new wxTextDataObject(text));
            wxTheClipboard->Close();
        }
        break;
    case BUTTON_SEND_REPORT:
        if (m_mainFrame)
        {
            wxVariantHash report;
            report["msg"] = wxVariant(text);
            m_mainFrame->createErrorReport(0, report);
        }
        break;
    default:
        break;
    }
}

void MyApp::showSplash()
{
    m_splashFrame = new wxFrame(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxBORDER_NONE | wxFRAME_NO_TASKBAR);
    // Closing the splash means closing the program, but not before it is up.
    m_splashFrame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        m_closeRequested = true;
        if (event.CanVeto())
            event.Veto();
    });
    auto* panel = new QuorSplashScreen(m_splashFrame, wxID_ANY);
    m_splashFrame->SetBackgroundColour(wxColour(42, 42, 42, 255));
    m_splashFrame->ClearBackground();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(panel, 0, wxALL, 2);
    m_splashFrame->SetSizer(sizer);
    sizer->SetSizeHints(m_splashFrame);
    m_splashFrame->Centre(wxBOTH);
    m_splashFrame->Show();
    panel->Refresh();
    panel->Update();
    m_splashFrame->Refresh();
    m_splashFrame->Update();
}

wxString MyApp::getVersionText()
{
    return wxString(QuorVersion::kProductName) + " " +
           wxString::Format("%u.%u.%u", QuorVersion::kMajor, QuorVersion::kMinor, QuorVersion::kBuild) +
           " (" + QuorVersion::kYear + "." + QuorVersion::kMonth + "." + QuorVersion::kDay + ")";
}

void MyApp::setWorkingDirectory(const wxString& path)
{
    const wxString dir = wxFileName(path).GetPath(wxPATH_GET_VOLUME);
    if (!dir.empty())
        wxSetWorkingDirectory(dir);
}

wxString MyApp::programDirFromPath(const wxString& programPath)
{
    const wxString dir = wxFileName(programPath).GetPath(wxPATH_GET_VOLUME);
    if (dir.StartsWith("."))
        return wxGetCwd();
    return dir;
}

void MyApp::parseCommandLine(const wxArrayString& args, wxStringToStringHashMap& options, const wxString& baseDir)
{
    if (args.size() < 2)
        return;
    for (const char* name : kSwitches)
    {
        if (args[1] == name)
        {
            wxString value = args.size() > 2 ? args[2] : wxString();
            if (!value.empty() && !baseDir.empty())
            {
                wxFileName file(value);
                if (file.IsRelative() && file.MakeAbsolute(baseDir))
                    value = file.GetFullPath();
            }
            options[name] = value;
            return;
        }
    }
}

wxString MyApp::infoSwitchText(const wxArrayString& args)
{
    if (args.size() < 2)
        return wxString();
    if (args[1] == "--version")
        return getVersionText() + "\n";
    if (args[1] == "--help")
        return usageText(wxFileName(args[0]).GetFullName());
    return wxString();
}

wxString MyApp::usageText(const wxString& programName)
{
    const wxString name = programName.empty() ? wxString("tunebench") : programName;
    return "Usage: " + name + " [SWITCH [FILE]]\n"
           "\n"
           "  -play FILE                 replay the log FILE once the main window is up\n"
           "  -convert FILE              open the log converter on the raw log FILE\n"
           "  -quickupload FILE          accepted for old shortcuts; does nothing\n"
           "  -quickfirmwareupload FILE  accepted for old shortcuts; does nothing\n"
           "  -quickconfigupload FILE    accepted for old shortcuts; does nothing\n"
           "  --help                     print this text and exit\n"
           "  --version                  print the version and exit\n"
           "\n"
           "Only the first argument is read; any other first argument is ignored. A relative\n"
           "FILE is taken from the folder the program is started in.\n"
           "Settings, logs and databases are kept in $QUORDIR_RW when it is set, otherwise\n"
           "beside the program.\n";
}

wxPoint MyApp::clampWindowPosition(const wxPoint& position, const wxSize& windowSize, const wxSize& display)
{
    wxPoint p = position;
    if (p.x >= display.x)
        p.x = 50;
    if (p.y >= display.y)
        p.y = 50;
    if (p.x < -windowSize.x)
        p.x = 50;
    if (p.y < -windowSize.y)
        p.y = 50;
    return p;
}

wxRect MyApp::placeMainWindow(bool stored, const wxRect& storedRect, const std::vector<wxRect>& displays)
{
    // The window's own default size, which Reset Layout gives back too.
    const int kDefaultWidth = MainFrame::kDefaultWidth;
    const int kDefaultHeight = MainFrame::kDefaultHeight;
    const wxRect primary = displays.empty() ? wxRect(0, 0, kDefaultWidth, kDefaultHeight) : displays.front();
    if (!stored || storedRect.width <= 0 || storedRect.height <= 0)
    {
        const wxSize size(std::min(kDefaultWidth, primary.width), std::min(kDefaultHeight, primary.height));
        return wxRect(primary.GetPosition() + (primary.GetSize() - size) / 2, size);
    }
    const auto onSomeDisplay = [&displays](const wxRect& rect) {
        return std::any_of(displays.begin(), displays.end(), [&rect](const wxRect& d) { return showsOn(rect, d); });
    };
    // A window on a second display stays there.
    if (onSomeDisplay(storedRect))
        return storedRect;
    wxRect place(clampWindowPosition(storedRect.GetPosition(), storedRect.GetSize(), primary.GetSize()), storedRect.GetSize());
    if (!onSomeDisplay(place))
        place.SetPosition(primary.GetPosition() + wxPoint(50, 50));
    // Brought back, it must fit from where it now starts.
    place.width = std::min(place.width, primary.GetRight() + 1 - place.x);
    place.height = std::min(place.height, primary.GetBottom() + 1 - place.y);
    return place;
}
