/*
 * Turns a node and everything below it into nested JSON, one object per node, and can write that
 * to a file. dump() finds out whether the starting node's ancestors are visible, then dumpNode()
 * recurses and hands that state down. Type and image names are shortened on the way, so they do
 * not depend on namespaces or on the device's image folder.
 */
#include "hosts/SceneDumper.h"

#include <cxxabi.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <typeinfo>

#include "editor/SprtNode.h"
#include "engine/Label.h"
#include "engine/MenuItemImage.h"
#include "engine/Node.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/TextBox.h"
#include "engine/Texture2D.h"

namespace {

// The device image folders and the suffix each adds to a base name, as AppManager::getImg names
// image files.
struct DeviceImages {
    std::string_view folder, suffix;
};
constexpr DeviceImages kDeviceImages[] = {{"iPhoneRetina", "_IPR"}, {"iPadRetina", "_IR"}};
constexpr std::string_view kImageExtension = ".png";

bool endsWith(std::string_view s, std::string_view end) {
    // The length test comes first because the subtraction is unsigned and would wrap for a string
    // shorter than the ending.
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Sprites, nine-slice sprites and image buttons (by their normal image) have an image.
std::optional<std::string> imageOf(const eng::Node& node) {
    // A node of these kinds without a texture yields an empty name, so its "image" key is present
    // but empty. Other nodes yield nothing and get no key.
    if (auto* sprite = dynamic_cast<const eng::Sprite*>(&node))
        return SceneDumper::imageName(sprite->getTexture());
    if (auto* nine = dynamic_cast<const eng::Scale9Sprite*>(&node))
        return SceneDumper::imageName(nine->getTexture());
    if (auto* item = dynamic_cast<const eng::MenuItemImage*>(&node))
        return SceneDumper::imageName(item->getNormalImage() ? item->getNormalImage()->getTexture()
                                                             : nullptr);
    return std::nullopt;
}

// Keeps dumps readable and stable: float noise below a thousandth of a pixel is dropped.
double rounded(double v) {
    // 1.23456 becomes 1235 / 1000 = 1.235. A value such as -0.0004 rounds to negative zero, which
    // the next line turns into plain 0 so that it is not written as -0.0.
    const double r = std::round(v * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;
}

nlohmann::json dumpNode(const eng::Node& node, bool parentShown) {
    // Position and size are those of the box in world space, and the anchor is converted to match,
    // so values from different depths of the tree can be compared.
    const eng::Rect box = node.getWorldBoundingBox();
    const eng::Vec2 anchor = node.convertToWorldSpace(node.getAnchorPointInPoints());
    // "visible" is the node's own flag, while "shown" also needs each ancestor to be visible. A
    // visible child of a hidden parent has visible true and shown false.
    const bool shown = parentShown && node.isVisible();

    nlohmann::json j;
    j["type"] = SceneDumper::typeName(node);
    j["tag"] = node.getTag();
    j["x"] = rounded(box.origin.x);
    j["y"] = rounded(box.origin.y);
    j["w"] = rounded(box.size.width);
    j["h"] = rounded(box.size.height);
    j["ax"] = rounded(anchor.x);
    j["ay"] = rounded(anchor.y);
    j["z"] = node.getLocalZOrder();
    j["visible"] = node.isVisible();
    j["shown"] = shown;
    j["opacity"] = node.getOpacity();
    if (auto* label = dynamic_cast<const eng::Label*>(&node)) j["text"] = label->getString();
    if (auto* box2 = dynamic_cast<const eng::TextBox*>(&node)) j["text"] = box2->getText();
    if (auto* item = dynamic_cast<const eng::MenuItemImage*>(&node)) j["enabled"] = item->isEnabled();
    // A map node off screen has no title label yet: its record says what it is.
    if (auto* mapNode = dynamic_cast<const SprtNode*>(&node)) {
        j["title"] = mapNode->title;
        j["alive"] = mapNode->isAlive;
        j["built"] = mapNode->hasVisuals();
    }
    if (std::optional<std::string> image = imageOf(node)) j["image"] = std::move(*image);
    nlohmann::json children = nlohmann::json::array();
    // Children keep the order of getChildren(). A leaf still gets an empty array, so readers can
    // rely on the key.
    for (const eng::Node* child : node.getChildren()) children.push_back(dumpNode(*child, shown));
    j["children"] = std::move(children);
    return j;
}

}  // namespace

std::string SceneDumper::typeName(const eng::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // The demangler allocates its result with malloc, so free must release it. If it fails, the
    // raw name is used.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Cuts up to the last "::", so eng::Label gives Label; a name without a namespace stays whole.
    if (size_t colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

// Reduces a path to the image's base name. "images/iPadRetina/plus_IR.png" gives the folder
// "iPadRetina" and the file "plus_IR.png", then "plus_IR" without the extension and finally
// "plus".
std::string SceneDumper::imageName(const eng::Texture2D* texture) {
    if (!texture) return {};
    std::string_view path = texture->getFilePath();
    std::string_view folder;
    if (const size_t slash = path.find_last_of('/'); slash != std::string_view::npos) {
        folder = path.substr(0, slash);
        if (const size_t up = folder.find_last_of('/'); up != std::string_view::npos)
            folder.remove_prefix(up + 1);
        path.remove_prefix(slash + 1);
    }
    if (endsWith(path, kImageExtension)) path.remove_suffix(kImageExtension.size());
    for (const DeviceImages& d : kDeviceImages) {
        // The suffix goes only when the folder matches it, so "plus_IR.png" in another folder
        // keeps its full base name. A name that is nothing but the suffix is kept too, as it would
        // end up empty.
        if (folder == d.folder && endsWith(path, d.suffix) && path.size() > d.suffix.size()) {
            path.remove_suffix(d.suffix.size());
            break;
        }
    }
    return std::string(path);
}

nlohmann::json SceneDumper::dump(const eng::Node& node) {
    const eng::Node* parent = node.getParent();
    // Starting inside a tree, the ancestors above are not dumped but still count: a node under a
    // hidden parent is reported as not shown.
    return dumpNode(node, parent == nullptr || parent->isVisibleWithAncestors());
}

bool SceneDumper::writeFile(const eng::Node& node, const std::string& path, std::string* error) {
    // Titles are user text: bytes that are not UTF-8 are written as replacement characters.
    const std::string text = dump(node).dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // The text is complete before this opens and empties the file, so an exception while building
    // it leaves an earlier file intact.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    // Closing writes out what is still buffered and sets the stream's fail state if that does not
    // work, so the check below also catches errors that appear only at the end.
    if (out) out.close();
    if (!out) {
        if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
