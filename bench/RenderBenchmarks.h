// Rendering: every frame of an animation drawn into the window's off-screen surface with
// IPicture::Render, as the animation thread draws them, against a plain copy of as many
// 32-bit pixels, which is as fast as putting pixels into the surface can be.
#pragma once

#include "bench/BenchInput.h"
#include "bench/BenchOptions.h"
#include "bench/PictureWindow.h"

#include <string>

namespace bench {

std::string RenderBenchmarkName(const BenchInput& input);
std::string CopyBenchmarkName(const BenchInput& input);

// The input and the window must outlive the benchmark run; the window is loaded when the
// benchmark starts.
void RegisterRenderBenchmarks(const BenchInput& input, PictureWindow& window, const BenchOptions& options);

}  // namespace bench
