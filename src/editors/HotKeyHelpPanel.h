#pragma once

class wxBitmap;
class wxHotKeyManager;

// The hot-key overlay both table editors show: one line per bound key, its title and its key
// strings, on a translucent card sized to the text.
class HotKeyHelpPanel
{
public:
    // A new bitmap the caller owns, for a client of the given height: the text is as large as
    // fits (5 to 9.5 points), the card trunc(W1 + W2 + 40) x trunc(count x 1.6 size + 22).
    static wxBitmap* create(wxHotKeyManager* manager, int height);
};
