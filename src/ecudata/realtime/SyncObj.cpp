/*
 * Binds each condition to its own mutex for life.
 */
#include "ecudata/realtime/SyncObj.h"

SyncObj::SyncObj() : m_notEmpty(m_notEmptyMutex), m_notFull(m_notFullMutex) {}

SyncObj::~SyncObj() = default;
