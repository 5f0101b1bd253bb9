#pragma once

// A panel hosting an editor control, told by that control when it gains or loses the focus.
class FocusParentSinkerBase
{
public:
    virtual ~FocusParentSinkerBase() = default;

    virtual void onChildFocus(bool focused) = 0;
};
