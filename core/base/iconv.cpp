#include "core/base/iconv.h"

// Single-byte until start-up has chosen otherwise.
ENC_TYPE SEnc = SINGLEBYTE;
ENC_TYPE TEnc = SINGLEBYTE;
