// Whether this is the handheld build. The desktop departs from the handheld's look and
// controls in a few places for a new player's sake (readable text colours and a dark
// backing behind text, padded menu items, the clock inside its box, wrapped notices,
// captions and outcome words, the end of zero high scores, checked new names, ...); each
// of those asks this, so the handheld keeps its own behaviour.
#pragma once

bool handheld_build();
