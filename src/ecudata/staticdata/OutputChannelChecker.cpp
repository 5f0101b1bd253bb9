/*
 * Compares output codes read from the configuration image, so that two functions set to one output
 * show up as equal numbers. collectChannels gathers the channels in use into a list of items and a
 * key-to-code map; findCollisions appends the injector and ignition outputs to that list and marks
 * clashing pairs in a square matrix. List positions serve as matrix indices, so the order of
 * appending must match the computed positions. The finders return bar-separated strings which the
 * report methods split again, so both sides depend on the same field order.
 */
#include "ecudata/staticdata/OutputChannelChecker.h"

#include "foundation/common/Utils.h"
#include "foundation/config/OutputChannelSQL.h"
#include "foundation/config/Symbol.h"
#include "ecudata/staticdata/STDataModelBase.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace
{
// One row of the collision matrix. The key ends up in a link's target, the display text in the
// report, where its first word also picks the dialog.
struct Item
{
    wxString key;
    wxString display;
};

// Null means that the configuration lacks the symbol; the callers then skip it or use a fallback.
const Symbol* findSymbol(const SymbolTable& symbols, const wxString& name)
{
    auto it = symbols.find(name);
    return it == symbols.end() ? nullptr : it->second;
}

// Toward zero, as the ECU's own code reads a channel value; a value that is no number reads 0.
long long wholeValue(STDataModelBase& model, const Symbol& symbol)
{
    const double value = model.getCellValue(symbol, 0, 0);
    // Casting a double outside the range of long long is undefined, so the limits sit just inside
    // 2^63, about 9.223e18. NaN and the infinities are caught by isfinite.
    if (!std::isfinite(value) || value >= 9.2e18 || value <= -9.2e18)
        return 0;
    return static_cast<long long>(value);
}

// Keeps the low 16 bits of the whole value: 65537 becomes 1 and 40000 becomes -25536.
int16_t truncated(STDataModelBase& model, const Symbol& symbol)
{
    return static_cast<int16_t>(wholeValue(model, symbol));
}

// Narrowing to 16 and then 8 bits leaves 0 to 255: 300 gives 44 and -1 gives 255.
unsigned byteOf(STDataModelBase& model, const Symbol& symbol)
{
    return static_cast<uint8_t>(truncated(model, symbol));
}

// The byte of a named symbol, or the fallback when the description lacks it.
int byteOrDefault(STDataModelBase& model, const SymbolTable& symbols, const wxString& name, int fallback)
{
    // A stored byte is never negative, so a fallback of -1 stays distinct from every real value.
    const Symbol* symbol = findSymbol(symbols, name);
    return symbol ? static_cast<int>(byteOf(model, *symbol)) : fallback;
}

// Drops the top bit of a byte, so 131 and 3 both count as code 3.
unsigned normalised(unsigned code)
{
    return code >= 128 ? code - 128 : code;
}

// Gives the first match. The -1 for an unknown key may go straight to mark, which ignores negative
// positions.
int positionOf(const std::vector<Item>& items, const wxString& key)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].key == key)
            return static_cast<int>(i);
    return -1;
}

// A map kept in the order its keys were added, which is the order of the items.
using ChannelMap = std::vector<std::pair<wxString, unsigned>>;

// A known key gets the new code in its old place, so keys stay unique and keep their first
// position.
void putChannel(ChannelMap& map, const wxString& key, unsigned code)
{
    for (auto& entry : map)
        if (entry.first == key)
        {
            entry.second = code;
            return;
        }
    map.emplace_back(key, code);
}

