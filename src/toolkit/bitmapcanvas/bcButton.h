#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"
#include "foundation/geometry/wxRealSize.h"

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <cstdint>
#include <map>

// The drawn push and toggle button. It shows a label, an image or both, follows the pointer,
// the left button and Return/Space/keypad Enter, and reports a click as a button-click
// command event with its widget id.
class bcButton : public BitmapCanvasWidgetBase
{
public:
    // State bits; also the image keys 0 to 2.
    enum : int32_t
    {
        BCB_NORMAL = 0,
        BCB_HIGHLIGHTED = 0x1,
        BCB_PRESSED = 0x2,
        BCB_TOGGLED = 0x4,
        BCB_CLICK_START = 0x8
    };
    // The image shown while disabled, instead of a grey silhouette of the normal one.
    static constexpr int BCB_IMAGE_DISABLED = 3;

    enum : long
    {
        BCB_STYLE_CENTRE_H = 0x1,
        BCB_STYLE_RIGHT = 0x2,
        BCB_STYLE_CENTRE_V = 0x4,
        BCB_STYLE_BOTTOM = 0x8,
        BCB_STYLE_AUTO_SIZE = 0x10,
        BCB_STYLE_NO_BORDER = 0x20,
        BCB_STYLE_TOGGLE = 0x40,
        BCB_STYLE_HOVER = 0x80,
        BCB_STYLE_IMAGE_HIDES_LABEL = 0x100,
        BCB_STYLE_LABEL_UNDER_IMAGE = 0x200,
        BCB_STYLE_TEXT_SHADOW = 0x400,
        BCB_STYLE_LABEL_RIGHT_OF_IMAGE = 0x800,
        BCB_STYLE_GLOW = 0x1000,
        BCB_STYLE_FOCUS_RECT = 0x2000,
        BCB_STYLE_FIXED_SIZE = 0x4000
    };
    enum : unsigned
    {
        PROP_GRADIENT_STEP = 0,
        PROP_GLOW_RADIUS = 1,
        PROP_GLOW_COLOUR = 2,
        PROP_FACE = BC_THEME_FACE_COLOUR,
        PROP_TEXT = BC_THEME_FACE_COLOUR_2,
        PROP_OUTLINE = BC_THEME_FRAME_COLOUR,
        PROP_BORDER_WIDTH = BC_THEME_FRAME_WIDTH,
        PROP_CORNER_RADIUS = BC_THEME_CORNER_RADIUS,
        PROP_HOVER_OUTLINE = BC_THEME_HIGHLIGHT_FRAME,
        PROP_MARGIN = BC_THEME_MARGIN,
        PROP_FONT_FILE = BC_THEME_FONT_FILE,
        PROP_FONT_SIZE = BC_THEME_FONT_SIZE,
        PROP_TEXT_SHADOW = BC_THEME_TEXT_HIGHLIGHT
    };
    // The dialogs' buttons: label centred both ways, with its shadow.
    static constexpr long kStandardStyle = BCB_STYLE_CENTRE_H | BCB_STYLE_CENTRE_V | BCB_STYLE_TEXT_SHADOW;

    // Unattached: no canvas, no font, not drawn.
    bcButton();
    bcButton(BitmapCanvasParentBase* parent, int id, const wxString& label, const wxImage& image,
             const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
             long style = kStandardStyle);
    // Image only; always sizes itself to the image.
    bcButton(BitmapCanvasParentBase* parent, int id, const wxImage& image, const wxPoint& position = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = kStandardStyle);
    bcButton(BitmapCanvasParentBase* parent, int id, const wxString& label,
             const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
             long style = kStandardStyle);
    ~bcButton() override;

    void DrawWidget() override;
    void createFromProperties(BitmapCanvasParentBase* parent, const PropertyMap& properties) override;
    void Enable(bool enable = true) override;
    void createDisabledBitmap() override;
    virtual void initButton();

    void setLabel(const wxString& label);
    wxString getLabel() const { return m_label; }
    // Keys: BCB_NORMAL, BCB_HIGHLIGHTED, BCB_PRESSED, BCB_IMAGE_DISABLED. wxDefaultPosition
    // keeps the image offset.
    void setImage(const wxImage& image, int key, const wxPoint& offset = wxDefaultPosition);
    void setBitmap(const wxBitmap& bitmap, int key, const wxPoint& offset = wxDefaultPosition);
    void setTextOffset(double x, double y);
    bool isToggled() const { return (m_state & BCB_TOGGLED) != 0; }
    // No event and no group update: for code that mirrors a state kept elsewhere.
    void setToggled(bool toggled);
    void setGroup(int group) { m_group = group; }
    int getGroup() const { return m_group; }
    bool hasImage() const;
    bool showsText() const;
    bool isAutoSize() const { return (getFlags() & BCB_STYLE_AUTO_SIZE) != 0; }
    bool needsRedraw() const { return m_state != m_drawnState; }
    int32_t getButtonState() const { return m_state; }
    wxString getStateName() const;

    wxRealSize getBestSize();
    // The label's enclosing rectangle drawn at (0, 0); zeros without a font.
    wxRect getTextExtent();
    bool prepareFont(wxAgg2& context);

protected:
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnKey(wxKeyEvent& event);

private:
    void construct(const wxString& label, const wxImage* image, const wxSize& size);
    void doClick(bool release);
    void updateGroup();
    void flipLatch();
    wxString fontPath() const;
    // Drawing steps, in the order they paint.
    wxRealSize fitSize(long style, double& glow);
    wxColour setFaceBrush(wxAgg2& context, bool pressed, bool enabled) const;
    const wxImage* imageForState(bool pressed, bool enabled, wxImage& silhouette) const;
    void drawFrame(wxAgg2& context, const wxRealSize& size, double border, double glow, long style);
    bool placeLabel(wxAgg2& context, const wxRealSize& size, double margin, double border, double glow,
                    long style, double& x, double& y);

    wxString m_label;
    int32_t m_state = 0;
    int32_t m_drawnState = 0;
    wxPoint m_imageOffset{0, 0};
    wxRealSize m_textOffset{0, 0};
    int32_t m_group = -1;
    std::map<int, wxImage> m_images;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(bcButton);
    wxDECLARE_EVENT_TABLE();
};
