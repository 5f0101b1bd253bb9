/*
 * Builds a row of native and canvas-drawn buttons with a zoom combo box, and turns clicks and zoom
 * choices into key/value commands for a replaceable target, by default the graph. Control also
 * runs the other way: setToolState fills the zoom box, selects a zoom, or switches and enables the
 * refresh toggle, while getToolState reads that toggle. Both directions meet in the zoom box, so a
 * flag keeps changes made by the program from going out again as commands. Long zoom lists are
 * appended in slices driven by a one-shot timer, and a requested zoom can wait until its entry has
 * arrived.
 */
#include "viewers/loggraph/MVG_ToolbarPanel.h"

#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcWrapper.h"
#include "toolkit/drawing/DrawHelper.h"
#include "toolkit/drawing/ImageOperations.h"
#include "foundation/geometry/wxRealSize.h"
#include "viewers/loggraph/MultiValueGraph.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include <algorithm>

namespace
{
// Shared by all panels, and null until setIconSource is called; iconImage copes with null.
MVG_ToolbarPanel::IconSource s_iconSource = nullptr;

constexpr int kRefreshIcon = 0;
constexpr int kSearchIcon = 4;
constexpr int kRaisedWhiteSet = 2;
constexpr int kIconSize = 16;
} // namespace

// The refresh toggle has no entry here: its state is read through getToolState instead of being
// sent as a command.
wxBEGIN_EVENT_TABLE(MVG_ToolbarPanel, wxPanel)
    EVT_TEXT(MVG_ToolbarPanel::ID_ZOOM_BOX, MVG_ToolbarPanel::OnZoomBoxText)
    EVT_BUTTON(MVG_ToolbarPanel::ID_ZOOM_IN, MVG_ToolbarPanel::OnToolButton)
    EVT_BUTTON(MVG_ToolbarPanel::ID_ZOOM_OUT, MVG_ToolbarPanel::OnToolButton)
    EVT_BUTTON(MVG_ToolbarPanel::ID_ZOOM_RESET, MVG_ToolbarPanel::OnToolButton)
    EVT_BUTTON(MVG_ToolbarPanel::ID_ZOOM_TO_SELECTION, MVG_ToolbarPanel::OnToolButton)
    EVT_BUTTON(MVG_ToolbarPanel::ID_MARKERS, MVG_ToolbarPanel::OnToolButton)
    EVT_BUTTON(MVG_ToolbarPanel::ID_UPDATE, MVG_ToolbarPanel::OnToolButton)
    EVT_BUTTON(MVG_ToolbarPanel::ID_DESC_EDITOR, MVG_ToolbarPanel::OnToolButton)
    EVT_BUTTON(MVG_ToolbarPanel::ID_THEME_EDITOR, MVG_ToolbarPanel::OnToolButton)
    EVT_BUTTON(MVG_ToolbarPanel::ID_SEARCH, MVG_ToolbarPanel::OnToolButton)
    EVT_LEFT_UP(MVG_ToolbarPanel::OnMouse)
    EVT_LEFT_DOWN(MVG_ToolbarPanel::OnMouse)
    EVT_RIGHT_UP(MVG_ToolbarPanel::OnMouse)
    EVT_RIGHT_DOWN(MVG_ToolbarPanel::OnMouse)
    EVT_PAINT(MVG_ToolbarPanel::OnPaint)
wxEND_EVENT_TABLE()

void MVG_ToolbarPanel::setIconSource(IconSource source)
{
    // The constructor fetches its icons once, so a source installed later does not change panels
    // that already exist.
    s_iconSource = source;
}

wxImage MVG_ToolbarPanel::iconImage(int setId, int iconId, int size)
{
    if (s_iconSource != nullptr)
    {
        // An invalid image from the source is treated like a missing source and falls through to
        // the stock picture.
        const wxImage image = s_iconSource(setId, iconId, size);
        if (image.IsOk())
            return image;
    }
    return wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_OTHER, wxSize(size, size)).ConvertToImage();
}

