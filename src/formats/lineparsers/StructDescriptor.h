#pragma once

#include "formats/expressions/VariableDescriptor.h"

#include <wx/object.h>
#include <wx/string.h>

#include <vector>

// The packed layout of one firmware structure: its members in declaration order, each
// starting right after the one before, with no alignment anywhere. A value type.
class StructDescriptor : public wxObject
{
public:
    StructDescriptor() = default;
    explicit StructDescriptor(const wxString& name) : m_name(name) {}
    StructDescriptor(const StructDescriptor&) = default;
    StructDescriptor& operator=(const StructDescriptor&) = default;
    ~StructDescriptor() override = default;

    // Stores a copy; nothing is checked, so duplicates and unknown types go in too.
    void addVariable(const VariableDescriptor& variable);

    // The structure as C text, every member with its byte offset in a comment.
    wxString toString() const;
    void printStructure() const;

    wxString m_name;
    std::vector<VariableDescriptor> m_members;
    // The sum of the members' footprints.
    int m_size = 0;
};
