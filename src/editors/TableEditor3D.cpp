/*
 * Draws a table as a turnable 3D surface and edits its cells from the keyboard. Values and axes
 * set from outside go into matrices and surface vertices and mark the scene dirty; the next paint
 * renders the surface into a bitmap and draws markers, axes and texts over it. Key presses become
 * action names that move the cursor or change cells and view, and edits are announced to the
 * parent window by queued events. Cursor and anchor count rows from the bottom, while matrices,
 * vertices and events count them from the top, so indexes are mirrored where the two meet.
 */
#include "editors/TableEditor3D.h"


#include "bitmapcanvas/TextItem.h"
#include "common/GridPoint.h"
#include "common/Logger.h"
#include "common/Math.h"
#include "common/Point4D.h"
#include "common/TableEditorEvent.h"
#include "common/TableFunctions.h"
#include "common/DirHelper.h"
#include "common/EditManagerIF.h"
#include "config/ConfigFile.h"
#include "bitmapcanvas/bcLabel.h"
#include "drawing/wxAgg.h"
#include "widgets/GaugeDescManager.h"
#include "drawing/Marker3D.h"
#include "drawing/Surface3D.h"
#include "widgets/FocusParentSinkerBase.h"
#include "widgets/SelectableWidgetBase.h"
#include "platform/wxKeyBind.h"
#include "gauges/HotKeyHelpDrawing.h"
#include "widgets/wxHotKeyManager.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <climits>
#include <cmath>

wxIMPLEMENT_DYNAMIC_CLASS(TableEditor3D, wxControl);

// The whole id range from kMenuFirst to kMenuLast goes to one handler, which picks the command by
// its id; an id it has no case for merely repaints.
wxBEGIN_EVENT_TABLE(TableEditor3D, TableEditorControlBase)
    EVT_MENU_RANGE(TableEditor3D::kMenuFirst, TableEditor3D::kMenuLast, TableEditor3D::OnMenuCommand)
    EVT_SIZE(TableEditor3D::OnSize)
    EVT_PAINT(TableEditor3D::OnPaint)
    EVT_KEY_DOWN(TableEditor3D::OnKeyDown)
    EVT_RIGHT_DOWN(TableEditor3D::OnRightDown)
    EVT_SET_FOCUS(TableEditor3D::OnSetFocus)
    EVT_KILL_FOCUS(TableEditor3D::OnKillFocus)
wxEND_EVENT_TABLE()

namespace
{
// The program's own value, not the library's, so the angles come out as the users know them.
const double PI = 3.14159265;
// One degree in radians, the turn or tilt of one key press or menu command.
const double ROTATION_STEP = PI / 180.0;

// The group holds the settings shared by the views; a view saved by name has its own subgroup
// below it.
const char* const s_globalGroup = "/table_editor_3d";
const char* const s_table3D = "table3D";

// This array and the two after it are indexed by the alignment constants from TOP_LEFT to
// BOTTOM_RIGHT, so their entries must stay in the same order. A key is what the config file
// stores, a title is what the user reads, and the flags are what the layout code tests.
const char* const s_alignKeys[] = {"TOP_LEFT", "TOP_RIGHT", "BOTTOM_LEFT", "BOTTOM_RIGHT"};
const char* const s_alignTitles[] = {"Top-Left", "Top-Right", "Bottom-Left", "Bottom-Right"};
const int s_alignFlags[] = {0, wxALIGN_RIGHT, wxALIGN_BOTTOM, wxALIGN_RIGHT | wxALIGN_BOTTOM};

// Settings are written and read in the C locale whatever the user's; a text that is no
// finite number keeps the field.
void readNumber(ConfigFile& file, const char* key, double& field)
{
    wxString text;
    double value = 0.0;
    if (file.read(wxString(key), text) && text.ToCDouble(&value) && std::isfinite(value))
        field = value;
}

void writeNumber(ConfigFile& file, const char* key, double value)
{
    // Six decimals are kept, so a turn of one degree, 0.01745329, is stored as 0.017453.
    file.write(wxString(key), wxString::FromCDouble(value, 6));
}

// A missing, null, unconvertible or non-finite entry gives 0. This differs from readNumber, which
// leaves the field at its earlier value.
double variantDouble(const wxVariantHash& map, const char* key)
{
    const auto found = map.find(wxString(key));
    double value = 0.0;
    if (found == map.end() || found->second.IsNull() || !found->second.Convert(&value) || !std::isfinite(value))
        return 0.0;
    return value;
}

// A missing, null or unconvertible entry counts as false.
bool variantBool(const wxVariantHash& map, const char* key)
{
    const auto found = map.find(wxString(key));
    bool value = false;
    if (found == map.end() || found->second.IsNull() || !found->second.Convert(&value))
        return false;
    return value;
}

// The scaled coordinate of an axis value; 0 when the reference end is 0.
double scaled(double value, double reference)
{
    return reference == 0.0 ? 0.0 : value / reference;
}
}

// Each entry ties a key to an action symbol and a help title. OnKeyDown strips the prefix and
// compares the rest letter by letter, so a symbol renamed here, even one spelled like
// KEY_INTERPOLATE_HIGHLITED, must be renamed there too. Two keys may share a symbol, as Z and the
// numeric plus do for zooming in.
std::vector<wxHotKeyManager::Binding> TableEditor3D::defaultHotKeys()
{
    const int ctrl = wxKeyBind::MOD_CONTROL;
    const int shift = wxKeyBind::MOD_SHIFT;
    const int alt = wxKeyBind::MOD_ALT;
    const wxString p = "TABLE_EDITOR_3D_";
    // The value steps are the grid's keys, so a table edits alike in both views; turning takes
    // Shift with the arrows, the camera Alt. G, PageUp and PageDown stay the dialog frame's.
    return {
        {wxHotKeyManager::KeyString('E', 0), p + "KEY_INC_SMALL", "Increase value"},
        {wxHotKeyManager::KeyString('R', 0), p + "KEY_INC_LARGE", "Increase value (large step)"},
        {wxHotKeyManager::KeyString('W', 0), p + "KEY_DEC_SMALL", "Decrease value"},
        {wxHotKeyManager::KeyString('Q', 0), p + "KEY_DEC_LARGE", "Decrease value (large step)"},
        {wxHotKeyManager::KeyString(WXK_LEFT, 0), p + "KEY_NAVIGATE_LEFT", "Cursor left"},
        {wxHotKeyManager::KeyString(WXK_RIGHT, 0), p + "KEY_NAVIGATE_RIGHT", "Cursor right"},
        {wxHotKeyManager::KeyString(WXK_UP, 0), p + "KEY_NAVIGATE_UP", "Cursor up"},
        {wxHotKeyManager::KeyString(WXK_DOWN, 0), p + "KEY_NAVIGATE_DOWN", "Cursor down"},
        {wxHotKeyManager::KeyString(WXK_LEFT, ctrl), p + "KEY_NAVIGATE_AND_HIGHLIGHT_LEFT", "Select left"},
        {wxHotKeyManager::KeyString(WXK_RIGHT, ctrl), p + "KEY_NAVIGATE_AND_HIGHLIGHT_RIGHT", "Select right"},
        {wxHotKeyManager::KeyString(WXK_UP, ctrl), p + "KEY_NAVIGATE_AND_HIGHLIGHT_UP", "Select up"},
        {wxHotKeyManager::KeyString(WXK_DOWN, ctrl), p + "KEY_NAVIGATE_AND_HIGHLIGHT_DOWN", "Select down"},
        {wxHotKeyManager::KeyString('A', ctrl), p + "KEY_HIGHLIGHT_ALL", "Select all cells"},
        {wxHotKeyManager::KeyString('I', 0), p + "KEY_INTERPOLATE_HIGHLITED", "Interpolate selection"},
        {wxHotKeyManager::KeyString(WXK_LEFT, shift), p + "KEY_ROTATE_LEFT", "Turn left"},
        {wxHotKeyManager::KeyString(WXK_RIGHT, shift), p + "KEY_ROTATE_RIGHT", "Turn right"},
        {wxHotKeyManager::KeyString(WXK_UP, shift), p + "KEY_ROTATE_UP", "Tilt up"},
        {wxHotKeyManager::KeyString(WXK_DOWN, shift), p + "KEY_ROTATE_DOWN", "Tilt down"},
        {wxHotKeyManager::KeyString('Z', 0), p + "KEY_ZOOM_IN", "Zoom in"},
        {wxHotKeyManager::KeyString(WXK_NUMPAD_ADD, 0), p + "KEY_ZOOM_IN", "Zoom in"},
        {wxHotKeyManager::KeyString('Z', shift), p + "KEY_ZOOM_OUT", "Zoom out"},
        {wxHotKeyManager::KeyString(WXK_NUMPAD_SUBTRACT, 0), p + "KEY_ZOOM_OUT", "Zoom out"},
        {wxHotKeyManager::KeyString(WXK_LEFT, alt), p + "MOVE_CAMERA_LEFT", "Move camera left"},
        {wxHotKeyManager::KeyString(WXK_RIGHT, alt), p + "MOVE_CAMERA_RIGHT", "Move camera right"},
        {wxHotKeyManager::KeyString(WXK_UP, alt), p + "MOVE_CAMERA_UP", "Move camera up"},
        {wxHotKeyManager::KeyString(WXK_DOWN, alt), p + "MOVE_CAMERA_DOWN", "Move camera down"},
        {wxHotKeyManager::KeyString(WXK_HOME, 0), p + "RESET_VIEW", "Reset view"},
        {wxHotKeyManager::KeyString('N', 0), p + "KEY_SET_Y_RANGE_MIN", "Set lowest value shown"},
        {wxHotKeyManager::KeyString('M', 0), p + "KEY_SET_Y_RANGE_MAX", "Set highest value shown"},
        {wxHotKeyManager::KeyString('X', 0), p + "KEY_SHOW_HIDE_AXES", "Show or hide axes"},
        {wxHotKeyManager::KeyString('S', ctrl), p + "KEY_SAVE_PARAMS", "Save view"},
        {wxHotKeyManager::KeyString('H', 0), p + "KEY_DISPLAY_HELP", "Help"},
        {wxHotKeyManager::KeyString(WXK_SPACE, 0), p + "KEY_SELECT_LOAD", "Cursor to operating point"},
        {wxHotKeyManager::KeyString('F', 0), p + "AUTO_FOLLOW_LOAD", "Follow operating point"},
        {wxHotKeyManager::KeyString('U', ctrl), p + "KEY_UNDO_ALL_CELLS_MODIFICATION", "Undo all changes"},
        {wxHotKeyManager::KeyString('W', alt), p + "WRITE_FW_CONFIG", "Send to ECU"},
        {wxHotKeyManager::KeyString('B', alt), p + "BURN_FW_CONFIG", "Burn to ECU"},
        {wxHotKeyManager::KeyString('R', alt), p + "REFRESH_FW_CONFIG", "Refresh from ECU"},
    };
}

