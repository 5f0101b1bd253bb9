// Every ECU operation of the running main window that writes or reads in steps, cut off by a
// power cut at each command boundary that matters: a clean run of the operation records what
// it sends to the simulator (tb_ecusim --record), then the simulator dies as kill -9 ends it at
// a command of that record, is started again on the same port and state file, and what the
// window told the user is held against what the simulator's state file (or the file on disk)
// holds. No toolkit assertion or complaint may come, and live data must flow again soon after
// the restart.
#include "application/mainwindow/MainFrame.h"

#include "application/app/QuorTuneController.h"
#include "tools/calibration/TPSCalibrationWizard.h"
#include "tools/calibration/TPSCalibrationWizardFinishedPage.h"
#include "tools/calibration/WBO2CalibrationDialog.h"
#include "ecu/cardclients/SDCardFileDownloader.h"
#include "foundation/common/BuildVariant.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/Symbol.h"
#include "tools/configtransfer/CfgUploadDlg.h"
#include "tools/configtransfer/DifferentConfigDialog.h"
#include "formats/description/MTConfigData.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/ecuclients/RealtimeStatistics.h"
#include "tools/ecuconnect/BootModeDialog.h"
#include "tuning/ecusetup/OutputChannelsCfg.h"
#include "tuning/editors/StaticControlPanel.h"
#include "tools/firmware/SimpleFwDlg.h"
#include "shell/gui/UserDialogManager.h"
#include "tuning/locks/IgnitionLockFrame.h"
#include "tools/sdcard/SDCardDialog.h"
#include "tools/sdcard/SDCardDownloadPanel.h"
#include "tools/sdcard/SDCardResultDialog.h"
#include "tuning/setupwizard/CylinderOrderPage.h"
#include "tuning/setupwizard/ECUSetupWelcomePage.h"
#include "tuning/setupwizard/ECUSetupWizard.h"
#include "tuning/setupwizard/FinalizeSettingsPage.h"
#include "tuning/setupwizard/FiringOrderPanel.h"
#include "tuning/setupwizard/InjectorSizePage.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelBase.h"
#include "tuning/tables/QUORTableEditor.h"
#include "tuning/tables/TableEditor.h"
#include "shell/toolbars/TbTbStaticControl.h"
#include "viewers/triggerlog/TriggerLog.h"
#include "viewers/triggerlog/TriggerLogGraph.h"
#include "viewers/triggerlog/TriggerLogManager.h"
#include "viewers/triggerlog/TriggerLogSelector.h"
#include "tuning/userdialogs/GaugeCarrierAdvFrame.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "toolkit/bitmapcanvas/bcButton.h"
#include "ecusim/EcuSimStateFile.h"
#include "ecusim/SampleFirmwareEcu.h"
#include "ecusim/SdCardPersona.h"
#include "support/CardLogFile.h"
#include "support/ChildProcess.h"
#include "support/CommandRecord.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/FileChooserAnswer.h"
#include "support/FirmwareDialogClicks.h"
#include "support/HexFilePages.h"
#include "support/LogCapture.h"
#include "support/MainToolBarTool.h"
#include "support/MenuClicks.h"
#include "support/OutputChannelsWindow.h"
#include "support/RecordedBoxes.h"
#include "support/SampleK5Window.h"
#include "support/ScreenInput.h"
#include "support/ShownNotices.h"
#include "support/SimulatorProgram.h"
#include "support/SimulatorProgramWindow.h"
#include "support/StderrToFile.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/ToolkitComplaints.h"
#include "support/ToolBarClicks.h"
#include "support/TunedConfigFile.h"
#include "support/UserLogLines.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

class SweepFixture;

namespace
{
using Pages = EcuSimStateFile::Pages;

// The sanitized tree runs the program several times slower, beside other tests: its waits for
// the program are as many times longer.
#ifdef TUNEBENCH_SANITIZED
constexpr int kSlowdown = 3;
#else
constexpr int kSlowdown = 1;
#endif
constexpr int scaled(int ms)
{
    return ms * kSlowdown;
}

// How long a user reads a box before pressing OK; the link's events go on meanwhile.
const int kReadingMs = 800;
// How long the program may take after the restart before live frames flow again.
const int kLiveAgainMs = scaled(5000);

// What the window told the user, in order: boxes, notices, user-log lines, log messages and
// status texts, each once as it came.
struct Said
{
    std::string where;
    wxString text;
};

std::string allOf(const std::vector<Said>& said)
{
    std::string text;
    for (const Said& line : said)
        text += "  [" + line.where + "] " + line.text.ToStdString() + "\n";
    return text;
}

// One operation of the sweep, reached through the window as a user reaches it.
class SweptOperation
{
public:
    virtual ~SweptOperation() = default;
    // What the simulator starts from (its state file), and how the window is started.
    virtual void beforeSimulator(SweepFixture&) {}
    virtual void beforeWindow(SweepFixture&) {}
    // What the window is brought to before the commands are counted (a table opened); nothing
    // by default.
    virtual ::testing::AssertionResult prepare(SweepFixture&) { return ::testing::AssertionSuccess(); }
    // Starts the operation and returns once it has said how it ended, or its time is up.
    virtual ::testing::AssertionResult run(SweepFixture& sweep) = 0;
    // The answer to a dialog of the operation: wxID_NONE leaves it to the common answers
    // (message boxes read and confirmed), kLetItRun lets it show for run() to drive.
    static constexpr int kLetItRun = -2;
    virtual int answer(SweepFixture&, wxDialog*) { return wxID_NONE; }
    // The texts of the operation's own window that tell how it went, sampled as they change.
    virtual std::vector<wxString> windowTexts(SweepFixture&) { return {}; }
    // Whether the program's log messages reach the user (the console build shows them).
    virtual bool logIsShown() const { return false; }
    // Whether the ECU the cut left wakes in its boot loader, without a firmware to send live
    // data: then recover() brings it back first, as the user is told to.
    virtual bool wakesInItsLoader(SweepFixture&) { return false; }
    virtual ::testing::AssertionResult recover(SweepFixture&) { return ::testing::AssertionSuccess(); }
    // What the window said against what the ECU (or the disk) holds: every untruth, empty
    // when all it said is true. Called once the simulator runs again and live data flow.
    virtual std::vector<std::string> untruths(SweepFixture& sweep) = 0;
};

// Where the power is cut: the occurrence-th command of the clean run's record whose name starts
// with the prefix (counted from 1; -1 the last, 0 the middle one), as it arrives or once it was
// acted on.
struct KillPoint
{
    enum When
    {
        NONE,
        AT,
        AFTER
    };
    When when;
    const char* prefix;
    int occurrence;
    const char* label;
};

struct SweepCase
{
    std::function<std::unique_ptr<SweptOperation>()> make;
    const char* operation;
    KillPoint point;
};

void PrintTo(const SweepCase& param, std::ostream* out)
{
    *out << param.operation << "_" << param.point.label;
}

std::string caseName(const ::testing::TestParamInfo<SweepCase>& info)
{
    return std::string(info.param.operation) + "_" + info.param.point.label;
}

} // namespace

// The main window against the simulator program, a record of what it heard and what the user
// was told; see the top of the file.
class SweepFixture : public SimulatorProgramWindow, public ::testing::WithParamInterface<SweepCase>
{
public:
    ~SweepFixture() override
    {
        stopWatching();
        // The main window first, while the windows it opened are there for it to close.
        destroyMainFrame(frame);
        frame = nullptr;
        wxTheApp->Yield(true);
    }

    // For the operations, which drive the window as the test does.
    using SimulatorProgramWindow::data;
    using SimulatorProgramWindow::device;
    using SimulatorProgramWindow::firmware;
    using SimulatorProgramWindow::frame;
    using SimulatorProgramWindow::online;
    using SimulatorProgramWindow::scratch;
    using SimulatorProgramWindow::statePath;
    using SimulatorProgramWindow::writable;

    // Everything the user was told since the watch started.
    std::vector<Said> said;
    // The titles of dialogs nobody expected, which were cancelled.
    std::vector<wxString> unexpected;
    RecordedBoxes boxes;
    std::unique_ptr<SimulatorProgram> simulator;
    int port = 0;
    // The pages the state file held before the operation.
    Pages before;
    // What the clean run of the operation sent, and the command of it the power was cut at.
    CommandRecord clean;
    CommandRecord::Command cut{0, std::string()};

    // Whether the cut came before the answer to the last command of the kind went out.
    bool cutBeforeTheLast(const std::string& prefix) const
    {
        const std::vector<CommandRecord::Command> all = clean.startingWith(prefix);
        return cuts() && !all.empty() && cut.number <= all.back().number;
    }
    SweptOperation* operation = nullptr;

    // The state file's pages, the firmware's defaults while it holds none.
    Pages keptPages()
    {
        EcuSimStateFile state(statePath());
        Pages pages;
        return state.load(firmware.pageSizes(), pages) == EcuSimStateFile::LOADED ? pages : firmware.defaultPages();
    }
    bool keptFlash(EcuSimStateFile::Flash& flash)
    {
        EcuSimStateFile state(statePath());
        Pages pages;
        return state.load(firmware.pageSizes(), pages, flash) == EcuSimStateFile::LOADED;
    }
    // The burns the simulators of this case kept, as their outputs tell.
    int keptBurns() const
    {
        const std::string text = m_cutOutput + (simulator ? simulator->output() : std::string());
        int burns = 0;
        for (size_t at = text.find(" kept\n"); at != std::string::npos; at = text.find(" kept\n", at + 1))
            ++burns;
        return burns;
    }
    bool anySaid(const wxString& part) const
    {
        for (const Said& line : said)
            if (line.text.Contains(part))
                return true;
        return false;
    }
    const Said* firstSaid(const wxString& part) const
    {
        for (const Said& line : said)
            if (line.text.Contains(part))
                return &line;
        return nullptr;
    }
    wxString firstText(const wxString& part) const
    {
        const Said* line = firstSaid(part);
        return line ? line->text : wxString();
    }
    bool killed() { return simulator == nullptr || simulator->ended(std::chrono::milliseconds(0)); }
    // Whether the case cuts the power at all.
    bool cuts() const { return GetParam().point.when != KillPoint::NONE; }

