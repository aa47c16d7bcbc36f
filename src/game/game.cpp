// The game: loading its assets, the derived pictures, the scenes' fixed objects, new games, and
// the per-frame steps of the title and the interlude.
#include "game/game.h"

#include <cstdio>

#include "audio/sound_device.h"
#include "engine/game_window_link.h"
#include "engine/keyboard_device.h"
#include "engine/picture_object.h"
#include "engine/shared_state.h"
#include "engine/text_object.h"
#include "game/hero.h"
#include "game/level_tables.h"
#include "gfx/resource_reader.h"
#include "resource_ids.h"
#include "sys/clock.h"
#include "sys/resources.h"
#include "text/text_catalogue.h"

namespace {

// Every derived picture gets what a loaded one has: transparency, masks and a run table.
void finish(Image* image, bool withRunTable = true) {
  image->scanTransparency();
  image->buildCollisionMasks();
  if (withRunTable) image->buildRunTable();
}

// The blink of the title prompt and the interlude footer: 9 frames shown, 7 hidden.
bool blink(int32_t& counter) {
  if (--counter < 0) counter = 15;
  return counter > 6;
}

bool spaceOrEnter(const KeyboardDevice& keys) {
  return keys.button1Pressed || keys.button2Pressed;
}

}  // namespace

Game::Game(const GameServices& servicesIn, std::optional<uint32_t> seed)
    : GameLoop(servicesIn.keyboard, servicesIn.mouse),
      services(servicesIn),
      fireSound(servicesIn.sound),
      fanfareSound(servicesIn.sound),
      hitSound(servicesIn.sound),
      popSound(servicesIn.sound),
      bounceSound(servicesIn.sound),
      glassSound(servicesIn.sound),
      layoutCount(kLayoutCount) {
  random.reseed(seed ? *seed : sys::use<sys::Clock>().now());
  loadAssets();
  prepareDerivedPictures();

  score = new NumberDisplay(&digits);
  score->spacing = 1;
  score->alignment = AlignEnd;
  score->setPosition(400, 15, 0);
  playScene.addPersistentObject(score);
  auto* livesIcon = new PictureObject(&digits);
  livesIcon->setFrame(10);
  livesIcon->setPosition(43, 13, 0);
  playScene.addPersistentObject(livesIcon);
  lives = new NumberDisplay(&digits);
  lives->spacing = 1;
  lives->alignment = AlignEnd;
  lives->setPosition(73, 15, 0);
  playScene.addPersistentObject(lives);

  titleScene.palette().loadFromBitmap(uint16_t(IDB_PALETTE_TITLE));
  playScene.palette().loadFromBitmap(uint16_t(IDB_PALETTE_PLAY));
  interludeScene.palette().loadFromBitmap(uint16_t(IDB_PALETTE_INTERLUDE));

  ResourceReader song;
  if (song.open(uint16_t(IDR_SONG))) music.loadSong(song.currentPointer(), song.remaining());

  placeTitleObjects();
  placeInterludeObjects();
  newGame();
}

Game::~Game() {
  music.stop();
}

void Game::loadAssets() {
  fireSound.loadWave(sys::resourceId(IDW_FIRE));
  fanfareSound.loadWave(sys::resourceId(IDW_FANFARE));
  hitSound.loadWave(sys::resourceId(IDW_HIT));
  popSound.loadWave(sys::resourceId(IDW_POP));
  bounceSound.loadWave(sys::resourceId(IDW_BOUNCE));
  glassSound.loadWave(sys::resourceId(IDW_GLASS));
  const struct {
    ImageSet& set;
    uint16_t id;
  } sets[] = {
      {digits, IDR_DIGITS},
      {sparkImages, IDR_SPARK},
      {heroImages, IDR_HERO},
      {bubbleImages, IDR_BUBBLES},
      {platformTiles, IDR_PLATFORMS},
      {ropeSegments, IDR_HARPOON},
      {playBackdrop, IDR_PLAY_BACKDROP},
      {ladderImages, IDR_LADDER},
      {itemImages, IDR_ITEMS},
      {interludeBackdrops, IDR_INTERLUDE_BACKDROPS},
      {pointerImages, IDR_POINTERS},
      {titleBackdrop, IDR_TITLE_BACKDROP},
      {font, IDR_FONT},
  };
  for (const auto& s : sets) s.set.load(s.id);
  // Objects are built over these sets and need at least one picture to show; a missing
  // resource leaves a blank stand-in rather than no game.
  for (const auto& s : sets)
    if (s.set.size() == 0) s.set.addBlank(16, 16)->fill(kTransparentIndex);
}

