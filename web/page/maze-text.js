// A maze file's text as the editor holds it: its lines, each a byte array with the line end it
// had (LF, CR LF, or none for a last line without one), so that a file opened and saved again
// keeps every byte. A cell is a byte, one a cell, as the game reads them.
//
// Lines are never changed in place: an edit copies a line the first time it touches it, so a
// snapshot (the array of lines) stays as it was for undo at the cost of the lines edited.
import { mazeCells as kMazeCells, mostMazeFileBytes as kMostMazeFileBytes } from './game-constants.js';

export class MazeText {
  constructor(lines = [], ends = []) {
    this.lines = lines;
    this.ends = ends;
    this.copied = new Set();  // lines copied since the edit began
  }

  // {maze} for the bytes of a maze file, or {error} with one line when the grid cannot hold it.
  static fromBytes(bytes) {
    if (bytes.length > kMostMazeFileBytes) return { error: 'the file is larger than 1 MiB, more than a maze can be' };
    const lines = [], ends = [];
    const tooManyLines = { error: `line ${kMazeCells + 1}: a maze has at most ${kMazeCells} lines, and so has the editor` };
    let start = 0;
    while (start < bytes.length) {
      // A megabyte of line breaks is a million lines: stop as soon as there are too many.
      if (lines.length > kMazeCells) return tooManyLines;
      let lf = bytes.indexOf(10, start);
      if (lf < 0) lf = bytes.length;
      const cr = lf < bytes.length && lf > start && bytes[lf - 1] === 13;
      lines.push(bytes.slice(start, cr ? lf - 1 : lf));
      ends.push(lf === bytes.length ? '' : cr ? '\r\n' : '\n');
      start = lf + 1;
    }
    // The game takes one empty line after the last row (a file ending in a blank line).
    const extra = lines.length === kMazeCells + 1 && lines[kMazeCells].length === 0 && ends[kMazeCells] !== '';
    if (lines.length > kMazeCells && !extra) return tooManyLines;
    const long = lines.findIndex((line) => line.length > kMazeCells);
    if (long >= 0) {
      return { error: `line ${long + 1} has ${lines[long].length} cells: a maze line has at most ${kMazeCells}, and so has the editor` };
    }
    return { maze: new MazeText(lines, ends) };
  }

  // A new maze of `rows` lines of `cols` cells: a ring of wall around floor, the start in the middle.
  static walledRoom(rows, cols) {
    const lines = [], ends = [];
    for (let row = 0; row < rows; ++row) {
      const line = new Uint8Array(cols).fill(row === 0 || row === rows - 1 ? 35 : 46);
      line[0] = line[cols - 1] = 35;
      lines.push(line);
      ends.push('\n');
    }
    lines[rows >> 1][cols >> 1] = 88;
    return new MazeText(lines, ends);
  }

  toBytes() {
    let size = 0;
    for (let i = 0; i < this.lines.length; ++i) size += this.lines[i].length + this.ends[i].length;
    const out = new Uint8Array(size);
    let at = 0;
    for (let i = 0; i < this.lines.length; ++i) {
      out.set(this.lines[i], at);
      at += this.lines[i].length;
      for (const c of this.ends[i]) out[at++] = c.charCodeAt(0);
    }
    return out;
  }

  // The rows and columns the file reaches.
  get rows() { return Math.min(this.lines.length, kMazeCells); }
  get cols() { return this.lines.reduce((most, line) => Math.max(most, line.length), 0); }

  // The byte of a cell, or -1 where the file does not reach.
  cell(row, col) {
    const line = this.lines[row];
    return line && col < line.length ? line[col] : -1;
  }

  snapshot() { return { lines: this.lines.slice(), ends: this.ends.slice() }; }
  restore(snapshot) {
    this.lines = snapshot.lines.slice();
    this.ends = snapshot.ends.slice();
    this.copied.clear();
  }

  // Starts an edit: the lines it touches are copied again, once each.
  beginEdit() { this.copied.clear(); }

  // Sets a cell inside the 500 by 500 grid, lengthening the file as far as it must: new lines
  // (LF) and blanks up to the cell. Returns whether anything changed.
  setCell(row, col, byte) {
    if (row < 0 || col < 0 || row >= kMazeCells || col >= kMazeCells || this.cell(row, col) === byte) return false;
    while (this.lines.length <= row) {
      const last = this.lines.length - 1;
      if (last >= 0 && this.ends[last] === '') this.ends[last] = '\n';
      this.lines.push(new Uint8Array(0));
      this.ends.push('\n');
    }
    let line = this.lines[row];
    if (!this.copied.has(row) || col >= line.length) {
      const longer = new Uint8Array(Math.max(line.length, col + 1)).fill(32);
      longer.set(line);
      line = this.lines[row] = longer;
      this.copied.add(row);
    }
    line[col] = byte;
    return true;
  }
}
