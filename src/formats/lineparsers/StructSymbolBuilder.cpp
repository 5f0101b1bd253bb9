/*
 * Walks a structure variable depth first and registers a symbol for each basic member. addStruct
 * and addElements call each other for nested structures, passing the name built so far as the
 * prefix, while the shared m_offset moves on only at basic members. The walk must therefore follow
 * declaration order.
 */
#include "formats/lineparsers/StructSymbolBuilder.h"

#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"

StructSymbolBuilder::StructSymbolBuilder(SymbolMgr* symbolMgr) : m_offset(0), m_symbolMgr(symbolMgr)
{
}

void StructSymbolBuilder::addInstance(const StructInstanceMap& instances, const wxString& name,
                                      int address)
{
    // Set before the checks, so getOffset returns the address even when nothing is built.
    m_offset = address;
    if (!m_symbolMgr)
        return;
    const auto it = instances.find(name);
    if (it == instances.end())
        return;
    const StructInstance& instance = it->second;
    // A count of 1 gets no index, as in "cfg@a"; a count of 2 gives "cfg[0]@a" and "cfg[1]@a".
    // Nested arrays differ: they keep "[0]" even for one element.
    if (instance.m_count == 1)
        addStruct(instance.m_struct, name + "@");
    else
        addElements(instance.m_struct, name, instance.m_count);
}

void StructSymbolBuilder::addStruct(const StructDescriptor& structure, const wxString& prefix)
{
    if (!m_symbolMgr)
        return;
    for (const VariableDescriptor& member : structure.m_members)
    {
        const wxString name = prefix + member.m_name;
        if (member.m_isBasic)
        {
            Symbol* symbol = member.m_isArray
                                 ? Symbol::newArray(name, member.m_count, 1, -1, m_offset)
                                 : Symbol::newConstant(name, -1, m_offset, -1);
            symbol->setStorage(false, member.m_size);
            m_symbolMgr->addSymbol(symbol);
            m_offset += member.getFootprint();
        }
        // A structure member the header parser could not resolve has no layout (and takes
        // no bytes), so there is nothing to follow.
        else if (!member.m_struct)
            continue;
        else if (!member.m_isArray)
            addStruct(*member.m_struct, name + "@");
        else
            addElements(*member.m_struct, name, member.m_count);
    }
}

void StructSymbolBuilder::addElements(const StructDescriptor& structure, const wxString& name,
                                      int count)
{
    // No offset is computed from i, since each element continues where the previous one ended. A
    // count of 0 adds nothing.
    for (int i = 0; i < count; ++i)
        addStruct(structure, name + wxString::Format("[%d]@", i));
}
