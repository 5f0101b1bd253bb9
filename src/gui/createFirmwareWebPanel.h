#pragma once

class wxWindow;

// Opens the window of the firmware package downloader; until the web services exist it is a
// plain frame that says where the packages are found. Returns the shown window.
wxWindow* createFirmwareWebPanel(wxWindow* parent);
