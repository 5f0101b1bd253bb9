/*
 * Draws 2D and 3D shapes, images and text with immediate-mode OpenGL calls, so a context must be
 * current while a drawer is used. Pen and brush live partly in GL and partly in members: a filled
 * shape sends the brush colour, fills, then sends the pen colour for its outline. On a 3D canvas
 * several shapes also widen a bounding box, which the destructor hands to the canvas. GLU,
 * freeglut and FTGL are reached through library objects that may be null, and what needs a library
 * that did not open is left undrawn.
 */
#include "toolkit/opengl/OpenGLDrawer.h"

#include "foundation/common/Logger.h"
#include "toolkit/opengl/GLCanvas2D.h"
#include "toolkit/opengl/GLCanvas3D.h"
#include "toolkit/opengl/GluLibrary.h"
#include "foundation/platform/LibrarySymbol.h"

#include <FTGL/ftgl.h>
#include <GL/freeglut.h>
#include <GL/gl.h>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <memory>

namespace
{
// Radians between neighbouring points of a circle or arc. A full circle takes 419 points, and at
// radius 100 they lie about 1.5 units apart.
constexpr double ARC_STEP = 0.015;

using Stipple = std::array<unsigned char, 128>;

// Builds the 32 by 32 bit mask that glPolygonStipple takes: four bytes a row, the leftmost pixel
// in the highest bit. Where the rule holds for r = 1, c = 10, it sets 0x20 in byte 5, since 1 * 4
// + 10 / 8 = 5 and 0x80 >> 2 = 0x20.
template <typename Rule>
Stipple makeStipple(Rule rule)
{
    Stipple s{};
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c)
            if (rule(r, c))
                s[size_t(r * 4 + c / 8)] |= static_cast<unsigned char>(0x80 >> (c % 8));
    return s;
}

// The masks are built at the first call and kept for the run, so the returned reference stays
// valid. Their periods, 16 for the diagonals and 8 for the straight lines, divide 32, so the lines
// run on unbroken where the mask repeats. A style with no mask here gets the all-zero one, which
// lets no pixel through.
const Stipple& stippleFor(int style)
{
    static const Stipple none{};
    static const Stipple backward = makeStipple([](int r, int c) { return c % 16 == r % 16; });
    static const Stipple forward = makeStipple([](int r, int c) { return c % 16 == 15 - r % 16; });
    static const Stipple crossed =
        makeStipple([](int r, int c) { return c % 16 == r % 16 || c % 16 == 15 - r % 16; });
    static const Stipple cross = makeStipple([](int r, int c) { return r % 8 == 7 || c % 8 == 7; });
    static const Stipple horizontal = makeStipple([](int r, int) { return r % 8 == 7; });
    static const Stipple vertical = makeStipple([](int, int c) { return c % 8 == 7; });
    switch (style)
    {
    case wxBRUSHSTYLE_BDIAGONAL_HATCH: return backward;
    case wxBRUSHSTYLE_CROSSDIAG_HATCH: return crossed;
    case wxBRUSHSTYLE_FDIAGONAL_HATCH: return forward;
    case wxBRUSHSTYLE_CROSS_HATCH: return cross;
    case wxBRUSHSTYLE_HORIZONTAL_HATCH: return horizontal;
    case wxBRUSHSTYLE_VERTICAL_HATCH: return vertical;
    default: return none;
    }
}

// Null past the end of the array, so callers may pass fewer colours than points: a vertex without
// one sends no colour and GL keeps the last. The pointer is good only while the array is
// unchanged.
const wxColour* colourAt(const ColourArray& colours, size_t i)
{
    return i < colours.GetCount() ? &colours.Item(i) : nullptr;
}

void glColour(const wxColour& c)
{
    glColor4ub(c.Red(), c.Green(), c.Blue(), c.Alpha());
}

// freeglut, opened at the first teapot: linked into the program, it and the X video-mode
// library under it were loaded at every start for a shape few views draw.
struct GlutLibrary
{
    decltype(&glutInit) init = nullptr;
    decltype(&glutSolidTeapot) solidTeapot = nullptr;
    decltype(&glutWireTeapot) wireTeapot = nullptr;

    // Null when the library or one of its calls is missing. Initialised as it opens: freeglut
    // refuses its geometry calls before glutInit.
    static const GlutLibrary* get()
    {
        // The result is kept even when it is null, so a failed opening is tried and logged once.
        static const GlutLibrary* const library = [] {
            // RTLD_NOW makes unresolved symbols fail here and not at a later call; RTLD_LOCAL
            // keeps the library's symbols out of the lookup for libraries loaded afterwards.
            void* handle = dlopen("libglut.so.3.12", RTLD_NOW | RTLD_LOCAL);
            if (!handle)
                handle = dlopen("libglut.so.3", RTLD_NOW | RTLD_LOCAL);
            if (!handle)
            {
                Logger::logMessage(0, "OpenGLDrawer: no teapot is drawn, freeglut cannot be opened: %s", dlerror());
                return static_cast<const GlutLibrary*>(nullptr);
            }
            auto* opened = new GlutLibrary;
            opened->init = reinterpret_cast<decltype(&glutInit)>(dlsym(handle, "glutInit"));
            opened->solidTeapot = reinterpret_cast<decltype(&glutSolidTeapot)>(dlsym(handle, "glutSolidTeapot"));
            opened->wireTeapot = reinterpret_cast<decltype(&glutWireTeapot)>(dlsym(handle, "glutWireTeapot"));
            if (!opened->init || !opened->solidTeapot || !opened->wireTeapot)
            {
                Logger::logMessage(0, "OpenGLDrawer: no teapot is drawn, freeglut lacks its calls");
                delete opened;
                return static_cast<const GlutLibrary*>(nullptr);
            }
            // glutInit expects the arguments of main and may rewrite them, so it gets a writable
            // array that ends in null, as argv does.
            int argc = 1;
            char name[] = "tunebench";
            char* argv[] = {name, nullptr};
            opened->init(&argc, argv);
            return static_cast<const GlutLibrary*>(opened);
        }();
        return library;
    }
};

