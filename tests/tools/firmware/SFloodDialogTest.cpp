#include "tools/firmware/SFloodDialog.h"

#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/SerialPortHandlerSFile.h"
#include "ecudata/realtime/SFloodProcess.h"

#include "ecusim/BootLoaderPersona.h"
#include "ecusim/EcuSimServer.h"
#include "ecusim/EcuSimulator.h"
#include "support/BootLoaderFloodLink.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

// The boot loader's link with the flood process the dialog drives over it.
class FloodLink : public BootLoaderFloodLink
{
public:
    explicit FloodLink(const BootLoaderPersona::Answers& answers)
        : BootLoaderFloodLink(answers), process(std::make_unique<SFloodProcess>(port.get()))
    {
    }

    std::unique_ptr<SFloodProcess> process;
};

BootLoaderPersona::Answers answering(const BootLoaderPersona::Bytes& identity, int ignoredRequests = 20)
{
    BootLoaderPersona::Answers answers;
    answers.identity = identity;
    answers.ignoredRequests = ignoredRequests;
    return answers;
}

BootLoaderPersona::Bytes orbelIdentity()
{
    return BootLoaderPersona::displayIdentity('r', {'r', '2', '.', '2', 0, 'x', 'y', 'z', 0x01, 0x01, 0x11, 0x00});
}

using DialogTestSupport::ModalGuard;

class SFloodDialogTest : public ::testing::Test
{
protected:
    SFloodDialogTest() : frame(new wxFrame(nullptr, wxID_ANY, "main")) { frame->Show(); }
    ~SFloodDialogTest() override { frame->Destroy(); }

    static wxButton* button(SFloodDialog& dialog, int id) { return wxDynamicCast(dialog.FindWindow(id), wxButton); }
    static void press(SFloodDialog& dialog, int id) { DialogTestSupport::click(button(dialog, id)); }

    SettingsDir settings;
    wxFrame* frame;
};
}

TEST_F(SFloodDialogTest, AFreshDialogIsStoppedWithStopDisabled)
{
    SFloodDialog dialog(frame, nullptr);
    EXPECT_EQ(dialog.GetTitle(), "Orbel emergency revival dialog");
    EXPECT_EQ(dialog.getStatus(), "Status: Stopped");
    EXPECT_TRUE(button(dialog, SFloodDialog::ID_START)->IsEnabled());
    EXPECT_FALSE(button(dialog, SFloodDialog::ID_STOP)->IsEnabled());
    EXPECT_TRUE(button(dialog, SFloodDialog::ID_CLOSE)->IsEnabled());
    // No message catalogue in this tree: the steps line tells so, as text without its tags.
    const std::vector<wxString> texts = DialogTestSupport::staticTextsOf(&dialog);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Message handler error!"), texts.end());
}

TEST_F(SFloodDialogTest, TheBootLoaderThatAnswersIsNamed)
{
    const struct
    {
        const char* name;
        BootLoaderPersona::Bytes identity;
        const char* status;
    } rows[] = {
        {"K5", BootLoaderPersona::ecuIdentity('6', "v1.2_u123456"), "Status: K5 Boot Mode found!"},
        {"Orbel", orbelIdentity(), "Status: Orbel Boot Mode found!"},
    };
    for (const auto& row : rows)
    {
        FloodLink link(answering(row.identity));
        ASSERT_TRUE(link.started) << row.name;
        SFloodDialog dialog(frame, link.process.get());
        link.process->addObserver(&dialog);
        press(dialog, SFloodDialog::ID_START);
        EXPECT_EQ(dialog.getStatus(), "Status: Searching...") << row.name;
        EXPECT_FALSE(button(dialog, SFloodDialog::ID_START)->IsEnabled());
        EXPECT_TRUE(button(dialog, SFloodDialog::ID_STOP)->IsEnabled());
        EXPECT_TRUE(EventPump::until([&] { return dialog.getStatus() == row.status; }, 8000))
            << row.name << ": " << dialog.getStatus();
        EXPECT_TRUE(button(dialog, SFloodDialog::ID_START)->IsEnabled()) << row.name;
        EXPECT_FALSE(button(dialog, SFloodDialog::ID_STOP)->IsEnabled()) << row.name;
        EXPECT_GT(link.requestsSeen(), 20u) << row.name;
        link.process->removeObserver(&dialog);
    }
}

