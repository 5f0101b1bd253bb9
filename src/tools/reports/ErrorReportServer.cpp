#include "tools/reports/ErrorReportServer.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigFile.h"

const char* const ERROR_REPORT_SERVER_BASE = "https://reports.quortune.example/";
const char* const ERROR_REPORT_UPLOAD_PAGE = "bugreport.php";
const char* const ERROR_REPORT_STATUS_PAGE = "reports.php?cmd=getstatus";
const char* const ERROR_REPORT_DIR_NAME = "errorreports";
const char* const ERROR_REPORT_SERVER_KEY = "/webservice/reportserver";

wxString errorReportServerBase()
{
    wxString base;
    ConfigFile* file = getConfigFile(SETTINGS_PROGRAM);
    if (!file || !file->read(ERROR_REPORT_SERVER_KEY, base) || base.Trim().Trim(false).empty())
        base = ERROR_REPORT_SERVER_BASE;
    if (!base.EndsWith("/"))
        base += "/";
    return base;
}

wxString errorReportUploadAddress()
{
    return errorReportServerBase() + ERROR_REPORT_UPLOAD_PAGE;
}

wxString errorReportStatusAddress()
{
    return errorReportServerBase() + ERROR_REPORT_STATUS_PAGE;
}

wxString errorReportDir()
{
    return DirHelper::getDir(DirHelper::DIR_ECU_ROOT, true) + ERROR_REPORT_DIR_NAME + DirHelper::getSeparator();
}