// FTGL, through its C interface, opened at the first font a view loads: linked into the
// program, it and GLU under it were loaded at every start for the few views that draw text
// in OpenGL.
struct FtglLibrary
{
    decltype(&FTGL::ftglCreateExtrudeFont) createExtrudeFont = nullptr;
    decltype(&FTGL::ftglCreateBufferFont) createBufferFont = nullptr;
    decltype(&FTGL::ftglCreatePixmapFont) createPixmapFont = nullptr;
    decltype(&FTGL::ftglCreateBitmapFont) createBitmapFont = nullptr;
    decltype(&FTGL::ftglCreatePolygonFont) createPolygonFont = nullptr;
    decltype(&FTGL::ftglDestroyFont) destroyFont = nullptr;
    decltype(&FTGL::ftglGetFontError) fontError = nullptr;
    decltype(&FTGL::ftglSetFontFaceSize) setFaceSize = nullptr;
    decltype(&FTGL::ftglGetFontFaceSize) faceSize = nullptr;
    decltype(&FTGL::ftglSetFontCharMap) setCharMap = nullptr;
    decltype(&FTGL::ftglCreateSimpleLayout) createSimpleLayout = nullptr;
    decltype(&FTGL::ftglDestroyLayout) destroyLayout = nullptr;
    decltype(&FTGL::ftglSetLayoutFont) setLayoutFont = nullptr;
    decltype(&FTGL::ftglSetLayoutAlignment) setLayoutAlignment = nullptr;
    decltype(&FTGL::ftglSetLayoutLineLength) setLayoutLineLength = nullptr;
    decltype(&FTGL::ftglSetLayoutLineSpacing) setLayoutLineSpacing = nullptr;
    decltype(&FTGL::ftglRenderLayout) renderLayout = nullptr;
    decltype(&FTGL::ftglGetLayoutBBox) layoutBBox = nullptr;

    // The chain stops at the first call that cannot be taken, which leaves the pointers after it
    // null. The object is usable only when this returns true; get deletes it otherwise.
    bool open()
    {
        void* handle = dlopen("libftgl.so.2", RTLD_NOW | RTLD_LOCAL);
        return handle && LibrarySymbol::take(handle, "ftglCreateExtrudeFont", createExtrudeFont) &&
               LibrarySymbol::take(handle, "ftglCreateBufferFont", createBufferFont) &&
               LibrarySymbol::take(handle, "ftglCreatePixmapFont", createPixmapFont) &&
               LibrarySymbol::take(handle, "ftglCreateBitmapFont", createBitmapFont) &&
               LibrarySymbol::take(handle, "ftglCreatePolygonFont", createPolygonFont) &&
               LibrarySymbol::take(handle, "ftglDestroyFont", destroyFont) &&
               LibrarySymbol::take(handle, "ftglGetFontError", fontError) &&
               LibrarySymbol::take(handle, "ftglSetFontFaceSize", setFaceSize) &&
               LibrarySymbol::take(handle, "ftglGetFontFaceSize", faceSize) &&
               LibrarySymbol::take(handle, "ftglSetFontCharMap", setCharMap) &&
               LibrarySymbol::take(handle, "ftglCreateSimpleLayout", createSimpleLayout) &&
               LibrarySymbol::take(handle, "ftglDestroyLayout", destroyLayout) &&
               LibrarySymbol::take(handle, "ftglSetLayoutFont", setLayoutFont) &&
               LibrarySymbol::take(handle, "ftglSetLayoutAlignment", setLayoutAlignment) &&
               LibrarySymbol::take(handle, "ftglSetLayoutLineLength", setLayoutLineLength) &&
               LibrarySymbol::take(handle, "ftglSetLayoutLineSpacing", setLayoutLineSpacing) &&
               LibrarySymbol::take(handle, "ftglRenderLayout", renderLayout) &&
               LibrarySymbol::take(handle, "ftglGetLayoutBBox", layoutBBox);
    }

    // Null when the library or one of its calls is missing. Opened once; kept for the run.
    static const FtglLibrary* get()
    {
        static const FtglLibrary* const library = [] {
            auto* opened = new FtglLibrary;
            if (opened->open())
                return static_cast<const FtglLibrary*>(opened);
            // dlerror gives null when it has no error to report, and a null must not reach %s.
            const char* why = dlerror();
            Logger::logMessage(0, "OpenGLDrawer: no text is drawn in OpenGL views, libftgl.so.2 cannot be opened: %s",
                               why ? why : "a call is missing");
            delete opened;
            return static_cast<const FtglLibrary*>(nullptr);
        }();
        return library;
    }

    // A font is made only through an opened library, so one that exists has it.
    static void destroy(FTGL::FTGLfont* font)
    {
        // A null font must not reach get, which could open the library only to destroy nothing.
        if (font)
            get()->destroyFont(font);
    }
};
} // namespace

// The canvas is not owned and is still used in the destructor, so it must outlive the drawer. With
// wxNullColour nothing is cleared, and the drawing goes on top of what the buffer holds.
OpenGLDrawer::OpenGLDrawer(GLCanvasBase* canvas, const wxColour& clearColour) : m_canvas(canvas)
{
    if (clearColour != wxNullColour)
    {
        setClearColour(clearColour);
        clear();
    }
    resetState();
}

OpenGLDrawer::~OpenGLDrawer()
{
    // Each popFont destroys the current font and restores the one pushed before it. The call that
    // returns false has destroyed the last one, so the loop frees the whole stack.
    while (popFont())
    {
    }
    FtglLibrary::destroy(m_font);
    m_font = nullptr;
    // The box is complete only once the drawing has ended, so the canvas gets it here.
    if (is3D())
        applyBoundsToCanvas();
}

// Leaves shapes without a fill until a brush is set, since brush style 106 makes them skip it. The
// font and the pen and brush colours are not touched.
void OpenGLDrawer::resetState()
{
    m_lineWidth = 1.0f;
    m_penStyle = 100;
    m_brushStyle = 106;
    // The box starts as the single point (0, 0, 0) and from there only grows, so it contains the
    // origin whatever is drawn.
    std::fill(std::begin(m_boundsMin), std::end(m_boundsMin), 0.0);
    std::fill(std::begin(m_boundsMax), std::end(m_boundsMax), 0.0);
    enableSmoothing(true, 2);
    // Under flat shading GL gives a whole line segment or polygon the colour of one vertex.
    // Blended colours on a 2D canvas therefore need setSmoothShading(true) first; drawGradientDisc
    // switches by itself.
    if (dynamic_cast<GLCanvas2D*>(m_canvas))
        glShadeModel(GL_FLAT);
    else
    {
        glShadeModel(GL_SMOOTH);
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    }
    glDisable(GL_POLYGON_STIPPLE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_textAlignment = TEXT_LEFT;
    m_lineSpacing = 1.0;
    m_lineLength = NO_WRAP;
}

void OpenGLDrawer::setClearColour(const wxColour& colour)
{
    glClearColor(colour.Red() / 255.0f, colour.Green() / 255.0f, colour.Blue() / 255.0f, colour.Alpha() / 255.0f);
}

void OpenGLDrawer::clear()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void OpenGLDrawer::setSmoothShading(bool smooth)
{
    glShadeModel(smooth ? GL_SMOOTH : GL_FLAT);
}

// Quality 0 leaves the choice to GL, 1 asks for the fastest method and other values for the
// nicest; without setHints it is ignored. GL expresses smoothing through alpha, so it shows only
// while blending is on.
void OpenGLDrawer::enableSmoothing(bool setHints, int quality)
{
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_POLYGON_SMOOTH);
    if (!setHints)
        return;
    const GLenum hint = quality == 0 ? GL_DONT_CARE : (quality == 1 ? GL_FASTEST : GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, hint);
    glHint(GL_LINE_SMOOTH_HINT, hint);
    glHint(GL_POLYGON_SMOOTH_HINT, hint);
}

