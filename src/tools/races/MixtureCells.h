#pragma once

#include <wx/string.h>

#include <vector>

class QUORDataLogDesc;

// The filled cells of the mixture table worked out from parsed mixture logs: per engine-speed
// bin of 500 rpm (columns 0 .. 16) and pressure bin of 10 (rows 0 .. 25), the mean lambda,
// the sample count and the mean target, banded by how far the two means lie apart.
class MixtureCells
{
public:
    enum Band
    {
        BAND_CLOSE = 0,
        BAND_NEAR = 1,
        BAND_FAR = 2
    };
    struct Cell
    {
        int row;
        int col;
        wxString text;
        Band band;
    };

    static const int kRows = 26;
    static const int kCols = 17;

    // Column by column; empty when a column is missing (logged once). Each file's
    // column-name row is no sample.
    static std::vector<Cell> collect(const QUORDataLogDesc& logDesc);
    // Close within 0.05 of the target, near within 0.1, far beyond.
    static Band bandOf(float meanLambda, float meanTarget);
};
