// The frame's two captions, the firm's header lines taken without their
// surrounding blanks.
#include "shell/startup/frame_captions.h"

#include "startup_fixture.h"

namespace qel::shell::startup {
namespace {

class FrameCaptions : public StartupTest {};

TEST_F(FrameCaptions, JoinTheTitleAndTheHeaderLines) {
  struct Case {
    const char *l1, *l2, *l3, *first, *last;
  } cases[] = {
      {" Firma ", "ul. Długa 1  ", "  Miasto", "(Tarmel-QEL v.2.72e)  Firma     ul. Długa 1 Miasto",
       "SYSTEM EWIDENCJI OBROTU TOWAROWEGO (Tarmel-QEL v.2.72e) Firma ul. Długa 1 Miasto"},
      {"", "", "", "(Tarmel-QEL v.2.72e)        ",
       "SYSTEM EWIDENCJI OBROTU TOWAROWEGO (Tarmel-QEL v.2.72e)   "},
  };
  cx.vars->declare("ap_name", Value("Tarmel-QEL"));
  cx.vars->declare("ap_ver", Value("v.2.72e"));
  for (const Case& c : cases) {
    cx.vars->declare("line_adr1", Value(c.l1));
    cx.vars->declare("line_adr2", Value(c.l2));
    cx.vars->declare("line_adr3", Value(c.l3));
    EXPECT_EQ(first_caption(cx), c.first);
    EXPECT_EQ(final_caption(cx), c.last);
  }
}

}  // namespace
}  // namespace qel::shell::startup
