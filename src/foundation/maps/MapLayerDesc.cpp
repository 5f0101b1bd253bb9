/*
 * Stores a tile layer's description as given; the constructor checks nothing, so isValid() has to
 * be asked afterwards.
 */
#include "foundation/maps/MapLayerDesc.h"

MapLayerDesc::MapLayerDesc(const wxString& title, const wxString& server, const wxString& cacheDir, int imageType)
    : m_title(title), m_server(server), m_cacheDir(cacheDir), m_imageType(imageType)
{
}

bool MapLayerDesc::isValid() const
{
    return m_server.length() >= 2 && m_imageType != 0 && m_cacheDir.length() >= 2;
}
