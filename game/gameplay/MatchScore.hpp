#pragma once
// The match percentage of a page, as a pure function of what the page holds: where each placed
// sticker lies against its target spot, and how much of the filling area the fill covered in which
// colour. The level controller feeds it; nothing else decides a score.
//
// The page is split into shares, one per sticker and one more when the level has a filling phase.
// A sticker within 0.6 units of its spot earns its whole share, the truncated 100 / shares, and a
// quarter of that less for every unit beyond, never below 0. The filling share is the covered part
// of the area times 100 / shares (not truncated), 5 points less unless the fill has the level's
// colour.
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace game {

class MatchScore {
 public:
  struct Sticker {
    bool placed = false;              // placed and accepted; a sticker not placed scores nothing
    glm::vec2 position{0.0f};         // the sticker root's x and y
    std::optional<glm::vec2> target;  // its target spot; a sticker without one scores nothing
  };
  struct Filling {
    float whiteBefore = 0.0f;  // white pixels of the area before filling
    float whiteLeft = 0.0f;    // white pixels left after filling
    bool rightColour = false;  // the fill has the level's colour
  };
  struct Page {
    bool targeted = false;  // the stickers are scored against target spots
    std::vector<Sticker> stickers;
    bool usingFilling = false;       // the level has a filling phase (it takes a share)
    std::optional<Filling> filling;  // the filling measurement, once there is one
  };
  struct Result {
    int shares = 0;
    std::vector<std::optional<float>> stickers;  // each placed, scored sticker's points
    float total = 0.0f;
  };

  static Result Of(const Page& page);

  static constexpr float FULL_DISTANCE = 0.6f;  // closer than this to the spot is a perfect placement
  static constexpr float COLOUR_BONUS = 5.0f;   // what the wrong fill colour costs

  // One share per sticker, and one for the filling phase.
  static int Shares(int stickers, bool usingFilling) { return stickers + (usingFilling ? 1 : 0); }
  // A sticker's closeness to its spot, 4 at best: 4 within FULL_DISTANCE, 1 less per unit beyond
  // (negative far away; the sticker's points stop at 0).
  static float Closeness(float distance);
};

}  // namespace game
