/*
 * Finds the stretches of rising engine speed in joined log rows, splits each into speed bins and
 * computes a table of slopes, averages and engine torque per bin. The calls build on each other:
 * setLogDesc, then findRaces, then binRaces, after which getRacesTable can be called as often as
 * needed. Races and bins hold row indices, not values, so the description must stay alive and
 * unchanged. getRacesTable also records which file each race heading belongs to, and setGearNo
 * looks that up to store a gear in the cache from which the next table takes it.
 */
#include "tools/races/RaceLogAnalyser.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/FileHelper.h"
#include "foundation/common/FixedPointText.h"
#include "foundation/common/Logger.h"
#include "formats/description/Helper.h"
#include "formats/filereaders/QUORDataLogDesc.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The limits of findRaces: a fall of more than 50 rpm between two rows ends a race at once, and a
// race counts only when it spans more than 1500 rpm.
const double kRaceDropLimit = -50.0;
const double kMinRaceSpan = 1500.0;
const char* const kOptionalColumns[] = {"lambda", "EGT #1", "Spark"};

// "%.3f" as printf writes it; a table holds a million of them.
wxString threePlaces(double value)
{
    wxString text;
    // Wherever the fast routine reports that it did not print the value, the slower Format takes
    // over.
    if (!FixedPointText::print(value, 0, 3, text))
        text = wxString::Format("%.3f", value);
    return text;
}
}

RaceLogAnalyser::RaceLogAnalyser()
    : m_logDesc(nullptr),
      m_timeColumn(wxNOT_FOUND),
      m_binEdges{0, 1250, 1750, 2250, 2750, 3250, 3750, 4250, 4750, 5250, 5750, 6250, 6750, 7250},
      m_carParameters(Helper::createCarParameters())
{
    // The order is fixed by getRacesTable, which fills these rows by index 0 to 8. Nine labels and
    // the heading make the ten rows per race on which the grid's row arithmetic rests.
    for (const char* label : {"Sample count:", "(filtered) drmp/dt:", "avg map:", "drmp/dt/avgmap:", "lambda:", "EGT:",
                              "Spark:", "Engine torque:", "raw drmp/dt:"})
        m_rowLabels.Add(label);
    m_racesCache.load();
}

RaceLogAnalyser::~RaceLogAnalyser()
{
    m_racesCache.save();
}

void RaceLogAnalyser::setLogDesc(const QUORDataLogDesc* logDesc)
{
    m_logDesc = logDesc;
    // Looked up once here because slopeOf needs it for each bin; a new description must therefore
    // come in through this method.
    m_timeColumn = column("Time");
}

int RaceLogAnalyser::column(const wxString& name) const
{
    return m_logDesc ? m_logDesc->getColumnNames().Index(name, true) : wxNOT_FOUND;
}

int RaceLogAnalyser::rowCount() const
{
    return m_logDesc ? static_cast<int>(m_logDesc->getRows().size()) : 0;
}

// A missing column, a row out of range or a row too short gives NaN, which passes through the
// arithmetic of the callers, so they need no checks of their own.
double RaceLogAnalyser::value(int row, int columnIndex) const
{
    if (columnIndex < 0 || row < 0 || row >= rowCount())
        return std::numeric_limits<double>::quiet_NaN();
    const DoubleObjArray& values = *m_logDesc->getRows()[static_cast<size_t>(row)];
    if (static_cast<size_t>(columnIndex) >= values.size())
        return std::numeric_limits<double>::quiet_NaN();
    return values[static_cast<size_t>(columnIndex)];
}

