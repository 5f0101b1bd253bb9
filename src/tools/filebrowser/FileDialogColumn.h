#pragma once

#include <wx/string.h>

#include <cstdint>

// The ids the settings store gives the list's columns: it writes them in this order into a
// new store, and the browser fills and sorts each column by its id.
enum FileColumnId : int32_t
{
    kColumnName = 1,
    kColumnSize = 2,
    kColumnType = 3,
    kColumnDate = 4,
    kColumnFirmware = 5,
    kColumnRpmMax = 6,
    kColumnMapMax = 7,
    kColumnTriggerErrors = 8,
    kColumnGps = 9,
};

// One column of the file browser's list as its settings store keeps it.
class FileDialogColumn
{
public:
    int32_t id = 0;
    wxString name;
    bool visible = false;
    int32_t order = 0;
    // Of the list's width; the default when no width in pixels is stored.
    float relativeWidth = 0.0f;
    // The width the user last left the column at; 0 or less is none.
    int32_t width = 0;
};
