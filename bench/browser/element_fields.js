// Writes the mazes dense with elements that the page's frame rate is measured on (beside
// mazegen's): each a square of floor in a ring of wall, the start in the middle looking along
// open floor, and the rest furnished by a rule of its own, from a fixed seed so that every run
// measures the same mazes.   node element_fields.js FOLDER   (prints each maze file written)
'use strict';
const fs = require('fs');
const path = require('path');

// The classic 15-bit linear congruential generator: the same mazes on every machine.
function random(seed) {
  let state = seed >>> 0;
  return (below) => {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    return ((state >>> 16) & 0x7fff) % below;
  };
}

// name: [size, rule(row, col, pick) giving the cell's character]
const fields = {
  'orbs-and-freezers-500': [500, (r, c, pick) => (pick(3) < 2 ? ((r * 500 + c) % 5 === 0 ? 'Z' : 'O') : '.')],
  'teleporter-room-60': [60, (r, c, pick) => String(pick(10))],
  'hall-fifth-orbs-500': [500, (r, c, pick) => (pick(5) === 0 ? 'O' : '.')],
  'walls-and-floor-500': [500, (r, c, pick) => (pick(10) < 3 ? '#' : '.')],
  'orbs-200': [200, (r, c, pick) => (pick(3) < 2 ? 'O' : '.')],
  'freezers-200': [200, (r, c, pick) => (pick(3) < 2 ? 'Z' : '.')],
  'teleporters-200': [200, (r, c, pick) => (pick(3) < 2 ? String(pick(10)) : '.')],
  'doors-200': [200, (r, c, pick) => (pick(3) < 2 ? 'D' : '.')],
  'mixed-200': [200, (r, c, pick) => (pick(3) < 2 ? 'OZD0123456789'[pick(13)] : '.')],
};

function write(folder) {
  fs.mkdirSync(folder, { recursive: true });
  for (const [name, [n, rule]] of Object.entries(fields)) {
    const pick = random(38);
    const middle = n >> 1;
    const rows = [];
    for (let r = 0; r < n; ++r) {
      let row = '';
      for (let c = 0; c < n; ++c) {
        if (r === 0 || c === 0 || r === n - 1 || c === n - 1) row += '#';
        else if (r === middle && c === middle) row += 'X';
        else if (r === middle - 1 && c === middle) row += '.';
        else row += rule(r, c, pick);
      }
      rows.push(row);
    }
    const file = path.join(folder, `${name}.txt`);
    fs.writeFileSync(file, rows.join('\n') + '\n');
    console.log(file);
  }
}

write(process.argv[2]);