// Walks the joined rows of all files and gathers consecutive ones into the current race until the
// speed falls too far. The finished race is kept if its span is large enough, and a new one starts
// at the row that fell. Results are appended to m_races and m_fileStarts, so a second call would
// add to the first.
void RaceLogAnalyser::findRaces()
{
    if (!m_logDesc)
        return;
    const wxArrayString& names = m_logDesc->getColumnNames();
    for (const wxString& name : names)
        Logger::log(0, "ColumnName: " + name);
    const int timeColumn = column("Time");
    const int rpmColumn = column("RPM");
    const int mapColumn = column("MAP");
    if (timeColumn < 0 || rpmColumn < 0 || mapColumn < 0)
        return;
    Logger::log(0, wxString::Format("%d,%d,%d", timeColumn, rpmColumn, mapColumn));
    wxString missing;
    for (const char* name : kOptionalColumns)
        if (column(name) < 0)
            missing += wxString(missing.empty() ? "" : ", ") + "\"" + name + "\"";
    if (!missing.empty())
        Logger::log(0, "RaceLogAnalyser::findRaces() no column " + missing + ": its cells show --");

    const DataLogRowArray& rows = m_logDesc->getRows();
    Race current;
    double dropLimit = kRaceDropLimit;
    for (int j = 0; j < rowCount(); ++j)
    {
        // An empty row is left out. The row after it is compared with NaN, which is neither a new
        // file nor a fall, so it joins the current race.
        if (rows[static_cast<size_t>(j)]->empty())
        {
            Logger::log(0, "size == 0");
            continue;
        }
        if (j == 0)
        {
            m_fileStarts.push_back(0);
            continue;
        }
        const double dt = value(j, timeColumn) - value(j - 1, timeColumn);
        // Time running backwards means that the next file has begun. Its first row is noted as a
        // start and joins no race, as its speed has no predecessor in the same file.
        if (dt < 0)
        {
            Logger::log(0, "New LOG FILE:--------------");
            m_fileStarts.push_back(j);
            continue;
        }
        const double dr = value(j, rpmColumn) - value(j - 1, rpmColumn);
        // With 3000, 2980, 3100 and 3090 rpm, the fall of 20 is within the limit of -50 but sets
        // it to 0, so the later fall of 10 ends the race.
        if (dr < dropLimit)
        {
            if (getRpmSpan(current) > kMinRaceSpan)
                m_races.push_back(std::move(current));
            // assign also gives the vector defined contents again after the move above.
            current.assign(1, j);
            dropLimit = kRaceDropLimit;
            continue;
        }
        // One dip is forgiven; the next fall of any size ends the race.
        if (dr < 0)
            dropLimit = 0;
        current.push_back(j);
    }
    Logger::logMessage(0, "%s", "RaceLogAnalyser::print() final result:");
    for (size_t k = 0; k < m_races.size(); ++k)
        Logger::logMessage(0, "RaceNumber: %d, recordCount %d", static_cast<int>(k), static_cast<int>(m_races[k].size()));
}

double RaceLogAnalyser::getRpmSpan(const Race& race) const
{
    // Fewer than three rows are no race; the large negative result keeps them below any minimum
    // span.
    if (race.size() < 3)
        return -9999;
    const int rpmColumn = column("RPM");
    // Truncated as doubles: a huge or non-finite speed must not reach an integer conversion.
    return std::trunc(value(race.back(), rpmColumn)) - std::trunc(value(race.front(), rpmColumn));
}

int RaceLogAnalyser::getBinIndex(double rpm) const
{
    const double v = std::trunc(rpm);
    // Both edges are exclusive: 1749.9 is truncated to 1749 and falls in bin 1, between 1250 and
    // 1750, while 1750 itself gives -1, as do speeds beyond the last edge and NaN.
    for (size_t b = 0; b + 1 < m_binEdges.size(); ++b)
        if (m_binEdges[b] < v && v < m_binEdges[b + 1])
            return static_cast<int>(b);
    return -1;
}

int RaceLogAnalyser::getRowBinIndex(int row) const
{
    return getBinIndex(value(row, column("RPM")));
}

void RaceLogAnalyser::binRaces()
{
    // Appends one entry per race, so call it once after findRaces; the position in m_raceBins is
    // the race number used in the table and the cache.
    for (const Race& race : m_races)
        binRace(race);
}

void RaceLogAnalyser::binRace(const Race& race)
{
    std::vector<Bin> bins(m_binEdges.empty() ? 0 : m_binEdges.size() - 1);
    const int rpmColumn = column("RPM");
    for (const int row : race)
    {
        const int b = getBinIndex(value(row, rpmColumn));
        if (b >= 0 && static_cast<size_t>(b) < bins.size())
            bins[static_cast<size_t>(b)].push_back(row);
    }
    // Added even when no row fell into a bin, which keeps the numbering in step with m_races.
    m_raceBins.push_back(std::move(bins));
}

bool RaceLogAnalyser::binHasSamples(const std::vector<Bin>& bins, int index, size_t minCount)
{
    // Any index is allowed, so callers may ask for the neighbour before the first bin or after the
    // last and get false.
    return index >= 0 && static_cast<size_t>(index) < bins.size() && bins[static_cast<size_t>(index)].size() >= minCount;
}

void RaceLogAnalyser::addRowLabels(Table& rows) const
{
    for (const wxString& label : m_rowLabels)
        rows.push_back({label});
}

void RaceLogAnalyser::appendDashes(Table& rows)
{
    static const wxString dashes("--");
    for (auto& row : rows)
        row.push_back(dashes);
}

double RaceLogAnalyser::getSlope(const wxString& columnName, const Bin& bin, bool widenBefore, bool widenAfter) const
{
    return slopeOf(column(columnName), bin, widenBefore, widenAfter);
}

