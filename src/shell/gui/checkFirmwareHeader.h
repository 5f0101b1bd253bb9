#pragma once

#include <wx/string.h>

// The id of the "Open webtool" button of the header warning.
constexpr int kOpenWebtoolId = 5009;

// Warns that the firmware's configuration header is missing and offers the package
// downloader; asks every time it is called.
void checkFirmwareHeader(const wxString& firmwareVersion);