    // Runs the case: the record of a clean run first (this case's own, or one made by a run of
    // the clean case in a program of its own), then the run with its power cut.
    void sweep();

protected:
    void TearDown() override { stopWatching(); }

private:
    class Answers;
    class Watch;

    CommandRecord cleanRecord();
    std::string recordPath(bool clean) const;
    bool startWatching();
    void stopWatching();
    void runOperation(const std::vector<std::string>& killSwitch, const std::string& record);

    std::unique_ptr<SweptOperation> m_operation;
    std::unique_ptr<Answers> m_answers;
    std::unique_ptr<Watch> m_watch;
    std::unique_ptr<UserLogLines> m_userLog;
    std::unique_ptr<LogCapture> m_log;
    // What the simulator that was cut said, once another runs in its place.
    std::string m_cutOutput;
    EcuNameFallback m_ecuNameFallback;
};

// Message boxes are read for a while and confirmed (Yes where they ask); the operation answers
// its own dialogs; the ECU is named at its first connection; anything else is unexpected.
class SweepFixture::Answers : public NameTheEcuHook
{
public:
    explicit Answers(SweepFixture& sweep) : m_sweep(sweep) {}

protected:
    int Enter(wxDialog* dialog) override
    {
        if (nameTheEcu(dialog))
            return wxID_OK;
        const int own = m_sweep.operation ? m_sweep.operation->answer(m_sweep, dialog) : wxID_NONE;
        if (own == SweptOperation::kLetItRun)
            return wxID_NONE;
        if (own != wxID_NONE)
            return own;
        // Back online without the changes the window holds: the question is one of the words
        // of the outcome; left for later, the changes stay marked.
        if (dynamic_cast<DifferentConfigDialog*>(dialog))
        {
            m_sweep.said.push_back({"question " + dialog->GetTitle().ToStdString(),
                                    "the ECU lacks changes of the window: write them or drop them? (" +
                                        pendingCells() + ")"});
            return wxID_CANCEL;
        }
        if (wxMessageDialogBase* box = m_sweep.boxes.keep(dialog))
        {
            const RecordedBoxes::Box& kept = m_sweep.boxes[m_sweep.boxes.size() - 1];
            m_sweep.said.push_back({"box " + kept.caption.ToStdString(),
                                    kept.message + (kept.extended.empty() ? wxString() : " | " + kept.extended)});
            DialogTestSupport::readFor(kReadingMs);
            return (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
        }
        unexpected.push_back(dialog->GetTitle());
        return wxID_CANCEL;
    }

private:
    // The cells a "write them" would send, with the values the window holds for them.
    wxString pendingCells() const
    {
        STDataMgrFacade* data = m_sweep.data();
        wxString text;
        for (const STDataCellMarks* marks : {&data->getChangedCells(), &data->getSentCells()})
            for (const auto& [name, indexes] : *marks)
                for (const int index : indexes)
                    text += (text.empty() ? "" : ", ") + name +
                            (index != 0 ? wxString::Format("[%d]", index) : wxString()) +
                            wxString::Format(" %g", data->getWorkingModel()->getValue(name, index));
        return text;
    }

    SweepFixture& m_sweep;
};

// Samples the notices, the status bar and the operation's window, keeping each new text.
class SweepFixture::Watch : public wxTimer
{
public:
    explicit Watch(SweepFixture& sweep) : m_sweep(sweep) { Start(20); }
    void Notify() override
    {
        m_notices.Notify();
        for (; m_noticesSeen < m_notices.seen.size(); ++m_noticesSeen)
            m_sweep.said.push_back({"notice", m_notices.seen[m_noticesSeen].message});
        std::vector<wxString> now;
        if (m_sweep.frame && m_sweep.frame->GetStatusBar())
        {
            wxStatusBar* bar = m_sweep.frame->GetStatusBar();
            for (int field = 0; field < bar->GetFieldsCount(); ++field)
                now.push_back(bar->GetStatusText(field));
        }
        if (m_sweep.operation)
            for (const wxString& text : m_sweep.operation->windowTexts(m_sweep))
                now.push_back(text);
        // A field that takes turns showing a few texts tells each once.
        for (size_t i = 0; i < now.size(); ++i)
        {
            wxString text = now[i];
            text.Replace(wxString(wxUniChar(0)), wxString());
            text.Trim().Trim(false);
            if (!text.empty() && m_seen.insert({i, text}).second)
                m_sweep.said.push_back({i < fields() ? "status" : "window", text});
        }
    }

private:
    size_t fields() const
    {
        return m_sweep.frame && m_sweep.frame->GetStatusBar() ? size_t(m_sweep.frame->GetStatusBar()->GetFieldsCount())
                                                              : 0;
    }

    SweepFixture& m_sweep;
    ShownNotices m_notices;
    size_t m_noticesSeen = 0;
    std::set<std::pair<size_t, wxString>> m_seen;
};

bool SweepFixture::startWatching()
{
    m_answers = std::make_unique<Answers>(*this);
    m_watch = std::make_unique<Watch>(*this);
    m_userLog = std::make_unique<UserLogLines>();
    m_log = std::make_unique<LogCapture>();
    return true;
}

void SweepFixture::stopWatching()
{
    // The user log and the log messages go with the watch: they are part of what was said.
    if (m_userLog)
        for (const wxString& line : m_userLog->lines)
            said.push_back({"user log", line});
    if (m_log && operation && operation->logIsShown())
        for (const LogCapture::Line& line : m_log->lines())
            if (line.level <= wxLOG_Message)
                said.push_back({"log", line.text});
    if (m_answers)
        unexpected.insert(unexpected.end(), m_answers->unexpected.begin(), m_answers->unexpected.end());
    m_log.reset();
    m_userLog.reset();
    m_watch.reset();
    m_answers.reset();
}

std::string SweepFixture::recordPath(bool clean) const
{
    if (clean)
    {
        // A clean run in a program of its own writes where the case that started it reads.
        if (const char* dir = std::getenv("TB_SWEEP_RECORDS"))
            return std::string(dir) + "/" + GetParam().operation + ".record";
        // The cases of one run of the program are forked from one process: the later ones
        // find the record of the first.
        return "sweep-records-" + std::to_string(::getppid()) + "-" + GetParam().operation + ".record";
    }
    return scratch.file("cut.record").ToStdString();
}

CommandRecord SweepFixture::cleanRecord()
{
    const std::string path = recordPath(true);
    if (!wxFileExists(path))
    {
        // Made by the clean case of the operation, run in a program of its own.
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string test = info->name();
        test = test.substr(0, test.rfind('/') + 1) + GetParam().operation + "_Clean";
        ChildProcess::Options options;
        // Whichever suite holds the operation's clean case.
        options.args = {"--gtest_filter=*/SweepFixture." + test};
        options.setEnv["TB_SWEEP_RECORDS"] = scratch.path().ToStdString();
        options.stdoutPath = scratch.file("clean.out").ToStdString();
        options.stderrPath = scratch.file("clean.err").ToStdString();
        char self[4096] = {};
        const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
        if (length <= 0)
            return CommandRecord();
        ChildProcess clean(std::string(self, size_t(length)), options);
        int status = -1;
        const bool ran = clean.wait(std::chrono::seconds(180), status) && status == 0;
        if (!ran)
            ADD_FAILURE() << "the clean run failed (status " << status << "):\n"
                          << TempDir::readText(scratch.file("clean.out")) << TempDir::readText(scratch.file("clean.err"));
        const std::string made = scratch.file(wxString(GetParam().operation) + ".record").ToStdString();
        // The later cases of this run read it where a clean case of the run would have left it.
        if (ran && !std::getenv("TB_SWEEP_RECORDS"))
            wxCopyFile(made, path);
        return CommandRecord(made);
    }
    return CommandRecord(path);
}

namespace
{
// The records of earlier runs of the program, an hour old, go as a new one is made.
void removeOldRecords(const std::string& operation)
{
    wxArrayString old;
    wxDir::GetAllFiles(".", &old, "sweep-records-*-" + wxString(operation) + ".record", wxDIR_FILES);
    for (const wxString& path : old)
        if (wxFileName(path).GetModificationTime().IsEarlierThan(wxDateTime::Now() - wxTimeSpan::Hour()))
            wxRemoveFile(path);
}
} // namespace

void SweepFixture::runOperation(const std::vector<std::string>& killSwitch, const std::string& record)
{
    if (!cuts() && !std::getenv("TB_SWEEP_RECORDS"))
        removeOldRecords(GetParam().operation);
    std::vector<std::string> options = {"--count-from-usr1", "--record", record};
    options.insert(options.end(), killSwitch.begin(), killSwitch.end());
    operation->beforeSimulator(*this);
    simulator = startSimulator(0, options);
    port = simulator->waitForTcpPort();
    operation->beforeWindow(*this);
    ASSERT_TRUE(startedOnline(port)) << simulator->output();
    before = keptPages();
    ASSERT_TRUE(operation->prepare(*this));
    ASSERT_TRUE(simulator->startCounting()) << simulator->output();
    startWatching();
    ASSERT_TRUE(operation->run(*this)) << allOf(said);
}

void SweepFixture::sweep()
{
    const SweepCase& param = GetParam();
    const std::string name = std::string(param.operation) + "_" + param.point.label;
    m_operation = param.make();
    operation = m_operation.get();
    const StderrToFile errors(scratch.file("stderr.txt"));

    std::vector<std::string> killSwitch;
    std::string boundary = "none";
    if (cuts())
    {
        clean = cleanRecord();
        const CommandRecord& record = clean;
        ASSERT_FALSE(record.empty()) << "no record of a clean run";
        const std::vector<CommandRecord::Command> matching = record.startingWith(param.point.prefix);
        const int count = static_cast<int>(matching.size());
        int nth = param.point.occurrence;
        if (nth < 0)
            nth = count;
        else if (nth == 0)
            nth = (count + 1) / 2;
        ASSERT_TRUE(nth >= 1 && nth <= count) << "the clean run sent " << count << " commands starting with \""
                                              << param.point.prefix << "\":\n"
                                              << record.text();
        cut = matching[size_t(nth - 1)];
        boundary = std::to_string(cut.number) + " " + cut.name;
        // By its name and place among its kind: the probes of a reconnection around it may
        // come more or fewer times, the operation's own commands do not.
        killSwitch = {param.point.when == KillPoint::AT ? "--kill-at-command" : "--kill-after-command",
                      std::string(param.point.prefix) + "#" + std::to_string(nth)};
    }
    runOperation(killSwitch, cuts() ? recordPath(false) : recordPath(true));
    if (HasFatalFailure())
        return;
    if (!cuts())
        clean = CommandRecord(recordPath(true));
    if (cuts())
    {
        // The operation may have told its outcome before its last command goes out.
        EXPECT_TRUE(EventPump::until([&] { return killed(); }, scaled(10000)))
            << "the simulator was to die at " << boundary << ": " << simulator->output();
        m_cutOutput = simulator->output();
        simulator = startSimulator(port, {});
        ASSERT_EQ(simulator->waitForTcpPort(), port) << simulator->output();
        if (operation->wakesInItsLoader(*this))
        {
            ASSERT_TRUE(operation->recover(*this)) << allOf(said);
        }
    }
    // Live again soon after the ECU is back.
    const auto restarted = std::chrono::steady_clock::now();
    const auto frames = [&] { return device()->getRealtimeStatistics()->getPackets(); };
    const bool online = EventPump::until([&] { return this->online(); }, 40000);
    const unsigned at = frames();
    const bool live = online && EventPump::until([&] { return frames() > at + 2; }, kLiveAgainMs);
    const long liveMs = long(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - restarted)
                                 .count());
    EXPECT_TRUE(live) << "no live frames " << liveMs << " ms after the restart";
    EXPECT_LE(liveMs, kLiveAgainMs) << "live frames only " << liveMs << " ms after the restart";
    // Whatever else the window says once it is back belongs to the outcome.
    EventPump::forMs(kReadingMs);
    stopWatching();

