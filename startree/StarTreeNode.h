#pragma once

#include <cairo.h>

#include <array>
#include <memory>
#include <string>

#include "engine/RefPtr.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"
#include "startree/StarTreeGeometry.h"

namespace eng {
class Label;
class Renderer;
class RenderTexture;
class Texture2D;
}  // namespace eng

class StarTreeSpriteCache;

// One node of the Star Tree: the node image with its caption and, when it has children, the
// fold marks. The layout and fisheye passes of StarTree set its angle, ratio and target.
class StarTreeNode : public eng::Sprite {
public:
    static constexpr float kMarkScale = 0.6f;
    static constexpr float kCaptionSize = 13, kCaptionSizePhone = 9;  // times fontScaleY
    static constexpr const char* kCaptionFont = "HelveticaNeue-Medium";

    // Textures of the node and its two marks; any may be null (a missing image draws nothing).
    struct Textures {
        eng::Texture2D* node = nullptr;
        eng::Texture2D* collapse = nullptr;
        eng::Texture2D* expand = nullptr;
        std::shared_ptr<StarTreeSpriteCache> pictures;  // shrunk node images; may be null
    };

    StarTreeNode(const Textures& textures, const std::string& title, int nodeId, int parentId, int colorId,
                 int level, const std::string& note, const std::string& link);
    static eng::RefPtr<StarTreeNode> create(const Textures& textures, const std::string& title, int nodeId,
                                            int parentId, int colorId, int level, const std::string& note,
                                            const std::string& link);

private:
    // The fields a drag step reads for every node the window shows come first, next to the
    // sprite's own: a step then touches few cache lines per node.
    eng::Node* marks_ = nullptr;  // holds both marks
    std::shared_ptr<StarTreeSpriteCache> pictures_;
    float captionPixels_ = 0;  // caption size at scale 1
    bool marksShown_ = false;  // as marks_ was last shown or hidden by the node's scale

public:
    bool highlighted = true;
    bool onSearchPath = false;
    int lineColorId = -1;
    int passIndex = -1;                // the node's place in the view's list, set for the fisheye pass
    StarTreeNode* parent = nullptr;    // set by the layout pass; null for the root
    eng::Label* titleLabel = nullptr;  // the caption's font, colour, opacity and place
    float targetX = 0, targetY = 0;
    std::string caption;                       // the title as the node shows it
    static constexpr size_t kStepBytes = 320;  // covers the fields above

    int nodeId = 0;
    int parentId = -1;
    int colorId = 0;
    int level = 0;
    int childCount = 0;
    std::string title, note, link;
    std::string hierarchyId;
    float angle = 0;          // radians, from the parent to the node
    float distanceRatio = 0;  // percent of baseRadius
    float radius = 0;
    float childAngle = 0, startAngle = 0, angleStep = 0;  // degrees
    int ringCount = 0;
    bool collapsed = false;
    bool hasToggleMarks = false;
    bool holdsHiddenMatch = false;
    eng::Sprite* collapseMark = nullptr;
    eng::Sprite* expandMark = nullptr;

    // Captions drawn smaller than this many pixels are left out, and so are the fold marks of
    // nodes smaller than kMarkMinScale: neither can be read or hit at that size.
    static constexpr float kCaptionMinPixels = 6;
    static constexpr float kMarkMinScale = 0.5f;
    // Scales at which pictures of the caption are made, about 15 % apart (the largest node is
    // drawn at 1.4); the largest one not above the node's scale is drawn as it is, whole pixels
    // copied, so a caption never outgrows its node.
    static constexpr std::array<float, 11> kCaptionPictureScales = {0.35f, 0.40f, 0.46f, 0.53f, 0.61f, 0.70f,
                                                                    0.81f, 0.93f, 1.07f, 1.23f, 1.41f};
    // Nodes drawn narrower than this many pixels are drawn as a plain box in their colour.
    static constexpr float kBoxMaxPixels = 24;
    // Pictures are copied by the node itself rather than by cairo, whose cost per call is that of
    // a few thousand pixels: at full opacity all of them (the copy then gives cairo's own
    // pixels), at other opacities those of up to this many pixels.
    static constexpr int kOwnCopyMaxPixels = 4000;

    // Asks the memory for the bytes of a node that a drag step reads (the sprite's fields and the
    // node's own that follow them), ahead of their use; a hint only, for any address.
    static void prefetch(const void* node) {
        const auto* p = static_cast<const char*>(node);
        for (size_t at = 0; at < kStepBytes; at += 64) __builtin_prefetch(p + at);
    }

    void draw(eng::Renderer& renderer, const eng::Affine& nodeToWorld) override;
    // Skips the node with its caption and marks, which stay within half its size around it, when
    // all of that is off the window: most nodes of a big tree are, at every drag step.
    void visit(eng::Renderer& renderer, const eng::Affine& parentToWorld) override;

    void move();
    // Sets the scale and shows the marks only where they are large enough to see.
    void applyScale(float scale);
    void calculateCurChildAngle();
    void increaseCurChildAngle();
    void resetCurAngle();
    void chkToPlotCollapseExpandBtns();
    void plotCollapseExpandBtns();
    // The node, its caption and its marks at one opacity.
    void setAllOpacity(uint8_t opacity);
    // Shows the mark of a folded (expand) or unfolded (collapse) node.
    void showFoldMark(bool folded);

private:
    void drawBody(eng::Renderer& renderer, const eng::Affine& nodeToWorld);
    void drawMarks(eng::Renderer& renderer, const eng::Affine& nodeToWorld);
    // A sprite of this node (its body or a mark) as a picture of its image shrunk to its size,
    // copied at whole pixels; through the sprite's own draw when it is turned or has no picture.
    void drawShrunk(eng::Renderer& renderer, eng::Sprite& sprite, const eng::Affine& spriteToWorld,
                    float opacity);
    static bool upright(const eng::Affine& m);
    // A picture with its lower-left corner at a whole window point: copied here, or through the
    // renderer when it is large and drawn faded (see kOwnCopyMaxPixels).
    static void drawPicture(eng::Renderer& renderer, cairo_surface_t* picture, double x, double y,
                            float opacity);
    void drawCaptionPicture(eng::Renderer& renderer, const eng::Affine& nodeToWorld);
    std::array<eng::RefPtr<eng::RenderTexture>, kCaptionPictureScales.size()> captionPictures_;
    eng::Color3B captionPictureColor_;
    eng::RefPtr<eng::Texture2D> collapseTexture_, expandTexture_;
};
