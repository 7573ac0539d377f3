// Placeholder: replaced by the remote buffer check.
#include "transfer/remote_buffer.h"

void CheckRemoteBuffer(float, bool) {}
