/*
 * Ties one Lawyer to the arrow keys and passes updating and drawing on to it.
 */
#include "scene.h"

#include "platform/core/runtime.h"

namespace lawyer2d {

std::shared_ptr<Scene> Scene::Create() {
    auto scene = std::make_shared<Scene>();
    scene->lawyer = Lawyer::Create(320, 240, scene);
    // Lawyer::Move reads these by position, so their order fixes the directions.
    scene->keys = {kKeyUp, kKeyRight, kKeyDown, kKeyLeft};
    return scene;
}

void Scene::Update() {
    if (lawyer) lawyer->Update();
}

void Scene::Draw(std::int32_t x, std::int32_t y) {
    SetBlendMode(kBlendAlpha);
    if (lawyer) lawyer->Draw(x, y);
}

} // namespace lawyer2d
