#pragma once

#include <wx/string.h>

class wxXmlNode;

// Lookups in the XML trees of project files, the recent-project list and tool-bar
// descriptions. Names and values compare exactly; a node's "properties" are its attributes.

// Sets the first attribute of that name and answers true; otherwise adds it when asked and
// answers false either way.
bool XmlSetProperty(wxXmlNode* node, const wxString& name, const wxString& value, bool add);
// The last child, or null.
wxXmlNode* XmlGetLastChild(wxXmlNode* node);
// The first direct child with that element name, or null.
wxXmlNode* XmlFindChild(const wxString& name, wxXmlNode* node);
bool XmlHasChild(const wxString& name, wxXmlNode* node);
// The first descendant in document order (never the node itself) whose attribute equals the
// value; a node without the attribute has the empty value.
wxXmlNode* XmlFindNodeByProperty(wxXmlNode* node, const wxString& name, const wxString& value);
