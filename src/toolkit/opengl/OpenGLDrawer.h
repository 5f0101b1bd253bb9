/*
 * Keeps the drawing settings as members, so that a draw call takes little beyond geometry and
 * optional colours. Callers set pen, brush or font first and then draw; a setting stays in force
 * for later calls until it is changed. Text goes through a private FTGL layout assembled from the
 * font, alignment, line length and spacing, and the font stack holds saved copies of those
 * settings. The 3D calls sit beside a bounding box that is extended point by point and can then be
 * applied to the canvas.
 */
#pragma once

#include "toolkit/drawing/ColourArray.h"
#include "foundation/geometry/RealPointArray.h"
#include "foundation/geometry/wxRealRect.h"
#include "foundation/geometry/wxRealSize.h"
#include "toolkit/opengl/OpenGLVector.h"
#include "toolkit/opengl/OpenGLVectorArray.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/pen.h>
#include <wx/string.h>

#include <stack>

namespace FTGL
{
// Opaque names are enough because the class holds just pointers to these types, so code that
// includes this header needs no FTGL headers. They are declared in a namespace and must be written
// FTGL::FTGLfont outside it.
typedef struct _FTGLfont FTGLfont;
typedef struct _FTGLlayout FTGLlayout;
}
class GLCanvasBase;

// Immediate-mode drawing on an OpenGL canvas with the vocabulary of a wx device context:
// pen, brush, shapes as fill then outline, images, TrueType text and simple solids. It works
// on whatever context is current, so it is used inside the canvas's render.
class OpenGLDrawer
{
public:
    enum FONT_TYPE
    {
        FONT_POLYGON = 0,
        FONT_EXTRUDE = 1,
        FONT_BUFFER = 2,
        FONT_PIXMAP = 3,
        FONT_BITMAP = 4
    };

    // wxNullColour is an invalid colour, so the default stands for no clear colour given.
    OpenGLDrawer(GLCanvasBase* canvas, const wxColour& clearColour = wxNullColour);
    virtual ~OpenGLDrawer();
    // A copy would hold the same raw font pointers as the original, in m_font and in the stack,
    // with nothing to say which of the two owns them.
    OpenGLDrawer(const OpenGLDrawer&) = delete;
    OpenGLDrawer& operator=(const OpenGLDrawer&) = delete;

    void resetState();
    void setClearColour(const wxColour& colour);
    void clear();
    void setSmoothShading(bool smooth);
    void enableSmoothing(bool setHints, int quality);
    void setClipRect(const wxRect& r);
    void resetClipRect();
    wxSize getCanvasSize() const;
    void rotate(double angle, double x, double y, double z);

    void setColour(const wxColour& colour);
    void setLineWidth(float width);
    // The defaults describe an unbroken line in OpenGL's stipple terms: the pattern's 16 bits are
    // read from the lowest, a set bit draws, and factor stretches each bit. Pattern 0x00FF with
    // factor 2 means 16 pixels drawn, then 16 skipped.
    void setLineStyle(int style, unsigned short pattern = 0xFFFF, int factor = 1);
    void setPen(const wxPen& pen);
    void setBrushColour(const wxColour& colour);
    void setBrushStyle(int style, const unsigned char* pattern = nullptr);
    void setBrush(const wxBrush& brush);
    static OpenGLVector colourToVector(const wxColour& colour);
    static wxColour vectorToColour(const OpenGLVector& v);

    float getLineWidth() const { return m_lineWidth; }
    int getPenStyle() const { return m_penStyle; }
    int getBrushStyle() const { return m_brushStyle; }
    // The reference follows later pen changes. Initialise a new vector from it to keep the present
    // colour, alpha included.
    const OpenGLVector& getPenColour() const { return m_penColour; }
    const OpenGLVector& getBrushColour() const { return m_brushColour; }
    // The 32 x 32 stipple of a hatch style (128 bytes); null for styles without one.
    static const unsigned char* hatchPattern(int style);

    void drawPoint(double x, double y);
    void drawPoint(double x, double y, double z);
    void drawLine(float x1, float y1, float x2, float y2, const ColourArray& colours = ColourArray());
    // Four int coordinates, or a mix of float and double, fit neither overload better and do not
    // compile; cast them to one type.
    void drawLine(double x1, double y1, double x2, double y2, const ColourArray& colours = ColourArray());
    void drawLines(const RealPointArray& points, bool closed = false, const ColourArray& colours = ColourArray());
    void drawPolygon(const RealPointArray& points, const ColourArray& colours = ColourArray());
    void drawRectangle(double x, double y, double w, double h, const ColourArray& colours = ColourArray());
    void drawRectangle(const wxRealRect& r, const ColourArray& colours = ColourArray());
    void drawRotatedRectangle(double x, double y, double w, double h, double angle,
                              const ColourArray& colours = ColourArray());
    // Returns the number of arc vertices sent per pass.
    int drawEllipticArc(bool pie, double cx, double cy, double rx, double ry, double start, double end);
    void drawSector(double cx, double cy, double r, double start, double extent);
    // Lets an integer centre be passed without casts. A centre of one int and one double is
    // ambiguous between this and the double overload.
    void drawSector(int cx, int cy, double r, double start, double extent);
    void drawEllipticSector(double cx, double cy, double rx, double ry, double start, double extent);
    void drawEllipse(double cx, double cy, double rx, double ry);
    void drawCircle(double cx, double cy, double r);
    void drawArc(double cx, double cy, double r, double start, double extent);
    // Returns the number of vertices of the path.
    int drawRadiusRectangle(double x, double y, double w, double h, double radius,
                            const ColourArray& colours = ColourArray());
    int drawRadiusRectangle(const wxRealRect& r, double radius, const ColourArray& colours = ColourArray());
    void drawGradientDisc(const wxColour& c1, const wxColour& c2, double angle, double cx, double cy, double r);