// wxIMPLEMENT_DYNAMIC_CLASS creates objects through a constructor without arguments, so this one
// has to exist.
TableEditor3D::TableEditor3D() = default;

// Sets plain defaults first, then lets the stored view override some of them, and creates the
// surface last. wxWANTS_CHARS makes the arrow keys reach the view instead of being used up for
// moving between controls.
TableEditor3D::TableEditor3D(wxWindow* parent, EditManagerIF* editManager, GaugeDescManager* descStore,
                             int gaugeId, const wxString& name, wxWindowID id, const wxPoint& pos,
                             const wxSize& size)
    : TableEditorControlBase(parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS),
      m_cellValues(0.0), m_colAxis(0.0), m_rowAxis(0.0), m_selection(0), m_name(name), m_descStore(descStore),
      m_editManager(editManager), m_gaugeId(gaugeId)
{
    init(this);
    // Every pixel comes from the view's own drawing.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The window's run-time class name is the hot-key target; its built-in keys serve until a
    // profile of its own is loaded.
    m_hotKeyManager = new wxHotKeyManager(this);

    m_rowCount = m_colCount = 0;
    m_rotationX = m_rotationY = 0.0;
    m_cursorCol = m_cursorRow = 0;
    // An anchor of -1 means that no selection has been started.
    m_anchorRow = m_anchorCol = -1;
    m_selectionActive = false;
    m_helpShown = false;
    m_cursorColour = *wxRED;
    m_selectionColour = wxColour(255, 255, 0);
    m_markColour = *wxGREEN;
    m_axes.setAxisColour(0, wxColour(0, 128, 255));
    m_axes.setAxisColour(1, wxColour(255, 255, 0));
    m_axes.setAxisColour(2, wxColour(255, 128, 128));
    m_markX = m_markY = 0.0;
    m_markPoint = Point3D(0, 0, 0);
    m_loadValue = 0.0;
    m_loadValueEnabled = false;
    m_smallStep = 1.0;
    m_largeStep = 10.0;
    m_offset = Point3D(0, 0, 0);
    m_extent = Point3D(1, 1, 1);
    m_scale = Point3D(1, 1, 1);
    m_zoom = 1.0;
    m_minValue = 0.0;
    m_maxValue = 1.0;
    m_rowAxisMin = m_colAxisMin = 0.0;
    m_rowAxisMax = m_colAxisMax = 1.0;
    // The displayed range is the part of the minimum-to-maximum range that the height of the
    // drawing covers. It starts out equal to the full range, and the user can narrow it later.
    m_displayMin = 0.0;
    m_displayMax = 1.0;
    // Moves the unit cube the table is scaled into so that its middle lies at the origin; the
    // rotations then turn it about its centre and not about a corner.
    m_baseMatrix.setTranslation(-0.5, -0.5, -0.5);
    // The stored view replaces x and y of the eye, but the distance of 1.5 stays as set here.
    m_cameraEye = Point3D(0, 0, 1.5);

    m_camera.window[0] = -0.5;
    m_camera.window[1] = -0.5;
    m_camera.window[2] = 1.0;
    m_camera.window[3] = 1.0;
    m_camera.eye = Point3D(0, 0, -1);
    m_camera.direction = Point3D(0, 0, -1);
    m_camera.up = Point3D(0, 1, 0);
    m_camera.shift = Point3D(0, 0, 1.5);
    m_camera.nearPlane = 0.5;
    m_camera.farPlane = 1.5;
    m_camera.zoom = 1.0;

    m_labelFontSize = 14;
    // This has to follow the defaults above, since it overwrites rotation, eye, zoom, axis
    // visibility, cursor mode, label corners and font size. It assigns them even when nothing was
    // stored, then with the initial values of View3DSettings.
    loadViewState();

    m_surface = new Surface3D();
    m_sceneBitmap = nullptr;
    // Makes the first paint render the scene, as there is no bitmap yet.
    m_sceneDirty = true;
    // Must come after the surface is created, because it also passes the floor height on to it.
    updateValueRange();

    m_labelMargin = 5;
    m_labelPadding = 2;
    m_labelWidth = 0;
    m_rowLabelDigits = m_colLabelDigits = m_valueLabelDigits = 0;
    m_helpBitmapDirty = false;
    m_autoFollowLoad = false;
}

// Saving is tied to the surface, which the full constructor creates after loading the view, so
// what gets written back began as loaded settings. It must happen before the deletes, while the
// view's state is whole.
TableEditor3D::~TableEditor3D()
{
    if (m_surface != nullptr)
        saveViewState();
    delete m_sceneBitmap;
    delete m_surface;
    delete m_helpBitmap;
    delete m_hotKeyManager;
    delete m_cursorLabelText;
    delete m_markLabelText;
    delete m_loadValueLabelText;
}

// Reads the view stored under a name. Without a config file or with an empty group the settings
// stay as the caller passed them, and a single missing number keeps its field as well.
void loadViewSettings(const wxString& name, View3DSettings& settings)
{
    ConfigFile* file = getConfigFile(0);
    if (file == nullptr)
        return;
    // The path stays set in the file object after the call, so every reader and writer here
    // selects its own group before touching a key.
    file->setPath(wxString(s_globalGroup) + "/" + name);
    if (file->getNumberOfEntries(false) == 0)
        return;
    readNumber(*file, "RotationX", settings.rotationX);
    readNumber(*file, "RotationY", settings.rotationY);
    readNumber(*file, "CameraEyeX", settings.cameraEyeX);
    readNumber(*file, "CameraEyeY", settings.cameraEyeY);
    readNumber(*file, "Zoom", settings.zoom);
    wxString text;
    // Any text other than "true", in whatever case, hides the axes; a missing entry leaves them as
    // they were.
    if (file->read(wxString("ShowAxes"), text))
        settings.showAxes = text.IsSameAs("true", false);
}

// Writes the keys that loadViewSettings reads, in the same group; a key changed on one side must
// change on the other.
void saveViewSettings(const wxString& name, const View3DSettings& settings)
{
    ConfigFile* file = getConfigFile(0);
    if (file == nullptr)
        return;
    file->setPath(wxString(s_globalGroup) + "/" + name);
    writeNumber(*file, "RotationX", settings.rotationX);
    writeNumber(*file, "RotationY", settings.rotationY);
    writeNumber(*file, "CameraEyeX", settings.cameraEyeX);
    writeNumber(*file, "CameraEyeY", settings.cameraEyeY);
    writeNumber(*file, "Zoom", settings.zoom);
    file->write(wxString("ShowAxes"), wxString(settings.showAxes ? "true" : "false"));
    // The entries are written out once at the end, not after each value.
    file->save();
}

// Reads the view of a gauge from the description store. A null store or a negative result leaves
// the settings untouched, but after a successful read all six fields are replaced, and entries the
// map lacks become 0 or false.
void loadTable3DSettings(int gaugeId, GaugeDescManager* store, View3DSettings& settings)
{
    if (store == nullptr)
        return;
    wxVariantHash map;
    if (store->GetGaugeSettings(s_table3D, gaugeId, map) < 0)
        return;
    settings.rotationX = variantDouble(map, "RotationX");
    settings.rotationY = variantDouble(map, "RotationY");
    settings.cameraEyeX = variantDouble(map, "CameraEyeX");
    // saveTable3DSettings writes this key with the same spelling, and the two must agree or the
    // eye height would come back as 0.
    settings.cameraEyeY = variantDouble(map, "CameraEyey");
    // A missing zoom arrives as 0, which computeTransform then treats as 1.0.
    settings.zoom = variantDouble(map, "ZoomLevel");
    settings.showAxes = variantBool(map, "ShowAxes");
}

void saveTable3DSettings(int gaugeId, GaugeDescManager* store, const View3DSettings& settings)
{
    if (store == nullptr)
        return;
    wxVariantHash map;
    map["RotationX"] = wxVariant(settings.rotationX);
    map["RotationY"] = wxVariant(settings.rotationY);
    map["CameraEyeX"] = wxVariant(settings.cameraEyeX);
    map["CameraEyey"] = wxVariant(settings.cameraEyeY);
    map["ZoomLevel"] = wxVariant(settings.zoom);
    map["ShowAxes"] = wxVariant(settings.showAxes);
    store->SaveGaugeSettings(s_table3D, gaugeId, map);
}

// Only "ABSOLUTE", in any case, selects the absolute mode; every other text, an empty one
// included, means relative.
int parseCursorMovingMode(const wxString& text)
{
    return text.IsSameAs("ABSOLUTE", false) ? ABSOLUTE : RELATIVE;
}

wxString cursorMovingModeKey(int mode)
{
    return mode == ABSOLUTE ? "ABSOLUTE" : "RELATIVE";
}

wxString cursorMovingModeTitle(int mode)
{
    return mode == ABSOLUTE ? "Absolute" : "Relative";
}

