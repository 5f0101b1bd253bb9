#pragma once

#include "formats/lineparsers/StructDescriptor.h"

// Member records as the header parser makes them; a count of -1 makes no array.
inline VariableDescriptor basicMember(const wxString& name, int size, int count = -1)
{
    VariableDescriptor member;
    member.m_name = name;
    member.m_type = size == 1 ? "uint8_t" : size == 2 ? "uint16_t" : "uint32_t";
    member.m_isBasic = true;
    member.m_size = size;
    member.m_isArray = count >= 0;
    member.m_count = count >= 0 ? count : 0;
    return member;
}

inline VariableDescriptor structMember(const wxString& name, const StructDescriptor& structure,
                                       int count = -1)
{
    VariableDescriptor member;
    member.m_name = name;
    member.m_type = "struct";
    member.m_isStruct = true;
    member.m_struct = &structure;
    member.m_size = structure.m_size;
    member.m_isArray = count >= 0;
    member.m_count = count >= 0 ? count : 0;
    return member;
}

// What the parser keeps of a member whose type it did not know: the name alone.
inline VariableDescriptor unknownTypeMember(const wxString& name)
{
    VariableDescriptor member;
    member.m_name = name;
    return member;
}

// A member of a structure the header never defined: no record and no bytes.
inline VariableDescriptor unresolvedStructMember(const wxString& name, bool isArray = false)
{
    VariableDescriptor member;
    member.m_name = name;
    member.m_type = "struct";
    member.m_isStruct = true;
    member.m_isArray = isArray;
    return member;
}
