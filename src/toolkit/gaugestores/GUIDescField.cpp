/*
 * Copies the settings in; within the initialisers key and label mean the parameters, not the
 * members.
 */
#include "toolkit/gaugestores/GUIDescField.h"

GUIDescField::GUIDescField(const wxString& key, GUIDescFieldType type, bool shown, bool nullable, const wxString& label,
                           const wxString& help)
    : key(key)
    , type(type)
    , label(label.empty() ? key : label)
    , help(help)
    , shown(shown)
    , nullable(nullable)
{
}
