/*
 * Joins a text field and a spin button into one number control and keeps their values in step with
 * its own. It makes itself the event handler of both parts: a spin event carries the new value to
 * the field, while edited text is parsed, limited and written back to both parts. Calls from
 * outside go through SetValue or SetRange, which update the button and then the field.
 */
#include "toolkit/bitmapcanvas/bcSpinCtrl.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/bcSpinButton.h"
#include "toolkit/bitmapcanvas/bcTextCtrl.h"

#include <wx/arrstr.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(bcSpinCtrl, BitmapCanvasWidgetBase);

// Creation by class name needs this constructor. It leaves both parts null until Create runs,
// which is why the methods test the pointers.
bcSpinCtrl::bcSpinCtrl() = default;

bcSpinCtrl::bcSpinCtrl(BitmapCanvasParentBase* parent, int id, const wxString& value, const wxPoint& position,
                       const wxSize& size, long style, int minimum, int maximum, int initial)
{
    Create(parent, id, value, position, size, style, minimum, maximum, initial);
}

bool bcSpinCtrl::Create(BitmapCanvasParentBase* parent, int id, const wxString& value, const wxPoint& position,
                        const wxSize& size, long style, int minimum, int maximum, int initial)
{
    // wxDefaultPosition lands at 0, 0 and wxDefaultSize becomes 64 by 18. The field then is 64 -
    // 20 = 44 wide and the arrows start at 64 - 18 = 46, which leaves a gap of 2.
    const wxPoint place(std::max(position.x, 0), std::max(position.y, 0));
    const wxSize fitted(size.x <= 63 ? 64 : size.x, size.y <= 17 ? 18 : size.y);
    init(parent, id, place, fitted, -1, 0);
    m_min = minimum;
    m_max = maximum;

    // A nonzero initial number wins over the text. An initial of 0 counts as not given, and so
    // does one limited to 0, such as -5 in a range of 0 to 100; the text is used then, or the
    // minimum if that is empty.
    int start = 0;
    if (initial != 0)
        start = limited(initial);
    wxString text = start != 0 ? wxString::Format("%d", start) : value;
    if (text.empty())
        text << wxString::Format("%d", minimum);
    // What the field shows is the value: the arrows step from it and GetValue answers it.
    long shown = 0;
    m_value = text.ToLong(&shown) ? limited(static_cast<int>(shown)) : limited(minimum);

    wxTextValidator validator(wxFILTER_INCLUDE_CHAR_LIST);
    wxArrayString chars;
    for (const wxUniChar c : wxString("0123456789-"))
        chars.Add(wxString(c));
    validator.SetIncludes(chars);

    m_textId = static_cast<int>(wxNewId());
    m_textCtrl = new bcTextCtrl(parent, m_textId, text, place, wxSize(fitted.x - 20, fitted.y), wxTE_RIGHT,
                                validator);
    m_textCtrl->SetEventHandler(this);
    Bind(wxEVT_COMMAND_TEXT_UPDATED, &bcSpinCtrl::OnTextUpdated, this, m_textId);

    m_spinId = static_cast<int>(wxNewId());
    m_spinButton = new bcSpinButton(parent, m_spinId, wxPoint(place.x + fitted.x - 18, place.y), wxSize(18, 18),
                                    style);
    m_spinButton->SetEventHandler(this);
    Bind(wxEVT_SCROLL_THUMBTRACK, &bcSpinCtrl::OnSpin, this, m_spinId);
    // The range must come first: the button starts with 0 to 100, so a value of 150 set before a
    // range of 0 to 200 would be cut to 100.
    m_spinButton->SetRange(minimum, maximum);
    m_spinButton->SetValue(m_value);
    return true;
}

bcSpinCtrl::~bcSpinCtrl()
{
    Unbind(wxEVT_COMMAND_TEXT_UPDATED, &bcSpinCtrl::OnTextUpdated, this, m_textId);
    Unbind(wxEVT_SCROLL_THUMBTRACK, &bcSpinCtrl::OnSpin, this, m_spinId);
    // Parts that outlive the control must not post to it any more.
    BitmapCanvasParentBase* canvas = getParent();
    if (!canvas)
        return;
    const auto& children = canvas->getChildren();
    // The stored pointers are only compared with the canvas's children; a part is not dereferenced
    // unless it is found there.
    const auto alive = [&children](BitmapCanvasWidgetBase* part)
    { return part && std::find(children.begin(), children.end(), part) != children.end(); };
    if (alive(m_textCtrl))
        m_textCtrl->SetEventHandler(nullptr);
    if (alive(m_spinButton))
        m_spinButton->SetEventHandler(nullptr);
}

int bcSpinCtrl::limited(int value) const
{
    return value < m_min ? m_min : (value > m_max ? m_max : value);
}

void bcSpinCtrl::showValue()
{
    if (m_textCtrl)
        m_textCtrl->setValue(wxString::Format("%d", m_value));
}

void bcSpinCtrl::Enable(bool enable)
{
    if (m_textCtrl)
        m_textCtrl->Enable(enable);
    if (m_spinButton)
        m_spinButton->Enable(enable);
}

void bcSpinCtrl::SetValue(int value)
{
    m_value = limited(value);
    if (m_spinButton)
        m_spinButton->SetValue(m_value);
    showValue();
}

void bcSpinCtrl::SetValue(const wxString& text)
{
    long number = 0;
    if (text.ToLong(&number, 10))
        SetValue(static_cast<int>(number));
}

void bcSpinCtrl::SetRange(int minimum, int maximum)
{
    m_min = minimum;
    m_max = maximum;
    if (m_spinButton)
        m_spinButton->SetRange(minimum, maximum);
    m_value = limited(m_value);
    if (m_spinButton)
        m_spinButton->SetValue(m_value);
    showValue();
}

void bcSpinCtrl::OnSpin(wxCommandEvent& event)
{
    event.Skip();
    // wxSpinEvent keeps its position in the command int. The button has limited it already, so
    // only the field needs updating.
    m_value = event.GetInt();
    showValue();
}

void bcSpinCtrl::OnTextUpdated(wxCommandEvent& event)
{
    event.Skip();
    long number = 0;
    // An empty field or a lone minus sign is no number and gives the minimum. In a range of 0 to
    // 100, a typed 150 becomes 100 in the field and in the button.
    if (!m_textCtrl || !m_textCtrl->getValue().ToLong(&number, 10))
        number = m_min;
    SetValue(static_cast<int>(number));
}
