#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/event.h>
#include <wx/string.h>
#include <wx/variant.h>

class GeneralEvent;

wxDECLARE_EVENT(wxEVT_GENERAL, GeneralEvent);

// The generic notification. The id carries a code chosen by the poster.
class GeneralEvent : public wxEvent
{
public:
    explicit GeneralEvent(int id = 0);
    GeneralEvent(const GeneralEvent& other);

    wxEvent* Clone() const override { return new GeneralEvent(*this); }

    int getIntValue() const { return m_intValue; }
    void setIntValue(int value) { m_intValue = value; }
    const wxString& getText() const { return m_text; }
    void setText(const wxString& value) { m_text = value; }
    double getDoubleValue() const { return m_doubleValue; }
    void setDoubleValue(double value) { m_doubleValue = value; }
    const wxVariant& getVariant() const { return m_variant; }
    void setVariant(const wxVariant& value) { m_variant = value; }
    wxVariantHash& getValues() { return m_values; }
    const wxVariantHash& getValues() const { return m_values; }
    void setValues(const wxVariantHash& value) { m_values = value; }
    // The object the event belongs to, usually the poster; never owned.
    void* getSender() const { return m_sender; }
    void setSender(void* value) { m_sender = value; }

private:
    int m_intValue;
    wxString m_text;
    double m_doubleValue;
    wxVariant m_variant;
    wxVariantHash m_values;
    void* m_sender;

    wxDECLARE_DYNAMIC_CLASS(GeneralEvent);
};
