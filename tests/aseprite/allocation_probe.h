// Watches allocations made through operator new: the largest single one, so that tests can show
// that a hostile file cannot make the reader reserve memory for the sizes it merely declares, and
// how many, so that they can show that a step allocates nothing.
#pragma once

#include <cstddef>

namespace allocation_probe {

// Forgets the largest request seen so far.
void Reset();
// The largest single request since the last Reset, in bytes.
size_t LargestRequest();
// How many allocations have been made since the program started.
size_t Allocations();

}  // namespace allocation_probe
