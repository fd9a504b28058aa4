// The animated flame behind menus and pauses. The flame itself arrives with its own
// module; until then the pump reports that it drew nothing.
#pragma once

void obrix_xflame_setup();
// Advances the flame by one frame; returns false when nothing was drawn (flame off or
// not available), so waiting loops know to sleep instead of spinning.
bool obrix_run_flame();
