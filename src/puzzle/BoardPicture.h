// The picture of a stage as a texture: "Stages/brindle/brindle_NNNN" from the package data or the generator.
#pragma once

#include <functional>
#include <memory>

namespace engine {
class Texture;
}

namespace boardpicture {

// The side in pixels at which generated pictures are painted for the current screen.
int GeneratedSize();

std::shared_ptr<engine::Texture> Load(int num);
// Starts painting picture num on the picture worker (a finger pressed its slot), so that Load finds it done or
// under way; CancelPrefetch when the press turned into a scroll. Nothing happens without a background worker.
void Prefetch(int num);
void CancelPrefetch(int num);

// Replaces where pictures come from (tests and benchmarks use plain generated textures); null restores.
using Source = std::function<std::shared_ptr<engine::Texture>(int num)>;
void SetSource(Source s);

// A quick W x H test picture: each cell-sized square a distinct colour, so cuts are visible.
std::shared_ptr<engine::Texture> Checker(int w, int h, int num);

}  // namespace boardpicture
