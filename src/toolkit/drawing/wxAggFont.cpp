#include "toolkit/drawing/wxAggFont.h"

#include "foundation/common/Logger.h"

#include <agg_gamma_functions.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <wx/buffer.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

namespace
{
// The engine draws bitmap-only faces (BDF, PCF, bitmap strikes) from their glyph bitmaps and
// reads an empty one through a null pointer; the program draws outline fonts only.
bool isOutlineFace(const char* path, const FT_Byte* bytes, FT_Long size)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    bool outline = false;
    const FT_Error error = bytes ? FT_New_Memory_Face(library, bytes, size, 0, &face) : FT_New_Face(library, path, 0, &face);
    if (error == 0)
    {
        outline = FT_IS_SCALABLE(face) != 0;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return outline;
}

// A font file's bytes, read once for every engine: each engine mapping the file for itself
// kept a copy of the same pages per font in the program's memory, some twenty of arial.ttf.
struct FontFile
{
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    bool outline = false;
    std::vector<FT_Byte> bytes;
};

// Beyond this a file is left to the engine to map, as a font file that large is no font we ship.
constexpr std::uintmax_t kMostFontFileBytes = 16 * 1024 * 1024;

// Null when the file cannot be read or is too large to hold. The files stay for the program's
// life, past the end of any static font, as the engines' faces read their bytes in place. A
// file changed on disk is read again.
const FontFile* sharedFontFile(const char* path)
{
    std::error_code error;
    const std::filesystem::path where(path);
    if (!std::filesystem::is_regular_file(where, error))
        return nullptr;
    const std::uintmax_t size = std::filesystem::file_size(where, error);
    const std::filesystem::file_time_type modified = std::filesystem::last_write_time(where, error);
    if (error || size == 0 || size > kMostFontFileBytes)
        return nullptr;
    static std::mutex mutex;
    static auto* files = new std::map<std::string, std::vector<std::unique_ptr<FontFile>>>;
    const std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::unique_ptr<FontFile>>& versions = (*files)[path];
    if (!versions.empty() && versions.back()->size == size && versions.back()->modified == modified)
        return versions.back().get();
    auto file = std::make_unique<FontFile>();
    file->size = size;
    file->modified = modified;
    file->bytes.resize(static_cast<size_t>(size));
    std::FILE* stream = std::fopen(path, "rb");
    if (!stream)
        return nullptr;
    const size_t read = std::fread(file->bytes.data(), 1, file->bytes.size(), stream);
    std::fclose(stream);
    if (read != file->bytes.size())
        return nullptr;
    file->outline = isOutlineFace(path, file->bytes.data(), static_cast<FT_Long>(file->bytes.size()));
    versions.push_back(std::move(file));
    return versions.back().get();
}
}

wxIMPLEMENT_DYNAMIC_CLASS(wxAggFont, wxObject);

wxAggFont::wxAggFont() = default;

wxAggFont::wxAggFont(const wxAggFont& other)
    : wxAggObject(), m_tabFactor(other.m_tabFactor), m_lineSpacing(other.m_lineSpacing)
{
    if (other.m_loaded)
        load(other.m_name, other.m_height, other.m_weight, other.m_width);
}

wxAggFont& wxAggFont::operator=(const wxAggFont& other)
{
    if (this != &other)
        copy(other);
    return *this;
}

void wxAggFont::copy(const wxAggFont& other)
{
    if (this == &other)
        return;
    m_tabFactor = other.m_tabFactor;
    m_lineSpacing = other.m_lineSpacing;
    if (other.m_loaded)
    {
        load(other.m_name, other.m_height, other.m_weight, other.m_width);
        return;
    }
    // Restoring a state saved before any face was set brings back "no face".
    m_name = other.m_name;
    m_height = other.m_height;
    m_width = other.m_width;
    m_weight = other.m_weight;
    m_loaded = false;
}

