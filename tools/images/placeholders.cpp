// TEMPORARY placeholders while the real generators are written.
#include "images/picture_generators.h"

namespace images {
namespace {
RgbCanvas grey() {
  return RgbCanvas(423, 319, {0.3f, 0.3f, 0.4f});
}
}  // namespace

RgbCanvas paintPlayBackdrop(const ArtContext&) {
  return grey();
}
RgbCanvas paintGamerInterlude(const ArtContext&) {
  return grey();
}
RgbCanvas paintBusinessInterlude(const ArtContext&) {
  return grey();
}
RgbCanvas paintTitleBackdrop(const ArtContext&) {
  return grey();
}

}  // namespace images
