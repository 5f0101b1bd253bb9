#pragma once

#include "formats/filereaders/QUORDataLogDesc.h"
#include "formats/lineparsers/ParserBase.h"

// Reads tab-separated text logs (mixture logs "*.xls", race logs "*.csv"): line 0 of each
// file is skipped, line 1 gives the column names when none are known yet, and every line
// from line 1 on with exactly one field per column becomes a row of doubles. Each file's
// column-name line so arrives as a row of zeros, listed among the description's name rows.
class QUORLogParser : public ParserBase
{
public:
    QUORLogParser();
    ~QUORLogParser() override;

    void parseLine() override;

    // The description stays valid, and owned here, as long as the parser lives.
    QUORDataLogDesc* getLogDesc();

private:
    QUORDataLogDesc m_logDesc;
};