bool wxAggFont::openFace(Engine& engine, const wxString& name, double height, double width)
{
    if (name.empty())
        return false;
    // File names are UTF-8 bytes here, whatever the locale's code page.
    const wxScopedCharBuffer path = name.utf8_str();
    if (!path.data())
        return false;
    const FontFile* file = sharedFontFile(path.data());
    if (file ? !file->outline : !isOutlineFace(path.data(), nullptr, 0))
        return false;
    engine.gamma(agg::gamma_none());
    const char* bytes = file ? reinterpret_cast<const char*>(file->bytes.data()) : nullptr;
    const long size = file ? static_cast<long>(file->bytes.size()) : 0;
    if (!engine.load_font(path.data(), 0, agg::glyph_ren_outline, bytes, size))
        return false;
    engine.hinting(true);
    engine.height(height);
    engine.width(width);
    engine.flip_y(true);
    engine.char_map(FT_ENCODING_UNICODE);
    return true;
}

bool wxAggFont::loadFace(const wxString& name, double height, double width)
{
    return openFace(m_engine, name, height, width);
}

bool wxAggFont::load(const wxString& name, double height, double weight, double width)
{
    if (width == 0.0)
        width = height;
    if (!loadFace(name, height, width))
    {
        Logger::logMessage(Logger::LEVEL_MESSAGE, "wxAggFont::load() cannot load the face of " + name);
        // The failed attempt may have left the engine without a face: open the old one again.
        if (m_loaded)
            loadFace(m_name, m_height, m_width);
        return false;
    }
    m_weight = weight;
    m_width = width;
    m_height = height;
    m_name = name;
    m_loaded = true;
    return true;
}

wxAggFont::GlyphCache& wxAggFont::getGlyphCache()
{
    // Below the pool's 32 entries, with room for a signature or two taken while the text runs.
    const size_t kMostSignatures = 24;
    const std::string signature = m_engine.font_signature() ? m_engine.font_signature() : "";
    if (m_glyphCache && m_cachedSignatures.count(signature) == 0 && m_cachedSignatures.size() >= kMostSignatures)
    {
        m_glyphCache.reset();
        m_cachedSignatures.clear();
    }
    if (!m_glyphCache)
        m_glyphCache = std::make_unique<GlyphCache>(m_engine);
    m_cachedSignatures.insert(signature);
    m_glyphCache->reset_last_glyph();
    return *m_glyphCache;
}

wxAggFont* wxAggFont::shared(const wxString& name, double height, double weight)
{
    struct Version
    {
        std::uintmax_t size;
        std::filesystem::file_time_type modified;
        std::unique_ptr<wxAggFont> font;
    };
    // Every version stays to the program's end, like the font files their faces read: a
    // widget may still draw with the one it took before its file changed.
    static auto* fonts = new std::map<std::tuple<wxString, double, double>, std::vector<Version>>;
    std::error_code error;
    const std::filesystem::path where(name.utf8_string());
    const std::uintmax_t size = std::filesystem::file_size(where, error);
    const std::filesystem::file_time_type modified = std::filesystem::last_write_time(where, error);
    if (error)
        return nullptr;
    std::vector<Version>& versions = (*fonts)[std::make_tuple(name, height, weight)];
    // A file changed on disk is read again, as by load.
    if (!versions.empty() && versions.back().size == size && versions.back().modified == modified)
        return versions.back().font.get();
    auto font = std::make_unique<wxAggFont>();
    if (!font->load(name, height, weight, 0.0))
        return nullptr;
    versions.push_back({size, modified, std::move(font)});
    return versions.back().font.get();
}

bool wxAggFont::reload()
{
    return load(m_name, m_height, m_weight, m_width);
}

bool wxAggFont::operator==(const wxAggFont& other) const
{
    return m_name == other.m_name && m_height == other.m_height && m_weight == other.m_weight &&
           m_width == other.m_width && m_tabFactor == other.m_tabFactor;
}

void wxAggFont::setSize(double size)
{
    if (size <= 0.0 || !m_loaded)
        return;
    m_engine.height(size);
    m_engine.width(size);
    m_height = size;
    m_width = size;
}

void wxAggFont::setWidth(double width)
{
    if (width <= 0.0 || !m_loaded)
        return;
    m_engine.width(width);
    m_width = width;
}

void wxAggFont::setWeight(double weight)
{
    if (weight <= 0.0 || !m_loaded)
        return;
    m_weight = weight;
}
