#pragma once

#include <wx/object.h>
#include <wx/string.h>

class StructDescriptor;

// One member of a firmware structure: an unsigned integer of 1, 2 or 4 bytes, or a nested
// structure, either of them possibly an array. A value type.
class VariableDescriptor : public wxObject
{
public:
    VariableDescriptor() = default;
    VariableDescriptor(const VariableDescriptor&) = default;
    VariableDescriptor& operator=(const VariableDescriptor&) = default;
    ~VariableDescriptor() override = default;

    // Bytes the member takes in its structure: every element of an array, else one.
    int getFootprint() const { return m_isArray ? m_size * m_count : m_size; }

    wxString m_name;
    // "uint8_t", "uint16_t", "uint32_t" or "struct"; empty for a type the parser did not know.
    wxString m_type;
    bool m_isBasic = false;
    bool m_isArray = false;
    bool m_isStruct = false;
    // Bytes of one element.
    int m_size = 0;
    int m_count = 0;
    // The nested structure's record in the header parser's list, which must outlive this.
    const StructDescriptor* m_struct = nullptr;
};
