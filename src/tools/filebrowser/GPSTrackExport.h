#pragma once

#include "ecu/device/VORU2GPSConverter.h"

#include <wx/string.h>

#include <vector>

// The GPS track of a log beside the log: a KML or GPX file and a small PNG picture of the
// course. The track of the last export (or load) is kept here for the readers below. GUI
// thread.
//
// Format: 1 GPX, -1 the picture alone, anything else KML. Reads the log into a private
// copy of the log history, so the history's own records stay as they are. Returns false
// when the log has no GPS records or a file could not be written; a written track file
// is confirmed ("Conversion done") and a failed one reported, without a parent window, as is
// a log without a track (except for the picture alone).
bool exportGPSTrack(const wxString& logPath, int format);
// The files are written beside their targets and renamed over them; false when that failed.
bool writeKML(const wxString& path, const wxString& name, const wxString& description);
bool writeGPX(const wxString& path, const wxString& name, const wxString& description);
// Nothing is drawn (false) for no point or a track without extent in either direction.
bool writeTrackImage(const wxString& path);
// The track of the log that the registered log history holds.
void loadGPSTrack();
std::vector<GPSPoint> getGPSTrackPoints();
void getGPSTrackBounds(double& minLatitude, double& maxLatitude, double& minLongitude, double& maxLongitude);
