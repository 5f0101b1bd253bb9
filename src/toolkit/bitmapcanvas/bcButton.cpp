/*
 * Draws a push or toggle button into a cached bitmap and keeps its condition as bits in m_state.
 * Mouse and key handlers change the bits, largely through doClick, and call refresh; DrawWidget
 * turns the bits, the style flags and the properties into a picture. It settles the size first,
 * because the drawing context is created with it, and then draws the face, the image and the
 * label. Toggle buttons that share an m_group on one canvas are switched off by updateGroup when
 * another of them is clicked.
 */
#include "toolkit/bitmapcanvas/bcButton.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/DirHelper.h"
#include "toolkit/drawing/ImageOperations.h"
#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBlur.h"
#include "toolkit/drawing/wxAggBrush.h"
#include "toolkit/drawing/wxAggFont.h"
#include "toolkit/drawing/wxAggPen.h"
#include "toolkit/drawing/wxHSLColor.h"
#include "foundation/geometry/wxRealRect.h"

#include <wx/colour.h>

#include <algorithm>
#include <cmath>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(bcButton, BitmapCanvasWidgetBase);

// The second press of a fast pair arrives as a double click in place of a button-down, so it needs
// the same handler or that press would be lost.
wxBEGIN_EVENT_TABLE(bcButton, BitmapCanvasWidgetBase)
    EVT_LEFT_DOWN(bcButton::OnLeftDown)
    EVT_LEFT_DCLICK(bcButton::OnLeftDown)
    EVT_LEFT_UP(bcButton::OnLeftUp)
    EVT_ENTER_WINDOW(bcButton::OnEnter)
    EVT_LEAVE_WINDOW(bcButton::OnLeave)
    EVT_SET_FOCUS(bcButton::OnSetFocus)
    EVT_KILL_FOCUS(bcButton::OnKillFocus)
    EVT_KEY_DOWN(bcButton::OnKey)
    EVT_KEY_UP(bcButton::OnKey)
wxEND_EVENT_TABLE()

namespace
{
const wxColour kTransparent(0, 0, 0, 0);
const wxColour kDisabledText(140, 140, 140, 255);
const wxColour kSilhouette(128, 128, 128, 255);
const wxColour kDefaultOutline(80, 80, 80, 255);
const wxColour kDefaultGlow(80, 80, 80, 255);

// Odd pen widths put the outline on whole pixels when the edge sits on a half pixel.
void snapToPixels(wxRealRect& rect, double penWidth)
{
    // The pen width is cut to a whole number first, so 1.9 counts as 1 and is odd. With pen width
    // 1, an x of 2.3 becomes 2.5 and a width of 76.2 becomes 77.
    const double half = (static_cast<long>(penWidth) % 2 != 0) ? 0.5 : 0.0;
    rect.x = std::floor(rect.x) + half;
    rect.y = std::floor(rect.y) + half;
    rect.width = std::ceil(rect.width);
    rect.height = std::ceil(rect.height);
}

agg::rgba toRgba(const wxColour& colour)
{
    return agg::rgba(colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0, colour.Alpha() / 255.0);
}
}

bcButton::bcButton() = default;

bcButton::bcButton(BitmapCanvasParentBase* parent, int id, const wxString& label, const wxImage& image,
                   const wxPoint& position, const wxSize& size, long style)
    : BitmapCanvasWidgetBase(parent, id, position, size, -1, style)
{
    construct(label, &image, size);
}

// With no label to make room for, the button takes its size from the image, which is why the
// auto-size flag is added to the caller's style.
bcButton::bcButton(BitmapCanvasParentBase* parent, int id, const wxImage& image, const wxPoint& position,
                   const wxSize& size, long style)
    : BitmapCanvasWidgetBase(parent, id, position, size, -1, style | BCB_STYLE_AUTO_SIZE)
{
    construct(wxString(), &image, size);
}

bcButton::bcButton(BitmapCanvasParentBase* parent, int id, const wxString& label, const wxPoint& position,
                   const wxSize& size, long style)
    : BitmapCanvasWidgetBase(parent, id, position, size, -1, style)
{
    construct(label, nullptr, size);
}

