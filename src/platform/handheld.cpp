/*
 * Reports whether OBRIX_HANDHELD was defined when this file was compiled.
 */
#include "platform/handheld.h"

bool handheld_build() {
#ifdef OBRIX_HANDHELD
    return true;
#else
    return false;
#endif
}
