#pragma once

#include "formats/description/UserEditField.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

// The field lines of a dialog. Each field is its own heap object, so a pointer to one stays
// valid while more are added; copying the array copies the fields, so a filtered copy can
// replace the original without the two sharing anything.
class UserEditFieldArray
{
    using Storage = std::vector<std::unique_ptr<UserEditField>>;

public:
    template <typename Field, typename Base>
    class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = UserEditField;
        using difference_type = std::ptrdiff_t;
        using pointer = Field*;
        using reference = Field&;

        explicit Iterator(Base at) : m_at(at) {}
        reference operator*() const { return **m_at; }
        pointer operator->() const { return m_at->get(); }
        Iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++m_at;
            return before;
        }
        bool operator==(const Iterator& other) const { return m_at == other.m_at; }
        bool operator!=(const Iterator& other) const { return m_at != other.m_at; }

    private:
        Base m_at;
    };
    using iterator = Iterator<UserEditField, Storage::iterator>;
    using const_iterator = Iterator<const UserEditField, Storage::const_iterator>;

    UserEditFieldArray() = default;
    UserEditFieldArray(const UserEditFieldArray& other);
    UserEditFieldArray& operator=(const UserEditFieldArray& other);
    UserEditFieldArray(UserEditFieldArray&&) = default;
    UserEditFieldArray& operator=(UserEditFieldArray&&) = default;
    ~UserEditFieldArray() = default;

    // Appends a copy of the field.
    void Add(const UserEditField& field);
    // Appends the field itself, without a copy.
    void Add(std::unique_ptr<UserEditField> field);
    void Clear() { m_fields.clear(); }
    size_t GetCount() const { return m_fields.size(); }
    size_t size() const { return m_fields.size(); }
    bool empty() const { return m_fields.empty(); }
    // Null past the end.
    UserEditField* at(size_t index) const { return index < m_fields.size() ? m_fields[index].get() : nullptr; }
    // The index must be below the count.
    UserEditField& operator[](size_t index) const { return *m_fields[index]; }

    iterator begin() { return iterator(m_fields.begin()); }
    iterator end() { return iterator(m_fields.end()); }
    const_iterator begin() const { return const_iterator(m_fields.begin()); }
    const_iterator end() const { return const_iterator(m_fields.end()); }

private:
    Storage m_fields;
};
