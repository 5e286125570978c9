#pragma once
// Names of the model files, read by bare name from the working directory.
inline constexpr const char* mazefile = "maze.txt";
inline constexpr const char* wallfile = "wall.txt";
inline constexpr const char* doorfile = "door.txt";
inline constexpr const char* spacefile = "space.txt";
inline constexpr const char* startfile = "start.txt";
inline constexpr const char* telefile = "tele.txt";
inline constexpr const char* orbfile = "orb.txt";
inline constexpr const char* pedfile = "ped.txt";
inline constexpr const char* flutterfile = "flutter.txt";