void OpenGLDrawer::setClipRect(const wxRect& r)
{
    // Each plane keeps the points where a * x + b * y + c * z + d >= 0. For x = 10 and width = 20
    // the first two give x - 10 >= 0 and 30 - x >= 0, that is 10 to 30.
    const GLdouble planes[4][4] = {{1, 0, 0, double(-r.x)},
                                   {-1, 0, 0, double(r.x + r.width)},
                                   {0, 1, 0, double(-r.y)},
                                   {0, -1, 0, double(r.y + r.height)}};
    for (int i = 0; i < 4; ++i)
    {
        // GL transforms a plane by the modelview matrix in force at this call, so the rectangle
        // stays put when the matrix changes later.
        glClipPlane(GLenum(GL_CLIP_PLANE0 + i), planes[i]);
        glEnable(GLenum(GL_CLIP_PLANE0 + i));
    }
}

void OpenGLDrawer::resetClipRect()
{
    for (int i = 0; i < 4; ++i)
        glDisable(GLenum(GL_CLIP_PLANE0 + i));
}

wxSize OpenGLDrawer::getCanvasSize() const
{
    return m_canvas ? m_canvas->GetClientSize() : wxDefaultSize;
}

void OpenGLDrawer::rotate(double angle, double x, double y, double z)
{
    glRotated(angle, x, y, z);
}

// Changes only GL's colour and leaves m_penColour alone, so that a fill can borrow the colour and
// the pen's can be put back; setColour changes both.
void OpenGLDrawer::currentColour(const OpenGLVector& c) const
{
    glColor4f(c.x, c.y, c.z, c.w);
}

void OpenGLDrawer::setColour(const wxColour& colour)
{
    m_penColour = colourToVector(colour);
    currentColour(m_penColour);
}

void OpenGLDrawer::setLineWidth(float width)
{
    m_lineWidth = width;
    glLineWidth(width);
}

// Factor and pattern count only for wxPENSTYLE_USER_DASH. GL reads a pattern from its lowest bit,
// so 0xFF00 starts with eight pixels off and then has eight on. A pattern of 0 draws nothing, and
// an unknown style is drawn solid.
void OpenGLDrawer::setLineStyle(int style, unsigned short pattern, int factor)
{
    m_penStyle = style;
    if (style == wxPENSTYLE_SOLID)
    {
        glDisable(GL_LINE_STIPPLE);
        return;
    }
    glEnable(GL_LINE_STIPPLE);
    switch (style)
    {
    case wxPENSTYLE_DOT: glLineStipple(1, 0xAAAA); break;
    case wxPENSTYLE_LONG_DASH: glLineStipple(1, 0xFF00); break;
    case wxPENSTYLE_SHORT_DASH: glLineStipple(1, 0xF0F0); break;
    case wxPENSTYLE_DOT_DASH: glLineStipple(1, 0xF2F2); break;
    case wxPENSTYLE_USER_DASH: glLineStipple(factor, pattern); break;
    case wxPENSTYLE_TRANSPARENT: glLineStipple(1, 0); break;
    default: glDisable(GL_LINE_STIPPLE); break;
    }
}

void OpenGLDrawer::setPen(const wxPen& pen)
{
    setColour(pen.GetColour());
    setLineWidth(float(pen.GetWidth()));
    const int style = int(pen.GetStyle());
    if (style == wxPENSTYLE_USER_DASH)
    {
        // Build the 16-bit pattern from the pen's dash lengths (on, off, on, ...), repeated.
        wxDash* dashes = nullptr;
        const int count = pen.GetDashes(&dashes);
        unsigned short pattern = 0;
        int bit = 0;
        // Each dash takes at least one bit, so zero lengths still bring the loop to its end.
        // Dashes of 3 and 2 run three bits on, two off, over and over until all 16 are assigned:
        // 0x9CE7.
        for (int pass = 0; count > 0 && bit < 16 && pass < 16; ++pass)
            for (int i = 0; i < count && bit < 16; ++i)
                for (int k = 0; k < std::max(1, int(dashes[i])) && bit < 16; ++k, ++bit)
                    if (i % 2 == 0)
                        pattern = static_cast<unsigned short>(pattern | (1u << bit));
        setLineStyle(wxPENSTYLE_USER_DASH, count > 0 ? pattern : 0xFFFF, 1);
        return;
    }
    setLineStyle(style, 0xFFFF, 1);
}

// Only remembered here: the fill of a shape sends it to GL, and the outline then goes back to the
// pen colour.
void OpenGLDrawer::setBrushColour(const wxColour& colour)
{
    m_brushColour = colourToVector(colour);
}

// Style 100 turns the mask off, 110 takes 128 bytes from the caller, and 106 and 111 to 116 take a
// built-in mask; other values turn it off too. With 110 and a null pattern GL keeps the mask it
// has. The bytes are copied, so the caller's array need not outlive the call.
void OpenGLDrawer::setBrushStyle(int style, const unsigned char* pattern)
{
    m_brushStyle = style;
    if (style == 100)
    {
        glDisable(GL_POLYGON_STIPPLE);
        return;
    }
    glEnable(GL_POLYGON_STIPPLE);
    if (style == 110)
    {
        if (pattern)
        {
            std::copy(pattern, pattern + 128, m_stipple);
            glPolygonStipple(m_stipple);
        }
        return;
    }
    if (style == 106 || (style >= 111 && style <= 116))
    {
        const Stipple& s = stippleFor(style);
        std::copy(s.begin(), s.end(), m_stipple);
        glPolygonStipple(m_stipple);
        return;
    }
    glDisable(GL_POLYGON_STIPPLE);
}

void OpenGLDrawer::setBrush(const wxBrush& brush)
{
    // Only front faces take this mode; GL keeps the mode of back faces as it was.
    glPolygonMode(GL_FRONT, brush == *wxTRANSPARENT_BRUSH ? GL_LINE : GL_FILL);
    setBrushColour(brush.GetColour());
    setBrushStyle(int(brush.GetStyle()), nullptr);
}

// The 128 bytes belong to the tables in stippleFor: they last for the run and must not be freed.
// Styles outside this range give null, whereas stippleFor would give the empty mask.
const unsigned char* OpenGLDrawer::hatchPattern(int style)
{
    if (style == 106 || (style >= 111 && style <= 116))
        return stippleFor(style).data();
    return nullptr;
}

// A colour that is not valid becomes opaque black.
OpenGLVector OpenGLDrawer::colourToVector(const wxColour& colour)
{
    if (!colour.IsOk())
        return OpenGLVector(0, 0, 0, 1);
    return OpenGLVector(colour.Red() / 255.0f, colour.Green() / 255.0f, colour.Blue() / 255.0f,
                        colour.Alpha() / 255.0f);
}

