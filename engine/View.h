#pragma once

#include <string>

#include "Ref.h"
#include "RefPtr.h"
#include "Types.h"

namespace eng {

// The window the director draws into: a title and a frame size in pixels. The host creates it
// (desktop window or off-screen surface) before the app launches.
class View : public Ref {
public:
    static RefPtr<View> create(const std::string& title, Size frameSize);
    const std::string& getTitle() const { return title_; }
    Size getFrameSize() const { return frameSize_; }
    void setFrameSize(Size s) { frameSize_ = s; }

private:
    std::string title_;
    Size frameSize_;
};

}  // namespace eng