bcButton::~bcButton() = default;

void bcButton::construct(const wxString& label, const wxImage* image, const wxSize& size)
{
    if (size == wxDefaultSize)
        setPropertyRealSize(PROP_SIZE, wxRealSize(80, 18));
    // wxImage shares its pixels between plain copies; Copy gives the button pixels of its own.
    if (image)
        m_images[BCB_NORMAL] = image->Copy();
    m_label = label;
    // This draws the button at once, so size, image and label must be in place before it.
    initButton();
}

void bcButton::createFromProperties(BitmapCanvasParentBase*, const PropertyMap&) {}

void bcButton::initButton()
{
    m_state = 0;
    m_drawnState = 0;
    m_imageOffset = wxPoint(0, 0);
    m_textOffset = wxRealSize(0, 0);
    // -1 means no group, and doClick then leaves the other buttons alone.
    m_group = -1;
    DrawWidget();
}

wxString bcButton::fontPath() const
{
    return DirHelper::getDir(DirHelper::DIR_FONTS, true) + getPropertyStringOr(PROP_FONT_FILE);
}

// Operations

void bcButton::setLabel(const wxString& label)
{
    m_label = label;
    refresh(true);
}

// The key is the state the image is for. All images share one offset, and wxDefaultPosition leaves
// the present offset as it is.
void bcButton::setImage(const wxImage& image, int key, const wxPoint& offset)
{
    m_images[key] = image.Copy();
    if (offset != wxDefaultPosition)
        m_imageOffset = offset;
    refresh(true);
}

void bcButton::setBitmap(const wxBitmap& bitmap, int key, const wxPoint& offset)
{
    setImage(bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage(), key, offset);
}

void bcButton::setTextOffset(double x, double y)
{
    m_textOffset = wxRealSize(x, y);
    refresh(true);
}

// Flips both bits together. A button at rest has both clear and a latched one has both set, so one
// call moves between the two; the bits stay equal only if they were equal before.
void bcButton::flipLatch()
{
    m_state ^= (BCB_TOGGLED | BCB_PRESSED);
}

// Sets the latch from code: no click event is posted, and the other buttons of the group keep
// their state.
void bcButton::setToggled(bool toggled)
{
    if (toggled == isToggled())
        return;
    flipLatch();
    refresh(true);
}

// The normal image decides for all states: without a usable one, the images stored for other
// states are not drawn either.
bool bcButton::hasImage() const
{
    const auto it = m_images.find(BCB_NORMAL);
    return it != m_images.end() && it->second.IsOk() && it->second.GetWidth() > 0 && it->second.GetHeight() > 0;
}

// The flag that hides the label counts only while there is a usable normal image, so a button
// whose image is missing still shows its text.
bool bcButton::showsText() const
{
    return !m_label.empty() && (!(getFlags() & BCB_STYLE_IMAGE_HIDES_LABEL) || !hasImage());
}

wxString bcButton::getStateName() const
{
    if (m_state == 0)
        return "BCB_NORMAL";
    wxString name;
    if (m_state & BCB_HIGHLIGHTED)
        name += "BCB_HIGHLIGHTED ";
    if (m_state & BCB_PRESSED)
        name += "BCB_PRESSED ";
    if (m_state & BCB_TOGGLED)
        name += "BCB_TOGGLED";
    if (m_state & BCB_CLICK_START)
        name += "BCB_CLICK_START";
    return name;
}

void bcButton::Enable(bool enable)
{
    // Dropped so that the button does not come back highlighted when it is enabled again.
    if (!enable)
        m_state &= ~BCB_HIGHLIGHTED;
    BitmapCanvasWidgetBase::Enable(enable);
}

void bcButton::createDisabledBitmap()
{
    // What DrawWidget drew while disabled is the disabled look; no grey conversion.
    if (const wxBitmap* bitmap = getBitmap(true); bitmap && bitmap->IsOk())
        setDisabledBitmap(*bitmap);
}

// The state machine

