#pragma once

#include "foundation/common/ObserverBase.h"

// Shows every text it is told in a message box and writes it to the program log.
class MessageBoxObserver : public ObserverBase
{
public:
    MessageBoxObserver() = default;

    using ObserverBase::notify;
    void notify(int value) override {}
    void notify(int value, int total) override {}
    // Returns when the user has closed the box.
    void notify(const wxString& text) override;
    void notify(const wxString& title, const wxString& message, int maximum) override {}
};
