#pragma once

#include <boost/accumulators/accumulators.hpp>
#include <boost/accumulators/statistics/count.hpp>
#include <boost/accumulators/statistics/max.hpp>
#include <boost/accumulators/statistics/min.hpp>
#include <boost/accumulators/statistics/stats.hpp>
#include <boost/accumulators/statistics/sum.hpp>
#include <boost/accumulators/statistics/weighted_mean.hpp>
#include <boost/accumulators/statistics/weighted_sum.hpp>
#include <boost/accumulators/statistics/weighted_variance.hpp>

// The running statistics of one table cell. Samples are added as acc(x, weight = w); every
// caller passes weight 1, so the mean is the plain mean and the variance the population one
// (divided by n). Readers look at count first: an empty cell's min, max and mean mean nothing.
using RTCellAccumulator = boost::accumulators::accumulator_set<
    double,
    boost::accumulators::stats<boost::accumulators::tag::count, boost::accumulators::tag::min,
                               boost::accumulators::tag::max, boost::accumulators::tag::sum_of_weights,
                               boost::accumulators::tag::weighted_sum, boost::accumulators::tag::weighted_mean,
                               boost::accumulators::tag::weighted_variance>,
    double>;
