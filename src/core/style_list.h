// The one way the piece, colour and sound style lists are filled and emptied: each list
// holds `num_style`, `choice` and the `style` pointers it owns.
#pragma once
#include <string>
#include <vector>

// Loads each file of `folder` named in `names` with `load`, which returns null (having
// said why) for a file it rejects; the others still make a usable list. The last style
// whose name holds "Default" becomes the choice.
template <typename List, typename Load>
void load_style_list(List* list, const std::string& folder, const std::vector<std::string>& names,
                     Load load) {
    for (const std::string& name : names) {
        auto* style = load((folder + name).c_str());
        if (!style) continue;
        if (style->name.find("Default") != std::string::npos)
            list->choice = static_cast<int>(list->style.size());
        list->style.push_back(style);
    }
    list->num_style = static_cast<int>(list->style.size());
}

// Frees every style of the list with `free_style` and leaves the list empty.
template <typename List, typename Free>
void release_style_list(List* list, Free free_style) {
    for (auto* style : list->style) free_style(style);
    list->style.clear();
    list->num_style = 0;
    list->choice = 0;
}
