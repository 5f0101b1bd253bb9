#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"

#include <wx/image.h>
#include <wx/panel.h>
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/variant.h>

#include <functional>

class MultiValueGraph;
class bcButton;
class wxBitmapButton;
class wxComboBox;
class wxPaintEvent;

// The log graph's tool bar: zoom buttons and zoom box at the right end; the gauge-refresh
// toggle, the markers, update, editor and search buttons at the left. Every tool becomes a
// keyed command to the graph; the graph drives the panel back through the tool states.
class MVG_ToolbarPanel : public wxPanel, public BitmapCanvasParentBase
{
public:
    enum
    {
        ID_ZOOM_IN = 3000,
        ID_ZOOM_OUT = 3001,
        ID_ZOOM_RESET = 3002,
        ID_ZOOM_TO_SELECTION = 3003,
        ID_MARKERS = 3004,
        ID_UPDATE = 3005,
        ID_DESC_EDITOR = 3006,
        ID_THEME_EDITOR = 3007,
        ID_ZOOM_BOX = 3008,
        ID_REFRESH_TOGGLE = 3009,
        ID_SEARCH = 3010
    };

    // The icon of a named set (-1: the current set) at a size. The icon sets live above this
    // layer, so the program installs the source once; without one the missing-image picture
    // stands in.
    using IconSource = wxImage (*)(int setId, int iconId, int size);
    static void setIconSource(IconSource source);
    static wxImage iconImage(int setId, int iconId, int size);

    // Where the keyed commands go; the graph's tool command by default. The result is ignored.
    using CommandTarget = std::function<void(const wxString& key, const wxVariant& value)>;

    explicit MVG_ToolbarPanel(MultiValueGraph* graph);
    ~MVG_ToolbarPanel() override;

    // "refreshgauges": the refresh toggle (bool); any other key a long 0.
    wxVariant getToolState(const wxString& key) const;
    // 1 for a key the tool bar knows, 0 (nothing changed) otherwise.
    int setToolState(const wxString& key, const wxVariant& value);

    void setCommandTarget(CommandTarget target) { m_commandTarget = std::move(target); }

    wxComboBox* getZoomBox() const { return m_zoomBox; }
    bcButton* getRefreshButton() const { return m_refreshButton; }
    bcButton* getUpdateButton() const { return m_updateButton; }
    wxBitmapButton* getZoomInButton() const { return m_zoomInButton; }

private:
    void sendCommand(const wxString& key, const wxVariant& value, bool focusGraph);
    void focusGraph();
    bcButton* addCanvasButton(wxSizer* sizer, int id, const wxImage& image, const wxString& toolTip);
    void addSeparator(wxSizer* sizer);

    // Fills the zoom box with the entries it is to hold, one slice a call.
    void appendZoomSlice();

    void OnToolButton(wxCommandEvent& event);
    void OnZoomBoxText(wxCommandEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);

    wxBitmapButton* m_zoomInButton = nullptr;
    wxBitmapButton* m_zoomOutButton = nullptr;
    wxBitmapButton* m_zoomResetButton = nullptr;
    wxBitmapButton* m_zoomToSelectionButton = nullptr;
    bcButton* m_refreshButton = nullptr;
    wxComboBox* m_zoomBox = nullptr;
    MultiValueGraph* m_graph;
    bcButton* m_updateButton = nullptr;
    CommandTarget m_commandTarget;
    // Set while the graph fills or sets the zoom box: that is no choice of the user.
    bool m_settingZoomBox = false;
    // A GTK combo box takes time in the square of its length to fill: a long zoom list goes in
    // slices from the event loop, and a zoom set before its entry is in waits for it.
    static constexpr unsigned kZoomSlice = 25;
    wxArrayString m_zoomEntries;
    wxString m_pendingZoom;
    // A timer, not a call after: pending calls run back to back, and the window would not
    // take input or paint between the slices.
    wxTimer m_zoomSliceTimer;

    wxDECLARE_EVENT_TABLE();
};
