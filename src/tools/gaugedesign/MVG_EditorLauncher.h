#pragma once

#include "viewers/loggraph/MVG_EditorLauncherIF.h"

// The program's maker of the log graph's editors.
class MVG_EditorLauncher : public MVG_EditorLauncherIF
{
public:
    wxWindow* openDescEditor(wxWindow* parent, GaugeDescManager* descManager, long profileId, long nodeId,
                             long symbolId, MVG_GraphIF* graph) override;
    wxWindow* openThemeEditor(wxWindow* parent, GaugeDescManager* descManager, long themeId,
                              MVG_GraphIF* graph) override;

    // Lives as long as the process, so the context never holds a dangling entry.
    static MVG_EditorLauncher& instance();
};
