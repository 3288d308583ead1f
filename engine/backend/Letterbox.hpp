#pragma once
// The framebuffer shown whole on a surface of another shape: scaled to fit and centred, with bars
// on the two sides it does not fill. Every backend that letterboxes places the picture and maps
// the player's touches back through this one arithmetic.

namespace engine {

struct Letterbox {
  float scale = 0.0f;  // surface pixels per framebuffer pixel
  float left = 0.0f;   // the bars' widths, left and top, in surface pixels
  float top = 0.0f;

  // False when either size is empty (nothing to show, no scale).
  bool Valid() const { return scale > 0.0f; }
  // A surface point (top-left origin) in framebuffer pixels (bottom-left origin); false when it
  // falls on a bar.
  bool ToFramebuffer(float surfaceX, float surfaceY, int frameW, int frameH, float& outX, float& outY) const;
};

Letterbox FitLetterbox(int frameW, int frameH, int surfaceW, int surfaceH);

}  // namespace engine
