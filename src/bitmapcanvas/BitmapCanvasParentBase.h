#pragma once

// The host side of the drawn-widget toolkit. For now only what start-up needs of it.
class BitmapCanvasParentBase
{
public:
    virtual ~BitmapCanvasParentBase() = default;

    // Installs the toolkit's built-in theme under theme 1, or under the id when it is not -1.
    static void initDefaultTheme(int themeId = -1);
};
