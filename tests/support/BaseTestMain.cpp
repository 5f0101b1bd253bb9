#include <gtest/gtest.h>

#include <wx/init.h>
#include <wx/log.h>

#include <clocale>

namespace
{
// A wx assertion is a test failure, never a dialog.
void failOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion in " << func.utf8_str() << ": "
                                          << cond.utf8_str() << " " << msg.utf8_str();
}
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer init(argc, argv);
    if (!init.IsOk())
        return 2;
    wxSetAssertHandler(failOnAssert);
    std::setlocale(LC_ALL, "C");
    return RUN_ALL_TESTS();
}
