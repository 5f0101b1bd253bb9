#include "tools/reports/ErrorReportServer.h"
#include "tools/reports/ReportDialogDesc.h"

#include "support/SettingsDir.h"

#include <gtest/gtest.h>

TEST(ReportDialogDescTest, TheFirstLookUpFillsBothKindsAndAnotherKindIsEmpty)
{
    struct Case
    {
        int kind;
        const char* title;
        bool secret;
        const char* image;
        const char* colour;
    } cases[] = {
        {REPORT_KIND_ERROR, "Error reporting", true, "quor-errorrep.png", "#630000"},
        {REPORT_KIND_SHARING, "Sharing center", false, "quor-sharingcenter.png", "#004200"},
    };
    for (const Case& c : cases)
    {
        Int2wxVariantHash& desc = ReportDialogDesc::getDesc(c.kind);
        EXPECT_EQ(desc.size(), 4u) << c.kind;
        EXPECT_EQ(desc[RDD_TITLE].GetString(), c.title);
        EXPECT_EQ(desc[RDD_SECRET_OPTION].GetBool(), c.secret);
        EXPECT_EQ(desc[RDD_IMAGE].GetString(), c.image);
        EXPECT_EQ(desc[RDD_COLOUR].GetString(), c.colour);
    }
    EXPECT_TRUE(ReportDialogDesc::getDesc(7).empty());
    ReportDialogDesc::initDescs();
    EXPECT_EQ(ReportDialogDesc::getDesc(REPORT_KIND_ERROR)[RDD_TITLE].GetString(), "Error reporting");
    EXPECT_EQ(ReportDialogDesc::getDesc(REPORT_KIND_ERROR).size(), 4u);
    EXPECT_TRUE(ReportDialogDesc::getDesc(7).empty());
}

TEST(ErrorReportServerTest, AddressesAreTheBaseFollowedByThePage)
{
    struct Case
    {
        const char* settings;
        wxString base;
    } cases[] = {
        {"", ERROR_REPORT_SERVER_BASE},
        {"[webservice]\nreportserver=http://127.0.0.1:8080/r/\n", "http://127.0.0.1:8080/r/"},
        {"[webservice]\nreportserver=https://reports.test/quor\n", "https://reports.test/quor/"},
    };
    EXPECT_TRUE(wxString(ERROR_REPORT_SERVER_BASE).StartsWith("https://"));
    for (const Case& c : cases)
    {
        SettingsDir tree;
        SettingsDir::writeFile(0, c.settings);
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        EXPECT_EQ(errorReportServerBase(), c.base) << c.settings;
        EXPECT_EQ(errorReportUploadAddress(), c.base + "bugreport.php");
        EXPECT_EQ(errorReportStatusAddress(), c.base + "reports.php?cmd=getstatus");
        EXPECT_TRUE(errorReportDir().EndsWith("QUOR_Files/errorreports/")) << errorReportDir();
    }
}