// Accepts the stored key in any case or the exact title. "bottom_left" and "Bottom-Left" both give
// BOTTOM_LEFT, while "bottom-left" matches neither form and falls back to TOP_LEFT.
int parseLabelAlign(const wxString& text)
{
    for (int align = TOP_LEFT; align <= BOTTOM_RIGHT; ++align)
        if (text.IsSameAs(s_alignKeys[align], false) || text == s_alignTitles[align])
            return align;
    return TOP_LEFT;
}

// A value outside the four constants is written as TOP_LEFT, which also keeps the array index in
// range.
wxString labelAlignKey(int align)
{
    return s_alignKeys[align >= TOP_LEFT && align <= BOTTOM_RIGHT ? align : TOP_LEFT];
}

wxString labelAlignTitle(int align)
{
    return s_alignTitles[align >= TOP_LEFT && align <= BOTTOM_RIGHT ? align : TOP_LEFT];
}

wxArrayString labelAlignTitles()
{
    wxArrayString titles;
    for (const char* title : s_alignTitles)
        titles.Add(title);
    return titles;
}

// An unknown alignment gives 0, the same flags as the top left corner.
int labelAlignFlags(int align)
{
    return align >= TOP_LEFT && align <= BOTTOM_RIGHT ? s_alignFlags[align] : 0;
}

// The sizes 8 to 20 in steps of one. labelFontSizeTitles is built from this list, so an index into
// one fits the other.
std::vector<int> labelFontSizes()
{
    std::vector<int> sizes;
    for (int size = 8; size <= 20; ++size)
        sizes.push_back(size);
    return sizes;
}

wxArrayString labelFontSizeTitles()
{
    wxArrayString titles;
    for (int size : labelFontSizes())
        titles.Add(wxString::Format("%d", size));
    return titles;
}

// Has to name an entry of labelFontSizeTitles and agree with the fallback of 14 in loadParams.
wxString defaultLabelFontSizeTitle()
{
    return "14";
}

// Fills in the settings that all views share, read from the group itself and not from a view's
// subgroup. Without a config file the settings stay as passed; with one, a missing entry is
// replaced by its default.
void TableEditor3D::loadParams(View3DSettings& settings)
{
    ConfigFile* file = getConfigFile(0);
    if (file == nullptr)
        return;
    file->setPath(s_globalGroup);
    wxString text;
    if (file->read(wxString("cursorMovingMode"), text))
        settings.cursorMovingMode = parseCursorMovingMode(text);
    else
    {
        Logger::logMessage(0, wxString("TableEditor3D::loadParams() - Cannot load cursorMovingMode from config! Use "
                                       "default: RELATIVE"));
        settings.cursorMovingMode = RELATIVE;
    }
    if (file->read(wxString("selectedLabelAlign"), text))
        settings.selectedLabelAlign = parseLabelAlign(text);
    else
    {
        Logger::logMessage(0, wxString("TableEditor3D::loadParams() - Cannot load selectedLabelAlign from config! "
                                       "Use default: TOP_LEFT"));
        settings.selectedLabelAlign = TOP_LEFT;
    }
    if (file->read(wxString("markedLabelAlign"), text))
        settings.markedLabelAlign = parseLabelAlign(text);
    else
    {
        Logger::logMessage(0, wxString("TableEditor3D::loadParams() - Cannot load markedLabelAlign from config! Use "
                                       "default: TOP_LEFT"));
        settings.markedLabelAlign = TOP_LEFT;
    }
    long size = 0;
    // A long can be wider than an int, so the range is checked before the cast; a number such as
    // 5000000000 falls back to 14 where it would otherwise be cut to some other value.
    if (file->read(wxString("labelFontSize"), text) && text.ToLong(&size, 10) && size >= INT_MIN && size <= INT_MAX)
        settings.labelFontSize = int(size);
    else
        settings.labelFontSize = 14;
}

// Writes the shared settings alone. saveViewState does not call it, so saving one view leaves them
// as they are.
void TableEditor3D::saveParams(const View3DSettings& settings)
{
    ConfigFile* file = getConfigFile(0);
    if (file == nullptr)
        return;
    file->setPath(s_globalGroup);
    file->write(wxString("cursorMovingMode"), cursorMovingModeKey(settings.cursorMovingMode));
    file->write(wxString("selectedLabelAlign"), labelAlignKey(settings.selectedLabelAlign));
    file->write(wxString("markedLabelAlign"), labelAlignKey(settings.markedLabelAlign));
    file->write(wxString("labelFontSize"), wxString::Format("%d", settings.labelFontSize));
    file->save();
}

// A gauge id of -1 marks a view without a stored gauge, whose view is kept in the config file
// under its name; with any other id it comes from the gauge store. The shared settings are added
// on top in both cases.
void TableEditor3D::loadViewState()
{
    View3DSettings settings;
    if (m_gaugeId == -1)
        loadViewSettings(m_name, settings);
    else
        loadTable3DSettings(m_gaugeId, m_descStore, settings);
    loadParams(settings);
    m_rotationX = settings.rotationX;
    m_rotationY = settings.rotationY;
    m_cameraEye.x = settings.cameraEyeX;
    m_cameraEye.y = settings.cameraEyeY;
    m_zoom = settings.zoom;
    m_axes.setVisible(settings.showAxes);
    m_cursorMovingMode = settings.cursorMovingMode;
    // The alignment constants are turned into wx flags here, because the layout and corner methods
    // test the flags.
    m_selectedLabelAlign = labelAlignFlags(settings.selectedLabelAlign);
    m_markedLabelAlign = labelAlignFlags(settings.markedLabelAlign);
    m_labelFontSize = settings.labelFontSize;
}

// Picks the destination by the same gauge id rule as loadViewState, so a view is read back from
// where it was written. Cursor mode, label corners and font size are left out, as they belong to
// saveParams.
void TableEditor3D::saveViewState()
{
    View3DSettings settings;
    settings.rotationX = m_rotationX;
    settings.rotationY = m_rotationY;
    settings.cameraEyeX = m_cameraEye.x;
    settings.cameraEyeY = m_cameraEye.y;
    settings.zoom = m_zoom;
    settings.showAxes = m_axes.isVisible();
    if (m_gaugeId != -1)
        saveTable3DSettings(m_gaugeId, m_descStore, settings);
    else
        saveViewSettings(m_name, settings);
}

// Accepted without effect; the decimals of the labels come from the three setters for label
// digits.
bool TableEditor3D::setDigits(int /*width*/, int /*precision*/)
{
    return true;
}

bool TableEditor3D::setSmallStep(double step)
{
    m_smallStep = step;
    return true;
}

bool TableEditor3D::setLargeStep(double step)
{
    m_largeStep = step;
    return true;
}

// Sets the displayed limit as well, so a lower end the user narrowed with askDisplayMin is given
// up.
void TableEditor3D::setMinValue(double value)
{
    m_minValue = value;
    m_displayMin = value;
    updateValueRange();
}

// Like setMinValue, this also resets the displayed limit, here the upper one.
void TableEditor3D::setMaxValue(double value)
{
    m_maxValue = value;
    m_displayMax = value;
    updateValueRange();
}

// Derives the height part of the transform from the displayed range. With 0 to 100 the scale is
// 1.5 / 100 = 0.015, so a value of 100 ends up 1.5 above the floor and 50 at 0.75.
void TableEditor3D::updateValueRange()
{
    m_offset.y = m_displayMin;
    m_extent.y = m_displayMax;
    // An empty range would divide by zero, so it gets the scale 1.
    m_scale.y = m_displayMax == m_displayMin ? 1.0 : 1.5 / (m_displayMax - m_displayMin);
    if (m_surface != nullptr)
        m_surface->setFloor(m_displayMin);
}

// Rewrites one surface vertex from the matrices and refreshes the axis offsets and scales. Indexes
// are table indexes; those outside the table are ignored. With a single row or column the axes
// span nothing, and the vertex keeps its default coordinates.
void TableEditor3D::updateCellVertex(unsigned row, unsigned col)
{
    if (m_surface == nullptr || row >= m_rowCount || col >= m_colCount)
        return;
    Point4D vertex;
    if (m_colCount > 1 && m_rowCount > 1)
    {
        const double firstCol = firstColValue();
        const double lastCol = lastColValue();
        const double firstRow = firstRowValue();
        const double lastRow = lastRowValue();
        // Coordinates are stored relative to the far end of the axis, and offset and scale later
        // stretch them to 0 to 1. On a column axis from 500 to 5000, the value 2750 becomes 0.55;
        // the offset is 0.1 and the scale 5000 / 4500 = 1.111, so it lands at (0.55 - 0.1) * 1.111
        // = 0.5.
        vertex.x = scaled(m_colAxis.getValue(col), lastCol);
        vertex.y = m_cellValues.getValue(row, col);
        // The row axis has its highest value in table row 0, so the first row serves as the
        // reference end here, where the columns use the last.
        vertex.z = scaled(m_rowAxis.getValue(row), firstRow);
        m_scale.x = lastCol == firstCol ? 1.0 : lastCol / (lastCol - firstCol);
        m_offset.x = scaled(firstCol, lastCol);
        m_scale.z = firstRow == lastRow ? 1.0 : firstRow / (firstRow - lastRow);
        m_offset.z = scaled(lastRow, firstRow);
    }
    m_surface->setVertex(row, col, vertex);
}

// Takes table indexes, row 0 at the top. The vertex is rewritten together with the value and the
// scene marked dirty, but no repaint is requested; the change shows at the next paint.
bool TableEditor3D::setCellValue(int row, int column, double value)
{
    m_cellValues.setValue(unsigned(row), unsigned(column), value);
    updateCellVertex(unsigned(row), unsigned(column));
    m_sceneDirty = true;
    return true;
}

double TableEditor3D::getCellValue(int row, int column)
{
    return m_cellValues.getValue(unsigned(row), unsigned(column));
}

// The view keeps no record of changed axis values and answers that every column is modified;
// markColumnUnchanged accordingly has nothing to clear.
bool TableEditor3D::isColAxisValueModified(int /*column*/)
{
    return true;
}

