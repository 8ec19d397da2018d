// Plays the program's feedback sounds through Qt Multimedia. The engine and
// the windows ask for a sound with spk(); installing this player is what
// makes it audible, so tests that install nothing (or their own recorder)
// need no audio device.
#pragma once

class QObject;

namespace vnt::ui {

// Installs the player for the life of `owner` (the application or the main
// window); a sound asked for on another thread plays on `owner`'s thread.
void install_sound_output(QObject& owner);

}  // namespace vnt::ui
