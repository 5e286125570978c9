// The game's own maze code for the editor (mazetools.wasm, from web/maze_tools_entry.cpp):
// mazecheck's checker, mazegen's generator and the cell table. Loaded the first time it is asked
// for, so that playing never waits for it.
let loading = null;

function wrap(module) {
  const text = (pointer) => module.UTF8ToString(pointer);
  const cells = [false, true].map((reduced) => JSON.parse(text(module._mazeToolsCells(reduced))));
  return {
    // mazecheck --format=json's line for a file named maze.txt holding `bytes`.
    checkJson(bytes, reduced = false) {
      const at = module._malloc(Math.max(1, bytes.length));
      try {
        module.HEAPU8.set(bytes, at);
        return text(module._mazeToolsCheck(at, bytes.length, reduced ? 1 : 0));
      } finally {
        module._free(at);
      }
    },
    check(bytes, reduced = false) { return JSON.parse(this.checkJson(bytes, reduced)); },
    // mazegen SIZE SEED KIND's bytes, or null for arguments mazegen refuses.
    generate(size, seed, kind) {
      // A size the module's int would wrap round into range is no size mazegen takes.
      if (!Number.isInteger(size) || size < 0 || size > 1000) return null;
      const strings = [String(seed), String(kind)].map((s) => {
        const encoded = new TextEncoder().encode(s + '\0');
        const at = module._malloc(encoded.length);
        module.HEAPU8.set(encoded, at);
        return at;
      });
      try {
        const maze = text(module._mazeToolsGenerate(size, strings[0], strings[1]));
        return maze ? new TextEncoder().encode(maze) : null;
      } finally {
        strings.forEach((at) => module._free(at));
      }
    },
    // {palette: [{char, kind, note}], kinds: [the kind of each byte]} of a build.
    cells: (reduced = false) => cells[reduced ? 1 : 0],
  };
}

// The tools, once loaded (a promise; the same one every time).
export function loadMazeTools() {
  if (!loading) {
    loading = import('./mazetools.js')
      .then(({ default: createMazeTools }) => createMazeTools({ locateFile: (name) => name }))
      .then(wrap);
  }
  return loading;
}