// Works out the code of a camshaft's second output; second is written only when the result is
// true.
bool dualCamshaft(STDataModelBase& model, const SymbolTable& symbols, const wxString& namesSymbol,
                  const wxString& bitsSymbol, unsigned& second)
{
    const Symbol* names = findSymbol(symbols, namesSymbol);
    const Symbol* bits = findSymbol(symbols, bitsSymbol);
    if (!names || !bits)
        return false;
    const unsigned n = byteOf(model, *names);
    unsigned b = byteOf(model, *bits);
    // Folds 8 to 14 onto 0 to 6. What is still above 6 afterwards, such as 7, 15 or 16, is
    // refused.
    if (b > 7)
        b -= 8;
    if (b > 6)
        return false;
    // The extra 16 moves to the next group of sixteen: n = 3 and b = 2 give 32 + 3 + 16 = 51
    // instead of 35.
    second = 16 * b + n + 16;
    return true;
}

// The choice rests on the display text, so the names findCollisions builds for its outputs must
// keep these first words. The attribute brings its own leading space or is empty.
wxString linkOf(const wxString& display, const wxString& attribute)
{
    if (display.StartsWith("Injector"))
        return "<a href='injOutVisual'" + attribute + ">Injector output visuals dialog</a>";
    if (display.StartsWith("Ignition"))
        return "<a href='ignitionOutputsVisual'" + attribute + ">Ignition outputs visual dialog</a>";
    return "<a href='outputChannels'" + attribute + ">Output channels dialog</a>";
}
// The channels in use, with the camshafts' dual outputs, each also listed as an item.
void collectChannels(STDataModelBase& model, const SymbolTable& symbols, std::vector<Item>& items,
                     ChannelMap& channels)
{
    for (const auto& row : OutputChannelSQL::getSymbols(true))
    {
        const Symbol* symbol = findSymbol(symbols, row->name);
        if (!symbol)
            continue;
        const unsigned code = normalised(byteOf(model, *symbol));
        // A low nibble of 15 is left out even when the output type is used, for example 0x2F, so
        // such a channel takes no part in the collision search.
        if (OutputChannelSQL::isOutputTypeUsed(code) && (code & 0x0F) != 15)
        {
            putChannel(channels, row->name, code);
            items.push_back({row->name, row->fullname});
        }
    }

    const Symbol* camshaftType = findSymbol(symbols, "camshaft_out_type");
    if (camshaftType && byteOf(model, *camshaftType) == 1)
    {
        unsigned intake = 0;
        unsigned exhaust = 0;
        // Each camshaft is judged by itself: if one has an unusable setting, the other is still
        // listed.
        const bool hasIntake = dualCamshaft(model, symbols, "vvti_channel_names", "vvti_channel_bits", intake);
        const bool hasExhaust =
            dualCamshaft(model, symbols, "camshaft_ex_channel_names", "camshaft_ex_channel_bits", exhaust);
        if (hasIntake)
        {
            putChannel(channels, "vvti_channel_dual", intake);
            items.push_back({"vvti_channel_dual", "Camshaft Intake channel (dual)"});
        }
        if (hasExhaust)
        {
            putChannel(channels, "camshaft_ex_channel_dual", exhaust);
            items.push_back({"camshaft_ex_channel_dual", "Camshaft Exhaust channel (dual)"});
        }
    }
}

// Channels among the first count items that an idle-air stepper phase also drives.
void appendStepperCollisions(STDataModelBase& model, const SymbolTable& symbols, const std::vector<Item>& items,
                             int count, const ChannelMap& channels, wxArrayString& found)
{
    const Symbol* iacType = findSymbol(symbols, "iac_type");
    if (!iacType || byteOf(model, *iacType) != 3)
        return;
    // Index 0 stays unused so that s equals the number in the symbol's name.
    long steps[5] = {-1, -1, -1, -1, -1};
    bool present[5] = {false, false, false, false, false};
    for (int s = 1; s <= 4; ++s)
        if (const Symbol* step = findSymbol(symbols, wxString::Format("iac_step_seq_%d", s)))
        {
            const auto v = static_cast<int32_t>(wholeValue(model, *step));
            // A step value of 1 gives 16 + 54 = 70. The sum is signed, so a negative step value
            // far enough below zero stays negative and matches no channel code.
            steps[s] = 16L * v + 0x36;
            present[s] = true;
        }
    // count covers the channel items alone; the injector and ignition outputs behind them in the
    // list are not looked at.
    for (int p = 0; p < count; ++p)
    {
        unsigned code = 0;
        for (const auto& entry : channels)
            if (entry.first == items[p].key)
                code = entry.second;
        wxString list;
        wxString first;
        // Several phases may match one channel. The list names them all, each followed by a space,
        // while just the first becomes the key for the link.
        for (int s = 1; s <= 4; ++s)
            if (present[s] && steps[s] == static_cast<long>(code))
            {
                list += wxString::Format("iac_step_seq_%d ", s);
                if (first.empty())
                    first = wxString::Format("iac_step_seq_%d", s);
            }
        if (!first.empty())
            found.push_back(items[p].display + "|" + list + "|" + items[p].key + "|" + first);
    }
}
}

