// The "more" key wait of the text front-end.
#include "core/base/i18nmsg.h"
#include "frontend/text/context.h"
#include "frontend/text/screen.h"

unsigned char EndOfGameMoreKey() {
  DialogMsg(I18N_MsgString("EndOfGameMoreKey", "Hit space bar"));
  while (crt::KeyPressed()) crt::ReadKey();
  for (;;) {
    unsigned char k = RPGKey();
    if (k == ' ' || k == 27) return k;
  }
}
