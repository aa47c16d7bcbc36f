// Trace lines. Floats are written with nine significant digits, enough to give back the stored
// value exactly, so two runs compare byte for byte.
#include "trace.h"

#include <cstdio>

#include "engine/guarded_counter.h"
#include "engine/shared_state.h"
#include "game/bubble.h"
#include "game/game.h"
#include "game/harpoon.h"
#include "game/hero.h"
#include "game/item.h"

namespace {

// Builds a frame's trace line as JSON text, appended piece by piece to one string. A JsonObject
// writes its opening brace when constructed and its closing brace when destroyed, so its scope
// decides where the object ends. traceLine writes the game's own fields, then opens the "objects"
// array by hand and lets writeObject nest one JsonObject per sprite in the same string. Fields
// appear in the order of the calls, so reordering calls changes the lines that runs are compared
// by.
class JsonObject {
 public:
  explicit JsonObject(std::string& out) : out(out) { out += '{'; }
  ~JsonObject() { out += '}'; }
  // Callers cast their integers to int64_t because a plain int converts equally well to int64_t,
  // bool and float, which makes the call ambiguous.
  JsonObject& field(const char* name, int64_t value) {
    key(name);
    out += std::to_string(value);
    return *this;
  }
  JsonObject& field(const char* name, bool value) {
    key(name);
    out += value ? "true" : "false";
    return *this;
  }
  JsonObject& field(const char* name, float value) {
    key(name);
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(value));
    out += text;
    return *this;
  }
  // The text is copied without escaping, so it must hold no quotes, backslashes or control
  // characters.
  JsonObject& field(const char* name, const char* value) {
    key(name);
    out += '"';
    out += value;
    out += '"';
    return *this;
  }
  // The caller writes the value.
  void key(const char* name) {
    if (!first) out += ',';
    first = false;
    out += '"';
    out += name;
    out += "\":";
  }

 private:
  std::string& out;
  bool first = true;
};

void writeObject(std::string& out, SceneObject& object) {
  JsonObject json(out);
  json.field("kind", int64_t(object.kind))
      .field("x", object.position.x)
      .field("y", object.position.y);
  // Null for an object that is not a Sprite; its line then goes without velocity, shown frame and
  // hit.
  auto* sprite = dynamic_cast<Sprite*>(&object);
  if (sprite) {
    json.field("vx", sprite->velocity.x)
        .field("vy", sprite->velocity.y)
        .field("frame", int64_t(sprite->shownFrame));
  }
  json.field("expired", object.expired);
  if (sprite) json.field("hit", sprite->hit);
  json.field("age", int64_t(object.ageFrames));
  if (auto* bubble = dynamic_cast<Bubble*>(&object)) {
    json.field("size", int64_t(bubble->size))
        .field("split", bubble->split)
        .field("bounced", bubble->bounced);
  } else if (auto* harpoon = dynamic_cast<Harpoon*>(&object)) {
    json.field("ropeLength", int64_t(harpoon->ropeLength))
        .field("ropeTick", int64_t(harpoon->ropeTick))
        .field("sticky", harpoon->sticky)
        .field("stuck", harpoon->stuck);
  } else if (auto* item = dynamic_cast<Item*>(&object)) {
    json.field("itemKind", int64_t(item->itemKind));
  } else if (auto* hero = dynamic_cast<Hero*>(&object)) {
    json.field("falling", hero->falling)
        .field("climbing", hero->climbing)
        .field("atLadder", hero->atLadder)
        .field("power", int64_t(hero->power))
        .field("fireCooldown", int64_t(hero->fireCooldown));
  }
}

}  // namespace

std::string traceLine(uint32_t frame, Game& game) {
  std::string out;
  out.reserve(512);
  {
    // The inner block destroys json before the return, so the closing brace is in the string when
    // it is handed back.
    JsonObject json(out);
    // May be null: "frozen" is then false and "objects" an empty array.
    Scene* scene = game.currentScene();
    json.field("frame", int64_t(frame))
        .field("scene", sceneName(game))
        .field("level", int64_t(game.level.get()))
        .field("lives", int64_t(game.lives->get()))
        .field("score", int64_t(game.score->get()))
        .field("gameFinished", game.gameFinished)
        .field("tamperFlag", sharedState().tamperFlag)
        .field("freezeTimer", int64_t(game.play.freezeTimer))
        .field("levelClearCountdown", int64_t(game.levelClearCountdown))
        .field("frozen", scene && scene->isFrozen());
    json.key("objects");
    out += '[';
    bool first = true;
    if (scene) {
      // Objects are grouped by kind, 0 to 15, and within a kind follow the scene's own order. The
      // scene keeps the place of the walk itself, as nextObject takes no argument, so nothing
      // called inside the loop may start another walk.
      for (int32_t kind = 0; kind < 16; ++kind) {
        for (SceneObject* o = scene->firstObject(CategorySprite, kind); o;
             o = scene->nextObject()) {
          if (!first) out += ',';
          first = false;
          writeObject(out, *o);
        }
      }
    }
    out += ']';
  }
  return out;
}
