/*
 * Checks the shared app manager: screen metrics chosen by window width, byte-limited text cuts,
 * link normalising, hit tests, stored counters and texture lists. Several tests run a table of
 * inputs and expected results through one loop. useWindow drops the manager, so a pointer to it
 * has to be fetched again afterwards. Settings survive such a restart on disk, which is how the
 * counter test tells stored values from those held in memory.
 */
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "engine/Sprite.h"
#include "shell/AppManager.h"

namespace {

class AppManagerTest : public apptest::AppFixture {};

// The limit lies between 1600 and 1601: 1600x900 still gets the phone layout at scale 1, and one
// more pixel of width gives the tablet layout at scale 2.
TEST_F(AppManagerTest, WindowWidthDecidesTheLayout) {
    struct Case {
        int w, h;
        bool phone;
        int family;
        float scale;
        const char* img;
    };
    const Case cases[] = {
        {1200, 670, true, 2, 1.0f, "iPhoneRetina/sprt_node_IPR.png"},
        {1600, 900, true, 2, 1.0f, "iPhoneRetina/sprt_node_IPR.png"},
        {1601, 900, false, 3, 2.0f, "iPadRetina/sprt_node_IR.png"},
        {2048, 1536, false, 3, 2.0f, "iPadRetina/sprt_node_IR.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        useWindow(c.w, c.h);
        AppManager* a = app();
        EXPECT_EQ(a->metrics.windowWidth, c.w);
        EXPECT_EQ(a->metrics.windowHeight, c.h);
        EXPECT_EQ(a->metrics.isPhone, c.phone);
        EXPECT_EQ(a->metrics.deviceFamily, c.family);
        EXPECT_EQ(a->metrics.layoutScaleX, c.scale);
        EXPECT_EQ(a->metrics.layoutScaleY, c.scale);
        EXPECT_EQ(a->metrics.fontScaleY, 2.0f);
        EXPECT_EQ(a->getImg("sprt_node"), c.img);
        EXPECT_EQ(a->imagePath, c.img);
    }
}

// The limit n counts bytes, and a cut that would land inside a UTF-8 character moves back to its
// start: seven bytes of two 4-byte emoji leave one emoji. The dots come on top of n and appear
// only when something was cut, so n = 10 on ten letters adds none.
TEST_F(AppManagerTest, ByteCutsNeverSplitACharacter) {
    struct Case {
        std::string s;
        int n;
        std::string cut, dotted;
    };
    const std::vector<Case> cases = {
        {"abcdefghij", 5, "abcde", "abcde..."},
        {"abcdefghij", 10, "abcdefghij", "abcdefghij"},
        {"abcdefghij", 20, "abcdefghij", "abcdefghij"},
        {"", 3, "", ""},
        {"abc", 0, "", "..."},
        {"a\xC3\xA9", 2, "a", "a..."},  // "aé": é would be split
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 4, "\xE6\x97\xA5", "\xE6\x97\xA5..."},  // 日本語
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 6, "\xE6\x97\xA5\xE6\x9C\xAC",
         "\xE6\x97\xA5\xE6\x9C\xAC..."},
        {"\xF0\x9F\x99\x82\xF0\x9F\x99\x82", 7, "\xF0\x9F\x99\x82",
         "\xF0\x9F\x99\x82..."},                                             // two 4-byte emoji
        {"\x80\x80\x80\x80\x80\x80", 3, "\x80\x80\x80", "\x80\x80\x80..."},  // not UTF-8: plain byte cut
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppManager::getSubString(c.s, c.n), c.cut) << c.s << " / " << c.n;
        EXPECT_EQ(AppManager::getSubStringWithDots(c.s, c.n), c.dotted) << c.s << " / " << c.n;
    }
}

TEST_F(AppManagerTest, LinksAreNormalisedBeforeOpening) {
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "http://abc"},
        {"abcdef", "http://abcdef"},  // six bytes or fewer always get the scheme
        {"http://", "http://"},
        {"example.com", "http://example.com"},
        {"https://x.org/p?q=1", "https://x.org/p?q=1"},
        {"Http://x.org", "Http://x.org"},
        {"Https://x.org", "Https://x.org"},
        {"HTTP://x.org", "http://HTTP://x.org"},  // only the four spellings count
        {"x.org/page\rtrailing junk", "http://x.org/page"},
        {"https://x.org\r", "https://x.org"},
        {"", "http://"},
    };
    std::vector<std::string> opened;
    // The handler writes to a local by reference; no link is opened after the loop, and TearDown
    // unregisters it before the next test.
    JavaBridge::instance().registerStaticMethod("HostActivity", "callWebView", "(Ljava/lang/String;)V",
                                                [&](const std::string* a) { opened.push_back(*a); });
    for (auto [in, out] : cases) {
        app()->openWebLink(in);
        EXPECT_EQ(app()->lastWebLink, out) << in;
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), out);
    }
    // One host call per link: a link opened twice would pass the checks in the loop.
    EXPECT_EQ(opened.size(), std::size(cases));
}

