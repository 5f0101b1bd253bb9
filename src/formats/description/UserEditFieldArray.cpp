#include "formats/description/UserEditFieldArray.h"

#include <utility>

UserEditFieldArray::UserEditFieldArray(const UserEditFieldArray& other)
{
    m_fields.reserve(other.m_fields.size());
    for (const auto& field : other.m_fields)
        m_fields.push_back(std::make_unique<UserEditField>(*field));
}

UserEditFieldArray& UserEditFieldArray::operator=(const UserEditFieldArray& other)
{
    if (this != &other)
    {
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
    // A dialog has a handful of fields: room for several at once rather than one, two, four.
    if (m_fields.empty())
        m_fields.reserve(8);
    m_fields.push_back(std::move(field));
}
