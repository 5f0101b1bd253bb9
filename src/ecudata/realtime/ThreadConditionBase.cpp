/*
 * Binds all seven conditions to m_mutex1 and hands them out by number, so a waiter holds the same
 * mutex whichever one it picks.
 */
#include "ecudata/realtime/ThreadConditionBase.h"

ThreadConditionBase::ThreadConditionBase()
    : m_condition1(m_mutex1), m_condition2(m_mutex1), m_condition3(m_mutex1), m_condition4(m_mutex1),
      m_condition5(m_mutex1), m_condition6(m_mutex1), m_condition7(m_mutex1)
{
}

ThreadConditionBase::~ThreadConditionBase() = default;

wxCondition& ThreadConditionBase::getCondition(int number)
{
    wxCondition* conditions[] = {&m_condition1, &m_condition2, &m_condition3, &m_condition4,
                                 &m_condition5, &m_condition6, &m_condition7};
    // 3 gives m_condition3 at index 2; 0 or 8 falls back to the first.
    if (number < 1 || number > 7)
        number = 1;
    return *conditions[number - 1];
}
