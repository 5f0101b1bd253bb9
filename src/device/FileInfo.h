#pragma once

#include <wx/string.h>

#include <cstdint>

// One row of a directory's file-details table in memory. The analysis figures are -1 while a
// file has not been analysed.
class FileInfo
{
public:
    wxString fname;
    int32_t fsize = 0;
    int32_t fdate = 0;
    wxString ftype;
    uint8_t fw_major = 0;
    uint8_t fw_minor = 0;
    uint8_t fw_build = 0;
    int32_t rpmmax = -1;
    int32_t mapmax = -1;
    int32_t trigerr = -1;
    int32_t hasGPS = -1;
};
