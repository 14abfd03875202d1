// The store's lifetime as StdLoad and StdUnload drive it.
#include "config/property_store.h"
#include "std32.h"

#include <gtest/gtest.h>

namespace {

class PropertyStoreLifetime : public ::testing::Test {
  protected:
    // The store belongs to the whole process; without this, properties of one test would still be
    // there in the next.
    void TearDown() override { std32::destroyPropertyStore(); }
};

TEST_F(PropertyStoreLifetime, DestroyingDropsEveryPropertyAndTheNextCallStartsAFreshStore) {
    std32::createPropertyStore();
    ASSERT_EQ(stdSetProperty("dropped", "value"), 1);
    std32::destroyPropertyStore();
    // The get must not reach into the destroyed store; it answers with empty text, and the set
    // after it works without another create call.
    EXPECT_STREQ(stdGetProperty("dropped"), "");
    ASSERT_EQ(stdSetProperty("dropped", "new value"), 1);
    EXPECT_STREQ(stdGetProperty("dropped"), "new value");
}

TEST_F(PropertyStoreLifetime, CreatingAgainReplacesTheStoreWithAnEmptyOne) {
    std32::createPropertyStore();
    ASSERT_EQ(stdSetProperty("replaced", "value"), 1);
    std32::createPropertyStore();
    EXPECT_STREQ(stdGetProperty("replaced"), "");
}

TEST_F(PropertyStoreLifetime, DestroyingWithoutAStoreDoesNothing) {
    std32::destroyPropertyStore();
    // Whatever the first call met, this one finds no store.
    std32::destroyPropertyStore();
    EXPECT_STREQ(stdGetProperty("after"), "");
}

} // namespace
