// The object list: cursor walks, insertion points, and objects that live exactly as long as
// some list holds them.
#include <gtest/gtest.h>

#include <string>

#include "engine/object_list.h"
#include "engine/scene_object.h"

namespace {

class Named : public SceneObject {
 public:
  Named(char nameIn, std::string& deathsIn) : name(nameIn), deaths(deathsIn) {}
  ~Named() override { deaths += name; }
  char name;
  std::string& deaths;
};

std::string names(ObjectList& list) {
  std::string out;
  for (SceneObject* o = list.first(); o; o = list.next()) out += static_cast<Named*>(o)->name;
  return out;
}

TEST(ObjectListTest, CursorWalksAndInsertionPoints) {
  std::string deaths;
  ObjectList list;
  EXPECT_EQ(list.first(), nullptr);
  EXPECT_FALSE(list.advance());
  EXPECT_EQ(list.next(), nullptr);

  list.pushBack(new Named('b', deaths));
  list.insertBefore(new Named('a', deaths));  // before b, where the cursor was left
  list.rewind();
  EXPECT_TRUE(list.advance());
  EXPECT_FALSE(list.advance());               // past the end: no cursor
  list.insertBefore(new Named('x', deaths));  // no cursor: at the front
  EXPECT_EQ(names(list), "xab");
  EXPECT_EQ(list.size(), 3);

  // A nested walk of the same list leaves the outer one where it was.
  std::string pairs;
  for (SceneObject* outer = list.first(); outer; outer = list.next()) {
    list.saveCursor();
    for (SceneObject* inner = list.first(); inner; inner = list.next())
      pairs += static_cast<Named*>(inner)->name;
    list.restoreCursor();
    pairs += '|';
  }
  EXPECT_EQ(pairs, "xab|xab|xab|");
}

TEST(ObjectListTest, ObjectsDieWithTheirLastMembership) {
  std::string deaths;
  ObjectList one;
  ObjectList two;
  auto* shared = new Named('s', deaths);
  one.pushBack(shared);
  two.pushBack(shared);
  one.pushBack(new Named('o', deaths));
  EXPECT_EQ(shared->refCount, 2);

  one.rewind();
  EXPECT_EQ(one.removeCurrent(), shared);  // still held by the other list
  EXPECT_EQ(static_cast<Named*>(one.current())->name, 'o');
  EXPECT_EQ(one.removeCurrent(), nullptr);  // that was its only list
  EXPECT_EQ(one.current(), nullptr);
  EXPECT_EQ(deaths, "o");

  one.pushBack(shared);
  two.clear();
  EXPECT_EQ(deaths, "o");
  EXPECT_EQ(names(one), "s");
  one.clear();
  EXPECT_EQ(deaths, "os");
  EXPECT_EQ(one.size(), 0);
  EXPECT_EQ(one.first(), nullptr);
}

TEST(ObjectListTest, PurgeRemovesExpiredMembersAndKeepsASavedCursorValid) {
  std::string deaths;
  ObjectList list;
  for (char c : std::string("abcde")) {
    auto* object = new Named(c, deaths);
    object->expired = c == 'a' || c == 'c' || c == 'e';
    list.pushBack(object);
  }
  list.first();
  list.advance();
  list.advance();  // on c
  list.saveCursor();
  list.purgeExpired();
  EXPECT_EQ(names(list), "bd");
  EXPECT_EQ(deaths, "ace");
  list.restoreCursor();  // c is gone: the saved place moved on to d
  EXPECT_EQ(static_cast<Named*>(list.current())->name, 'd');
}

}  // namespace
