// The "more" key wait of the text front-end.
#include "core/base/i18nmsg.h"
#include "frontend/text/context.h"
#include "frontend/text/screen.h"
#include "frontend/text/waits.h"

// Keys typed ahead are thrown away before the wait, so an earlier space cannot dismiss the prompt.
unsigned char EndOfGameMoreKey() {
  const std::string prompt = I18N_MsgString("EndOfGameMoreKey", "Hit space bar");
  DialogMsg(prompt);
  crt::WaitScope wait(crt::WaitKind::More, nullptr, prompt);
  while (crt::KeyPressed()) crt::ReadKey();
  for (;;) {
    unsigned char k = RPGKey();
    // Any key but space or Escape (27) is swallowed and the wait goes on.
    if (k == ' ' || k == 27) return k;
  }
}
