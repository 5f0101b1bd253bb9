// Interpolated cells of the fuel table wait for Send, typed and stepped ones go at once. On the
// running main window against the simulated K5: the grid frames the cells the ECU does not hold,
// and every road that would put the ECU's values over them asks first, Send, Drop or Cancel
// each doing what it says, on the ECU's pages and on the grid alike.
#include "tuning/editors/UnsentEditsQuestion.h"
#include "tuning/tables/QUORTableEditor.h"
#include "tuning/tables/TableEditor.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "shell/toolbars/TbTbSerialMode.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "tools/configtransfer/OpenQuorCfgDialog.h"
#include "application/mainwindow/MainFrameCommands.h"
#include "ecudata/staticdata/STDataModelBase.h"
#include "support/MenuClicks.h"
#include "support/NextFileDialogs.h"
#include "support/PixelColour.h"
#include "support/SampleK5Window.h"
#include "support/ScreenInput.h"
#include "support/ToolBarClicks.h"
#include "support/XWindowOf.h"
#include "support/XWindows.h"

#include <wx/button.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The grid's kept image and where it fills a cell.
struct GridPeek : QUORTableEditor
{
    static wxImage kept(const QUORTableEditor& grid)
    {
        wxBitmap* buffer = grid.*(&GridPeek::m_bufferBitmap);
        return buffer != nullptr && buffer->IsOk() ? buffer->ConvertToImage() : wxImage();
    }
    static wxRect fill(const QUORTableEditor& grid, int row, int column)
    {
        return (grid.*(&GridPeek::visibleFillRect))(row, column);
    }
};

// The question about unsent values gets the answer the test set, and so does the question
// at exit; a log's file chooser takes the test's file. Every other question is unexpected.
class UnsentAnswers : public NextFileDialogs
{
public:
    int reply = wxID_NONE;
    std::vector<wxString> asked;
    // The first button each question offered: Send while the link is up, Drop without it.
    std::vector<wxString> firstButtons;
    int exitReply = wxID_NONE;
    // The exit question's buttons as shown, Yes, No and Cancel.
    std::vector<wxString> exitButtons;
    // The boxes of a config upload, read and closed; the choice for a config file opened
    // while the ECU is connected.
    std::vector<wxString> uploadBoxes;
    int openConfigReply = wxID_NONE;
    int openConfigAsked = 0;

protected:
    int answer(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        if (box != nullptr && dialog->GetTitle() == UnsentEditsQuestion::title())
        {
            asked.push_back(box->GetMessage());
            firstButtons.push_back(box->GetYesLabel());
            return reply;
        }
        if (box != nullptr && dialog->GetTitle() == "Confirm exit" && exitReply != wxID_NONE)
        {
            exitButtons = {box->GetYesLabel(), box->GetNoLabel(), box->GetCancelLabel()};
            return exitReply;
        }
        // The verdict of a verify says "failed" in its title where the file and the ECU differ.
        if (box != nullptr && (dialog->GetTitle() == "Upload config" || dialog->GetTitle().StartsWith("Verify config")))
        {
            uploadBoxes.push_back(dialog->GetTitle() + ": " + box->GetMessage());
            return (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_OK;
        }
        if (dynamic_cast<OpenQuorCfgDialog*>(dialog) != nullptr && openConfigReply != wxID_NONE)
        {
            ++openConfigAsked;
            return openConfigReply;
        }
        return NextFileDialogs::answer(dialog);
    }
};

// A way to the question, and whether the window goes once it is answered other than Cancel.
struct Road
{
    const char* name;
    bool closes;
    std::function<void()> take;
};

// The answers to the question about unsent values with Send in it, and with Drop and Cancel
// alone (Drop in the place of Yes there).
struct Answer
{
    const char* name;
    int reply;
};
const Answer sendDropOrCancel[] = {{"Cancel", wxID_CANCEL}, {"Drop", wxID_NO}, {"Send", wxID_YES}};
const Answer dropOrCancel[] = {{"Cancel", wxID_NO}, {"Drop", wxID_YES}};

using Bytes = MegatunePersona::Bytes;

class TableUnsentEditsEcuTest : public SampleK5Window
{
protected:
    ~TableUnsentEditsEcuTest() override { closeWindows(); }

