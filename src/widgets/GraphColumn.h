#pragma once

#include "common/DoubleHash.h"

#include <wx/image.h>
#include <wx/string.h>

#include <map>
#include <memory>

// One shown record of the log graph: the decoded record and, per symbol, the small strip
// image drawn for it against the record before it, with the strip's top edge in the curve
// layer. Scrolling only moves columns; their strips are drawn once.
class GraphColumn
{
public:
    GraphColumn(DoubleHash* record, int recordIndex, int width, int x);
    ~GraphColumn();
    GraphColumn(const GraphColumn&) = delete;
    GraphColumn& operator=(const GraphColumn&) = delete;

    // Takes the image over; a strip the symbol had goes.
    void setStrip(const wxString& name, wxImage* image, int y);
    // Source-over blend of every strip into the image; false when the image cannot take the
    // blend or a strip pixel would fall outside it (the remaining strips are left out).
    bool compositeInto(wxImage& image) const;

    const wxImage* getStrip(const wxString& name) const;
    int getStripY(const wxString& name) const;
    size_t getStripCount() const { return m_strips.size(); }

    int x = 0;
    int recordIndex = 0;
    int width = 0;
    DoubleHash* record = nullptr;

private:
    // A strip and the y of its top edge in the curve layer.
    struct Strip
    {
        int y = 0;
        std::unique_ptr<wxImage> image;
    };
    std::map<wxString, Strip> m_strips;
};
