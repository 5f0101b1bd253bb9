#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"
#include "foundation/geometry/RealRectArray.h"

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/validate.h>
#include <wx/weakref.h>

// A single-line text field drawn on the canvas. A native text control out of sight on the
// host window does the editing; the widget mirrors its text, caret and selection and draws
// them. Changes typed while the widget holds the canvas focus post wxEVT_COMMAND_TEXT_UPDATED.
class bcTextCtrl : public BitmapCanvasWidgetBase
{
public:
    enum : int
    {
        CARET_TIMER_ID = 0,
        POLL_TIMER_ID = 1
    };
    enum : int
    {
        CHANGED_INSERTION = 1,
        CHANGED_FROM = 2,
        CHANGED_TO = 4
    };
    static constexpr int kPollInterval = 10;

    bcTextCtrl(BitmapCanvasParentBase* parent, int id, const wxString& value = wxString(),
               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
               const wxValidator& validator = wxDefaultValidator);
    ~bcTextCtrl() override;

    void DrawWidget() override;
    void createFromProperties(BitmapCanvasParentBase* /*parent*/, const PropertyMap& /*properties*/) override {}

    // Shown at once; posts nothing.
    void setValue(const wxString& text);
    const wxString& getValue() const { return m_text; }
    // The character index for a widget x: 0 left of the text, the length right of it, -1
    // without a font.
    long hitTest(int x);

    // What the drawing is made from, for the host and for checks.
    bool isCaretVisible() const { return m_caretVisible; }
    bool isCaretBlinking() const { return m_caretTimer.IsRunning(); }
    bool isPolling() const { return m_pollTimer.IsRunning(); }
    int getBlinkInterval() const { return m_blinkInterval; }
    long getInsertionPoint() const { return m_insertionPoint; }
    long getSelectionFrom() const { return m_selectionFrom; }
    long getSelectionTo() const { return m_selectionTo; }
    // Where the text starts: x0 and the baseline y0.
    int textOriginX() const;
    int textBaseline() const;
    wxTextCtrl* getNativeControl() const { return m_textCtrl.get(); }

    // Where the native control stands: mapped, so that it can take the keyboard, but outside
    // the host's client area.
    static wxPoint outOfSight() { return wxPoint(-1000, -1000); }

    void OnEnterWindow(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnCaretTimer(wxTimerEvent& event);
    void OnPollTimer(wxTimerEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);

private:
    void OnControlTextUpdated(wxCommandEvent& event);
    void OnControlSetFocus(wxFocusEvent& event);
    void OnControlKillFocus(wxFocusEvent& event);
    void poll();
    void restartCaret();
    wxString fontPath() const;
    // The boxes' edge at the index: its left, or past the last box the right of that box.
    static double edgeAt(const RealRectArray& boxes, long index);
    long caretIndex() const;

    wxString m_text;
    wxWeakRef<wxTextCtrl> m_textCtrl;
    wxTimer m_caretTimer;
    wxTimer m_pollTimer;
    int m_blinkInterval = 500;
    bool m_caretVisible = false;
    long m_selectionFrom = 0;
    long m_selectionTo = 0;
    long m_insertionPoint = 0;
    int m_pendingChanges = 0;
    int m_lastChanges = 0;

    wxDECLARE_EVENT_TABLE();
};
