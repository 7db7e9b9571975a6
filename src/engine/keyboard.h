// Whether a key is held down now, by physical key position (a QWERTY "A" wherever the layout puts
// it).
#pragma once

namespace engine {

enum class Key { Space, Left, Right, A, D };

bool IsKeyPressed(Key key);

// Headless runs and tests set the held keys themselves; a real window's keyboard overrides this.
void SetKeyPressed(Key key, bool pressed);
void ReleaseAllKeys();

}  // namespace engine
