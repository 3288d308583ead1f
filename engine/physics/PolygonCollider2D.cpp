/*
 * Keeps the last split with its problem text, so a rejected outline is not split again while
 * points and offset compare equal.
 */
#include "engine/physics/PolygonCollider2D.hpp"

namespace engine {

Shape2D PolygonCollider2D::LocalShape(std::string& problem) const {
  if (!splitDone_ || splitPoints_ != points || splitOffset_ != offset) {
    splitPoints_ = points;
    splitOffset_ = offset;
    splitProblem_.clear();
    split_ = Shape2D::Polygon(points, offset, splitProblem_);
    splitDone_ = true;
  }
  problem = splitProblem_;
  return split_;
}

}  // namespace engine