    // The fuel table open, its grid focused by a click on a cell.
    void openFuelTable()
    {
        fuel = dynamic_cast<wxFrame*>(openDialog("Tuning", "Fuel table (VE)"));
        ASSERT_NE(fuel, nullptr);
        ASSERT_TRUE(EventPump::until([&] { return fuelGridShowsTheEcu(); }, 10000));
        grid = dynamic_cast<QUORTableEditor*>(WindowLookup::childOf<TableEditor>(fuel)->getTableControl());
        ASSERT_NE(grid, nullptr);
        fuel->Raise();
        ASSERT_TRUE(EventPump::until([&] { return grid->IsShownOnScreen(); }, 5000));
        EventPump::forMs(200);
        ASSERT_TRUE(CanvasProbes::focusFrame(fuel));
        click(3, 3);
        ASSERT_TRUE(EventPump::until([&] { return wxWindow::FindFocus() == grid; }, 3000));
    }
    void click(int row, int column)
    {
        const wxRect rect = grid->cellRect(row, column);
        ASSERT_TRUE(CanvasProbes::pointTo(grid, wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2)));
        ASSERT_TRUE(CanvasProbes::xdotool("click 1"));
        EventPump::forMs(150);
    }
    // From over the grid, so that the button sees the pointer come in as a user's would.
    void clickButton(const wxString& label, wxWindow* window = nullptr)
    {
        ASSERT_TRUE(CanvasProbes::pointTo(grid, wxPoint(5, 5)));
        EventPump::forMs(100);
        EXPECT_TRUE(ScreenInput::clickOn(WindowLookup::buttonLabelled(window ? window : fuel, label)));
    }
    void press(const std::string& keys)
    {
        ASSERT_TRUE(CanvasProbes::key(keys));
        EventPump::forMs(150);
    }

    // The grid shows the table's last row at the top.
    int tableRow(int gridRow) const { return grid->getRowCount() - 1 - gridRow; }
    double workingValue(int gridRow, int column) const
    {
        return double(data()->getValue(*cells(), tableRow(gridRow), column));
    }
    double ecuValue(int gridRow, int column) const
    {
        return double(data()->getEcuValue(*cells(), tableRow(gridRow), column));
    }
    static const Symbol* cells() { return MTConfigData::getGlobal()->getSymbol("v"); }

    // The table's bytes as the simulated ECU holds them, and as the working image does.
    static int tableSize()
    {
        const Symbol& v = *cells();
        return std::max(1, v.m_shape[0]) * std::max(1, v.m_shape[1]) * v.m_sizeOf;
    }
    Bytes ecuBytes() const
    {
        const Bytes page = persona->megatune().pageImage(cells()->m_pageNo);
        const size_t from = size_t(cells()->m_offset);
        const size_t to = std::min(page.size(), from + size_t(tableSize()));
        return from < to ? Bytes(page.begin() + long(from), page.begin() + long(to)) : Bytes();
    }
    Bytes workingBytes() const { return imageBytes(*data()->getWorkingModel()); }
    // What the window holds as the ECU's.
    Bytes mirrorBytes() const { return imageBytes(*data()->getEcuModel()); }
    static Bytes imageBytes(STDataModelBase& image)
    {
        Bytes bytes;
        for (int i = 0; i < tableSize(); ++i)
            bytes.push_back(image.getRawData(cells()->m_pageNo, cells()->m_offset + i));
        return bytes;
    }

    // A 4 x 4 block highlighted and interpolated, after a step of a cell inside it (sent at
    // once), so that some cell changes also where the block was interpolated before: the cells
    // that changed wait for Send. False when none changed.
    bool interpolateABlock()
    {
        click(4, 4);
        const double stepped = ecuValue(4, 4);
        press("r");
        if (!EventPump::until([&] { return ecuValue(4, 4) != stepped && unsentCells().empty(); }, 3000))
            return false;
        click(3, 3);
        press("ctrl+Right ctrl+Right ctrl+Right ctrl+Down ctrl+Down ctrl+Down");
        press("i");
        return EventPump::until([&] { return !unsentCells().empty(); }, 3000);
    }
    // The cells whose working value the ECU does not hold.
    std::vector<std::pair<int, int>> unsentCells() const
    {
        std::vector<std::pair<int, int>> found;
        for (int r = 0; r < grid->getRowCount(); ++r)
            for (int c = 0; c < grid->getColumnCount(); ++c)
                if (workingValue(r, c) != ecuValue(r, c))
                    found.emplace_back(r, c);
        return found;
    }
    // Cells the grid frames although the ECU holds them, or does not frame although it does not.
    std::string wronglyMarked() const
    {
        std::string wrong;
        for (int r = 0; r < grid->getRowCount(); ++r)
            for (int c = 0; c < grid->getColumnCount(); ++c)
                if (grid->isCellUnsent(r, c) != (workingValue(r, c) != ecuValue(r, c)))
                    wrong += " " + std::to_string(r) + "," + std::to_string(c);
        return wrong;
    }
    // Every cell shows the working value.
    bool gridShowsTheWorkingValues() const
    {
        for (int r = 0; r < grid->getRowCount(); ++r)
            for (int c = 0; c < grid->getColumnCount(); ++c)
                if (grid->getCellValue(r, c) != workingValue(r, c))
                    return false;
        return true;
    }

