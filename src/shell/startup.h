#pragma once
// The start-up handshake with the local modem, from the port check to the terminal on line. Runs after
// the splash and again, from the beginning, from frmRetry's Retry and Commport.
void InitializeModems();
