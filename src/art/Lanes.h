#pragma once
// The lanes of the road: how many, how wide, where. The road's meshes lay
// their marks by these, the car controller steers between them, the autopilot
// plans in them; nothing else writes a lane's width or place.
#include <algorithm>
#include <array>
#include <cmath>

struct Lanes {
    static constexpr int count = 3;
    static constexpr float width = 7.0f; // from one lane's centre to the next
    // Centre x of each lane, left to right: -7, 0, 7.
    static constexpr std::array<float, count> centers{-width, 0.0f, width};
    static constexpr int middle = count / 2;

    // The lane (0 left .. count - 1 right) whose centre is nearest to x; off
    // the road, the outer lane on that side.
    static int nearest(float x) { return std::clamp(int(std::lround(x / width)) + middle, 0, count - 1); }
    static float center(int lane) { return float(lane - middle) * width; }
};
