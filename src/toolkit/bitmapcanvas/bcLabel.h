#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"
#include "toolkit/bitmapcanvas/TextItem.h"
#include "toolkit/drawing/wxAggFont.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <utility>

class BorderProviderBase;
class wxAgg2;

// The drawn text widget: up to 256 text items, one per level, drawn in level order over one
// frame. Each item has its own font file, height, colour, offset, alignment and decoration;
// "\n" separates lines. The label can size itself to its text.
class bcLabel : public BitmapCanvasWidgetBase
{
public:
    enum : long
    {
        // Every drawing first sizes the label to its text.
        BCL_STYLE_AUTO_SIZE = 0x01,
        // 3 pixels more at the right and bottom, outside the frame.
        BCL_STYLE_EDGE_MARGIN = 0x02,
        // No fill: the host's own colour shows.
        BCL_STYLE_TRANSPARENT = 0x04,
        BCL_STYLE_NO_BORDER = 0x08,
        BCL_STYLE_ARC_CORNERS = 0x10,
        // The frame comes from the border drawer; arc corners win over it.
        BCL_STYLE_BORDER_DRAWER = 0x20
    };

    bcLabel();
    // Geometry and id from the table (PROP_ID to PROP_SIZE), then all its properties; style 0.
    bcLabel(BitmapCanvasParentBase* parent, const wxString& text, const PropertyMap& properties, bool drawNow);
    // wxDefaultSize gives 100 x 100.
    bcLabel(BitmapCanvasParentBase* parent, int id, const wxString& text,
            const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
            long style = 0, bool drawNow = false);
    // The item goes to its own level.
    bcLabel(BitmapCanvasParentBase* parent, int id, const TextItem& item,
            const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
            long style = 0, bool drawNow = false);
    ~bcLabel() override;

    void DrawWidget() override;
    bool AcceptsFocus() const override { return false; }
    void createFromProperties(BitmapCanvasParentBase*, const PropertyMap&) override {}

    // An empty text removes the item at its level. put stores only; update also redraws the
    // cached image; set also redraws and has the host repaint the label.
    void putTextItem(const TextItem& item);
    void updateTextItem(const TextItem& item);
    void setTextItem(const TextItem& item);
    // The text in the default item style at the level: whatever style it had goes.
    void putText(const wxString& text, uint8_t level = 0);
    void updateText(const wxString& text, uint8_t level = 0);
    void setText(const wxString& text, uint8_t level = 0);

    // The default item for an empty level.
    TextItem getTextItem(uint8_t level = 0) const;
    wxString getText(uint8_t level = 0) const;
    bool hasTextItem(uint8_t level) const { return m_textItems.count(level) != 0; }

    // The label owns the drawer.
    void setBorderDrawer(BorderProviderBase* drawer, bool deleteOld = true);
    BorderProviderBase* getBorderDrawer() const { return m_borderDrawer; }

    // The box of one item's lines at its offset; empty when its font does not load.
    wxRect getTextItemRect(const TextItem& item);
    // The size, at (0, 0), of the item at the level, or of all items together for -1.
    wxRect getTextRect(int level = -1);
    // With the auto-size style, takes the size the texts need, as drawing does; the size it
    // draws at.
    wxRealSize fitToText();

    // Makes the font of the file at the height the context's font, loading it on first use.
    // A font that failed to load is not tried again.
    bool selectFont(wxAgg2& context, const wxString& path, double height, double weight);
    size_t getFontCacheSize() const { return m_fontCache.size(); }

    // The full path of a font file of the program's fonts folder.
    static wxString fontPath(const wxString& fontFile);

    static constexpr int kDefaultFontSize = 12;
    // The style of the texts in the program's dialogs: auto-size, transparent, no border.
    static constexpr long kDialogStyle = 13;

    enum : unsigned
    {
        PROP_FILL = BC_THEME_FACE_COLOUR,
        PROP_BORDER_COLOUR = BC_THEME_FRAME_COLOUR,
        PROP_BORDER_WIDTH = BC_THEME_FRAME_WIDTH,
        PROP_CORNER_RADIUS = BC_THEME_CORNER_RADIUS,
        PROP_SPACING = BC_THEME_MARGIN,
        PROP_SHADOW = BC_THEME_TEXT_HIGHLIGHT,
        PROP_SHADOW_DARK = BC_THEME_TEXT_SHADOW
    };

private:
    // One text item's lines, placed in a label W wide.
    void drawTextItem(wxAgg2& context, const TextItem& item, double W);
    void initItem(const TextItem& item, const wxSize& size, bool drawNow);

    std::map<uint8_t, TextItem> m_textItems;
    // Path and height: one file at two heights is two faces. The faces are the program's
    // shared ones (wxAggFont::shared); null where the face did not load.
    std::map<std::pair<wxString, double>, wxAggFont*> m_fontCache;
    BorderProviderBase* m_borderDrawer = nullptr;

    wxDECLARE_DYNAMIC_CLASS(bcLabel);
};
