/*
 * Deletes the descriptor along with the entry only when it is a StringObject.
 */
#include "parsers/EditorEntry.h"

#include "common/StringObject.h"

EditorEntry::~EditorEntry()
{
    if (wxDynamicCast(descriptor, StringObject))
        delete descriptor;
}