wxArrayString OutputChannelChecker::findInvalidChannels(STDataModelBase& model, const SymbolTable& symbols) const
{
    wxArrayString invalid;
    for (const auto& row : OutputChannelSQL::getSymbols(true))
    {
        const Symbol* symbol = findSymbol(symbols, row->name);
        if (!symbol)
            continue;
        // Uses the same reduced code as collectChannels, so a channel reported here is also one
        // that collectChannels leaves out.
        if (!OutputChannelSQL::isOutputTypeUsed(normalised(byteOf(model, *symbol))))
            invalid.push_back(row->fullname + "|" + row->name);
    }
    return invalid;
}

wxArrayString OutputChannelChecker::findCollisions(STDataModelBase& model, const SymbolTable& symbols) const
{
    std::vector<Item> items;
    ChannelMap channels;

    collectChannels(model, symbols, items, channels);

    // Must be taken before outputs are appended: channels hold positions 0 to k - 1, and the
    // injector outputs start at k.
    const int k = static_cast<int>(items.size());
    const int alternateCyl = byteOrDefault(model, symbols, "alternateCyl", -1);
    // Without ignchmax there are no ignition outputs to place.
    const int ignchmax = byteOrDefault(model, symbols, "ignchmax", -1);
    // Both settings are highest indices, so each stands for one output more: k = 5 with 3 and 3
    // gives 13, that is 5 + 4 + 4. When both symbols are missing, -1 - 1 + 2 adds nothing and the
    // side is k.
    const int count = k + alternateCyl + ignchmax + 2;
    // Sized by the items themselves: a fixed 32 x 32 matrix would drop every pair of an
    // item at position 32 or later, and two functions would drive one output unreported.
    const size_t side = static_cast<size_t>(count > 0 ? count : 0);
    std::vector<char> pairs(side * side, 0);
    // Sets both mirrored cells, so callers need not care about argument order although the final
    // scan reads just one half.
    auto mark = [&pairs, side](int p, int q) {
        if (p < 0 || q < 0 || static_cast<size_t>(p) >= side || static_cast<size_t>(q) >= side)
            return;
        pairs[static_cast<size_t>(p) * side + static_cast<size_t>(q)] = 1;
        pairs[static_cast<size_t>(q) * side + static_cast<size_t>(p)] = 1;
    };

    // Each clashing pair is met twice, as (a, b) and (b, a), which only sets the same cells again.
    for (size_t a = 0; a < channels.size(); ++a)
        for (size_t b = 0; b < channels.size(); ++b)
            if (a != b && channels[a].second == channels[b].second && channels[a].first != channels[b].first)
                mark(positionOf(items, channels[a].first), positionOf(items, channels[b].first));

    for (int i = 0; i <= alternateCyl; ++i)
    {
        const wxString name = wxString::Format("Injector output %d", i);
        items.push_back({name, name});
        // Output 2 has code 32, so a channel whose code is 32 clashes with it.
        const unsigned code = static_cast<unsigned>(16 * i);
        for (const auto& entry : channels)
            if (entry.second == code)
                mark(positionOf(items, entry.first), k + i);
    }

    const bool dual = byteOrDefault(model, symbols, "ign_out_dual", 0) != 0;
    for (int j = 0; j <= ignchmax; ++j)
    {
        const wxString name = wxString::Format("Ignition output %d", j);
        // Appended before the driver is looked up, so an output without a driver still fills its
        // position and the later ones stay aligned.
        items.push_back({name, name});
        const int position = k + alternateCyl + 1 + j;
        const Symbol* driver = findSymbol(symbols, wxString::Format(dual ? "h2d%d" : "h2%d", j));
        if (!driver)
            continue;
        int type = 0;
        int channel = 0;
        if (!OutputChannelSQL::getIgnitionChannels(dual, static_cast<unsigned char>(byteOf(model, *driver)), type,
                                                   channel))
            continue;
        const long code = 16L * channel + type;
        for (const auto& entry : channels)
        {
            const long own = static_cast<long>(entry.second);
            // In dual mode an output also claims the code 16 below its own: channel 3 with type 1
            // gives 49, and channels at 49 and at 33 both clash.
            if (own == code || (dual && own == code - 16))
                mark(positionOf(items, entry.first), position);
        }
    }

    wxArrayString found;
    const int total = static_cast<int>(items.size());
    // Starting q at p reports a pair once, lower position first, so a channel stands before the
    // injector or ignition output it clashes with.
    for (int p = 0; p < total; ++p)
        for (int q = p; q < total; ++q)
            if (static_cast<size_t>(q) < side && pairs[static_cast<size_t>(p) * side + static_cast<size_t>(q)])
                found.push_back(items[p].display + "|" + items[q].display + "|" + items[p].key + "|" + items[q].key);

    appendStepperCollisions(model, symbols, items, k, channels, found);
    return found;
}

