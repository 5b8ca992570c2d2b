#pragma once

#include <optional>
#include <string>
#include <string_view>

// The node colours and icons as the outline formats name them: a colour as "#rrggbb" (the node
// colour's line colour), an icon by a built-in icon name of the mind-map format.
namespace outline_style {

// "#rrggbb" for the node colours that have one (1 to 12); empty for the others.
std::string colorHex(int color);
// The node colour nearest to "#rrggbb" (or "#rgb"); empty for a text that is no colour.
std::optional<int> colorFromHex(std::string_view hex);

// The name of a built-in icon (1 to 26); empty for 0 and numbers that are no icon.
std::string_view iconName(int icon);
// The icon nearest to a built-in icon name; 0 for a name with no near icon.
int iconFromName(std::string_view name);

}  // namespace outline_style
