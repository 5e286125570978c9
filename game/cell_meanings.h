#pragma once
// What each cell character means, in each build: the one table that the per-cell drawing, the
// step rules, the otto rules and mazecheck all read, so that none of them can tell a cell's
// meaning differently. No GL in here.
#include <array>
#include <string_view>

// What a frame draws for a cell, and so what a step into it runs into. Every kind from Floor on
// stands on a floor tile.
enum class CellKind : unsigned char {
  Nothing,  // a character that means nothing: drawn as nothing, no rule
  Void,     // ' ': drawn as nothing; a step into it is taken back
  Wall,     // '#': a wall block, which stops the player
  Floor,
  Teleporter,
  Door,  // a door wall also blocks the player where doorGetsWall says so
  Bird,  // a bird's perch: a bird sits there only on the perch cells of flight_paths.h
  OrbOnPedestal,
  EmptyPedestal,
  Start,
  Freezer,
};

// What a player calls each kind of cell: the names the page's maze editor shows.
constexpr std::string_view cellKindName(CellKind kind) {
  switch (kind) {
    case CellKind::Nothing: return "nothing";
    case CellKind::Void: return "void";
    case CellKind::Wall: return "wall";
    case CellKind::Floor: return "floor";
    case CellKind::Teleporter: return "teleporter";
    case CellKind::Door: return "door";
    case CellKind::Bird: return "bird perch";
    case CellKind::OrbOnPedestal: return "orb";
    case CellKind::EmptyPedestal: return "empty pedestal";
    case CellKind::Start: return "start";
    case CellKind::Freezer: return "freezer";
  }
  return "nothing";
}

// Where a sending teleporter puts whoever runs into it.
enum class Sends : unsigned char {
  Nowhere,
  NextDigit,    // the first cell of the next digit, '9' leading to '0'
  RandomFloor,  // a random '.' cell of rows and columns 0 to 99 (the workstation build's 'T')
};

struct CellMeaning {
  CellKind kind = CellKind::Nothing;
  bool playerEnters = true;      // false: a step into it is taken back (void) or stopped (wall)
  bool refusedFromEdge = false;  // a step into it from row or column 0 is taken back
  bool ottosEnter = true;        // false: ottos bounce off it (or, in the workstation build, there are none)
  Sends sends = Sends::Nowhere;
  bool receives = false;  // a sending teleporter's exit
  bool landing = false;   // random placements (ottos, the workstation build's teleports) land here
  bool perch = false;

  bool meansSomething() const { return kind != CellKind::Nothing; }
  // A wall block or a floor tile is drawn; the void and meaningless cells are not.
  bool drawn() const { return kind != CellKind::Nothing && kind != CellKind::Void; }
  bool hasFloor() const { return drawn() && kind != CellKind::Wall; }
};

namespace cell_table {
struct Row {
  std::string_view chars;
  CellMeaning meaning;
};
using K = CellKind;

// clang-format off
//                              kind              player edge   ottos  sends              receives landing perch
inline constexpr Row kFullGame[] = {
    {" ",     {K::Void,          false, false, true,  Sends::Nowhere,     false, false, false}},
    {"#",     {K::Wall,          false, false, false, Sends::Nowhere,     false, false, false}},
    {".",     {K::Floor,         true,  false, true,  Sends::Nowhere,     false, true,  false}},
    {"13579", {K::Teleporter,    true,  false, true,  Sends::NextDigit,   false, false, false}},
    {"02468", {K::Teleporter,    true,  false, true,  Sends::Nowhere,     true,  false, false}},
    {"D",     {K::Door,          true,  true,  true,  Sends::Nowhere,     false, false, false}},
    {"F",     {K::Bird,          true,  false, true,  Sends::Nowhere,     false, false, true}},
    {"O",     {K::OrbOnPedestal, true,  true,  true,  Sends::Nowhere,     false, false, false}},
    {"P",     {K::EmptyPedestal, true,  true,  true,  Sends::Nowhere,     false, false, false}},
    {"X",     {K::Start,         true,  false, true,  Sends::Nowhere,     false, false, false}},
    {"Z",     {K::Freezer,       true,  false, true,  Sends::Nowhere,     false, false, false}},
};
// The workstation build has no ottos, birds or freezers, and one kind of teleporter.
inline constexpr Row kReduced[] = {
    {" ",     {K::Void,          false, false, false, Sends::Nowhere,     false, false, false}},
    {"#",     {K::Wall,          false, false, false, Sends::Nowhere,     false, false, false}},
    {".",     {K::Floor,         true,  false, false, Sends::Nowhere,     false, true,  false}},
    {"T",     {K::Teleporter,    true,  false, false, Sends::RandomFloor, false, false, false}},
    {"D",     {K::Door,          true,  true,  false, Sends::Nowhere,     false, false, false}},
    {"O",     {K::OrbOnPedestal, true,  true,  false, Sends::Nowhere,     false, false, false}},
    {"P",     {K::EmptyPedestal, true,  true,  false, Sends::Nowhere,     false, false, false}},
    {"X",     {K::Start,         true,  false, false, Sends::Nowhere,     false, false, false}},
};
// clang-format on

// Any character not listed means nothing: the player (and ottos, where there are any) pass over it.
template <std::size_t N>
constexpr std::array<CellMeaning, 256> byByte(const Row (&rows)[N], bool ottos) {
  std::array<CellMeaning, 256> table{};
  for (CellMeaning& m : table) m.ottosEnter = ottos;
  for (const Row& row : rows)
    for (const char c : row.chars) table[static_cast<unsigned char>(c)] = row.meaning;
  return table;
}
inline constexpr std::array<CellMeaning, 256> kFullGameByByte = byByte(kFullGame, true);
inline constexpr std::array<CellMeaning, 256> kReducedByByte = byByte(kReduced, false);
}  // namespace cell_table

// What cell character `c` means in a build (`reduced`: the workstation build).
constexpr const CellMeaning& cellMeaning(char c, bool reduced) {
  return (reduced ? cell_table::kReducedByByte : cell_table::kFullGameByByte)[static_cast<unsigned char>(c)];
}
