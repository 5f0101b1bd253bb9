#include "tools/gaugedesign/MVG_EditorLauncher.h"

#include "tools/gaugedesign/MVG_DescEditor.h"
#include "tools/gaugedesign/MVG_ThemeEditor.h"

wxWindow* MVG_EditorLauncher::openDescEditor(wxWindow* parent, GaugeDescManager* descManager, long profileId,
                                             long nodeId, long symbolId, MVG_GraphIF* graph)
{
    auto* editor = new MVG_DescEditor(parent, descManager, profileId);
    editor->createControls(nodeId, symbolId);
    editor->setGraph(graph);
    editor->Show();
    return editor;
}

wxWindow* MVG_EditorLauncher::openThemeEditor(wxWindow* parent, GaugeDescManager* descManager, long themeId,
                                              MVG_GraphIF* graph)
{
    auto* editor = new MVG_ThemeEditor(parent, descManager, themeId);
    editor->setGraph(graph);
    return editor;
}

MVG_EditorLauncher& MVG_EditorLauncher::instance()
{
    static MVG_EditorLauncher launcher;
    return launcher;
}
