#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/clntdata.h>

// A property set attached to one item of a list or choice control, which owns it.
class wxVariantHashClientData : public wxClientData
{
public:
    explicit wxVariantHashClientData(const wxVariantHash& data) : m_data(data) {}

    wxVariantHash& GetData() { return m_data; }
    const wxVariantHash& GetData() const { return m_data; }

    wxVariantHash m_data;
};
