/*
 * Pairs an editor kind with its descriptor, and deletes the descriptor only if it was a
 * StringObject at construction.
 */
#include "formats/description/EditorEntry.h"

#include "foundation/common/StringObject.h"

EditorEntry::EditorEntry(const wxString& entryKind, wxObject* entryDescriptor)
    : kind(entryKind),
      descriptor(entryDescriptor),
      m_ownsDescriptor(wxDynamicCast(entryDescriptor, StringObject) != nullptr)
{
}

EditorEntry::~EditorEntry()
{
    if (m_ownsDescriptor)
        delete descriptor;
}
