/*
 * Reads the map services and their layers from an XML stream into one program-wide list and turns
 * cache rules into folders. readMapsConfig checks the document and its root before it empties the
 * list, then fills it service by service, with readLayer building each layer and expandMapCacheDir
 * giving its folder. getMapServers returns that same list by reference, so a new read changes what
 * earlier callers see through it.
 */
#include "foundation/maps/MapsConfig.h"

#include "foundation/common/BitmapTypeNames.h"
#include "foundation/common/BoundedXmlReader.h"
#include "foundation/common/DirHelper.h"

#include <wx/filename.h>
#include <wx/regex.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include <cstdlib>

namespace
{
MapServerDescArray& mapServers()
{
    // A local static is built at its first use, so the list is ready whichever source file's
    // statics are set up first.
    static MapServerDescArray servers;
    return servers;
}

// The leading decimal number of the text, 0 when it has none.
long leadingNumber(const wxString& text)
{
    const std::string bytes = text.ToStdString();
    char* end = nullptr;
    const long value = std::strtol(bytes.c_str(), &end, 10);
    // strtol leaves end at the start when it finds no number: "12px" gives 12, "yes" gives 0.
    return end == bytes.c_str() ? 0 : value;
}

// A folder below the given one: no absolute rest, no step up, nothing empty.
bool staysInside(const wxString& rest)
{
    if (rest.empty() || rest.StartsWith("/") || rest.StartsWith("\\") || wxFileName(rest).IsAbsolute())
        return false;
    // Splits at both kinds of separator, so "a\..\b" fails just as "a/../b" does. Only a whole
    // step counts: "a..b" passes.
    wxStringTokenizer steps(rest, "/\\");
    while (steps.HasMoreTokens())
        if (steps.GetNextToken() == "..")
            return false;
    return true;
}

wxString capturedRest(const wxString& rule, const char* pattern)
{
    wxRegEx regex(pattern, wxRE_EXTENDED);
    // The callers' patterns capture with (.+), at least one character, so an empty result means
    // the rule did not match.
    if (regex.IsValid() && regex.Matches(rule))
        return regex.GetMatch(rule, 1);
    return wxString();
}

MapLayerDesc readLayer(const wxXmlNode& node)
{
    MapLayerDesc layer("", "", "", 0);
    layer.m_title = node.GetAttribute("title", "");
    layer.m_cacheDir = expandMapCacheDir(node.GetAttribute("cachedir", ""));
    layer.m_imageType = bitmapTypeFromName(node.GetAttribute("imagetype", ""));
    layer.m_server = node.GetAttribute("server", "");
    // Without the attribute the layer is shown; "0" or a text without a leading number hides it.
    layer.m_show = leadingNumber(node.GetAttribute("show", "1")) != 0;
    return layer;
}
}

bool readMapsConfig(wxInputStream& stream, const wxString& name)
{
    wxXmlDocument document;
    if (!BoundedXmlReader::loadStream(document, stream, name, kMaxMapsConfigBytes))
        return false;
    const wxXmlNode* root = document.GetRoot();
    if (!root || root->GetName() != "MapsConfig")
        return false;

    MapServerDescArray& servers = mapServers();
    servers.Empty();
    int layerCount = 0;
    for (const wxXmlNode* child = root->GetChildren(); child; child = child->GetNext())
    {
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != "MapServer")
            continue;
        MapServerDesc server(child->GetAttribute("title", ""));
        server.m_url = child->GetAttribute("url", "");
        server.m_id = static_cast<int>(wxNewId());
        for (const wxXmlNode* node = child->GetChildren(); node; node = node->GetNext())
        {
            if (node->GetType() != wxXML_ELEMENT_NODE || node->GetName() != "Layer")
                continue;
            MapLayerDesc layer = readLayer(*node);
            if (!layer.isValid())
                continue;
            // The index runs from 1 across all services and skips invalid layers: services with 2
            // and 3 valid layers get 1 to 5.
            layer.m_index = ++layerCount;
            server.m_layers.Add(layer);
        }
        // A service without a valid layer is left out. When that holds for every service, the list
        // ends up empty and the read returns false.
        if (server.m_layers.GetCount() > 0)
            servers.Add(server);
    }
    return servers.GetCount() > 0;
}

MapServerDescArray& getMapServers()
{
    return mapServers();
}

wxString expandMapCacheDir(const wxString& rule)
{
    const wxString fallback = DirHelper::getDir(DirHelper::DIR_ECU_ROOT, true) + "gpscache";
    wxString result;
    // The first pattern that matches settles the folder: a refused rest after "%quordocuments%/"
    // leads to the fallback, not to the second pattern.
    wxString rest = capturedRest(rule, "%quordocuments%\\/(.+)");
    if (!rest.empty())
    {
        // maps.xml comes from outside: a rest may not leave the folder.
        if (staysInside(rest))
            result = DirHelper::getDir(DirHelper::DIR_ECU_ROOT, true) + rest;
    }
    else
    {
        rest = capturedRest(rule, "%quortunedir%\\/(.+)");
        if (!rest.empty() && staysInside(rest))
            result = DirHelper::getDir(DirHelper::DIR_PROGRAM, true) + rest;
    }
    return result.empty() ? fallback : result;
}