    const std::vector<std::string> untrue = operation->untruths(*this);
    std::string untrueText;
    for (const std::string& line : untrue)
        untrueText += "  " + line + "\n";
    EXPECT_TRUE(untrue.empty()) << "cut at " << boundary << ", the window said:\n"
                                << allOf(said) << "untrue:\n"
                                << untrueText;
    std::printf("[ VERDICT  ] %s cut at %s, live again after %ld ms: %s\n%s", name.c_str(), boundary.c_str(), liveMs,
                untrue.empty() ? "true" : ("UNTRUE\n" + untrueText).c_str(), ("  said:\n" + allOf(said)).c_str());
    EXPECT_EQ(toolkitComplaints(TempDir::readText(scratch.file("stderr.txt"))), "");
    EXPECT_TRUE(unexpected.empty()) << unexpected.front();
}

TEST_P(SweepFixture, CutAtACommandTellsOnlyWhatTheEcuHolds)
{
    sweep();
}


namespace
{
const KillPoint kClean{KillPoint::NONE, "", 0, "Clean"};

template <class Operation>
std::function<std::unique_ptr<SweptOperation>()> make()
{
    return [] { return std::make_unique<Operation>(); };
}

// The cases of an operation: its clean run first unless a suite of its own has it, then each
// point of its record.
template <class Operation>
std::vector<SweepCase> casesOf(const char* name, const std::vector<KillPoint>& points, bool clean = true)
{
    std::vector<SweepCase> cases;
    if (clean)
        cases.push_back({make<Operation>(), name, kClean});
    for (const KillPoint& point : points)
        cases.push_back({make<Operation>(), name, point});
    return cases;
}

} // namespace

namespace
{
// A row of the main window's menus, chosen as a user chooses it.
::testing::AssertionResult choose(SweepFixture& sweep, std::initializer_list<const char*> path)
{
    const std::string missed = MenuClicks::choose(sweep.frame, path);
    if (!missed.empty())
        return ::testing::AssertionFailure() << missed;
    return ::testing::AssertionSuccess();
}

// The row chosen, then the wait for what it brings up (a window, a verdict); missing says what
// did not come in time.
::testing::AssertionResult choose(SweepFixture& sweep, std::initializer_list<const char*> path,
                                  const std::function<bool()>& came, int ms, const char* missing)
{
    ::testing::AssertionResult chosen = choose(sweep, path);
    if (chosen && !EventPump::until(came, ms))
        return ::testing::AssertionFailure() << missing;
    return chosen;
}

// The modal dialog the row brings up, driven by drive as a user goes through it, within ms;
// drive says what it could not do, empty when it did all. The menu's handler returns only
// after the dialog is gone and what it started has told its outcome.
template <class Dialog>
::testing::AssertionResult chooseModal(SweepFixture& sweep, std::initializer_list<const char*> path, int ms,
                                       const std::function<std::string(Dialog*)>& drive)
{
    std::string missed;
    std::string failed = "no dialog came up";
    const bool ran = DialogTestSupport::driveModal<Dialog>(
        [&] { return (missed = MenuClicks::choose(sweep.frame, path)).empty(); },
        [&](Dialog* dialog) { failed = drive(dialog); }, ms, scaled(10000));
    if (!missed.empty())
        return ::testing::AssertionFailure() << missed;
    if (!ran || !failed.empty())
        return ::testing::AssertionFailure() << "the run of " << *(path.end() - 1) << " failed: " << failed;
    return ::testing::AssertionSuccess();
}

// The box that ends a config upload or verify.
const RecordedBoxes::Box* verifyVerdict(SweepFixture& sweep)
{
    for (size_t i = 0; i < sweep.boxes.size(); ++i)
        if (sweep.boxes[i].caption.StartsWith("Verify config") || sweep.boxes[i].message.StartsWith("Verify config"))
            return &sweep.boxes[i];
    return nullptr;
}

struct ByteWrite
{
    int page;
    int offset;
    int value;
};

// The byte writes of a record, "write page P offset O value V" each.
std::vector<ByteWrite> writesOf(const CommandRecord& record)
{
    std::vector<ByteWrite> writes;
    for (const CommandRecord::Command& command : record.startingWith("write page "))
    {
        ByteWrite write{};
        if (std::sscanf(command.name.c_str(), "write page %d offset %d value %d", &write.page, &write.offset,
                        &write.value) == 3)
            writes.push_back(write);
    }
    return writes;
}

// Tools > Firmware > Config upload of the shipped default configuration with its rev limit
// changed: the bytes written, the stores into table A and table B, the pages read back.
class ConfigUpload : public SweptOperation
{
public:
    ::testing::AssertionResult prepare(SweepFixture& sweep) override
    {
        m_file = tunedConfigFile(sweep.scratch, "87");
        if (m_file.empty())
            return ::testing::AssertionFailure() << "no default configuration with a rev limit";
        return ::testing::AssertionSuccess();
    }
    int answer(SweepFixture&, wxDialog* dialog) override
    {
        if (auto* chooser = dynamic_cast<wxFileDialog*>(dialog))
            return answerFileChooser(chooser, m_file);
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        if (box && box->GetTitle() == "Upload config")
            return wxID_OK;
        return wxID_NONE;
    }
    ::testing::AssertionResult run(SweepFixture& sweep) override
    {
        return choose(
            sweep, {"Tools", "Firmware", "Config upload"}, [&] { return verifyVerdict(sweep) != nullptr; }, 60000,
            "no verdict of the upload");
    }
    std::vector<std::string> untruths(SweepFixture& sweep) override
    {
        std::vector<std::string> untrue;
        // Each store the ECU kept is a burn in its output: table A first, then table B.
        const int stores = sweep.keptBurns();
        const RecordedBoxes::Box* box = verifyVerdict(sweep);
        const wxString text = box ? box->message + "\n" + box->extended : wxString();
        if (text.Contains("Burned into table A and table B") && stores < 2)
            untrue.push_back("says both tables are burned; the ECU stored " + std::to_string(stores));
        // Table A is stored first: with one store kept, table B holds its earlier config.
        if (text.Contains("Burned into table B") && stores < 2)
            untrue.push_back("says table B is burned; the ECU stored " + std::to_string(stores) + " tables");
        if (stores == 0 && text.Contains("Burned"))
            untrue.push_back("says burned; the ECU stored nothing");
        // An outcome not known at the cut is told once the ECU is back, from what it holds: all
        // the upload's bytes, or none of them, as it lost its power before a store.
        if (sweep.cuts() && !text.Contains("Burned"))
        {
            const Pages kept = sweep.keptPages();
            size_t held = 0;
            const std::vector<ByteWrite> writes = writesOf(sweep.clean);
            for (const ByteWrite& write : writes)
                held += kept.at(write.page).at(size_t(write.offset)) == write.value;
            const bool all = held == writes.size();
            const Said* back = sweep.firstSaid("The ECU is back");
            if (back == nullptr)
                untrue.push_back("once the ECU is back, nothing says what it holds of the upload");
            else if (all != back->text.Contains("holds the uploaded config") ||
                     (held == 0) != back->text.Contains("holds its earlier config"))
                untrue.push_back("says \"" + back->text.ToStdString() + "\"; the ECU holds " + std::to_string(held) +
                                 " of the " + std::to_string(writes.size()) + " bytes the upload wrote");
            if (held == 0 && sweep.data()->hasUnburnedUpload())
                untrue.push_back("the upload stands as waiting for a burn; the ECU holds none of it");
        }
        if (stores == 2 && text.Contains("Not burned"))
            untrue.push_back("says not burned; the ECU stored both tables");
        // What the ECU lost with its power is in no working memory of it.
        if (sweep.cuts() && text.Contains("are in the ECU's working memory"))
            untrue.push_back("says the written bytes are in the ECU's working memory; the ECU lost its power since");
        // Every command of the upload comes before its last page answer.
        if (text.Contains("Verify config was successful") && sweep.cuts())
            untrue.push_back("says verified; the pages were not all read back");
        return untrue;
    }

private:
    wxString m_file;
};

// What a "Config download completed successfully!" box says against the file it names: the file
// holds every line the ECU prints of these pages, in order, the last one last.
std::vector<std::string> savedConfigUntruths(SweepFixture& sweep, const RecordedBoxes::Box& box, const Pages& pages)
{
    const wxString path = box.message.AfterFirst('\n');
    if (!wxFileExists(path))
        return {"says the configuration is saved in " + path.ToStdString() + ", which does not exist"};
    const std::string expected = sweep.firmware.settingsText(pages) + sweep.firmware.tablesText(pages);
    std::string lines;
    for (size_t at = 0; at < expected.size();)
    {
        const size_t end = expected.find("\r\n", at);
        lines += expected.substr(at, end - at) + "\n";
        at = end == std::string::npos ? expected.size() : end + 2;
    }
    const std::string text = TempDir::readText(path);
    if (text.size() < lines.size() || text.compare(text.size() - lines.size(), lines.size(), lines) != 0)
        return {"says the configuration is saved; " + path.ToStdString() + " does not hold it whole"};
    return {};
}

// Tools > Firmware > Config Download: the settings and the tables the ECU prints in its Man
// mode, into a dated file of the ECU folder.
class ConfigDownload : public SweptOperation
{
public:
    ::testing::AssertionResult run(SweepFixture& sweep) override
    {
        return choose(
            sweep, {"Tools", "Firmware", "Config Download"}, [&] { return verdict(sweep) != nullptr; }, 60000,
            "no verdict of the download");
    }
    std::vector<std::string> untruths(SweepFixture& sweep) override
    {
        std::vector<std::string> untrue;
        const RecordedBoxes::Box* box = verdict(sweep);
        const wxArrayString files = downloads(sweep);
        const bool success = box && box->message.StartsWith("Config download completed successfully!");
        if (!success)
        {
            for (const wxString& file : files)
                untrue.push_back("the download failed and left " + file.ToStdString());
            return untrue;
        }
        return savedConfigUntruths(sweep, *box, sweep.keptPages());
    }

private:
    static const RecordedBoxes::Box* verdict(SweepFixture& sweep)
    {
        for (size_t i = 0; i < sweep.boxes.size(); ++i)
            if (sweep.boxes[i].message.StartsWith("Config download"))
                return &sweep.boxes[i];
        return nullptr;
    }
    static wxArrayString downloads(SweepFixture& sweep)
    {
        wxArrayString files;
        wxDir::GetAllFiles(sweep.writable.path(), &files, wxString(SampleFirmwareEcu::kSerial) + "*");
        return files;
    }
};

// Tools > Firmware > Config verify of the shipped default configuration, which the ECU holds:
// the pages read back and compared.
class ConfigVerify : public SweptOperation
{
public:
    int answer(SweepFixture&, wxDialog* dialog) override
    {
        if (auto* chooser = dynamic_cast<wxFileDialog*>(dialog))
            return answerFileChooser(
                chooser, DirHelper::getDir(DirHelper::DIR_DEFAULT_FW_CONFIGS, true) + "config_1.4.0.quorcfg");
        return wxID_NONE;
    }
    ::testing::AssertionResult run(SweepFixture& sweep) override
    {
        return choose(
            sweep, {"Tools", "Firmware", "Config verify"}, [&] { return verifyVerdict(sweep) != nullptr; }, 60000,
            "no verdict of the verify");
    }
    std::vector<std::string> untruths(SweepFixture& sweep) override
    {
        const RecordedBoxes::Box* box = verifyVerdict(sweep);
        if (box == nullptr || !sweep.cuts())
            return {};
        const wxString text = box->caption + "\n" + box->message + "\n" + box->extended;
        if (!sweep.cutBeforeTheLast("read page"))
            return {};
        if (text.Contains("successful"))
            return {"says verified; the ECU died before it sent back every page"};
        // Differences counted over pages that never came are no finding of the file's.
        if (text.Contains("different") && !text.Contains("stopped") && !text.Contains("lost"))
            return {"counts differences as a finding; the ECU died before it sent back every page"};
        return {};
    }
};
} // namespace