wxColour OpenGLDrawer::vectorToColour(const OpenGLVector& v)
{
    // Cuts off the fraction and keeps the low eight bits: 0.5 becomes 127. Components must lie in
    // [0, 1], as 2.0 would give 510 and wrap to 254.
    auto channel = [](float f) { return static_cast<unsigned char>(static_cast<long>(f * 255.0f) & 0xFF); };
    return wxColour(channel(v.x), channel(v.y), channel(v.z), channel(v.w));
}

void OpenGLDrawer::drawPoint(double x, double y)
{
    glBegin(GL_POINTS);
    glVertex2d(x, y);
    glEnd();
}

void OpenGLDrawer::drawPoint(double x, double y, double z)
{
    glBegin(GL_POINTS);
    if (z == 0.0)
        glVertex2d(x, y);
    else
        glVertex3d(x, y, z);
    glEnd();
}

void OpenGLDrawer::drawLine(float x1, float y1, float x2, float y2, const ColourArray& colours)
{
    drawLine(double(x1), double(y1), double(x2), double(y2), colours);
}

// Colours count only when there are exactly two, one for each end; otherwise the line takes GL's
// current colour. The pen colour is put back after them, or later shapes would go on in the
// second.
void OpenGLDrawer::drawLine(double x1, double y1, double x2, double y2, const ColourArray& colours)
{
    const bool two = colours.GetCount() == 2;
    glBegin(GL_LINE_STRIP);
    if (two)
        glColour(colours.Item(0));
    glVertex2d(x1, y1);
    if (two)
        glColour(colours.Item(1));
    glVertex2d(x2, y2);
    glEnd();
    if (two)
        currentColour(m_penColour);
}

void OpenGLDrawer::drawLines(const RealPointArray& points, bool closed, const ColourArray& colours)
{
    if (points.GetCount() < 2)
        return;
    // A closed line is handled as a polygon, so it is filled with the brush as well and needs at
    // least three points.
    if (closed)
    {
        drawPolygon(points, colours);
        return;
    }
    emitVertices(GL_LINE_STRIP, points, colours);
    if (!colours.IsEmpty())
        currentColour(m_penColour);
}

void OpenGLDrawer::emitVertices(unsigned int mode, const RealPointArray& points, const ColourArray& colours)
{
    glBegin(mode);
    for (size_t i = 0; i < points.GetCount(); ++i)
    {
        if (const wxColour* c = colourAt(colours, i))
            glColour(*c);
        glVertex2d(points.Item(i).x, points.Item(i).y);
    }
    glEnd();
}

void OpenGLDrawer::sendVertices(unsigned int mode, const RealPointArray& points, const ColourArray& colours)
{
    emitVertices(mode, points, colours);
    if (colours.GetCount() > 1)
        currentColour(m_penColour);
}

// The outline comes second so that the fill cannot cover it. Colours, when given, replace both the
// brush and the pen colour from the first vertex on, since both passes send the same array.
void OpenGLDrawer::fillAndOutline(const RealPointArray& points, const ColourArray& colours)
{
    if (m_brushStyle != 106)
    {
        currentColour(m_brushColour);
        sendVertices(GL_POLYGON, points, colours);
    }
    currentColour(m_penColour);
    sendVertices(GL_LINE_LOOP, points, colours);
}

// GL fills a GL_POLYGON reliably only when it is convex; a concave outline belongs in
// drawTessellatedPolygon.
void OpenGLDrawer::drawPolygon(const RealPointArray& points, const ColourArray& colours)
{
    if (points.GetCount() < 3)
        return;
    fillAndOutline(points, colours);
}

void OpenGLDrawer::drawRectangle(double x, double y, double w, double h, const ColourArray& colours)
{
    RealPointArray points;
    // The order of these corners is also the order in which colours are handed out.
    points.Add(wxRealPoint(x, y));
    points.Add(wxRealPoint(x + w, y));
    points.Add(wxRealPoint(x + w, y + h));
    points.Add(wxRealPoint(x, y + h));
    fillAndOutline(points, colours);
}

void OpenGLDrawer::drawRectangle(const wxRealRect& r, const ColourArray& colours)
{
    drawRectangle(r.x, r.y, r.width, r.height, colours);
}

void OpenGLDrawer::drawRotatedRectangle(double x, double y, double w, double h, double angle,
                                        const ColourArray& colours)
{
    // GL applies the last of these calls first: the centre moves to the origin, the rectangle
    // turns there, and the centre moves back. For x = 10, y = 20, w = 40, h = 20 the pivot is (30,
    // 30). The angle is in degrees, unlike those of the arcs.
    glPushMatrix();
    glTranslated(x + w / 2, y + h / 2, 0);
    glRotated(angle, 0, 0, 1);
    glTranslated(-(x + w / 2), -(y + h / 2), 0);
    drawRectangle(x, y, w, h, colours);
    glPopMatrix();
}

// Serves the circle, ellipse, arc and sector calls. Angles are in radians, and an end before the
// start gives no arc points. The outline is a closed loop, so an arc that is no pie is closed by
// its chord. The result counts the arc points of the outline, without the pie's centre.
int OpenGLDrawer::drawEllipticArc(bool pie, double cx, double cy, double rx, double ry, double start, double end)
{
    int count = 0;
    if (m_brushStyle != 106)
    {
        currentColour(m_brushColour);
        // A sector of more than half a turn is concave, which GL_POLYGON cannot fill; a fan from
        // the centre can.
        glBegin(pie ? GL_TRIANGLE_FAN : GL_POLYGON);
        if (pie)
            glVertex2d(cx, cy);
        // The last point is the last step not past the end, so the arc may fall short of it by
        // less than ARC_STEP.
        for (double a = start; a <= end; a += ARC_STEP)
            glVertex2d(cx + rx * std::cos(a), cy + ry * std::sin(a));
        glEnd();
    }
    currentColour(m_penColour);
    glBegin(GL_LINE_LOOP);
    for (double a = start; a <= end; a += ARC_STEP, ++count)
        glVertex2d(cx + rx * std::cos(a), cy + ry * std::sin(a));
    if (pie)
        glVertex2d(cx, cy);
    glEnd();
    return count;
}

void OpenGLDrawer::drawSector(double cx, double cy, double r, double start, double extent)
{
    drawEllipticArc(true, cx, cy, r, r, start, start + extent);
}

void OpenGLDrawer::drawSector(int cx, int cy, double r, double start, double extent)
{
    drawEllipticArc(true, cx, cy, r, r, start, start + extent);
}

void OpenGLDrawer::drawEllipticSector(double cx, double cy, double rx, double ry, double start, double extent)
{
    drawEllipticArc(true, cx, cy, rx, ry, start, start + extent);
}

void OpenGLDrawer::drawEllipse(double cx, double cy, double rx, double ry)
{
    drawEllipticArc(false, cx, cy, rx, ry, 0, 2 * M_PI);
}

