/*
 * Holds edit fields through owning pointers and copies them deeply, so a copy and its source share
 * no field.
 */
#include "parsers/UserEditFieldArray.h"

#include <utility>

UserEditFieldArray::UserEditFieldArray(const UserEditFieldArray& other)
{
    m_fields.reserve(other.m_fields.size());
    // Each pointer is dereferenced here, so a null one must not be added.
    for (const auto& field : other.m_fields)
        m_fields.push_back(std::make_unique<UserEditField>(*field));
}

UserEditFieldArray& UserEditFieldArray::operator=(const UserEditFieldArray& other)
{
    if (this != &other)
    {
        // The copy is complete before the swap; if it throws, this array keeps its old fields.
        UserEditFieldArray copy(other);
        m_fields.swap(copy.m_fields);
    }
    return *this;
}

void UserEditFieldArray::Add(const UserEditField& field)
{
    m_fields.push_back(std::make_unique<UserEditField>(field));
}

void UserEditFieldArray::Add(std::unique_ptr<UserEditField> field)
{
    m_fields.push_back(std::move(field));
}
