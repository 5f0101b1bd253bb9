/*
 * Describes the states a flag gauge can show and picks the one that fits a reading. A state keeps
 * its data in one hash of variants, and the getters supply a fallback where an entry is absent,
 * null or unusable. Colours go through readColour, which turns stored text into a colour and
 * writes it back. flagStateForReading turns the reading into a key with stateKeyOf, looks it up,
 * and falls back to a default state shared by the whole program.
 */
#include "toolkit/gaugestores/QuorFlagStateDesc.h"

#include "toolkit/drawing/DrawHelper.h"
#include "toolkit/drawing/VariantToString.h"

#include <cmath>
#include <limits>

namespace
{
// These keys have to stay above the two shared states below: statics of one file are built in
// order of definition, and the constructor of those states already uses kFgColour and kBgColour.
const wxString kFgColour = wxS("fgcolor");
const wxString kBgColour = wxS("bgcolor");
const wxString kFgColour2 = wxS("fgcolor2");
const wxString kBgColour2 = wxS("bgcolor2");

bool isSet(const wxVariantHash& properties, const wxString& key)
{
    const auto found = properties.find(key);
    return found != properties.end() && !found->second.IsNull();
}

// Built before the program's own start-up code and kept to its end: widgets hold pointers
// to them across every reload of the flag store.
QuorFlagStateDesc s_defaultState(-1, wxS("default"));
QuorFlagStateDesc s_notAvailableState(-1, wxS("N/A"));
} // namespace

QuorFlagStateDesc::QuorFlagStateDesc()
    : QuorFlagStateDesc(0, wxS("text"))
{
}

QuorFlagStateDesc::QuorFlagStateDesc(long value, const wxString& text)
{
    properties[wxS("value")] = wxVariant(value);
    properties[wxS("text")] = wxVariant(text);
    properties[kFgColour] = wxColourToVariant(wxColour(255, 255, 255, 255));
    properties[kBgColour] = wxColourToVariant(wxColour(0, 0, 0, 255));
}

QuorFlagStateDesc::~QuorFlagStateDesc() = default;

// Not const, because the first read of a text entry replaces it in properties; later reads then
// skip the parser. An absent or null entry gives wxNullColour and is left as it is.
wxColour QuorFlagStateDesc::readColour(const wxString& key)
{
    const auto found = properties.find(key);
    if (found == properties.end() || found->second.IsNull())
        return wxNullColour;
    // Parsed once: a flag gauge reads its colours on every repaint.
    if (found->second.GetType() == "string")
        found->second = wxColourToVariant(DrawHelper::parseRgba(found->second.GetString()));
    return wxColourFromVariant(found->second);
}

wxColour QuorFlagStateDesc::getFgColour()
{
    return readColour(kFgColour);
}

wxColour QuorFlagStateDesc::getBgColour()
{
    return readColour(kBgColour);
}

wxColour QuorFlagStateDesc::getFgColour2()
{
    return readColour(kFgColour2);
}

wxColour QuorFlagStateDesc::getBgColour2()
{
    return readColour(kBgColour2);
}

void QuorFlagStateDesc::resolveColours()
{
    // The getters are called for their side effect on properties alone; the colours they return
    // are dropped.
    getBgColour();
    getFgColour();
    getBgColour2();
    getFgColour2();
}

bool QuorFlagStateDesc::setColour(const wxString& key, const wxString& colourText)
{
    // Through the same reader as the stored texts: the toolkit's own asserts on some texts.
    const wxColour colour = DrawHelper::parseRgba(colourText);
    if (!colour.IsOk())
        return false;
    properties[key] = wxColourToVariant(colour);
    return true;
}

bool QuorFlagStateDesc::setFgColour(const wxString& colourText)
{
    return setColour(kFgColour, colourText);
}

bool QuorFlagStateDesc::setBgColour(const wxString& colourText)
{
    return setColour(kBgColour, colourText);
}

bool QuorFlagStateDesc::hasSecondColours() const
{
    // One colour of the pair is enough, so the getter of the other may still return the null
    // colour.
    return isSet(properties, kFgColour2) || isSet(properties, kBgColour2);
}

long QuorFlagStateDesc::getFlashTime() const
{
    // A stored text converts as well: "250" gives 250, while "abc", "0" and "-20" fall back to
    // 500.
    const auto found = properties.find(wxS("flash_time_ms"));
    long period = 0;
    if (found != properties.end() && !found->second.IsNull() && found->second.Convert(&period) && period > 0)
        return period;
    return 500;
}

wxString QuorFlagStateDesc::getText() const
{
    const auto found = properties.find(wxS("text"));
    return found == properties.end() || found->second.IsNull() ? wxString() : found->second.MakeString();
}

bool QuorFlagStateDesc::setText(const wxString& text)
{
    properties[wxS("text")] = wxVariant(text);
    return true;
}

long QuorFlagStateDesc::getValue() const
{
    const auto found = properties.find(wxS("value"));
    long value = 0;
    if (found == properties.end() || found->second.IsNull() || !found->second.Convert(&value))
        return 0;
    return value;
}

bool QuorFlagStateDesc::setValue(long value)
{
    properties[wxS("value")] = wxVariant(value);
    return true;
}

bool QuorFlagStateDesc::setValue(const wxString& text)
{
    long value = 0;
    if (!text.ToLong(&value, 10))
        return false;
    return setValue(value);
}

bool QuorFlagStateDesc::stateKeyOf(double reading, long& key)
{
    // Truncation drops the fraction: 2.9 selects key 2 and -3.7 selects -3. The upper bound is the
    // negated minimum, a power of two that a double holds exactly; the largest long may round up
    // when converted and would then let an overflowing value through.
    const double truncated = std::trunc(reading);
    // Out of range (NaN included) the conversion to long would be undefined.
    if (!(truncated >= static_cast<double>(std::numeric_limits<long>::min()) &&
          truncated < -static_cast<double>(std::numeric_limits<long>::min())))
        return false;
    key = static_cast<long>(truncated);
    // A reading of -1.5 truncates to -1 and so selects key 0, as 0.4 does.
    if (key == -1)
        key = 0;
    return true;
}

QuorFlagStateDesc* QuorFlagStateDesc::getDefaultState()
{
    return &s_defaultState;
}

QuorFlagStateDesc* QuorFlagStateDesc::getNotAvailableState()
{
    return &s_notAvailableState;
}

QuorFlagStateDesc* flagStateForReading(QuorFlagStateDescHash& states, double reading)
{
    long key = 0;
    if (!QuorFlagStateDesc::stateKeyOf(reading, key))
        return QuorFlagStateDesc::getDefaultState();
    const auto found = states.find(key);
    // The pointer refers into the caller's hash, so it is good only while that entry exists.
    return found == states.end() ? QuorFlagStateDesc::getDefaultState() : &found->second;
}
