/*
 * The canvas is held as a plain pointer and never deleted here.
 */
#include "help/render/qmCanvParser.h"

qmCanvParser::qmCanvParser(qmCanvas* owner) : mOwner(owner) {}
