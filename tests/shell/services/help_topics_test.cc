#include "shell/services/help_topics.h"

#include "platform/text/codepage.h"
#include "services_fixture.h"

namespace qel::shell::services {
namespace {

class HelpTopicsTest : public ServicesTest {
 protected:
  HelpTopicsTest() { v().declare("qel_help_dir", Value(std::string(QEL_SOURCE_DIR) + "/help")); }
};

TEST_F(HelpTopicsTest, EveryTopicHasATextThatOpensWithAHeadingInCapitals) {
  ASSERT_EQ(help_topics().size(), 18u);
  for (const HelpTopic& t : help_topics()) {
    const auto text = help_text(cx, t.key);
    ASSERT_TRUE(text) << t.key;
    const std::string heading = text->substr(0, text->find('\n'));
    EXPECT_FALSE(heading.empty()) << t.key;
    EXPECT_EQ(heading, text::upper(heading)) << t.key;
    EXPECT_GT(text->size(), 300u) << t.key << ": a few paragraphs";
  }
}

TEST_F(HelpTopicsTest, KeysAreComparedExactly) {
  EXPECT_EQ(find_help_topic("REM")->title, "Obsługa remanentu");
  EXPECT_EQ(find_help_topic("ABC")->key, "ABC");
  EXPECT_EQ(find_help_topic("ABCXYZ")->title, "Analizator stanów optymalnych");
  EXPECT_NE(*help_text(cx, "ABC"), *help_text(cx, "ABCXYZ"));
  for (const char* k : {"", "rem", "REM ", "AB", "XYZ"})
    EXPECT_EQ(find_help_topic(k), nullptr) << k;
  EXPECT_FALSE(help_text(cx, "rem"));
}

TEST_F(HelpTopicsTest, WithoutASettingTheSourceTreesTextsAreFound) {
  v().set("qel_help_dir", Value(""));
  EXPECT_TRUE(help_text(cx, "LADA"));
  v().set("qel_help_dir", Value((tmp.path() / "brak").string()));
  EXPECT_FALSE(help_text(cx, "LADA"));
  EXPECT_EQ(cx.errors().count(), 0);
}

}  // namespace
}  // namespace qel::shell::services
