#include "toolkit/bitmapcanvas/bcTextCtrl.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/DrawHelper.h"
#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBrush.h"
#include "toolkit/drawing/wxAggPen.h"

#include <wx/colour.h>
#include <wx/cursor.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>

namespace
{
// A panel or dialog would pass its focus straight on to its first child, often this very
// field's native control.
void giveKeyboardTo(wxWindow* host)
{
    if (auto* panel = dynamic_cast<wxPanel*>(host))
        panel->SetFocusIgnoringChildren();
    else if (auto* dialog = dynamic_cast<wxDialog*>(host))
        dialog->SetFocusIgnoringChildren();
    else
        host->SetFocus();
}
}

wxBEGIN_EVENT_TABLE(bcTextCtrl, BitmapCanvasWidgetBase)
    EVT_ENTER_WINDOW(bcTextCtrl::OnEnterWindow)
    EVT_LEAVE_WINDOW(bcTextCtrl::OnLeaveWindow)
    EVT_SET_FOCUS(bcTextCtrl::OnSetFocus)
    EVT_KILL_FOCUS(bcTextCtrl::OnKillFocus)
    EVT_TIMER(bcTextCtrl::CARET_TIMER_ID, bcTextCtrl::OnCaretTimer)
    EVT_TIMER(bcTextCtrl::POLL_TIMER_ID, bcTextCtrl::OnPollTimer)
    EVT_LEFT_DOWN(bcTextCtrl::OnLeftDown)
    EVT_LEFT_UP(bcTextCtrl::OnLeftUp)
    EVT_MOTION(bcTextCtrl::OnMotion)
wxEND_EVENT_TABLE()

bcTextCtrl::bcTextCtrl(BitmapCanvasParentBase* parent, int id, const wxString& value, const wxPoint& position,
                       const wxSize& size, long style, const wxValidator& validator)
    : BitmapCanvasWidgetBase(parent, id, position, size, -1, 0),
      m_caretTimer(this, CARET_TIMER_ID),
      m_pollTimer(this, POLL_TIMER_ID)
{
    if (size == wxDefaultSize)
        setPropertyRealSize(PROP_SIZE, wxRealSize(80, 20, 0.001));
    m_caretVisible = false;
    m_text = value;
    if (wxWindow* host = getParentWindow())
    {
        // GTK gives no keyboard to an unmapped widget: the control stays shown, out of sight.
        auto* control = new wxTextCtrl(host, wxID_ANY, value, outOfSight(), wxSize(1, 1), style, validator,
                                       wxTextCtrlNameStr);
        control->Bind(wxEVT_COMMAND_TEXT_UPDATED, &bcTextCtrl::OnControlTextUpdated, this);
        control->Bind(wxEVT_SET_FOCUS, &bcTextCtrl::OnControlSetFocus, this);
        control->Bind(wxEVT_KILL_FOCUS, &bcTextCtrl::OnControlKillFocus, this);
        m_textCtrl = control;
    }
    m_blinkInterval = 500;
    bcTextCtrl::DrawWidget();
    if (wxTextCtrl* control = m_textCtrl.get())
    {
        m_insertionPoint = control->GetInsertionPoint();
        control->GetSelection(&m_selectionFrom, &m_selectionTo);
    }
    m_pendingChanges = 0;
}

bcTextCtrl::~bcTextCtrl()
{
    m_caretTimer.Stop();
    m_pollTimer.Stop();
    if (wxTextCtrl* control = m_textCtrl.get())
    {
        control->Unbind(wxEVT_COMMAND_TEXT_UPDATED, &bcTextCtrl::OnControlTextUpdated, this);
        control->Unbind(wxEVT_SET_FOCUS, &bcTextCtrl::OnControlSetFocus, this);
        control->Unbind(wxEVT_KILL_FOCUS, &bcTextCtrl::OnControlKillFocus, this);
        // Left behind, the invisible control could still take the keyboard.
        control->Destroy();
    }
}

wxString bcTextCtrl::fontPath() const
{
    return DirHelper::getDir(DirHelper::DIR_FONTS, true) + getPropertyStringOr(BC_THEME_FONT_FILE);
}

int bcTextCtrl::textOriginX() const
{
    return static_cast<int>(std::ceil(getPropertyDouble(BC_THEME_MARGIN) + getPropertyDouble(BC_THEME_FRAME_WIDTH)));
}

int bcTextCtrl::textBaseline() const
{
    const double f = getPropertyDouble(BC_THEME_FONT_SIZE);
    return static_cast<int>(std::ceil(0.8 * f + (getSize().height - f) / 2));
}

void bcTextCtrl::setValue(const wxString& text)
{
    m_text = text;
    if (wxTextCtrl* control = m_textCtrl.get(); control && control->GetValue() != text)
    {
        control->ChangeValue(text);
        control->SetInsertionPointEnd();
    }
    refresh(true);
}

