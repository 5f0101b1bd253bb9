#pragma once

#include "foundation/common/QuorObjArray.h"

#include <wx/object.h>
#include <wx/string.h>
#include <wx/variant.h>

// How to reach one resource on a web server: its address, the server's credentials and the
// proxy to go through. Every web transfer takes its own copy.
class URLDesc : public wxObject
{
public:
    explicit URLDesc(const wxString& host = wxString());

    // One line for the program log: passwords are masked, never written, and the addresses
    // lose their user info.
    wxString toString(bool includeEmpty = false) const;

    wxString m_host;
    wxString m_username;
    wxString m_password;
    bool m_isUseProxy = false;
    wxString m_proxyHost;
    wxString m_proxyUsername;
    wxString m_proxyPassword;
    wxInt32 m_proxyPort = -1;

private:
    wxDECLARE_DYNAMIC_CLASS(URLDesc);
};

// Carries one record inside a wxVariant.
class URLDescVariantData : public wxVariantData
{
public:
    explicit URLDescVariantData(const URLDesc& value = URLDesc()) : m_value(value) {}

    URLDesc& GetValue() { return m_value; }

    // Shallow: records carry no reference data, so any two records compare equal.
    bool Eq(wxVariantData& data) const override;
    bool Write(wxString& str) const override;
    bool Read(wxString& str) override;
    wxString GetType() const override;
    wxClassInfo* GetValueClassInfo() override;
    wxVariantData* Clone() const override { return new URLDescVariantData(m_value); }

    URLDesc m_value;
};

// Stores a copy of the record in the variant, which owns it from then on.
wxVariant& operator<<(wxVariant& variant, const URLDesc& value);
// Reads the record back; a variant that holds no record leaves the target unchanged.
URLDesc& operator<<(URLDesc& value, const wxVariant& variant);

QUOR_DECLARE_OBJARRAY(URLDesc, URLDescArray);