MVG_ToolbarPanel::MVG_ToolbarPanel(MultiValueGraph* graph)
    : wxPanel(graph, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER), m_graph(graph),
      m_zoomSliceTimer(this)
{
    // Bound to this timer's own id, so that another timer owned by the panel would not append zoom
    // entries.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { appendZoomSlice(); }, m_zoomSliceTimer.GetId());
    // The default target flattens the value to text, so a long 1 reaches the graph as "1". A
    // target set with setCommandTarget gets the variant itself.
    m_commandTarget = [this](const wxString& key, const wxVariant& value) {
        if (m_graph != nullptr)
            m_graph->onToolbarCommand(key, value.MakeString());
    };
    // With this style wx does not erase the background, so OnPaint has to cover the whole area
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    BitmapCanvasParentBase::init(this);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);

    // Made first, so that they lead the tab order of the native controls.
    m_zoomInButton = new wxBitmapButton(this, ID_ZOOM_IN, DrawHelper::loadIcon("zoom16-in.png"), wxDefaultPosition,
                                        wxDefaultSize, wxBU_AUTODRAW);
    m_zoomOutButton = new wxBitmapButton(this, ID_ZOOM_OUT, DrawHelper::loadIcon("zoom16-out.png"), wxDefaultPosition,
                                         wxDefaultSize, wxBU_AUTODRAW);
    m_zoomResetButton = new wxBitmapButton(this, ID_ZOOM_RESET, DrawHelper::loadIcon("zoom16-toori.png"),
                                           wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
    m_zoomToSelectionButton = new wxBitmapButton(this, ID_ZOOM_TO_SELECTION, DrawHelper::loadIcon("zoom16-tosel.png"),
                                                 wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);

    const long imageToggle = 0x455;
    const long imageButton = 0x415;
    const long textButton = 0x405;
    m_refreshButton =
        new bcButton(this, ID_REFRESH_TOGGLE, iconImage(-1, kRefreshIcon, kIconSize), wxDefaultPosition,
                     wxDefaultSize, imageToggle);
    // One image serves twice: it is handed over as the pressed picture first, then changed in
    // place and handed over as the disabled one. Changing the lightness earlier would alter the
    // pressed picture too.
    wxImage raised = iconImage(kRaisedWhiteSet, kRefreshIcon, kIconSize);
    m_refreshButton->setImage(raised, bcButton::BCB_PRESSED);
    adjustImageLightness(raised, -0.3);
    m_refreshButton->setImage(raised, bcButton::BCB_IMAGE_DISABLED);
    m_refreshButton->SetToolTip("Switch on/off gauge refresh", false);

    m_zoomInButton->SetToolTip("Zoom in");
    m_zoomOutButton->SetToolTip("Zoom out");
    m_zoomResetButton->SetToolTip("Zoom to 100%");
    m_zoomToSelectionButton->SetToolTip("Zoom to the selection");

    // Read-only, so the user can only pick listed entries. It starts empty and is filled through
    // the "zoomboxinit" state.
    m_zoomBox = new wxComboBox(this, ID_ZOOM_BOX, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                               wxCB_READONLY);

    sizer->Add(new bcWrapper(m_refreshButton), 0, wxALL, 2);
    addSeparator(sizer);
    bcButton* markers = new bcButton(this, ID_MARKERS, DrawHelper::GetImage("drawingpin-16.png"), wxDefaultPosition,
                                     wxDefaultSize, imageButton);
    markers->SetToolTip("Open markers settings dialog", false);
    sizer->Add(new bcWrapper(markers), 0, wxALL, 2);
    // The update button takes its height from the markers button, which therefore has to be made
    // first.
    const wxSize markersSize = markers->getSize().GetCeil();
    m_updateButton = new bcButton(this, ID_UPDATE, "Update", wxDefaultPosition, wxSize(-1, markersSize.GetHeight()),
                                  textButton);
    m_updateButton->SetToolTip("Update graph loghistory", false);
    sizer->Add(new bcWrapper(m_updateButton), 0, wxALL, 2);
    addSeparator(sizer);
    addCanvasButton(sizer, ID_DESC_EDITOR, DrawHelper::GetImage("graphedit-16.png"), "Open descriptor editor");
    addCanvasButton(sizer, ID_THEME_EDITOR, DrawHelper::GetImage("themeedit-16.png"), "Open theme editor");
    addSeparator(sizer);
    bcButton* search = addCanvasButton(sizer, ID_SEARCH, iconImage(-1, kSearchIcon, kIconSize), "Open search dialog");
    search->setImage(iconImage(kRaisedWhiteSet, kSearchIcon, kIconSize), bcButton::BCB_PRESSED);
    // The only item with a non-zero proportion: it takes up the spare width and pushes the zoom
    // controls to the right end.
    sizer->AddStretchSpacer(1);
    addSeparator(sizer);
    sizer->Add(m_zoomInButton, 0, wxALL, 2);
    sizer->Add(m_zoomOutButton, 0, wxALL, 2);
    sizer->Add(m_zoomResetButton, 0, wxALL, 2);
    sizer->Add(m_zoomToSelectionButton, 0, wxALL, 2);
    sizer->Add(m_zoomBox, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    SetSizer(sizer, true);
}

MVG_ToolbarPanel::~MVG_ToolbarPanel() = default;

bcButton* MVG_ToolbarPanel::addCanvasButton(wxSizer* sizer, int id, const wxImage& image, const wxString& toolTip)
{
    // The style repeats the constructor's imageButton value, so change both together if the
    // markers button is to keep matching these.
    auto* button = new bcButton(this, id, image, wxDefaultPosition, wxDefaultSize, 0x415);
    button->SetToolTip(toolTip, false);
    sizer->Add(new bcWrapper(button), 0, wxALL, 2);
    return button;
}

void MVG_ToolbarPanel::appendZoomSlice()
{
    // The box holds the leading part of m_zoomEntries, so its count is also the index of the next
    // entry to add. With 60 entries, an empty box and slices of 25, three calls add 0-24, 25-49
    // and 50-59; a further call returns here.
    const unsigned count = m_zoomBox->GetCount();
    if (count >= m_zoomEntries.size())
        return;
    const unsigned end = std::min<unsigned>(count + kZoomSlice, static_cast<unsigned>(m_zoomEntries.size()));
    wxArrayString slice;
    slice.reserve(end - count);
    for (unsigned i = count; i < end; ++i)
        slice.Add(m_zoomEntries[i]);
    m_settingZoomBox = true;
    m_zoomBox->Append(slice);
    // A waiting zoom is looked up after each slice and stays pending until its entry is in the
    // box.
    if (!m_pendingZoom.empty())
    {
        const int index = m_zoomBox->FindString(m_pendingZoom, true);
        if (index != wxNOT_FOUND)
        {
            m_zoomBox->SetSelection(index);
            m_pendingZoom.clear();
        }
    }
    m_settingZoomBox = false;
    // "zoomboxinit" may call this directly while a shot is still due; that shot then carries on
    // with the new list, and no second one is started.
    if (end < m_zoomEntries.size() && !m_zoomSliceTimer.IsRunning())
        m_zoomSliceTimer.StartOnce(1);
}

void MVG_ToolbarPanel::addSeparator(wxSizer* sizer)
{
    sizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxSize(2, 2), wxLI_VERTICAL), 0, wxALL | wxEXPAND,
               2);
}

