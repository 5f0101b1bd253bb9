/*
 * Keeps two lists in step, window references and maximised flags, index for index; the references
 * are weak, so a destroyed window reads as null and is passed over.
 */
#include "gui/WindowReg.h"

void WindowReg::registerWindow(wxTopLevelWindow* window)
{
    if (!window)
        return;
    m_windows.emplace_back(window);
    m_maximised.push_back(window->IsMaximized());
}

void WindowReg::recordStates()
{
    for (size_t i = 0; i < m_windows.size(); ++i)
        m_maximised[i] = m_windows[i] && m_windows[i]->IsMaximized();
}

void WindowReg::Maximize()
{
    for (size_t i = 0; i < m_windows.size(); ++i)
        if (m_maximised[i] && m_windows[i])
            m_windows[i]->Maximize(true);
}
