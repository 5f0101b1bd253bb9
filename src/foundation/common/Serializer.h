#pragma once

#include "foundation/common/Serializable.h"

// Runs one object through a stream as one bracketed object, in whichever direction the
// stream goes. Items the reader does not take are stepped over by the closing bracket.
template <class T>
class Serializer
{
public:
    virtual ~Serializer() = default;

    virtual bool apply(wxSerialize& stream, T& object)
    {
        stream.EnterObject();
        if (stream.IsWriting())
            stream << object;
        else
            stream >> object;
        stream.LeaveObject();
        return stream.IsOk();
    }
};
