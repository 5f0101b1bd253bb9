/*
 * Small searches over wxWidgets XML nodes, which link to their first child, next sibling and
 * parent. A null node is accepted throughout and simply finds nothing; returned nodes still belong
 * to their tree.
 */
#include "foundation/common/XmlHelper.h"

#include <wx/xml/xml.h>

bool XmlSetProperty(wxXmlNode* node, const wxString& name, const wxString& value, bool add)
{
    if (!node)
        return false;
    for (wxXmlAttribute* attribute = node->GetAttributes(); attribute; attribute = attribute->GetNext())
        if (attribute->GetName() == name)
        {
            attribute->SetValue(value);
            return true;
        }
    if (add)
        node->AddAttribute(name, value);
    return false;
}

wxXmlNode* XmlGetLastChild(wxXmlNode* node)
{
    // Nodes keep no link to the last child, so the sibling chain is walked to its end.
    wxXmlNode* child = node ? node->GetChildren() : nullptr;
    while (child && child->GetNext())
        child = child->GetNext();
    return child;
}

wxXmlNode* XmlFindChild(const wxString& name, wxXmlNode* node)
{
    for (wxXmlNode* child = node ? node->GetChildren() : nullptr; child; child = child->GetNext())
        if (child->GetName() == name)
            return child;
    return nullptr;
}

bool XmlHasChild(const wxString& name, wxXmlNode* node)
{
    return XmlFindChild(name, node) != nullptr;
}

wxXmlNode* XmlFindNodeByProperty(wxXmlNode* node, const wxString& name, const wxString& value)
{
    if (!node)
        return nullptr;
    // Pre-order without recursion, so a deep file cannot exhaust the stack.
    wxXmlNode* current = node->GetChildren();
    while (current)
    {
        if (current->GetAttribute(name, wxString()) == value)
            return current;
        // Children come before siblings, which gives document order.
        if (current->GetChildren())
        {
            current = current->GetChildren();
            continue;
        }
        // At a leaf without a next sibling, climb until an ancestor has one. Reaching the start
        // node ends the search, so its own siblings are not visited.
        while (current && current != node && !current->GetNext())
            current = current->GetParent();
        if (!current || current == node)
            return nullptr;
        current = current->GetNext();
    }
    return nullptr;
}
