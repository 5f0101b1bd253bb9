#include "foundation/platform/IdleEvents.h"
#include "support/CaseProcesses.h"
#include "support/XWindows.h"
#include "support/TestLogTarget.h"
#include "support/WxTestAssert.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/init.h>
#include <wx/log.h>

#include <clocale>
#include <cstdlib>

namespace
{
// A test that leaves no log target behind must not get the toolkit's, whose box would wait.
class TestAppTraits : public wxGUIAppTraits
{
public:
    wxLog* CreateLogTarget() override { return new TestLogTarget; }
};

class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }

protected:
    wxAppTraits* CreateTraits() override { return new TestAppTraits; }
};
}

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (const int status = CaseProcesses::run(); status != CaseProcesses::kRunHere)
        return status;
    // Each case on a display of the program's own meets it as the first case did.
    if (std::getenv("TUNEBENCH_OWN_DISPLAY") && !::testing::GTEST_FLAG(list_tests))
        XWindows::centrePointer();
    // Listing the tests needs no display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (!wxEntryStart(argc, argv))
        return 2;
    installWxTestAssertHandler();
    // Log lines go to standard error, never into message boxes.
    delete wxLog::SetActiveTarget(new wxLogStderr());
    // Idle events as the program sends them.
    IdleEvents::sendOnlyToMarked();
    if (!wxTheApp->CallOnInit())
        return 2;
    std::setlocale(LC_ALL, "C");
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
