// The results window on real windows: the merged time line, its CSV read back by Python's csv
// module, and the copy of the log file.
#include "viewers/triggerlog/TriggerLog.h"
#include "viewers/triggerlog/TriggerLogResults.h"

#include "foundation/common/DirHelper.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/WindowLookup.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Answers the file dialogs with a path and records every message box.
class ResultsDialogs : public wxModalDialogHook
{
public:
    // The hook is active for as long as the object lives. wxWidgets asks the hook registered last
    // first, so an object made in an inner scope answers before one that is still alive outside
    // it.
    ResultsDialogs() { Register(); }
    ~ResultsDialogs() override { Unregister(); }

    wxString path;
    // Reply to boxes that offer Cancel; a box without that button gets wxID_OK whatever stands
    // here.
    int askAnswer = wxID_OK;
    std::vector<wxString> boxes;
    std::vector<wxString> fileDialogs;
    wxString defaultName;

protected:
    // Any result other than wxID_NONE keeps the dialog off the screen and becomes the return value
    // of its ShowModal, so no test waits for a user.
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        {
            boxes.push_back(box->GetTitle() + "|" + box->GetMessage());
            return (box->GetMessageDialogStyle() & wxCANCEL) ? askAnswer : wxID_OK;
        }
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
        {
            fileDialogs.push_back(files->GetMessage());
            defaultName = files->GetFilename();
            // An empty path plays the user who cancels. The title and the proposed name are
            // recorded before this, so they can be checked in that case too.
            if (path.empty())
                return wxID_CANCEL;
            files->SetPath(path);
            // The caller reads the path as soon as it gets wxID_OK, so events are pumped until the
            // dialog reports one, with a limit on the wait.
            EventPump::until([files] { return !files->GetPath().empty(); }, 3000);
            return wxID_OK;
        }
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// Index 1 of m_eventTimes takes the primary times and index 2 the secondary ones, in the order
// given. The caller owns the log.
std::unique_ptr<TriggerLog> logOf(const std::vector<double>& primary, const std::vector<double>& secondary)
{
    auto log = std::make_unique<TriggerLog>();
    for (double t : primary)
        log->m_eventTimes[1].Add(t);
    for (double t : secondary)
        log->m_eventTimes[2].Add(t);
    return log;
}

// Cells are read as displayed text, so comparisons also cover the number of decimals. A grid
// without rows gives an empty vector.
std::vector<std::vector<wxString>> rowsOf(wxGrid* grid)
{
    std::vector<std::vector<wxString>> rows;
    for (int r = 0; r < grid->GetNumberRows(); ++r)
    {
        std::vector<wxString> row;
        for (int c = 0; c < grid->GetNumberCols(); ++c)
            row.push_back(grid->GetCellValue(r, c));
        rows.push_back(row);
    }
    return rows;
}

// What Python's csv module reads from the file: one line per row, fields joined by "|", and
// first whether every line ended in CR LF.
std::string pythonRows(const wxString& path)
{
    // The line ends are counted on the raw bytes: each LF must belong to a CR LF and the file must
    // end in one, so an empty file reports "lf". The second open uses newline='' to hand the line
    // ends to the csv module untouched.
    const std::string command =
        "python3 -c \"import csv,sys\n"
        "data=open(sys.argv[1],'rb').read()\n"
        "print('crlf' if data.count(b'\\r\\n')==data.count(b'\\n') and data.endswith(b'\\r\\n') else 'lf')\n"
        "for row in csv.reader(open(sys.argv[1],newline='',encoding='utf-8')): print('|'.join(row))\" '" +
        path.ToStdString() + "'";
    std::string out;
    // If the command cannot be started the result stays empty, which fails the comparison in the
    // caller.
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}
} // namespace

class TriggerLogResultsTest : public ::testing::Test
{
protected:
    // Locals of the test body, the log among them, are already gone when this runs. Destroy only
    // schedules the deletion of a top-level window, so events are pumped afterwards to let it
    // happen while the fixture's members still exist.
    void TearDown() override
    {
        for (wxWindow* w : made)
            w->Destroy();
        EventPump::forMs(20);
    }
    // The window has no parent and the returned pointer does not own it; the entry in made is what
    // gets it destroyed in TearDown.
    TriggerLogResults* open(const TriggerLog* log)
    {
        auto* window = new TriggerLogResults(nullptr, log);
        made.push_back(window);
        window->Show();
        return window;
    }

