#pragma once

#include "tools/filebrowser/FileDialogColumn.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// The file browser's columns, window size and sort in "filedlgsettings.db" of the settings
// folder. Every call first checks the file, its tables, columns and default rows, so a
// missing or damaged file heals itself at the next call. GUI thread only.
class FileDialogSettingsSQL
{
public:
    static void openDatabase();
    static void checkDatabase();
    // By position; only the shown ones when asked.
    static std::vector<std::unique_ptr<FileDialogColumn>> getColumns(bool visibleOnly);
    // The stored pixel widths of the shown columns, in the order getColumns(true) gives.
    static std::vector<int32_t> getColumnWidths();
    // The position too when order is 0 or more.
    static void setColumnVisible(const wxString& name, bool visible, int32_t order = -1);
    static void setColumnWidths(const std::map<wxString, int32_t>& widths);
    // (-1, -1) while none is stored.
    static wxSize getDialogSize();
    static void setDialogSize(const wxSize& size);
    static void getDefaultSort(uint8_t& column, bool& ascending);
    static void setDefaultSort(uint8_t column, bool ascending);
    // Closes the connection (at the end of the run, or before a test changes folders).
    static void close();

    static constexpr const char* kFileName = "filedlgsettings.db";

private:
    FileDialogSettingsSQL() = delete;
};