// The column's value is the x coordinate of a vertex in every row, so the whole column of vertices
// is rewritten.
bool TableEditor3D::setColumnValue(int column, double value)
{
    m_colAxis.setValue(unsigned(column), value);
    for (unsigned row = 0; row < m_rowCount; ++row)
        updateCellVertex(row, unsigned(column));
    m_sceneDirty = true;
    return true;
}

void TableEditor3D::markColumnUnchanged(int /*column*/) {}

// The fraction is dropped towards zero: 1250.9 gives 1250 and -2.7 gives -2.
int TableEditor3D::getColumnValue(int column)
{
    return int(std::trunc(m_colAxis.getValue(unsigned(column))));
}

bool TableEditor3D::isRowAxisValueModified(int /*row*/)
{
    return true;
}

// The row's value is the z coordinate of a vertex in every column, so the whole row of vertices is
// rewritten.
bool TableEditor3D::setRowValue(int row, double value)
{
    m_rowAxis.setValue(unsigned(row), value);
    for (unsigned col = 0; col < m_colCount; ++col)
        updateCellVertex(unsigned(row), col);
    m_sceneDirty = true;
    return true;
}

void TableEditor3D::markRowUnchanged(int /*row*/) {}

int TableEditor3D::getRowValue(int row)
{
    return int(std::trunc(m_rowAxis.getValue(unsigned(row))));
}

// Goes through setCellValue for each cell, so that the vertices follow the values.
void TableEditor3D::setCellValues(const QuorMatrix<double>& values)
{
    for (unsigned row = 0; row < values.getRows(); ++row)
        for (unsigned col = 0; col < values.getColumns(); ++col)
            setCellValue(int(row), int(col), values.getValue(row, col));
}

void TableEditor3D::setRowAxisValues(const QuorMatrix<double>& axis)
{
    for (unsigned i = 0; i < axis.getCount(); ++i)
        setRowValue(int(i), axis.getValue(i));
}

void TableEditor3D::setColAxisValues(const QuorMatrix<double>& axis)
{
    for (unsigned i = 0; i < axis.getCount(); ++i)
        setColumnValue(int(i), axis.getValue(i));
}

// Expects two numbers, the column first and then the table row. In a table of 16 rows, {3, 2} puts
// the cursor in column 3 and cursor row 16 - 1 - 2 = 13. Null or a place outside the table is
// ignored.
void TableEditor3D::moveCursorToPosition(int* position)
{
    if (position == nullptr)
        return;
    const int col = position[0];
    const int row = position[1];
    if (col < 0 || row < 0 || unsigned(col) >= m_colCount || unsigned(row) >= m_rowCount)
        return;
    const unsigned cursorRow = m_rowCount - 1 - unsigned(row);
    // A call that names the present cell returns early and so keeps the selection.
    if (unsigned(col) == m_cursorCol && cursorRow == m_cursorRow)
        return;
    m_cursorCol = unsigned(col);
    m_cursorRow = cursorRow;
    clearSelection();
    Refresh(false);
}

// Does nothing until the follow key has switched following on. After that, each call also drops
// the selection, since moveCursorToMarkPoint clears it.
void TableEditor3D::followLoad()
{
    if (!m_autoFollowLoad)
        return;
    moveCursorToMarkPoint();
}

// Has no effect in this view; the mark is moved by setMarkXY.
void TableEditor3D::setMarkPoint(double /*rowAxisValue*/, double /*colAxisValue*/) {}

void TableEditor3D::clearMarkPoint() {}

// No modification state is kept, so every cell counts as modified, as hasModifiedCells says for
// the whole table.
bool TableEditor3D::isCellModified(int /*row*/, int /*column*/)
{
    return true;
}

bool TableEditor3D::hasModifiedCells()
{
    return true;
}

void TableEditor3D::acceptAllCells() {}

void TableEditor3D::markCellUnchanged(int /*row*/, int /*column*/) {}

bool TableEditor3D::setTableSize(int /*rows*/, int /*columns*/)
{
    return true;
}

// Builds a printf format: 2 digits give "%5.2f", which prints 7.5 as " 7.50". The format is empty
// until this is called, and the label updates wait for it.
void TableEditor3D::setRowLabelDigits(int digits)
{
    m_rowLabelDigits = digits;
    m_rowLabelFormat = wxString::Format("%%5.%df", digits);
}

void TableEditor3D::setColLabelDigits(int digits)
{
    m_colLabelDigits = digits;
    m_colLabelFormat = wxString::Format("%%5.%df", digits);
}

void TableEditor3D::setValueLabelDigits(int digits)
{
    m_valueLabelDigits = digits;
    m_valueLabelFormat = wxString::Format("%%5.%df", digits);
}

// Resizes the matrices and the surface grid together, since the drawing code uses the same indexes
// for all of them. Each dimension is limited to between 1 and kMaxCount. Cursor and anchor are not
// moved, so code using them has to check them against the new size.
void TableEditor3D::setSurfaceSize(int rows, int columns)
{
    const int most = int(QuorMatrix<double>::kMaxCount);
    rows = std::min(std::max(rows, 1), most);
    columns = std::min(std::max(columns, 1), most);
    m_rowCount = unsigned(rows);
    m_colCount = unsigned(columns);
    m_colAxis.resize(1, m_colCount);
    m_rowAxis.resize(1, m_rowCount);
    m_cellValues.resize(m_rowCount, m_colCount);
    m_selection.resize(m_rowCount, m_colCount);
    if (m_surface != nullptr)
        m_surface->setGrid(m_rowCount, m_colCount);
}

// Takes the mark's position in axis units, x along the columns and y along the rows. Positions
// stored while there is no table are limited later, because drawMarkPoint passes them through here
// again at each paint.
void TableEditor3D::setMarkXY(double x, double y)
{
    // Without a table there is no range to clamp into.
    if (m_colCount == 0 || m_rowCount == 0)
    {
        m_markX = x;
        m_markY = y;
        return;
    }
    const double firstCol = firstColValue();
    const double lastCol = lastColValue();
    if (x < firstCol)
        m_markX = firstCol;
    else if (x > lastCol)
        m_markX = lastCol - 1.0;
    else
        m_markX = x;
    // The row axis falls from the first row to the last, so the last row is the lower limit and
    // the first row the upper one.
    m_markY = std::min(std::max(y, lastRowValue()), firstRowValue());
}

// Finds the columns and rows around the mark. With columns {500, 1000, 2000} and x = 1200, c1 is 2
// and c0 is 1; with rows {100, 80, 60} and y = 70, r is 1 and r1 is 2. The table must not be
// empty, since the counts are unsigned and one less than 0 would wrap; the callers check this.
void TableEditor3D::locateMarkPoint(unsigned& c0, unsigned& c1, unsigned& r, unsigned& r1) const
{
    // Stays in place when no column lies above the mark, which then counts as being in the last
    // interval.
    c1 = m_colCount - 1;
    for (unsigned col = 0; col < m_colCount; ++col)
        if (m_colAxis.getValue(col) > m_markX)
        {
            c1 = col;
            break;
        }
    r = 0;
    // Searches from the bottom row, the lowest value, upwards, so the first larger value found is
    // the nearest one above the mark. If there is none, r stays at the top row.
    for (unsigned i = m_rowCount; i-- > 0;)
        if (m_rowAxis.getValue(i) > m_markY)
        {
            r = i;
            break;
        }
    // At the edge of the table both neighbours can be the same column or row.
    c0 = c1 == 0 ? 0 : c1 - 1;
    r1 = std::min(r + 1, m_rowCount - 1);
}

// Works out the table's value under the mark from the four cells around it; a failed interpolation
// gives 0. The result uses the same relative coordinates as the vertices, so one transform fits
// both. Callers make sure that the table is not empty.
void TableEditor3D::interpolateMarkPoint()
{
    unsigned c0 = 0, c1 = 0, r = 0, r1 = 0;
    locateMarkPoint(c0, c1, r, r1);
    auto corner = [this](unsigned row, unsigned col) {
        return GridPoint(m_colAxis.getValue(col), m_rowAxis.getValue(row), m_cellValues.getValue(row, col));
    };
    GridPoint target(m_markX, m_markY, 0.0);
    if (!Math::interpolate3D(corner(r, c0), corner(r, c1), corner(r1, c0), corner(r1, c1), target))
        target.z = 0.0;
    m_markPoint = Point3D(scaled(m_markX, lastColValue()), target.z, scaled(m_markY, firstRowValue()));
}

// Puts the cursor on the cell nearest to the mark. For x = 1200 between 1000 and 2000 the middle
// is 1500, so the lower column is taken; exactly in the middle the lower axis value wins too.
void TableEditor3D::moveCursorToMarkPoint()
{
    if (m_colCount == 0 || m_rowCount == 0)
        return;
    unsigned c0 = 0, c1 = 0, r = 0, r1 = 0;
    locateMarkPoint(c0, c1, r, r1);
    const unsigned col = m_markX > (m_colAxis.getValue(c0) + m_colAxis.getValue(c1)) / 2.0 ? c1 : c0;
    const unsigned tableRow = m_markY > (m_rowAxis.getValue(r1) + m_rowAxis.getValue(r)) / 2.0 ? r : r1;
    clearSelection();
    m_cursorCol = col;
    m_cursorRow = m_rowCount - 1 - tableRow;
}

// The anchor has to go along with the marked cells, because changeBy takes its range from anchor
// and cursor and not from the marks.
void TableEditor3D::clearSelection()
{
    m_anchorRow = m_anchorCol = -1;
    m_selection.fill(0);
    m_selectionActive = false;
}

// The event is queued and handled after the present handler has returned, so callers cannot count
// on the parent having reacted yet. Without a parent nothing is sent.
void TableEditor3D::postTableEvent(int code, int row, int col, double value)
{
    wxWindow* parent = GetParent();
    if (parent == nullptr)
        return;
    TableEditorEvent event(code, row, col, value);
    parent->GetEventHandler()->AddPendingEvent(event);
}

