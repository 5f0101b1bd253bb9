#pragma once

#include <wx/window.h>

#include <dlfcn.h>

// The width in pixels in which the text entry of a text field or a combo box draws its text,
// as the toolkit lays it out on screen; -1 when it has no entry. Looked up at run time: the
// tests do not link GTK themselves.
inline int entryTextWidth(wxWindow* window)
{
    struct Rectangle
    {
        int x, y, width, height;
    };
    using BinChild = void* (*)(void*);
    using IsA = int (*)(void*, unsigned long);
    using EntryType = unsigned long (*)();
    using TextArea = void (*)(void*, Rectangle*);
    auto binChild = reinterpret_cast<BinChild>(dlsym(RTLD_DEFAULT, "gtk_bin_get_child"));
    auto binType = reinterpret_cast<EntryType>(dlsym(RTLD_DEFAULT, "gtk_bin_get_type"));
    auto entryType = reinterpret_cast<EntryType>(dlsym(RTLD_DEFAULT, "gtk_entry_get_type"));
    auto isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    auto textArea = reinterpret_cast<TextArea>(dlsym(RTLD_DEFAULT, "gtk_entry_get_text_area"));
    void* widget = window->GetHandle();
    if (!binChild || !binType || !entryType || !isA || !textArea || widget == nullptr)
        return -1;
    // A combo box holds its entry; a text field's widget is a scrolled view or the entry itself.
    void* entry = isA(widget, entryType()) ? widget : isA(widget, binType()) ? binChild(widget) : nullptr;
    if (entry == nullptr || !isA(entry, entryType()))
        return -1;
    Rectangle area{0, 0, 0, 0};
    textArea(entry, &area);
    return area.width;
}
