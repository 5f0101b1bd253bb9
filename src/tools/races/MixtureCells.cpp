/*
 * Sorts the samples of parsed logs into bins of engine speed and pressure and turns each filled
 * bin inside the shown table into a cell with its text and band. collect first adds up lambda,
 * target and sample count per bin in flat arrays, then divides the sums and lets bandOf judge the
 * two means. Nothing is kept between calls.
 */
#include "tools/races/MixtureCells.h"

#include "foundation/common/Logger.h"
#include "formats/filereaders/QUORDataLogDesc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
// The sums cover speeds below 50000 rpm and pressures below 2500, far more than the table shows; a
// sample beyond the table is added to a bin that the final loops do not read.
const int kSpeedBins = 100;
const int kPressureBins = 250;

// The bin of a value, or -1 outside 0 .. bins - 1; truncated as a double so that no huge or
// non-finite value reaches an integer conversion.
int mixtureBinOf(double value, double width, int bins)
{
    // A NaN fails the comparison below and gives -1. Truncation goes towards zero, so a value just
    // below zero, such as -3 with width 10, still lands in bin 0.
    const double bin = std::trunc(value / width);
    return bin >= 0 && bin < bins ? static_cast<int>(bin) : -1;
}
}

MixtureCells::Band MixtureCells::bandOf(float meanLambda, float meanTarget)
{
    const float d = meanLambda - meanTarget;
    // The limits are exclusive, and a NaN difference fails both tests and comes out as far.
    if (d > -0.05f && d < 0.05f)
        return BAND_CLOSE;
    if (d > -0.1f && d < 0.1f)
        return BAND_NEAR;
    return BAND_FAR;
}

std::vector<MixtureCells::Cell> MixtureCells::collect(const QUORDataLogDesc& logDesc)
{
    std::vector<Cell> cells;
    const wxArrayString& names = logDesc.getColumnNames();
    const int rpm = names.Index("RPM", true);
    const int lambda = names.Index("lambda", true);
    const int target = names.Index("lambdaTarget", true);
    const int map = names.Index("MAP", true);
    if (rpm < 0 || lambda < 0 || target < 0 || map < 0)
    {
        Logger::log(0, "QUORDataLogMixtureView: the logs lack one of the columns RPM, MAP, lambda, lambdaTarget");
        return cells;
    }
    // One more than the highest of the four indices: a row at least this long can be read in all
    // four columns.
    const size_t needed = static_cast<size_t>(std::max(std::max(rpm, lambda), std::max(target, map))) + 1;
    std::vector<double> lambdaSums(kSpeedBins * kPressureBins, 0.0);
    std::vector<double> targetSums(kSpeedBins * kPressureBins, 0.0);
    std::vector<uint32_t> counts(kSpeedBins * kPressureBins, 0);
    const DataLogRowArray& rows = logDesc.getRows();
    const std::vector<size_t>& nameRows = logDesc.getNameRows();
    size_t nextNameRow = 0;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // Rows and name rows are walked forward together, which relies on the name rows being in
        // ascending order.
        while (nextNameRow < nameRows.size() && nameRows[nextNameRow] < i)
            ++nextNameRow;
        if (nextNameRow < nameRows.size() && nameRows[nextNameRow] == i)
            continue;
        const DoubleObjArray& row = *rows[i];
        if (row.size() < needed)
            continue;
        const int c = mixtureBinOf(row[static_cast<size_t>(rpm)], 500.0, kSpeedBins);
        const int r = mixtureBinOf(row[static_cast<size_t>(map)], 10.0, kPressureBins);
        if (c < 0 || r < 0)
            continue;
        // Bins lie speed by speed: 3200 rpm at pressure 95 gives c 6, r 9 and index 6 * 250 + 9 =
        // 1509. The loops that read the sums must use the same formula.
        const size_t cell = static_cast<size_t>(c * kPressureBins + r);
        lambdaSums[cell] += row[static_cast<size_t>(lambda)];
        targetSums[cell] += row[static_cast<size_t>(target)];
        ++counts[cell];
    }
    for (int c = 0; c < kCols; ++c)
    {
        for (int r = 0; r < kRows; ++r)
        {
            const size_t cell = static_cast<size_t>(c * kPressureBins + r);
            const uint32_t n = counts[cell];
            if (n == 0)
                continue;
            const float meanLambda = static_cast<float>(lambdaSums[cell] / n);
            const float meanTarget = static_cast<float>(targetSums[cell] / n);
            cells.push_back({r, c,
                             wxString::Format("lambda=%3.2f\nCollected=%u\nlambda_Target=%3.2f",
                                              static_cast<double>(meanLambda), static_cast<unsigned>(n),
                                              static_cast<double>(meanTarget)),
                             bandOf(meanLambda, meanTarget)});
        }
    }
    return cells;
}
