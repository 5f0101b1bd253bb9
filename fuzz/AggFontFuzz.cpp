// Arbitrary bytes as a font file for the drawing contexts' font: the load either fails or
// gives a face whose glyph outlines can be taken, and a failed load leaves a font that had a
// face with that face still usable.
#include "toolkit/drawing/wxAggFont.h"

#include "FuzzSupport.h"

#include <wx/filefn.h>

#include <cstddef>
#include <cstdint>

namespace
{
wxString g_path;
wxString g_reference;

// Takes the outlines of a few glyphs, which runs FreeType's and AGG's outline decoding.
void takeGlyphs(wxAggFont& font)
{
    for (unsigned code : {0x41u, 0x67u, 0x20u, 0x20ACu, 0xFFFDu})
        font.getEngine().prepare_glyph(code);
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    g_path = fuzzTempPath("face.ttf");
    for (const char* path : {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if (wxFileExists(path))
        {
            g_reference = path;
            break;
        }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!writeFuzzInput(g_path, data, size))
        return 0;
    // A new font each time: an engine keeps faces by file name and would not read the file
    // again.
    wxAggFont font;
    if (font.load(g_path, 12, 0, 0))
    {
        fuzzCheck(font.isLoaded() && font.getHeight() == 12 && font.getWidth() == 12);
        takeGlyphs(font);
        font.setSize(30);
        fuzzCheck(font.reload() && font.getHeight() == 30);
        takeGlyphs(font);
        return 0;
    }
    fuzzCheck(!font.isLoaded() && font.getHeight() == -1);
    if (g_reference.empty())
        return 0;
    wxAggFont loaded;
    if (!loaded.load(g_reference, 14, 0, 0))
        return 0;
    fuzzCheck(!loaded.load(g_path, 20, 0, 0));
    fuzzCheck(loaded.isLoaded() && loaded.getName() == g_reference && loaded.getHeight() == 14);
    fuzzCheck(loaded.getEngine().prepare_glyph(0x41));
    return 0;
}
