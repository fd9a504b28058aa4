/*
 * Fixed at compile time: the picture is never enlarged on the handheld build and always enlarged
 * otherwise.
 */
#include "platform/picture_scaling.h"

#ifdef OBRIX_HANDHELD
bool picture_is_enlarged() { return false; }
#else
bool picture_is_enlarged() { return true; }
#endif