wxVariant MVG_ToolbarPanel::getToolState(const wxString& key) const
{
    if (key == "refreshgauges")
        return wxVariant(m_refreshButton->isToggled());
    return wxVariant(0L);
}

int MVG_ToolbarPanel::setToolState(const wxString& key, const wxVariant& value)
{
    if (key == "refreshgauges")
    {
        const bool on = value.GetBool();
        // The toggle is touched only on a real change, so repeating the current state has no
        // effect.
        if (m_refreshButton->isToggled() != on)
            m_refreshButton->setToggled(on);
        return 1;
    }
    if (key == "zoomboxinit")
    {
        m_settingZoomBox = true;
        const wxArrayString entries = value.GetArrayString();
        // A new width changes only the tail of the list: the entries both share stay.
        const unsigned count = m_zoomBox->GetCount();
        // Counts the leading entries that old and new list share. If the box holds 200, 100, 50
        // and the new list is 200, 100, 75, same becomes 2: only 50 is deleted, and
        // appendZoomSlice adds 75.
        unsigned same = 0;
        while (same < count && same < entries.size() && m_zoomBox->GetString(same) == entries[same])
            ++same;
        if (same == 0)
            m_zoomBox->Clear();
        // Deletes from the back, so the indices still to be visited stay valid.
        for (unsigned i = m_zoomBox->GetCount(); i > same; --i)
            m_zoomBox->Delete(i - 1);
        m_zoomEntries = entries;
        // A new list drops both the waiting zoom and the selection, so the caller has to send
        // "setzoom" after "zoomboxinit", not before.
        m_pendingZoom.clear();
        m_zoomBox->SetSelection(wxNOT_FOUND);
        // The flag is a plain bool that appendZoomSlice sets and clears itself, so this guarded
        // stretch ends before the call.
        m_settingZoomBox = false;
        appendZoomSlice();
        return 1;
    }
    if (key == "setzoom")
    {
        const wxString text = value.GetString();
        // There are three outcomes: an entry in the box is selected at once; one still to be
        // appended is remembered, so with 25 of 60 entries in, the entry at index 40 is selected
        // by the next slice; a text in neither changes nothing, yet the key still counts as known.
        const int index = m_zoomBox->FindString(text, true);
        m_settingZoomBox = true;
        if (index != wxNOT_FOUND)
        {
            m_zoomBox->SetSelection(index);
            m_pendingZoom.clear();
        }
        else if (m_zoomEntries.Index(text, true) != wxNOT_FOUND)
            m_pendingZoom = text;
        m_settingZoomBox = false;
        return 1;
    }
    if (key == "enable_refresh_button")
    {
        m_refreshButton->Enable(value.GetBool());
        return 1;
    }
    if (key == "setfocus_to_zoombox")
    {
        m_zoomBox->SetFocus();
        m_zoomBox->Popup();
        return 1;
    }
    return 0;
}

