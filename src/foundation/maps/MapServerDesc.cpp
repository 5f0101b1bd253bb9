/*
 * Creates a map service with just its title, no layers yet and id 0.
 */
#include "foundation/maps/MapServerDesc.h"

MapServerDesc::MapServerDesc(const wxString& title) : m_title(title)
{
}
