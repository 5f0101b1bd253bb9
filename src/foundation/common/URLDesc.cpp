/*
 * Renders connection settings as one line of text and lets them travel inside a wxVariant.
 * toString masks both passwords and passes both hosts through AddressText::withoutUserInfo, while
 * user names appear as stored. One operator wraps a description in URLDescVariantData, the other
 * takes it out again.
 */
#include "foundation/common/URLDesc.h"

#include "foundation/platform/AddressText.h"

wxIMPLEMENT_DYNAMIC_CLASS(URLDesc, wxObject);

namespace
{
// Fixed, so the text tells neither the password nor its length.
const char* const kPasswordMask = "********";

// An unset password stays empty, so the text still shows whether one was given.
wxString masked(const wxString& password)
{
    return password.empty() ? wxString() : wxString(kPasswordMask);
}
}

URLDesc::URLDesc(const wxString& host) : m_host(host)
{
}

wxString URLDesc::toString(bool includeEmpty) const
{
    wxString text = "Host=" + AddressText::withoutUserInfo(m_host);
    if (!m_username.empty() || includeEmpty)
        text += ",Username=" + m_username;
    if (!m_password.empty() || includeEmpty)
        text += ",Password=" + masked(m_password);
    // Written regardless of includeEmpty, like the host. A description with just the host "h"
    // reads "Host=h,IsUseProxy=0".
    text += wxString::Format(",IsUseProxy=%i", m_isUseProxy ? 1 : 0);
    if (!m_proxyHost.empty() || includeEmpty)
        text += ",ProxyHost=" + AddressText::withoutUserInfo(m_proxyHost);
    if (!m_proxyUsername.empty() || includeEmpty)
        text += ",ProxyUsername=" + m_proxyUsername;
    if (!m_proxyPassword.empty() || includeEmpty)
        text += ",ProxyPassword=" + masked(m_proxyPassword);
    if (m_proxyPort > 0 || includeEmpty)
        text += wxString::Format(",ProxyPort=%i", static_cast<int>(m_proxyPort));
    return text;
}

bool URLDescVariantData::Eq(wxVariantData& data) const
{
    // Data of another class makes the cast null, and the two compare as unequal.
    const auto* other = dynamic_cast<const URLDescVariantData*>(&data);
    return other != nullptr && other->m_value.IsSameAs(m_value);
}

bool URLDescVariantData::Write(wxString&) const
{
    return false;
}

bool URLDescVariantData::Read(wxString&)
{
    return false;
}

wxString URLDescVariantData::GetType() const
{
    return m_value.GetClassInfo()->GetClassName();
}

wxClassInfo* URLDescVariantData::GetValueClassInfo()
{
    return m_value.GetClassInfo();
}

wxVariant& operator<<(wxVariant& variant, const URLDesc& value)
{
    // The variant takes ownership of the new data object, so it is not deleted here.
    variant.SetData(new URLDescVariantData(value));
    return variant;
}

URLDesc& operator<<(URLDesc& value, const wxVariant& variant)
{
    // A variant that is empty or holds another type leaves value unchanged, without any signal to
    // the caller.
    if (auto* data = dynamic_cast<URLDescVariantData*>(variant.GetData()))
        value = data->GetValue();
    return value;
}
