#pragma once

#include "formats/description/CarParameters.h"
#include "tools/races/RacesCache.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <vector>

class QUORDataLogDesc;

// Finds the races (continuous pulls of rising engine speed) in parsed text logs, sorts their
// rows into engine-speed bins and tabulates per bin the gradients, averages and the engine
// torque of the race's gear. The description is not owned and is read again at every table.
class RaceLogAnalyser
{
public:
    using Race = std::vector<int>;
    using Bin = std::vector<int>;
    using Table = std::vector<std::vector<wxString>>;

    RaceLogAnalyser();
    virtual ~RaceLogAnalyser();
    RaceLogAnalyser(const RaceLogAnalyser&) = delete;
    RaceLogAnalyser& operator=(const RaceLogAnalyser&) = delete;

    void setLogDesc(const QUORDataLogDesc* logDesc);
    // Both append to what is there: call each once.
    void findRaces();
    void binRaces();
    void binRace(const Race& race);

    Table getRacesTable();
    // Writes the table to races.csv in the files folder; false, logged, when it could not.
    bool saveRacesCsv();
    static wxString getRacesCsvPath();
    static wxString formatCsv(const Table& table);

    // The row is the race's header row counted without the table's first row.
    void setGearNo(int row, int raceNumber, int gear);
    double getEngineTorque(const wxString& fileName, int raceNumber, double gradient);
    wxString getFileName(int row) const;

    double getSlope(const wxString& column, const Bin& bin, bool widenBefore, bool widenAfter) const;
    double getAverage(const wxString& column, const Bin& bin) const;
    double getRpmSpan(const Race& race) const;
    int getBinIndex(double rpm) const;
    int getRowBinIndex(int row) const;
    static bool binHasSamples(const std::vector<Bin>& bins, int index, size_t minCount);
    void addRowLabels(Table& rows) const;
    static void appendDashes(Table& rows);
    const std::vector<int>& getBinEdges() const { return m_binEdges; }

    const std::vector<Race>& getRaces() const { return m_races; }
    const std::vector<int>& getFileStarts() const { return m_fileStarts; }
    const std::vector<std::vector<Bin>>& getRaceBins() const { return m_raceBins; }
    const CarParameters& getCarParameters() const { return *m_carParameters; }

private:
    int column(const wxString& name) const;
    double slopeOf(int columnIndex, const Bin& bin, bool widenBefore, bool widenAfter) const;
    double averageOf(int columnIndex, const Bin& bin) const;
    // NaN for a missing column or a row too short for it.
    double value(int row, int columnIndex) const;
    int rowCount() const;

    const QUORDataLogDesc* m_logDesc;
    int m_timeColumn;
    std::vector<Race> m_races;
    std::vector<int> m_binEdges;
    wxArrayString m_rowLabels;
    std::vector<int> m_fileStarts;
    std::unique_ptr<CarParameters> m_carParameters;
    std::map<int, CarParameters> m_raceParameters;
    RacesCache m_racesCache;
    std::map<int, wxString> m_headerRowFiles;
    std::vector<std::vector<Bin>> m_raceBins;
};
