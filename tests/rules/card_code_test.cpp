#include "rules/card_code.h"

#include <gtest/gtest.h>

namespace zandorel {
namespace {

TEST(SuitIndex, HalvesTheSuitBit) {
  EXPECT_EQ(SuitIndex(0), 0);
  EXPECT_EQ(SuitIndex(1), 0);
  EXPECT_EQ(SuitIndex(2), 1);
  EXPECT_EQ(SuitIndex(4), 2);
  EXPECT_EQ(SuitIndex(8), 3);
}

}  // namespace
}  // namespace zandorel
