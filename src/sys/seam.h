// How the core finds the back end of a seam: the platform's own (the Win32 layer in the game, the
// null layer in native programs) unless a test installed a replacement. A seam header declares
// its interface and the specialisation of platform<> or makePlatform<> that its back ends define;
// the core calls use<> or make<>.
#pragma once

#include <memory>

namespace sys {

// A seam served by one long-lived object: the back end's instance.
template <class Interface>
Interface& platform();

// A seam whose back end makes a new object for every user (a registry key, a MIDI stream).
template <class Product>
std::unique_ptr<Product> makePlatform();

template <class Interface>
struct Installed {
  static inline Interface* replacement = nullptr;
  static inline std::unique_ptr<Interface> (*maker)() = nullptr;
};

template <class Interface>
Interface& use() {
  Interface* replacement = Installed<Interface>::replacement;
  return replacement ? *replacement : platform<Interface>();
}

template <class Product>
std::unique_ptr<Product> make() {
  auto maker = Installed<Product>::maker;
  return maker ? maker() : makePlatform<Product>();
}

// Tests put their own back end in place; nullptr puts the platform's back.
template <class Interface>
void install(Interface* replacement) {
  Installed<Interface>::replacement = replacement;
}
template <class Product>
void installMaker(std::unique_ptr<Product> (*maker)()) {
  Installed<Product>::maker = maker;
}

}  // namespace sys
