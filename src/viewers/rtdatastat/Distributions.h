#pragma once

#include <wx/string.h>

#include <cstdint>

// Sampled curves and sample sets are arrays made with new[]; the caller frees them with
// delete[]. A call that makes no array sets *out to null.

// Writes count lines "x,value" with x from `from` in steps of (to - from) / count, replacing
// what the file held. A null values pointer touches nothing and counts as done; false when
// the file cannot be written, which then keeps its earlier content.
bool writeCurveText(const wxString& path, double from, double to, int32_t count, const double* values);

// Seeded alike on every call, so equal arguments give equal samples. sigma >= 0.
void sampleNormal(uint32_t count, double mean, double sigma, double** out);
// Uniform on [min, max); min <= max.
void sampleUniform(uint32_t count, double min, double max, double** out);

// The normal density at count points from `from` on in steps of (to - from) / count; returns
// the largest of them. Sigma 0 or an empty range gives no array and 0. A mean or sigma that
// the density cannot take throws std::domain_error before anything is allocated.
double normalCurve(double mean, double sigma, double from, double to, int32_t count, double** out);
