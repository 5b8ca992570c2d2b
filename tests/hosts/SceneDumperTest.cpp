/*
 * Builds small scene graphs by hand, has SceneDumper turn them into JSON, and compares the result
 * with boxes, flags, texts and image names worked out beforehand. The fixture gives every test a
 * fresh Director with a 400 by 300 view, which has to be in place before a scene is created. A
 * dump is a snapshot: after changing a node, a test dumps again instead of reading the earlier
 * JSON. The last test goes through writeFile as well, reading the file back and checking what is
 * reported when it cannot be written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/View.h"
#include "hosts/SceneDumper.h"
#include "tests/hosts/HostTestSupport.h"

namespace {

// Adds nothing to Node, so the only thing that can set it apart in a dump is its class. The
// expected type is the bare "Gadget", without any namespace.
class Gadget : public eng::Node {};

class SceneDumperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Director is a process-wide singleton, so it is reset before the view is set as well as
        // after the test; otherwise a scene or view left by another test could leak into this one.
        eng::Director::reset();
        eng::Director::getInstance()->setView(eng::View::create("t", eng::Size(400, 300)));
    }
    void TearDown() override { eng::Director::reset(); }
};

TEST_F(SceneDumperTest, BoxesAndAnchorsAreInWindowCoordinates) {
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::Node* parent = scene->addChild(eng::Node::create(), 3);
    parent->setTag(7);
    parent->setAnchorPoint({0, 0});
    parent->setContentSize({200, 100});
    parent->setPosition(100, 50);
    // With the anchor at (0, 0) the scale grows the box away from its position: the corner stays
    // at (100, 50) while the content of 200 by 100 becomes 400 by 200. The dump has to report
    // these scaled sizes, not the content size.
    parent->setScale(2);
    auto* child = parent->addChild(eng::makeRef<Gadget>(), 0);
    child->setAnchorPoint({0.5f, 0.5f});
    child->setContentSize({10, 20});
    child->setPosition(10, 10);
    child->setOpacity(128);

    const nlohmann::json j = SceneDumper::dump(*scene);
    EXPECT_EQ(j["type"], "Scene");
    ASSERT_EQ(j["children"].size(), 1u);
    const auto& p = j["children"][0];
    EXPECT_EQ(p["type"], "Node");
    EXPECT_EQ(p["tag"], 7);
    EXPECT_EQ(p["z"], 3);
    EXPECT_DOUBLE_EQ(p["x"].get<double>(), 100);
    EXPECT_DOUBLE_EQ(p["y"].get<double>(), 50);
    EXPECT_DOUBLE_EQ(p["w"].get<double>(), 400);
    EXPECT_DOUBLE_EQ(p["h"].get<double>(), 200);
    const auto& c = p["children"][0];
    EXPECT_EQ(c["type"], "Gadget");
    // Child box (5, 0, 10, 20) in the parent, through the parent's scale 2 and offset (100, 50).
    EXPECT_DOUBLE_EQ(c["x"].get<double>(), 110);
    EXPECT_DOUBLE_EQ(c["y"].get<double>(), 50);
    EXPECT_DOUBLE_EQ(c["w"].get<double>(), 20);
    EXPECT_DOUBLE_EQ(c["h"].get<double>(), 40);
    // The anchor is reported as a point in the window, not as the fraction set on the node: 100 +
    // 2 * 10 = 120 across and 50 + 2 * 10 = 70 up.
    EXPECT_DOUBLE_EQ(c["ax"].get<double>(), 120);
    EXPECT_DOUBLE_EQ(c["ay"].get<double>(), 70);
    EXPECT_EQ(c["opacity"], 128);
    EXPECT_FALSE(c.contains("text"));
    EXPECT_FALSE(c.contains("enabled"));
    EXPECT_TRUE(c["children"].is_array());

    // A rotated node reports the box around its turned content.
    child->setRotation(90);
    // The dump holds values, not references to nodes, so the turn shows only in a new one. A
    // quarter turn swaps the scaled sides, 20 by 40 becoming 40 by 20, while the anchor stays put
    // because the node turns about it. The tolerance of 1e-3 absorbs rounding in the rotation.
    const auto turned = SceneDumper::dump(*scene)["children"][0]["children"][0];
    EXPECT_NEAR(turned["w"].get<double>(), 40, 1e-3);
    EXPECT_NEAR(turned["h"].get<double>(), 20, 1e-3);
    EXPECT_NEAR(turned["ax"].get<double>(), 120, 1e-3);
}

TEST_F(SceneDumperTest, ShownFollowsAncestorsAndChildrenComeInZOrder) {
    hosttest::TempDir dir;
    const std::string png = hosttest::writeSolidPng(dir.file("b.png"), 40, 20, 0, 0, 1);
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    eng::Node* hidden = scene->addChild(eng::Node::create(), 0);
    hidden->setVisible(false);
    eng::Label* label = hidden->addChild(eng::Label::createWithSystemFont("Hello", "Arial", 12), 5);
    auto item = eng::MenuItemImage::create(png, png);
    item->setEnabled(false);
    auto menu = eng::Menu::create({item.get()});
    // Added after the label but with the lower z, -1 against 5, so the menu must come first in the
    // dump. Insertion order alone would put the label first.
    hidden->addChild(menu, -1);
    (void)label;

    const nlohmann::json j = SceneDumper::dump(*scene);
    const auto& h = j["children"][0];
    EXPECT_FALSE(h["visible"]);
    EXPECT_FALSE(h["shown"]);
    ASSERT_EQ(h["children"].size(), 2u);
    EXPECT_EQ(h["children"][0]["type"], "Menu");
    EXPECT_EQ(h["children"][1]["type"], "Label");
    EXPECT_EQ(h["children"][1]["text"], "Hello");
    // The two flags differ here on purpose: "visible" is the node's own setting, still true for
    // the label, while "shown" also needs every ancestor to be visible.
    EXPECT_TRUE(h["children"][1]["visible"]);
    EXPECT_FALSE(h["children"][1]["shown"]);
    const auto& it = h["children"][0]["children"][0];
    EXPECT_EQ(it["type"], "MenuItemImage");
    EXPECT_EQ(it["enabled"], false);

    hidden->setVisible(true);
    EXPECT_TRUE(SceneDumper::dump(*scene)["children"][0]["children"][1]["shown"]);
    // Dumping a subtree accounts for hidden ancestors above it.
    hidden->setVisible(false);
    EXPECT_FALSE(SceneDumper::dump(*label)["shown"]);
}

TEST_F(SceneDumperTest, SpritesAndImageButtonsNameTheirImages) {
    hosttest::TempDir dir;
    std::filesystem::create_directories(dir.file("iPhoneRetina"));
    std::filesystem::create_directories(dir.file("iPadRetina"));
    for (const char* name : {"iPhoneRetina/add_node_btn_IPR.png", "iPadRetina/btn_hud_themes_IR.png",
                             "iPhoneRetina/popup_icon_3_IPR.png", "iPhoneRetina/loose_IR.png", "plain.png"})
        hosttest::writeSolidPng(dir.file(name), 8, 8, 0, 0, 1);
    // The asset root belongs to a singleton and outlives the test, so the old value is kept and
    // put back at the end.
    const std::string oldRoot = eng::FileUtils::getInstance()->getAssetRoot();
    eng::FileUtils::getInstance()->setAssetRoot(dir.path());
    // Empties the cache so that no texture loaded under the former root can answer for a file
    // written here.
    eng::TextureCache::getInstance()->removeAllTextures();

    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    struct Case {
        eng::RefPtr<eng::Node> node;
        const char* image;
    };
    // The expected name is the file name without folder and extension, and without the device
    // suffix when that suffix belongs to the folder: _IPR goes with iPhoneRetina and _IR with
    // iPadRetina. A sprite whose file is missing still has the key, with an empty name.
    const Case cases[] = {
        {eng::Sprite::create("iPhoneRetina/add_node_btn_IPR.png"), "add_node_btn"},
        {eng::Scale9Sprite::create("iPadRetina/btn_hud_themes_IR.png"), "btn_hud_themes"},
        {eng::MenuItemImage::create("iPhoneRetina/popup_icon_3_IPR.png", "iPhoneRetina/add_node_btn_IPR.png"),
         "popup_icon_3"},                                                // the normal image
        {eng::Sprite::create(dir.file("plain.png")), "plain"},           // an absolute path, no device
        {eng::Sprite::create("iPhoneRetina/loose_IR.png"), "loose_IR"},  // not this folder's suffix
        {eng::Sprite::create("iPhoneRetina/missing_IPR.png"), ""},       // no such file
        {eng::Sprite::create(), ""},                                     // no texture
        {eng::Scale9Sprite::create(""), ""},
    };
    for (const Case& c : cases) scene->addChild(c.node, 0);
    scene->addChild(eng::Label::createWithSystemFont("text", "Arial", 12), 0);

    const nlohmann::json j = SceneDumper::dump(*scene);
    // Eight cases plus the label make nine children. All have z 0, so they keep the order in which
    // they were added and index i in the dump matches cases[i].
    ASSERT_EQ(j["children"].size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(j["children"][i]["image"], cases[i].image) << i;
    // The button's own two images are sprites too.
    EXPECT_EQ(j["children"][2]["children"][0]["image"], "popup_icon_3");
    // The item's own "image" names the normal picture; the second child is the selected one, which
    // was passed as the second argument to create.
    EXPECT_EQ(j["children"][2]["children"][1]["image"], "add_node_btn");
    // Nodes that show no image have no such key.
    EXPECT_FALSE(j["children"].back().contains("image"));
    EXPECT_FALSE(j.contains("image"));
    eng::TextureCache::getInstance()->removeAllTextures();
    eng::FileUtils::getInstance()->setAssetRoot(oldRoot);
}

TEST_F(SceneDumperTest, WritesFileAndReportsFailure) {
    hosttest::TempDir dir;
    eng::RefPtr<eng::Scene> scene = eng::Scene::create();
    // The byte 0xff can never occur in valid UTF-8, and nlohmann's dump throws on such text by
    // default. The writer has to cope with it, since a single odd label must not cost the whole
    // file.
    scene->addChild(eng::Label::createWithSystemFont(std::string("odd \xff text"), "Arial", 12), 0);
    const std::string path = dir.file("scene.json");
    ASSERT_TRUE(SceneDumper::writeFile(*scene, path));
    std::ifstream in(path);
    // The last argument turns exceptions off: bad JSON gives a discarded value, which the next
    // check reports as an ordinary test failure.
    const nlohmann::json back = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(back.is_discarded());
    EXPECT_EQ(back["children"][0]["type"], "Label");

    std::string error;
    EXPECT_FALSE(SceneDumper::writeFile(*scene, dir.file("no/such/dir/scene.json"), &error));
    EXPECT_NE(error.find("no/such/dir"), std::string::npos);
}

}  // namespace