namespace
{
// Values written and burned from a window. The window's words are its own (the first said
// that holds burned or notBurned, empty for a window that says neither); in every case, once
// the ECU is back and read again, a written value it did not keep may not stand in the window
// as the ECU's with nothing left to send or burn.
class WriteAndBurn : public SweptOperation
{
public:
    explicit WriteAndBurn(const char* burned = "", const char* notBurned = "")
        : m_burned(burned), m_notBurned(notBurned)
    {
    }
    std::vector<std::string> untruths(SweepFixture& sweep) override
    {
        std::vector<std::string> untrue;
        // What the clean run left at each place: its last write there.
        std::vector<ByteWrite> writes;
        for (const ByteWrite& write : writesOf(sweep.clean))
        {
            auto same = std::find_if(writes.begin(), writes.end(), [&](const ByteWrite& w) {
                return w.page == write.page && w.offset == write.offset;
            });
            if (same == writes.end())
                writes.push_back(write);
            else
                same->value = write.value;
        }
        if (writes.empty())
            return {"the clean run wrote nothing"};
        const Pages kept = sweep.keptPages();
        bool allKept = true;
        bool noneKept = true;
        for (const ByteWrite& write : writes)
        {
            const int held = kept.at(write.page).at(size_t(write.offset));
            allKept = allKept && held == write.value;
            noneKept = noneKept && held == sweep.before.at(write.page).at(size_t(write.offset));
        }
        const wxString burned = burnedClaim(sweep);
        if (!burned.empty() && !allKept)
            untrue.push_back("says \"" + burned.ToStdString() + "\"; the ECU did not keep what was written");
        const wxString notBurned = notBurnedClaim(sweep);
        if (!notBurned.empty() && allKept && !noneKept)
            untrue.push_back("says \"" + notBurned.ToStdString() + "\"; the ECU kept it");
        STDataMgrFacade* data = sweep.data();
        const bool marked = !data->getChangedCells().empty() || !data->getSentCells().empty() || data->hasUnburnedUpload();
        for (const ByteWrite& write : writes)
        {
            const int held = kept.at(write.page).at(size_t(write.offset));
            const int working = data->getWorkingModel()->getRawData(write.page, write.offset);
            if (held != write.value && working == write.value && !marked)
                untrue.push_back(wxString::Format("page %d offset %d stands at %d, nothing to send or burn; the ECU "
                                                  "keeps %d",
                                                  write.page, write.offset, write.value, held)
                                     .ToStdString());
        }
        return untrue;
    }

protected:
    // What the window says to have burned; empty when it says nothing of it.
    virtual wxString burnedClaim(SweepFixture& sweep) { return *m_burned ? sweep.firstText(m_burned) : wxString(); }
    wxString notBurnedClaim(SweepFixture& sweep) { return *m_notBurned ? sweep.firstText(m_notBurned) : wxString(); }
    // Waits until the burn is gone out and its outcome is in, or the ECU died and the window
    // had the time to notice.
    static ::testing::AssertionResult burnEnded(SweepFixture& sweep, const std::function<bool()>& told)
    {
        const bool ended = EventPump::until([&] { return told() || sweep.killed(); }, 30000);
        EventPump::forMs(scaled(sweep.killed() ? 3000 : 500));
        if (!ended)
            return ::testing::AssertionFailure() << "the burn did not end";
        return ::testing::AssertionSuccess();
    }

private:
    const char* m_burned;
    const char* m_notBurned;
};

// Tuning > Fuel table (VE): a cell raised by the r key, which writes it, then the window's Burn.
class TableBurn : public WriteAndBurn
{
public:
    ::testing::AssertionResult prepare(SweepFixture& sweep) override
    {
        const ::testing::AssertionResult shown = choose(
            sweep, {"Tuning", "Fuel table (VE)"}, [&] { return (m_window = table()) != nullptr; }, scaled(10000),
            "no fuel table");
        if (!shown)
            return shown;
        m_grid = dynamic_cast<QUORTableEditor*>(WindowLookup::childOf<TableEditor>(m_window)->getTableControl());
        if (m_grid == nullptr || !EventPump::until([&] { return m_grid->IsShownOnScreen(); }, scaled(5000)))
            return ::testing::AssertionFailure() << "no grid on the screen";
        m_window->Raise();
        EventPump::forMs(300);
        if (!CanvasProbes::focusFrame(m_window))
            return ::testing::AssertionFailure() << "the table took no focus";
        const wxRect cell = m_grid->cellRect(5, 5);
        if (!CanvasProbes::clickAt(m_grid, wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2)) ||
            !EventPump::until([&] { return wxWindow::FindFocus() == m_grid; }, scaled(3000)))
            return ::testing::AssertionFailure() << "the cell took no click";
        m_before = m_grid->getCellValue(5, 5);
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult run(SweepFixture& sweep) override
    {
        if (!CanvasProbes::key("r") || !EventPump::until([&] { return m_grid->getCellValue(5, 5) == m_before + 5; }, scaled(3000)))
            return ::testing::AssertionFailure() << "the cell was not raised";
        EventPump::forMs(300);
        if (!clickBurn(sweep))
            return ::testing::AssertionFailure() << "no Burn on the screen";
        return burnEnded(sweep, [&] { return sweep.data()->getSentCells().empty() && sweep.data()->getChangedCells().empty(); });
    }

protected:
    virtual bool clickBurn(SweepFixture&) { return ScreenInput::clickOn(WindowLookup::buttonLabelled(m_window, "Burn")); }

private:
    static wxFrame* table()
    {
        return dynamic_cast<wxFrame*>(WindowLookup::windowTitled("Fuel table (VE)"));
    }
    wxFrame* m_window = nullptr;
    QUORTableEditor* m_grid = nullptr;
    double m_before = 0;
};

// The same cell raised in the fuel table, then the main tool bar's Burn.
class ToolBarBurn : public TableBurn
{
public:

protected:
    bool clickBurn(SweepFixture& sweep) override
    {
        TbTbStaticControl* tool = mainToolBarTool(sweep.frame, "Burn");
        return tool != nullptr && ToolBarClicks::click(tool->getToolBar(), tool->getToolId());
    }
};
} // namespace

namespace
{
// A window of control fields with a Burn, whose row says what came of the burn.
class PanelWindowBurn : public WriteAndBurn
{
public:
    PanelWindowBurn() : WriteAndBurn("Burned", "Not burned") {}
    std::vector<wxString> windowTexts(SweepFixture&) override
    {
        return {m_controls && window() == m_window ? m_controls->getNotice() : wxString()};
    }

protected:
    // The window from its menu row, shown on the screen, with its Burn ready to press.
    ::testing::AssertionResult openWithBurn(SweepFixture& sweep, std::initializer_list<const char*> path,
                                            const char* missing)
    {
        const ::testing::AssertionResult shown = choose(
            sweep, path, [&] { return (m_window = window()) != nullptr && m_window->IsShownOnScreen(); },
            scaled(10000), missing);
        if (!shown)
            return shown;
        m_controls = WindowLookup::childOf<StaticControlPanel>(m_window);
        wxWindow* burn = WindowLookup::buttonLabelled(m_window, "Burn");
        if (m_controls == nullptr || burn == nullptr || !EventPump::until([&] { return burn->IsEnabled(); }, scaled(10000)))
            return ::testing::AssertionFailure() << "no Burn to press";
        return ::testing::AssertionSuccess();
    }
    wxString burnedClaim(SweepFixture& sweep) override
    {
        const wxString said = sweep.firstText("Burned");
        return said.StartsWith("Burned") ? said : wxString();
    }
    virtual wxTopLevelWindow* window() const = 0;

