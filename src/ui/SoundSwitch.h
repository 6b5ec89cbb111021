#pragma once
// The game's one sound switch. What is stored under "Sound" ("On", or any
// other text for off) is the switch; StaticVariables::soundOff is its copy in
// memory, which the controls that show it read every frame. Both sound
// controls (the menu's round button and the settings page's "SOUND" button)
// go through here, so they always show the same state, the master volume
// follows it at once, and it is the same after the program starts again.
class SoundSwitch {
public:
    // Reads the stored switch, brings the copy in memory up to date and
    // returns whether sound is on.
    static bool Load();
    // Load, then sets the master volume to match.
    static void Apply();
    // Stores the switch ("On" / "Off"), updates the copy in memory and sets
    // the master volume (1 or 0).
    static void Set(bool on);
    // Sound is on by the copy in memory (no store read: cheap every frame).
    static bool On();
};
