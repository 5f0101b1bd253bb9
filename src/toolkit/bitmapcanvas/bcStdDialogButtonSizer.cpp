#include "toolkit/bitmapcanvas/bcStdDialogButtonSizer.h"

#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"
#include "toolkit/bitmapcanvas/bcWrapper.h"

#include <wx/defs.h>

bcStdDialogButtonSizer::bcStdDialogButtonSizer() : wxBoxSizer(wxHORIZONTAL) {}

bcStdDialogButtonSizer::~bcStdDialogButtonSizer() = default;

void bcStdDialogButtonSizer::AddButton(BitmapCanvasWidgetBase* button)
{
    if (!button)
        return;
    switch (button->getPropertyLong(BitmapCanvasWidgetBase::PROP_ID, 0))
    {
    case wxID_OK:
    case wxID_YES:
    case wxID_SAVE: m_buttonAffirmative = button; break;
    case wxID_APPLY: m_buttonApply = button; break;
    case wxID_NO: m_buttonNegative = button; break;
    case wxID_CANCEL: m_buttonCancel = button; break;
    case wxID_HELP:
    case wxID_CONTEXT_HELP: m_buttonHelp = button; break;
    default: break;
    }
}

void bcStdDialogButtonSizer::Realize()
{
    Add(0, 0, 1, wxEXPAND, 0);
    for (BitmapCanvasWidgetBase* button :
         {m_buttonAffirmative, m_buttonNegative, m_buttonCancel, m_buttonApply, m_buttonHelp})
        if (button)
            Add(new bcWrapper(button), 0, wxALIGN_CENTER | wxLEFT | wxRIGHT, 2);
}
