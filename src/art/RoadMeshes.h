#pragma once
// The road: "road" (a 60-long tile of the three lanes with kerbs and
// pavements, z 0 .. 60), "road_short" (10 long, for a stretch that 60 does
// not divide), the same with grass ("road_country"), sand ("road_desert") or
// brick ("road_plaza") beyond the kerbs, each with its "_short" tile, and the
// "tunnel" over a 60-long stretch. Lanes.h places the lanes.
#include <array>
#include <string_view>

class RoadMeshes {
public:
    // The meshes this kind of thing registers with the engine's MeshLibrary
    // (from a static initialiser of its source file).
    static constexpr std::array<std::string_view, 9> names{
        "road", "road_short", "road_country", "road_country_short", "road_plaza", "road_plaza_short", "road_desert", "road_desert_short", "tunnel"};
    static constexpr float roadHalfWidth = 10.5f;     // asphalt edge
    static constexpr float sidewalkHalfWidth = 18.0f; // outer edge of the pavements
    static constexpr float kerbHeight = 0.25f;        // kerbs and pavements
    static constexpr float tileLength = 60.0f;        // "road" and "tunnel"
    static constexpr float shortTileLength = 10.0f;   // "road_short"
    static constexpr float laneDashPeriod = 10.0f;    // a 5-unit dash every 10 units, from z = 0
};
