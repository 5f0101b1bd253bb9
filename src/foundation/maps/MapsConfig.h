#pragma once

#include "foundation/maps/MapServerDesc.h"

#include <wx/string.h>

#include <cstddef>

class wxInputStream;

// The maps file ("maps.xml" in the config folder): root "MapsConfig", services "MapServer"
// (title, url) with their "Layer"s (title, server, cachedir, imagetype, show). A read with the
// right root replaces the program-wide list of services and gives them new ids; whether the
// list then holds a service. Any other stream leaves the list as it was; so does one larger
// than the bound below (a real one is a few kilobytes), named by name in the log.
constexpr size_t kMaxMapsConfigBytes = 1024 * 1024;
bool readMapsConfig(wxInputStream& stream, const wxString& name = "maps.xml");
// The program-wide list; its services belong to it, so keepers copy it.
MapServerDescArray& getMapServers();
// The folder for a "cachedir" value: "%quordocuments%/rest" below QUOR_Files,
// "%quortunedir%/rest" below the program folder, anything else (a rest that climbs out with
// "..", an absolute one, none at all) QUOR_Files/gpscache.
wxString expandMapCacheDir(const wxString& rule);
