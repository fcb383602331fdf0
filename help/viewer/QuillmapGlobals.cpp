/*
 * Holds the storage for the shared help engine and viewer geometry, which start null and zero.
 */
#include "help/viewer/QuillmapGlobals.h"

#include "help/viewer/QuillmapEngine.h"

std::shared_ptr<QuillmapEngine> QuillmapGlobals::Quillmap;
int QuillmapGlobals::QMHelpWidth = 0;
int QuillmapGlobals::QMHelpHeight = 0;
int QuillmapGlobals::QMHelpTop = 0;
int QuillmapGlobals::QMHelpLeft = 0;

void QuillmapGlobals::QMClosed() {}
