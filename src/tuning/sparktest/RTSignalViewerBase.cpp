/*
 * Keeps the defaulted constructor and destructor out of the header.
 */
#include "tuning/sparktest/RTSignalViewerBase.h"

RTSignalViewerBase::RTSignalViewerBase() = default;

RTSignalViewerBase::~RTSignalViewerBase() = default;
