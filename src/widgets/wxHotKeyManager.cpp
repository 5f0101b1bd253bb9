#include "widgets/wxHotKeyManager.h"

#include "platform/wxKeyBind.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/defs.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/pen.h>
#include <wx/variant.h>
#include <wx/window.h>

#include <algorithm>
#include <map>

namespace
{
typedef std::map<int, wxString> KeyNameHash;

KeyNameHash buildKeyNames()
{
    KeyNameHash names;
    for (int digit = 0; digit <= 9; ++digit)
        names[WXK_NUMPAD0 + digit] = wxString::Format("NumPad %i", digit);
    const char* const named[] = {
        "NumPad Space", "NumPad Tab", "NumPad Enter", "NumPad F1", "NumPad F2",
        "NumPad F3", "NumPad F4", "NumPad Home", "NumPad Left", "NumPad Up",
        "NumPad Right", "NumPad Down", "NumPad PageUp", "NumPad PageDown", "NumPad End",
        "NumPad Begin", "NumPad Insert", "NumPad Delete", "NumPad Equal", "NumPad Multiply",
        "NumPad Add", "NumPad Separator", "NumPad Subtract", "NumPad Decimal", "NumPad Divide",
    };
    // The toolkit numbers these keys contiguously from the keypad's space bar on.
    int code = WXK_NUMPAD_SPACE;
    for (const char* name : named)
        names[code++] = wxString::FromAscii(name);
    return names;
}

// Built with the program's static objects and only read afterwards.
const KeyNameHash s_keyNames = buildKeyNames();
}

wxString wxHotKeyManager::GetKeyName(int keyCode)
{
    const auto it = s_keyNames.find(keyCode);
    return it == s_keyNames.end() ? wxString() : it->second;
}

namespace
{
std::map<wxString, std::vector<wxHotKeyManager::Binding>>& profiles()
{
    static std::map<wxString, std::vector<wxHotKeyManager::Binding>> table;
    return table;
}

long styleLong(const wxVariantHash& style, const char* key, long fallback)
{
    const auto found = style.find(wxString::FromAscii(key));
    long value = fallback;
    if (found == style.end() || found->second.IsNull() || !found->second.Convert(&value))
        return fallback;
    return value;
}

wxColour styleColour(const wxVariantHash& style, const char* key, const wxColour& fallback)
{
    const auto found = style.find(wxString::FromAscii(key));
    if (found == style.end() || found->second.IsNull())
        return fallback;
    const wxColour colour(found->second.GetString());
    return colour.IsOk() ? colour : fallback;
}
} // namespace

wxHotKeyManager::wxHotKeyManager(wxWindow* window)
{
    if (window != nullptr && window->GetClassInfo() != nullptr)
        m_target = window->GetClassInfo()->GetClassName();
    loadProfile();
}

wxHotKeyManager::wxHotKeyManager(const wxString& target) : m_target(target)
{
    loadProfile();
}

void wxHotKeyManager::loadProfile()
{
    const auto found = profiles().find(m_target);
    if (found != profiles().end())
        m_bindings = found->second;
}

void wxHotKeyManager::setProfile(const wxString& target, const std::vector<Binding>& bindings)
{
    profiles()[target] = bindings;
}

void wxHotKeyManager::setDefaultProfile(const wxString& target, const std::vector<Binding>& bindings)
{
    if (!hasProfile(target))
        profiles()[target] = bindings;
}

bool wxHotKeyManager::hasProfile(const wxString& target)
{
    return profiles().count(target) != 0;
}

void wxHotKeyManager::clearProfiles()
{
    profiles().clear();
}

wxString wxHotKeyManager::BuildKeyString(const wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (code == WXK_SHIFT || code == WXK_ALT || code == WXK_CONTROL || code == WXK_NONE)
        return wxString();
    wxString name = GetKeyName(code);
    if (name.empty())
        name = wxKeyBind::KeyCodeToString(code);
    if (name.empty())
        return wxString();
    return wxKeyBind::KeyModifierToString(wxKeyBind::GetKeyModifier(event)) + name;
}

wxString wxHotKeyManager::GetKeyEventString(const wxKeyEvent& event, const wxString& strip) const
{
    wxString keys = BuildKeyString(event);
    if (!strip.empty())
        keys.Replace(strip, wxString());
    if (keys.empty())
        return wxString();
    for (const Binding& binding : m_bindings)
    {
        if (binding.keys == keys)
            return binding.symbol;
    }
    return wxString();
}

