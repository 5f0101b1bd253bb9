#pragma once

#include "foundation/config/SymbolTable.h"
#include "ecudata/realtime/CalcModelResult.h"
#include "ecudata/realtime/CalcSymbol.h"
#include "ecudata/realtime/RTDataAnalyzerBase.h"

#include <climits>

// Checks every record it is handed against the limits of "calcmodel.db" in the config
// folder: for each listed symbol the records where its absolute value lies strictly between
// the row's limits (a value that is not a number too) are collected under its name.
class CalcModelAnalyzer : public RTDataAnalyzerBase
{
public:
    // Only rows whose symbol the table holds are kept. A database that cannot be opened
    // throws wxSQLite3Exception; a failing query ends the reading quietly.
    explicit CalcModelAnalyzer(const SymbolTable* symbols);
    ~CalcModelAnalyzer() override;

    void analyze(DoubleHash* values) override;

    // Records from this index on are not examined: a replay that started with this many
    // records keeps to them while live ones arrive.
    void setRecordLimit(int limit) { m_recordLimit = limit; }

    static wxString getDatabasePath();

    CalcSymbolArray m_calcSymbols;
    CalcModelResultHash m_results;

private:
    int m_recordLimit = INT_MAX;
};
