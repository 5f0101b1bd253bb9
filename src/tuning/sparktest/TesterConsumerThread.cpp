#include "tuning/sparktest/TesterConsumerThread.h"

TesterConsumerThread::TesterConsumerThread(RTDataMgrBase* manager) : GUIConsumerThread(manager) {}

void TesterConsumerThread::OnExit()
{
    GUIConsumerThread::OnExit();
    // The last touch of anything the owner frees; the object deletes itself after this.
    m_gone.set_value();
}