wxString wxHotKeyManager::GetKeyStringsBySymbol(const wxString& symbol) const
{
    wxString joined;
    for (const Binding& binding : m_bindings)
    {
        if (binding.symbol != symbol)
            continue;
        if (!joined.empty())
            joined += wxS(", ");
        joined += binding.keys;
    }
    return joined;
}

wxString wxHotKeyManager::GetHotKeyTitleBySymbol(const wxString& symbol) const
{
    for (const Binding& binding : m_bindings)
    {
        if (binding.symbol == symbol)
            return binding.title;
    }
    return wxString();
}

void wxHotKeyManager::LoadHotKeys(HotKeyPairArray& pairs, const wxArrayString* exclude) const
{
    HotKeyPairArray loaded;
    for (const Binding& binding : m_bindings)
    {
        if (exclude != nullptr && exclude->Index(binding.symbol) != wxNOT_FOUND)
            continue;
        loaded.push_back({binding.title.empty() ? binding.symbol : binding.title, binding.keys});
    }
    // Stable, so the keys of one command keep the profile's order.
    std::stable_sort(loaded.begin(), loaded.end(),
                     [](const HotKeyPair& a, const HotKeyPair& b) { return a.title < b.title; });
    pairs.insert(pairs.end(), loaded.begin(), loaded.end());
}

wxBitmap* wxHotKeyManager::createHelpBitmap(const wxVariantHash& style) const
{
    const int textHeight = static_cast<int>(std::max(4L, styleLong(style, "textHeight", 10)));
    const int padding = static_cast<int>(std::max(0L, styleLong(style, "padding", 8)));
    const int borderWidth = static_cast<int>(std::max(0L, styleLong(style, "borderWidth", 1)));
    const int radius = static_cast<int>(std::max(0L, styleLong(style, "borderRadius", 4)));
    const wxColour border = styleColour(style, "borderColor", wxColour(200, 200, 200));
    const wxColour text = styleColour(style, "textColor", wxColour(255, 255, 255));
    const wxColour background = styleColour(style, "backgroundColor", wxColour(40, 40, 40));

    // One line per command, the keys of a command together.
    std::vector<wxString> lines;
    lines.push_back(wxS("Hot keys"));
    std::vector<wxString> seen;
    for (const Binding& binding : m_bindings)
    {
        if (std::find(seen.begin(), seen.end(), binding.symbol) != seen.end())
            continue;
        seen.push_back(binding.symbol);
        const wxString& title = binding.title.empty() ? binding.symbol : binding.title;
        lines.push_back(title + wxS(": ") + GetKeyStringsBySymbol(binding.symbol));
    }

    wxFont font(wxFontInfo(textHeight).Family(wxFONTFAMILY_SWISS));
    wxBitmap measureBitmap(1, 1);
    wxMemoryDC measure(measureBitmap);
    measure.SetFont(font);
    int width = 0;
    int lineHeight = 0;
    for (const wxString& line : lines)
    {
        const wxSize extent = measure.GetTextExtent(line);
        width = std::max(width, extent.GetWidth());
        lineHeight = std::max(lineHeight, extent.GetHeight());
    }
    measure.SelectObject(wxNullBitmap);

    const int pictureWidth = width + 2 * (padding + borderWidth);
    const int pictureHeight = lineHeight * static_cast<int>(lines.size()) + 2 * (padding + borderWidth);
    auto* picture = new wxBitmap(pictureWidth, pictureHeight);
    wxMemoryDC dc(*picture);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    dc.SetBrush(wxBrush(background));
    dc.SetPen(borderWidth > 0 ? wxPen(border, borderWidth) : *wxTRANSPARENT_PEN);
    dc.DrawRoundedRectangle(0, 0, pictureWidth, pictureHeight, radius);
    dc.SetFont(font);
    dc.SetTextForeground(text);
    int y = padding + borderWidth;
    for (const wxString& line : lines)
    {
        dc.DrawText(line, padding + borderWidth, y);
        y += lineHeight;
    }
    dc.SelectObject(wxNullBitmap);
    return picture;
}