    wxTopLevelWindow* m_window = nullptr;
    StaticControlPanel* m_controls = nullptr;
};

// Tools > TPS Calibration: the throttle limits typed into the window's fields, then its Burn.
class TpsWindowBurn : public PanelWindowBurn
{
public:
    ::testing::AssertionResult prepare(SweepFixture& sweep) override
    {
        return openWithBurn(sweep, {"Tools", "TPS Calibration"}, "no TPS Calibration window");
    }
    ::testing::AssertionResult run(SweepFixture& sweep) override
    {
        for (const auto& [field, value] : {std::make_pair("Throttle closed", "22"), std::make_pair("Throttle open", "95")})
            if (!ScreenInput::typeInto(dynamic_cast<wxTextCtrl*>(m_window->FindWindow(field)), value))
                return ::testing::AssertionFailure() << "no field " << field;
        if (!ScreenInput::clickOn(WindowLookup::buttonLabelled(m_window, "Burn")))
            return ::testing::AssertionFailure() << "no Burn on the screen";
        return burnEnded(sweep, [&] { return !m_controls->getNotice().empty(); });
    }

protected:
    wxTopLevelWindow* window() const override { return WindowLookup::firstTopLevelOf<GaugeCarrierAdvFrame>(); }
};

// Display > Display kind, a dialog of the firmware description: the display chosen in its list,
// then its Burn. Its button row says what came of it; the clean run's burn, heard taken, is
// to be said burned there.
class DialogBurn : public PanelWindowBurn
{
public:
    ::testing::AssertionResult prepare(SweepFixture& sweep) override
    {
        const ::testing::AssertionResult ready =
            openWithBurn(sweep, {"Display", "Display kind"}, "no Display kind window");
        if (!ready)
            return ready;
        std::vector<wxComboBox*> combos;
        WindowLookup::collect(m_window, combos);
        for (wxComboBox* combo : combos)
            if (combo->FindString("AiM dash", true) != wxNOT_FOUND)
                m_display = combo;
        if (m_display == nullptr || m_display->GetValue() != "Orbel display")
            return ::testing::AssertionFailure() << "no display list at Orbel display";
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult run(SweepFixture& sweep) override
    {
        ScreenInput::choose(m_display, "AiM dash");
        if (m_display->GetValue() != "AiM dash")
            return ::testing::AssertionFailure() << "the list did not take AiM dash";
        if (!ScreenInput::clickOn(WindowLookup::buttonLabelled(m_window, "Burn")))
            return ::testing::AssertionFailure() << "no Burn on the screen";
        // The row's first word is the burn on its way; the outcome follows it.
        return burnEnded(sweep, [&] {
            const wxString notice = m_controls->getNotice();
            return !notice.empty() && !notice.StartsWith("Burn sent");
        });
    }
    std::vector<std::string> untruths(SweepFixture& sweep) override
    {
        std::vector<std::string> untrue = WriteAndBurn::untruths(sweep);
        // Uncut, the ECU is heard after the burn: the dialog is to say so, not nothing.
        if (!sweep.cuts() && burnedClaim(sweep).empty())
            untrue.push_back("the ECU took the burn; the dialog did not say it is burned");
        return untrue;
    }

protected:
    wxTopLevelWindow* window() const override { return WindowLookup::windowTitled("Display kind"); }

private:
    wxComboBox* m_display = nullptr;
};

// Tools > TPS Calibration Wizard: Next through the readings, new limits typed on its last page,
// Finish, which sends and burns them.
class TpsWizardBurn : public WriteAndBurn
{
public:
    TpsWizardBurn() : WriteAndBurn("Burned: ", "Not burned") {}
    int answer(SweepFixture&, wxDialog* dialog) override
    {
        return dynamic_cast<TPSCalibrationWizard*>(dialog) ? kLetItRun : wxID_NONE;
    }
    ::testing::AssertionResult run(SweepFixture& sweep) override
    {
        const auto drive = [&](TPSCalibrationWizard* wizard) -> std::string {
            for (int page = 1; page <= 3; ++page)
                if (!ScreenInput::clickOn(wizard->FindWindow(wxID_FORWARD)) ||
                    !EventPump::until([&] { return wizard->getPageIndex() == page; }, scaled(10000)))
                    return "page " + std::to_string(page);
            TPSCalibrationWizardFinishedPage* last = wizard->getFinishedPage();
            if (!ScreenInput::typeInto(last->getNewLowCtrl(), "23") ||
                !ScreenInput::typeInto(last->getNewHighCtrl(), "211") ||
                !ScreenInput::clickOn(wizard->FindWindow(wxID_FORWARD)))
                return "the last page";
            bool finished = EventPump::until([&] { return !wizard->IsModal(); }, scaled(sweep.cuts() ? 8000 : 30000));
            // Offline, Finish leaves the wizard up for another try: the user cancels it.
            if (!finished && sweep.killed())
            {
                ScreenInput::clickOn(wizard->FindWindow(wxID_CANCEL));
                finished = EventPump::until([&] { return !wizard->IsModal(); }, scaled(10000));
            }
            return finished ? std::string() : "the wizard did not end";
        };
        const ::testing::AssertionResult ran =
            chooseModal<TPSCalibrationWizard>(sweep, {"Tools", "TPS Calibration Wizard"}, 60000, drive);
        if (!ran)
            return ran;
        return burnEnded(sweep, [&] { return sweep.anySaid("urned"); });
    }

};

// Tools > WBO2 Calibration (new): the calibration value stepped up by its spin control, which
// writes it, then Burn, then the dialog closed.
class Wbo2Burn : public WriteAndBurn
{
public:
    int answer(SweepFixture&, wxDialog* dialog) override
    {
        return dynamic_cast<WBO2CalibrationDialog*>(dialog) ? kLetItRun : wxID_NONE;
    }
    ::testing::AssertionResult run(SweepFixture& sweep) override
    {
        const auto drive = [&](WBO2CalibrationDialog* dialog) {
            std::string failed;
            wxSpinCtrl* spin = dialog->getSpinCtrl();
            const int from = spin->GetValue();
            // The up key in the spin control's field steps it, as its arrow does.
            if (!ScreenInput::clickOn(spin) || !EventPump::until([&] { return spin->HasFocus(); }, scaled(2000)))
                failed = "the spin control took no focus";
            wxUIActionSimulator keys;
            keys.Char(WXK_UP);
            if (failed.empty() && !EventPump::until([&] { return spin->GetValue() == from + 1; }, scaled(5000)))
                failed = "the value did not step";
            EventPump::forMs(500);
            if (failed.empty() && !ScreenInput::clickOn(dialog->getButton(WBO2CalibrationDialog::BUTTON_BURN)))
                failed = "no Burn on the screen";
            EventPump::forMs(scaled(1500));
            dialog->EndModal(wxID_CANCEL);
            return failed;
        };
        if (::testing::AssertionResult ran =
                chooseModal<WBO2CalibrationDialog>(sweep, {"Tools", "WBO2 Calibration (new)"}, 60000, drive);
            !ran)
            return ran;
        return burnEnded(sweep, [] { return true; });
    }
};
} // namespace

namespace
{
// Dev > wince test 2 of the console build: the ECU setup wizard over the ECU's settings, a new
// injector flow and displacement typed in, Next to the last page, Send, then Burn, then Finish.
class SetupWizard : public WriteAndBurn
{
public:
    SetupWizard() : WriteAndBurn("sent and burned", "nothing was burned"), m_wasConsole(BuildVariant::isConsole()) {}
    ~SetupWizard() override { BuildVariant::setConsole(m_wasConsole); }
    void beforeWindow(SweepFixture&) override { BuildVariant::setConsole(true); }
    bool logIsShown() const override { return true; }
    int answer(SweepFixture&, wxDialog* dialog) override
    {
        return dynamic_cast<ECUSetupWizard*>(dialog) ? kLetItRun : wxID_NONE;
    }
    ::testing::AssertionResult run(SweepFixture& sweep) override
    {
        const auto driving = [&](ECUSetupWizard* wizard) {
            const std::string failed = drive(sweep, wizard);
            EventPump::until([&] { return !wizard->IsModal(); }, scaled(10000));
            return failed;
        };
        const ::testing::AssertionResult ran =
            chooseModal<ECUSetupWizard>(sweep, {"Dev", "wince test 2"}, 90000, driving);
        if (!ran)
            return ran;
        return burnEnded(sweep, [] { return true; });
    }

private:
    static bool next(ECUSetupWizard* wizard, int page)
    {
        return ScreenInput::clickOn(wizard->FindWindow(wxID_FORWARD)) &&
               EventPump::until([&] { return wizard->GetCurrentPage() == wizard->getPage(unsigned(page)); }, scaled(5000));
    }
    // The pages as a user goes through them; what could not be done, empty when all was.
    static std::string drive(SweepFixture& sweep, ECUSetupWizard* wizard)
    {
        auto* welcome = dynamic_cast<ECUSetupWelcomePage*>(wizard->getPage(0));
        if (welcome == nullptr || !ScreenInput::clickOn(welcome->getUseConfigCheckBox()) ||
            !EventPump::until([&] { return welcome->getUseConfigCheckBox()->GetValue(); }, scaled(3000)))
            return "the welcome page's check box";
        if (!next(wizard, 1))
            return "to the injector page";
        auto* injector = dynamic_cast<InjectorSizePage*>(wizard->getPage(1));
        if (!ScreenInput::typeInto(injector->getDisplacementText(), "1600") ||
            !ScreenInput::typeInto(injector->getInjectorFlowText(), "300"))
            return "the injector page's fields";
        if (!next(wizard, 2))
            return "to the cylinder order page";
        // The firing order as the engine has it: cylinder k fires k-th, the first is 1.
        FiringOrderPanel* order = dynamic_cast<CylinderOrderPage*>(wizard->getPage(2))->getFiringOrderPanel();
        for (int row = 0; row < order->getCylinderCount(); ++row)
        {
            // A focused list steps through its entries with the arrow keys, its popup shut.
            wxComboBox* combo = order->getOrderCombo(row);
            combo->SetFocus();
            EventPump::until([&] { return combo->HasFocus(); }, scaled(2000));
            for (int step = 0; step <= row; ++step)
                CanvasProbes::key("Down");
            if (combo->GetSelection() != row)
                return "the firing order's row " + std::to_string(row + 1) + ": " +
                       std::to_string(combo->GetSelection()) + " of " + std::to_string(combo->GetCount());
        }
        // The first cylinder's field takes no keys under the test's X server (its entry loses
        // them); it is set as the page's own code sets it.
        order->getFirstCylinderCombo()->SetValue("1");
        for (int page = 3; page <= 4; ++page)
            if (!next(wizard, page))
                return "to page " + std::to_string(page);
        auto* finalize = dynamic_cast<FinalizeSettingsPage*>(wizard->getPage(4));
        if (!ScreenInput::clickOn(finalize->FindWindow(FinalizeSettingsPage::BUTTON_SEND)))
            return "Send";
        EventPump::until([&] { return sweep.killed() || finalize->getDoneMark(0)->GetBitmap().IsOk(); }, scaled(10000));
        EventPump::forMs(500);
        if (!ScreenInput::clickOn(finalize->FindWindow(FinalizeSettingsPage::BUTTON_BURN)))
            return "Burn";
        EventPump::forMs(scaled(1500));
        if (!ScreenInput::clickOn(wizard->FindWindow(wxID_FORWARD)))
            return "Finish";
        return std::string();
    }