TEST_F(AppManagerTest, PointInSpriteIsStrictlyInside) {
    auto sprite = eng::Sprite::create();
    sprite->setContentSize(eng::Size(20, 10));
    sprite->setPosition(100, 100);
    sprite->setScale(3);  // the unscaled size counts
    // Around (100, 100) the unscaled 20x10 box reaches from 90 to 110 and from 95 to 105, edges
    // excluded. The point (115, 100) would be inside if the scale of 3 counted, as the box would
    // then reach 130.
    const std::pair<eng::Vec2, bool> cases[] = {
        {{100, 100}, true},  {{109.9f, 104.9f}, true}, {{110, 100}, false}, {{90, 100}, false},
        {{100, 105}, false}, {{100, 95}, false},       {{115, 100}, false},
    };
    for (auto [p, inside] : cases)
        EXPECT_EQ(AppManager::isPointInSprite(p, sprite.get()), inside) << p.x << "," << p.y;
    EXPECT_FALSE(AppManager::isPointInSprite({0, 0}, nullptr));
}

TEST_F(AppManagerTest, FirstStartStoresDefaultsAndCountersPersist) {
    app();
    useWindow(1280, 720);  // a new process reads the file
    // The fallback -5 differs from the expected 12, so a missing key fails instead of passing by
    // chance.
    EXPECT_EQ(settings()->getIntegerForKey("LAST_SLECTED_COLOR", -5), 12);
    EXPECT_EQ(settings()->getStringForKey("APP_VERSION", ""), "1.9");
    EXPECT_EQ(app()->selectedColor, 12);
    EXPECT_EQ(app()->session.currentMapId, -1);

    app()->nodeColorSelected(4);
    app()->increaseNodeCount();
    app()->increaseNodeCount();
    app()->markAppRated();
    useWindow(1280, 720);
    EXPECT_EQ(app()->selectedColor, 4);
    EXPECT_EQ(app()->rating.nodesCreatedTotal, 2);
    EXPECT_EQ(app()->rating.nodesCreatedThisVersion, 2);
    EXPECT_EQ(settings()->getIntegerForKey("NODES_CREATED_1.9", 0), 2);
    EXPECT_TRUE(app()->rating.appRated);
    EXPECT_TRUE(settings()->getBoolForKey("APP_RATED_1.9", false));

    // Another version starts counting and asking afresh.
    settings()->setIntegerForKey("NODES_CREATED", 7);
    app()->appVersion = "2.0";
    // The stored total was set to 7 directly, while the manager had last counted 2; reaching 8
    // shows that counting goes on from the store. Version 2.0 has no counter yet and starts at 1.
    app()->increaseNodeCount();
    EXPECT_EQ(app()->rating.nodesCreatedTotal, 8);
    EXPECT_EQ(app()->rating.nodesCreatedThisVersion, 1);
    EXPECT_FALSE(settings()->getBoolForKey("APP_RATED_2.0", false));

    app()->resetAppRate();
    EXPECT_FALSE(app()->rating.appRated);
    // The fallback is true here, so only a stored false passes; a removed key would not.
    EXPECT_FALSE(settings()->getBoolForKey("APP_RATED", true));
}

TEST_F(AppManagerTest, TexturesAreLoadedOnceWithFifteenPerList) {
    app()->loadAllTextures();
    app()->loadAllTextures();
    for (const auto* list : {&app()->textures.halfCircleTextures, &app()->textures.nodeTextures,
                             &app()->textures.halfCircleFillTextures, &app()->textures.nodeFillTextures}) {
        // A second load that appended again would give 30.
        ASSERT_EQ(list->size(), 15u);
        for (const auto& t : *list) EXPECT_TRUE(t) << "missing node image";
    }
    EXPECT_EQ(app()->textures.nodeFillTexture, app()->textures.nodeFillTextures.back());
    EXPECT_TRUE(app()->textures.collapseTexture);
    EXPECT_TRUE(app()->textures.noteOpenTexture);
}

}  // namespace
