#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/colour.h>
#include <wx/hashmap.h>
#include <wx/string.h>

// One state of a flag: the value that selects it, its text, its colours and, when a second
// pair of colours is set, how fast it flashes. Colour entries may hold colour text (as read
// from the database) until their first read turns them into colours.
class QuorFlagStateDesc
{
public:
    QuorFlagStateDesc();
    QuorFlagStateDesc(long value, const wxString& text);
    QuorFlagStateDesc(const QuorFlagStateDesc&) = default;
    QuorFlagStateDesc& operator=(const QuorFlagStateDesc&) = default;
    virtual ~QuorFlagStateDesc();

    wxColour getFgColour();
    wxColour getBgColour();
    // The null colour when there is no second pair.
    wxColour getFgColour2();
    wxColour getBgColour2();
    // Every present colour entry holds a colour afterwards.
    void resolveColours();
    // False, keeping the old colour, for text the colour parser rejects.
    bool setFgColour(const wxString& colourText);
    bool setBgColour(const wxString& colourText);
    bool hasSecondColours() const;
    // Milliseconds; 500 unless a positive period is stored.
    long getFlashTime() const;

    wxString getText() const;
    bool setText(const wxString& text);
    long getValue() const;
    bool setValue(long value);
    // False, keeping the old value, for text that is not a decimal integer.
    bool setValue(const wxString& text);

    // The key a reading selects: truncated toward zero, -1 taken as 0; false for a reading
    // that no long can hold.
    static bool stateKeyOf(double reading, long& key);

    // Shown for a reading no state of the flag matches; lives as long as the program.
    static QuorFlagStateDesc* getDefaultState();
    // Shown while a flag has no valid reading; lives as long as the program.
    static QuorFlagStateDesc* getNotAvailableState();

    wxVariantHash properties;

private:
    wxColour readColour(const wxString& key);
    bool setColour(const wxString& key, const wxString& colourText);
};

WX_DECLARE_HASH_MAP(long, QuorFlagStateDesc, wxIntegerHash, wxIntegerEqual, QuorFlagStateDescHash);

// The state a flag shows for a valid reading: the one whose value is the reading's key,
// else the shared "default" state. Never null.
QuorFlagStateDesc* flagStateForReading(QuorFlagStateDescHash& states, double reading);
