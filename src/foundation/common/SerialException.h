#pragma once

#include "foundation/common/QuorExceptionBase.h"

// A failure of the link to the device: a port that cannot be opened or written to, or a
// device that does not answer its initialisation.
class SerialException : public QuorExceptionBase
{
public:
    enum Code
    {
        SP_UNKNOWN = -200,
        SP_WRITE_ERROR = -150,
        SP_CANNOT_OPEN = -100,
        SP_CANNOT_CLEAR_BUFF = -99,
        SP_CANNOT_INIT_ECU = -80
    };

    explicit SerialException(int code) : QuorExceptionBase(code) {}

    wxString getMessage() const override;
    wxString getErrorName() const override;
};
