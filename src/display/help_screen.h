// The help screen: what the game is about and which keys play it, over whatever was
// shown. F1 (and h in the game menu) calls it up on the desktop.
#pragma once

#include <string>
#include <vector>

// The help's paragraphs, in the order shown; the keys they name are the bindings in use.
std::vector<std::string> help_paragraphs();

// Draws the help page over the whole screen. Returns where its paragraphs end and where
// the closing line ("Press any key to go back.") begins: the text must end above it.
struct HelpPage {
    int text_bottom;
    int footer_top;
};
HelpPage draw_help();

// Shows the help until any key, button or mouse press (or a window close), then puts back
// the picture it covered: the screen and the widget layer as they were.
void show_help();