void Game::prepareDerivedPictures() {
  // Pointer frames 2 and 3: the two pointer pictures turned a quarter, for the title.
  const int32_t pointers = pointerImages.size();
  for (int32_t i = 0; i < pointers && i < 2; ++i) {
    Image* turned = pointerImages.addBlank(28, 28);
    turned->fill(kTransparentIndex);
    turned->blit(*pointerImages.get(i), 0, 0);
    turned->rotateQuarterTurn();
    finish(turned);
  }

  // Harpoon pictures: for each rope kind the whole rope and its mirror image, then the two
  // working pictures the play rules redraw every frame.
  for (int32_t k = 0; k < 2; ++k) {
    Image* rope = harpoonImages.addBlank(12, 360);
    rope->fill(kTransparentIndex);
    rope->blit(*ropeSegments.get(2 * k), 0, 0);
    for (int32_t i = 0; i <= 28; ++i) rope->blit(*ropeSegments.get(2 * k + 1), 0, 12 * i);
    finish(rope);
    Image* mirrored = harpoonImages.addCopy(*rope);
    mirrored->mirrorHorizontal();
    finish(mirrored);
  }
  for (int32_t i = 0; i < 2; ++i) {
    Image* working = harpoonImages.addBlank(12, 360);
    working->fill(kTransparentIndex);
    finish(working, false);
  }

  // Walking right: frames 8 to 10 mirror the left walk. Every frame takes the masks of frame 7
  // so the hero's hit shape stays the same whatever it shows.
  for (int32_t i = 2; i <= 4; ++i) {
    Image* right = heroImages.addCopy(*heroImages.get(i));
    right->mirrorHorizontal();
    finish(right);
  }
  ImageSet shape;
  shape.addCopy(*heroImages.get(7));
  heroImages.copyCollisionMasks(shape);
}

void Game::placeTitleObjects() {
  auto* backdrop = new PictureObject(&titleBackdrop);
  backdrop->setPosition(0, 0, 200);
  titleScene.addObject(backdrop);
  titlePointer = new Sprite(&pointerImages);
  titlePointer->setFrameRange(2, 3);
  titlePointer->setFrameDelay(2);
  titlePointer->setAnimating(true);
  titleScene.addObject(titlePointer);
  auto* prompt = new TextObject();
  prompt->setFont(&font);
  titleScene.addObject(prompt);
}

void Game::placeInterludeObjects() {
  interludePointer = new Sprite(&pointerImages);
  interludePointer->setFrameRange(0, 1);
  interludePointer->setFrameDelay(2);
  interludePointer->setAnimating(true);
  interludeScene.addObject(interludePointer);
  auto* backdrop = new PictureObject(&interludeBackdrops);
  backdrop->category = CategoryPicture;
  backdrop->kind = 1;
  backdrop->setPosition(0, 0, 200);
  interludeScene.addObject(backdrop);
  for (int i = 0; i < 3; ++i) {
    auto* text = new TextObject();
    text->setFont(&font);
    interludeScene.addObject(text);
  }
}

const char* sceneName(const Game& game) {
  const Scene* scene = game.currentScene();
  if (scene == &game.titleScene) return "title";
  if (scene == &game.playScene) return "play";
  if (scene == &game.interludeScene) return "interlude";
  return "none";
}

void Game::newGame() {
  recorder_.arm();
  resetForNewGame();
  setNextScene(&titleScene);
  lives->set(3);
  score->set(0);
  level.set(0);
  adRandom = int32_t(random.next() % 4);
}

