#pragma once

#include <wx/string.h>

// Where the report server takes uploads and answers status queries, and where the packages
// and the report store live. The base address is a setting: "reportserver" of the group
// "/webservice" in k5gui.cfg, ERROR_REPORT_SERVER_BASE when the settings have none.

// An https address ending with "/"; the deployment names its own server in the settings.
extern const char* const ERROR_REPORT_SERVER_BASE;
extern const char* const ERROR_REPORT_UPLOAD_PAGE;
extern const char* const ERROR_REPORT_STATUS_PAGE;
extern const char* const ERROR_REPORT_DIR_NAME;
extern const char* const ERROR_REPORT_SERVER_KEY;

// The configured base, "/" added when it lacks one. GUI thread: it reads the settings file.
wxString errorReportServerBase();
// The base followed by the page.
wxString errorReportUploadAddress();
wxString errorReportStatusAddress();
// The report directory below QUOR_Files, with a trailing separator; nothing is created.
wxString errorReportDir();