void bcButton::doClick(bool release)
{
    // One call is half a click. The pressing half only sets the bit; the releasing half posts the
    // click event, under the id from PROP_ID, and clears the bit.
    if (release)
    {
        wxCommandEvent click(wxEVT_COMMAND_BUTTON_CLICKED, static_cast<int>(getPropertyLong(PROP_ID, 0)));
        postEvent(click);
        m_state &= ~BCB_PRESSED;
    }
    else
        m_state |= BCB_PRESSED;
    if ((getFlags() & BCB_STYLE_TOGGLE) && m_group != -1)
        updateGroup();
    refresh(true);
}

// Unlatches the other toggle buttons of the group, so after a click at most this one is latched.
// They are flipped and refreshed directly, without click events of their own. Widgets of other
// classes drop out because wxDynamicCast gives null for them.
void bcButton::updateGroup()
{
    BitmapCanvasParentBase* canvas = getParent();
    if (!canvas)
        return;
    std::vector<BitmapCanvasWidgetBase*> widgets;
    canvas->getChildren(widgets);
    for (BitmapCanvasWidgetBase* widget : widgets)
    {
        if (widget == this)
            continue;
        auto* other = wxDynamicCast(widget, bcButton);
        if (!other || !(other->getFlags() & BCB_STYLE_TOGGLE) || other->m_group != m_group)
            continue;
        if (other->m_state & BCB_TOGGLED)
        {
            other->flipLatch();
            other->refresh(true);
        }
    }
}

void bcButton::OnLeftDown(wxMouseEvent& event)
{
    if (!(getFlags() & BCB_STYLE_TOGGLE))
    {
        m_state |= BCB_CLICK_START;
        doClick(false);
    }
    else
    {
        // The latch as it was before the press picks the half of the click. An unlatched button
        // gets doClick(false) and stays pressed; a latched one gets doClick(true), which posts the
        // event and lets it up.
        const bool wasToggled = isToggled();
        m_state ^= BCB_TOGGLED;
        m_state |= BCB_CLICK_START;
        doClick(wasToggled);
    }
    event.Skip();
}

void bcButton::OnLeftUp(wxMouseEvent& event)
{
    // A toggle button did its work on the press. A plain one clicks only if BCB_PRESSED is still
    // set, so a press that began elsewhere does nothing here.
    if (!(getFlags() & BCB_STYLE_TOGGLE) && (m_state & BCB_PRESSED))
    {
        m_state &= ~BCB_CLICK_START;
        doClick(true);
    }
    event.Skip();
}

void bcButton::OnEnter(wxMouseEvent& event)
{
    if (getFlags() & (BCB_STYLE_HOVER | BCB_STYLE_GLOW))
        m_state |= BCB_HIGHLIGHTED;
    if (needsRedraw())
        refresh(true);
    event.Skip();
}

void bcButton::OnLeave(wxMouseEvent& event)
{
    // Clearing the bit means that a plain button does not click if the pointer is dragged off it
    // before the release. A latched toggle button keeps its pressed look.
    if (!(m_state & BCB_TOGGLED))
        m_state &= ~BCB_PRESSED;
    if (getFlags() & (BCB_STYLE_HOVER | BCB_STYLE_GLOW))
        m_state &= ~BCB_HIGHLIGHTED;
    refresh(true);
    event.Skip();
}

void bcButton::OnSetFocus(wxFocusEvent&)
{
    // The focus rectangle depends on HasFocus() at drawing time, so gaining or losing the focus
    // calls for a new picture.
    refresh(true);
}

void bcButton::OnKillFocus(wxFocusEvent&)
{
    refresh(true);
}

void bcButton::OnKey(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (code != WXK_RETURN && code != WXK_SPACE && code != WXK_NUMPAD_ENTER)
    {
        event.Skip();
        return;
    }
    // A held key repeats its key-down, which just sets BCB_PRESSED again; the click is posted
    // once, on key-up.
    doClick(event.GetEventType() != wxEVT_KEY_DOWN);
}

// Measuring and drawing

bool bcButton::prepareFont(wxAgg2& context)
{
    // The face the other buttons and labels of its file and size use, with their glyphs.
    wxAggFont* font = wxAggFont::shared(fontPath(), getPropertyDouble(PROP_FONT_SIZE), 0);
    context.setExternalFont(font);
    return font != nullptr;
}

