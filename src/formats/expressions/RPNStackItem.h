#pragma once

#include <wx/string.h>

enum RPNItemKind
{
    RPN_ITEM_NUMBER = 0,
    RPN_ITEM_STRING = 1
};

// One value on the evaluation stack: a number, or a text whose number stays 1.0.
class RPNStackItem
{
public:
    RPNStackItem() = default;
    explicit RPNStackItem(double number) : m_number(number) {}
    RPNStackItem(const RPNStackItem&) = default;
    RPNStackItem& operator=(const RPNStackItem&) = default;
    // wxString has no move of its own; a swap keeps moving free of allocations.
    RPNStackItem(RPNStackItem&& other) noexcept : m_kind(other.m_kind), m_number(other.m_number)
    {
        m_text.swap(other.m_text);
    }
    RPNStackItem& operator=(RPNStackItem&& other) noexcept
    {
        m_kind = other.m_kind;
        m_number = other.m_number;
        m_text.swap(other.m_text);
        return *this;
    }
    virtual ~RPNStackItem() = default;

    void setNumber(double number)
    {
        m_kind = RPN_ITEM_NUMBER;
        m_number = number;
    }
    void setString(const wxString& text)
    {
        m_text = text;
        m_kind = RPN_ITEM_STRING;
    }

    int getKind() const { return m_kind; }
    bool isNumber() const { return m_kind == RPN_ITEM_NUMBER; }
    bool isString() const { return m_kind == RPN_ITEM_STRING; }
    double getNumber() const { return m_number; }
    const wxString& getString() const { return m_text; }

private:
    int m_kind = RPN_ITEM_NUMBER;
    double m_number = 1.0;
    wxString m_text;
};
