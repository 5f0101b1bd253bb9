/*
 * Collects members into a packed layout and renders it as C text. addVariable keeps the running
 * total, while toString works the offsets out again from the same footprints, so both follow
 * member order.
 */
#include "formats/lineparsers/StructDescriptor.h"

#include "foundation/common/Logger.h"

void StructDescriptor::addVariable(const VariableDescriptor& variable)
{
    m_members.push_back(variable);
    m_size += variable.getFootprint();
}

wxString StructDescriptor::toString() const
{
    wxString text = "struct " + m_name + " {\n";
    int offset = 0;
    for (const VariableDescriptor& member : m_members)
    {
        text += "\t" + member.m_type;
        // A member of a structure the header never defined has no record to name.
        if (member.m_isStruct && member.m_struct)
            text += " " + member.m_struct->m_name;
        text += "\t" + member.m_name;
        if (member.m_isArray && member.m_count != 0)
            text += wxString::Format("[%d]", member.m_count);
        // The offset is printed before this member's footprint is added: footprints of 1, 4 and 2
        // show 0, 1 and 5.
        text += wxString::Format(";\t/* starts_on %d */\n", offset);
        offset += member.getFootprint();
    }
    return text + "};";
}

void StructDescriptor::printStructure() const
{
    Logger::logMessage(0, "%s",
                       "void StructDescriptor::printStructure()"
                           + wxString::Format(" in line:%d ", __LINE__) + toString());
}
