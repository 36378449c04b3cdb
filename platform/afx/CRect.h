#pragma once
#include <cstdint>

struct CPoint {
    int32_t x;
    int32_t y;
};

struct CRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
