#pragma once

#include <wx/sizer.h>

class BitmapCanvasWidgetBase;

// A row of drawn dialog buttons, filed into their roles by widget id and laid out to the right
// in a fixed order. The buttons stay with their canvas.
class bcStdDialogButtonSizer : public wxBoxSizer
{
public:
    bcStdDialogButtonSizer();
    ~bcStdDialogButtonSizer() override;

    // Ids other than the standard ones of the five roles are ignored; a later button of a role
    // replaces the earlier one.
    void AddButton(BitmapCanvasWidgetBase* button);
    void SetAffirmativeButton(BitmapCanvasWidgetBase* button) { m_buttonAffirmative = button; }
    void SetNegativeButton(BitmapCanvasWidgetBase* button) { m_buttonNegative = button; }
    void SetCancelButton(BitmapCanvasWidgetBase* button) { m_buttonCancel = button; }

    // Once, after the buttons are filed.
    void Realize();

    BitmapCanvasWidgetBase* GetAffirmativeButton() const { return m_buttonAffirmative; }
    BitmapCanvasWidgetBase* GetApplyButton() const { return m_buttonApply; }
    BitmapCanvasWidgetBase* GetNegativeButton() const { return m_buttonNegative; }
    BitmapCanvasWidgetBase* GetCancelButton() const { return m_buttonCancel; }
    BitmapCanvasWidgetBase* GetHelpButton() const { return m_buttonHelp; }

private:
    BitmapCanvasWidgetBase* m_buttonAffirmative = nullptr;
    BitmapCanvasWidgetBase* m_buttonApply = nullptr;
    BitmapCanvasWidgetBase* m_buttonNegative = nullptr;
    BitmapCanvasWidgetBase* m_buttonCancel = nullptr;
    BitmapCanvasWidgetBase* m_buttonHelp = nullptr;
};