    void drawImage(const wxImage& image, double x, double y);
    void drawImage(const wxImage& image, const wxPoint& pos);
    void drawBitmap(const wxBitmap& bitmap, double x, double y);
    void drawBitmap(const wxBitmap& bitmap, const wxPoint& pos);
    // False (and no buffer) when no size can be had.
    bool readPixels(unsigned char*& buffer, int x, int y, int w, int h);
    wxImage grabImage(int x, int y, int w, int h);
    wxBitmap grabBitmap(int x, int y, int w, int h);

    void loadTTFFont(const wxString& path, unsigned int size, FONT_TYPE type);
    void setFontSize(double size);
    double getFontLineHeight() const;
    void drawText(const wxString& text, double x, double y, double angle = 0.0);
    void drawText(double x, double y, const wxString& text, double angle = 0.0);
    wxRealSize getTextExtent(const wxString& text) const;
    enum TextAlignment
    {
        TEXT_LEFT = 0,
        TEXT_CENTER = 1,
        TEXT_RIGHT = 2,
        TEXT_JUSTIFY = 3
    };
    // A TextAlignment; any other number aligns left.
    void setTextAlignment(int alignment) { m_textAlignment = alignment; }
    // Returns the number as it was set, even one outside TextAlignment: after setTextAlignment(7)
    // this gives 7, although the text aligns left.
    int getTextAlignment() const { return m_textAlignment; }
    void setLineLength(bool wrap, double length);
    double getLineLength() const;
    // NO_WRAP is also the starting value of m_lineLength, so this brings back the initial,
    // unwrapped state.
    void resetLineLength() { m_lineLength = NO_WRAP; }
    void setLineSpacing(double spacing);
    double getLineSpacing() const { return m_lineSpacing; }
    void pushFont();
    bool popFont();
    // 0 is both the starting value and FONT_POLYGON, so a result of 0 does not show that a font
    // has been loaded.
    int getFontType() const { return m_fontType; }

    bool is3D() const;
    void extendBounds(float x, float y, float z);
    void extendBounds(double x, double y, double z);
    OpenGLVector getBoundsCentre() const;
    float getBoundsSize() const;
    void applyBoundsToCanvas();
    void drawSphere(double radius, double x, double y, double z, bool solid);
    void drawCylinder(double radius, double height, double x, double y, double z, bool solid, double angleY,
                      double angleZ);
    void drawTeapot(double size, double x, double y, double z, bool solid);
    void drawPolygon3D(const OpenGLVectorArray& points, const ColourArray& colours, int flags);
    void drawBox(const OpenGLVector& centre, double sizeX, double sizeY, double sizeZ, const ColourArray& colours);
    void drawBoxBetween(const OpenGLVector& a, const OpenGLVector& b, const ColourArray& colours);
    void drawLine3D(const OpenGLVector& a, const OpenGLVector& b);
    // OpenGL fills a polygon reliably by itself just when it is convex; tessellation splits a
    // concave outline into pieces that it can fill.
    void drawTessellatedPolygon(const OpenGLVectorArray& points, const ColourArray& colours);

    static constexpr double NO_WRAP = 90000.0;

private:
    // One entry of m_fontStack: the font together with the settings that shape its text. Pen and
    // brush are not in it, so a saved state holds no colours. A new text setting has to be added
    // here too if it is to travel with the font.
    struct FontState
    {
        FTGL::FTGLfont* font;
        int alignment;
        double lineLength;
        double lineSpacing;
        int type;
    };

    // The text layout in the drawer's font, alignment, line length and spacing.
    // Null when FTGL is missing; the caller destroys it.
    FTGL::FTGLlayout* makeLayout() const;
    // The points between glBegin and glEnd, each with its colour where one is given.
    void emitVertices(unsigned int mode, const RealPointArray& points, const ColourArray& colours);
    void sendVertices(unsigned int mode, const RealPointArray& points, const ColourArray& colours);
    void fillAndOutline(const RealPointArray& points, const ColourArray& colours);
    void currentColour(const OpenGLVector& c) const;

    GLCanvasBase* m_canvas;
    // Alpha sits in w. Assigning one OpenGLVector to another leaves w as it was, so a new alpha
    // has to come through the wxColour assignment or be written to w directly.
    OpenGLVector m_penColour{0, 0, 0, 1};
    float m_lineWidth = 1.0f;
    int m_penStyle = 100;
    OpenGLVector m_brushColour{0, 0, 0, 1};
    int m_brushStyle = 106;
    FTGL::FTGLfont* m_font = nullptr;
    int m_fontType = 0;
    std::stack<FontState> m_fontStack;
    // Both corners start at the origin, so until they change the box is a single point there with
    // no extent.
    double m_boundsMin[3] = {0, 0, 0};
    double m_boundsMax[3] = {0, 0, 0};
    int m_textAlignment = TEXT_LEFT;
    double m_lineLength = NO_WRAP;
    double m_lineSpacing = 1.0;
    // 32 x 32 bits at eight to a byte, the size of a hatch pattern. It starts as all zero bits,
    // which in an OpenGL polygon stipple draw nothing.
    unsigned char m_stipple[128] = {};
};