    // The fuel table open, anew where the last answer closed it, with interpolated cells that
    // wait for Send.
    void openWithUnsentCells()
    {
        if (windowTitled("Fuel table (VE)") == nullptr || fuel == nullptr)
        {
            openFuelTable();
            if (HasFatalFailure())
                return;
        }
        if (unsentCells().empty())
        {
            ASSERT_TRUE(interpolateABlock());
        }
        EventPump::forMs(200);
    }
    // One question more than the asked ones, about the configuration as a whole.
    static void askedAboutTheConfiguration(const UnsentAnswers& dialogs, size_t asked)
    {
        ASSERT_TRUE(EventPump::until([&] { return dialogs.asked.size() == asked + 1; }, 5000)) << "no question";
        EXPECT_TRUE(dialogs.asked.back().StartsWith("The configuration")) << dialogs.asked.back();
    }
    // After a transfer: its message window closed, once up, then the table's window, which has
    // nothing left to ask about.
    void closeMessagesAndTheTable(const UnsentAnswers& dialogs, int messagesMs)
    {
        EventPump::until([&] { return windowTitled("Quor Messages") != nullptr; }, messagesMs);
        if (wxWindow* messages = windowTitled("Quor Messages"))
            messages->Close();
        const size_t questions = dialogs.asked.size();
        fuel->Close();
        EXPECT_TRUE(EventPump::until([&] { return windowTitled("Fuel table (VE)") == nullptr; }, 5000));
        EXPECT_EQ(dialogs.asked.size(), questions);
        fuel = nullptr;
        grid = nullptr;
    }
    static wxString sampleConfig()
    {
        return wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/config_1.4.0.quorcfg";
    }

    // Takes each road with each answer, from the fuel table with interpolated cells.
    void takeEveryRoad(const std::vector<Road>& roads);

    CanvasProbes::PointerLock pointer;
    wxFrame* fuel = nullptr;
    QUORTableEditor* grid = nullptr;
};
// The roads and the input switch each in a suite of their own, for the time each takes.
class TableUnsentRoadsEcuTest : public TableUnsentEditsEcuTest
{
};
// Each way to close the window in a suite of its own: each answer opens it again, which is slow.
class TableUnsentCloseBoxEcuTest : public TableUnsentEditsEcuTest
{
};
class TableUnsentCloseEscapeEcuTest : public TableUnsentEditsEcuTest
{
};
class TableUnsentCloseButtonEcuTest : public TableUnsentEditsEcuTest
{
};
class TableUnsentSwitchEcuTest : public TableUnsentEditsEcuTest
{
};
class TableUnsentConfigEcuTest : public TableUnsentEditsEcuTest
{
};
class TableUnsentVerifyEcuTest : public TableUnsentEditsEcuTest
{
};
class TableUnsentInputEcuTest : public TableUnsentEditsEcuTest
{
};
} // namespace