void bcTextCtrl::restartCaret()
{
    m_caretTimer.Start(m_blinkInterval, wxTIMER_CONTINUOUS);
    m_caretVisible = true;
}

void bcTextCtrl::OnEnterWindow(wxMouseEvent& /*event*/)
{
    setCursor(wxCURSOR_IBEAM);
}

void bcTextCtrl::OnLeaveWindow(wxMouseEvent& /*event*/)
{
    setCursor(wxNullCursor);
}

void bcTextCtrl::OnSetFocus(wxFocusEvent& /*event*/)
{
    if (wxTextCtrl* control = m_textCtrl.get())
        control->SetFocus();
    m_caretTimer.Start(m_blinkInterval, wxTIMER_CONTINUOUS);
    // Caret and selection only move while the field has the keyboard.
    m_pollTimer.Start(kPollInterval, wxTIMER_CONTINUOUS);
    refresh(true);
}

void bcTextCtrl::OnKillFocus(wxFocusEvent& /*event*/)
{
    m_caretTimer.Stop();
    m_pollTimer.Stop();
    m_caretVisible = false;
    // Keys typed from now on belong to the canvas again, not to this field.
    wxTextCtrl* control = m_textCtrl.get();
    if (control && !HasFocus() && wxWindow::FindFocus() == control)
        if (wxWindow* host = getParentWindow())
            giveKeyboardTo(host);
    refresh(true);
}

void bcTextCtrl::OnCaretTimer(wxTimerEvent& /*event*/)
{
    m_caretVisible = !m_caretVisible;
    refresh(true);
}

void bcTextCtrl::OnPollTimer(wxTimerEvent& /*event*/)
{
    poll();
}

void bcTextCtrl::poll()
{
    wxTextCtrl* control = m_textCtrl.get();
    if (!control)
        return;
    const long insertion = control->GetInsertionPoint();
    long from = 0;
    long to = 0;
    control->GetSelection(&from, &to);
    if (insertion != m_insertionPoint)
        m_pendingChanges |= CHANGED_INSERTION;
    if (from != m_selectionFrom)
        m_pendingChanges |= CHANGED_FROM;
    if (to != m_selectionTo)
        m_pendingChanges |= CHANGED_TO;
    if (m_pendingChanges == 0)
        return;
    m_lastChanges = m_pendingChanges;
    m_insertionPoint = insertion;
    m_selectionFrom = from;
    m_selectionTo = to;
    // A moved caret stays lit for a whole period.
    restartCaret();
    refresh(true);
    m_pendingChanges = 0;
}

void bcTextCtrl::OnControlTextUpdated(wxCommandEvent& event)
{
    wxTextCtrl* control = m_textCtrl.get();
    if (!control)
        return;
    if (!HasFocus() || !IsEnabled())
    {
        // Not typed into this field: the native text goes back to what the field shows.
        if (control->GetValue() != m_text)
            control->ChangeValue(m_text);
        return;
    }
    m_text = control->GetValue();
    restartCaret();
    wxCommandEvent changed(event.GetEventType(), static_cast<int>(getPropertyLong(PROP_ID, 0)));
    changed.SetString(event.GetString());
    changed.SetInt(event.GetInt());
    changed.SetExtraLong(event.GetExtraLong());
    changed.SetClientData(event.GetClientData());
    changed.SetClientObject(event.GetClientObject());
    postEvent(changed);
    refresh(true);
}

void bcTextCtrl::OnControlSetFocus(wxFocusEvent& event)
{
    event.Skip();
    if (!HasFocus())
        SetFocus();
}

void bcTextCtrl::OnControlKillFocus(wxFocusEvent& event)
{
    event.Skip();
    if (HasFocus())
        if (BitmapCanvasParentBase* canvas = getParent())
            canvas->setFocusWidget(nullptr);
}

void bcTextCtrl::OnLeftDown(wxMouseEvent& event)
{
    // The click places the native control's caret where the drawn text was hit.
    const long index = hitTest(event.GetPosition().x);
    if (wxTextCtrl* control = m_textCtrl.get(); control && index >= 0)
        control->SetInsertionPoint(index);
    event.Skip();
}

void bcTextCtrl::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
}

void bcTextCtrl::OnMotion(wxMouseEvent& event)
{
    event.Skip();
}

long bcTextCtrl::hitTest(int x)
{
    wxAgg2 scratch(10, 10, wxColour(0, 0, 0, 0));
    if (!scratch.setFont(fontPath(), getPropertyDouble(BC_THEME_FONT_SIZE), 0, 0))
        return -1;
    RealRectArray boxes;
    const wxRealRect whole = scratch.getPartialTextExtents(m_text, boxes, 0, textOriginX(), textBaseline());
    const long count = static_cast<long>(boxes.GetCount());
    if (count == 0 || x < boxes[0].x)
        return 0;
    if (x >= whole.x + whole.width)
        return count;
    for (long i = 0; i < count; ++i)
    {
        const wxRealRect& box = boxes[static_cast<size_t>(i)];
        if (x >= box.x && x < box.x + box.width)
            return x < box.x + box.width / 2 ? i : i + 1;
    }
    return -1;
}