// Fits a straight line by least squares and returns its slope in column units per unit of time.
// The fit runs over all rows from the bin's first to its last, and each widening flag adds one row
// on that side, which steadies bins with few samples. A single row without widening gives 0 / 0,
// hence NaN.
double RaceLogAnalyser::slopeOf(int columnIndex, const Bin& bin, bool widenBefore, bool widenAfter) const
{
    if (bin.empty())
        return std::numeric_limits<double>::quiet_NaN();
    const int timeColumn = m_timeColumn;
    const int start = std::max(0, bin.front() - (widenBefore ? 1 : 0));
    const int end = std::min(rowCount() - 1, bin.back() + (widenAfter ? 1 : 0));
    const double t0 = value(start, timeColumn);
    const double t1 = value(end, timeColumn);
    // The samples are taken as evenly spaced between the two ends.
    const double step = (t1 - t0) / static_cast<double>(end - start);
    double n = 0, sumG = 0, sumG2 = 0, sumGF = 0, sumF = 0;
    for (int row = start, k = 0; row <= end; ++row, ++k)
    {
        const double g = t0 + k * step;
        const double f = value(row, columnIndex);
        n += 1;
        sumG += g;
        sumG2 += g * g;
        sumGF += g * f;
        sumF += f;
    }
    // For times 0, 1, 2 and values 0, 2, 4 this is (3 * 10 - 3 * 6) / (3 * 5 - 3 * 3) = 12 / 6 =
    // 2.
    return (n * sumGF - sumG * sumF) / (n * sumG2 - sumG * sumG);
}

double RaceLogAnalyser::getAverage(const wxString& columnName, const Bin& bin) const
{
    return averageOf(column(columnName), bin);
}

double RaceLogAnalyser::averageOf(int columnIndex, const Bin& bin) const
{
    // One NaN among the values makes the whole average NaN, and an empty bin gives 0 / 0, which is
    // NaN too.
    double sum = 0;
    for (const int row : bin)
        sum += value(row, columnIndex);
    return sum / static_cast<double>(bin.size());
}

wxString RaceLogAnalyser::getFileName(int row) const
{
    const wxArrayString* files = m_logDesc ? m_logDesc->getFileList() : nullptr;
    if (m_fileStarts.empty())
        return "-NA-";
    size_t file = 0;
    if (m_fileStarts.size() > 1)
    {
        // With several files a start row gets no name; findRaces puts no such row into a race.
        if (std::binary_search(m_fileStarts.begin(), m_fileStarts.end(), row))
            return "-NA-";
        // The last start at or before the row gives the file: with starts 0, 400 and 900, row 500
        // finds 900 at position 2 and so belongs to file 1. The file list must be in the order in
        // which the rows were joined.
        const auto after = std::upper_bound(m_fileStarts.begin(), m_fileStarts.end(), row);
        if (after == m_fileStarts.begin())
            return "-NA-";
        file = static_cast<size_t>(after - m_fileStarts.begin()) - 1;
    }
    if (!files || file >= files->size())
        return "-NA-";
    return (*files)[file];
}

double RaceLogAnalyser::getEngineTorque(const wxString& fileName, int raceNumber, double gradient)
{
    // The gear comes from the cache each time, so a change made by setGearNo takes effect in the
    // next table.
    const int gear = m_racesCache.getGear(fileName, raceNumber);
    auto own = m_raceParameters.find(raceNumber);
    // Each race has its own parameters, made from the shared ones on first use, so that races can
    // be in different gears.
    if (own == m_raceParameters.end())
        own = m_raceParameters.emplace(raceNumber, *m_carParameters).first;
    own->second.setGear(wxString::Format("%d", gear));
    return own->second.getEngineTorque(gradient);
}

