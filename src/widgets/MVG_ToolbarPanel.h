#pragma once

#include <wx/panel.h>
#include <wx/string.h>
#include <wx/variant.h>

class MultiValueGraph;
class wxButton;
class wxCheckBox;
class wxComboBox;

// The log graph's tool bar: zoom buttons and zoom box, the refresh toggle and button, and the
// buttons that open the graph's dialogs. Every tool reports to the graph's onToolbarCommand.
class MVG_ToolbarPanel : public wxPanel
{
public:
    explicit MVG_ToolbarPanel(MultiValueGraph* graph);

    // "refreshgauges": the refresh toggle (bool); any other key an empty variant.
    wxVariant getToolState(const wxString& key) const;
    // 1 when the key is one the tool bar knows, 0 otherwise.
    int setToolState(const wxString& key, const wxVariant& value);

    wxComboBox* getZoomBox() const { return m_zoomBox; }
    wxButton* getRefreshButton() const { return m_refreshButton; }
    wxCheckBox* getRefreshToggle() const { return m_refreshToggle; }

private:
    wxButton* addButton(const wxString& label, const wxString& command, const wxString& value);
    void send(const wxString& command, const wxString& value);

    MultiValueGraph* m_graph;
    wxComboBox* m_zoomBox = nullptr;
    wxButton* m_refreshButton = nullptr;
    wxCheckBox* m_refreshToggle = nullptr;
};
