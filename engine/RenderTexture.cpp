/*
 * Draws node trees into an in-memory cairo surface through a Renderer that exists only between
 * begin and end, and saves the result as PNG. Drawing starts the renderer on demand, and saving
 * ends it first. Without a surface, drawing does nothing and saving fails.
 */
#include "RenderTexture.h"

#include <cairo.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "FileUtils.h"
#include "Log.h"
#include "Node.h"
#include "PngWriter.h"
#include "Renderer.h"

namespace eng {

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() = default;

RefPtr<RenderTexture> RenderTexture::create(int width, int height) {
    auto rt = makeRef<RenderTexture>();
    rt->width_ = std::max(width, 0);
    rt->height_ = std::max(height, 0);
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, rt->width_, rt->height_));
    // The sizes are tested as well, because cairo accepts a zero-sized image surface. The caller
    // gets an object either way.
    if (cairo_surface_status(s.get()) == CAIRO_STATUS_SUCCESS && rt->width_ > 0 && rt->height_ > 0)
        rt->surface_ = std::move(s);
    else
        Log::info("render texture %dx%d not created (%s)", width, height,
                  cairo_status_to_string(cairo_surface_status(s.get())));
    return rt;
}

void RenderTexture::begin() {
    // A repeated begin keeps the current renderer.
    if (surface_ && !renderer_) renderer_ = std::make_unique<Renderer>(surface_.get());
}

void RenderTexture::drawNode(Node* node) {
    if (!node) return;
    begin();
    if (!renderer_) return;
    const Node* parent = node->getParent();
    // The parent's world transform is passed in, so a node drawn on its own still lands at its
    // place in the world; a root starts from identity.
    node->visit(*renderer_, parent ? parent->getNodeToWorldTransform() : Affine::identity());
}

void RenderTexture::end() {
    renderer_.reset();
    if (surface_) cairo_surface_flush(surface_.get());
}

bool RenderTexture::saveToFile(const std::string& fileName, bool withAlpha) {
    // Destroys the renderer and flushes, so the surface holds all drawing before it is read.
    end();
    const std::string path = FileUtils::getInstance()->getWritablePath() + fileName;
    if (!surface_) {
        Log::info("render texture not saved to %s: no surface", path.c_str());
        return false;
    }
    cairo_surface_t* out = surface_.get();
    SurfacePtr opaque;
    if (!withAlpha) {
        // Written as RGB: what the transparent parts cover is black.
        opaque.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_));
        CairoPtr cr(cairo_create(opaque.get()));
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_paint(cr.get());
        cairo_set_source_surface(cr.get(), surface_.get(), 0, 0);
        cairo_paint(cr.get());
        out = opaque.get();
    }
    // Written beside the target and renamed over it, so a failed write keeps the old file.
    const std::string partial = path + ".part";
    std::string why;
    if (!PngWriter::write(out, partial, &why)) {
        std::remove(partial.c_str());
        Log::info("render texture not saved to %s (%s)", path.c_str(), why.c_str());
        return false;
    }
    // Both names share a directory, so the rename replaces the old file in one step.
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        Log::info("render texture not saved to %s (%s)", path.c_str(), std::strerror(errno));
        // Comes after the log line because remove may overwrite errno.
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
