// A position or velocity: x to the right, y downwards, z the drawing depth (larger is further
// back).
#pragma once

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;
};
