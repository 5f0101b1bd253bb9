/*
 * Passes an update on to the dialogs, if there are any.
 */
#include "application/app/UserMenuRefresher.h"

#include "shell/gui/UserDialogBase.h"

void UserMenuRefresher::update()
{
    if (m_dialogs)
        m_dialogs->updateMenuItems(m_menuBar);
}
