#pragma once
// The start-up handshake with the local modem, from the port check to the terminal on line.
void InitializeModems();
