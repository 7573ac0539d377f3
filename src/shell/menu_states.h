#pragma once
// The main window's paired check marks: of "Enable" and "Disable" exactly one carries the mark, and the
// shared flag it stands for follows it. Whatever switches one of these modes goes through here, so mark
// and flag cannot part.

// Chat mode: "&Enable Chat Mode" / "&Disable Chat Mode", gChatMode.
void SetChatMode(bool on);
// Command view (commands and replies echoed into the terminal): "Enable " / "Disable", gViewCommands.
void SetCommandView(bool on);
