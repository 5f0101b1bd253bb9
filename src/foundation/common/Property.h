#pragma once

#include <cstdio>
#include <cstdlib>

// A member that reads and writes through its owner's getter and setter, so that a value
// computed on demand can still be used like a field: `camera.yaw = 30; float y = camera.yaw;`.
// Bound once to its owner; it does not travel with copies, which would leave it bound to
// the object it was copied from.
template <class Owner, class T>
class Property
{
public:
    using Setter = void (Owner::*)(T);
    using Getter = T (Owner::*)() const;

    Property() = default;
    Property(Owner* owner, Setter setter, Getter getter) { bind(owner, setter, getter); }
    Property(const Property&) = delete;

    void bind(Owner* owner, Setter setter, Getter getter)
    {
        m_owner = owner;
        m_setter = setter;
        m_getter = getter;
    }

    Property& operator=(const T& value)
    {
        checkBound();
        (m_owner->*m_setter)(value);
        return *this;
    }
    // Takes the other property's value, not its binding.
    Property& operator=(const Property& other) { return *this = other.get(); }

    T get() const
    {
        checkBound();
        return (m_owner->*m_getter)();
    }
    operator T() const { return get(); }

private:
    // Kept in release builds too: an unbound property would call through a null pointer.
    void checkBound() const
    {
        if (m_owner && m_setter && m_getter)
            return;
        std::fprintf(stderr, "common/Property.h: assertion failed: property without owner, setter or getter\n");
        std::abort();
    }

    Owner* m_owner = nullptr;
    Setter m_setter = nullptr;
    Getter m_getter = nullptr;
};
