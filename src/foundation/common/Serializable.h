#pragma once

#include "foundation/common/wxSerialize.h"

#include <type_traits>

// An object that knows how to put itself into a typed stream and take itself back out.
class Serializable
{
public:
    virtual ~Serializable() = default;
    virtual void writeTo(wxSerialize& stream) = 0;
    virtual void readFrom(wxSerialize& stream) = 0;
};

// Only for Serializable objects: a catch-all template would outbid the stream's own
// conversions for plain values.
template <class T, class = std::enable_if_t<std::is_base_of_v<Serializable, T>>>
wxSerialize& operator<<(wxSerialize& stream, T& object)
{
    object.writeTo(stream);
    return stream;
}

template <class T, class = std::enable_if_t<std::is_base_of_v<Serializable, T>>>
wxSerialize& operator>>(wxSerialize& stream, T& object)
{
    object.readFrom(stream);
    return stream;
}
