/*
 * Drives the raw log converter's window through whole batches and checks the files it writes, the
 * lines it logs and the state of its buttons and queue. The fixture supplies a folder of logs, an
 * output folder, two descriptions and a recording log window. A test queues files, presses Convert
 * and pumps events until the queue is empty or the window is gone; finished files are compared
 * with text made by the same kind of chain on the test's own thread. The later parts cover the two
 * choosers and the progress bar fed from a worker thread.
 */
#include "tools/logtools/Raw2HighConverterDialog.h"

#include "K5LogFixtures.h"

#include "foundation/common/DoubleHash.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/RawLogHelper.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/MTConfigHelper.h"
#include "ecu/device/QuorLogReader.h"
#include "tools/logtools/ProgressBarObserverWidget.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/RTDataCSVWriter.h"
#include "ecudata/realtime/RTDataInputVORU.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/staticdata/STDataMgrFacade.h"

#include "support/EventPump.h"
#include "support/FolderChooserAnswer.h"
#include "support/ModalRecorder.h"
#include "support/RawLogRecords.h"
#include "support/RecordingUserLogWindow.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

#include <atomic>
#include <thread>

using namespace K5LogFixtures;

namespace
{
// What the writer makes of a log's records through a chain like the converter's, on this thread.
std::string writerText(const wxString& log, const wxString& outPath)
{
    // The header is read first because its firmware version decides which description is parsed,
    // and the symbol manager and log columns of that description are what the input, the writer
    // and the history are built on.
    QuorLogReader reader;
    reader.open(log);
    EXPECT_GE(reader.ParseHeader(), 0);
    FirmwareInfo info;
    RawLogHelper::setFirmwareInfo(info, reader.getHeader());
    MTConfigData data;
    EXPECT_TRUE(MTConfigHelper::parseMTConfigData(info, &data, false));
    DoubleHash values;
    RTDataMgrFacade rt;
    RTDataInputVORU input(&data.getSymbolMgr(), &values);
    rt.addInput(&input);
    rt.selectInput(RTDataInputVORU::ID);
    STDataMgrFacade st;
    RTDataCSVWriter writer(&data.m_datalogEntries);
    LogHistoryMgr history(&rt, &st, &data.getSymbolMgr());
    EXPECT_TRUE(history.loadFromFile(log));
    // The writer is attached twice: as a viewer of the real-time manager and as a filter of the
    // history, which is what processFilter() runs the records through. Both ties are undone before
    // the local objects are destroyed.
    rt.registerViewer(&writer);
    writer.m_manager = &rt;
    history.initConfigModel(&data.m_voruDescriptor);
    history.registerLogFilter(&writer);
    writer.setFileName(outPath);
    EXPECT_TRUE(writer.open());
    // The last index is inclusive: a log of 40 records is passed as 0 to 39.
    history.processFilter(0, history.getRecordCount(LogHistoryBase::LHK_REALTIME) - 1);
    writer.close();
    history.unregisterLogFilter(&writer);
    rt.detachAllViewers();
    return TempDir::readText(outPath);
}

class Raw2HighConverterDialogTest : public ::testing::Test
{
protected:
    // Two versions have a description: 1.4.0 with all its log columns and 1.5.0 cut to the first
    // three, so the columns of an output file tell which description was used. A log of another
    // version finds none.
    void SetUp() override
    {
        wxCopyFile(sampleIni(), ProgramTreeSettings::configDir() + "quorTune-k5-1.4.0.ini");
        writeIniVariant(ProgramTreeSettings::configDir() + "quorTune-k5-1.5.0.ini", 3);
        UserLog::setWindow(&userLog, UserLog::kDefaultLevel);
        logs = dir.file("logs");
        out = dir.file("out");
        wxMkdir(logs);
        wxMkdir(out);
    }
    // The dialog goes before the log window is cleared, so a line logged while it is being
    // destroyed still has a receiver. The recorder is a member of the fixture, so it must be unset
    // before the fixture ends.
    void TearDown() override
    {
        if (window)
            delete window.get();
        UserLog::clearWindow();
    }

