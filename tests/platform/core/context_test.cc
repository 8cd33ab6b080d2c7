#include "platform/core/context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel {
namespace {

std::vector<std::string> gone;

// A layer's run state that works with its context to the end.
struct Layer {
  explicit Layer(Context& cx) : cx(cx) {}
  ~Layer() {
    cx.errors().raise(1, "bye");  // the context's own parts are still there
    gone.push_back("layer");
  }
  Context& cx;
  int value = 0;
};

struct Plain {
  ~Plain() { gone.push_back("plain"); }
  int value = 0;
};

TEST(ContextSlots, OnePerTypeMadeOnFirstUseAndGoneLastMadeFirst) {
  gone.clear();
  {
    Context cx;
    cx.slot<Plain>().value = 3;
    Layer& layer = cx.slot<Layer>();
    EXPECT_EQ(&layer.cx, &cx) << "made from the context";
    layer.value = 7;
    EXPECT_EQ(&cx.slot<Layer>(), &layer);
    EXPECT_EQ(cx.slot<Layer>().value, 7);
    EXPECT_EQ(cx.slot<Plain>().value, 3);
    EXPECT_TRUE(gone.empty());
  }
  EXPECT_EQ(gone, (std::vector<std::string>{"layer", "plain"}));
}

TEST(ContextSlots, EachContextHasItsOwn) {
  Context a, b;
  a.slot<Plain>().value = 1;
  EXPECT_EQ(b.slot<Plain>().value, 0);
}

}  // namespace
}  // namespace qel
