#include "foundation/common/ObserverBase.h"

#include <atomic>

namespace
{
std::atomic<int> s_lastId{0};
}

ObserverBase::ObserverBase() : m_id(++s_lastId)
{
}
