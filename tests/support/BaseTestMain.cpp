#include "support/CaseProcesses.h"
#include "support/WxTestAssert.h"

#include <gtest/gtest.h>

#include <wx/init.h>
#include <wx/log.h>

#include <clocale>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (const int status = CaseProcesses::run(); status != CaseProcesses::kRunHere)
        return status;
    wxInitializer init(argc, argv);
    if (!init.IsOk())
        return 2;
    installWxTestAssertHandler();
    std::setlocale(LC_ALL, "C");
    return RUN_ALL_TESTS();
}
