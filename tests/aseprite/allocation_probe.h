// Watches the largest single allocation made through operator new, so that tests can show that a
// hostile file cannot make the reader reserve memory for the sizes it merely declares.
#pragma once

#include <cstddef>

namespace allocation_probe {

// Forgets the largest request seen so far.
void Reset();
// The largest single request since the last Reset, in bytes.
size_t LargestRequest();

}  // namespace allocation_probe
