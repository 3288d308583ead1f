/*
 * Fits a picture into a surface and maps surface points back by undoing the same scale and
 * offsets.
 */
#include "engine/backend/Letterbox.hpp"

#include <algorithm>

namespace engine {

namespace {
float F(int v) {
  return static_cast<float>(v);
}
}  // namespace

Letterbox FitLetterbox(int frameW, int frameH, int surfaceW, int surfaceH) {
  if (frameW <= 0 || frameH <= 0 || surfaceW <= 0 || surfaceH <= 0) return {};
  Letterbox box;
  // A 540x960 frame on a 1080x2400 surface takes min(2, 2.5) = 2, leaving bars of 240 above and
  // below.
  box.scale = std::min(F(surfaceW) / F(frameW), F(surfaceH) / F(frameH));
  box.left = (F(surfaceW) - F(frameW) * box.scale) * 0.5f;
  box.top = (F(surfaceH) - F(frameH) * box.scale) * 0.5f;
  return box;
}

bool Letterbox::ToFramebuffer(float surfaceX, float surfaceY, int frameW, int frameH, float& outX,
                              float& outY) const {
  if (!Valid()) return false;
  outX = (surfaceX - left) / scale;
  // The y axis flips here: the picture's top edge maps to frameH.
  outY = F(frameH) - (surfaceY - top) / scale;
  return outX >= 0 && outY >= 0 && outX <= F(frameW) && outY <= F(frameH);
}

}  // namespace engine