wxString OutputChannelChecker::collisionReport(const wxArrayString& collisions) const
{
    if (collisions.empty())
        return wxString();
    wxString html = "<font size='+2'><b>Following collisions are found:</b></font><br><br>";
    for (const wxString& entry : collisions)
    {
        wxArrayString fields;
        Utils::tokenize(entry, "|", fields);
        // The first two fields are read unconditionally below, so a shorter entry is padded with
        // empty text.
        while (fields.size() < 2)
            fields.push_back(wxString());
        wxString target;
        if (fields.size() >= 3)
            target = fields[2];
        if (fields.size() >= 4)
            target += "," + fields[3];
        const wxString attribute = target.empty() ? wxString() : " target=\"" + target + "\"";
        const wxString linkA = linkOf(fields[0], attribute);
        const wxString linkB = linkOf(fields[1], attribute);
        html += "<b>" + fields[0] + "</b> conflicts with <b>" + fields[1] + "</b><br>";
        // Two plain channels give identical links, since the target is shared; the dialog is then
        // named once.
        html += linkA == linkB ? "Check " + linkA : "Check " + linkA + " and " + linkB;
        html += "<br><br>";
    }
    return html;
}

wxString OutputChannelChecker::invalidChannelReport(const wxArrayString& invalid) const
{
    if (invalid.empty())
        return wxString();
    wxString html = "<font size='+2'><b>Following channels are invalid:</b></font><br><br>";
    wxString names;
    for (const wxString& entry : invalid)
    {
        // The text before the first bar is shown and the rest becomes a link target. An entry
        // without a bar is shown whole and adds no target.
        const int bar = entry.Find('|');
        html += "<b>" + (bar == wxNOT_FOUND ? entry : entry.Left(static_cast<size_t>(bar))) + "</b><br>";
        if (bar != wxNOT_FOUND)
        {
            const wxString rest = entry.Mid(static_cast<size_t>(bar) + 1);
            if (!rest.empty())
                names += rest + ",";
        }
    }
    // Every name was added with a comma behind it, so the last one is surplus.
    if (!names.empty())
        names.RemoveLast();
    html += "Check <a href='outputChannels' target='" + names + "'>Output channels dialog</a><br>";
    return html;
}
