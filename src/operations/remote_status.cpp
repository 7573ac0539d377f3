// Placeholder: replaced by the remote status operation.
#include "operations/remote_status.h"

void GetRemoteStatus() {}
bool ParseRemoteStatus(std::string&, float) { return true; }
