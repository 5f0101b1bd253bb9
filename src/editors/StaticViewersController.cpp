/*
 * Supplies the controller's base behaviour: an out-of-line destructor and a default that refuses
 * dropped files.
 */
#include "editors/StaticViewersController.h"

StaticViewersController::~StaticViewersController() = default;

bool StaticViewersController::dropFiles(const wxArrayString& /*filenames*/)
{
    return false;
}
