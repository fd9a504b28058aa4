// The codes the waiting loops read are made by the player's actions, and defined with them.
#pragma once
#include "controls/buttons.h"