// Keeps the turn between 0 and a full circle, which moveCursorRelative relies on when it compares
// it with quarter-turn limits. One correction is enough for the one-degree steps used here.
void TableEditor3D::rotateY(double step)
{
    m_rotationY += step;
    if (m_rotationY > 2.0 * PI)
        m_rotationY -= 2.0 * PI;
    else if (m_rotationY < 0.0)
        m_rotationY += 2.0 * PI;
    m_sceneDirty = true;
}

// Turning and tilting are done here, whereas import and remap are passed to the parent window as
// events.
void TableEditor3D::OnMenuCommand(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case kMenuRotateLeft:
        rotateY(ROTATION_STEP);
        break;
    case kMenuRotateRight:
        rotateY(-ROTATION_STEP);
        break;
    case kMenuRotateUp:
        m_rotationX += ROTATION_STEP;
        m_sceneDirty = true;
        break;
    case kMenuRotateDown:
        m_rotationX -= ROTATION_STEP;
        m_sceneDirty = true;
        break;
    case kMenuImport:
        postTableEvent(kCodeImport, 0, 0, 0.0);
        break;
    case kMenuRemap:
        postTableEvent(kCodeRemap, 0, 0, 0.0);
        break;
    default:
        break;
    }
    Refresh();
}

// Translates the key into an action name and carries it out. The E key, for example, yields
// TABLE_EDITOR_3D_KEY_INC_SMALL, which is compared as KEY_INC_SMALL.
void TableEditor3D::OnKeyDown(wxKeyEvent& event)
{
    if (m_editManager != nullptr && m_editManager->isEditMode())
    {
        // In edit mode the key is passed on, so that other handlers get it and the table stays
        // unchanged.
        event.Skip();
        return;
    }
    const wxString symbol = m_hotKeyManager != nullptr ? m_hotKeyManager->GetKeyEventString(event, wxString())
                                                       : wxString();
    const wxString prefix = "TABLE_EDITOR_3D_";
    // A symbol without the view's prefix gives an empty action, which matches none of the
    // branches.
    const wxString action = symbol.StartsWith(prefix) ? symbol.Mid(prefix.length()) : wxString();
    if (action == "KEY_INC_SMALL")
        changeBy(m_smallStep);
    else if (action == "KEY_INC_LARGE")
        changeBy(m_largeStep);
    else if (action == "KEY_DEC_SMALL")
        changeBy(-m_smallStep);
    else if (action == "KEY_DEC_LARGE")
        changeBy(-m_largeStep);
    else if (action == "KEY_NAVIGATE_LEFT")
        navigate(0);
    else if (action == "KEY_NAVIGATE_RIGHT")
        navigate(1);
    else if (action == "KEY_NAVIGATE_UP")
        navigate(2);
    else if (action == "KEY_NAVIGATE_DOWN")
        navigate(3);
    else if (action == "KEY_NAVIGATE_AND_HIGHLIGHT_LEFT")
        navigateAndHighlight(0);
    else if (action == "KEY_NAVIGATE_AND_HIGHLIGHT_RIGHT")
        navigateAndHighlight(1);
    else if (action == "KEY_NAVIGATE_AND_HIGHLIGHT_UP")
        navigateAndHighlight(2);
    else if (action == "KEY_NAVIGATE_AND_HIGHLIGHT_DOWN")
        navigateAndHighlight(3);
    else if (action == "KEY_HIGHLIGHT_ALL")
        selectAll();
    else if (action == "KEY_INTERPOLATE_HIGHLITED")
        interpolateSelection();
    else if (action == "KEY_ROTATE_LEFT")
        rotateY(ROTATION_STEP);
    else if (action == "KEY_ROTATE_RIGHT")
        rotateY(-ROTATION_STEP);
    else if (action == "KEY_ROTATE_UP" || action == "KEY_ROTATE_DOWN")
    {
        // The tilt is not wrapped as the turn is; cursor movement depends on the turn alone.
        m_rotationX += action == "KEY_ROTATE_UP" ? ROTATION_STEP : -ROTATION_STEP;
        m_sceneDirty = true;
    }
    else if (action == "KEY_SET_Y_RANGE_MIN")
        askDisplayMin();
    else if (action == "KEY_SET_Y_RANGE_MAX")
        askDisplayMax();
    else if (action == "KEY_SAVE_PARAMS")
        saveViewState();
    else if (action == "KEY_DISPLAY_HELP")
    {
        m_helpShown = !m_helpShown;
        // The surface is drawn in grey while the help is shown, so switching the help needs a new
        // scene bitmap.
        m_sceneDirty = true;
    }
    else if (action == "KEY_SHOW_HIDE_AXES")
        m_axes.setVisible(!m_axes.isVisible());
    else if (action == "KEY_SELECT_LOAD")
        moveCursorToMarkPoint();
    else if (action == "KEY_UNDO_ALL_CELLS_MODIFICATION")
    {
        Logger::logMessage(0, wxString("TableEditor3D::OnKeyDown() - TABLE_EDITOR_3D_KEY_UNDO_ALL_CELLS_MODIFICATION"));
        postTableEvent(kCodeUndoAll, 0, 0, 0.0);
    }
    else if (action == "KEY_ZOOM_IN")
    {
        // A smaller number means a closer view. From 1.0, five presses reach the limit of 0.5, and
        // zooming out stops at 1.5.
        m_zoom -= 0.1;
        if (m_zoom <= 0.5)
            m_zoom = 0.5;
        m_sceneDirty = true;
    }
    else if (action == "KEY_ZOOM_OUT")
    {
        m_zoom += 0.1;
        if (m_zoom >= 1.5)
            m_zoom = 1.5;
        m_sceneDirty = true;
    }
    else if (action == "WRITE_FW_CONFIG")
        postTableEvent(kCodeWrite, 0, 0, 0.0);
    else if (action == "BURN_FW_CONFIG")
        postTableEvent(kCodeBurn, 0, 0, 0.0);
    else if (action == "REFRESH_FW_CONFIG")
        postTableEvent(kCodeRefresh, 0, 0, 0.0);
    else if (action == "MOVE_CAMERA_LEFT")
        moveEyeLeft();
    else if (action == "MOVE_CAMERA_RIGHT")
        moveEyeRight();
    else if (action == "MOVE_CAMERA_UP")
        moveEyeUp();
    else if (action == "MOVE_CAMERA_DOWN")
        moveEyeDown();
    else if (action == "RESET_VIEW")
        resetCamera();
    else if (action == "AUTO_FOLLOW_LOAD")
        m_autoFollowLoad = !m_autoFollowLoad;
    // Unbound keys are consumed too: the view owns the keyboard while it has the focus.
    Refresh();
}

// The menu appears in edit mode alone and is filled by the edit manager. PopupMenu returns when
// the menu is closed, so the menu can live on the stack.
void TableEditor3D::OnRightDown(wxMouseEvent& event)
{
    if (m_editManager == nullptr || !m_editManager->isEditMode())
        return;
    wxMenu menu;
    m_editManager->extendPopupMenu(&menu);
    PopupMenu(&menu, event.GetX(), event.GetY());
}

// Moves along the table regardless of the turn: 0 is left, 1 right, 2 up and 3 down. Up raises the
// cursor row, since that counts from the bottom. Returns false at an edge or for another
// direction.
bool TableEditor3D::moveCursor(int direction)
{
    const unsigned col = m_cursorCol;
    const unsigned row = m_cursorRow;
    switch (direction)
    {
    case 0:
        if (m_cursorCol > 0)
            --m_cursorCol;
        break;
    case 1:
        if (m_cursorCol + 1 < m_colCount)
            ++m_cursorCol;
        break;
    case 2:
        if (m_cursorRow + 1 < m_rowCount)
            ++m_cursorRow;
        break;
    case 3:
        if (m_cursorRow > 0)
            --m_cursorRow;
        break;
    default:
        break;
    }
    return col != m_cursorCol || row != m_cursorRow;
}

// Moves the cursor so that the arrows fit what the user sees on the turned surface. The arrow's
// own angle is added to the turn, and the quarter circle the sum falls into decides the table
// direction. Unturned, the right arrow gives 0 and moves one column right; after a quarter turn it
// gives PI / 2 and moves one row up.
bool TableEditor3D::moveCursorRelative(int direction)
{
    // The angles for left, right, up and down, in the order of the direction numbers.
    static const double offsets[] = {PI, 0.0, PI / 2.0, 3.0 * PI / 2.0};
    if (direction < 0 || direction > 3)
        return false;
    double g = m_rotationY + offsets[direction];
    // The turn is at most a full circle and the largest offset three quarters of one, so one
    // subtraction brings the sum back into range.
    if (g > 2.0 * PI)
        g -= 2.0 * PI;
    // The quarters do not overlap, so a move blocked by the edge matches no later branch and ends
    // in false.
    if (((g >= 0.0 && g < PI / 4.0) || g > 7.0 * PI / 4.0) && m_cursorCol + 1 < m_colCount)
        ++m_cursorCol;
    else if (g >= PI / 4.0 && g < 3.0 * PI / 4.0 && m_cursorRow + 1 < m_rowCount)
        ++m_cursorRow;
    else if (g >= 3.0 * PI / 4.0 && g < 5.0 * PI / 4.0 && m_cursorCol > 0)
        --m_cursorCol;
    else if (g >= 5.0 * PI / 4.0 && g <= 7.0 * PI / 4.0 && m_cursorRow > 0)
        --m_cursorRow;
    else
        return false;
    return true;
}

bool TableEditor3D::moveCursorByMode(int direction)
{
    if (m_cursorMovingMode == RELATIVE)
        return moveCursorRelative(direction);
    if (m_cursorMovingMode == ABSOLUTE)
        return moveCursor(direction);
    return false;
}

// A plain move drops the selection even when the cursor is at the edge. The parent hears of it
// only if the cursor really moved, with the table row: in 16 rows, cursor row 0 is reported as 15.
void TableEditor3D::navigate(int direction)
{
    clearSelection();
    if (moveCursorByMode(direction))
        postTableEvent(kCodeCursorMoved, int(m_rowCount) - 1 - int(m_cursorRow), int(m_cursorCol), 0.0);
}

