// Placeholder: replaced by local detection.
#include "shell/local_detect.h"

void DetectLocalModem() {}
void CheckInputSignal() {}