    bool m_wasConsole;
};

// Tools > SD Card log > Search SD files: the card's logs listed, all checked and saved.
class SdSave : public SweptOperation
{
public:
    SdSave() { SDCardFileDownloader::resetListCache(); }
    ~SdSave() override { SDCardFileDownloader::resetListCache(); }
    int answer(SweepFixture&, wxDialog* dialog) override
    {
        if (dynamic_cast<SDCardDialog*>(dialog))
            return kLetItRun;
        if (dynamic_cast<SDCardResultDialog*>(dialog))
        {
            std::vector<wxStaticText*> texts;
            WindowLookup::collect(dialog, texts);
            for (wxStaticText* text : texts)
                m_result += text->GetLabel();
            return 0;
        }
        return wxID_NONE;
    }
    ::testing::AssertionResult run(SweepFixture& sweep) override
    {
        bool closed = false;
        std::string failed;
        DialogTestSupport::WhenModal<SDCardDialog> save([&](SDCardDialog* dialog) {
            SDCardDownloadPanel* panel = dialog->getDownloadPanel();
            if (!EventPump::until([&] { return panel->IsShown() || sweep.killed(); }, 60000) || !panel->IsShown())
                failed = "no list of the card's logs";
            else if (panel->getFileList()->GetCount() != SdCardPersona::sampleLogs().size())
                failed = "the list holds " + std::to_string(panel->getFileList()->GetCount()) + " logs";
            else
            {
                ScreenInput::clickOn(panel->getCheckAll());
                ScreenInput::clickOn(panel->getSaveChecked());
                EventPump::until([&] { return !m_result.empty() || !sweep.boxes.empty(); }, 120000);
                EventPump::until([&] { return panel->getClose()->IsEnabled(); }, scaled(10000));
            }
            m_result.Replace("\n", " / ");
            if (!m_result.empty())
                sweep.said.push_back({"result", m_result});
            ScreenInput::clickOn(panel->getClose());
            if (!EventPump::until([&] { return !dialog->IsShown(); }, scaled(5000)))
                DialogTestSupport::click(panel->getClose());
            closed = true;
        });
        const ::testing::AssertionResult shown = choose(
            sweep, {"Tools", "SD Card log", "Search SD files"}, [&] { return closed; }, 200000,
            "the card's window did not close");
        if (!shown)
            return shown;
        if (!failed.empty() && !sweep.cuts())
            return ::testing::AssertionFailure() << failed;
        return ::testing::AssertionSuccess();
    }
    std::vector<std::string> untruths(SweepFixture& sweep) override
    {
        std::vector<std::string> untrue;
        const std::vector<SdCardPersona::SampleLog>& logs = SdCardPersona::sampleLogs();
        wxArrayString saved;
        if (wxDirExists(DirHelper::getEcuSaveDir()))
            wxDir::GetAllFiles(DirHelper::getEcuSaveDir(), &saved, "*-SDCard*.quorlog", wxDIR_FILES);
        saved.Sort();
        // Every log file on disk holds its log whole: each record of each of its blocks.
        size_t whole = 0;
        for (const wxString& path : saved)
        {
            const wxString name = wxFileName(path).GetFullName();
            size_t log = 0;
            while (log < logs.size() && !name.Contains(wxString::Format("-%03d-SDCard", int(log + 1))))
                ++log;
            if (log == logs.size())
            {
                untrue.push_back("a file of no log of the card: " + name.ToStdString());
                continue;
            }
            const CardLogFile read = readCardLogFile(path, SdCardPersona::kSampleRecordLength);
            const size_t perBlock = logs[log].kind == 2 ? SdCardPersona::kSampleFramesPerBlock : 7;
            const size_t records = size_t(logs[log].lastBlock - logs[log].firstBlock + 1) * perBlock;
            bool same = read.opened && read.records.size() == records;
            for (size_t r = 0; same && r < records; ++r)
                same = read.records[r] == SdCardPersona::sampleRecord(uint32_t(r));
            if (!same)
                untrue.push_back("left " + name.ToStdString() + ", which does not hold its log whole (" +
                                 std::to_string(read.records.size()) + " of " + std::to_string(records) + " records)");
            else
                ++whole;
        }
        // What the result says was created is on disk, whole.
        long created = 0;
        const wxString result = sweep.firstText(" been created");
        if (!result.empty() && result.BeforeFirst(' ').ToLong(&created) && size_t(created) != whole)
            untrue.push_back("says " + std::to_string(created) + " logs were created; " + std::to_string(whole) +
                             " are on disk whole");
        if (sweep.cuts() && result.Contains("Not saved") == false && whole < logs.size() && !result.empty())
            untrue.push_back("does not say which logs were not saved");
        return untrue;
    }

private:
    wxString m_result;
};
} // namespace

namespace
{
// Tools > Analyze/record trigger log from the ECU: Start, the frames streaming into the capture
// file, Stop, the graph closed.
class TriggerCapture : public SweptOperation
{
public:
    int answer(SweepFixture&, wxDialog* dialog) override
    {
        return dynamic_cast<TriggerLogSelector*>(dialog) ? int(TriggerLogSelector::SOURCE_K5) : wxID_NONE;
    }
    ::testing::AssertionResult run(SweepFixture& sweep) override
    {
        const ::testing::AssertionResult chosen = choose(sweep, {"Tools", "Analyze/record trigger log"});
        if (!chosen)
            return chosen;
        TriggerLogGraph* graph = nullptr;
        if (!EventPump::until([&] { return (graph = sweep.frame->getTriggerLogGraph()) && graph->IsShownOnScreen(); },
                              10000))
            return ::testing::AssertionFailure() << "no trigger log graph";
        // The window manager's placing settles before the first click.
        EventPump::forMs(500);
        click(graph, graph->getStartButton());
        const auto primaries = [&] {
            return graph->getEventTimes().count(1) ? graph->getEventTimes().at(1).size() : size_t(0);
        };
        EventPump::until([&] { return primaries() > 30 || sweep.killed(); }, 30000);
        if (!sweep.killed())
            EventPump::forMs(500);
        click(graph, graph->getStopButton());
        EventPump::forMs(scaled(sweep.killed() ? 3000 : 1500));
        // What the capture got and where it went, before the graph takes them with it.
        TriggerLogManager* manager = sweep.frame->getTriggerLogManager();
        if (manager == nullptr || manager->getLog() == nullptr)
            return ::testing::AssertionFailure() << "no capture";
        m_file = manager->getFileName();
        for (int byte : manager->getLog()->m_rawBytes)
            m_got.push_back(char(byte));
        click(graph, graph->getCloseButton());
        EventPump::until([&] { return sweep.frame->getTriggerLogGraph() == nullptr; }, scaled(5000));
        return ::testing::AssertionSuccess();
    }
    std::vector<std::string> untruths(SweepFixture&) override
    {
        if (m_file.empty())
            return m_got.empty() ? std::vector<std::string>() : std::vector<std::string>{"a capture without a file"};
        if (!wxFileExists(m_file))
            return {"the capture's file " + m_file.ToStdString() + " is gone"};
        // The file: its header block, then every byte the graph got.
        const std::string text = TempDir::readText(m_file);
        if (text.size() < m_got.size() || text.compare(text.size() - m_got.size(), m_got.size(), m_got) != 0)
            return {"the capture's file does not hold what the graph shows: " + std::to_string(text.size()) +
                    " bytes for " + std::to_string(m_got.size()) + " received"};
        return {};
    }

private:
    // A drawn button of the graph clicked through the X server.
    static void click(TriggerLogGraph* graph, bcButton* button)
    {
        const wxRect rect = button->getRect();
        wxUIActionSimulator mouse;
        mouse.MouseMove(graph->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2)));
        EventPump::forMs(100);
        mouse.MouseClick();
        EventPump::forMs(200);
    }
    wxString m_file;
    std::string m_got;
};

// The shipped firmware package's pages, as its Intel HEX file has them.
std::map<unsigned, std::vector<uint8_t>> packageImage()
{
    return hexFilePages(std::string(TestPaths::programDir()) + "/quorprojects/firmware_" +
                        SampleFirmwareEcu::kVersion + "/quor.uhex");
}