void OpenGLDrawer::drawCircle(double cx, double cy, double r)
{
    drawEllipticArc(false, cx, cy, r, r, 0, 2 * M_PI);
}

void OpenGLDrawer::drawArc(double cx, double cy, double r, double start, double extent)
{
    drawEllipticArc(false, cx, cy, r, r, start, start + extent);
}

// Walks the outline once into path, edge ends and corner arcs in turn, then sends that path for
// the fill and again for the outline. Four colours, for the corners in drawRectangle's order,
// blend along it; any other number is ignored. The radius should be at most half the shorter side,
// or the edges run backwards. Returns the number of points in the path.
int OpenGLDrawer::drawRadiusRectangle(double x, double y, double w, double h, double r, const ColourArray& colours)
{
    struct Vertex
    {
        double x, y;
        OpenGLVector colour;
    };
    const bool coloured = colours.GetCount() == 4;
    OpenGLVector c[4];
    if (coloured)
        for (int i = 0; i < 4; ++i)
            c[i] = colourToVector(colours.Item(size_t(i)));
    auto lerp = [](const OpenGLVector& a, const OpenGLVector& b, double t) {
        return OpenGLVector::interpolate(a, b, float(t));
    };
    std::vector<Vertex> path;
    auto corner = [&](double ccx, double ccy, float from, float to, const OpenGLVector& before,
                      const OpenGLVector& after, bool cosineWeight) {
        // Steps of 0.1 cover the quarter turn, about 1.571, in sixteen points and stop about 0.07
        // short of its end; the edge point added next closes the gap.
        for (float a = from; a <= to; a += 0.1f)
        {
            // The weight has to run from 0 to 1 along the corner. |sin| does so from 0 to pi / 2
            // and from pi to 3 pi / 2 but falls in the other two quarters, which therefore pass
            // true to get 1 - |sin|.
            const double s = std::fabs(std::sin(double(a)));
            path.push_back({ccx + r * std::cos(a), ccy + r * std::sin(a),
                            lerp(before, after, cosineWeight ? 1.0 - s : s)});
        }
    };
    const float pi = float(M_PI);
    // Colours at the eight points where edges meet corner arcs, blended by their place along the
    // full side: with w = 100 and r = 10, e0 lies a tenth and e1 nine tenths of the way from c[0]
    // to c[1].
    const OpenGLVector e0 = lerp(c[0], c[1], r / w), e1 = lerp(c[0], c[1], (w - r) / w);
    const OpenGLVector e2 = lerp(c[1], c[2], r / h), e3 = lerp(c[1], c[2], (h - r) / h);
    const OpenGLVector e4 = lerp(c[3], c[2], (w - r) / w), e5 = lerp(c[3], c[2], r / w);
    const OpenGLVector e6 = lerp(c[0], c[3], (h - r) / h), e7 = lerp(c[0], c[3], r / h);
    path.push_back({x + r, y, e0});
    path.push_back({x + w - r, y, e1});
    corner(x + w - r, y + r, 3 * pi / 2, 2 * pi, e1, e2, true);
    path.push_back({x + w, y + r, e2});
    path.push_back({x + w, y + h - r, e3});
    corner(x + w - r, y + h - r, 0, pi / 2, e3, e4, false);
    path.push_back({x + w - r, y + h, e4});
    path.push_back({x + r, y + h, e5});
    corner(x + r, y + h - r, pi / 2, pi, e5, e6, true);
    path.push_back({x, y + h - r, e6});
    path.push_back({x, y + r, e7});
    corner(x + r, y + r, pi, 3 * pi / 2, e7, e0, false);

    auto send = [&](GLenum mode) {
        glBegin(mode);
        for (const Vertex& v : path)
        {
            if (coloured)
                currentColour(v.colour);
            glVertex2d(v.x, v.y);
        }
        glEnd();
        if (coloured)
            currentColour(m_penColour);
    };
    if (m_brushStyle != 106)
    {
        currentColour(m_brushColour);
        send(GL_POLYGON);
    }
    currentColour(m_penColour);
    send(GL_LINE_LOOP);
    return int(path.size());
}

int OpenGLDrawer::drawRadiusRectangle(const wxRealRect& r, double radius, const ColourArray& colours)
{
    return drawRadiusRectangle(r.x, r.y, r.width, r.height, radius, colours);
}

// Fills with the blend alone: the brush is not consulted and no outline is drawn. The angle, in
// degrees, turns the direction of the blend, which runs along y at 0.
void OpenGLDrawer::drawGradientDisc(const wxColour& c1, const wxColour& c2, double angle, double cx, double cy,
                                    double r)
{
    // Flat shading would paint the disc in one colour, so smooth shading is forced and the earlier
    // model put back at the end.
    GLint shade = GL_SMOOTH;
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    glShadeModel(GL_SMOOTH);
    glPushMatrix();
    glTranslated(cx, cy, 0);
    glRotated(angle, 0, 0, 1);
    glTranslated(-cx, -cy, 0);
    const OpenGLVector a = colourToVector(c1), b = colourToVector(c2);
    glBegin(GL_POLYGON);
    for (double t = 0; t <= 2 * M_PI; t += ARC_STEP)
    {
        // On a y-down canvas sin t = -1 is the top, where c1 belongs.
        currentColour(OpenGLVector::interpolate(a, b, float((std::sin(t) + 1) / 2)));
        glVertex2d(cx + r * std::cos(t), cy + r * std::sin(t));
    }
    glEnd();
    glPopMatrix();
    glShadeModel(GLenum(shade));
}

void OpenGLDrawer::drawImage(const wxImage& image, double x, double y)
{
    if (!image.IsOk())
        return;
    // glDrawPixels lays rows upwards from the raster position while wxImage stores the top row
    // first, so the image is turned upside down beforehand.
    wxImage mirror = image.Mirror(false);
    // InitAlpha turns a mask into transparent pixels; it must not be called on an image that
    // already has alpha.
    if (!mirror.HasAlpha())
        mirror.InitAlpha();
    const int w = mirror.GetWidth(), h = mirror.GetHeight();
    std::vector<unsigned char> buffer(size_t(w) * size_t(h) * 4);
    const unsigned char* rgb = mirror.GetData();
    const unsigned char* alpha = mirror.GetAlpha();
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i)
    {
        buffer[i * 4] = rgb[i * 3];
        buffer[i * 4 + 1] = rgb[i * 3 + 1];
        buffer[i * 4 + 2] = rgb[i * 3 + 2];
        buffer[i * 4 + 3] = alpha ? alpha[i] : 255;
    }
    // The raster position is the lower left corner of the image, which is y + h where y runs down,
    // so (x, y) becomes the upper left. GL drops the whole image when this point lies outside the
    // view.
    glRasterPos2d(x, y + h);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(w, h, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
}