    ShippedProgramTree tree;
    // Bound to a part of tree, so it must stay declared after it.
    const TempDir& writable = tree.writable();
    std::vector<wxWindow*> made;
};

TEST_F(TriggerLogResultsTest, TheTimeLineMergesBothTriggersAndMarksMissingTeeth)
{
    const wxString E;
    // Rules behind the expected rows: a difference runs from the previous event of either trigger,
    // or from 0 for the first row, and the number in brackets counts within its own trigger. The
    // ratio divides a primary's difference by that of the primary before it, and the first primary
    // shows 1.00. With primaries 10, 20, 30 and a secondary at 15, the primary at 20 gets 20 - 15
    // = 5 and 5 / 10 = 0.50, and the one at 30 gets 10 / 5 = 2.00.
    struct Case
    {
        const char* what;
        std::vector<double> primary, secondary;
        // A ratio of 1.50 gets no comment, 2.00 means one missing tooth and 2.50 two. The cycle
        // number counts table rows since the last marked row, secondaries included: marks in rows
        // 2 and 6 give cycle=2 and cycle=4, and a mark in row 3 with a secondary above it gives
        // cycle=3.
        std::vector<std::vector<wxString>> rows;
    } cases[] = {
        {"only primaries", {10, 20, 30}, {},
         {{"10.000, (0)", "10.000", "1.00", E, E, E},
          {"20.000, (1)", "10.000", "1.00", E, E, E},
          {"30.000, (2)", "10.000", "1.00", E, E, E}}},
        {"only secondaries", {}, {5, 25},
         {{E, E, E, "5.000, (0)", "5.000", E}, {E, E, E, "25.000, (1)", "20.000", E}}},
        {"a secondary at the time of a primary comes first", {10, 20}, {20},
         {{"10.000, (0)", "10.000", "1.00", E, E, E},
          {E, E, E, "20.000, (0)", "10.000", E},
          {"20.000, (1)", "0.000", "0.00", E, E, E}}},
        {"a secondary between primaries shortens the next interval", {10, 20, 30}, {15},
         {{"10.000, (0)", "10.000", "1.00", E, E, E},
          {E, E, E, "15.000, (0)", "5.000", E},
          {"20.000, (1)", "5.000", "0.50", E, E, E},
          {"30.000, (2)", "10.000", "2.00", E, E, "MISSING TOOTH: 1, cycle=3"}}},
        {"a doubled interval, exactly 1.5, and 2.5", {10, 20, 40, 50, 65, 75, 100},  {},
         {{"10.000, (0)", "10.000", "1.00", E, E, E},
          {"20.000, (1)", "10.000", "1.00", E, E, E},
          {"40.000, (2)", "20.000", "2.00", E, E, "MISSING TOOTH: 1, cycle=2"},
          {"50.000, (3)", "10.000", "0.50", E, E, E},
          {"65.000, (4)", "15.000", "1.50", E, E, E},
          {"75.000, (5)", "10.000", "0.67", E, E, E},
          {"100.000, (6)", "25.000", "2.50", E, E, "MISSING TOOTH: 2, cycle=4"}}},
        {"primaries after the last secondary", {10, 20, 30}, {5},
         {{E, E, E, "5.000, (0)", "5.000", E},
          {"10.000, (0)", "5.000", "1.00", E, E, E},
          {"20.000, (1)", "10.000", "2.00", E, E, "MISSING TOOTH: 1, cycle=2"},
          {"30.000, (2)", "10.000", "1.00", E, E, E}}},
        {"nothing", {}, {}, {}},
    };
    // Windows of earlier cases stay open until TearDown, so the lookups below go through this
    // case's own window.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto log = logOf(c.primary, c.secondary);
        TriggerLogResults* window = open(log.get());
        // The window keeps its own copy: the log may go while it is open.
        log.reset();
        EXPECT_EQ(window->GetTitle(), "Trigger log results");
        wxGrid* grid = window->getGrid();
        ASSERT_EQ(grid->GetNumberCols(), 6);
        std::vector<wxString> labels;
        for (int col = 0; col < 6; ++col)
            labels.push_back(grid->GetColLabelValue(col));
        EXPECT_EQ(labels, (std::vector<wxString>{"Primary Time (ms)", "Primary Diff (ms)", "Primary Diff Ratio",
                                                 "Secondary Time (ms)", "Secondary Diff (ms)", "Comment"}));
        EXPECT_EQ(rowsOf(grid), c.rows);
        // An empty table is told in words, not left for the user to puzzle over.
        if (c.rows.empty())
        {
            // The notice exists only for an empty table; the assertion stops the test before the
            // null pointer would be used.
            ASSERT_NE(window->getEmptyNotice(), nullptr);
            EXPECT_TRUE(window->getEmptyNotice()->IsShownOnScreen());
            EXPECT_EQ(window->getEmptyNotice()->GetLabel(),
                      "The trigger log holds no trigger events. Check that the engine turns while the log is "
                      "captured, then start it again.");
        }
        else
            EXPECT_EQ(window->getEmptyNotice(), nullptr);
        for (wxString label : {"Close", "Save table to CSV", "Save triggerlog file"})
            EXPECT_NE(WindowLookup::buttonLabelled(window, label), nullptr) << label;
    }
}

