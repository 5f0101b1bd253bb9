#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigBase.h"

#include "support/TempDir.h"
#include "support/TestPaths.h"
#include "support/HttpTestServerSetting.h"

#include <wx/utils.h>

#include <string>

// The report windows' surroundings: the shipped program tree for fonts, icons and the widget
// theme, and a fresh writable one whose settings name the report server.
namespace ErrorReportTree
{
inline void open(const TempDir& writable, const std::string& serverUrl)
{
    wxSetEnv("QUORDIR_RW", writable.path());
    DirHelper::init(TestPaths::programDir());
    BitmapCanvasParentBase::initDefaultTheme();
    TempDir::writeText(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "k5gui.cfg",
                       "[webservice]\nreportserver=" + serverUrl + "/\n" + kAllowHttpTestServerLine);
    ConfigBase::destroyConfigFiles();
    ConfigBase::registerConfigFiles();
}

inline void close()
{
    ConfigBase::destroyConfigFiles();
    wxUnsetEnv("QUORDIR_RW");
}
}
