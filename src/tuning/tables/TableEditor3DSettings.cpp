// TableEditor3D, split by concern: the view's pose and options in the settings file and the gauge store.
#include "tuning/tables/TableEditor3D.h"

#include "foundation/common/Logger.h"
#include "foundation/config/ConfigFile.h"
#include "viewers/widgets/GaugeDescManager.h"

#include <climits>
#include <cmath>

namespace
{
// The group itself holds the options shared by the 3D views; the pose of a view without a gauge
// lies in a subgroup named after the view.
const char* const s_globalGroup = "/table_editor_3d";
const char* const s_table3D = "table3D";

// Keys go to the settings file, titles to the user, flags to the drawing code. The align value
// indexes all three arrays, so a change of order or a new corner must be made in each of them and
// in the enum's range.
const char* const s_alignKeys[] = {"TOP_LEFT", "TOP_RIGHT", "BOTTOM_LEFT", "BOTTOM_RIGHT"};
const char* const s_alignTitles[] = {"Top-Left", "Top-Right", "Bottom-Left", "Bottom-Right"};
const int s_alignFlags[] = {0, wxALIGN_RIGHT, wxALIGN_BOTTOM, wxALIGN_RIGHT | wxALIGN_BOTTOM};

// Settings are written and read in the C locale whatever the user's; a text that is no
// finite number keeps the field.
void readNumber(ConfigFile& file, const char* key, double& field)
{
    wxString text;
    double value = 0.0;
    // The field is assigned last, after every test has passed: "12,5" stops the C locale parse at
    // the comma, so the field keeps what it had.
    if (file.read(wxString(key), text) && text.ToCDouble(&value) && std::isfinite(value))
        field = value;
}

void writeNumber(ConfigFile& file, const char* key, double value)
{
    // Six digits after the point: 0.1234567 is stored as 0.123457, so a pose read back may differ
    // slightly from the one saved.
    file.write(wxString(key), wxString::FromCDouble(value, 6));
}

// Unlike readNumber(), this has no earlier value to keep: a key that is absent, null, not
// convertible or not finite gives 0.
double variantDouble(const wxVariantHash& map, const char* key)
{
    const auto found = map.find(wxString(key));
    double value = 0.0;
    if (found == map.end() || found->second.IsNull() || !found->second.Convert(&value) || !std::isfinite(value))
        return 0.0;
    return value;
}

// Same rule as variantDouble(), with false for a key that is absent, null or not convertible.
bool variantBool(const wxVariantHash& map, const char* key)
{
    const auto found = map.find(wxString(key));
    bool value = false;
    if (found == map.end() || found->second.IsNull() || !found->second.Convert(&value))
        return false;
    return value;
}
}

// Fills the pose fields from the view's own subgroup. What the file lacks keeps the value the
// caller put in, so the caller's defaults hold for a view that has not been saved yet.
void loadViewSettings(const wxString& name, View3DSettings& settings)
{
    ConfigFile* file = getConfigFile(SETTINGS_PROGRAM);
    if (file == nullptr)
        return;
    // The path stays set on the file object, so each function that reads or writes here sets its
    // own path first and does not depend on which one ran before.
    file->setPath(wxString(s_globalGroup) + "/" + name);
    if (file->getNumberOfEntries(false) == 0)
        return;
    readNumber(*file, "RotationX", settings.rotationX);
    readNumber(*file, "RotationY", settings.rotationY);
    readNumber(*file, "CameraEyeX", settings.cameraEyeX);
    readNumber(*file, "CameraEyeY", settings.cameraEyeY);
    readNumber(*file, "Zoom", settings.zoom);
    wxString text;
    // Any text but "true", in whatever case, hides the axes, even "1"; an absent entry keeps the
    // caller's value.
    if (file->read(wxString("ShowAxes"), text))
        settings.showAxes = text.IsSameAs("true", false);
}

void saveViewSettings(const wxString& name, const View3DSettings& settings)
{
    ConfigFile* file = getConfigFile(SETTINGS_PROGRAM);
    if (file == nullptr)
        return;
    file->setPath(wxString(s_globalGroup) + "/" + name);
    writeNumber(*file, "RotationX", settings.rotationX);
    writeNumber(*file, "RotationY", settings.rotationY);
    writeNumber(*file, "CameraEyeX", settings.cameraEyeX);
    writeNumber(*file, "CameraEyeY", settings.cameraEyeY);
    writeNumber(*file, "Zoom", settings.zoom);
    file->write(wxString("ShowAxes"), wxString(settings.showAxes ? "true" : "false"));
    // One save after all six entries, rather than one for each.
    file->save();
}

// Fills the same pose fields from the gauge store. Without a store, or when it answers with a
// negative number, the settings stay as they are; after that all six fields are overwritten, and a
// key missing from the map turns into 0 or false.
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
    // The store's keys are not those of the settings file: "CameraEyey" and "ZoomLevel" here,
    // "CameraEyeY" and "Zoom" there. They must match saveTable3DSettings() to the letter, or the
    // field reads as 0.
    settings.cameraEyeY = variantDouble(map, "CameraEyey");
    settings.zoom = variantDouble(map, "ZoomLevel");
    settings.showAxes = variantBool(map, "ShowAxes");
}

