/*
 * Holds a gauge's settings as named variants and turns them into numbers, value texts and scale
 * labels. Setters write to the property map; numeric getters read through keptNumber, which
 * converts an entry again only after it was replaced. The number format is likewise checked once
 * per stored entry and then used by the formatting methods. Scale labels do not follow the
 * settings: buildScaleLabels must run again after a change. Getters may add entries and update the
 * caches, so even reading changes the object and needs a guard when threads share it.
 */
#include "viewers/widgets/QUORGaugeDesc.h"

#include "foundation/common/FixedPointText.h"
#include "foundation/common/Logger.h"
#include "formats/filereaders/CSVConverter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace
{
constexpr double kRadiansPerDegree = 0.01745329;
// A scale with more marks than this is not drawable; it gets no labels rather than a loop
// that runs for minutes.
constexpr double kMaxScaleLabels = 10000.0;
// printf precision beyond this only pads zeros.
constexpr int kMaxLabelDecimals = 30;

// The limits are tested first because casting a double outside the int32 range is undefined. NaN
// gives 0, and fractions are cut towards zero, so 2.9 gives 2 and -2.9 gives -2.
int32_t clampToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// The decimal sign is a point whatever the locale, and the whole text must be a number: " 2.5 "
// gives 2.5, but "12 px" gives 0.
double textToDouble(const wxString& text)
{
    double value = 0.0;
    if (!text.Strip(wxString::both).ToCDouble(&value))
        return 0.0;
    return value;
}

wxString printDouble(const std::string& format, double value)
{
    char buffer[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The format has passed the writers' check: one floating conversion, nothing else read.
    int length = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    if (length < 0)
        return wxString();
    // snprintf returns the length the full text needs, without the closing zero. 127 characters
    // still fit here; 1e300 with "%f" needs 308 and is printed again into a buffer of the right
    // size.
    if (static_cast<size_t>(length) < sizeof buffer)
        return wxString::FromUTF8(buffer, static_cast<size_t>(length));
    std::string wide(static_cast<size_t>(length) + 1, '\0');
    length = std::snprintf(&wide[0], wide.size(), format.c_str(), value);
#pragma GCC diagnostic pop
    if (length < 0)
        return wxString();
    return wxString::FromUTF8(wide.data(), static_cast<size_t>(length));
}
} // namespace

// The defaults go through the setters into the property map. They give a sweep of 405 - 135 = 270
// degrees with 10 * 5 = 50 minor divisions.
QUORGaugeDesc::QUORGaugeDesc()
    : m_title(wxS("QUOR"))
{
    setName(wxS("defaultgauge"));
    setType(wxString());
    setUnit(wxString());
    setNumFormat(wxS("%.0f"));
    setLo(0.0);
    setHi(1000.0);
    setScale(1);
    setMajorDiv(10);
    setMinorDiv(5);
    setStartAngle(135);
    setEndAngle(405);
    setLD(1);
    setVD(0);
}

QUORGaugeDesc::QUORGaugeDesc(const QUORGaugeDesc& other)
{
    *this = other;
}

// Copies the coloured areas and the properties; title, symbol name and scale labels stay as they
// were. The caches need no reset, because they compare the data of the entries and notice the
// replaced ones. An area found before must be looked up again by its id.
QUORGaugeDesc& QUORGaugeDesc::operator=(const QUORGaugeDesc& other)
{
    if (this == &other)
        return *this;
    m_coloredAreas.Empty();
    for (size_t i = 0; i < other.m_coloredAreas.GetCount(); ++i)
        m_coloredAreas.Add(other.m_coloredAreas[i]);
    m_properties = other.m_properties;
    return *this;
}

QUORGaugeDesc::~QUORGaugeDesc() = default;

// A missing key gets a null entry and reads as empty text. An entry of another type is turned into
// text, so a long 5 gives "5".
wxString QUORGaugeDesc::getText(const char* key)
{
    wxVariant& value = m_properties[wxString::FromAscii(key)];
    if (value.IsNull())
        return wxString();
    if (value.GetType() == wxS("string"))
        return value.GetString();
    return value.MakeString();
}

double QUORGaugeDesc::getDouble(const char* key)
{
    return keptNumber(key, false);
}

int32_t QUORGaugeDesc::getInt(const char* key)
{
    return static_cast<int32_t>(keptNumber(key, true));
}

// Caches one converted number per key and kind. Whole and fractional readings are held apart
// because one entry can give both: 2.7 reads as 2 through getInt and as 2.7 through getDouble.
double QUORGaugeDesc::keptNumber(const char* key, bool whole)
{
    KeptNumber* kept = nullptr;
    for (KeptNumber& number : m_keptNumbers)
    {
        if (number.whole == whole && number.name == key)
        {
            kept = &number;
            break;
        }
    }
    if (kept != nullptr)
    {
        const auto found = m_properties.find(kept->key);
        // Compares the address of the data, not its value. That is reliable because source holds a
        // reference: the old data stays alive, so its address cannot be reused, and a shared
        // variant is not overwritten in place. A null entry matches a null source and keeps its 0.
        if (found != m_properties.end() && found->second.GetData() == kept->source.GetData())
            return kept->value;
    }
    else
    {
        m_keptNumbers.push_back({key, whole, wxString::FromAscii(key), wxVariant(), 0.0});
        // Taken after the insertion, which may move the entries; the reads below add none.
        kept = &m_keptNumbers.back();
    }
    // Read as ever (an absent entry is added), then held: a later write to the entry, in
    // place or not, gives it other data.
    kept->value = whole ? readInt(key) : readDouble(key);
    kept->source = m_properties[kept->key];
    return kept->value;
}

double QUORGaugeDesc::readDouble(const char* key)
{
    wxVariant& value = m_properties[wxString::FromAscii(key)];
    if (value.IsNull())
        return 0.0;
    if (value.GetType() == wxS("string"))
        return textToDouble(value.GetString());
    double result = 0.0;
    // An entry that cannot be converted counts as 0, like a missing one.
    if (!value.Convert(&result))
        return 0.0;
    return result;
}

int32_t QUORGaugeDesc::readInt(const char* key)
{
    wxVariant& value = m_properties[wxString::FromAscii(key)];
    if (value.IsNull())
        return 0;
    const wxString type = value.GetType();
    // Doubles and texts both pass through a double, so 2.7 and "2.7" give 2, and 1e12 gives the
    // largest int32 instead of overflowing.
    if (type == wxS("double"))
        return clampToInt32(value.GetDouble());
    if (type == wxS("string"))
        return clampToInt32(textToDouble(value.GetString()));
    long result = 0;
    if (!value.Convert(&result))
        return 0;
    return clampToInt32(static_cast<double>(result));
}

wxString QUORGaugeDesc::getName() { return getText("name"); }
void QUORGaugeDesc::setName(const wxString& name) { m_properties[wxS("name")] = wxVariant(name); }
wxString QUORGaugeDesc::getType() { return getText("type"); }
void QUORGaugeDesc::setType(const wxString& type) { m_properties[wxS("type")] = wxVariant(type); }
wxString QUORGaugeDesc::getUnit() { return getText("unit"); }
void QUORGaugeDesc::setUnit(const wxString& unit) { m_properties[wxS("unit")] = wxVariant(unit); }
wxString QUORGaugeDesc::getNumFormat() { return getText("numformat"); }
void QUORGaugeDesc::setNumFormat(const wxString& format) { m_properties[wxS("numformat")] = wxVariant(format); }
double QUORGaugeDesc::getLo() { return getDouble("Lo"); }
void QUORGaugeDesc::setLo(double lo) { m_properties[wxS("Lo")] = wxVariant(lo); }
double QUORGaugeDesc::getHi() { return getDouble("Hi"); }
void QUORGaugeDesc::setHi(double hi) { m_properties[wxS("Hi")] = wxVariant(hi); }
int32_t QUORGaugeDesc::getScale() { return getInt("scale"); }

void QUORGaugeDesc::setScale(int32_t scale)
{
    // The scale is a divisor in buildScaleLabels; zero or a negative value is ignored and the old
    // scale stays.
    if (scale <= 0)
        return;
    m_properties[wxS("scale")] = wxVariant(static_cast<long>(scale));
}

int32_t QUORGaugeDesc::getMajorDiv() { return getInt("MajorDiv"); }
// Whole numbers are widened to long, the integer type that wxVariant stores.
void QUORGaugeDesc::setMajorDiv(int32_t divisions) { m_properties[wxS("MajorDiv")] = wxVariant(static_cast<long>(divisions)); }
int32_t QUORGaugeDesc::getMinorDiv() { return getInt("MinorDiv"); }
void QUORGaugeDesc::setMinorDiv(int32_t divisions) { m_properties[wxS("MinorDiv")] = wxVariant(static_cast<long>(divisions)); }
int32_t QUORGaugeDesc::getStartAngle() { return getInt("StartAngle"); }
void QUORGaugeDesc::setStartAngle(int32_t angle) { m_properties[wxS("StartAngle")] = wxVariant(static_cast<long>(angle)); }
int32_t QUORGaugeDesc::getEndAngle() { return getInt("EndAngle"); }
void QUORGaugeDesc::setEndAngle(int32_t angle) { m_properties[wxS("EndAngle")] = wxVariant(static_cast<long>(angle)); }
int32_t QUORGaugeDesc::getLD() { return getInt("LD"); }
void QUORGaugeDesc::setLD(int32_t decimals) { m_properties[wxS("LD")] = wxVariant(static_cast<long>(decimals)); }
int32_t QUORGaugeDesc::getVD() { return getInt("VD"); }
void QUORGaugeDesc::setVD(int32_t decimals) { m_properties[wxS("VD")] = wxVariant(static_cast<long>(decimals)); }
// The constructor makes no entry for these six angles and positions, so they read 0 until one is
// stored.
int32_t QUORGaugeDesc::getTitleAngle() { return getInt("TitleAngle"); }
int32_t QUORGaugeDesc::getTitlePos() { return getInt("TitlePos"); }
int32_t QUORGaugeDesc::getUnitAngle() { return getInt("UnitAngle"); }
int32_t QUORGaugeDesc::getUnitPos() { return getInt("UnitPos"); }
int32_t QUORGaugeDesc::getValueAngle() { return getInt("ValueAngle"); }
int32_t QUORGaugeDesc::getValuePos() { return getInt("ValuePos"); }

double QUORGaugeDesc::getStartAngleRad()
{
    return getStartAngle() * kRadiansPerDegree;
}

int32_t QUORGaugeDesc::getSweepAngle()
{
    // Subtracted as doubles, since two int32 angles far apart would overflow. An end angle below
    // the start gives a negative sweep.
    return clampToInt32(static_cast<double>(getEndAngle()) - getStartAngle());
}

double QUORGaugeDesc::getSweepAngleRad()
{
    return (static_cast<double>(getEndAngle()) - getStartAngle()) * kRadiansPerDegree;
}

int32_t QUORGaugeDesc::getTotalMinorDiv()
{
    // Multiplied as doubles for the same reason: a product beyond int32 ends at the limit.
    return clampToInt32(static_cast<double>(getMajorDiv()) * getMinorDiv());
}

// The wider the range, the fewer the decimals. The comparisons are strict, so the default range of
// exactly 1000 gets "%3.1f", not "%.0f". An empty or reversed range falls through to the last
// line.
wxString QUORGaugeDesc::getAutoNumFormat()
{
    const double range = getHi() - getLo();
    if (range > 1000)
        return wxS("%.0f");
    if (range > 100)
        return wxS("%3.1f");
    if (range > 10)
        return wxS("%2.2f");
    if (range > 1)
        return wxS("%1.2f");
    if (range > 0.1)
        return wxS("%1.2f");
    return wxS("%.0f");
}

// Tells whether the cached format still belongs to the stored entry, by the address of its data.
// It uses find rather than the index operator, so it adds no entry; a missing one counts as null
// data. The flag separates that case from a format that was not checked yet.
bool QUORGaugeDesc::isCheckedFormatCurrent() const
{
    if (!m_checkedFormatValid)
        return false;
    static const wxString key(wxS("numformat"));
    const auto found = m_properties.find(key);
    const wxVariantData* now = found == m_properties.end() ? nullptr : found->second.GetData();
    return now == m_checkedFormatSource.GetData();
}

wxString QUORGaugeDesc::checkedNumFormat()
{
    if (isCheckedFormatCurrent())
        return m_checkedFormat;
    const wxString stored = getNumFormat();
    const wxScopedCharBuffer utf8 = stored.utf8_str();
    const std::string text(utf8.data(), utf8.length());
    // getNumFormat made the entry if it was missing.
    m_checkedFormatSource = m_properties[wxS("numformat")];
    // Set for a rejected format too, so the message below is logged once per stored entry and not
    // for each value printed.
    m_checkedFormatValid = true;
    if (CSVConverter::isFormatSafe(text, false))
    {
        m_checkedFormat = stored;
        m_checkedFormatUtf8 = text;
    }
    else
    {
        Logger::logMessage(0, "%s in line:%d number format \"%s\" of descriptor %s is not one floating conversion, using %%.0f",
                           __PRETTY_FUNCTION__, __LINE__, stored, getName());
        m_checkedFormat = wxS("%.0f");
        m_checkedFormatUtf8 = "%.0f";
    }
    m_plainFixed = readPlainFixed(m_checkedFormatUtf8, m_plainWidth, m_plainPrecision);
    // A new stamp is taken even if the text is the same as before, so texts kept under the old
    // stamp are made again.
    m_formatStamp = nextFormatStamp();
    return m_checkedFormat;
}

wxString QUORGaugeDesc::formatValue(double value)
{
    if (!isCheckedFormatCurrent())
        checkedNumFormat();
    wxString text;
    formatValueAtStamp(value, text);
    return text;
}

// Expects a current checked format: formatValue or formatStamp must have run since the last
// change. The fixed-point printer is tried first for plain formats; when it declines a value,
// printf does the work.
void QUORGaugeDesc::formatValueAtStamp(double value, wxString& text)
{
    if (m_plainFixed && FixedPointText::print(value, m_plainWidth, m_plainPrecision, text))
        return;
    text = printDouble(m_checkedFormatUtf8, value);
}

// "%f", "%.2f", "%3.1f": a width and a precision, no flags, nothing around the conversion.
bool QUORGaugeDesc::readPlainFixed(const std::string& format, int& width, int& precision)
{
    size_t at = 0;
    // Reads at most two digits and leaves at behind them. In "%3.1f" the width becomes 3, the
    // precision 1, and at stops on the final f. "%100f" stops on its third digit, fails the last
    // test and is left to printf.
    auto number = [&format, &at](int& into) {
        into = 0;
        const size_t start = at;
        while (at < format.size() && format[at] >= '0' && format[at] <= '9' && at - start < 2)
            into = into * 10 + (format[at++] - '0');
        return at > start;
    };
    if (format.size() < 2 || format[at++] != '%')
        return false;
    // A leading 0 is the zero-padding flag.
    if (at < format.size() && format[at] == '0')
        return false;
    if (!number(width))
        width = 0;
    // These are printf's own rules: no precision means 6, and a point without digits, as in "%.f",
    // means 0.
    precision = 6;
    if (at < format.size() && format[at] == '.')
    {
        ++at;
        if (!number(precision))
            precision = 0;
    }
    // The length is compared first, so format[at] is read only when exactly one character is left.
    return at + 1 == format.size() && format[at] == 'f' && precision <= kMaxLabelDecimals;
}

uint64_t QUORGaugeDesc::nextFormatStamp()
{
    // Shared by every descriptor: a stamp names one checked format of one descriptor.
    static std::atomic<uint64_t> last{0};
    // The first stamp is 1, which leaves 0 free to mean no stamp. The atomic counter keeps stamps
    // distinct across threads.
    return ++last;
}

// Lets a caller keep formatted texts: while the stamp is unchanged, the same value gives the same
// text. It also readies the format for formatValueAtStamp.
uint64_t QUORGaugeDesc::formatStamp()
{
    if (!isCheckedFormatCurrent())
        checkedNumFormat();
    return m_formatStamp;
}

// Makes one label per major mark, with the bounds divided by the scale. The defaults 0 to 1000,
// scale 1 and 10 divisions give a step of 100 and the eleven labels "0.0" to "1000.0"; with scale
// 100 they run from "0.0" to "10.0". Labels are cleared first, so settings that cannot be drawn
// leave an empty list.
void QUORGaugeDesc::buildScaleLabels()
{
    m_scaleLabels.Clear();
    const double hi = getHi();
    const double lo = getLo();
    const double range = hi - lo;
    // Held as a double so that a zero scale, like zero divisions below, gives an infinity or NaN
    // for the test to catch instead of an integer division by zero.
    const double scale = getScale();
    const double rangePerScale = range / scale;
    const double step = rangePerScale / getMajorDiv();
    const double start = lo / scale;
    const double end = hi / scale;
    // Only a positive finite step reaches the end; a range with more marks than can be
    // drawn (or whose step vanishes against its bounds) gets none.
    if (!std::isfinite(step) || !(step > 0) || !std::isfinite(start) || !std::isfinite(end))
        return;
    // This limit also keeps the later cast to long in range. The second test catches bounds so
    // large that adding a step changes nothing, such as 1e17 with a step of 1.
    if ((end - start) / step > kMaxScaleLabels || start + step == start)
        return;
    const int decimals = std::clamp(static_cast<int>(getLD()), 0, kMaxLabelDecimals);
    // Each mark is counted from the start: adding the step again and again rounds at every
    // sum, and a step close to the bounds' precision then gives more marks than divisions.
    // The small allowance keeps the last mark where the division leaves it just short.
    const long marks = static_cast<long>(std::floor((end - start) / step + 1e-9));
    // Both ends get a mark, hence one label more than there are steps. As an example of the
    // allowance, 0.3 / 0.1 comes out just under 3, and floor alone would drop the last mark.
    for (long i = 0; i <= marks; ++i)
        m_scaleLabels.Add(wxString::Format("%.*f", decimals, start + static_cast<double>(i) * step));
}

wxString QUORGaugeDesc::toString()
{
    wxString text = wxString::Format("Name : %s \nSymbol Name : %s \nMin Value : %f \nMax Value : %f \nScale factor: %i \nMajor divisions: %i \n",
                                     getName(), m_symbolName, getLo(), getHi(), static_cast<int>(getScale()),
                                     static_cast<int>(getMajorDiv()));
    for (size_t i = 0; i < m_coloredAreas.GetCount(); ++i)
    {
        const ColoredArea& area = m_coloredAreas[i];
        text += wxString::Format("min value : %f; max value : %f; ", area.min, area.max);
        text += wxS("\n");
    }
    return text;
}

// The id -1 stands for no area, so an area that carries it is not found. With duplicate ids the
// first one wins. The pointer leads into the array and holds until the areas change.
ColoredArea* QUORGaugeDesc::findColoredArea(int32_t id)
{
    if (id == -1)
        return nullptr;
    for (size_t i = 0; i < m_coloredAreas.GetCount(); ++i)
    {
        if (m_coloredAreas[i].id == id)
            return &m_coloredAreas[i];
    }
    return nullptr;
}

// A sort callback that gets pointers to the array's elements, which are themselves pointers;
// neither may be null. Names that differ only in case compare as equal, so their order is not
// fixed.
int QUORGaugeDesc::compareByName(QUORGaugeDesc** first, QUORGaugeDesc** second)
{
    return (*first)->getName().CmpNoCase((*second)->getName());
}
