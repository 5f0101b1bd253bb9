#pragma once

#include "formats/lineparsers/StructInstance.h"

#include <wx/string.h>

class SymbolMgr;

// Turns a structure variable that lies at a known address into constant symbols, one per
// integer member (an integer array is one array symbol), named
// "variable[i]@member[j]@member" along the nesting and placed by the packed layout.
class StructSymbolBuilder
{
public:
    // The manager receives the symbols; without one nothing is built.
    explicit StructSymbolBuilder(SymbolMgr* symbolMgr);

    void addInstance(const StructInstanceMap& instances, const wxString& name, int address);
    // Expands from the current offset on, which it advances by the members it turns into
    // symbols.
    void addStruct(const StructDescriptor& structure, const wxString& prefix);

    int getOffset() const { return m_offset; }

private:
    void addElements(const StructDescriptor& structure, const wxString& name, int count);

    int m_offset;
    SymbolMgr* m_symbolMgr;
};