void MVG_ToolbarPanel::sendCommand(const wxString& key, const wxVariant& value, bool focus)
{
    // The target may have been set to an empty function; the command is then dropped, but the
    // focus still moves.
    if (m_commandTarget)
        m_commandTarget(key, value);
    if (focus)
        focusGraph();
}

void MVG_ToolbarPanel::focusGraph()
{
    if (m_graph != nullptr)
        m_graph->SetFocus();
}

void MVG_ToolbarPanel::OnToolButton(wxCommandEvent& event)
{
    // Zoom and update commands hand the keyboard focus back to the graph. Those sent with false
    // leave the focus wherever handling the command put it.
    switch (event.GetId())
    {
    case ID_ZOOM_IN: sendCommand("deltazoom", wxVariant(1L), true); break;
    case ID_ZOOM_OUT: sendCommand("deltazoom", wxVariant(-1L), true); break;
    // Sent as text under the same key as a choice in the zoom box, so the target handles both
    // alike.
    case ID_ZOOM_RESET: sendCommand("setzoom", wxVariant(wxString("100")), true); break;
    case ID_ZOOM_TO_SELECTION: sendCommand("fittosel", wxVariant(0L), true); break;
    case ID_MARKERS: sendCommand("openmarkersdlg", wxVariant(0L), false); break;
    case ID_UPDATE: sendCommand("refreshlockedlen", wxVariant(0L), true); break;
    case ID_DESC_EDITOR: sendCommand("opendesceditor", wxVariant(0L), false); break;
    case ID_THEME_EDITOR: sendCommand("openthemeeditor", wxVariant(0L), false); break;
    case ID_SEARCH: sendCommand("startsearch", wxVariant(0L), false); break;
    default: break;
    }
}

void MVG_ToolbarPanel::OnZoomBoxText(wxCommandEvent& /*event*/)
{
    // Without this check, a zoom set by the graph could come back to it as a new "setzoom"
    // command.
    if (m_settingZoomBox)
        return;
    // With nothing selected, an empty text is sent.
    const int selection = m_zoomBox->GetSelection();
    const wxString text = selection != wxNOT_FOUND ? m_zoomBox->GetString(selection) : wxString();
    sendCommand("setzoom", wxVariant(text), true);
}

void MVG_ToolbarPanel::OnMouse(wxMouseEvent& /*event*/)
{
    // A click that reaches the panel itself gives the focus to the graph; the event is not
    // skipped, so wx looks for no further handler.
    focusGraph();
}

void MVG_ToolbarPanel::OnPaint(wxPaintEvent& /*event*/)
{
    // Drawing goes to a buffer that is copied to the window when dc is destroyed, which avoids
    // flicker. The clearing has to precede paint(dc), or it would wipe out what that draws.
    wxBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), wxBRUSHSTYLE_SOLID));
    dc.Clear();
    paint(dc);
}