// Extends the selection from its anchor to the moved cursor. The position before the move becomes
// the anchor if there is no valid one: from row 2, column 3, a step right anchors there and
// selects columns 3 and 4.
void TableEditor3D::navigateAndHighlight(int direction)
{
    const int row = int(m_cursorRow);
    const int col = int(m_cursorCol);
    moveCursorByMode(direction);
    if (m_anchorRow < 0 || m_anchorRow >= getRowCount() || m_anchorCol < 0 || m_anchorCol >= getColumnCount())
    {
        m_anchorRow = row;
        m_anchorCol = col;
    }
    // The old marks are wiped first, so the selection can also shrink when the cursor moves back
    // towards the anchor.
    m_selection.fill(0);
    selectRange(m_anchorRow, m_anchorCol, int(m_cursorRow), int(m_cursorCol));
}

// The corners may come in any order and are given in cursor rows. The area is cut to the table,
// and each row is mirrored, because the marks are stored by table row.
void TableEditor3D::selectRange(int row1, int col1, int row2, int col2)
{
    const int rows = int(m_rowCount);
    const int cols = int(m_colCount);
    for (int r = std::max(std::min(row1, row2), 0); r <= std::min(std::max(row1, row2), rows - 1); ++r)
        for (int c = std::max(std::min(col1, col2), 0); c <= std::min(std::max(col1, col2), cols - 1); ++c)
            m_selection.setValue(unsigned(rows - 1 - r), unsigned(c), 1);
    m_selectionActive = true;
}

// Anchor and cursor are set to opposite corners as well, since changeBy and interpolateSelection
// work from those two and would otherwise miss cells marked here.
void TableEditor3D::selectAll()
{
    m_selection.fill(1);
    m_anchorRow = m_anchorCol = 0;
    if (m_rowCount > 0 && m_colCount > 0)
    {
        m_cursorRow = m_rowCount - 1;
        m_cursorCol = m_colCount - 1;
    }
    m_selectionActive = true;
}

// Limits the result to the displayed range, so narrowing the view also narrows what an edit can
// reach. With a displayed maximum of 100, 98 + 10 becomes 100; with one of 40, a cell at 50
// lowered by 1 becomes 40.
void TableEditor3D::addClamped(unsigned tableRow, unsigned col, double delta)
{
    double value = m_cellValues.getValue(tableRow, col) + delta;
    if (value > m_displayMax)
        value = m_displayMax;
    if (value < m_displayMin)
        value = m_displayMin;
    m_cellValues.setValue(tableRow, col, value);
}

// Takes a cursor row and mirrors it into a table row; positions outside the table are skipped.
void TableEditor3D::addToCell(int row, int col, double delta)
{
    if (row < 0 || col < 0 || unsigned(row) >= m_rowCount || unsigned(col) >= m_colCount)
        return;
    addClamped(m_rowCount - 1 - unsigned(row), unsigned(col), delta);
}

// Adds the step to the selected rectangle, or to the cursor cell if there is no usable selection.
// A cursor outside the table blocks both.
void TableEditor3D::changeBy(double delta)
{
    if (!cursorInside())
        return;
    // The anchor may be unset, or lie outside a table that has since become smaller.
    const bool anchored = m_anchorRow >= 0 && m_anchorCol >= 0 && unsigned(m_anchorRow) < m_rowCount &&
                          unsigned(m_anchorCol) < m_colCount;
    if (m_selectionActive && anchored)
    {
        const int rowLow = std::min(m_anchorRow, int(m_cursorRow));
        const int rowHigh = std::max(m_anchorRow, int(m_cursorRow));
        const int colLow = std::min(m_anchorCol, int(m_cursorCol));
        const int colHigh = std::max(m_anchorCol, int(m_cursorCol));
        for (int r = rowLow; r <= rowHigh; ++r)
            for (int c = colLow; c <= colHigh; ++c)
                addToCell(r, c, delta);
        // One event stands for the whole range and carries neither cell nor value, unlike the
        // event for a single cell.
        postTableEvent(kCodeRangeChanged, 0, 0, 0.0);
        m_sceneDirty = true;
        return;
    }
    const int tableRow = int(m_rowCount - 1 - m_cursorRow);
    addToCell(int(m_cursorRow), int(m_cursorCol), delta);
    // The value is read back from the table, so the event reports it after limiting.
    postTableEvent(kCodeCellChanged, tableRow, int(m_cursorCol), getCellValue(tableRow, int(m_cursorCol)));
}

// Fills the selected rectangle by interpolation along both axes and reports it as a range change.
// It needs an active selection with its anchor set.
void TableEditor3D::interpolateSelection()
{
    if (!m_selectionActive || m_anchorRow < 0 || m_anchorCol < 0)
        return;
    const int rowLow = std::min(m_anchorRow, int(m_cursorRow));
    const int rowHigh = std::max(m_anchorRow, int(m_cursorRow));
    const int rows = int(m_rowCount);
    // Mirroring swaps the ends: in 16 rows, cursor rows 2 to 5 become table rows 10 to 13, so the
    // higher cursor row gives the first table row.
    interpolateRegion(m_cellValues, m_rowAxis, m_colAxis, rows - 1 - rowHigh, std::min(m_anchorCol, int(m_cursorCol)),
                      rows - 1 - rowLow, std::max(m_anchorCol, int(m_cursorCol)));
    postTableEvent(kCodeRangeChanged, 0, 0, 0.0);
}

// Cancelling returns an empty text, which is no number, so nothing changes. The new maximum must
// lie above the displayed minimum, and it is cut to the table's own maximum: with 100 as that
// maximum, an answer of 250 gives 100.
void TableEditor3D::askDisplayMax()
{
    const wxString caption = wxString::Format("Set y-axis max value( %f, %f )", m_displayMin, m_displayMax);
    const wxString answer = wxGetTextFromUser(wxString(), caption, wxString(), this);
    double v = 0.0;
    if (!answer.ToDouble(&v) || !std::isfinite(v) || !(v > m_displayMin))
        return;
    m_displayMax = v < m_maxValue ? v : m_maxValue;
    updateValueRange();
}

// The counterpart of askDisplayMax: the answer must lie below the displayed maximum and is raised
// to the table's own minimum if it is lower.
void TableEditor3D::askDisplayMin()
{
    const wxString caption = wxString::Format("Set y-axis min value( %f, %f )", m_displayMin, m_displayMax);
    const wxString answer = wxGetTextFromUser(wxString(), caption, wxString(), this);
    double v = 0.0;
    if (!answer.ToDouble(&v) || !std::isfinite(v) || !(v < m_displayMax))
        return;
    m_displayMin = v > m_minValue ? v : m_minValue;
    updateValueRange();
}

// The eye moves sideways in steps of 0.1 and stops at half a unit on either side.
void TableEditor3D::moveEyeLeft()
{
    m_cameraEye.x = std::max(m_cameraEye.x - 0.1, -0.5);
    m_sceneDirty = true;
}

void TableEditor3D::moveEyeRight()
{
    m_cameraEye.x = std::min(m_cameraEye.x + 0.1, 0.5);
    m_sceneDirty = true;
}

// Up and down the eye may go a whole unit from the middle, twice as far as sideways.
void TableEditor3D::moveEyeUp()
{
    m_cameraEye.y = std::min(m_cameraEye.y + 0.1, 1.0);
    m_sceneDirty = true;
}

void TableEditor3D::moveEyeDown()
{
    m_cameraEye.y = std::max(m_cameraEye.y - 0.1, -1.0);
    m_sceneDirty = true;
}

// Resets eye and zoom; turn and tilt keep their present values.
void TableEditor3D::resetCamera()
{
    m_cameraEye = Point3D(0, 0, 1.5);
    m_zoom = 1.0;
    m_sceneDirty = true;
}

// Finds the nearest entry above a value on an axis sorted either way. Rising {500, 1000, 2000}
// with 1200 gives 2. Falling {100, 80, 60, 40} with 70 is searched from its end and gives 1. The
// result is -1 if no entry is larger.
int TableEditor3D::findAxisIndex(const QuorMatrix<double>& axis, double v, bool descending)
{
    const int count = int(axis.getCount());
    if (descending)
    {
        for (int i = count - 1; i >= 0; --i)
            if (axis.getValue(unsigned(i)) > v)
                return i;
        return -1;
    }
    for (int i = 0; i < count; ++i)
        if (axis.getValue(unsigned(i)) > v)
            return i;
    return -1;
}

// An empty axis gives 0, because the lower limit is applied last.
int TableEditor3D::clampIndex(int index, int count)
{
    return std::max(0, std::min(index, count - 1));
}

// Returns false and keeps the former mark point when there is no table or the mark lies outside
// the axes. The check for an empty table must come first, as interpolateMarkPoint needs at least
// one cell.
bool TableEditor3D::updateMarkPoint()
{
    if (m_colCount == 0 || m_rowCount == 0 || m_markX < firstColValue() || m_markX > lastColValue() ||
        m_markY < lastRowValue() || m_markY > firstRowValue())
        return false;
    interpolateMarkPoint();
    return true;
}

namespace
{
// The corner flags in the order the free one is looked for.
const int s_corners[] = {0, wxALIGN_RIGHT, wxALIGN_BOTTOM, wxALIGN_RIGHT | wxALIGN_BOTTOM};

// Masks out all but the two flags that make up a corner, so that other alignment bits do not upset
// the comparison.
int cornerOf(int flags)
{
    return flags & (wxALIGN_RIGHT | wxALIGN_BOTTOM);
}

// Prefers the top right corner and otherwise takes the first free one in the order of s_corners.
// If the labels are at top right and top left, the result is bottom left. Two labels can block at
// most two of four corners, so the loop finds one.
int freeCorner(int first, int second)
{
    const int a = cornerOf(first);
    const int b = cornerOf(second);
    if (a != wxALIGN_RIGHT && b != wxALIGN_RIGHT)
        return wxALIGN_RIGHT;
    for (int corner : s_corners)
        if (corner != a && corner != b)
            return corner;
    return wxALIGN_RIGHT;
}
}