RaceLogAnalyser::Table RaceLogAnalyser::getRacesTable()
{
    // The result is one header row, then ten rows per race. Building it also fills
    // m_headerRowFiles and m_raceParameters.
    Table table;
    std::vector<wxString> header{"Race nums"};
    for (size_t e = 0; e + 1 < m_binEdges.size(); ++e)
        header.push_back(wxString::Format("(%d-%d)", m_binEdges[e], m_binEdges[e + 1]));
    Logger::log(0, "RaceLogAnalyser::getRacesTable()");
    table.push_back(std::move(header));

    const int timeColumn = column("Time");
    const int rpmColumn = column("RPM");
    const int mapColumn = column("MAP");
    int averaged[3];
    for (int c = 0; c < 3; ++c)
        averaged[c] = column(kOptionalColumns[c]);
    const wxString dashes("--");
    for (size_t n = 0; n < m_raceBins.size(); ++n)
    {
        const std::vector<Bin>& bins = m_raceBins[n];
        const int race = static_cast<int>(n);
        Table values;
        addRowLabels(values);
        double startTime = -1.0;
        int total = 0;
        wxString counts;
        // Ends up as the first row of the last filled bin and serves to find the race's file; it
        // stays 0 when no bin is filled.
        int anchor = 0;
        for (size_t b = 0; b < bins.size(); ++b)
        {
            const Bin& bin = bins[b];
            if (bin.empty())
            {
                // Each value row still gets a cell, or the later bins would slip under the wrong
                // column.
                appendDashes(values);
                continue;
            }
            const int index = static_cast<int>(b);
            // The fit may borrow a row only from a neighbouring bin that has samples of this race.
            const bool widenBefore = binHasSamples(bins, index - 1, 1);
            const bool widenAfter = binHasSamples(bins, index + 1, 1);
            const int m = static_cast<int>(bin.size());
            total += m;
            anchor = bin.front();
            if (startTime == -1.0)
                startTime = value(bin.front(), timeColumn);
            // The raw slope uses only the bin's two end samples: 2300 rpm at 10.0 s and 2700 rpm
            // at 10.5 s give 800. A bin of one sample gives NaN.
            const double raw = (value(bin.back(), rpmColumn) - value(bin.front(), rpmColumn)) /
                               (value(bin.back(), timeColumn) - value(bin.front(), timeColumn));
            const double filtered = slopeOf(rpmColumn, bin, widenBefore, widenAfter);
            const double avgMap = averageOf(mapColumn, bin);
            counts += wxString::Format(" %d ", m);
            const double torque = getEngineTorque(getFileName(bin.front()), race, filtered);
            values[0].push_back(wxString::Format("%d", m));
            values[1].push_back(threePlaces(filtered));
            values[2].push_back(threePlaces(avgMap));
            values[3].push_back(threePlaces(filtered / avgMap));
            // Rows 4 to 6 follow the order of kOptionalColumns, which must match the labels
            // lambda, EGT and Spark.
            for (int c = 0; c < 3; ++c)
                values[4 + static_cast<size_t>(c)].push_back(
                    averaged[c] >= 0 ? threePlaces(averageOf(averaged[c], bin)) : dashes);
            values[7].push_back(threePlaces(torque));
            values[8].push_back(threePlaces(raw));
        }
        const wxString fileName = getFileName(anchor);
        values[0][0] += wxString::Format(" %d", total);
        const int gear = m_racesCache.getGear(fileName, race);
        // Taken before the heading is added, so it is the heading's own index: 1 for race 0, 11
        // for race 1.
        const int headerRow = static_cast<int>(table.size());
        Logger::logMessage(0, "------------------------------temprow = %d", headerRow);
        m_headerRowFiles[headerRow] = fileName;
        table.push_back({wxString::Format("Race Number %d (Start: %0.3f sec)", race, startTime), fileName, "Gear:",
                         wxString::Format("%d", gear)});
        for (auto& row : values)
            table.push_back(std::move(row));
        Logger::logMessage(0, "Race Number %d: (%d) %s", race, total, counts);
    }
    return table;
}

wxString RaceLogAnalyser::getRacesCsvPath()
{
    return DirHelper::getDir(DirHelper::DIR_ECU, true) + "races.csv";
}

wxString RaceLogAnalyser::formatCsv(const Table& table)
{
    wxString text;
    for (const auto& row : table)
    {
        // Every cell is followed by a semicolon, the last one too, and cell text is written as it
        // is, without quoting.
        for (const wxString& cell : row)
            text << cell << ';';
        text << '\n';
    }
    return text;
}

bool RaceLogAnalyser::saveRacesCsv()
{
    const wxString path = getRacesCsvPath();
    const wxString text = formatCsv(getRacesTable());
    // Kept in a variable so that the bytes outlive the write; the length counts UTF-8 bytes, not
    // characters.
    const wxScopedCharBuffer bytes = text.utf8_str();
    wxString reason;
    if (!FileHelper::writeAtomically(path, bytes.data(), bytes.length(), &reason))
    {
        Logger::log(Logger::LEVEL_ERROR, "RaceLogAnalyser::saveRacesCsv() cannot write " + path + ": " + reason);
        return false;
    }
    return true;
}

void RaceLogAnalyser::setGearNo(int row, int raceNumber, int gear)
{
    Logger::logMessage(0, "%s", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!RaceLogAnalyser::setGearNo");
    Logger::logMessage(0, "rowIndex=%d", row + 1);
    // row is a grid row, and the table behind it has the header on top, hence the 1 added. The
    // entry exists only after getRacesTable has run.
    const wxString fileName = m_headerRowFiles[row + 1];
    Logger::logMessage(0, "%s", "fileName" + fileName);
    m_racesCache.setGear(fileName, raceNumber, gear);
    const wxString key = wxString::Format("%i", gear);
    // The shared parameters change as well, so an entry made from them below starts with this
    // gear.
    m_carParameters->setGear(key);
    auto own = m_raceParameters.find(raceNumber);
    if (own == m_raceParameters.end())
        own = m_raceParameters.emplace(raceNumber, *m_carParameters).first;
    own->second.setGear(key);
}
