/*
 * Moves values between a descriptor field and the control that edits it. The control is held as a
 * plain window, so reading and writing try the text, combo and panel classes in turn by dynamic
 * cast. A control of another class gives back the default and ignores writes. The change state
 * goes through ControlColorContentValidator, a separate base that a control may or may not have.
 */
#include "viewers/widgets/GUIDescGUIItem.h"

#include "toolkit/bitmapcanvas/ControlColorContentValidator.h"
#include "toolkit/bitmapcanvas/wxComboBoxNullEx.h"
#include "toolkit/bitmapcanvas/wxPanelWithCtrlExBase.h"
#include "toolkit/bitmapcanvas/wxTextCtrlNullEx.h"
#include "foundation/common/Logger.h"
#include "toolkit/drawing/DrawHelper.h"

#include <wx/colour.h>

namespace
{
ControlColorContentValidator* validatorOf(wxWindow* control)
{
    return dynamic_cast<ControlColorContentValidator*>(control);
}

// The whole text as a number in the program's own notation: "12,5" is no number.
bool readNumber(const wxString& text, double& value)
{
    // ToCDouble also fails on trailing characters, as in "12.5mm", but may have written value by
    // then, so go by the result.
    return !text.empty() && text.ToCDouble(&value);
}
} // namespace

GUIDescGUIItem::GUIDescGUIItem(const wxString& itemKey, GUIDescFieldType itemType, wxWindow* itemControl,
                               wxWindow* itemButton)
    : control(itemControl)
    , button(itemButton)
    , type(itemType)
    , key(itemKey)
{
}

wxVariant GUIDescGUIItem::getValue(const wxVariant& defaultValue) const
{
    if (auto* text = dynamic_cast<wxTextCtrlNullEx*>(control))
    {
        // Checked before parsing, so an untouched field hands back the caller's variant itself,
        // not one rebuilt from the displayed text.
        if (text->isUnchanged() || text->isNull())
            return defaultValue;
        const wxString value = text->GetValue();
        switch (type)
        {
        case FieldColour:
        {
            wxVariant colour;
            colour << DrawHelper::parseRgba(value);
            return colour;
        }
        case FieldNumber:
        {
            double number = 0;
            // Text that doesn't parse, such as "abc", gives the default and not 0.
            return readNumber(value, number) ? wxVariant(number) : defaultValue;
        }
        case FieldText:
            return wxVariant(value);
        default:
            return defaultValue;
        }
    }
    // The combo's text is returned as a string whatever the field type, and the default isn't
    // used.
    if (auto* combo = dynamic_cast<wxComboBoxNullEx*>(control))
        return wxVariant(combo->GetValue());
    if (auto* panel = dynamic_cast<wxPanelWithCtrlExBase*>(control))
        return panel->getVariantValue();
    return defaultValue;
}

void GUIDescGUIItem::SetValue(const wxVariant& value)
{
    if (auto* text = dynamic_cast<wxTextCtrlNullEx*>(control))
    {
        // A colour is written in the HTML syntax as text, which getValue later parses back for a
        // colour field.
        if (value.GetType() == wxS("wxColour"))
        {
            wxColour colour;
            colour << value;
            text->SetValue(DrawHelper::toRgbaString(colour, wxC2S_HTML_SYNTAX));
        }
        else
            text->SetValue(value.MakeString());
    }
    else if (auto* combo = dynamic_cast<wxComboBoxNullEx*>(control))
    {
        Logger::logMessage(Logger::LEVEL_MESSAGE, "GUIDescGUIItem::SetValue=%s", value.MakeString());
        combo->SetValue(value.MakeString());
    }
    else if (auto* panel = dynamic_cast<wxPanelWithCtrlExBase*>(control))
        panel->setVariantValue(value);
}

bool GUIDescGUIItem::isUnchanged() const
{
    const ControlColorContentValidator* validator = validatorOf(control);
    return validator != nullptr && validator->isUnchanged();
}

void GUIDescGUIItem::validate()
{
    if (ControlColorContentValidator* validator = validatorOf(control))
        validator->clearNull(true);
}

bool GUIDescGUIItem::isValid() const
{
    const ControlColorContentValidator* validator = validatorOf(control);
    // Without a validator both this and isUnchanged are false, so neither can stand in for the
    // other's negation.
    return validator != nullptr && validator->m_changed;
}
