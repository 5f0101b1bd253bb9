#pragma once

class FocusParentSinkerBase;

// A control that tells its hosting panel when it gains or loses the keyboard focus.
class FocusParentSinkerClientIF
{
public:
    virtual ~FocusParentSinkerClientIF() = default;

    // Not owned; null stops the reports.
    virtual void setFocusParentSink(FocusParentSinkerBase* sink) = 0;
};