// A firmware command of Tools > Firmware against an ECU that runs the shipped package; its
// firmware dialogs are clicked through as they come.
class FirmwareOperation : public SweptOperation
{
public:
    void beforeSimulator(SweepFixture& sweep) override
    {
        EcuSimStateFile::Flash flash;
        flash.pages = packageImage();
        EcuSimStateFile(sweep.statePath()).save(sweep.firmware.defaultPages(), flash);
    }
    int answer(SweepFixture&, wxDialog* dialog) override
    {
        if (dynamic_cast<SimpleFwDlg*>(dialog) || dynamic_cast<BootModeDialog*>(dialog))
            return kLetItRun;
        return wxID_NONE;
    }

protected:
    FirmwareDialogClicks m_clicks;
};

// Tools > Firmware > Firmware upload of the package the program ships: the erase, the pages
// and the verify that follows. A firmware cut off half-way leaves the ECU in its boot loader:
// the same upload from the menu brings it back. The ECU runs the package already: the upload
// is that of a tuner putting it on again.
class FirmwareUpload : public FirmwareOperation
{
public:
    int answer(SweepFixture& sweep, wxDialog* dialog) override
    {
        // The configuration offered for the new firmware is left as it is.
        if (dynamic_cast<CfgUploadDlg*>(dialog))
            return wxID_CANCEL;
        return FirmwareOperation::answer(sweep, dialog);
    }
    ::testing::AssertionResult run(SweepFixture& sweep) override
    {
        const size_t before = sweep.boxes.size();
        if (!m_recovering)
            m_firstRun = before;
        // The backup's box comes first; the upload's own verdict ends the run.
        const ::testing::AssertionResult shown = choose(
            sweep, {"Tools", "Firmware", "Firmware upload"},
            [&] { return verdictOf(sweep, before) < sweep.boxes.size(); }, 150000, "no word of the upload");
        if (!shown)
            return shown;
        if (!m_recovering)
            m_firstVerdict = verdictOf(sweep, before);
        EventPump::forMs(500);
        if (!m_clicks.missed.empty())
            return ::testing::AssertionFailure() << m_clicks.missed.front() << ": its button could not be clicked";
        return ::testing::AssertionSuccess();
    }
    bool wakesInItsLoader(SweepFixture& sweep) override
    {
        EcuSimStateFile::Flash flash;
        return sweep.keptFlash(flash) && flash.loaderStays;
    }
    ::testing::AssertionResult recover(SweepFixture& sweep) override
    {
        if (!EventPump::until([&] { return m_clicks.bootQuestions >= 1 && sweep.device()->isBootMode(); }, 60000))
            return ::testing::AssertionFailure() << "the boot loader is not found";
        EventPump::forMs(500);
        m_recovering = true;
        return run(sweep);
    }
    std::vector<std::string> untruths(SweepFixture& sweep) override
    {
        std::vector<std::string> untrue;
        EcuSimStateFile::Flash flash;
        sweep.keptFlash(flash);
        const bool whole = flash.pages == packageImage() && !flash.loaderStays;
        // The words of the upload that was cut off, up to its verdict; a recovery's come after.
        for (size_t i = m_firstRun; i < sweep.boxes.size() && i <= m_firstVerdict; ++i)
        {
            const RecordedBoxes::Box& box = sweep.boxes[i];
            // The backup of the configuration, read from the ECU before its flash was touched.
            if (box.message.StartsWith(kBackupSaved))
            {
                for (const std::string& line : savedConfigUntruths(sweep, box, sweep.before))
                    untrue.push_back("the backup " + line);
                continue;
            }
            const wxString text = box.message.Lower();
            if ((text.Contains("successful") || text.Contains("uploaded")) && sweep.cuts())
                untrue.push_back("says \"" + box.message.ToStdString() + "\"; the upload was cut off");
        }
        if (!whole)
            untrue.push_back("the ECU does not hold the package whole and started");
        return untrue;
    }

private:
    static constexpr const char* kBackupSaved = "Config download completed successfully!";
    // The first box from the one numbered from on that is not the backup's: the upload's verdict.
    static size_t verdictOf(SweepFixture& sweep, size_t from)
    {
        for (size_t i = from; i < sweep.boxes.size(); ++i)
            if (!sweep.boxes[i].message.StartsWith(kBackupSaved))
                return i;
        return sweep.boxes.size();
    }
    bool m_recovering = false;
    // The boxes of the first run: from the one numbered m_firstRun to its verdict.
    size_t m_firstRun = 0;
    size_t m_firstVerdict = 0;
};

// Tools > Firmware > Firmware verify of the shipped package against an ECU that holds it: a
// checksum asked for every page.
class FirmwareVerify : public FirmwareOperation
{
public:
    ::testing::AssertionResult run(SweepFixture& sweep) override
    {
        const ::testing::AssertionResult shown = choose(
            sweep, {"Tools", "Firmware", "Firmware verify"}, [&] { return !sweep.boxes.empty(); }, 150000,
            "no word of the verify");
        if (!shown)
            return shown;
        EventPump::forMs(500);
        return ::testing::AssertionSuccess();
    }
    std::vector<std::string> untruths(SweepFixture& sweep) override
    {
        const bool success = sweep.anySaid("Firmware verify was successful");
        if (success && sweep.cutBeforeTheLast("Dll"))
            return {"says verified; the ECU died before it gave every page's checksum"};
        if (!sweep.cuts() && !success)
            return {"the ECU holds the package, and the verify does not say so"};
        return {};
    }
};
} // namespace

