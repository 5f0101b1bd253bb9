#pragma once

class QUORGaugeDesc;

// A widget's property editor, given to it by its factory: opens the descriptor editor on the
// widget without waiting, on the given descriptor or, with none, on the widget's own.
// edit answers -1 when there is nothing to edit and 1 once the editor is open.
class QuorWidgetBaseEditorBase
{
public:
    virtual ~QuorWidgetBaseEditorBase() = default;
    virtual int edit(QUORGaugeDesc* descriptor) = 0;
};