int TableEditor3D::freeLabelCorner() const
{
    return freeCorner(m_selectedLabelAlign, m_markedLabelAlign);
}

// Puts the help hint where neither the cursor label nor the mark label is.
int TableEditor3D::helpHintAlignment() const
{
    return freeCorner(m_selectedLabelAlign, m_markedLabelAlign);
}

// The scene bitmap has the size of the window, so a new size needs a new rendering. The repaint
// skips erasing the background, as the view paints every pixel itself.
void TableEditor3D::OnSize(wxSizeEvent& /*event*/)
{
    m_sceneDirty = true;
    m_helpBitmapDirty = true;
    reshapeSelection();
    Refresh(false);
}

void TableEditor3D::OnPaint(wxPaintEvent& /*event*/)
{
    // Draws into a buffer that is copied to the window when the object goes, so the layers do not
    // flicker as they are put on.
    wxBufferedPaintDC dc(this);
    paintView(dc);
}

// Builds the matrix that takes table coordinates to window pixels. It is kept in a member, because
// the markers and axes drawn later must use the very same one as the surface.
void TableEditor3D::computeTransform(const wxSize& size)
{
    m_camera.viewport[0] = 0.0;
    m_camera.viewport[1] = 0.0;
    m_camera.viewport[2] = size.x;
    m_camera.viewport[3] = size.y;
    // A zoom of 0 or less, as from a stored gauge without a zoom entry, is drawn as 1.0.
    m_camera.zoom = m_zoom <= 0.0 ? 1.0 : m_zoom;
    m_camera.shift = m_cameraEye;
    const Matrix4D projection = m_camera.computeMatrix();

    Matrix4D translation;
    translation.setTranslation(-m_offset.x, -m_offset.y, -m_offset.z);
    Matrix4D scale;
    scale.setScale(m_scale);
    Matrix4D rotationY;
    rotationY.setRotationY(m_rotationY);
    Matrix4D rotationX;
    rotationX.setRotationX(m_rotationX);
    // The order matters: move the table's low corner to the origin, scale it, centre it, turn it,
    // tilt it, and then project it. Centring after the rotations would make the surface swing
    // around a corner.
    m_transform = translation * scale * m_baseMatrix * rotationY * rotationX * projection;
}

// Draws the surface into a new bitmap that later paints reuse until something marks the scene
// dirty.
void TableEditor3D::renderScene()
{
    delete m_sceneBitmap;
    m_sceneBitmap = nullptr;
    const wxSize size = GetClientSize();
    // Computed even when the window has no area, because paintView goes on to draw markers and
    // axes with this matrix.
    computeTransform(size);
    if (size.x > 0 && size.y > 0 && m_surface != nullptr)
    {
        m_sceneBitmap = new wxBitmap(size.x, size.y);
        wxMemoryDC dc(*m_sceneBitmap);
        // Thousands of one-pixel lines: unsmoothed they cost a fraction of the time.
        if (wxGraphicsContext* gc = dc.GetGraphicsContext())
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
        dc.SetBackground(wxBrush(*wxBLACK, wxBRUSHSTYLE_SOLID));
        dc.Clear();
        m_surface->setColour(m_helpShown ? wxColour(128, 128, 128) : wxColour(255, 255, 255));
        m_surface->render(dc, size.x, size.y, m_transform);
        // Releases the bitmap from the memory DC, so that paintView can draw it on another one.
        dc.SelectObject(wxNullBitmap);
    }
    m_sceneDirty = false;
}

// The costly surface comes from the cached bitmap, while cursor, mark, axes and texts are drawn
// anew at every paint. That is why moving the cursor or switching the axes needs a repaint but no
// new scene. The order is the stacking order, with the help card above the texts.
void TableEditor3D::paintView(wxDC& dc)
{
    if (m_sceneDirty)
        renderScene();
    const wxSize size = GetClientSize();
    if (m_sceneBitmap != nullptr)
        dc.DrawBitmap(*m_sceneBitmap, 0, 0, false);
    updateHighlightedPoints(dc, size);
    drawMarkPoint(dc, size);
    drawAxes(dc, size);
    drawTextLines(dc);
    drawHelpHint(dc);
    if (m_helpShown)
        drawHelpOverlay(dc);
    m_helpBitmapDirty = false;
    drawSelectionShape(dc, false);
    paint(dc);
}

// Draws small crosses on the selected cells and then a larger one on the cursor, which therefore
// stays visible inside a selection.
void TableEditor3D::updateHighlightedPoints(wxDC& dc, const wxSize& size)
{
    if (m_surface == nullptr)
        return;
    const unsigned cells = m_rowCount * m_colCount;
    for (unsigned i = 0; i < cells; ++i)
    {
        if (m_selection.getValue(i) == 0)
            continue;
        // The selection marks and the surface vertices share one flat index, which works because
        // setSurfaceSize gives both the same rows and columns.
        Marker3D marker(*m_surface->getVertex(i), m_offset, 3, Marker3D::STYLE_CROSS, m_selectionColour, false);
        marker.render(dc, size.x, size.y, m_transform);
    }
    if (cursorInside())
    {
        const Point4D& vertex = *m_surface->getVertex(m_rowCount - 1 - m_cursorRow, m_cursorCol);
        Marker3D marker(vertex, m_offset, 5, Marker3D::STYLE_CROSS, m_cursorColour, true);
        marker.render(dc, size.x, size.y, m_transform);
    }
    else
    {
        Logger::logMessage(0, wxString("-----TableEditor3D::updateHighlightedPoints() - boundary check failed"));
    }
}

// Draws the mark and, if enabled, the load value as circles at the same place on the axes but at
// their own heights. The mark is drawn second and covers the other where they meet.
void TableEditor3D::drawMarkPoint(wxDC& dc, const wxSize& size)
{
    // Limits the stored position again, as the axes may have changed since it was set.
    setMarkXY(m_markX, m_markY);
    if (m_colCount > 0 && m_rowCount > 0 && m_markX >= firstColValue() && m_markX <= lastColValue() &&
        m_markY >= lastRowValue() && m_markY <= firstRowValue())
        interpolateMarkPoint();
    if (m_loadValueEnabled)
    {
        m_loadValuePoint = Point3D(m_markPoint.x, m_loadValue, m_markPoint.z);
        Marker3D load(m_loadValuePoint, m_offset, 5, Marker3D::STYLE_CIRCLE, *wxWHITE, true);
        load.render(dc, size.x, size.y, m_transform);
    }
    Marker3D mark(m_markPoint, m_offset, 5, Marker3D::STYLE_CIRCLE, m_markColour, true);
    mark.render(dc, size.x, size.y, m_transform);
}

// The axes start at the low corner of the table, held in the offset, and run to the extent. That
// is the displayed maximum for the height, and 1 for the other two, since their coordinates are
// relative to the highest axis value.
void TableEditor3D::drawAxes(wxDC& dc, const wxSize& size)
{
    m_axes.setOrigin(Point4D(m_offset.x, m_offset.y, m_offset.z, 1.0));
    m_axes.setAxisEnd(0, m_extent.x);
    m_axes.setAxisEnd(1, m_extent.y);
    m_axes.setAxisEnd(2, m_extent.z);
    m_axes.render(dc, size.x, size.y, m_transform);
}

// Writes two lines, the cursor cell and the mark, each number in the colour of its axis so that it
// can be matched with the drawing.
void TableEditor3D::drawTextLines(wxDC& dc)
{
    const int height = dc.GetTextExtent("(TEST)").y;
    int x = 10;
    int y = 5;
    // Draws one piece of text and moves x on by its width, so that the next piece follows directly
    // in another colour.
    auto piece = [&dc, &x, &y](const wxString& text, const wxColour& colour) {
        dc.SetTextForeground(colour);
        dc.DrawText(text, x, y);
        x += dc.GetTextExtent(text).x;
    };
    const wxColour& colColour = m_axes.getAxisColour(0);
    const wxColour& valueColour = m_axes.getAxisColour(1);
    const wxColour& rowColour = m_axes.getAxisColour(2);

    // The values of the first line come from the cursor cell, which a shrunk table may lack.
    const bool cellValid = cursorInside();
    const unsigned tableRow = cellValid ? m_rowCount - 1 - m_cursorRow : 0;
    piece("selected (", m_cursorColour);
    if (cellValid)
    {
        piece(wxString::Format(" %.2f, ", m_colAxis.getValue(m_cursorCol)), colColour);
        piece(wxString::Format(" %.2f", m_rowAxis.getValue(tableRow)), rowColour);
    }
    piece(" ) = ", m_cursorColour);
    if (cellValid)
        piece(wxString::Format(" %.2f", m_cellValues.getValue(tableRow, m_cursorCol)), valueColour);

    // Back to the left edge and one text height down for the second line.
    x = 10;
    y = 5 + height;
    piece("marked (", m_markColour);
    piece(wxString::Format(" %.2f, ", m_markX), colColour);
    piece(wxString::Format(" %.2f", m_markY), rowColour);
    piece(" ) = ", m_markColour);
    piece(wxString::Format(" %.2f", m_markPoint.y), valueColour);
    if (m_loadValueEnabled)
        piece(wxString::Format(" ( %.2f )", m_loadValue), *wxWHITE);
}

// Shows the help action's title with the keys bound to it at present, so a changed binding shows
// up here too. Without a hot-key manager the text is empty.
void TableEditor3D::drawHelpHint(wxDC& dc)
{
    dc.SetTextForeground(*wxWHITE);
    const wxString symbol = "TABLE_EDITOR_3D_KEY_DISPLAY_HELP";
    wxString text;
    if (m_hotKeyManager != nullptr)
        text = m_hotKeyManager->GetHotKeyTitleBySymbol(symbol) + ": " + m_hotKeyManager->GetKeyStringsBySymbol(symbol);
    wxRect area(GetClientAreaOrigin(), GetClientSize());
    area.Deflate(5);
    dc.DrawLabel(text, wxNullBitmap, area, helpHintAlignment(), -1);
}

