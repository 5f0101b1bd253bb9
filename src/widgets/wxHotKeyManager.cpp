#include "widgets/wxHotKeyManager.h"

#include "common/DirHelper.h"
#include "common/wxRealRect.h"
#include "drawing/VariantToString.h"
#include "drawing/wxAgg2.h"
#include "drawing/wxAggBrush.h"
#include "opengl/OpenGLDrawer.h"
#include "platform/wxKeyBind.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/defs.h>
#include <wx/event.h>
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

// A number of the style, or the fallback when it is missing or no number of that kind.
template <class Number>
Number styleNumber(const wxVariantHash& style, const char* key, Number fallback)
{
    const auto found = style.find(wxString::FromAscii(key));
    Number value = fallback;
    if (found == style.end() || found->second.IsNull() || !found->second.Convert(&value))
        return fallback;
    return value;
}

wxString styleText(const wxVariantHash& style, const char* key, const wxString& fallback)
{
    const auto found = style.find(wxString::FromAscii(key));
    if (found == style.end() || found->second.IsNull() || found->second.GetString().empty())
        return fallback;
    return found->second.GetString();
}

wxColour styleColour(const wxVariantHash& style, const char* key, const wxColour& fallback)
{
    const auto found = style.find(wxString::FromAscii(key));
    if (found == style.end() || found->second.IsNull())
        return fallback;
    if (found->second.GetType() == "wxColour")
    {
        const wxColour held = wxColourFromVariant(found->second);
        return held.IsOk() ? held : fallback;
    }
    const wxColour colour(found->second.GetString());
    return colour.IsOk() ? colour : fallback;
}
// The help panel's look; both renderers take the same keys and defaults but the text height.
struct HelpStyle
{
    wxString font;
    long textHeight;
    double padding;
    double border;
    double radius;
    wxColour borderColour;
    wxColour textColour;
    wxColour background;
};

HelpStyle readHelpStyle(const wxVariantHash& style, long defaultTextHeight)
{
    HelpStyle look;
    look.font = styleText(style, "fontFile", DirHelper::getDir(DirHelper::DIR_FONTS, true) + "arial.ttf");
    look.textHeight = styleNumber<long>(style, "textHeight", defaultTextHeight);
    look.padding = styleNumber<double>(style, "padding", 2.0);
    look.border = styleNumber<double>(style, "borderWidth", 2.0);
    look.radius = styleNumber<double>(style, "borderRadius", 3.0);
    look.borderColour = styleColour(style, "borderColor", wxColour(0, 0, 0, 255));
    look.textColour = styleColour(style, "textColor", wxColour(0, 0, 0, 255));
    look.background = styleColour(style, "backgroundColor", wxColour(255, 255, 255, 200));
    return look;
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
    return KeyString(code, wxKeyBind::GetKeyModifier(event));
}

wxString wxHotKeyManager::KeyString(int keyCode, int modifiers)
{
    wxString name = GetKeyName(keyCode);
    if (name.empty())
        name = wxKeyBind::KeyCodeToString(keyCode);
    if (name.empty())
        return wxString();
    return wxKeyBind::KeyModifierToString(modifiers) + name;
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
    HotKeyPairArray rows;
    LoadHotKeys(rows, nullptr);
    // Never beyond this canvas, however many rows there are.
    const int canvasSize = 1042;
    wxAgg2 canvas(canvasSize, canvasSize, wxColour(0, 0, 0, 0));
    const HelpStyle look = readHelpStyle(style, 12);

    canvas.setFont(look.font, static_cast<double>(look.textHeight), 0.0, 0.0);
    const double unit = static_cast<double>(look.textHeight);
    double titles = 0.0;
    double keys = 0.0;
    for (const HotKeyPair& row : rows)
    {
        titles = std::max(titles, canvas.getTextExtent(row.title, 0.0, 0.0, 0.0).width);
        keys = std::max(keys, canvas.getTextExtent(row.keys, 0.0, 0.0, 0.0).width);
    }
    // The label around the two columns, grown by the margins; its corner stands at (0, 0).
    const double width = titles + keys + 10.0 * look.padding + 6.0 * look.border;
    const double height = static_cast<double>(rows.size()) * unit + 6.0 * look.padding + 6.0 * look.border;
    const wxRealRect label(0.0, 0.0, width, height);
    wxRealRect frame(label.GetEnclosingRect());
    frame.Inflate(look.border / 2.0, look.border / 2.0);

    canvas.setPenColour(look.borderColour);
    canvas.setPenWidth(look.border);
    canvas.setBrushColour(look.background);
    canvas.getBrush()->setStyle(wxAggBrush::STYLE_SOLID);
    canvas.drawRoundedRect(frame, look.radius);
    canvas.setPenColour(look.textColour);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const double y = look.border + look.padding + static_cast<double>(i + 1) * unit * 1.15;
        canvas.drawTextGetRect(rows[i].title, look.border + look.padding, y, 0.0);
        canvas.drawTextGetRect(rows[i].keys, look.border + 3.0 * look.padding + titles, y, 0.0);
    }
    const wxRect covered = label.GetEnclosingRect().Intersect(wxRect(0, 0, canvasSize, canvasSize));
    return canvas.getBitmap(covered);
}

void wxHotKeyManager::drawHelpPanel(OpenGLDrawer& drawer, double centreX, double centreY,
                                    const wxVariantHash& style) const
{
    HotKeyPairArray rows;
    LoadHotKeys(rows, nullptr);
    drawer.pushFont();
    const HelpStyle look = readHelpStyle(style, 10);

    drawer.loadTTFFont(look.font, static_cast<unsigned int>(std::max(look.textHeight, 1L)), OpenGLDrawer::FONT_POLYGON);
    const double unit = drawer.getFontLineHeight();
    double titles = 0.0;
    double keys = 0.0;
    for (const HotKeyPair& row : rows)
    {
        titles = std::max(titles, drawer.getTextExtent(row.title).width);
        keys = std::max(keys, drawer.getTextExtent(row.keys).width);
    }
    const double width = titles + keys + 10.0 * look.padding + 6.0 * look.border;
    const double height = static_cast<double>(rows.size()) * unit + 6.0 * look.padding + 6.0 * look.border;
    const double left = centreX - width / 2.0;
    const double top = centreY - height / 2.0;
    wxRealRect frame(wxRealRect(left, top, width, height).GetEnclosingRect());
    frame.Inflate(look.border / 2.0, look.border / 2.0);

    drawer.setColour(look.borderColour);
    drawer.setLineWidth(static_cast<float>(look.border));
    drawer.setBrushColour(look.background);
    drawer.setBrushStyle(wxBRUSHSTYLE_SOLID);
    drawer.drawRadiusRectangle(frame, look.radius);
    drawer.setColour(look.textColour);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const double y = top + look.border + look.padding + static_cast<double>(i + 1) * unit * 1.15;
        drawer.drawText(rows[i].title, left + look.border + look.padding, y);
        drawer.drawText(rows[i].keys, left + look.border + 3.0 * look.padding + titles, y);
    }
    drawer.popFont();
}
