// Byte grids: owned and attached storage, and sizes that cannot be held.
#include <gtest/gtest.h>

#include <cstdint>

#include "gfx/byte_grid.h"

namespace {

// Takes a grid from its own zeroed storage to a borrowed array and back to empty, then tries sizes
// that both resize and attach must refuse. Release drops a borrowed array without freeing or
// clearing it.
TEST(ByteGridTest, OwnsWhatItAllocatesAndOnlyBorrowsWhatIsAttached) {
  ByteGrid grid;
  grid.resize(5, 3);
  ASSERT_NE(grid.data, nullptr);
  EXPECT_TRUE(grid.ownsData);
  EXPECT_EQ(grid.byteCount, 15);
  EXPECT_EQ(grid.stride, 5);
  EXPECT_EQ(grid.get(4, 2), 0) << "new bytes are zero";
  grid.set(4, 2, 9);
  // Rows lie one after another: 2 * 5 + 4 = 14.
  EXPECT_EQ(grid.data[14], 9);
  EXPECT_TRUE(grid.contains(4, 2));
  EXPECT_FALSE(grid.contains(5, 2));
  EXPECT_FALSE(grid.contains(0, -1));

  uint8_t outside[6] = {1, 1, 1, 1, 1, 1};
  grid.attach(outside, 3, 2);
  EXPECT_FALSE(grid.ownsData);
  grid.fill(7);
  grid.release();
  EXPECT_EQ(outside[5], 7) << "attached bytes outlive the grid";
  EXPECT_EQ(grid.data, nullptr);
  EXPECT_FALSE(grid.contains(0, 0));
}

TEST(ByteGridTest, SizesThatCannotBeHeldLeaveAnEmptyGrid) {
  uint8_t bytes[4] = {};
  const struct {
    int32_t w, h;
  } sizes[] = {{0, 5}, {5, 0}, {-1, 4}, {4, -1}, {65536, 65536}, {INT32_MAX, 2}};
  for (const auto& size : sizes) {
    ByteGrid grid;
    grid.resize(size.w, size.h);
    EXPECT_EQ(grid.data, nullptr);
    EXPECT_EQ(grid.byteCount, 0);
    grid.attach(bytes, size.w, size.h);
    EXPECT_EQ(grid.data, nullptr);
    EXPECT_EQ(grid.width, 0);
    grid.fill(1);
  }
}

}  // namespace