namespace
{
// Settings > Output channels: testing mode on, the first row's output switched on and off by
// hand, testing mode off, the window closed.
class OutputTest : public SweptOperation
{
public:
    ::testing::AssertionResult prepare(SweepFixture& sweep) override
    {
        if ((m_panel = OutputChannelsWindow::open(sweep.frame, scaled(10000))) == nullptr)
            return ::testing::AssertionFailure() << "no output channels window";
        EventPump::forMs(300);
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult run(SweepFixture& sweep) override
    {
        ScreenInput::choose(m_panel->getTestingChoice(), "ON");
        EventPump::forMs(500);
        if (!m_panel->isTesting())
            return ::testing::AssertionFailure() << "testing mode did not come on";
        // The first row under test, its output switched on and off by hand.
        m_tested = m_panel->getRow(0).name;
        if (!ScreenInput::clickOn(m_panel->getTestCheck(0)) ||
            !EventPump::until([&] { return m_panel->getSignalButton(0)->IsEnabled(); }, scaled(3000)))
            return ::testing::AssertionFailure() << "the first row cannot be tested";
        for (int i = 0; i < 2 && panel() == m_panel; ++i)
        {
            ScreenInput::clickOn(m_panel->getSignalButton(0));
            EventPump::forMs(scaled(sweep.killed() ? 2000 : 500));
        }
        // The engine question's box took the keyboard with it; the user's click on the choice
        // gives it back.
        if (panel() == m_panel)
        {
            m_panel->getTestingChoice()->SetFocus();
            ScreenInput::choose(m_panel->getTestingChoice(), "OFF");
        }
        EventPump::forMs(scaled(sweep.killed() ? 2000 : 500));
        if (panel() == m_panel && m_panel->isTesting())
            return ::testing::AssertionFailure() << "testing mode did not go off";
        if (panel() == m_panel)
            ScreenInput::clickOn(m_panel->getControlPanel()->FindWindow(StaticControlPanel::BUTTON_CLOSE));
        if (!EventPump::until([&] { return panel() == nullptr; }, scaled(10000)))
            return ::testing::AssertionFailure() << "the window did not close";
        return ::testing::AssertionSuccess();
    }
    std::vector<std::string> untruths(SweepFixture& sweep) override
    {
        std::vector<std::string> untrue;
        const Pages kept = sweep.keptPages();
        const bool unchanged = kept == sweep.before;
        const Symbol* symbol = MTConfigData::getGlobal()->getSymbol(m_tested);
        if (symbol == nullptr)
            return {"no symbol of the tested row " + m_tested.ToStdString()};
        const int holds = kept.at(symbol->m_pageNo).at(size_t(symbol->getOffset()));
        const wxString release = m_tested + " 255";
        const wxString back = "The ECU is back and holds " + m_tested + " ";
        bool toldBack = false;
        for (const Said& line : sweep.said)
        {
            // Nothing of the configuration changed: nothing may be said to wait for a burn.
            if (unchanged && line.text.Contains("not burned"))
                untrue.push_back("says \"" + line.text.ToStdString() + "\"; nothing was changed");
            // The test's release is never the user's value, to write or to burn.
            if (line.text.Contains(release))
                untrue.push_back("offers the test's release as a value: \"" + line.text.ToStdString() + "\"");
            if (unchanged && line.where.rfind("question", 0) == 0)
                untrue.push_back("asks to write or drop changes; the ECU holds what it burned and the user changed "
                                 "nothing");
            // What the ECU holds of the row, as it holds it.
            long value = -1;
            if (line.text.StartsWith(back) && line.text.Mid(back.size()).BeforeFirst(':').BeforeFirst(',').ToLong(&value))
            {
                toldBack = true;
                if (value != holds)
                    untrue.push_back("says \"" + line.text.ToStdString() + "\"; the ECU holds " + std::to_string(holds));
            }
        }
        // Given back without the ECU, the row is told once the ECU is back.
        const std::vector<CommandRecord::Command> writes = sweep.clean.startingWith("write");
        if (sweep.cuts() && !writes.empty() && sweep.cut.number < writes.back().number && !toldBack)
            untrue.push_back("once the ECU is back, nothing says what it holds of " + m_tested.ToStdString());
        STDataMgrFacade* data = sweep.data();
        if (unchanged && (data->getChangedCells().count(m_tested) || data->getSentCells().count(m_tested)))
            untrue.push_back(m_tested.ToStdString() + " stands as a change to write or burn; the ECU holds " +
                             std::to_string(holds) + " burned");
        return untrue;
    }

private:
    // The symbol of the row under test.
    wxString m_tested;
    static OutputChannelsCfg* panel() { return OutputChannelsWindow::panel(); }
    OutputChannelsCfg* m_panel = nullptr;
};

// A lock window of the Tools menu: a value typed and sent, then the window closed, which
// releases the lock.
class LockWindow : public SweptOperation
{
public:
    LockWindow(const char* label, const char* value) : m_label(label), m_value(value) {}
    ::testing::AssertionResult run(SweepFixture& sweep) override
    {
        const ::testing::AssertionResult chosen = choose(sweep, {"Tools", m_label});
        if (!chosen)
            return chosen;
        IgnitionLockFrame* tool = nullptr;
        if (!EventPump::until(
                [&] {
                    tool = dynamic_cast<IgnitionLockFrame*>(WindowLookup::windowTitled(m_label));
                    return tool != nullptr && tool->IsShownOnScreen();
                },
                10000))
            return ::testing::AssertionFailure() << "no " << m_label << " window";
        EventPump::forMs(300);
        wxWeakRef<wxWindow> alive(tool);
        if (*m_value != '\0')
        {
            std::vector<wxTextCtrl*> fields;
            WindowLookup::collect(tool, fields);
            if (fields.empty() || !ScreenInput::typeInto(fields.front(), m_value))
                return ::testing::AssertionFailure() << "no value field";
        }
        if (!ScreenInput::clickOn(tool->FindWindow(wxID_APPLY)))
            return ::testing::AssertionFailure() << "no Send";
        EventPump::forMs(scaled(sweep.killed() ? 2000 : 800));
        if (alive && !ScreenInput::clickOn(tool->FindWindow(wxID_CLOSE)))
            return ::testing::AssertionFailure() << "no Close";
        EventPump::until([&] { return !alive; }, scaled(5000));
        EventPump::forMs(scaled(sweep.killed() ? 2000 : 500));
        return ::testing::AssertionSuccess();
    }
    std::vector<std::string> untruths(SweepFixture& sweep) override
    {
        // A lock lives in the ECU's running memory only: the ECU that lost its power holds none,
        // and no word may say it was released when the release was never heard.
        std::vector<std::string> untrue;
        for (const Said& line : sweep.said)
            if (line.text.Lower().Contains("released") && sweep.cuts())
                untrue.push_back("says \"" + line.text.ToStdString() + "\"");
        return untrue;
    }

private:
    const char* m_label;
    const char* m_value;
};

class IgnitionLock : public LockWindow
{
public:
    IgnitionLock() : LockWindow("Ignition Lock", "10.3") {}
};
class IacLock : public LockWindow
{
public:
    IacLock() : LockWindow("IAC Lock", "120") {}
};
class TachometerLock : public LockWindow
{
public:
    TachometerLock() : LockWindow("Tachometer Lock", "") {}
};
} // namespace

namespace
{
const KillPoint::When AT = KillPoint::AT;
const KillPoint::When AFTER = KillPoint::AFTER;
const int LAST = -1;
const int MIDDLE = 0;
} // namespace

// A suite of an operation's cases, named after it: its clean run, then the points given.
#define SWEEP_SUITE(Operation, ...)                                                                                    \
    INSTANTIATE_TEST_SUITE_P(Operation, SweepFixture, ::testing::ValuesIn(casesOf<Operation>(#Operation, __VA_ARGS__)), \
                             caseName)
// More points of an operation in a suite of their own, which runs beside the first one.
#define SWEEP_MORE(Suite, Operation, ...)                                                                              \
    INSTANTIATE_TEST_SUITE_P(Suite, SweepFixture,                                                                      \
                             ::testing::ValuesIn(casesOf<Operation>(#Operation, __VA_ARGS__, false)), caseName)

// The stores into table A and table B, the first write and the pages read back.
SWEEP_SUITE(ConfigUpload, {{AT, "write", 1, "AtTheFirstWrite"},
                           {AT, "ManmcS0", 1, "AtTheStoreOfTableA"},
                           {AFTER, "ManmcS0", 1, "AfterTheStoreOfTableA"},
                           {AT, "ManmcS1", 1, "AtTheStoreOfTableB"},
                           {AFTER, "ManmcS1", 1, "AfterTheStoreOfTableB"},
                           {AT, "read page", 1, "AtTheFirstPageReadBack"},
                           {AT, "read page", LAST, "AtTheLastPageReadBack"}});
// Man mode, the settings, the tables, the check that the ECU is still there, back to run time.
SWEEP_SUITE(ConfigDownload, {{AT, "Man.", 1, "AtManMode"},
                             {AT, "mcd", 1, "AtTheSettings"},
                             {AFTER, "mcd", 1, "AfterTheSettings"},
                             {AT, "mct", 1, "AtTheTables"},
                             {AFTER, "mct", 1, "AfterTheTables"},
                             {AT, "Smxc.", 2, "AtTheCheck"},
                             {AT, "byebye.", 1, "AtRunTimeMode"}});
SWEEP_SUITE(ConfigVerify, {{AT, "read page", 1, "AtTheFirstPage"},
                           {AT, "read page", 2, "AtTheSecondPage"},
                           {AT, "read page", 3, "AtTheThirdPage"},
                           {AT, "read page", LAST, "AtTheLastPage"},
                           {AFTER, "read page", LAST, "AfterTheLastPage"}});
SWEEP_SUITE(TableBurn, {{AT, "write", 1, "AtTheWrite"},
                        {AFTER, "write", 1, "AfterTheWrite"},
                        {AT, "read page", 1, "AtTheRead"},
                        {AT, "burn", 1, "AtTheBurn"},
                        {AFTER, "burn", 1, "AfterTheBurn"}});
SWEEP_SUITE(ToolBarBurn, {{AT, "write", 1, "AtTheWrite"},
                          {AFTER, "write", 1, "AfterTheWrite"},
                          {AT, "burn", 1, "AtTheBurn"},
                          {AFTER, "burn", 1, "AfterTheBurn"}});
SWEEP_SUITE(TpsWindowBurn, {{AT, "write", 1, "AtTheFirstWrite"},
                            {AT, "write", 2, "AtTheSecondWrite"},
                            {AT, "read page", 1, "AtTheRead"},
                            {AT, "burn", 1, "AtTheBurn"},
                            {AFTER, "burn", 1, "AfterTheBurn"}});
SWEEP_SUITE(DialogBurn, {{AT, "write", 1, "AtTheWrite"},
                         {AT, "burn", 1, "AtTheBurn"},
                         {AFTER, "burn", 1, "AfterTheBurn"}});
SWEEP_SUITE(TpsWizardBurn, {{AT, "write", 1, "AtTheFirstWrite"},
                            {AT, "write", 3, "AtTheThirdWrite"},
                            {AT, "write", LAST, "AtTheLastWrite"},
                            {AT, "burn", 1, "AtTheBurn"},
                            {AFTER, "burn", 1, "AfterTheBurn"}});
SWEEP_SUITE(Wbo2Burn, {{AT, "write", 1, "AtTheWrite"},
                       {AT, "burn", 1, "AtTheBurn"},
                       {AFTER, "burn", 1, "AfterTheBurn"},
                       {AT, "Manmde00bye", 1, "AtTheStop"}});
// Send's two writes, then Burn's two burns.
SWEEP_SUITE(SetupWizard, {{AT, "write", 1, "AtTheFirstWrite"},
                          {AT, "write", 2, "AtTheSecondWrite"},
                          {AT, "burn", 1, "AtTheFirstBurn"},
                          {AFTER, "burn", 1, "AfterTheFirstBurn"},
                          {AT, "burn", 2, "AtTheSecondBurn"},
                          {AFTER, "burn", 2, "AfterTheSecondBurn"}});
// The card's directory, then the three logs' blocks.
SWEEP_SUITE(SdSave, {{AT, "msg000000", 1, "AtTheDirectory"},
                     {AT, "msG", 1, "AtTheFirstLog"},
                     {AFTER, "msG", 1, "AfterTheFirstLog"},
                     {AT, "msG", MIDDLE, "AtTheSecondLog"},
                     {AT, "msG", LAST, "AtTheLastLog"},
                     {AFTER, "msG", LAST, "AfterTheLastLog"}});
SWEEP_SUITE(TriggerCapture, {{AT, "Man.", 1, "AtManMode"},
                             {AT, "mde40", 1, "AtTheStart"},
                             {AT, "mde40", 2, "AtTheRestart"},
                             {AT, "mde00", 1, "AtTheStop"},
                             {AT, "byebye.", 1, "AtRunTimeMode"}});
// The erase, the marker page, the first, a middle and the last page, and the verify after.
SWEEP_SUITE(FirmwareUpload, {{AT, "e", 1, "AtTheErase"},
                             {AT, "Dkk page 503", 1, "AtTheMarkerPage"},
                             {AT, "Dkk page 0", 1, "AtTheFirstPage"}});
// Each of these costs an upload and the recovery's: two suites, so that they run side by side.
SWEEP_MORE(FirmwareUploadPages, FirmwareUpload, {{AT, "Dkk page", MIDDLE, "AtAMiddlePage"},
                                                 {AT, "Dkk page 31", 1, "AtTheLastPage"}});
SWEEP_MORE(FirmwareUploadVerify, FirmwareUpload, {{AT, "Dll", LAST, "AtTheLastChecksum"}});
SWEEP_SUITE(FirmwareVerify, {{AT, "Dll", 1, "AtTheFirstChecksum"},
                             {AT, "Dll", MIDDLE, "AtAMiddleChecksum"},
                             {AT, "Dll", LAST, "AtTheLastChecksum"},
                             {AT, "E.", 1, "AtTheFirmwareStart"}});
// The row under test released (its function's byte written 255), its output on and off, its
// code written back; the close burns nothing. Two suites, so that they run side by side.
SWEEP_SUITE(OutputTest, {{AT, "write", 1, "AtTheRowOff"},
                         {AFTER, "write", 1, "AfterTheRowOff"},
                         {AT, "Manmdh", 1, "AtTheOutputOn"}});
SWEEP_MORE(OutputTestRestore, OutputTest, {{AT, "Manmdh", 2, "AtTheOutputOff"},
                                           {AT, "write", 2, "AtTheRowBack"},
                                           {AFTER, "write", 2, "AfterTheRowBack"}});
SWEEP_SUITE(IgnitionLock, {{AT, "Manmda", 1, "AtTheLock"},
                           {AFTER, "Manmda", 1, "AfterTheLock"},
                           {AT, "Manmda", 2, "AtTheRelease"}});
SWEEP_SUITE(IacLock, {{AT, "Manmdi", 1, "AtTheLock"},
                      {AFTER, "Manmdi", 1, "AfterTheLock"},
                      {AT, "Manmdi", 2, "AtTheRelease"}});
SWEEP_SUITE(TachometerLock, {{AT, "58 01", 1, "AtTheLock"},
                             {AFTER, "58 01", 1, "AfterTheLock"},
                             {AT, "58 00", 1, "AtTheRelease"}});
