// The flame animation is not built yet: nothing is drawn and the flame layer keeps its
// initial solid black, which is exactly what players see with the flame switched off.
#include "xflame.h"

void obrix_xflame_setup() {}

bool obrix_run_flame() { return false; }