wxRect bcButton::getTextExtent()
{
    // Measuring needs a context with the font set, but nothing is drawn, so a tiny one will do.
    wxAgg2 scratch(10, 10, kTransparent);
    if (!prepareFont(scratch))
        return wxRect(0, 0, 0, 0);
    return scratch.getTextExtent(m_label, 0, 0, 0).GetEnclosingRect();
}

// Computes the room for the larger of text and image. A 40 x 10 text with a margin of 3 and a
// border of 1 needs 40 + 6 + 2 + 1 = 49 by 10 + 6 + 2 + 1 = 19. It also has a side effect: it can
// set m_textOffset.width, which DrawWidget reads later.
wxRealSize bcButton::getBestSize()
{
    const double margin = getPropertyDouble(PROP_MARGIN) + 1;
    const double border = getPropertyDouble(PROP_BORDER_WIDTH);
    double width = -1;
    double height = -1;
    if (showsText())
    {
        const wxRect extent = getTextExtent();
        width = extent.GetWidth();
        height = extent.GetHeight();
    }
    const wxImage* normal = hasImage() ? &m_images.at(BCB_NORMAL) : nullptr;
    if (normal)
    {
        width = std::max(width, static_cast<double>(normal->GetWidth() + m_imageOffset.x + 1));
        height = std::max(height, static_cast<double>(normal->GetHeight() + m_imageOffset.y));
    }
    width += 2 * margin + 2 * border + 1;
    height += 2 * margin + 2 * border + 1;
    // Moves the label past the image plus a gap of 2, so 18 for an image 16 wide. This replaces
    // any horizontal offset given to setTextOffset.
    if (getFlags() & BCB_STYLE_LABEL_RIGHT_OF_IMAGE)
        m_textOffset.width = (normal ? normal->GetWidth() : 0) + 2;
    // A text shifted away from the centre needs the same room on the opposite side to stay inside,
    // so the offset counts twice.
    const int times = (getFlags() & BCB_STYLE_CENTRE_H) ? 2 : 1;
    width += times * m_textOffset.width;
    height += times * m_textOffset.height;
    return wxRealSize(width, height);
}

// Stores the size the style asks for and returns it, and sets glow only if the style has one.
// Auto-size takes the best size and wins over fixed size, which keeps the present one even if the
// content is larger. Otherwise the button only grows: 80 x 18 with a best size of 49 x 19 becomes
// 80 x 19.
wxRealSize bcButton::fitSize(long style, double& glow)
{
    wxRealSize best = getBestSize();
    if (style & BCB_STYLE_GLOW)
    {
        glow = getPropertyDoubleOr(PROP_GLOW_RADIUS, 3);
        best.width += 2 * glow;
        best.height += 2 * glow;
    }
    wxRealSize size;
    if (style & BCB_STYLE_AUTO_SIZE)
    {
        // The old area is marked before the size changes, since a smaller button would no longer
        // cover all of it.
        if (BitmapCanvasParentBase* canvas = getParent())
            canvas->addDirtyRect(getRect());
        size = best;
    }
    else
    {
        const wxRealSize current = getSize();
        if (style & BCB_STYLE_FIXED_SIZE)
            size = current;
        else
            size = wxRealSize(std::max(current.width, best.width), std::max(current.height, best.height));
    }
    setPropertyRealSize(PROP_SIZE, size, false);
    return size;
}

