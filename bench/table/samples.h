// Medians of repeated measurements, and ratios taken pair by pair: each
// ratio comes from two figures measured one right after the other, so a
// drift in the machine's speed during the run moves both.
#pragma once

#include <vector>

namespace benchtable {

double median(std::vector<double> values); // 0 for none

// The median of a[i] / b[i] over the pairs (those with b[i] > 0).
double pairedRatio(const std::vector<double>& a, const std::vector<double>& b);

} // namespace benchtable
