// Scene objects for tests are made as the game makes them: with new, owned by a list that
// destroys them when it lets go.
#pragma once

#include <utility>

#include "engine/object_list.h"

template <typename T, typename... Args>
T* held(ObjectList& owner, Args&&... args) {
  T* object = new T(std::forward<Args>(args)...);
  owner.pushBack(object);
  return object;
}
