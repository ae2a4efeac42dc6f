#pragma once

#include <memory>

#include "platform/core/picture.h"
#include "platform/draw/draw_list.h"

namespace lawyer2d {

// A picture drawn into (runtime.h's CreateCanvas) on WebGL 2: a texture of
// its own and the framebuffer that draws into it, transparent when made.
// What the draw list still holds on it, or draws into it, is drawn before
// it goes.
class WebCanvas : public TextureStore {
public:
    // Null when WebGL cannot make one; needs the context. Leaves the
    // window's framebuffer bound.
    static std::shared_ptr<WebCanvas> Make(int width, int height, bool filtered, std::weak_ptr<DrawList> list);
    WebCanvas(const DrawTexture& texture, std::weak_ptr<DrawList> list);
    ~WebCanvas() override;
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    const DrawTexture* Texture() const { return &texture_; }

private:
    DrawTexture texture_;
    std::weak_ptr<DrawList> list_;
};

} // namespace lawyer2d
