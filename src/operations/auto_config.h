#pragma once
// Configuration > Auto Configuration: the remote power level, then the uplink bit rate, chosen from tests.
void RunAutoConfiguration();
