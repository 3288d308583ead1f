#pragma once
// Axis-aligned rectangles: x, y is the bottom-left corner (y grows upwards).
namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct RectInt {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const RectInt&, const RectInt&) = default;
};

}  // namespace engine
