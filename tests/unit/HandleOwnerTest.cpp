#include "platform/HandleOwner.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

namespace {

std::vector<intptr_t> s_closed;

void RecordClose(intptr_t handle) { s_closed.push_back(handle); }

typedef CHandleOwner<intptr_t, RecordClose> COwner;

class HandleOwner : public testing::Test {
protected:
    // The log outlives each test, so closes from an earlier one would otherwise be counted here.
    void SetUp() override { s_closed.clear(); }
};

TEST_F(HandleOwner, NullAndInvalidAreEmptyAndNeverClosed)
{
    for (const intptr_t empty : { intptr_t(0), intptr_t(-1) }) {
        COwner owner(empty);
        EXPECT_FALSE(owner.IsOpen()) << empty;
    }
    EXPECT_TRUE(s_closed.empty());
}

TEST_F(HandleOwner, EachHandleIsClosedOnceWhereverItWasMoved)
{
    {
        COwner first(7);
        COwner moved(std::move(first));
        EXPECT_FALSE(first.IsOpen());
        EXPECT_TRUE(s_closed.empty());

        COwner assigned(8);
        assigned = std::move(moved); // lets go of 8, takes 7 over
        EXPECT_EQ(s_closed, std::vector<intptr_t>{ 8 });
        EXPECT_EQ(assigned.Get(), 7);
    }
    // Of the three owners destroyed at the brace only the last assigned still holds a handle, so 7
    // is logged once, after 8.
    EXPECT_EQ(s_closed, (std::vector<intptr_t>{ 8, 7 }));
}

TEST_F(HandleOwner, ReleasedHandleIsTheCallersToClose)
{
    {
        COwner owner(5);
        EXPECT_EQ(owner.Release(), 5);
        EXPECT_FALSE(owner.IsOpen());
        // With 5 given away, neither this call nor the destructor may log it.
        owner.Close();
    }
    EXPECT_TRUE(s_closed.empty());
}

static_assert(!std::is_copy_constructible_v<COwner> && !std::is_copy_assignable_v<COwner>, "move-only");

} // namespace
