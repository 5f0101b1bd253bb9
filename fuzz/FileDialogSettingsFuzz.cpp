// Any bytes as the file browser's settings store ("filedlgsettings.db", `FileDialogSettingsSQL`).
// Byte 0 even: the rest is the whole file. Odd: the rest, split at NUL bytes, fills the
// store's well-formed tables (a text "\x01" stands for NULL): column rows of name, visible,
// order, relative width and width, then a size row and a sort row. Every read heals the
// store: all default columns are listed, the widths are those of the shown columns, and a
// size and a sort written read back as written.
#include "foundation/common/DirHelper.h"
#include "tools/filebrowser/FileDialogSettingsSQL.h"

#include "FuzzSqlite.h"
#include "FuzzStoreSupport.h"
#include "FuzzSupport.h"

#include <wx/utils.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace
{
const char* const kDefaults[] = {"Name",    "Size",    "Type",    "Date Modified", "Firmware Version",
                                 "RPM Max", "MAP Max", "No.of trigger errors", "GPS data"};

void plant(const std::string& path, const std::vector<std::string>& texts)
{
    fuzzExecSql(path, "CREATE TABLE columns (id INTEGER PRIMARY KEY, name VARCHAR(255), visible TINYINT DEFAULT 1, "
                      "c_order TINYINT, colwidth DOUBLE, columnwidth INTEGER);"
                      "CREATE TABLE dlgsize (width INTEGER, height INTEGER);"
                      "CREATE TABLE defaultsort (defcol INTEGER DEFAULT 0, ascending INTEGER DEFAULT 1);");
    size_t i = 0;
    for (; i + 4 < texts.size() && i < 60; i += 5)
        fuzzRunSql(path, "INSERT INTO columns (name, visible, c_order, colwidth, columnwidth) VALUES (?, ?, ?, ?, ?);",
                   {texts[i], texts[i + 1], texts[i + 2], texts[i + 3], texts[i + 4]});
    fuzzRunSql(path, "INSERT INTO dlgsize VALUES (?, ?);", {fuzzText(texts, i), fuzzText(texts, i + 1)});
    fuzzRunSql(path, "INSERT INTO defaultsort VALUES (?, ?);", {fuzzText(texts, i + 2), fuzzText(texts, i + 3)});
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    static DiscardingLogWindow window;
    UserLog::setWindow(&window, UserLog::kDefaultLevel);
    wxUnsetEnv("QUORDIR_RW");
    DirHelper::init(fuzzTempPath("tree"));
    DirHelper::makePath(DirHelper::getDir(DirHelper::DIR_CONFIG));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FileDialogSettingsSQL::close();
    const wxString path = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + FileDialogSettingsSQL::kFileName;
    const std::string file(path.utf8_str());
    std::remove((file + "-journal").c_str());
    if ((data[0] & 1) == 0)
    {
        if (!writeFuzzInput(path, data + 1, size - 1))
            return 0;
    }
    else
    {
        std::remove(file.c_str());
        plant(file, fuzzSplitTexts(data + 1, size - 1));
    }

    const auto all = FileDialogSettingsSQL::getColumns(false);
    std::set<wxString> names;
    for (const auto& column : all)
        names.insert(column->name);
    for (const char* name : kDefaults)
        fuzzCheck(names.count(name) == 1);
    const auto shown = FileDialogSettingsSQL::getColumns(true);
    fuzzCheck(shown.size() <= all.size());
    for (const auto& column : shown)
        fuzzCheck(column->visible);
    fuzzCheck(FileDialogSettingsSQL::getColumnWidths().size() == shown.size());
    FileDialogSettingsSQL::getDialogSize();
    uint8_t column = 0;
    bool ascending = false;
    FileDialogSettingsSQL::getDefaultSort(column, ascending);

    FileDialogSettingsSQL::setDialogSize(wxSize(640, 480));
    fuzzCheck(FileDialogSettingsSQL::getDialogSize() == wxSize(640, 480));
    FileDialogSettingsSQL::setDefaultSort(3, false);
    FileDialogSettingsSQL::getDefaultSort(column, ascending);
    fuzzCheck(column == 3 && !ascending);
    FileDialogSettingsSQL::setColumnVisible("Size", false);
    for (const auto& entry : FileDialogSettingsSQL::getColumns(true))
        fuzzCheck(entry->name != "Size");
    FileDialogSettingsSQL::close();
    return 0;
}