    // The box is set explicitly, whatever the settings hold. SetValue() sends no event, so the
    // box's handler does not run here. The returned pointer dangles once the window closes itself;
    // tests that expect this ask the weak reference instead.
    Raw2HighConverterDialog* open(bool autoClose = false)
    {
        auto* dialog = new Raw2HighConverterDialog(nullptr);
        window = dialog;
        dialog->getAutoCloseBox()->SetValue(autoClose);
        dialog->Show();
        return dialog;
    }
    // Record i holds rpm 1000 + 7 i and, below 200, map i. The version in the header selects the
    // description later on.
    wxString log(const wxString& name, const wxString& version, int records = 40)
    {
        const wxString path = logs + "/" + name;
        writeLog(path, headerFor(version), rampRecords(records));
        return path;
    }
    wxString corrupted(const wxString& name)
    {
        // The text line is 14 bytes long, so with 498 zero bytes the file is 512 bytes, the block
        // size the good logs declare. What is wrong with it is the missing BlockSize entry, not
        // its length.
        const wxString path = logs + "/" + name;
        // No block size: the reader takes the header for corrupted.
        TempDir::writeText(path, std::string("Version=1.4.0\n") + std::string(498, '\0'));
        return path;
    }
    // ProcessEvent() returns after the handler has run, so whatever Convert does before it returns
    // can be checked right after this call, without an event loop.
    static void press(wxButton* button)
    {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    // Where a description of the version is looked for, as the user is told.
    static wxString lookedIn(const wxString& version)
    {
        // The order matters, as the text is compared whole: first the two config folders, then the
        // two firmware folders, and in each pair the writable tree before the program's.
        const wxString program = TestPaths::programDir() + "/";
        return DirHelper::getDir(DirHelper::DIR_CONFIG, true) + ", " + program + "config/, " +
               DirHelper::getDir(DirHelper::DIR_PROJECTS, true) + "firmware_" + version + "/, " + program +
               "quorprojects/firmware_" + version + "/";
    }
    bool idle() { return EventPump::until([this] { return !window || !window->isConverting(); }, 20000); }
    // Keeps the texts and drops the number recorded with each line; tests that care about that
    // number read m_lines directly.
    std::vector<wxString> lines() const
    {
        std::vector<wxString> texts;
        for (const auto& line : userLog.m_lines)
            texts.push_back(line.second);
        return texts;
    }

    ProgramTreeSettings settings;
    TempDir dir;
    wxString logs;
    wxString out;
    RecordingUserLogWindow userLog;
    // Follows the window's life: it turns null when auto close or a test destroys the dialog,
    // which is both the signal tests wait for and what keeps TearDown from deleting it again.
    wxWeakRef<Raw2HighConverterDialog> window;
};
}

TEST_F(Raw2HighConverterDialogTest, TheWindowOpensAsBuiltWithOnlyConvertEnabled)
{
    Raw2HighConverterDialog* dialog = open();
    EXPECT_EQ(dialog->GetTitle(), "Convert quorlog to csv!");
    EXPECT_EQ(dialog->GetPosition(), wxPoint(50, 50));
    EXPECT_EQ(dialog->GetSize(), wxSize(500, 350));
    EXPECT_TRUE(dialog->GetWindowStyleFlag() & wxSTAY_ON_TOP);
    // Children are listed in the order they were created, so this fixes the labels' texts and
    // their order together. Other kinds of control are passed over.
    std::vector<wxString> labels;
    for (wxWindow* child : dialog->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            labels.push_back(text->GetLabel());
        else if (auto* box = dynamic_cast<wxCheckBox*>(child))
            labels.push_back(box->GetLabel());
    const std::vector<wxString> expected = {"Ini File", "Input File(s)", "Auto close", "Concatenate input files",
                                            "Output extension and path"};
    EXPECT_EQ(labels, expected);
    EXPECT_TRUE(dialog->getConvertButton()->IsEnabled());
    EXPECT_FALSE(dialog->getStopButton()->IsEnabled());
    EXPECT_FALSE(dialog->getPauseButton()->IsEnabled());
    EXPECT_EQ(dialog->getConvertButton()->GetLabel(), "&Convert");
    EXPECT_EQ(dialog->getStopButton()->GetLabel(), "&Stop");
    EXPECT_EQ(dialog->getPauseButton()->GetLabel(), "&Pause");
    wxTextCtrl* ini = dialog->getIniField();
    EXPECT_EQ(ini->GetValue(), "Use default ini file");
    EXPECT_EQ(ini->GetBackgroundColour(), wxColour(245, 250, 169));
    EXPECT_EQ(ini->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_FALSE(ini->IsEnabled());
    EXPECT_FALSE(dialog->getInputList()->IsEnabled());
    EXPECT_EQ(dialog->getExtensionField()->GetValue(), "csv") << "the stored default";
    EXPECT_TRUE(dialog->getAutoCloseBox()->IsEnabled());
    EXPECT_EQ(dialog->getProgress()->GetValue(), 0.0);

    // Has to exist before the button's event is processed: it answers the chooser with Cancel,
    // which would otherwise wait for a user.
    ModalRecorder cancel(wxID_CANCEL);
    wxCommandEvent choose(wxEVT_BUTTON, Raw2HighConverterDialog::ID_CHOOSE_INPUT);
    dialog->GetEventHandler()->ProcessEvent(choose);
    ASSERT_EQ(cancel.shown.size(), 1u);
    EXPECT_EQ(dialog->getFileDialog()->GetWildcard(), "Log files (*.quorlog)|*.quorlog;|Any files (*.*)|*.*");
    EXPECT_EQ(dialog->getFileDialog()->GetMessage(), "Choose a Quor RawLog input file(s)");
    EXPECT_TRUE(dialog->getInputFiles().empty()) << "cancelling queues nothing";
}

// The names are worked out from the path strings alone; none of these files or folders is created.
// For a.b.quorlog just the last extension goes, giving a.b.csv, and an empty extension leaves no
// trailing dot.
TEST_F(Raw2HighConverterDialogTest, OutputNamesDropOnlyTheLastExtensionAndDefaultToTheInputsFolder)
{
    Raw2HighConverterDialog* dialog = open();
    const struct
    {
        const char* input;
        const char* folder;
        const char* extension;
        wxString expected;
    } rows[] = {
        {"/logs/run1.quorlog", "/out", "csv", "/out/run1.csv"},
        {"/logs/a.b.quorlog", "/out", "csv", "/out/a.b.csv"},
        {"/logs/run1.quorlog", "/out", "", "/out/run1"},
        {"/logs/run1.quorlog", "", "txt", "/logs/run1.txt"},
    };
    for (const auto& row : rows)
    {
        dialog->getOutputDirField()->ChangeValue(row.folder);
        dialog->getExtensionField()->ChangeValue(row.extension);
        EXPECT_EQ(dialog->getOutputPath(row.input), row.expected) << row.input << " " << row.extension;
    }
    // The last row left the folder field empty, which is why the added file's own folder appears
    // in it.
    dialog->addInputFile("/somewhere/x.quorlog");
    EXPECT_EQ(dialog->getOutputDirField()->GetValue(), "/somewhere");
    EXPECT_EQ(dialog->getInputList()->GetCount(), 1u);
}

// Good and bad logs alternate, so the batch has to carry on after each kind of failure and still
// convert the last file. The name with angle brackets and an ampersand checks the escaping, since
// log lines carry markup.
TEST_F(Raw2HighConverterDialogTest, ABatchConvertsTheGoodLogsAndReportsTheOthers)
{
    const wxString run1 = log("run1.quorlog", "1.4.0");
    const wxString bad = corrupted("bad.quorlog");
    const wxString noIni = log("noini<&>.quorlog", "2.7.0");
    const wxString ab = log("a.b.quorlog", "1.5.0", 25);
    // A file already there is replaced only once its new text is complete.
    TempDir::writeText(out + "/run1.csv", "old");

    Raw2HighConverterDialog* dialog = open();
    for (const wxString& path : {run1, bad, noIni, ab})
        dialog->addInputFile(path);
    dialog->getOutputDirField()->ChangeValue(out);
    press(dialog->getConvertButton());
    // These hold right after the press because the first log is good: its conversion is still
    // under way when Convert returns.
    EXPECT_FALSE(dialog->getConvertButton()->IsEnabled());
    EXPECT_TRUE(dialog->getPauseButton()->IsEnabled());
    EXPECT_TRUE(dialog->getStopButton()->IsEnabled());
    // Both conditions are needed: the checks below read finished files and expect the buttons back
    // in their idle state.
    ASSERT_TRUE(EventPump::until([&] { return dialog->getInputFiles().empty() && !dialog->isConverting(); }, 20000));

    EXPECT_EQ(dialog->getInputList()->GetCount(), 0u);
    EXPECT_TRUE(dialog->getConvertButton()->IsEnabled());
    EXPECT_FALSE(dialog->getStopButton()->IsEnabled());
    EXPECT_FALSE(dialog->getPauseButton()->IsEnabled());
    // The field shows the description of the last converted log, not that of the first.
    EXPECT_EQ(dialog->getIniField()->GetValue(), "quorTune-k5-1.5.0.ini");
    EXPECT_EQ(dialog->getProgress()->GetValue(), 100.0);

    const std::vector<wxString> expected = {
        "Convert: <b>" + run1 + "</b> to <b>" + out + "/run1.csv</b>",
        "Convert failed: corrupted header found in: " + bad,
        "Quorlog 2 csv converter: ini file is not found  for: " + logs + "/noini&lt;&amp;&gt;.quorlog" +
            " (looked for quorTune-k5-2.7.0.ini in " + lookedIn("2.7.0") + ")",
        "Convert: <b>" + ab + "</b> to <b>" + out + "/a.b.csv</b>",
    };
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(userLog.m_lines[1].first, 2);
    EXPECT_EQ(userLog.m_lines[2].first, 2);

    const std::string first = TempDir::readText(out + "/run1.csv");
    const std::string second = TempDir::readText(out + "/a.b.csv");
    EXPECT_EQ(first.rfind("#QuorTune\nTime\tRPM\tMAP\tTPS\t", 0), 0u) << first.substr(0, 80);
    EXPECT_EQ(second.rfind("#QuorTune\nTime\tRPM\tMAP\t\n", 0), 0u) << second.substr(0, 80);
    // Two heading lines come before the records: the program's mark and the column names.
    EXPECT_EQ(countLines(first), 2u + 40u);
    EXPECT_EQ(countLines(second), 2u + 25u);
    // Whole texts are compared, so a lost, doubled or reordered record would show even where the
    // line count agrees.
    EXPECT_EQ(first, writerText(run1, dir.file("ref1")));
    EXPECT_EQ(second, writerText(ab, dir.file("ref2")));
    wxArrayString left;
    wxDir::GetAllFiles(out, &left);
    // Four logs went in and two files came out: the failed ones leave nothing behind, and neither
    // does the .part file a conversion writes to first.
    EXPECT_EQ(left.size(), 2u) << "no partial files";
}

// Logs that fail at the header are dealt with inside the Convert handler itself, so the queue is
// empty and the buttons are back when press() returns. A file that does not exist is reported in
// the same words as a corrupted one.
TEST_F(Raw2HighConverterDialogTest, CorruptedLogsOnlyEndTheBatchBeforeConvertReturns)
{
    Raw2HighConverterDialog* dialog = open();
    dialog->addInputFile(corrupted("one.quorlog"));
    dialog->addInputFile(corrupted("two.quorlog"));
    dialog->addInputFile(logs + "/missing.quorlog");
    press(dialog->getConvertButton());
    // No event loop ran.
    EXPECT_EQ(userLog.m_lines.size(), 3u);
    for (const auto& line : userLog.m_lines)
        EXPECT_TRUE(line.second.StartsWith("Convert failed: corrupted header found in: ")) << line.second;
    EXPECT_TRUE(dialog->getInputFiles().empty());
    EXPECT_EQ(dialog->getInputList()->GetCount(), 0u);
    EXPECT_TRUE(dialog->getConvertButton()->IsEnabled());
    EXPECT_FALSE(dialog->getStopButton()->IsEnabled());
    EXPECT_FALSE(dialog->getPauseButton()->IsEnabled());

    // An empty queue: nothing happens, Convert comes back at once.
    press(dialog->getConvertButton());
    EXPECT_TRUE(dialog->getConvertButton()->IsEnabled());
    EXPECT_FALSE(dialog->getPauseButton()->IsEnabled());
    EXPECT_EQ(userLog.m_lines.size(), 3u);
}

// An output that cannot be opened differs from a bad log: the batch halts and the file stays in
// the queue, so correcting the folder and pressing Convert again is enough. Auto close is on to
// show that it does not take the halt for the end of the batch.
TEST_F(Raw2HighConverterDialogTest, AMissingOutputFolderHaltsWithTheFileFirstAndACorrectedOneConvertsIt)
{
    const wxString run1 = log("run1.quorlog", "1.4.0");
    Raw2HighConverterDialog* dialog = open(true);
    dialog->addInputFile(run1);
    dialog->getOutputDirField()->ChangeValue(dir.file("nowhere"));
    press(dialog->getConvertButton());
    EXPECT_FALSE(dialog->isConverting());
    EXPECT_TRUE(dialog->getConvertButton()->IsEnabled());
    ASSERT_EQ(dialog->getInputFiles().size(), 1u);
    EXPECT_EQ(dialog->getInputList()->GetString(0), run1);
    EXPECT_EQ(lines().size(), 1u) << "only the convert line";
    // Gives a close that might have been posted the time to arrive; without it the next check
    // could pass too early.
    EventPump::forMs(100);
    EXPECT_TRUE(window) << "a halt never closes the window";

    dialog->getOutputDirField()->ChangeValue(out);
    press(dialog->getConvertButton());
    // From here on the dialog pointer must not be used. The 42 lines checked next are two heading
    // lines and 40 records.
    ASSERT_TRUE(EventPump::until([&] { return !window; }, 20000)) << "auto close after the last file";
    EXPECT_EQ(countLines(TempDir::readText(out + "/run1.csv")), 42u);
}

// The corrupted log comes last on purpose: the batch then ends on a skipped file, and the window
// has to close all the same.
TEST_F(Raw2HighConverterDialogTest, AutoCloseAlsoFollowsSkippedFilesAndKeepsTheStoredExtension)
{
    const wxString run1 = log("run1.quorlog", "1.4.0");
    Raw2HighConverterDialog* dialog = open(true);
    // Ticking the box stores the flag alone.
    wxCommandEvent tick(wxEVT_CHECKBOX, Raw2HighConverterDialog::ID_AUTO_CLOSE);
    // The handler runs while the extension field still holds its stored value; "txt" is typed
    // afterwards, so it would reach the settings only if closing saved it.
    dialog->GetEventHandler()->ProcessEvent(tick);
    dialog->getExtensionField()->ChangeValue("txt");
    dialog->addInputFile(run1);
    dialog->addInputFile(corrupted("bad.quorlog"));
    dialog->getOutputDirField()->ChangeValue(out);
    press(dialog->getConvertButton());
    ASSERT_TRUE(EventPump::until([&] { return !window; }, 20000));
    // The typed extension is used for the batch even though it is not stored.
    EXPECT_TRUE(wxFileExists(out + "/run1.txt"));
    std::string stored = ProgramTreeSettings::fileText(0);
    EXPECT_NE(stored.find("autoclose=1"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("extension=txt"), std::string::npos) << "auto close stores no extension";

    // Closed by hand, the window stores both.
    dialog = open(false);
    // The new window reads its extension from the settings, so "csv" confirms that the "txt" of
    // the first window was dropped.
    EXPECT_EQ(dialog->getExtensionField()->GetValue(), "csv");
    dialog->getExtensionField()->ChangeValue("tsv");
    dialog->Close(true);
    // Close() on a top-level window leaves the actual deletion to the event loop, so events are
    // pumped until the weak reference is null.
    EventPump::until([&] { return !window; }, 5000);
    stored = ProgramTreeSettings::fileText(0);
    EXPECT_NE(stored.find("[quorlog_converter]"), std::string::npos) << stored;
    EXPECT_NE(stored.find("extension=tsv"), std::string::npos) << stored;
    EXPECT_NE(stored.find("autoclose=0"), std::string::npos) << stored;
}

TEST_F(Raw2HighConverterDialogTest, PauseHoldsThePassAndStopEndsTheBatchWithoutAFile)
{
    // Enough records that the pass is still running when Pause, and later Stop, are pressed; a
    // short log could be finished by then.
    const wxString big = log("big.quorlog", "1.4.0", 60000);
    const wxString next = log("next.quorlog", "1.4.0");
    Raw2HighConverterDialog* dialog = open(true);
    dialog->addInputFile(big);
    dialog->addInputFile(next);
    dialog->getOutputDirField()->ChangeValue(out);
    press(dialog->getConvertButton());
    press(dialog->getPauseButton());
    EXPECT_TRUE(dialog->isPaused());
    EXPECT_EQ(dialog->getPauseButton()->GetLabel(), "&Resume");
    const wxString part = out + "/big.csv.part";
    EventPump::forMs(150);
    const wxULongLong held = wxFileName::GetSize(part);
    // The size is taken twice, 150 ms apart, on the .part file: the final name does not exist
    // before the text is complete.
    EventPump::forMs(150);
    EXPECT_EQ(wxFileName::GetSize(part), held) << "nothing is written while paused";
    EXPECT_TRUE(dialog->isConverting());
    EXPECT_FALSE(wxFileExists(out + "/big.csv"));

    press(dialog->getPauseButton());
    EXPECT_FALSE(dialog->isPaused());
    // Stop follows directly on Resume, so the pass ends long before its 60000 records are through.
    // isConverting() is already false when the press returns.
    press(dialog->getStopButton());
    EXPECT_FALSE(dialog->isConverting());
    EXPECT_TRUE(dialog->getConvertButton()->IsEnabled());
    EXPECT_FALSE(dialog->getStopButton()->IsEnabled());
    EXPECT_FALSE(dialog->getPauseButton()->IsEnabled());
    EventPump::forMs(200);
    ASSERT_TRUE(window) << "a stop is no end of the batch to auto close";
    // The stopped file is still first in the queue, with the next one behind it, so another
    // Convert would start over with the same file.
    ASSERT_EQ(dialog->getInputFiles().size(), 2u);
    EXPECT_EQ(dialog->getInputFiles()[0], big);
    EXPECT_FALSE(wxFileExists(part));
    EXPECT_FALSE(wxFileExists(out + "/big.csv"));
    EXPECT_FALSE(wxFileExists(out + "/next.csv")) << "the next file did not start";
}

// The pass is paused when the window is deleted, so the destructor has to end a worker that is
// being held, not just one that is running.
TEST_F(Raw2HighConverterDialogTest, ClosingDuringAPassStopsItAndLeavesNoFile)
{
    const wxString big = log("big.quorlog", "1.4.0", 60000);
    const wxString next = log("next.quorlog", "1.4.0");
    Raw2HighConverterDialog* dialog = open(false);
    dialog->addInputFile(big);
    dialog->addInputFile(next);
    dialog->getOutputDirField()->ChangeValue(out);
    press(dialog->getConvertButton());
    press(dialog->getPauseButton());
    delete dialog;
    // Leaves time for anything still posted by the pass; a late event must neither reach the
    // deleted window nor bring a file back.
    EventPump::forMs(200);
    wxArrayString left;
    wxDir::GetAllFiles(out, &left);
    EXPECT_TRUE(left.empty()) << left.size();
}

// SetUp's two copies are removed first, so the description for 1.4.0 has to come from the
// program's tree, which is searched after the writable one. Version 3.1.0 has a description in
// neither, so its log is reported and skipped.
TEST_F(Raw2HighConverterDialogTest, AFreshWritableTreeConvertsWithTheShippedDescription)
{
    // A fresh tree holds no description of its own.
    wxRemoveFile(ProgramTreeSettings::configDir() + "quorTune-k5-1.4.0.ini");
    wxRemoveFile(ProgramTreeSettings::configDir() + "quorTune-k5-1.5.0.ini");
    const wxString run1 = log("run1.quorlog", "1.4.0", 30);
    const wxString newer = log("newer.quorlog", "3.1.0", 5);
    Raw2HighConverterDialog* dialog = open();
    dialog->addInputFile(run1);
    dialog->addInputFile(newer);
    dialog->getOutputDirField()->ChangeValue(out);
    press(dialog->getConvertButton());
    ASSERT_TRUE(EventPump::until([&] { return dialog->getInputFiles().empty() && !dialog->isConverting(); }, 20000));

    EXPECT_EQ(dialog->getIniField()->GetValue(), "quorTune-k5-1.4.0.ini");
    const std::string text = TempDir::readText(out + "/run1.csv");
    EXPECT_TRUE(RawLogRecords::sampleRowsMatch(text, run1));
    const auto rows = RawLogRecords::tabRows(text);
    // The 30 records follow two heading rows, so record 29 is row 31. Its rpm is 1000 + 7 * 29 =
    // 1203, in the second column after the time.
    ASSERT_EQ(rows.size(), 32u);
    // The fixture's ramp: record i has rpm 1000 + 7 i and map i.
    EXPECT_EQ(rows[2 + 29][1], "1203");
    EXPECT_EQ(rows[2 + 29][2], "29");
    const std::vector<wxString> expected = {
        "Convert: <b>" + run1 + "</b> to <b>" + out + "/run1.csv</b>",
        "Quorlog 2 csv converter: ini file is not found  for: " + newer + " (looked for quorTune-k5-3.1.0.ini in " +
            lookedIn("3.1.0") + ")",
    };
    EXPECT_EQ(lines(), expected);
    EXPECT_FALSE(wxFileExists(out + "/newer.csv"));
}

// An input inside the program's tree cannot have its output beside it. Adding the file therefore
// proposes the save folder, an emptied field falls back to that same folder, and a folder of the
// program's tree typed by hand is refused.
TEST_F(Raw2HighConverterDialogTest, ALogOfTheProgramsTreeIsConvertedIntoTheWritableTreeOnly)
{
    const wxString example = TestPaths::programDir() + "/defaultfirmwareconfigs/k5-1.4.0-example.quorlog";
    ASSERT_TRUE(wxFileExists(example));
    ASSERT_TRUE(DirHelper::isInProgramTree(example));
    const wxString files = DirHelper::getEcuSaveDir();
    ASSERT_FALSE(files.empty());
    ASSERT_FALSE(DirHelper::isInProgramTree(files));

    Raw2HighConverterDialog* dialog = open();
    dialog->addInputFile(example);
    EXPECT_EQ(dialog->getOutputDirField()->GetValue(), files);
    dialog->getOutputDirField()->ChangeValue(wxString());
    EXPECT_EQ(dialog->getOutputPath(example), files + "/k5-1.4.0-example.csv") << "no folder given";

    // Named by hand, the program's folder is refused: the file stays first for another try.
    const wxString shippedFolder = TestPaths::programDir() + "/defaultfirmwareconfigs";
    dialog->getOutputDirField()->ChangeValue(shippedFolder);
    press(dialog->getConvertButton());
    EXPECT_FALSE(dialog->isConverting());
    EXPECT_TRUE(dialog->getConvertButton()->IsEnabled());
    EXPECT_FALSE(dialog->getPauseButton()->IsEnabled());
    EXPECT_FALSE(dialog->getStopButton()->IsEnabled());
    ASSERT_EQ(dialog->getInputFiles().size(), 1u);
    EXPECT_FALSE(wxFileExists(shippedFolder + "/k5-1.4.0-example.csv"));
    EXPECT_FALSE(wxFileExists(shippedFolder + "/k5-1.4.0-example.csv.part"));
    // The refusal is the single line: it comes before the "Convert:" line, unlike the missing
    // folder, where that line is logged first.
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0], "Convert failed: the program folder is read only, choose another output folder: " +
                              shippedFolder);

    // The queue was kept by the refusal, so the file is not added again.
    dialog->getOutputDirField()->ChangeValue(files);
    press(dialog->getConvertButton());
    ASSERT_TRUE(EventPump::until([&] { return dialog->getInputFiles().empty() && !dialog->isConverting(); }, 20000));
    const std::string text = TempDir::readText(files + "/k5-1.4.0-example.csv");
    EXPECT_TRUE(RawLogRecords::sampleRowsMatch(text, example));
    EXPECT_EQ(RawLogRecords::realtimeFrames(example).size(), 600u) << "the shipped log's minute";
}

namespace
{
// Answers the converter's two choosers, noting whether each came up over the window: its child,
// with the window's stay-on-top given up while it is open.
class ChooserOverConverter : public wxModalDialogHook
{
public:
    // Registers itself for its lifetime, so it must be created before a chooser opens and go
    // before the converter window it points to is deleted.
    ChooserOverConverter(wxWindow* converter, const wxString& file, const wxString& folder)
        : m_converter(converter), m_file(file), m_folder(folder)
    {
        Register();
    }
    ~ChooserOverConverter() override { Unregister(); }

    std::vector<wxString> seen;

protected:
    // Runs when a dialog is about to be shown modally. A result other than wxID_NONE becomes the
    // answer of ShowModal() and the dialog never appears. The style flag is read at this moment
    // because the converter restores it after the chooser returns.
    int Enter(wxDialog* dialog) override
    {
        const bool child = dialog->GetParent() == m_converter;
        const bool overTop = (m_converter->GetWindowStyleFlag() & wxSTAY_ON_TOP) == 0;
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
        {
            seen.push_back(wxString::Format("files child=%d free=%d", child, overTop));
            files->SetPath(m_file);
            wxArrayString paths;
            // The chooser may not report a path the moment it is set, so events are pumped until
            // GetPaths() returns one, and no longer than the timeout.
            EventPump::until([&] { return files->GetPaths(paths), !paths.empty(); }, 3000);
            return wxID_OK;
        }
        if (auto* folders = dynamic_cast<wxDirDialog*>(dialog))
        {
            seen.push_back(wxString::Format("folders child=%d free=%d", child, overTop));
            return answerFolderChooser(folders, m_folder);
        }
        // An unexpected dialog is cancelled rather than left waiting, and its title in the list
        // makes the comparison at the end fail with a readable name.
        seen.push_back(dialog->GetTitle());
        return wxID_CANCEL;
    }
    // The base class declares it pure virtual; there is nothing to undo.
    void Exit(wxDialog*) override {}

private:
    wxWindow* m_converter;
    wxString m_file;
    wxString m_folder;
};
}

TEST_F(Raw2HighConverterDialogTest, TheChoosersComeUpOverTheWindowWhichStaysOnTopAfterwards)
{
    const wxString run1 = log("run1.quorlog", "1.4.0");
    Raw2HighConverterDialog* dialog = open();
    ChooserOverConverter answer(dialog, run1, out);
    wxCommandEvent chooseInput(wxEVT_BUTTON, Raw2HighConverterDialog::ID_CHOOSE_INPUT);
    dialog->GetEventHandler()->ProcessEvent(chooseInput);
    // Checked after each chooser on its own, so a flag that the first one failed to restore is not
    // hidden by the second.
    EXPECT_TRUE(dialog->GetWindowStyleFlag() & wxSTAY_ON_TOP);
    wxCommandEvent chooseOutput(wxEVT_BUTTON, Raw2HighConverterDialog::ID_CHOOSE_OUTPUT);
    dialog->GetEventHandler()->ProcessEvent(chooseOutput);
    EXPECT_TRUE(dialog->GetWindowStyleFlag() & wxSTAY_ON_TOP);

    const std::vector<wxString> expected = {"files child=1 free=1", "folders child=1 free=1"};
    EXPECT_EQ(answer.seen, expected);
    ASSERT_EQ(dialog->getInputFiles().size(), 1u);
    EXPECT_EQ(dialog->getInputFiles()[0], run1);
    EXPECT_EQ(dialog->getOutputDirField()->GetValue(), out);
}

// A value told on the GUI thread takes effect at once, while one told on another thread waits for
// the event loop. The tree comes first because the drawn bar needs the program's graphics.
TEST(ProgressBarObserverWidgetTest, ValuesToldOnAWorkerReachTheBarOnTheGuiThreadInOrder)
{
    ProgramTreeSettings tree;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bar");
    auto* bar = new ProgressBarObserverWidget(frame, wxID_ANY, wxDefaultPosition, wxSize(200, 20));
    frame->Show();
    // One argument is the value itself, two are a part and its total: 1 of 4 gives 25. A zero
    // total and a value of 150 both leave the 25 in place.
    bar->notify(40);
    EXPECT_EQ(bar->GetValue(), 40.0);
    bar->notify(1, 4);
    EXPECT_EQ(bar->GetValue(), 25.0);
    bar->notify(5, 0);
    EXPECT_EQ(bar->GetValue(), 25.0) << "no total, no change";
    bar->notify(150);
    EXPECT_EQ(bar->GetValue(), 25.0) << "outside the range";

    std::thread worker([&] {
        bar->notify(10);
        bar->notify(90);
        bar->notify(3, 6);
    });
    // Joining first makes sure all three values were told; as no events have been pumped since,
    // the bar must still show 25.
    worker.join();
    EXPECT_EQ(bar->GetValue(), 25.0) << "not before the GUI thread takes them";
    // The last value is 3 of 6, hence 50. The extra wait after it would reveal the 10 or the 90
    // arriving late and overwriting it.
    ASSERT_TRUE(EventPump::until([&] { return bar->GetValue() == 50.0; }, 5000));
    EventPump::forMs(50);
    EXPECT_EQ(bar->GetValue(), 50.0) << "the last one told stays";
    EXPECT_NE(bar->getBar(), nullptr);
    // The bar is the frame's child and is destroyed with it.
    delete frame;
}
