#pragma once

#include "toolkit/drawing/wxAggObject.h"

#include <agg_font_cache_manager.h>
#include <agg_font_freetype.h>

#include <wx/string.h>

#include <memory>
#include <set>
#include <string>

// A TrueType face of a drawing context, loaded as outlines through AGG's FreeType engine.
// Every font has an engine of its own; copies load the face again. Height, width and weight
// read -1 until a face is loaded.
class wxAggFont : public wxAggObject
{
public:
    using Engine = agg::font_engine_freetype_int32;

    wxAggFont();
    wxAggFont(const wxAggFont& other);
    // As copy; assigning a font to itself changes nothing.
    wxAggFont& operator=(const wxAggFont& other);
    ~wxAggFont() override = default;

    // Takes the other font's values and loads its face into this font's engine.
    void copy(const wxAggFont& other);
    // A width of 0 means the height. On failure false, and the font keeps its old values
    // and its old face.
    bool load(const wxString& name, double height, double weight, double width);
    // load with the font's own name and sizes.
    bool reload();

    // Name, sizes, weight and tab factor; the loaded flag and the line spacing do not count.
    bool operator==(const wxAggFont& other) const;
    bool operator!=(const wxAggFont& other) const { return !(*this == other); }

    bool isLoaded() const { return m_loaded; }
    wxString getName() const { return m_loaded ? m_name : wxString(); }
    double getHeight() const { return m_loaded ? m_height : -1.0; }
    double getWidth() const { return m_loaded ? m_width : -1.0; }
    double getWeight() const { return m_loaded ? m_weight : -1.0; }
    int getTabFactor() const { return m_tabFactor; }
    double getLineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(double spacing) { m_lineSpacing = spacing; }
    // These ignore 0 and below, and do nothing while no face is loaded.
    void setSize(double size);
    void setWidth(double width);
    // Emboldening only: the engine is not involved.
    void setWeight(double weight);

    Engine& getEngine() { return m_engine; }
    using GlyphCache = agg::font_cache_manager<Engine>;
    // The glyphs made so far, kept per face, size and turn of the engine, so a text need not
    // load and hint its glyphs again.
    GlyphCache& getGlyphCache();

    // Opens the outline face of the file (a UTF-8 path) into an engine and sets hinting, the
    // sizes, flipped y and the Unicode map; false, with the engine untouched, when the file
    // gives no outline face.
    static bool openFace(Engine& engine, const wxString& name, double height, double width);

    // One loaded font per file, height and weight for the widgets of the GUI thread, with its
    // glyphs kept for all of them: each label loading and hinting its own copy of the face
    // made the pages of many labels slow to build. Null when the face does not load (tried
    // again at the next call). Callers must not change its sizes or weight.
    static wxAggFont* shared(const wxString& name, double height, double weight);

private:
    // Opens the face into the engine and sets it up; false when the file gives no face.
    bool loadFace(const wxString& name, double height, double width);

    wxString m_name;
    Engine m_engine;
    double m_weight = 0.0;
    double m_height = 0.0;
    double m_width = 0.0;
    bool m_loaded = false;
    int m_tabFactor = 3;
    double m_lineSpacing = 1.0;
    // Never copied: it works on this font's own engine.
    std::unique_ptr<GlyphCache> m_glyphCache;
    // The engine signatures the cache holds. The cache's own pool, once full, drops its oldest
    // entry by an overlapping memcpy; it is started afresh before it gets there.
    std::set<std::string> m_cachedSignatures;

    wxDECLARE_DYNAMIC_CLASS(wxAggFont);
};
