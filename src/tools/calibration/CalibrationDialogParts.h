#pragma once

#include "foundation/common/DoubleHash.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class GaugeCarrierPanel;
class RTDataMgrBase;
class wxBitmap;
class wxSizer;
class wxStaticText;
class wxWindow;

// What the calibration wizard and dialog share: the banner with its turned title and the
// single live gauge whose context menu stays shut, and the line that names the live values the
// loaded description lacks.
class CalibrationDialogParts
{
public:
    // "quortune-banner-dlg.png" of the icons folder with the title drawn on it in red, turned
    // by 270 degrees with its baseline starting at (72, y); the picture as loaded when the
    // title cannot be drawn, and an invalid bitmap when the file is missing.
    static wxBitmap loadBanner(const wxString& title, double y);
    // Draws the title in place; false, leaving the bitmap alone, when nothing could be drawn.
    static bool drawBanner(wxBitmap& bitmap, const wxString& title, double y);
    // A carrier of one needle gauge of the symbol through the descriptor, gaugeSize square,
    // the carrier carrierSize square. Right clicks on the gauge do nothing.
    static GaugeCarrierPanel* addGauge(wxWindow* parent, const wxString& symbol, const wxString& descriptor,
                                       int gaugeSize, int carrierSize);

    // Requests every watched name and takes out of it those the manager did not count: its
    // description lacks them, so asking again would bring nothing. Their names, joined with
    // ", "; empty when all were counted.
    static wxString requestKnown(RTDataMgrBase* manager, wxArrayString& watched);
    // The same for live values that lack watched names although they were asked for (a
    // manager without a filter counts every name, and its input leaves out what the
    // description does not have): they are released and taken out. An empty map tells
    // nothing.
    static wxString takeAbsent(RTDataMgrBase* manager, wxArrayString& watched, const DoubleHash& values);
    // The hidden red line for missingText(), added to the sizer.
    static wxStaticText* addMissingLine(wxWindow* parent, wxSizer* sizer);
    static wxString missingText(const wxString& names);
    // Shows the line with the text for the names, wrapped to the width given.
    static void showMissingLine(wxStaticText* line, const wxString& names, int width);
};