void OpenGLDrawer::drawImage(const wxImage& image, const wxPoint& pos)
{
    // wxDefaultPosition is (-1, -1) and is taken as the origin, so that one point cannot serve as
    // a place.
    if (pos == wxDefaultPosition)
        drawImage(image, 0.0, 0.0);
    else
        drawImage(image, double(pos.x), double(pos.y));
}

void OpenGLDrawer::drawBitmap(const wxBitmap& bitmap, double x, double y)
{
    if (bitmap.IsOk())
        drawImage(bitmap.ConvertToImage(), x, y);
}

void OpenGLDrawer::drawBitmap(const wxBitmap& bitmap, const wxPoint& pos)
{
    if (bitmap.IsOk())
        drawImage(bitmap.ConvertToImage(), pos);
}

// On true the caller owns the buffer and frees it with delete[]; on false it is null. Pixels come
// as four bytes, RGBA, with the bottom row first. w and h are copies, so a caller that leaves them
// at 0 does not learn the size used.
bool OpenGLDrawer::readPixels(unsigned char*& buffer, int x, int y, int w, int h)
{
    buffer = nullptr;
    if (w <= 0 || h <= 0)
    {
        // Without a canvas there is no size to fall back on.
        if (!m_canvas)
            return false;
        const wxSize size = m_canvas->GetClientSize();
        w = size.x;
        h = size.y;
        if (w <= 0 || h <= 0)
            return false;
    }
    buffer = new unsigned char[size_t(w) * size_t(h) * 4];
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, buffer);
    return true;
}

wxImage OpenGLDrawer::grabImage(int x, int y, int w, int h)
{
    // The size is settled here and not left to readPixels, because the image below must have
    // exactly the size of the buffer.
    if (w < 1 || h < 1)
    {
        if (!m_canvas)
            return wxImage();
        const wxSize size = m_canvas->GetClientSize();
        w = size.x;
        h = size.y;
    }
    unsigned char* buffer = nullptr;
    if (!readPixels(buffer, x, y, w, h))
        return wxImage();
    std::unique_ptr<unsigned char[]> owned(buffer);
    wxImage image(w, h, false);
    unsigned char* rgb = image.GetData();
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i)
    {
        rgb[i * 3] = buffer[i * 4];
        rgb[i * 3 + 1] = buffer[i * 4 + 1];
        rgb[i * 3 + 2] = buffer[i * 4 + 2];
    }
    return image.Mirror(false);
}