// Builds the help card on first use or after a resize and reuses it otherwise.
void TableEditor3D::drawHelpOverlay(wxDC& dc)
{
    const wxSize size = GetClientSize();
    if (m_helpBitmap == nullptr || m_helpBitmapDirty)
        buildHelpBitmap(size.y);
    if (m_helpBitmap == nullptr || !m_helpBitmap->IsOk())
        return;
    // Centres the card. One larger than the view is cut on both sides: a 600-pixel card in a
    // 400-pixel view starts at -100.
    dc.DrawBitmap(*m_helpBitmap, (size.x - m_helpBitmap->GetWidth()) / 2, (size.y - m_helpBitmap->GetHeight()) / 2,
                  false);
}

// The same help card as the graphs draw, whatever the view's height.
void TableEditor3D::buildHelpBitmap(int /*height*/)
{
    replaceHotKeyHelpBitmap(m_helpBitmap, m_hotKeyManager);
}

namespace
{
// Works on a copy, so the caller's rectangle stays as it is. The padding is added on each side: a
// width of 10 with padding 2 becomes 14.
wxRect grown(const wxRect& rect, int padding)
{
    return wxRect(rect).Inflate(padding);
}
}

// Creates the three text items and the labels that show them. Each item must be made before its
// label, which is constructed from it.
void TableEditor3D::createLabels()
{
    const wxString font = "VeraMono.ttf";
    auto make = [this, &font](TextItem*& item, bcLabel*& label, const wxColour& colour) {
        delete item;
        item = new TextItem(wxString(), 0, 0, m_labelFontSize, wxRealPoint(0, 0), colour, 0.0, 0.0, font, 0);
        label = new bcLabel(this, -1, *item);
    };
    make(m_cursorLabelText, m_cursorLabel, wxColour(255, 0, 0));
    make(m_markLabelText, m_markLabel, wxColour(0, 255, 0));
    make(m_loadValueLabelText, m_loadValueLabel, wxColour(255, 255, 255));
    // The measuring and layout methods test this flag before they use the label pointers.
    m_labelsCreated = true;
}

namespace
{
// Does nothing as long as the label or its text is missing, so the label updates may be called
// before createLabels.
void showLabel(bcLabel* label, TextItem* item, const wxString& text)
{
    if (label == nullptr || item == nullptr)
        return;
    // Changing the item is not enough; the label has to be given it again to take up the new text.
    item->m_text = text;
    label->updateTextItem(*item);
    label->setPropertyBool(1003, true);
}

// The label digit formats are made by the view itself ("%5.<n>f"), never taken from outside.
wxString labelText(const wxString& colFormat, const wxString& rowFormat, const wxString& valueFormat, double col,
                   double row, double value)
{
    // With the formats "%5.0f", "%5.1f" and "%5.2f", column 1000, row 80 and value 12.5 give "[
    // 1000: 80.0] = 12.50".
    return "[" + wxString::Format(colFormat, col) + ":" + wxString::Format(rowFormat, row) +
           "] = " + wxString::Format(valueFormat, value);
}
}

// Keeps the old text while the cursor is outside the table or one of the three digit settings has
// not been made.
void TableEditor3D::updateCursorLabel()
{
    if (!cursorInside() || m_colLabelFormat.empty() || m_rowLabelFormat.empty() || m_valueLabelFormat.empty())
        return;
    const unsigned tableRow = m_rowCount - 1 - m_cursorRow;
    showLabel(m_cursorLabel, m_cursorLabelText,
              labelText(m_colLabelFormat, m_rowLabelFormat, m_valueLabelFormat, m_colAxis.getValue(m_cursorCol),
                        m_rowAxis.getValue(tableRow), m_cellValues.getValue(tableRow, m_cursorCol)));
}

void TableEditor3D::updateMarkLabel()
{
    if (m_colLabelFormat.empty() || m_rowLabelFormat.empty() || m_valueLabelFormat.empty())
        return;
    showLabel(m_markLabel, m_markLabelText,
              labelText(m_colLabelFormat, m_rowLabelFormat, m_valueLabelFormat, m_markX, m_markY, m_markPoint.y));
}

void TableEditor3D::updateLoadValueLabel()
{
    if (m_valueLabelFormat.empty())
        return;
    showLabel(m_loadValueLabel, m_loadValueLabelText, wxString::Format(m_valueLabelFormat, m_loadValue));
}

namespace
{
// A missing label counts as an empty rectangle, with no width and no height.
wxRect labelRect(bcLabel* label, TextItem* item, int padding)
{
    if (label == nullptr || item == nullptr)
        return wxRect();
    return grown(label->getTextItemRect(*item), padding);
}
}

// Measures the labels with zeros in place of real values, so that the width depends on the formats
// and not on the numbers of the moment. The sample texts stay in the items until the update
// methods write the values again.
void TableEditor3D::measureLabels()
{
    if (!m_labelsCreated)
        return;
    // Until the digits have been set, a format without decimals stands in for the measurement.
    const wxString cols = m_colLabelFormat.empty() ? wxString("%5.0f") : m_colLabelFormat;
    const wxString rows = m_rowLabelFormat.empty() ? wxString("%5.0f") : m_rowLabelFormat;
    const wxString values = m_valueLabelFormat.empty() ? wxString("%5.0f") : m_valueLabelFormat;
    m_cursorLabelText->m_text = labelText(cols, rows, values, 0.0, 0.0, 0.0);
    m_markLabelText->m_text = m_cursorLabelText->m_text;
    m_loadValueLabelText->m_text = wxString::Format(values, 0.0);
    const wxRect cursor = labelRect(m_cursorLabel, m_cursorLabelText, m_labelPadding);
    const wxRect mark = labelRect(m_markLabel, m_markLabelText, m_labelPadding);
    // The two labels share one width, which keeps them aligned. With labels 120 wide, a load label
    // of 50 and a margin of 5, the total is 120 + 5 + 50 = 175.
    m_labelWidth = std::max(cursor.width, mark.width);
    if (m_loadValueEnabled)
        m_labelWidth += m_labelMargin + labelRect(m_loadValueLabel, m_loadValueLabelText, m_labelPadding).width;
}

// Places the cursor label alone in its own corner, one margin away from the edges. In a view 400
// wide, a label of 120 on the right starts at 400 - 5 - 120 = 275.
void TableEditor3D::layoutCursorLabel()
{
    if (!m_labelsCreated)
        return;
    const wxSize client = GetClientSize();
    const wxRect rect = labelRect(m_cursorLabel, m_cursorLabelText, m_labelPadding);
    const int x = (m_selectedLabelAlign & wxALIGN_RIGHT) ? client.x - m_labelMargin - rect.width : m_labelMargin;
    const int y = (m_selectedLabelAlign & wxALIGN_BOTTOM) ? client.y - m_labelMargin - rect.height : m_labelMargin;
    m_cursorLabel->setPosition(wxPoint(x, y));
}

// Places the mark label in its corner with the load label to its right on the same line.
void TableEditor3D::layoutMarkLabels()
{
    if (!m_labelsCreated)
        return;
    const wxSize client = GetClientSize();
    const wxRect mark = labelRect(m_markLabel, m_markLabelText, m_labelPadding);
    const wxRect load = labelRect(m_loadValueLabel, m_loadValueLabelText, m_labelPadding);
    const bool right = (m_markedLabelAlign & wxALIGN_RIGHT) != 0;
    const int y = (m_markedLabelAlign & wxALIGN_BOTTOM) ? client.y - m_labelMargin - mark.height : m_labelMargin;
    // On the right, the pair is placed by the measured total width, so measureLabels has to run
    // first. With a width of 175 in a 400-pixel view, the mark label starts at 220 and, being 120
    // wide, ends at 340; a load label of 50 starts at 345, one margin further on.
    m_markLabel->setPosition(wxPoint(right ? client.x - m_labelMargin - m_labelWidth : m_labelMargin, y));
    m_loadValueLabel->setPosition(
        wxPoint(right ? client.x - m_labelMargin - load.width : 2 * m_labelMargin + mark.width, y));
}

// Places all three labels together in the corner chosen for the cursor label, the cursor line
// above the mark line. The corner set for the mark label plays no part here.
void TableEditor3D::layoutLabels()
{
    if (!m_labelsCreated)
        return;
    const wxSize client = GetClientSize();
    const wxRect cursor = labelRect(m_cursorLabel, m_cursorLabelText, m_labelPadding);
    const wxRect mark = labelRect(m_markLabel, m_markLabelText, m_labelPadding);
    const wxRect load = labelRect(m_loadValueLabel, m_loadValueLabelText, m_labelPadding);
    const bool right = (m_selectedLabelAlign & wxALIGN_RIGHT) != 0;
    const int x = right ? client.x - m_labelMargin - m_labelWidth : m_labelMargin;
    const int loadX = right ? client.x - m_labelMargin - load.width : 2 * m_labelMargin + mark.width;
    int cursorY = m_labelMargin;
    // With a cursor label 20 high and a margin of 5, the mark line starts at 20 + 10 = 30, which
    // leaves one margin between the lines.
    int markY = cursor.height + 2 * m_labelMargin;
    if (m_selectedLabelAlign & wxALIGN_BOTTOM)
    {
        // At the bottom the stack is built upwards from the edge: in a view 300 high with labels
        // of 20, the mark line is at 275 and the cursor line at 250.
        markY = client.y - m_labelMargin - mark.height;
        cursorY = markY - m_labelMargin - cursor.height;
    }
    m_cursorLabel->setPosition(wxPoint(x, cursorY));
    m_markLabel->setPosition(wxPoint(x, markY));
    m_loadValueLabel->setPosition(wxPoint(loadX, markY));
}