TEST_F(TableUnsentEditsEcuTest, TheGridFramesTheCellsThatWaitForSendAndOnlyThose)
{
    UnsentAnswers dialogs;
    ASSERT_TRUE(startedOnline());
    openFuelTable();
    if (HasFatalFailure())
        return;
    const Bytes start = ecuBytes();
    ASSERT_FALSE(start.empty());

    // A step goes to the ECU at once: the cell is changed (red) but framed as unsent never.
    click(8, 8);
    const double before = grid->getCellValue(8, 8);
    press("e");
    ASSERT_TRUE(EventPump::until([&] { return ecuValue(8, 8) == before + 1; }, 5000));
    EXPECT_TRUE(EventPump::until([&] { return ecuBytes() != start; }, 5000)) << "the step reached the ECU";
    EXPECT_FALSE(grid->isCellUnsent(8, 8));
    EXPECT_EQ(wronglyMarked(), "");

    // Interpolated cells wait; exactly they are framed, in the unsent colour on the screen.
    ASSERT_TRUE(interpolateABlock());
    EventPump::forMs(300);
    const auto unsent = unsentCells();
    EXPECT_EQ(wronglyMarked(), "");
    EXPECT_EQ(ecuBytes(), mirrorBytes()) << "nothing interpolated is on the ECU";
    EXPECT_NE(ecuBytes(), workingBytes());
    grid->Refresh();
    grid->Update();
    EventPump::forMs(300);
    const wxImage image = GridPeek::kept(*grid);
    ASSERT_TRUE(image.IsOk());
    const wxColour frameColour = grid->getUnsentColour();
    for (int r = 2; r <= 7; ++r)
        for (int c = 2; c <= 7; ++c)
        {
            SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
            const wxRect rect = GridPeek::fill(*grid, r, c);
            const wxPoint edge(rect.x, rect.y + rect.height / 2);
            EXPECT_EQ(pixelNear(image, edge.x, edge.y, frameColour, 30), grid->isCellUnsent(r, c));
        }

    // The write key sends them: no frame is left, and the ECU holds what the grid shows.
    press("ctrl+Return");
    EXPECT_TRUE(EventPump::until([&] { return unsentCells().empty(); }, 5000));
    EXPECT_TRUE(EventPump::until([&] { return ecuBytes() == workingBytes(); }, 5000));
    EXPECT_EQ(wronglyMarked(), "");
    for (const auto& cell : unsent)
        EXPECT_FALSE(grid->isCellUnsent(cell.first, cell.second)) << cell.first << "," << cell.second;
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// Each road asked three times: Cancel keeps everything, Drop puts the ECU's values back and
// Send writes the interpolated ones. A road that closes the window opens it again afterwards.
void TableUnsentEditsEcuTest::takeEveryRoad(const std::vector<Road>& roads)
{
    UnsentAnswers dialogs;
    ASSERT_TRUE(startedOnline());
    openFuelTable();
    if (HasFatalFailure())
        return;
    for (const Road& road : roads)
        for (const auto& answer : sendDropOrCancel)
        {
            SCOPED_TRACE(std::string(road.name) + ", " + answer.name);
            openWithUnsentCells();
            if (HasFatalFailure())
                return;
            const Bytes onTheEcu = ecuBytes();
            const Bytes interpolated = workingBytes();
            ASSERT_NE(onTheEcu, interpolated);
            const size_t asked = dialogs.asked.size();
            dialogs.reply = answer.reply;
            road.take();
            ASSERT_TRUE(EventPump::until([&] { return dialogs.asked.size() == asked + 1; }, 5000))
                << "no question";
            EXPECT_TRUE(dialogs.asked.back().Contains("Fuel table (VE)")) << dialogs.asked.back();
            const bool gone = road.closes && answer.reply != wxID_CANCEL;
            EXPECT_EQ(EventPump::until([&] { return windowTitled("Fuel table (VE)") == nullptr; }, gone ? 5000 : 300),
                      gone);
            if (answer.reply == wxID_YES)
            {
                EXPECT_TRUE(EventPump::until([&] { return ecuBytes() == interpolated; }, 5000)) << "sent";
            }
            else
            {
                EventPump::forMs(300);
                EXPECT_EQ(ecuBytes(), onTheEcu) << "nothing written";
            }
            EXPECT_EQ(workingBytes(), answer.reply == wxID_NO ? onTheEcu : interpolated);
            if (gone)
            {
                fuel = nullptr;
                grid = nullptr;
                continue;
            }
            EXPECT_TRUE(EventPump::until([&] { return gridShowsTheWorkingValues(); }, 5000));
            EXPECT_EQ(wronglyMarked(), "");
            EXPECT_EQ(unsentCells().empty(), answer.reply != wxID_CANCEL);
        }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// The reads of the ECU's values: the grid's key and the window's button.
TEST_F(TableUnsentRoadsEcuTest, EveryReadAsksAndEachAnswerDoesWhatItSays)
{
    takeEveryRoad({
        {"F5 in the grid", false, [this] { press("F5"); }},
        {"the Refresh button", false, [this] { clickButton("Refresh"); }},
    });
}

// The ways a user closes the table's window.
TEST_F(TableUnsentCloseBoxEcuTest, TheCloseBoxAsksAndEachAnswerDoesWhatItSays)
{
    takeEveryRoad({{"the close box", true, [this] { EXPECT_TRUE(XWindows::requestClose(xWindowOf(fuel))); }}});
}

TEST_F(TableUnsentCloseEscapeEcuTest, EscapeAsksAndEachAnswerDoesWhatItSays)
{
    takeEveryRoad({{"Escape", true, [this] { press("Escape"); }}});
}

TEST_F(TableUnsentCloseButtonEcuTest, TheCloseButtonAsksAndEachAnswerDoesWhatItSays)
{
    takeEveryRoad({{"the Close button", true, [this] { clickButton("Close"); }}});
}

// Opening a log puts its pages in place of the working values: asked first. Cancel stays on the
// ECU with everything; Drop opens the log, and back on the ECU its values are the ECU's; Send
// writes the interpolated values, which the ECU still holds when the window comes back to it.
TEST_F(TableUnsentSwitchEcuTest, OpeningALogAsksAndTheEcuHoldsWhatTheAnswerSaid)
{
    UnsentAnswers dialogs;
    ASSERT_TRUE(startedOnline());
    const wxString log = wxString(TestPaths::programDir()) + "/defaultfirmwareconfigs/k5-1.4.0-example.quorlog";
    const struct
    {
        const char* name;
        int reply;
        bool opened;
    } answers[] = {{"Cancel", wxID_CANCEL, false}, {"Drop", wxID_NO, true}, {"Send", wxID_YES, true}};
    for (const auto& answer : answers)
    {
        SCOPED_TRACE(answer.name);
        // The switch rebuilds the dialogs: the table is opened anew.
        openWithUnsentCells();
        if (HasFatalFailure())
            return;
        const Bytes onTheEcu = ecuBytes();
        const Bytes interpolated = workingBytes();
        ASSERT_NE(onTheEcu, interpolated);
        const size_t asked = dialogs.asked.size();
        dialogs.reply = answer.reply;
        dialogs.nextFile = log;
        ASSERT_EQ(MenuClicks::choose(frame.get(), {"File", "Open Log file"}), "");
        ASSERT_NO_FATAL_FAILURE(askedAboutTheConfiguration(dialogs, asked));
        if (!answer.opened)
        {
            EventPump::forMs(500);
            EXPECT_EQ(frame->getController()->getOfflineState(), 0);
            EXPECT_EQ(ecuBytes(), onTheEcu);
            EXPECT_EQ(workingBytes(), interpolated);
            EXPECT_EQ(wronglyMarked(), "");
            continue;
        }
        const Bytes expected = answer.reply == wxID_YES ? interpolated : onTheEcu;
        if (answer.reply == wxID_YES)
        {
            EXPECT_TRUE(EventPump::until([&] { return ecuBytes() == interpolated; }, 5000)) << "sent";
        }
        ASSERT_TRUE(EventPump::until([&] { return frame->getController()->getOfflineState() == 1; }, 15000));
        EXPECT_EQ(ecuBytes(), expected);
        fuel = nullptr;
        grid = nullptr;
        // And back on the ECU, as the input-source menu takes it.
        command(MF_INPUT_ECU);
        ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
        EXPECT_TRUE(EventPump::until([&] { return workingBytes() == expected; }, 10000));
        EXPECT_EQ(ecuBytes(), expected);
        EXPECT_EQ(changedCells().find(" v"), std::string::npos) << changedCells();
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// The question at exit offers to burn what the ECU does not keep yet; Cancel keeps the window
// and everything in it, from the close box as from File > Exit, and "Burn and exit" sends the
// interpolated values and burns them before the window goes.
TEST_F(TableUnsentEditsEcuTest, ExitOffersToBurnTheUnsentValuesAndCancelKeepsThem)
{
    UnsentAnswers dialogs;
    ASSERT_TRUE(startedOnline());
    openFuelTable();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(interpolateABlock());
    EventPump::forMs(200);
    const Bytes onTheEcu = ecuBytes();
    const Bytes interpolated = workingBytes();
    ASSERT_NE(onTheEcu, interpolated);
    const int burns = persona->megatune().burns();

    // No is the Cancel: the window, the grid and the ECU stay as they were.
    const struct
    {
        const char* name;
        std::function<void()> take;
    } stays[] = {
        {"the main window's close box", [this] { EXPECT_TRUE(XWindows::requestClose(xWindowOf(frame.get()))); }},
        {"File > Exit", [this] { EXPECT_EQ(MenuClicks::choose(frame.get(), {"File", "Exit"}), ""); }},
    };
    for (const auto& road : stays)
    {
        SCOPED_TRACE(road.name);
        dialogs.exitButtons.clear();
        dialogs.exitReply = wxID_NO;
        road.take();
        ASSERT_TRUE(EventPump::until([&] { return !dialogs.exitButtons.empty(); }, 5000)) << "no question";
        EXPECT_EQ(dialogs.exitButtons, (std::vector<wxString>{"Exit without burning", "Cancel", "Burn and exit"}));
        EventPump::forMs(500);
        ASSERT_TRUE(frame);
        EXPECT_NE(windowTitled("Fuel table (VE)"), nullptr);
        EXPECT_EQ(ecuBytes(), onTheEcu);
        EXPECT_EQ(workingBytes(), interpolated);
        EXPECT_EQ(persona->megatune().burns(), burns);
    }

    dialogs.exitReply = wxID_CANCEL;
    ASSERT_EQ(MenuClicks::choose(frame.get(), {"File", "Exit"}), "");
    EXPECT_TRUE(EventPump::until([&] { return !frame; }, 15000)) << "the window closed";
    EXPECT_EQ(ecuBytes(), interpolated);
    EXPECT_GT(persona->megatune().burns(), burns);
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// Another table from the Tuning menu opens in a window of its own: the fuel table's values stay
// as they are, unasked. That window's Refresh reads every open window's pages, so it asks about
// them: Cancel keeps them, Drop puts the ECU's values back in the fuel table too.
TEST_F(TableUnsentSwitchEcuTest, AnotherTableOpensBesideAndItsReadAsksAboutThisOne)
{
    UnsentAnswers dialogs;
    ASSERT_TRUE(startedOnline());
    openFuelTable();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(interpolateABlock());
    EventPump::forMs(200);
    const Bytes onTheEcu = ecuBytes();
    const Bytes interpolated = workingBytes();
    ASSERT_NE(onTheEcu, interpolated);

    ASSERT_EQ(MenuClicks::choose(frame.get(), {"Tuning", "Ignition advance"}), "");
    wxTopLevelWindow* ignition = nullptr;
    ASSERT_TRUE(EventPump::until([&] { return (ignition = windowTitled("Ignition advance")) != nullptr; }, 10000));
    EventPump::forMs(500);
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(windowTitled("Fuel table (VE)"), fuel);
    EXPECT_EQ(workingBytes(), interpolated);
    EXPECT_EQ(ecuBytes(), onTheEcu);
    EXPECT_EQ(wronglyMarked(), "");

    const struct
    {
        const char* name;
        int reply;
        const Bytes& working;
    } answers[] = {{"Cancel", wxID_CANCEL, interpolated}, {"Drop", wxID_NO, onTheEcu}};
    for (const auto& answer : answers)
    {
        SCOPED_TRACE(answer.name);
        const size_t asked = dialogs.asked.size();
        dialogs.reply = answer.reply;
        ignition->Raise();
        EventPump::forMs(200);
        clickButton("Refresh", ignition);
        ASSERT_TRUE(EventPump::until([&] { return dialogs.asked.size() == asked + 1; }, 5000)) << "no question";
        EXPECT_TRUE(EventPump::until([&] { return workingBytes() == answer.working; }, 5000));
        EventPump::forMs(300);
        EXPECT_EQ(ecuBytes(), onTheEcu);
        EXPECT_TRUE(EventPump::until([&] { return gridShowsTheWorkingValues(); }, 5000));
        EXPECT_EQ(wronglyMarked(), "");
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// "Exit without burning" is the old Yes: the window goes and the ECU keeps what it held.
TEST_F(TableUnsentSwitchEcuTest, ExitWithoutBurningLeavesTheEcuAsItWas)
{
    UnsentAnswers dialogs;
    ASSERT_TRUE(startedOnline());
    openFuelTable();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(interpolateABlock());
    EventPump::forMs(200);
    const Bytes onTheEcu = ecuBytes();
    const size_t writes = persona->megatune().writes().size();
    const int burns = persona->megatune().burns();
    dialogs.exitReply = wxID_YES;
    ASSERT_EQ(MenuClicks::choose(frame.get(), {"File", "Exit"}), "");
    EXPECT_TRUE(EventPump::until([&] { return !frame; }, 15000)) << "the window closed";
    EXPECT_FALSE(dialogs.exitButtons.empty());
    EventPump::forMs(300);
    EXPECT_EQ(ecuBytes(), onTheEcu);
    EXPECT_EQ(persona->megatune().writes().size(), writes);
    EXPECT_EQ(persona->megatune().burns(), burns);
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// A config file uploaded from Tools > Firmware > Config upload, and the ECU's pages read back,
// replace the working values: asked first. Cancel leaves everything, with no file chosen and
// nothing uploaded; Drop and Send upload the file, after which the ECU, the window and the grid
// hold the file's values, nothing framed. Send writes the interpolated values before.
TEST_F(TableUnsentConfigEcuTest, ConfigUploadAsksAndEachAnswerDoesWhatItSays)
{
    UnsentAnswers dialogs;
    ASSERT_TRUE(startedOnline());
    const wxString config = sampleConfig();
    for (const auto& answer : sendDropOrCancel)
    {
        SCOPED_TRACE(answer.name);
        openWithUnsentCells();
        if (HasFatalFailure())
            return;
        const Bytes onTheEcu = ecuBytes();
        const Bytes interpolated = workingBytes();
        ASSERT_NE(onTheEcu, interpolated);
        const size_t asked = dialogs.asked.size();
        dialogs.reply = answer.reply;
        dialogs.nextFile = config;
        dialogs.uploadBoxes.clear();
        ASSERT_EQ(MenuClicks::choose(frame.get(), {"Tools", "Firmware", "Config upload"}), "");
        ASSERT_NO_FATAL_FAILURE(askedAboutTheConfiguration(dialogs, asked));
        if (answer.reply == wxID_CANCEL)
        {
            EventPump::forMs(1000);
            EXPECT_EQ(dialogs.nextFile, config) << "no file was chosen";
            EXPECT_TRUE(dialogs.uploadBoxes.empty()) << dialogs.uploadBoxes.front();
            EXPECT_EQ(ecuBytes(), onTheEcu);
            EXPECT_EQ(workingBytes(), interpolated);
            EXPECT_EQ(wronglyMarked(), "");
            continue;
        }
        ASSERT_TRUE(EventPump::until(
            [&] {
                return std::any_of(dialogs.uploadBoxes.begin(), dialogs.uploadBoxes.end(),
                                   [](const wxString& box) { return box.StartsWith("Verify config"); });
            },
            60000))
            << dialogs.uploadBoxes.size() << " boxes";
        EXPECT_TRUE(dialogs.nextFile.empty()) << "the file was chosen";
        EXPECT_TRUE(EventPump::until([&] { return online(); }, 30000));
        EXPECT_TRUE(EventPump::until([&] { return workingBytes() == ecuBytes(); }, 10000));
        EXPECT_NE(ecuBytes(), interpolated) << "the file's values are on the ECU";
        EXPECT_TRUE(EventPump::until([&] { return gridShowsTheWorkingValues(); }, 5000));
        EXPECT_TRUE(unsentCells().empty());
        EXPECT_EQ(wronglyMarked(), "");
        // The upload's message window comes up after its boxes: out of the next menu's way,
        // and the table opened anew on top. Nothing is left to ask about as it closes.
        closeMessagesAndTheTable(dialogs, 3000);
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// File > Open Config file while the ECU is connected, the file opened offline: its values
// replace the working ones, asked first. Cancel leaves everything before the file's choices are
// offered; Drop opens the file with the ECU as it was; Send writes the interpolated values,
// which the ECU holds when the file is the input.
TEST_F(TableUnsentConfigEcuTest, OpeningAConfigFileAsksAndTheEcuHoldsWhatTheAnswerSaid)
{
    UnsentAnswers dialogs;
    dialogs.openConfigReply = OpenQuorCfgDialog::ANSWER_GO_OFFLINE;
    ASSERT_TRUE(startedOnline());
    const wxString config = sampleConfig();
    for (const auto& answer : sendDropOrCancel)
    {
        SCOPED_TRACE(answer.name);
        openWithUnsentCells();
        if (HasFatalFailure())
            return;
        const Bytes onTheEcu = ecuBytes();
        const Bytes interpolated = workingBytes();
        ASSERT_NE(onTheEcu, interpolated);
        const size_t asked = dialogs.asked.size();
        const int offered = dialogs.openConfigAsked;
        dialogs.reply = answer.reply;
        dialogs.nextFile = config;
        ASSERT_EQ(MenuClicks::choose(frame.get(), {"File", "Open Config file"}), "");
        ASSERT_NO_FATAL_FAILURE(askedAboutTheConfiguration(dialogs, asked));
        if (answer.reply == wxID_CANCEL)
        {
            EventPump::forMs(1000);
            EXPECT_EQ(dialogs.openConfigAsked, offered) << "the file's choices were offered";
            EXPECT_EQ(dialogs.nextFile, config) << "no file was chosen";
            EXPECT_EQ(frame->getController()->getOfflineState(), 0);
            EXPECT_EQ(ecuBytes(), onTheEcu);
            EXPECT_EQ(workingBytes(), interpolated);
            EXPECT_EQ(wronglyMarked(), "");
            continue;
        }
        const Bytes expected = answer.reply == wxID_YES ? interpolated : onTheEcu;
        ASSERT_TRUE(EventPump::until([&] { return dialogs.nextFile.empty(); }, 10000)) << "no file chosen";
        EXPECT_EQ(dialogs.openConfigAsked, offered + 1);
        ASSERT_TRUE(EventPump::until([&] { return frame->getController()->getOfflineState() != 0; }, 15000));
        EventPump::forMs(500);
        EXPECT_EQ(ecuBytes(), expected);
        EXPECT_EQ(dialogs.asked.size(), asked + 1) << "asked once";
        fuel = nullptr;
        grid = nullptr;
        // And back on the ECU, as the input-source menu takes it.
        command(MF_INPUT_ECU);
        ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
        EXPECT_TRUE(EventPump::until([&] { return workingBytes() == expected; }, 10000));
        EXPECT_EQ(ecuBytes(), expected);
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// Config verify reads the ECU's pages, which then stand in the working values: asked first.
// Cancel leaves everything and reads nothing; Drop leaves the ECU as it was and the window with
// its values; Send writes the interpolated values, which the ECU then holds and the window reads
// back, nothing framed.
TEST_F(TableUnsentVerifyEcuTest, ConfigVerifyAsksAndEachAnswerDoesWhatItSays)
{
    UnsentAnswers dialogs;
    ASSERT_TRUE(startedOnline());
    const wxString config = sampleConfig();
    for (const auto& answer : sendDropOrCancel)
    {
        SCOPED_TRACE(answer.name);
        openWithUnsentCells();
        if (HasFatalFailure())
            return;
        const Bytes onTheEcu = ecuBytes();
        const Bytes interpolated = workingBytes();
        ASSERT_NE(onTheEcu, interpolated);
        const size_t asked = dialogs.asked.size();
        dialogs.reply = answer.reply;
        dialogs.nextFile = config;
        ASSERT_EQ(MenuClicks::choose(frame.get(), {"Tools", "Firmware", "Config verify"}), "");
        ASSERT_NO_FATAL_FAILURE(askedAboutTheConfiguration(dialogs, asked));
        if (answer.reply == wxID_CANCEL)
        {
            EventPump::forMs(1500);
            EXPECT_EQ(ecuBytes(), onTheEcu);
            EXPECT_EQ(workingBytes(), interpolated);
            EXPECT_EQ(wronglyMarked(), "");
            continue;
        }
        const Bytes expected = answer.reply == wxID_YES ? interpolated : onTheEcu;
        EXPECT_TRUE(EventPump::until([&] { return ecuBytes() == expected && workingBytes() == expected; }, 30000));
        EXPECT_TRUE(EventPump::until([&] { return online(); }, 30000));
        EventPump::forMs(1500);
        EXPECT_EQ(ecuBytes(), expected);
        EXPECT_EQ(workingBytes(), expected);
        EXPECT_TRUE(EventPump::until([&] { return gridShowsTheWorkingValues(); }, 5000));
        EXPECT_EQ(wronglyMarked(), "");
        closeMessagesAndTheTable(dialogs, 1000);
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// A config file opened offline and a value of its fuel table stepped: the ECU as the input again
// (the input-source menu's row) puts the ECU's pages over it, asked first, Drop or Cancel alone.
// Cancel stays on the file with the value; Drop takes the ECU, whose values the window then
// holds. The ECU never gets the file's value.
TEST_F(TableUnsentInputEcuTest, BackFromAFileToTheEcuAsksAndEachAnswerDoesWhatItSays)
{
    UnsentAnswers dialogs;
    dialogs.openConfigReply = OpenQuorCfgDialog::ANSWER_GO_OFFLINE;
    ASSERT_TRUE(startedOnline());
    const Bytes onTheEcu = ecuBytes();
    const wxString config = sampleConfig();
    for (const auto& answer : dropOrCancel)
    {
        SCOPED_TRACE(answer.name);
        if (frame->getController()->getOfflineState() == 0)
        {
            dialogs.nextFile = config;
            ASSERT_EQ(MenuClicks::choose(frame.get(), {"File", "Open Config file"}), "");
            ASSERT_TRUE(EventPump::until([&] { return frame->getController()->getOfflineState() != 0; }, 15000));
            EventPump::forMs(500);
            fuel = nullptr;
            grid = nullptr;
        }
        if (windowTitled("Fuel table (VE)") == nullptr || fuel == nullptr)
        {
            openFuelTable();
            if (HasFatalFailure())
                return;
        }
        if (unsentCells().empty())
        {
            click(4, 4);
            press("r");
            ASSERT_TRUE(EventPump::until([&] { return !unsentCells().empty(); }, 3000));
        }
        const Bytes edited = workingBytes();
        const size_t asked = dialogs.asked.size();
        dialogs.reply = answer.reply;
        command(MF_INPUT_ECU);
        ASSERT_NO_FATAL_FAILURE(askedAboutTheConfiguration(dialogs, asked));
        if (answer.reply == wxID_NO)
        {
            EventPump::forMs(1000);
            EXPECT_NE(frame->getController()->getOfflineState(), 0);
            EXPECT_EQ(workingBytes(), edited);
            EXPECT_EQ(wronglyMarked(), "");
            EXPECT_EQ(ecuBytes(), onTheEcu);
            continue;
        }
        ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
        EXPECT_TRUE(EventPump::until([&] { return workingBytes() == onTheEcu; }, 10000));
        EXPECT_EQ(ecuBytes(), onTheEcu);
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}

// Set offline through the tool bar's button keeps the interpolated values, framed and unasked.
// Set online reads the ECU's pages over them: asked first, Drop or Cancel alone. Cancel stays
// offline with the values; Drop goes online, the window then holds the ECU's values and the ECU
// is as it was.
TEST_F(TableUnsentInputEcuTest, SetOfflineKeepsTheValuesNotSentAndSetOnlineAsks)
{
    UnsentAnswers dialogs;
    ASSERT_TRUE(startedOnline());
    openFuelTable();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(interpolateABlock());
    EventPump::forMs(200);
    const Bytes onTheEcu = ecuBytes();
    const Bytes interpolated = workingBytes();
    ASSERT_NE(onTheEcu, interpolated);
    TbTbSerialMode* button = nullptr;
    for (QuorToolBarToolBase* placed : frame->getFrameLayoutHandler()->getTools())
        if (auto* serial = dynamic_cast<TbTbSerialMode*>(placed))
            button = serial;
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(ToolBarClicks::click(button->getToolBar(), button->getToolId())) << "Set offline";
    ASSERT_TRUE(EventPump::until([&] { return !online(); }, 10000)) << "still online";
    EventPump::forMs(1000);
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(workingBytes(), interpolated);
    EXPECT_EQ(wronglyMarked(), "");
    // The stopped link sends nothing: a config file opened now is asked about with Drop and
    // Cancel alone, and Cancel opens nothing.
    {
        const wxString config = sampleConfig();
        dialogs.reply = wxID_NO;
        dialogs.nextFile = config;
        ASSERT_EQ(MenuClicks::choose(frame.get(), {"File", "Open Config file"}), "");
        ASSERT_TRUE(EventPump::until([&] { return dialogs.asked.size() == 1; }, 5000)) << "no question";
        EXPECT_EQ(dialogs.firstButtons.back(), "Drop");
        EventPump::forMs(500);
        EXPECT_EQ(dialogs.nextFile, config) << "no file was chosen";
        EXPECT_EQ(workingBytes(), interpolated);
        EXPECT_EQ(wronglyMarked(), "");
        EXPECT_EQ(ecuBytes(), onTheEcu);
    }
    for (const auto& answer : dropOrCancel)
    {
        SCOPED_TRACE(answer.name);
        const size_t asked = dialogs.asked.size();
        dialogs.reply = answer.reply;
        ASSERT_TRUE(ToolBarClicks::click(button->getToolBar(), button->getToolId())) << "Set online";
        ASSERT_NO_FATAL_FAILURE(askedAboutTheConfiguration(dialogs, asked));
        EXPECT_EQ(dialogs.firstButtons.back(), "Drop");
        if (answer.reply == wxID_NO)
        {
            EventPump::forMs(2000);
            EXPECT_FALSE(online());
            EXPECT_EQ(workingBytes(), interpolated);
            EXPECT_EQ(wronglyMarked(), "");
            EXPECT_EQ(ecuBytes(), onTheEcu);
            continue;
        }
        ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000));
        EXPECT_TRUE(EventPump::until([&] { return workingBytes() == onTheEcu; }, 10000));
        EXPECT_EQ(ecuBytes(), onTheEcu);
        EXPECT_TRUE(EventPump::until([&] { return fuelGridShowsTheEcu(); }, 10000));
        fuel = nullptr;
        grid = nullptr;
    }
    EXPECT_TRUE(dialogs.unexpected.empty()) << dialogs.unexpected.front();
}