// Pressing swaps the face and text colours. The gradient's second colour is darker than the face
// normally and lighter when pressed; the caller draws the label in the returned colour.
wxColour bcButton::setFaceBrush(wxAgg2& context, bool pressed, bool enabled) const
{
    double step = getPropertyDoubleOr(PROP_GRADIENT_STEP, 0.4);
    const wxColour face = getPropertyColour(pressed ? PROP_TEXT : PROP_FACE);
    wxColour text = getPropertyColour(pressed ? PROP_FACE : PROP_TEXT);
    wxAggBrush* brush = context.getBrush();
    brush->setStyle(wxAggBrush::STYLE_GRADIENT);
    brush->setColour(face);
    wxHSLColor second(face);
    double lightness = second.m_l + (pressed ? step : -step);
    if (!enabled)
    {
        text = kDisabledText;
        // A disabled face gets a weaker gradient: from lightness 0.8 with step 0.4, the second
        // colour goes to 0.4 and then back up by 0.2 to 0.6.
        step /= 2;
        lightness += step;
    }
    // A dark face can leave the valid range, for example 0.3 - 0.4, and is held at 0.
    second.m_l = std::clamp(lightness, 0.0, 1.0);
    brush->setColour2(second.ToColour());
    brush->setGradientAngle(90.0);
    return text;
}

// The result points into m_images or at the caller's silhouette, so that object must live until
// the image has been drawn. Null means there is no image.
const wxImage* bcButton::imageForState(bool pressed, bool enabled, wxImage& silhouette) const
{
    if (!hasImage())
        return nullptr;
    if (!enabled)
    {
        const auto disabled = m_images.find(BCB_IMAGE_DISABLED);
        if (disabled != m_images.end())
            return &disabled->second;
        silhouette = createEtchedImage(m_images.at(BCB_NORMAL), kSilhouette, 1);
        return &silhouette;
    }
    const auto highlighted = m_images.find(BCB_HIGHLIGHTED);
    const auto down = m_images.find(BCB_PRESSED);
    // The highlight is tested before the press, so while the pointer is over a pressed button its
    // highlight image is the one shown.
    if ((m_state & BCB_HIGHLIGHTED) && highlighted != m_images.end())
        return &highlighted->second;
    if (pressed && down != m_images.end())
        return &down->second;
    return &m_images.at(BCB_NORMAL);
}

// The outline is centred on the rectangle's edge, so the rectangle starts half a border inside.
// For 80 x 18 and a border of 1 it is (0.5, 0.5) with 79 x 17, and the outline just fills the
// bitmap.
void bcButton::drawFrame(wxAgg2& context, const wxRealSize& size, double border, double glow, long style)
{
    const wxColour outline = ((m_state & BCB_HIGHLIGHTED) && (style & BCB_STYLE_HOVER))
                                 ? getPropertyColour(PROP_HOVER_OUTLINE)
                                 : getPropertyColour(PROP_OUTLINE, kDefaultOutline);
    wxAggPen* pen = context.getPen();
    pen->setColour(outline);
    context.setPenWidth(border);
    const double radius = getPropertyDouble(PROP_CORNER_RADIUS);
    if (style & BCB_STYLE_NO_BORDER)
        pen->setStyle(wxAggPen::STYLE_TRANSPARENT);

    // Face
    wxRealRect rect(border / 2, border / 2, size.width - border, size.height - border);
    if (style & BCB_STYLE_GLOW)
    {
        // Pulls the face in by the radius on each side; this is the room fitSize added, and
        // without it the glow would be cut off at the bitmap's edge.
        rect.Inflate(-glow, -glow);
        if ((m_state & BCB_HIGHLIGHTED) && IsEnabled())
            context.setShadow(
                wxAggBlur(0, 0, glow, toRgba(getPropertyColour(PROP_GLOW_COLOUR, kDefaultGlow))));
    }
    snapToPixels(rect, border);
    context.drawRoundedRect(rect, radius);
    // The shadow is meant for the face alone; the focus rectangle, image and label are drawn after
    // this with the same context.
    context.resetShadow();

    // Focus rectangle
    if ((style & BCB_STYLE_FOCUS_RECT) && HasFocus())
    {
        pen->setColour(outline);
        pen->setStyle(wxAggPen::STYLE_DOT);
        rect.Inflate(-(border + 1), -(border + 1));
        context.drawRoundedRect(rect, radius);
        pen->setStyle(wxAggPen::STYLE_SOLID);
    }
}

