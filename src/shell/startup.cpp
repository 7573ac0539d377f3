// Placeholder: replaced by the start-up sequence.
#include "shell/startup.h"

void InitializeModems() {}
