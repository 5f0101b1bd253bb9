// A line logged while a GUI application object exists and no log target is set: the toolkit
// would make its own target, which keeps errors for a modal box that nobody closes. In a test
// the line fails the test instead; in the console program it goes to standard error.
#include "foundation/common/BuildVariant.h"
#include "foundation/common/Logger.h"

#include "support/StderrToFile.h"
#include "support/TempDir.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/log.h>

#include <memory>

namespace
{
// Takes the active target away while it lives; afterwards the old one is back and targets are
// made on demand again.
class NoLogTarget
{
public:
    NoLogTarget() : m_previous(wxLog::SetActiveTarget(nullptr)) {}
    ~NoLogTarget()
    {
        wxLog::DoCreateOnDemand();
        delete wxLog::SetActiveTarget(m_previous);
    }
    NoLogTarget(const NoLogTarget&) = delete;
    NoLogTarget& operator=(const NoLogTarget&) = delete;

private:
    wxLog* m_previous;
};

// Asks the application for the target it would make on demand, and drops it while it is
// still empty: the toolkit's own, once it holds a line, shows its box even when it is taken
// away, so a test must know before it logs.
bool toolkitTargetOnDemand()
{
    std::unique_ptr<wxLog> made(wxTheApp->GetTraits()->CreateLogTarget());
    return dynamic_cast<wxLogGui*>(made.get()) != nullptr;
}
}

TEST(TestLogTargetTest, WithoutATargetWhatWouldOpenABoxFailsTheTestWithItsText)
{
    ASSERT_NE(wxTheApp, nullptr);
    ASSERT_FALSE(toolkitTargetOnDemand());
    struct Case
    {
        wxLogLevel level;
        const char* text;
        bool fails;
    };
    const Case cases[] = {
        {wxLOG_Error, "the disk is full", true},
        {wxLOG_Warning, "the battery is low", true},
        {wxLOG_Message, "a plain line", false},
        {wxLOG_Status, "a status line", false},
    };
    TempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        NoLogTarget none;
        {
            StderrToFile redirect(dir.file("stderr.txt"));
            if (c.fails)
            {
                EXPECT_NONFATAL_FAILURE(wxLogGeneric(c.level, "%s", c.text), c.text);
            }
            else
            {
                wxLogGeneric(c.level, "%s", c.text);
            }
        }
        EXPECT_NE(TempDir::readText(dir.file("stderr.txt")).find(c.text), std::string::npos);
    }
    // The program's own log calls end there as well.
    NoLogTarget none;
    EXPECT_NONFATAL_FAILURE(Logger::log(Logger::LEVEL_ERROR, "no such port"), "no such port");
}

// Before the log file is open: the console build writes to standard error, the windowed one
// drops the line; neither makes a target on demand, the toolkit's or any other.
TEST(LoggerStartupLogTest, BeforeTheLogFileOnlyTheConsoleBuildWritesAndNoTargetIsMade)
{
    struct Case
    {
        bool console;
        bool onStderr;
    };
    const Case cases[] = {{true, true}, {false, false}};
    ASSERT_FALSE(toolkitTargetOnDemand());
    TempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.console ? "console" : "windowed");
        NoLogTarget none;
        BuildVariant::setConsole(c.console);
        {
            StderrToFile redirect(dir.file("stderr.txt"));
            Logger::initStartupLog();
            // A target made on demand here would be the test program's, and fail the test.
            Logger::log(Logger::LEVEL_ERROR, "folder missing");
            wxLogError("%s", "toolkit error");
            EXPECT_EQ(wxLog::GetActiveTarget() != nullptr, c.console);
        }
        BuildVariant::setConsole(false);
        const std::string err = TempDir::readText(dir.file("stderr.txt"));
        EXPECT_EQ(err.find("folder missing") != std::string::npos, c.onStderr) << err;
        EXPECT_EQ(err.find("toolkit error") != std::string::npos, c.onStderr) << err;
    }
}
