#include "shell/gui/WindowReg.h"

#include "foundation/common/Logger.h"

#include <cstddef>

void WindowReg::registerWindow(wxTopLevelWindow* window)
{
    if (!window)
        return;
    // Windows come and go between two hides; their dead entries would pile up.
    for (size_t i = m_windows.size(); i-- > 0;)
        if (!m_windows[i])
        {
            m_windows.erase(m_windows.begin() + static_cast<std::ptrdiff_t>(i));
            m_maximised.erase(m_maximised.begin() + static_cast<std::ptrdiff_t>(i));
        }
    if (isRegistered(window))
        return;
    m_windows.emplace_back(window);
    m_maximised.push_back(window->IsMaximized());
}

bool WindowReg::isRegistered(const wxTopLevelWindow* window) const
{
    for (const auto& entry : m_windows)
        if (entry && entry.get() == window)
            return true;
    return false;
}

void WindowReg::recordStates()
{
    for (size_t i = 0; i < m_windows.size(); ++i)
        m_maximised[i] = m_windows[i] && m_windows[i]->IsMaximized();
}

void WindowReg::record(wxWindow* window)
{
    m_list.emplace_back(window);
    m_shown.push_back(window->IsShown());
    for (wxWindow* child : window->GetChildren())
        record(child);
}

void WindowReg::UpdateList()
{
    Logger::logMessage(0, "WindowReg::UpdateList");
    // The maximised states go with the shown states: both are what a later Maximize restores.
    recordStates();
    m_list.clear();
    m_shown.clear();
    if (m_mainWindow)
        record(m_mainWindow);
    Logger::logMessage(0, "m_WindowArray.GetCount() = %i", static_cast<int>(m_list.size()));
}

void WindowReg::Minimize()
{
    // Weak references: a window destroyed since the list was made is passed over.
    for (const auto& window : m_list)
        if (window)
            window->Hide();
}

void WindowReg::Maximize()
{
    Logger::logMessage(0, "WindowReg::Maximize() START");
    int cycle = 0;
    for (size_t i = 0; i < m_list.size(); ++i, ++cycle)
        if (m_shown[i] && m_list[i])
            m_list[i]->Show();
    for (size_t i = 0; i < m_windows.size(); ++i)
        if (m_maximised[i] && m_windows[i])
            m_windows[i]->Maximize(true);
    Logger::logMessage(0, "WindowReg::Maximize() END cycle=%i", cycle);
}
