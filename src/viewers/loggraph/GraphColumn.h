#pragma once

#include "foundation/common/DoubleHash.h"

#include <wx/image.h>
#include <wx/string.h>

#include <cstddef>
#include <memory>
#include <vector>

// One shown record of the log graph: the decoded record and, per symbol, the small strip
// drawn for it against the record before it, with the strip's top edge in the curve layer.
// Scrolling only moves columns; their strips are drawn once. The strips' pixels share one
// buffer per column: a page scroll makes thousands of strips, and one allocation each made
// storing them cost a third of the drawing.
class GraphColumn
{
public:
    GraphColumn(DoubleHash* record, int recordIndex, int width, int x);
    ~GraphColumn();
    GraphColumn(const GraphColumn&) = delete;
    GraphColumn& operator=(const GraphColumn&) = delete;

    // Room for this many strips of this many pixels, so that filling the column reallocates
    // nothing.
    void reserve(size_t strips, size_t pixels);
    // Copies the strip from row-major buffers of width x height pixels (rgb three bytes a
    // pixel, alpha one; no alpha is opaque); a strip the symbol had goes.
    void setStrip(const wxString& name, int y, int width, int height, const unsigned char* rgb,
                  const unsigned char* alpha);
    // The same from four bytes a pixel: red, green, blue, alpha.
    void setStrip(const wxString& name, int y, int width, int height, const unsigned char* rgba);
    // Interleaves count pixels of rgb and alpha planes (no alpha is opaque) into rgba.
    static void packPixels(const unsigned char* rgb, const unsigned char* alpha, size_t count, unsigned char* rgba);
    // The same from an image, which the column takes over.
    void setStrip(const wxString& name, wxImage* image, int y);
    // Source-over blend of every strip into the image; false when the image cannot take the
    // blend or a strip pixel would fall outside it (the remaining strips are left out).
    bool compositeInto(wxImage& image) const;
    // The same into interleaved red, green, blue, alpha rows of rowBytes each, as a bitmap's
    // raw data has them.
    bool compositeInto(unsigned char* rgba, int imageWidth, int imageHeight, size_t rowBytes) const;

    // What a column keeps of its record instead of the map: the values of a table of names
    // that the columns of a pass share. A screen of maps, each with every requested channel,
    // cost more to make and free than all the drawing.
    using KeptNames = std::shared_ptr<const std::vector<wxString>>;
    struct KeptValue
    {
        double value = 0.0;
        bool present = false;
    };
    void keepValues(const KeptNames& names, std::vector<KeptValue> values);
    // The name's value in the record, kept or in its map; false when it has none.
    bool findValue(const wxString& name, double& value) const;
    // The map the column was made with, or one of the kept values made when first asked;
    // null when it has neither.
    DoubleHash* getRecord();

    // A copy of the symbol's strip; an invalid image when it has none.
    wxImage getStrip(const wxString& name) const;
    int getStripY(const wxString& name) const;
    size_t getStripCount() const { return m_strips.size(); }

    int x = 0;
    int recordIndex = 0;
    int width = 0;
    DoubleHash* record = nullptr;

private:
    // A strip, the y of its top edge in the curve layer and where its pixels start in
    // m_pixels (four bytes a pixel: red, green, blue, alpha).
    struct Strip
    {
        wxString name;
        int y = 0;
        int width = 0;
        int height = 0;
        size_t offset = 0;
    };
    const Strip* findStrip(const wxString& name) const;
    // The strip of the name, made when new, with room for its count of pixels.
    unsigned char* placeStrip(const wxString& name, int y, int width, int height, size_t& count);
    struct BlendTarget;
    bool blend(const BlendTarget& target) const;

    std::vector<Strip> m_strips;
    std::vector<unsigned char> m_pixels;
    KeptNames m_keptNames;
    std::vector<KeptValue> m_kept;
};
