#include "startup/MyApp.h"

#include "bitmapcanvas/BitmapCanvasParentBase.h"
#include "bitmapcanvas/bcMessageDialog.h"
#include "common/BitmapTypeNames.h"
#include "common/DirHelper.h"
#include "common/Int2wxVariantHash.h"
#include "common/Logger.h"
#include "common/LoggerHelper.h"
#include "common/QuorContext.h"
#include "common/QuorContextHelper.h"
#include "common/QuorExceptionBase.h"
#include "common/QuorMessageHashClass.h"
#include "common/QuorMessageHashHelper.h"
#include "common/QuorVersion.h"
#include "common/wxSQLite3ExceptionEx.h"
#include "config/ConfigBase.h"
#include "config/ConfigFile.h"
#include "config/ConfigMgrMainGui.h"
#include "config/MainGuiConfig.h"
#include "editors/UserDialogFrameFactory.h"
#include "gui/DisplayHelper.h"
#include "gui/HelpHelper.h"
#include "gui/IconHelper.h"
#include "mainwindow/MainFrame.h"
#include "gui/ProjectHelper.h"
#include "gui/QuorSplashScreen.h"
#include "gui/UserDialogManager.h"
#include "gui/WorkingDirDb.h"
#include "parsers/MTConfigData.h"
#include "platform/wxKeyBind.h"
#include "widgets/GaugeGroupManager.h"

#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/socket.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <clocale>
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
}

MyApp::MyApp()
{
    m_startWatch.Start();
}

bool MyApp::OnInit()
{
    // Until the log file is open: standard error in the console build, nowhere in the
    // windowed one; never the toolkit's own target, which holds lines for a box.
    Logger::initStartupLog();
    m_startWatch.Start();
    wxSocketBase::Initialize();
    QuorContext::createInstance();
    BitmapCanvasParentBase::initDefaultTheme(-1);
    wxInitAllImageHandlers();
    initBitmapTypeNames();
    IconHelper::init();
    m_keyTimer = new wxTimer();
    std::setlocale(LC_ALL, "C");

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

    const wxString helpDir = DirHelper::getDir(DirHelper::DIR_HELP, true);
    HelpHelper::addEmbeddedBook(helpDir + "quortune.hhp");
    HelpHelper::addEmbeddedBook(helpDir + "dialogs/dialogs.hhp");
    HelpHelper::addBook(helpDir + "../help2/quortune.hhp");

    ConfigBase::registerConfigFiles();
    // The settings code reads the display through this.
    DisplayHelper::installDisplaySize();
    MainGuiConfig layout;
    ConfigMgrMainGui(getConfigFile(1)).load(&layout);
    const wxSize size(layout.width, layout.height);
    const wxPoint position = clampWindowPosition(wxPoint(layout.x, layout.y), size, DisplayHelper::getDisplaySize());

    wxStringToStringHashMap options;
    setWorkingDirectory(path);
    parseCommandLine(args, options);

    if (auto* catalogue = dynamic_cast<QuorMessageHashClass*>(QuorContextHelper::initObject("QuorMessageHashClass")))
        QuorMessageHashHelper::LoadMessages(*catalogue);

    ProjectHelper::Init();
    Logger::logMessage(0, "MyApp::OnInit() after ProjectHelper::Init()");

    m_mainFrame = new MainFrame("QuorTune", position, size, options);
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

    // Nothing reads the window system until the loop runs: a close sent to the splash while
    // we were busy arrives only then, and must still find it.
    CallAfter(&MyApp::finishStartup);
    return true;
}

void MyApp::finishStartup()
{
    delete m_splashFrame;
    m_splashFrame = nullptr;
    // Through the main window's own close, so the windowed program still asks.
    if (m_closeRequested && m_mainFrame)
        m_mainFrame->Close();
}

int MyApp::OnExit()
{
    if (m_keyTimer)
        m_keyTimer->Stop();
    std::fputs(" MyApp::OnExit() ", stdout);
    std::fflush(stdout);
    ConfigBase::destroyConfigFiles();
    MTConfigData::destroyGlobal();
    delete m_keyTimer;
    m_keyTimer = nullptr;
    wxApp::OnExit();
    return 0;
}

int MyApp::FilterEvent(wxEvent& event)
{
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus || wxDynamicCast(focus, wxDialog))
        return -1;
    // Typing is never intercepted.
    wxObject* origin = event.GetEventObject();
    if (!origin || wxDynamicCast(origin, wxTextCtrl) || wxDynamicCast(origin, wxComboBox))
        return -1;

    const wxEventType type = event.GetEventType();
    // The menu command a handled key's accelerator produces must not act a second time.
    if (type == wxEVT_MENU)
        return keyLocked() ? 1 : -1;
    if (type != wxEVT_KEY_DOWN)
        return -1;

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
        if (keyLocked())
            return 1;
        lockKeys();
        if (m_mainFrame)
            m_mainFrame->toggleFullScreen();
        return 1;
    }
    if ((modifiers & wxKeyBind::MOD_CONTROL) && code == WXK_TAB)
    {
        if (keyLocked())
            return 1;
        lockKeys();
        if (m_mainFrame)
            m_mainFrame->selectNextPage((modifiers & wxKeyBind::MOD_SHIFT) ? -1 : 1);
        return 1;
    }

    const wxString keyText = wxKeyBind::KeyModifierToString(modifiers) + name;
    GaugeGroupManager* groups = gaugeGroups();
    if (groups && groups->toggleGroupByHotKey(keyText))
    {
        if (!keyLocked())
            lockKeys();
        return 1;
    }
    if (keyText == "Shift+Tab")
    {
        if (keyLocked())
            return 1;
        lockKeys();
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

void MyApp::parseCommandLine(const wxArrayString& args, wxStringToStringHashMap& options)
{
    if (args.size() < 2)
        return;
    for (const char* name : kSwitches)
    {
        if (args[1] == name)
        {
            options[name] = args.size() > 2 ? args[2] : wxString();
            return;
        }
    }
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
