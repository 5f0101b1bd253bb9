#include "bitmapcanvas/BitmapCanvasParentBase.h"

#include "bitmapcanvas/bcThemeTables.h"

void BitmapCanvasParentBase::initDefaultTheme(int themeId)
{
    setDefaultTheme(themeId);
}
