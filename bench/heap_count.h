// Heap allocations of the whole process since it started (global operator new replaced).
#pragma once

#include <cstddef>

size_t heap_allocations();
