/*
 * Declares the bar, whose position, size and spacing are plain public fields; writing them redraws
 * nothing by itself.
 */
#pragma once

#include "toolkit/bitmapcanvas/AggTag.h"

#include <wx/dc.h>
#include <wx/window.h>

#include <vector>

// A strip of tags packed from its left and right edges.
class AggTagBar
{
public:
    AggTagBar() = default;
    ~AggTagBar();
    // A copy would delete the same tags a second time.
    AggTagBar(const AggTagBar&) = delete;
    AggTagBar& operator=(const AggTagBar&) = delete;

    // The returned tag still belongs to the bar and lives until it is removed or the bar is
    // destroyed.
    AggTag* addTag(const wxString& name, int alignment, const AggTagStyleMap& styles);
    AggTag* insertTag(int index, const wxString& name, int alignment, const AggTagStyleMap& styles);
    bool removeTagAt(unsigned index);
    bool removeTag(const wxString& name);
    bool setTagStyleAndText(const wxString& name, const wxString& styleName, const wxString& text, bool unused);
    bool setTagStyle(const wxString& name, const wxString& styleName, bool unused);
    bool setTagText(const wxString& name, const wxString& text, bool unused);
    void relayout();
    void draw(wxDC& dc);
    AggTag* findTag(const wxString& name) const;

    // Not owned; while null, refreshes are skipped.
    wxWindow* m_window = nullptr;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    // Owned. On each side the earliest tag lies nearest the edge.
    std::vector<AggTag*> m_tags;
    int m_margin = 1;
    int m_spacing = 2;

private:
    void refreshWindow();
};
