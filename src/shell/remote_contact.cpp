// Placeholder: replaced by the remote contact.
#include "shell/remote_contact.h"

void DetectRemoteModem() {}
void SearchRemoteId() {}
