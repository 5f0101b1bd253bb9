#pragma once

#include "toolkit/bitmapcanvas/SymbolCatalogIF.h"

// One entry of the descriptor store's symbol table; the symbol chooser reads the same records.
using GaugeSymbolRecord = SymbolRecord;
