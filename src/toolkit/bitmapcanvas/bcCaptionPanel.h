#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/icon.h>
#include <wx/panel.h>
#include <wx/string.h>
#include <wx/toplevel.h>

class wxAggFont;

// A drawn title bar for a window without a native caption. It puts itself at the top of its
// parent (replacing the parent's sizer), shows the top-level window's title on a gradient in
// the theme colour while that window is active and in grey while it is not, and moves the
// parent when dragged with the left button. It hosts no widgets.
class bcCaptionPanel : public wxPanel, public BitmapCanvasParentBase
{
public:
    // A negative height takes the system caption height plus 5.
    bcCaptionPanel(wxWindow* parent, int captionHeight, int style);
    ~bcCaptionPanel() override;

    // The system's caption height, or a fixed one where the platform gives none (GTK).
    static int systemCaptionHeight(const wxWindow* window);
    static constexpr int FALLBACK_CAPTION_HEIGHT = 22;

    // Redraws the caption image; the caller repaints.
    void render(bool forceActive);
    void installSizer();

    int getCaptionHeight() const { return m_captionHeight; }
    const wxString& getCaption() const { return m_caption; }
    bool isActive() const { return m_active; }
    bool isDragging() const { return m_dragOffset != wxDefaultPosition; }
    // Null until the first rendering.
    const wxBitmap* getCaptionBitmap() const { return m_captionBitmap; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxBitmap* m_captionBitmap = nullptr;
    wxWindow* m_frameWindow = nullptr;
    wxTopLevelWindow* m_topLevel = nullptr;
    wxString m_caption;
    int m_style = 0;
    wxIcon m_icon;
    int m_captionHeight = 0;
    bool m_active = true;
    wxPoint m_dragOffset = wxDefaultPosition;
    wxAggFont* m_font = nullptr;

    wxDECLARE_EVENT_TABLE();
};
