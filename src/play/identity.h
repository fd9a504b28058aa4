// Player identities: a name and the level the player starts the next game at.
#pragma once
#include <string>

struct person {
    std::string name;
    int level = 0;
};