double bcTextCtrl::edgeAt(const RealRectArray& boxes, long index)
{
    const long count = static_cast<long>(boxes.GetCount());
    if (index < 0)
        return boxes[0].x;
    if (index < count)
        return boxes[static_cast<size_t>(index)].x;
    const wxRealRect& last = boxes.Last();
    return last.x + last.width;
}

long bcTextCtrl::caretIndex() const
{
    if (m_selectionFrom == m_selectionTo)
        return m_insertionPoint;
    return ((m_pendingChanges | m_lastChanges) & CHANGED_FROM) ? m_selectionFrom : m_selectionTo;
}

void bcTextCtrl::DrawWidget()
{
    wxAgg2 context(this, wxColour(0, 0, 0, 0));
    const bool caretVisible = m_caretVisible;
    if (!context.isValid())
        return;
    const wxRealSize size = getSize();
    const double W = size.width;
    const double H = size.height;
    const double b = getPropertyDouble(BC_THEME_FRAME_WIDTH);
    const double p = getPropertyDouble(BC_THEME_MARGIN);
    const double f = getPropertyDouble(BC_THEME_FONT_SIZE);
    const wxColour textColour = getPropertyColour(BC_THEME_FACE_COLOUR_2);

    const wxColour face = getPropertyColour(BC_THEME_FACE_COLOUR);
    wxAggBrush* brush = context.getBrush();
    brush->setStyle(wxAggBrush::STYLE_GRADIENT);
    brush->setColour(DrawHelper::adjustLightness(face, -0.3));
    brush->setColour2(face);
    brush->setGradientAngle(90);
    context.setPenColour(getPropertyColour(BC_THEME_FRAME_COLOUR));
    context.setPenWidth(b);
    context.drawRoundedRect(b / 2, b / 2, W - b, H - b, getPropertyDouble(BC_THEME_CORNER_RADIUS));
    context.getPen()->setStyle(wxAggPen::STYLE_SOLID);

    if (!context.setFont(fontPath(), f, 0, 0))
        return;
    const double x0 = textOriginX();
    const double y0 = textBaseline();
    RealRectArray boxes;
    context.getPartialTextExtents(m_text, boxes, 0, x0, y0);
    const bool hasBoxes = boxes.GetCount() > 0;
    const double top = b + p + 1;
    const double bandHeight = H - 2 * b - 2 * p;

    long caret = m_insertionPoint;
    if (m_selectionFrom != m_selectionTo && hasBoxes)
    {
        const double fromX = edgeAt(boxes, m_selectionFrom);
        const double toX = edgeAt(boxes, m_selectionTo);
        context.saveState();
        brush = context.getBrush();
        brush->setStyle(wxAggBrush::STYLE_SOLID);
        brush->setColour(getPropertyColour(BC_THEME_LINK_COLOUR));
        context.getPen()->setStyle(wxAggPen::STYLE_TRANSPARENT);
        context.drawRect(fromX, top, toX - fromX, bandHeight);
        context.restoreState();
        caret = caretIndex();

        const long length = static_cast<long>(m_text.length());
        const long from = std::max(0L, std::min(m_selectionFrom, length));
        const long to = std::max(from, std::min(m_selectionTo, length));
        const wxString head = m_text.Mid(0, static_cast<size_t>(from));
        const wxString selected = m_text.Mid(static_cast<size_t>(from), static_cast<size_t>(to - from));
        const wxString tail = m_text.Mid(static_cast<size_t>(to));
        context.getPen()->setStyle(wxAggPen::STYLE_SOLID);
        if (!head.empty())
        {
            context.setPenColour(textColour);
            context.drawText(x0, y0, head, 0);
        }
        if (!selected.empty())
        {
            context.setPenColour(getPropertyColour(BC_THEME_SELECTED_TEXT));
            context.drawText(fromX, y0, selected, 0);
        }
        if (!tail.empty())
        {
            context.setPenColour(textColour);
            context.drawText(toX, y0, tail, 0);
        }
    }
    else
    {
        context.setPenColour(textColour);
        context.drawText(x0, y0, m_text, 0);
    }

    if (caretVisible)
    {
        const double cx = std::ceil(hasBoxes ? edgeAt(boxes, caret) : x0) + 0.5;
        context.setPenColour(textColour);
        context.setPenWidth(b);
        context.drawLine(cx, top, cx, top + bandHeight);
    }
    cacheImage(context);
}