// The alignment flags are applied in turn and the last match wins, so right beats centred and
// bottom beats vertically centred. If no font can be had, x and y stay as they were.
bool bcButton::placeLabel(wxAgg2& context, const wxRealSize& size, double margin, double border, double glow,
                          long style, double& x, double& y)
{
    if (!prepareFont(context))
        return false;
    const double width = size.width;
    const double height = size.height;
    const wxRealRect extent = context.getTextExtent(m_label, 0, 0, 0);
    x = margin + border + glow;
    if (style & BCB_STYLE_CENTRE_H)
        x = (width - extent.width) / 2;
    // A text 40 wide in a button 80 wide, with margin 3 and border 1, starts at 36.
    if (style & BCB_STYLE_RIGHT)
        x = width - extent.width - margin - border;
    y = extent.height + margin / 2 + glow;
    // The text height cancels out here: a button 18 high with margin 3 and border 1 gives 9 + 3 +
    // 1 = 13.
    if (style & BCB_STYLE_CENTRE_V)
        y = (height - extent.height) / 2 + extent.height / 2 + margin + border;
    if (style & BCB_STYLE_BOTTOM)
        y = height - margin - border;
    return true;
}

void bcButton::DrawWidget()
{
    const long style = getFlags();
    const bool pressed = (m_state & BCB_PRESSED) != 0;
    const bool enabled = IsEnabled();
    // Margin and border must be worked out as in getBestSize, or the content would not match the
    // room reserved for it.
    const double margin = getPropertyDouble(PROP_MARGIN) + 1;
    const double border = getPropertyDouble(PROP_BORDER_WIDTH);
    double glow = 0;

    // Comes before any use of m_textOffset, which this call may change, and supplies the glow that
    // the later steps need.
    const wxRealSize size = fitSize(style, glow);
    // The bitmap has whole pixels, so a fractional size is rounded down.
    wxAgg2 context(static_cast<int>(std::floor(size.width)), static_cast<int>(std::floor(size.height)),
                   kTransparent);
    if (!context.isValid())
        return;

    const wxColour text = setFaceBrush(context, pressed, enabled);
    wxImage silhouette;
    const wxImage* image = imageForState(pressed, enabled, silhouette);
    drawFrame(context, size, border, glow, style);

    const bool labelShown = showsText();
    double x = -1;
    double y = -1;
    // Without a font the drawing is abandoned: nothing is cached, and m_drawnState still names the
    // state of the last finished picture.
    if (labelShown && !placeLabel(context, size, margin, border, glow, style, x, y))
        return;

    // Positions
    if (style & BCB_STYLE_NO_BORDER)
        context.getPen()->setStyle(wxAggPen::STYLE_SOLID);
    // Label and image both move down one pixel while pressed, so they seem to sink together.
    const wxPoint label(static_cast<int>(std::ceil(x + m_textOffset.width)),
                        static_cast<int>(std::ceil(y + m_textOffset.height + (pressed ? 1 : 0))));
    const wxPoint shadow = label + wxPoint(1, 1);
    const int inset = static_cast<int>(std::ceil(border + margin + glow));
    const wxPoint imageAt(m_imageOffset.x + inset + 1, m_imageOffset.y + inset + (pressed ? 1 : 0));

    const auto drawLabel = [&]
    {
        // The shadow goes down before the text so that the text covers it, and it is dropped while
        // the button is pressed.
        if ((style & BCB_STYLE_TEXT_SHADOW) && !pressed)
        {
            context.setPenColour(getPropertyColour(PROP_TEXT_SHADOW));
            context.drawText(shadow.x, shadow.y, m_label, 0);
        }
        context.setPenColour(text);
        context.drawText(label.x, label.y, m_label, 0);
    };

    // Drawing order
    if ((style & BCB_STYLE_LABEL_UNDER_IMAGE) && labelShown)
        drawLabel();
    if (hasImage() && image && image->IsOk())
        context.drawImage(*image, imageAt);
    if (!(style & BCB_STYLE_LABEL_UNDER_IMAGE) && labelShown)
        drawLabel();

    cacheImage(context);
    // Recorded only once the picture is cached, so it names the state that picture shows.
    m_drawnState = m_state;
    // A disabled button redrawn later (new label, focus) must not go on showing the old copy.
    if (!enabled)
        createDisabledBitmap();
}
