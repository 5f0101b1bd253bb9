#pragma once

#include <wx/object.h>

class GaugeDescManager;
class MVG_GraphIF;
class wxWindow;

// Makes the log graph's descriptor and theme editors, which live in an area above the
// graph's; the program registers one in the context under this class's name.
class MVG_EditorLauncherIF : public wxObject
{
public:
    ~MVG_EditorLauncherIF() override = default;

    // Both return the shown editor, null when none could be made.
    virtual wxWindow* openDescEditor(wxWindow* parent, GaugeDescManager* descManager, long profileId, long nodeId,
                                     long symbolId, MVG_GraphIF* graph) = 0;
    virtual wxWindow* openThemeEditor(wxWindow* parent, GaugeDescManager* descManager, long themeId,
                                      MVG_GraphIF* graph) = 0;
};
