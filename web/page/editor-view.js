// The maze editor's picture of the grid: one pixel a cell in an image kept beside the canvas
// (so a 500 by 500 grid draws as one scaled image), with the cells' characters, the grid lines,
// the findings' marks, the shape being drawn and the cursor on top. Zoom and pan move the view;
// nothing here changes the maze.
import { mazeCells as kMazeCells } from './game-constants.js';

export const kEditorColours = {
  nothing: [140, 60, 140], void: [0, 0, 0], wall: [38, 110, 38], floor: [205, 195, 170],
  teleporter: [60, 140, 255], door: [170, 90, 40], 'bird perch': [220, 220, 60], orb: [250, 240, 120],
  'empty pedestal': [210, 60, 60], start: [255, 60, 255], freezer: [70, 220, 230],
};
const kBeyondFile = [28, 28, 36];  // cells the file does not reach

export class EditorView {
  constructor(canvas) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d');
    this.image = new ImageData(kMazeCells, kMazeCells);
    this.picture = document.createElement('canvas');
    this.picture.width = this.picture.height = kMazeCells;
    this.zoom = 8;  // pixels a cell
    this.left = 0;  // the view's top left corner, in cells
    this.top = 0;
    this.findings = [];
    this.preview = [];
    this.cursor = null;
    this.highlight = null;
    this.pending = false;
  }

  // The maze to show, with the kind of every byte (the cell table's names).
  show(maze, kinds) {
    this.maze = maze;
    this.kinds = kinds;
    this.repaintAll();
  }

  // How far the grid reaches: the file, and a few cells more to draw into, within 500 by 500.
  get extentRows() { return Math.min(kMazeCells, this.maze.rows + 4); }
  get extentCols() { return Math.min(kMazeCells, this.maze.cols + 4); }

  repaintAll() {
    for (let row = 0; row < kMazeCells; ++row) this.repaintRow(row);
    this.imageChanged = true;
    this.redraw();
  }

  repaintRow(row) {
    const data = this.image.data;
    for (let col = 0; col < kMazeCells; ++col) {
      const byte = this.maze.cell(row, col);
      const colour = byte < 0 ? kBeyondFile : kEditorColours[this.kinds[byte]];
      const at = (row * kMazeCells + col) * 4;
      data[at] = colour[0];
      data[at + 1] = colour[1];
      data[at + 2] = colour[2];
      data[at + 3] = 255;
    }
    this.imageChanged = true;
  }

  cellsChanged(rows) {
    for (const row of rows) this.repaintRow(row);
    this.redraw();
  }

  // The cell under a point of the page, or null off the grid.
  cellAt(clientX, clientY) {
    const box = this.canvas.getBoundingClientRect(), scale = this.canvas.width / box.width;
    const col = Math.floor(this.left + (clientX - box.left) * scale / this.zoom);
    const row = Math.floor(this.top + (clientY - box.top) * scale / this.zoom);
    return row >= 0 && col >= 0 && row < kMazeCells && col < kMazeCells ? { row, col } : null;
  }

  // The point of the page at the middle of a cell (for the tests' pointer).
  pointAt(row, col) {
    const box = this.canvas.getBoundingClientRect(), scale = this.canvas.width / box.width;
    return { x: box.left + (col + 0.5 - this.left) * this.zoom / scale, y: box.top + (row + 0.5 - this.top) * this.zoom / scale };
  }

  zoomBy(factor, clientX, clientY) {
    const box = this.canvas.getBoundingClientRect();
    const x = clientX === undefined ? box.width / 2 : clientX - box.left;
    const y = clientY === undefined ? box.height / 2 : clientY - box.top;
    const zoom = Math.min(48, Math.max(0.5, this.zoom * factor));
    // The cell under the pointer stays under it.
    this.left += x / this.zoom - x / zoom;
    this.top += y / this.zoom - y / zoom;
    this.zoom = zoom;
    this.redraw();
  }

  panBy(dxPixels, dyPixels) {
    this.left -= dxPixels / this.zoom;
    this.top -= dyPixels / this.zoom;
    this.redraw();
  }

  // The whole grid in view.
  fit() {
    this.zoom = Math.max(0.5, Math.min(48, this.canvas.width / this.extentCols, this.canvas.height / this.extentRows));
    this.left = this.top = 0;
    this.redraw();
  }

  // Centres a cell, close enough to see its character, and marks it for a moment.
  goTo(row, col) {
    this.zoom = Math.max(this.zoom, 16);
    this.left = col + 0.5 - this.canvas.width / 2 / this.zoom;
    this.top = row + 0.5 - this.canvas.height / 2 / this.zoom;
    this.highlight = { row, col };
    this.redraw();
  }

  redraw() {
    if (this.pending) return;
    this.pending = true;
    requestAnimationFrame(() => {
      this.pending = false;
      this.draw();
    });
  }

  draw() {
    const { context: g, canvas, zoom } = this;
    if (this.imageChanged) {
      this.picture.getContext('2d').putImageData(this.image, 0, 0);
      this.imageChanged = false;
    }
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.fillStyle = '#111';
    g.fillRect(0, 0, canvas.width, canvas.height);
    g.imageSmoothingEnabled = false;
    g.setTransform(zoom, 0, 0, zoom, -this.left * zoom, -this.top * zoom);
    const rows = this.extentRows, cols = this.extentCols;
    g.drawImage(this.picture, 0, 0, cols, rows, 0, 0, cols, rows);
    const first = { row: Math.max(0, Math.floor(this.top)), col: Math.max(0, Math.floor(this.left)) };
    const last = { row: Math.min(rows, Math.ceil(this.top + canvas.height / zoom)),
                   col: Math.min(cols, Math.ceil(this.left + canvas.width / zoom)) };
    if (zoom >= 6) this.drawGridLines(first, last);
    if (zoom >= 12) this.drawCharacters(first, last);
    g.lineWidth = Math.max(2 / zoom, 0.12);
    for (const finding of this.findings) {
      const row = finding.line - 1, col = finding.column - 1;
      if (row < first.row - 1 || row > last.row || col < first.col - 1 || col > last.col) continue;
      g.strokeStyle = finding.severity === 'error' ? '#f33' : '#fa0';
      g.strokeRect(col + 0.06, row + 0.06, 0.88, 0.88);
    }
    g.fillStyle = 'rgba(255, 255, 255, 0.45)';
    for (const { row, col } of this.preview) g.fillRect(col, row, 1, 1);
    for (const [mark, colour] of [[this.highlight, '#0ff'], [this.cursor, '#fff']]) {
      if (!mark) continue;
      g.strokeStyle = colour;
      g.strokeRect(mark.col, mark.row, 1, 1);
    }
    g.strokeStyle = '#666';
    g.lineWidth = 1 / zoom;
    g.strokeRect(0, 0, cols, rows);
  }

  drawGridLines(first, last) {
    const g = this.context;
    g.strokeStyle = 'rgba(0, 0, 0, 0.25)';
    g.lineWidth = 1 / this.zoom;
    g.beginPath();
    for (let row = first.row; row <= last.row; ++row) { g.moveTo(first.col, row); g.lineTo(last.col, row); }
    for (let col = first.col; col <= last.col; ++col) { g.moveTo(col, first.row); g.lineTo(col, last.row); }
    g.stroke();
  }

  // In the canvas's own pixels: a font a fraction of a pixel high does not scale well.
  drawCharacters(first, last) {
    const g = this.context, zoom = this.zoom;
    g.save();
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.fillStyle = '#000';
    g.font = `${Math.round(zoom * 0.7)}px monospace`;
    g.textAlign = 'center';
    g.textBaseline = 'middle';
    for (let row = first.row; row < last.row; ++row) {
      for (let col = first.col; col < last.col; ++col) {
        const byte = this.maze.cell(row, col);
        if (byte <= 32 || byte >= 127 || byte === 35 || byte === 46) continue;  // blanks, walls and floor speak for themselves
        g.fillText(String.fromCharCode(byte), (col + 0.5 - this.left) * zoom, (row + 0.55 - this.top) * zoom);
      }
    }
    g.restore();
  }
}