void saveTable3DSettings(int gaugeId, GaugeDescManager* store, const View3DSettings& settings)
{
    if (store == nullptr)
        return;
    // All six keys go in together, since loadTable3DSettings() takes an absent one as 0 or false.
    wxVariantHash map;
    map["RotationX"] = wxVariant(settings.rotationX);
    map["RotationY"] = wxVariant(settings.rotationY);
    map["CameraEyeX"] = wxVariant(settings.cameraEyeX);
    map["CameraEyey"] = wxVariant(settings.cameraEyeY);
    map["ZoomLevel"] = wxVariant(settings.zoom);
    map["ShowAxes"] = wxVariant(settings.showAxes);
    store->SaveGaugeSettings(s_table3D, gaugeId, map);
}

int parseCursorMovingMode(const wxString& text)
{
    // Unknown text counts as RELATIVE, the same default loadParams() uses for an absent entry.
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

int parseLabelAlign(const wxString& text)
{
    // Takes both spellings: the file's key in any case, the title in its exact case. "bottom_left"
    // is found, while "bottom-left" matches neither and falls to TOP_LEFT.
    for (int align = TOP_LEFT; align <= BOTTOM_RIGHT; ++align)
        if (text.IsSameAs(s_alignKeys[align], false) || text == s_alignTitles[align])
            return align;
    return TOP_LEFT;
}

wxString labelAlignKey(int align)
{
    // A value out of range gives the TOP_LEFT key instead of reading past the array.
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

int labelAlignFlags(int align)
{
    // The corners become wxWidgets alignment bits: bottom-right joins two of them, and top-left is
    // 0 because left and top are the defaults.
    return align >= TOP_LEFT && align <= BOTTOM_RIGHT ? s_alignFlags[align] : 0;
}

std::vector<int> labelFontSizes()
{
    std::vector<int> sizes;
    // Both ends are included, which makes 13 sizes.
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

wxString defaultLabelFontSizeTitle()
{
    // Must stay equal to the fallback in loadParams() and be one of labelFontSizes(), as it is the
    // first choice of a read-only list.
    return "14";
}

// Reads the four shared options. With no settings file the caller's values stay; otherwise all
// four are set, from the entry or from a fixed default, and the pose fields are left alone.
void TableEditor3D::loadParams(View3DSettings& settings)
{
    ConfigFile* file = getConfigFile(SETTINGS_PROGRAM);
    if (file == nullptr)
        return;
    file->setPath(s_globalGroup);
    wxString text;
    // The log line is for an absent entry; one with unknown text is turned into the default by the
    // parser without a message.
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
    // Base 10 makes "013" read as 13, not as octal 11. The limits matter where long is wider than
    // int: 3000000000 would not survive the cast, so it gives 14. Sizes outside the offered list
    // are kept.
    if (file->read(wxString("labelFontSize"), text) && text.ToLong(&size, 10) && size >= INT_MIN && size <= INT_MAX)
        settings.labelFontSize = int(size);
    else
        settings.labelFontSize = 14;
}

void TableEditor3D::saveParams(const View3DSettings& settings)
{
    ConfigFile* file = getConfigFile(SETTINGS_PROGRAM);
    if (file == nullptr)
        return;
    file->setPath(s_globalGroup);
    // An entry that already reads as the value, in whatever spelling the user wrote it
    // ("absolute", "Bottom-Right", "013"), stays as it is.
    wxString text;
    long size = 0;
    // The comparison is between parsed values, so unknown text, which parses as RELATIVE, also
    // stays when RELATIVE is saved.
    if (!file->read(wxString("cursorMovingMode"), text) || parseCursorMovingMode(text) != settings.cursorMovingMode)
        file->write(wxString("cursorMovingMode"), cursorMovingModeKey(settings.cursorMovingMode));
    if (!file->read(wxString("selectedLabelAlign"), text) || parseLabelAlign(text) != settings.selectedLabelAlign)
        file->write(wxString("selectedLabelAlign"), labelAlignKey(settings.selectedLabelAlign));
    if (!file->read(wxString("markedLabelAlign"), text) || parseLabelAlign(text) != settings.markedLabelAlign)
        file->write(wxString("markedLabelAlign"), labelAlignKey(settings.markedLabelAlign));
    if (!file->read(wxString("labelFontSize"), text) || !text.ToLong(&size, 10) || size != settings.labelFontSize)
        file->write(wxString("labelFontSize"), wxString::Format("%d", settings.labelFontSize));
    file->save();
}

void TableEditor3D::loadViewState()
{
    View3DSettings settings;
    // A gauge id of -1 means the view has no gauge record, so its pose is kept under its name;
    // saveViewState() must make the same choice.
    if (m_gaugeId == -1)
        loadViewSettings(m_name, settings);
    else
        loadTable3DSettings(m_gaugeId, m_descStore, settings);
    // Fills other fields than the pose loaders do, so neither undoes the other.
    loadParams(settings);
    m_rotationX = settings.rotationX;
    m_rotationY = settings.rotationY;
    m_cameraEye.x = settings.cameraEyeX;
    m_cameraEye.y = settings.cameraEyeY;
    m_zoom = settings.zoom;
    m_axes.setVisible(settings.showAxes);
    m_cursorMovingMode = settings.cursorMovingMode;
    // The members hold wxWidgets flags from here on, not align values, and must not be passed to
    // labelAlignKey() or labelAlignTitle().
    m_selectedLabelAlign = labelAlignFlags(settings.selectedLabelAlign);
    m_markedLabelAlign = labelAlignFlags(settings.markedLabelAlign);
    m_labelFontSize = settings.labelFontSize;
}

void TableEditor3D::saveViewState()
{
    // Just the pose is copied. The shared options keep their defaults in this object, which does
    // no harm because neither function called below writes them.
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
