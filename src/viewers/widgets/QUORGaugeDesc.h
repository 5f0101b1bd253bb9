#pragma once

#include "foundation/common/wxVariantHash.h"
#include "viewers/widgets/ColoredArea.h"

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <cstdint>
#include <string>
#include <vector>

// How a live value is scaled and labelled on a widget: a keyed property set with typed
// accessors, its coloured ranges (owned) and the scale labels derived from the properties.
class QUORGaugeDesc
{
public:
    QUORGaugeDesc();
    // Properties and areas only: the copy starts with no labels, symbol name or title.
    QUORGaugeDesc(const QUORGaugeDesc& other);
    // Replaces areas and properties; labels, symbol name and title stay the target's own.
    QUORGaugeDesc& operator=(const QUORGaugeDesc& other);
    virtual ~QUORGaugeDesc();

    wxString getName();
    void setName(const wxString& name);
    wxString getType();
    void setType(const wxString& type);
    wxString getUnit();
    void setUnit(const wxString& unit);
    // As stored: widgets print through checkedNumFormat.
    wxString getNumFormat();
    void setNumFormat(const wxString& format);
    double getLo();
    void setLo(double lo);
    double getHi();
    void setHi(double hi);
    int32_t getScale();
    // 0 and below are ignored: labels divide by the scale.
    void setScale(int32_t scale);
    int32_t getMajorDiv();
    void setMajorDiv(int32_t divisions);
    int32_t getMinorDiv();
    void setMinorDiv(int32_t divisions);
    int32_t getStartAngle();
    void setStartAngle(int32_t angle);
    int32_t getEndAngle();
    void setEndAngle(int32_t angle);
    int32_t getLD();
    void setLD(int32_t decimals);
    int32_t getVD();
    void setVD(int32_t decimals);
    int32_t getTitleAngle();
    int32_t getTitlePos();
    int32_t getUnitAngle();
    int32_t getUnitPos();
    int32_t getValueAngle();
    int32_t getValuePos();
    // Any property read as a real number; 0 when absent or not a number.
    double getReal(const char* key) { return getDouble(key); }

    wxString getSymbolName() const { return m_symbolName; }
    void setSymbolName(const wxString& name) { m_symbolName = name; }
    void setTitle(const wxString& title) { m_title = title; }

    double getStartAngleRad();
    int32_t getSweepAngle();
    double getSweepAngleRad();
    int32_t getTotalMinorDiv();
    wxString getAutoNumFormat();
    // The "numformat" when it holds exactly one floating conversion, else "%.0f"; a stored
    // format comes from a database or an imported gauge set and is handed to printf.
    wxString checkedNumFormat();
    // The value printed with checkedNumFormat.
    wxString formatValue(double value);
    // The same into the text, whose storage is reused, with the format that formatStamp has
    // just checked: for a caller printing on every frame.
    void formatValueAtStamp(double value, wxString& text);
    // Changes whenever the checked format is made again, and no two descriptors ever hand
    // out the same number, so a text kept with it is current while the number is.
    uint64_t formatStamp();
    void buildScaleLabels();
    wxString toString();
    ColoredArea* findColoredArea(int32_t id);
    // Case-insensitive by "name", in the shape a pointer-array sort passes.
    static int compareByName(QUORGaugeDesc** first, QUORGaugeDesc** second);

    wxArrayString m_scaleLabels;
    ColoredAreaRefArray m_coloredAreas;
    wxVariantHash m_properties;

private:
    wxString getText(const char* key);
    double getDouble(const char* key);
    int32_t getInt(const char* key);
    double readDouble(const char* key);
    int32_t readInt(const char* key);
    // A number as last read, kept while its entry holds the same data (the way the checked
    // format is kept): the gauges read their range and angles on every value.
    double keptNumber(const char* key, bool whole);

    struct KeptNumber
    {
        std::string name;
        bool whole;
        wxString key;
        wxVariant source;
        double value;
    };
    std::vector<KeptNumber> m_keptNumbers;

    wxString m_symbolName;
    wxString m_title;
    // Whether the "numformat" entry is still the one last checked.
    bool isCheckedFormatCurrent() const;
    // "%f", "%.2f", "%3.1f": a width and a precision, no flags, nothing around the conversion.
    static bool readPlainFixed(const std::string& format, int& width, int& precision);
    static uint64_t nextFormatStamp();

    // The "numformat" entry's value as last checked, and what the check made of it, so that
    // a refused format is reported once and a value is not re-checked on every frame. The
    // held reference makes any later write to the entry (setter, m_properties directly, a
    // replaced or cleared map) give it new data, which is how a change is seen.
    wxVariant m_checkedFormatSource;
    wxString m_checkedFormat;
    std::string m_checkedFormatUtf8;
    bool m_checkedFormatValid = false;
    uint64_t m_formatStamp = 0;
    // The checked format is "%W.Pf" and printed without printf.
    bool m_plainFixed = false;
    int m_plainWidth = 0;
    int m_plainPrecision = 0;
};

// The descriptor store's list, which every widget chooses from; the store owns the entries.
using QUORGaugeDescArray = std::vector<QUORGaugeDesc*>;
