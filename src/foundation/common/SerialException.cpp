/*
 * Turns the code an exception carries into two texts: a message for the user and the enumerator's
 * own spelling. Both methods switch on m_code, so a new code needs a case in each; without one the
 * message loses its specific sentence and the name reads "INVALID".
 */
#include "foundation/common/SerialException.h"

wxString SerialException::getMessage() const
{
    wxString message = "It seems that there is some problems with Quor communication.\n";
    switch (m_code)
    {
    case SP_WRITE_ERROR:
        message += "Cannot write to serial port!\n";
        break;
    case SP_CANNOT_OPEN:
        message += "Cannot open serial port!\n";
        break;
    case SP_CANNOT_CLEAR_BUFF:
        message += "Serial port flooded with junk data!\n";
        break;
    case SP_CANNOT_INIT_ECU:
        message += "Cannot initialize ECU!\n";
        break;
    // SP_UNKNOWN ends here too, leaving just the opening sentence and the closing advice.
    default:
        break;
    }
    return message + "Check power, cables and serial port settings.";
}

wxString SerialException::getErrorName() const
{
    switch (m_code)
    {
    case SP_UNKNOWN:
        return "SP_UNKNOWN";
    case SP_WRITE_ERROR:
        return "SP_WRITE_ERROR";
    case SP_CANNOT_OPEN:
        return "SP_CANNOT_OPEN";
    case SP_CANNOT_CLEAR_BUFF:
        return "SP_CANNOT_CLEAR_BUFF";
    case SP_CANNOT_INIT_ECU:
        return "SP_CANNOT_INIT_ECU";
    default:
        return "INVALID";
    }
}
