#pragma once

#include <wx/colour.h>
#include <wx/string.h>

#include <cstddef>
#include <map>
#include <vector>

// The look of the trigger-log graph, one set for the whole program: three colours, and per
// event id (a frame type) the name, colour and vertical offset of its trace. eventIds lists
// the ids the settings dialog offers and that the file keeps, in that order; the maps may hold
// more (the special frames 16, 32 and 64 always do).
class TriggerLogGraphColors
{
public:
    // The file the program writes is under a kilobyte.
    static constexpr size_t kMaxFileBytes = 1024 * 1024;

    // The built-in look; ids of other sources are gone afterwards.
    static void setDefaults();
    // Overlays what the file names. A missing or malformed file, or one with another root,
    // changes nothing; a bad entry is skipped or read as unset colour, offset 0.
    static void load(const wxString& path);
    // Replaces the file (written beside it, then renamed); false when that failed, and the
    // old file stays as it was.
    static bool save(const wxString& path);

    static wxColour backgroundColor;
    static wxColour scopeColor;
    static wxColour textColor;
    static std::map<int, wxString> eventNames;
    static std::map<int, wxColour> eventColors;
    static std::map<int, double> eventOffsets;
    static std::vector<int> eventIds;

private:
    TriggerLogGraphColors() = delete;
};
