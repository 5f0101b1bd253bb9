#include "common/URLDesc.h"

wxIMPLEMENT_DYNAMIC_CLASS(URLDesc, wxObject);

URLDesc::URLDesc(const wxString& host) : m_host(host), m_useProxy(false), m_proxyPort(-1)
{
}

bool URLDesc::operator==(const URLDesc& other) const
{
    return m_host == other.m_host && m_user == other.m_user && m_password == other.m_password &&
           m_useProxy == other.m_useProxy && m_proxyHost == other.m_proxyHost &&
           m_proxyUser == other.m_proxyUser && m_proxyPassword == other.m_proxyPassword &&
           m_proxyPort == other.m_proxyPort;
}

bool URLDescVariantData::Eq(wxVariantData& data) const
{
    const auto* other = dynamic_cast<const URLDescVariantData*>(&data);
    return other && other->m_value == m_value;
}
