// Whether the game's 640x480 picture is enlarged for the display.
#pragma once

// A desktop shows the picture enlarged to fit its screen; the handheld's display is the
// picture itself.
bool picture_is_enlarged();
