#pragma once

class WebInterfacePanel;
class wxWindow;

// Opens the firmware package downloader and installer with the web service settings of the
// program settings file. Without a parent the application's top window is the parent.
// Returns the shown window, which lives until the user closes it.
WebInterfacePanel* createFirmwareWebPanel(wxWindow* parent);
