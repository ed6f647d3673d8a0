#pragma once

// What the fuzz targets that run Qt share. Each target is a program of its own and includes
// this header from its one source file.

#include <QtGlobal>

// LeakSanitizer checks every input for memory it lost. Qt's font fallback lookups leave a few
// hundred bytes of fontconfig's patterns unreferenced the first time a font falls back for a
// script; that memory is allocated and lost inside libfontconfig, not by this code.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// Qt's offscreen platform and the fonts of this build tree's configuration, unless the caller
// names another; called before the application object is made.
inline void useOffscreenPlatformAndBuildFonts()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", CHAT_FONTCONFIG_FILE);
}
