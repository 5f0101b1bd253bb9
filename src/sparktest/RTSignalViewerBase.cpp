#include "sparktest/RTSignalViewerBase.h"

RTSignalViewerBase::RTSignalViewerBase() = default;

RTSignalViewerBase::~RTSignalViewerBase() = default;
