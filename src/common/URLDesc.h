#pragma once

#include <wx/object.h>
#include <wx/string.h>
#include <wx/variant.h>

// How to reach a server: its host and login, and the proxy in front of it.
class URLDesc : public wxObject
{
public:
    explicit URLDesc(const wxString& host = wxString());
    URLDesc(const URLDesc& other) = default;
    URLDesc& operator=(const URLDesc& other) = default;

    bool operator==(const URLDesc& other) const;

    wxString m_host;
    wxString m_user;
    wxString m_password;
    bool m_useProxy;
    wxString m_proxyHost;
    wxString m_proxyUser;
    wxString m_proxyPassword;
    int m_proxyPort;

private:
    wxDECLARE_DYNAMIC_CLASS(URLDesc);
};

// A URLDesc in a variant, under the type name "URLDesc". It has no text form.
class URLDescVariantData : public wxVariantData
{
public:
    explicit URLDescVariantData(const URLDesc& value = URLDesc()) : m_value(value) {}

    bool Eq(wxVariantData& data) const override;
    wxString GetType() const override { return "URLDesc"; }
    wxClassInfo* GetValueClassInfo() override { return wxCLASSINFO(URLDesc); }
    wxVariantData* Clone() const override { return new URLDescVariantData(m_value); }

    const URLDesc& GetValue() const { return m_value; }

private:
    URLDesc m_value;
};
