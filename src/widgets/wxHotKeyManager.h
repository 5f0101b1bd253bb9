#pragma once

#include "common/wxVariantHash.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

class OpenGLDrawer;
class wxBitmap;
class wxKeyEvent;
class wxWindow;

// One line of a key-binding list: what the command is called and the key that runs it.
struct HotKeyPair
{
    wxString title;
    wxString keys;
};
typedef std::vector<HotKeyPair> HotKeyPairArray;

// The hot keys of one target (a widget class): key strings bound to command symbols. The
// profiles live in a program-wide table filled by whoever loads them; a manager takes a copy
// of its target's profile when it is made.
class wxHotKeyManager
{
public:
    struct Binding
    {
        // As built from a key event: modifiers ("Ctrl+", "Alt+", "Shift+") then the key name.
        wxString keys;
        wxString symbol;
        // What the help picture shows for the command; the symbol when empty.
        wxString title;
    };

    // The profile whose target is the window's run-time class name.
    explicit wxHotKeyManager(wxWindow* window);
    explicit wxHotKeyManager(const wxString& target);

    // The name the program gives the key code (the numeric keypad); "" for any other code.
    static wxString GetKeyName(int keyCode);
    // Modifier names and key name of the event; "" for a modifier pressed alone.
    static wxString BuildKeyString(const wxKeyEvent& event);
    // The key string a press of the key code with the keybinder's modifier set builds, for
    // bindings written in code; "" for a key without a name.
    static wxString KeyString(int keyCode, int modifiers = 0);

    // The command bound to the event's key string (strip removed from it first when not
    // empty); "" when none is.
    wxString GetKeyEventString(const wxKeyEvent& event, const wxString& strip) const;
    // Every key string bound to the symbol, joined with ", ".
    wxString GetKeyStringsBySymbol(const wxString& symbol) const;
    // The title stored with the symbol's first binding; "" when it has none or no binding.
    wxString GetHotKeyTitleBySymbol(const wxString& symbol) const;
    // Appends one pair per bound key of the target, ordered by title (a missing title reads
    // as the symbol), leaving out the symbols in exclude when it is given.
    void LoadHotKeys(HotKeyPairArray& pairs, const wxArrayString* exclude = nullptr) const;
    // A picture listing the profile's keys, titles on the left and key strings on the right,
    // one row per binding ordered by title, in a rounded box; style keys "fontFile",
    // "textHeight", "padding", "borderColor", "borderWidth", "borderRadius", "textColor",
    // "backgroundColor" (an empty table gives the defaults). The caller owns the bitmap.
    wxBitmap* createHelpBitmap(const wxVariantHash& style) const;
    // The same panel drawn straight into the drawer's scene, centred on (centreX, centreY),
    // its text 10 high unless the style says otherwise; the drawer's font is put back.
    void drawHelpPanel(OpenGLDrawer& drawer, double centreX, double centreY, const wxVariantHash& style) const;

    const wxString& getTarget() const { return m_target; }
    const std::vector<Binding>& getBindings() const { return m_bindings; }

    // Replaces the profile of the target in the program-wide table (GUI thread).
    static void setProfile(const wxString& target, const std::vector<Binding>& bindings);
    // The built-in bindings of a target, for as long as no profile of its own was loaded.
    static void setDefaultProfile(const wxString& target, const std::vector<Binding>& bindings);
    static bool hasProfile(const wxString& target);
    static void clearProfiles();

private:
    void loadProfile();

    wxString m_target;
    std::vector<Binding> m_bindings;
};