TEST_F(SFloodDialogTest, SilenceEndsWithDeviceNotFoundAfterTheFloodsTime)
{
    FloodLink link(answering({}));
    ASSERT_TRUE(link.started);
    SFloodDialog dialog(frame, link.process.get());
    link.process->addObserver(&dialog);
    const Clock::time_point start = Clock::now();
    press(dialog, SFloodDialog::ID_START);
    ASSERT_TRUE(EventPump::until([&] { return dialog.getStatus() != "Status: Searching..."; }, 20000));
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    EXPECT_EQ(dialog.getStatus(), "Status: Device not found!");
    EXPECT_GE(elapsed, SFloodProcess::kTimeoutMs - 500);
    EXPECT_TRUE(button(dialog, SFloodDialog::ID_START)->IsEnabled());
    EXPECT_FALSE(button(dialog, SFloodDialog::ID_STOP)->IsEnabled());
    link.process->removeObserver(&dialog);
}

TEST_F(SFloodDialogTest, StopDuringASearchShowsStoppedAndNoResultFollows)
{
    // The device would answer about a second into the flood.
    FloodLink link(answering(BootLoaderPersona::ecuIdentity('6', "v1.2_u123456"), 150));
    ASSERT_TRUE(link.started);
    SFloodDialog dialog(frame, link.process.get());
    link.process->addObserver(&dialog);
    press(dialog, SFloodDialog::ID_START);
    EventPump::forMs(150);
    press(dialog, SFloodDialog::ID_STOP);
    EXPECT_EQ(dialog.getStatus(), "Status: Stopped");
    EXPECT_FALSE(link.process->isRunning());
    const size_t requests = link.requestsSeen();
    EventPump::forMs(2500);
    EXPECT_EQ(dialog.getStatus(), "Status: Stopped");
    EXPECT_EQ(link.requestsSeen(), requests);
    EXPECT_TRUE(button(dialog, SFloodDialog::ID_START)->IsEnabled());
    EXPECT_FALSE(button(dialog, SFloodDialog::ID_STOP)->IsEnabled());
    link.process->removeObserver(&dialog);
}

TEST_F(SFloodDialogTest, CloseAndTheCloseBoxStopTheFloodAndReturnZero)
{
    for (bool closeBox : {false, true})
    {
        FloodLink link(answering({}));
        ASSERT_TRUE(link.started);
        SFloodDialog dialog(frame, link.process.get());
        link.process->addObserver(&dialog);
        ModalGuard guard(dialog, 10000);
        bool runningBeforeClose = false;
        const int result = DialogTestSupport::runModal(dialog, [&] {
            press(dialog, SFloodDialog::ID_START);
            EventPump::forMs(200);
            runningBeforeClose = link.process->isRunning();
            if (closeBox)
                dialog.Close();
            else
                press(dialog, SFloodDialog::ID_CLOSE);
        });
        EXPECT_FALSE(guard.fired) << closeBox;
        EXPECT_EQ(result, 0) << closeBox;
        EXPECT_TRUE(runningBeforeClose) << closeBox;
        EXPECT_FALSE(link.process->isRunning()) << closeBox;
        const size_t requests = link.requestsSeen();
        EventPump::forMs(200);
        EXPECT_EQ(link.requestsSeen(), requests) << closeBox;
        link.process->removeObserver(&dialog);
    }
}

// The process reports on its worker thread; the dialog shows the value on the GUI thread.
TEST_F(SFloodDialogTest, AReportFromTheWorkerIsShownWhenItsEventIsHandled)
{
    const struct
    {
        int value;
        const char* status;
    } rows[] = {
        {1, "Status: K5 Boot Mode found!"},   {2, "Status: Orbel Boot Mode found!"},
        {0, "Status: Device not found!"},     {3, "Status: Device not found!"},
        {-7, "Status: Device not found!"},
    };
    for (const auto& row : rows)
    {
        SFloodDialog dialog(frame, nullptr);
        press(dialog, SFloodDialog::ID_START);
        std::thread worker([&] { dialog.notify(row.value); });
        worker.join();
        EXPECT_EQ(dialog.getStatus(), "Status: Searching...") << row.value;
        EXPECT_TRUE(EventPump::until([&] { return dialog.getStatus() == row.status; }, 2000)) << row.value;
        EXPECT_TRUE(button(dialog, SFloodDialog::ID_START)->IsEnabled()) << row.value;
        EXPECT_FALSE(button(dialog, SFloodDialog::ID_STOP)->IsEnabled()) << row.value;
    }
}