wxBitmap OpenGLDrawer::grabBitmap(int x, int y, int w, int h)
{
    const wxImage image = grabImage(x, y, w, h);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

void OpenGLDrawer::loadTTFFont(const wxString& path, unsigned int size, FONT_TYPE type)
{
    // The old font goes first, so a failed load leaves the drawer without one, and drawText then
    // does nothing.
    FtglLibrary::destroy(m_font);
    m_font = nullptr;
    const wxCharBuffer name = path.mb_str(wxConvLibc);
    const char* file = name.data() ? name.data() : "";
    const FtglLibrary* ftgl = FtglLibrary::get();
    FTGL::FTGLfont* font = nullptr;
    // Without the library font stays null, and the test after this block stops at that before it
    // touches ftgl.
    if (ftgl)
    {
        switch (type)
        {
        case FONT_EXTRUDE: font = ftgl->createExtrudeFont(file); break;
        case FONT_BUFFER: font = ftgl->createBufferFont(file); break;
        case FONT_PIXMAP: font = ftgl->createPixmapFont(file); break;
        case FONT_BITMAP: font = ftgl->createBitmapFont(file); break;
        default: font = ftgl->createPolygonFont(file); break;
        }
    }
    // The C interface gives no font for a file it cannot read.
    if (!font || ftgl->fontError(font))
    {
        Logger::logMessage(0, wxString::Format("void OpenGLDrawer::loadTTFFont() in line:%d ", __LINE__) +
                                  "Could not load font: " + path);
        FtglLibrary::destroy(font);
        return;
    }
    m_font = font;
    // A type outside this range got a polygon font from the switch, so it is recorded as one;
    // drawText picks its way of positioning by this value.
    m_fontType = (type >= FONT_POLYGON && type <= FONT_BITMAP) ? type : FONT_POLYGON;
    // Scaled by 100 / 72 in whole numbers: size 12 gives 1200 / 72 = 16.
    ftgl->setFaceSize(m_font, size * 100 / 72, 72);
    ftgl->setCharMap(m_font, ft_encoding_unicode);
}

// The same scale as in loadTTFFont, but the fraction of the size counts: 12.5 gives 17.36, cut to
// 17.
void OpenGLDrawer::setFontSize(double size)
{
    if (m_font)
        FtglLibrary::get()->setFaceSize(m_font, static_cast<unsigned int>(size * 100 / 72), 72);
}

// The face size after that scaling, so a font loaded at 12 answers 16; -1 without a font.
double OpenGLDrawer::getFontLineHeight() const
{
    return m_font ? double(FtglLibrary::get()->faceSize(m_font)) : -1.0;
}

namespace
{
FTGL::TextAlignment toAlignment(int a)
{
    switch (a)
    {
    case OpenGLDrawer::TEXT_CENTER: return FTGL::ALIGN_CENTER;
    case OpenGLDrawer::TEXT_RIGHT: return FTGL::ALIGN_RIGHT;
    case OpenGLDrawer::TEXT_JUSTIFY: return FTGL::ALIGN_JUSTIFY;
    default: return FTGL::ALIGN_LEFT;
    }
}
} // namespace

// x and y count from the canvas origin whatever modelview matrix is in force, because the identity
// replaces it for the call. GL_MODELVIEW stays the matrix mode afterwards.
void OpenGLDrawer::drawText(const wxString& text, double x, double y, double angle)
{
    if (!m_font)
        return;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // These two kinds are copied as pixels to the raster position, which GL cannot turn, so the
    // angle has no effect and the position is cut to whole units.
    if (m_fontType == FONT_PIXMAP || m_fontType == FONT_BITMAP)
        glRasterPos2i(int(x), int(y));
    else
    {
        glTranslated(x, y, 0);
        glRotated(angle, 0, 0, 1);
        // Half turns about z and then y, i.e. y and z mirrored; as an exact scale, since the
        // rounding of a rotation would push glyphs off the 2D canvas's near plane at z = 0.
        glScaled(1, -1, -1);
    }
    // FTGL reads the bytes of the C interface as UTF-8.
    const FtglLibrary* ftgl = FtglLibrary::get();
    FTGL::FTGLlayout* layout = makeLayout();
    ftgl->renderLayout(layout, text.utf8_str().data(), FTGL::RENDER_ALL);
    ftgl->destroyLayout(layout);
    glPopMatrix();
}

// Carries the drawer's current alignment, wrap length and spacing, so that drawing and measuring
// agree. The caller destroys the layout, while the font stays with the drawer. m_font must not be
// null, which both callers check first.
FTGL::FTGLlayout* OpenGLDrawer::makeLayout() const
{
    const FtglLibrary* ftgl = FtglLibrary::get();
    FTGL::FTGLlayout* layout = ftgl->createSimpleLayout();
    ftgl->setLayoutAlignment(layout, toAlignment(m_textAlignment));
    ftgl->setLayoutFont(layout, m_font);
    ftgl->setLayoutLineLength(layout, float(m_lineLength));
    ftgl->setLayoutLineSpacing(layout, float(m_lineSpacing));
    return layout;
}

void OpenGLDrawer::drawText(double x, double y, const wxString& text, double angle)
{
    drawText(text, x, y, angle);
}

// Width and height of the box round the text, wrapped as drawText would wrap it but not turned;
// (-1, -1) without a font.
wxRealSize OpenGLDrawer::getTextExtent(const wxString& text) const
{
    if (!m_font)
        return wxRealSize(-1, -1);
    const FtglLibrary* ftgl = FtglLibrary::get();
    FTGL::FTGLlayout* layout = makeLayout();
    // Lower x, y, z, then upper x, y, z.
    float bounds[6] = {};
    ftgl->layoutBBox(layout, text.utf8_str().data(), bounds);
    ftgl->destroyLayout(layout);
    return wxRealSize(bounds[3] - bounds[0], bounds[4] - bounds[1]);
}

// A wrap length below 1 becomes 120, and one above NO_WRAP is cut to it, which getLineLength then
// reports as -1, the same as no wrapping.
void OpenGLDrawer::setLineLength(bool wrap, double length)
{
    if (!wrap)
        m_lineLength = NO_WRAP;
    else if (length < 1)
        m_lineLength = 120;
    else
        m_lineLength = std::min(length, NO_WRAP);
}

double OpenGLDrawer::getLineLength() const
{
    return m_lineLength >= NO_WRAP ? -1.0 : m_lineLength;
}

void OpenGLDrawer::setLineSpacing(double spacing)
{
    m_lineSpacing = spacing < 0 ? 1.0 : spacing;
}

// Hands the font to the stack: m_font becomes null so that the next loadTTFFont cannot destroy the
// saved one. The layout settings are saved but stay in force. Without a font nothing is pushed, so
// a popFont meant to match such a call would take an earlier entry.
void OpenGLDrawer::pushFont()
{
    if (!m_font)
        return;
    m_fontStack.push({m_font, m_textAlignment, m_lineLength, m_lineSpacing, m_fontType});
    m_font = nullptr;
}

// The current font is destroyed even when the stack is empty; the destructor's loop counts on
// that.
bool OpenGLDrawer::popFont()
{
    FtglLibrary::destroy(m_font);
    m_font = nullptr;
    if (m_fontStack.empty())
        return false;
    // s refers into the stack, so its fields must be read before pop removes the entry.
    const FontState& s = m_fontStack.top();
    m_font = s.font;
    m_textAlignment = s.alignment;
    m_lineLength = s.lineLength;
    m_lineSpacing = s.lineSpacing;
    m_fontType = s.type;
    m_fontStack.pop();
    return true;
}

// Decided by the canvas's real type, so a null canvas counts as not 3D.
bool OpenGLDrawer::is3D() const
{
    return dynamic_cast<GLCanvas3D*>(m_canvas) != nullptr;
}

void OpenGLDrawer::extendBounds(float x, float y, float z)
{
    extendBounds(double(x), double(y), double(z));
}

void OpenGLDrawer::extendBounds(double x, double y, double z)
{
    if (!is3D())
        return;
    const double p[3] = {x, y, z};
    for (int i = 0; i < 3; ++i)
    {
        m_boundsMin[i] = std::min(m_boundsMin[i], p[i]);
        m_boundsMax[i] = std::max(m_boundsMax[i], p[i]);
    }
}

OpenGLVector OpenGLDrawer::getBoundsCentre() const
{
    if (!is3D())
        return OpenGLVector(0, 0, 0, 1);
    return OpenGLVector(float((m_boundsMin[0] + m_boundsMax[0]) / 2), float((m_boundsMin[1] + m_boundsMax[1]) / 2),
                        float((m_boundsMin[2] + m_boundsMax[2]) / 2), 1);
}

// The diagonal of the box, but at least 1 so that an empty scene still has a size. A box from the
// origin to (3, 4, 0) gives 5; without a 3D canvas the answer is -1.
float OpenGLDrawer::getBoundsSize() const
{
    if (!is3D())
        return -1.0f;
    double sum = 0;
    for (int i = 0; i < 3; ++i)
        sum += (m_boundsMax[i] - m_boundsMin[i]) * (m_boundsMax[i] - m_boundsMin[i]);
    return float(std::max(1.0, std::sqrt(sum)));
}

void OpenGLDrawer::applyBoundsToCanvas()
{
    if (GLCanvas3D* canvas = dynamic_cast<GLCanvas3D*>(m_canvas))
        canvas->setSceneBounds(getBoundsCentre(), getBoundsSize());
}

// The bounds are not widened here; a caller who wants the sphere to count in them calls
// extendBounds.
void OpenGLDrawer::drawSphere(double radius, double x, double y, double z, bool solid)
{
    glPushMatrix();
    glTranslated(x, y, z);
    if (const GluLibrary* glu = GluLibrary::get())
    {
        GLUquadric* q = glu->newQuadric();
        glu->quadricDrawStyle(q, solid ? GLU_FILL : GLU_LINE);
        glu->sphere(q, radius, 16, 16);
        glu->deleteQuadric(q);
    }
    glPopMatrix();
}

// GLU builds the cylinder along z from its base at the given point, without end caps. The turn
// about y acts first, the turn about z second: angleY = 90 lays it along x, and angleZ = 90 then
// swings it to y.
void OpenGLDrawer::drawCylinder(double radius, double height, double x, double y, double z, bool solid,
                                double angleY, double angleZ)
{
    glPushMatrix();
    glTranslated(x, y, z);
    glRotated(angleZ, 0, 0, 1);
    glRotated(angleY, 0, 1, 0);
    if (const GluLibrary* glu = GluLibrary::get())
    {
        GLUquadric* q = glu->newQuadric();
        glu->quadricDrawStyle(q, solid ? GLU_FILL : GLU_LINE);
        glu->cylinder(q, radius, radius, height, 16, 16);
        glu->deleteQuadric(q);
    }
    glPopMatrix();
}

void OpenGLDrawer::drawTeapot(double size, double x, double y, double z, bool solid)
{
    if (!is3D())
        return;
    const GlutLibrary* glut = GlutLibrary::get();
    if (!glut)
        return;
    glPushMatrix();
    glTranslated(x, y, z);
    if (solid)
        glut->solidTeapot(size);
    else
        glut->wireTeapot(size);
    glPopMatrix();
}

// Flag 1 fills the polygon instead of outlining it, and flag 2 hides a filled one seen from its
// back.
void OpenGLDrawer::drawPolygon3D(const OpenGLVectorArray& points, const ColourArray& colours, int flags)
{
    if (!is3D())
        return;
    const bool cull = (flags & 2) != 0;
    GLboolean wasCulling = GL_FALSE;
    GLint cullMode = GL_BACK;
    if (cull)
    {
        // GL allows no such query between glBegin and glEnd, so the state is read first. It is put
        // back afterwards, or the culling would carry over to later shapes.
        wasCulling = glIsEnabled(GL_CULL_FACE);
        glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    glBegin((flags & 1) ? GL_POLYGON : GL_LINE_LOOP);
    for (size_t i = 0; i < points.GetCount(); ++i)
    {
        if (const wxColour* c = colourAt(colours, i))
            glColour(*c);
        const OpenGLVector& p = points.Item(i);
        glVertex3f(p.x, p.y, p.z);
        extendBounds(p.x, p.y, p.z);
    }
    glEnd();
    if (cull)
    {
        if (!wasCulling)
            glDisable(GL_CULL_FACE);
        glCullFace(GLenum(cullMode));
    }
}

void OpenGLDrawer::drawBox(const OpenGLVector& centre, double sizeX, double sizeY, double sizeZ,
                           const ColourArray& colours)
{
    if (!is3D())
        return;
    const double hx = sizeX / 2, hy = sizeY / 2, hz = sizeZ / 2;
    const double cx = centre.x, cy = centre.y, cz = centre.z;
    // With positive sizes, 0 to 3 go round the side with the larger z and 4 to 7 round the other.
    // The faces and a set of eight colours both refer to these numbers.
    const double corner[8][3] = {{cx - hx, cy + hy, cz + hz}, {cx + hx, cy + hy, cz + hz},
                                 {cx + hx, cy - hy, cz + hz}, {cx - hx, cy - hy, cz + hz},
                                 {cx + hx, cy + hy, cz - hz}, {cx - hx, cy + hy, cz - hz},
                                 {cx - hx, cy - hy, cz - hz}, {cx + hx, cy - hy, cz - hz}};
    for (const auto& p : corner)
        extendBounds(p[0], p[1], p[2]);
    // In order +z, +x, -z, -x, +y, -y. Seen from outside, all six run clockwise, so culling treats
    // them alike; reordering one alone would break that.
    static const int faces[6][4] = {{0, 1, 2, 3}, {1, 4, 7, 2}, {4, 5, 6, 7},
                                    {5, 0, 3, 6}, {5, 4, 1, 0}, {3, 2, 7, 6}};
    // Six colours paint the faces and eight the corners; with any other number the current colour
    // is used.
    const size_t n = colours.GetCount();
    glBegin(GL_QUADS);
    for (int f = 0; f < 6; ++f)
    {
        if (n == 6)
            glColour(colours.Item(size_t(f)));
        for (int k : faces[f])
        {
            if (n == 8)
                glColour(colours.Item(size_t(k)));
            glVertex3dv(corner[k]);
        }
    }
    glEnd();
}

// The points are opposite corners: (0, 0, 0) and (4, 2, 6) give the centre (2, 1, 3) and sides 4,
// 2 and 6. A negative side keeps the box in place but mirrors the corner numbers, so colours land
// elsewhere.
void OpenGLDrawer::drawBoxBetween(const OpenGLVector& a, const OpenGLVector& b, const ColourArray& colours)
{
    const OpenGLVector mid(a.x + (b.x - a.x) / 2, a.y + (b.y - a.y) / 2, a.z + (b.z - a.z) / 2, 1);
    drawBox(mid, b.x - a.x, b.y - a.y, b.z - a.z, colours);
}

void OpenGLDrawer::drawLine3D(const OpenGLVector& a, const OpenGLVector& b)
{
    if (!is3D())
        return;
    glBegin(GL_LINE_STRIP);
    glVertex3f(a.x, a.y, a.z);
    glVertex3f(b.x, b.y, b.z);
    glEnd();
    extendBounds(a.x, a.y, a.z);
    extendBounds(b.x, b.y, b.z);
}

namespace
{
// Location and colour travel together so that each point's colour reaches its own vertex.
struct TessVertex
{
    GLdouble xyz[3];
    GLfloat rgba[4];
    bool coloured;
};

// GLU chooses the mode, such as triangles, fans or strips, and may call this several times for one
// polygon.
void GLAPIENTRY tessBegin(GLenum mode)
{
    glBegin(mode);
}

// data is the pointer handed over with the vertex, a TessVertex that must still be alive. A vertex
// without a colour takes the last one sent.
void GLAPIENTRY tessVertex(void* data)
{
    const TessVertex* v = static_cast<const TessVertex*>(data);
    if (v->coloured)
        glColor4fv(v->rgba);
    glVertex3dv(v->xyz);
}

void GLAPIENTRY tessEnd()
{
    glEnd();
}
} // namespace

// Fills concave outlines by letting GLU cut them into triangles. The contour must not cross
// itself, as GLU would need a combine callback to make the crossing points. The bounds are not
// touched, and the canvas need not be 3D.
void OpenGLDrawer::drawTessellatedPolygon(const OpenGLVectorArray& points, const ColourArray& colours)
{
    const GluLibrary* glu = GluLibrary::get();
    GLUtesselator* tess = glu ? glu->newTess() : nullptr;
    if (!tess)
        return;
    using Callback = void(GLAPIENTRY*)();
    // The casts only satisfy the common callback type. GLU calls each function with the arguments
    // its kind implies, so the signatures must match those kinds.
    glu->tessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<Callback>(&tessBegin));
    glu->tessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<Callback>(&tessVertex));
    glu->tessCallback(tess, GLU_TESS_END, reinterpret_cast<Callback>(&tessEnd));
    // GLU holds the addresses until tessEndPolygon, and a deque does not move its elements when it
    // grows at the end, as a vector may.
    std::deque<TessVertex> storage;
    glu->tessBeginPolygon(tess, nullptr);
    glu->tessBeginContour(tess);
    for (size_t i = 0; i < points.GetCount(); ++i)
    {
        const OpenGLVector& p = points.Item(i);
        TessVertex v{{p.x, p.y, p.z}, {0, 0, 0, 1}, false};
        if (const wxColour* c = colourAt(colours, i))
        {
            const OpenGLVector cv = colourToVector(*c);
            v.rgba[0] = cv.x;
            v.rgba[1] = cv.y;
            v.rgba[2] = cv.z;
            v.rgba[3] = cv.w;
            v.coloured = true;
        }
        storage.push_back(v);
        glu->tessVertex(tess, storage.back().xyz, &storage.back());
    }
    glu->tessEndContour(tess);
    // The callbacks have run by the time this returns, so storage is no longer needed after it.
    glu->tessEndPolygon(tess);
    glu->deleteTess(tess);
}