void Game::update() {
  recordFrame();
  SharedState& shared = sharedState();
  if (shared.musicOn)
    music.play();
  else
    music.stop();
  services.sound->muted = !shared.soundFxOn;
  playing = currentScene() == &playScene;

  if (currentScene() && currentScene()->isFrozen()) {
    // The hit hero flies off while the play scene holds still.
    if (currentScene() == &playScene && hero && hero->hit) hero->move();
    return;
  }
  onTitle = false;
  if (currentScene() == &titleScene)
    titleStep();
  else if (currentScene() == &playScene)
    playStep();
  else if (currentScene() == &interludeScene)
    interludeStep();
}

void Game::titleStep() {
  onTitle = true;
  const KeyboardDevice& keys = *services.keyboard;
  if (spaceOrEnter(keys)) {
    if (window()) window()->postCommand(CMD_START_GAME);
  } else if (keys.dirXPressed != 0) {
    audience = audience == Business ? Gamer : Business;
  } else if (startRequested) {
    startRequested = false;
    gameFinished = false;
    // Play starts as in the first game of a run, its scene holding still for one frame, however
    // an abandoned game left it (running, or frozen by a hit): a replay starts from a new scene.
    playScene.freeze(0);
    buildLevel();
    setNextScene(&playScene);
    return;
  }
  titlePointer->setXY(audience == Business ? 298 : 190, 145);

  auto* prompt = static_cast<TextObject*>(titleScene.firstObject(CategoryText, 0));
  if (!prompt) return;
  prompt->clear();
  prompt->setTextColour(0);
  prompt->setXY(10, 4);
  prompt->print(services.catalogue->lookup("[choose_team]"));
  prompt->visible = blink(titleBlink);
}

void Game::interludeStep() {
  auto* backdrop = static_cast<PictureObject*>(interludeScene.firstObject(CategoryPicture, 1));
  auto* head = static_cast<TextObject*>(interludeScene.firstObject(CategoryText, 0));
  auto* body = static_cast<TextObject*>(interludeScene.nextObject());
  auto* footer = static_cast<TextObject*>(interludeScene.nextObject());
  if (!backdrop || !head || !body || !footer) return;
  head->clear();
  body->clear();

  const bool business = audience == Business;
  const int32_t message = (level.get() + adRandom) % (business ? 5 : 4);
  head->setXY(business ? 125 : 130, business ? 30 : 70);
  body->setXY(business ? 76 : 70, business ? 90 : 110);
  footer->setXY(business ? 160 : 150, business ? 230 : 160);
  head->setTextColour(business ? 251 : 10);
  body->setTextColour(business ? 251 : 10);
  footer->setTextColour(10);
  backdrop->setFrame(business ? 1 : 0);
  char key[40];
  std::snprintf(key, sizeof key, business ? "[admsg_business_head_%d]" : "[admsg_gamer_head_%d]",
                int(message));
  head->print(services.catalogue->lookup(key));
  std::snprintf(key, sizeof key, business ? "[admsg_business_body_%d]" : "[admsg_gamer_body_%d]",
                int(message));
  body->print(services.catalogue->lookup(key));
  if (business) {
    interludePointer->setXY(-500, -500);
  } else {
    const int32_t rows[4] = {146, 108, 182, 146};
    interludePointer->setXY(404, float(rows[message]));
    // It bobs between x 400 and 404.
    if (interludePointer->currentFrame() == 0) interludePointer->moveByXY(-4, 0);
  }

  head->visible = true;
  body->visible = true;
  footer->clear();
  if (gameFinished) {
    char text[64];
    std::snprintf(text, sizeof text, "%s%d", services.catalogue->lookup("[game_over_score]"),
                  int(score->get()));
    if (!business) footer->moveByXY(-45, -10);
    footer->print(text);
    footer->visible = true;
  } else {
    footer->print(services.catalogue->lookup("[space_continue]"));
    footer->visible = blink(interludeBlink);
  }

  if (spaceOrEnter(*services.keyboard)) {
    if (gameFinished) {
      newGame();
    } else {
      level.add(1);
      buildLevel();
      setNextScene(&playScene);
    }
  }
}