TEST_F(TriggerLogResultsTest, TheCsvReadsBackWithItsHeaderLinesAndQuotedCells)
{
    struct Case
    {
        const char* what;
        std::vector<double> primary;
        wxString version, created, serial;
        // The first line is the verdict that pythonRows prints, not part of the file. The two
        // lines starting with ";" hold no comma and so read back as a single field.
        std::string expected;
    } cases[] = {
        {"rows and full header", {12.345, 24.690, 49.380}, "1.1.80", "2026-12-29 14:03:59", "K5_0042",
         "crlf\n"
         "; This is a csv-formatted version of a quor trigger log file\n"
         "; Created on: 2026-12-29 14:03:59 - Serial number: K5_0042 - Firmware version: 1.1.80\n"
         "id|Primary Time (ms)|Primary Diff (ms)|Primary Diff Ratio|Secondary Time (ms)|Secondary Diff (ms)|Comment\n"
         "0|12.345, (0)|12.345|1.00|||\n"
         "1|24.690, (1)|12.345|1.00|||\n"
         "2|49.380, (2)|24.690|2.00|||MISSING TOOTH: 1, cycle=2\n"},
        {"an empty table and an unknown header", {}, "", "", "",
         "crlf\n"
         "; This is a csv-formatted version of a quor trigger log file\n"
         "; Created on: (unknown) - Serial number: (unknown) - Firmware version: (unknown)\n"
         "id|Primary Time (ms)|Primary Diff (ms)|Primary Diff Ratio|Secondary Time (ms)|Secondary Diff (ms)|Comment\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto log = logOf(c.primary, {});
        // The header texts come from the log and are set before the window is built from it. Empty
        // ones are expected as "(unknown)".
        log->m_firmwareVersion = c.version;
        log->m_creationTime = c.created;
        log->m_serialNumber = c.serial;
        TriggerLogResults* window = open(log.get());
        // This test writes no such log; the name serves to check the proposed one, which loses its
        // folder and has its ending replaced by .csv.
        window->setFileName(writable.file("K5_0042-2026-12-29-14.03.59.triggerlog"));
        ResultsDialogs dialogs;
        // The first two letters of the description keep the outputs apart: "ro.csv" and "an.csv".
        const wxString csv = writable.file(wxString(c.what).Left(2) + ".csv");
        dialogs.path = csv;
        WindowLookup::press(WindowLookup::buttonLabelled(window, "Save table to CSV"));
        EXPECT_EQ(dialogs.fileDialogs, (std::vector<wxString>{"Save file"}));
        EXPECT_EQ(dialogs.defaultName, "K5_0042-2026-12-29-14.03.59.csv");
        EXPECT_EQ(dialogs.boxes, (std::vector<wxString>{"|CSV saved"}));
        EXPECT_EQ(pythonRows(csv), c.expected);
        // The "," cells are quoted on disk, the others are not.
        if (!c.primary.empty())
        {
            // Python removes the quotes while parsing, so they can only be seen in the raw text.
            // The leading CR LF ties the match to the start of a row. The empty table has no row 0
            // to look for.
            EXPECT_NE(TempDir::readText(csv).find("\r\n0,\"12.345, (0)\",12.345,1.00,,,\r\n"), std::string::npos);
        }
    }
}

TEST_F(TriggerLogResultsTest, TheCsvIsNotWrittenWhenTheDialogIsCancelledAndAFailureIsShown)
{
    auto log = logOf({1, 2}, {});
    TriggerLogResults* window = open(log.get());
    // The path is still empty, so the first press is answered with Cancel and must end without any
    // message.
    ResultsDialogs dialogs;
    WindowLookup::press(WindowLookup::buttonLabelled(window, "Save table to CSV"));
    EXPECT_TRUE(dialogs.boxes.empty());
    // A folder of that name stands where the table should go.
    ASSERT_TRUE(wxMkdir(writable.file("table.csv")));
    dialogs.path = writable.file("table.csv");
    WindowLookup::press(WindowLookup::buttonLabelled(window, "Save table to CSV"));
    // The cancelled attempt left no box behind, so this one box belongs to the failed save.
    EXPECT_EQ(dialogs.boxes, (std::vector<wxString>{"Error|An error occured when saving file"}));
}

TEST_F(TriggerLogResultsTest, TheLogFileIsCopiedElsewhereButNeverOntoItself)
{
    const wxString original = writable.file("K5-2026-12-29-14.03.59.triggerlog");
    // The length 6 is passed because the literal contains a zero byte, at which a plain C string
    // would end. The zeros and high bytes make a copy in text form show up as a difference.
    std::string bytes(512, '\0');
    bytes += std::string("\x01\x00\x01\xE1\xC0\x7E", 6);
    TempDir::writeText(original, bytes);
    auto log = logOf({1}, {});
    TriggerLogResults* window = open(log.get());
    window->setFileName(original);
    wxButton* copy = WindowLookup::buttonLabelled(window, "Save triggerlog file");

    ResultsDialogs dialogs;
    // Declining the question must end the action before a file dialog appears.
    dialogs.askAnswer = wxID_CANCEL;
    WindowLookup::press(copy);
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_TRUE(dialogs.boxes[0].StartsWith("Information|The triggerlog file is already saved as " + original +
                                            "\nClick OK to save it"));
    EXPECT_TRUE(dialogs.fileDialogs.empty());

    {
        // Registered after the outer hook, this one takes all dialogs of the block and accepts the
        // question by its default answer. Choosing the original path again must then leave the
        // file as it was, with a log line in place of a second box.
        ResultsDialogs same;
        same.path = original;
        LogCapture logged;
        WindowLookup::press(copy);
        EXPECT_EQ(same.fileDialogs, (std::vector<wxString>{"Save triggerlog file as..."}));
        EXPECT_EQ(same.defaultName, "K5-2026-12-29-14.03.59");
        EXPECT_EQ(same.boxes.size(), 1u) << "only the question";
        EXPECT_EQ(logged.countContaining("Same file selected. Unsuccessful"), 1u);
        EXPECT_EQ(TempDir::readText(original), bytes);
    }
    {
        ResultsDialogs elsewhere;
        const wxString copied = writable.file("copy.triggerlog");
        elsewhere.path = copied;
        WindowLookup::press(copy);
        // The question comes first, so the outcome is the last box recorded.
        EXPECT_EQ(elsewhere.boxes.back(), "Information|File saved");
        const std::string cmp = "cmp -s '" + original.ToStdString() + "' '" + copied.ToStdString() + "'";
        // cmp exits with 0 only when both files are equal byte for byte.
        EXPECT_EQ(std::system(cmp.c_str()), 0);
    }
    {
        ResultsDialogs gone;
        gone.path = writable.file("again.triggerlog");
        // Without a file name there is nothing to copy from: the save must report an error and
        // leave no file at the chosen path.
        window->setFileName(wxEmptyString);
        WindowLookup::press(copy);
        EXPECT_EQ(gone.boxes.back(), "Error|An error occured when saving file");
        EXPECT_FALSE(wxFileExists(gone.path));
    }
}
