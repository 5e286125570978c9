// The maze editor's mouse and keys. With the left button the brush paints every cell the pointer
// passes, the line tool a straight line and the rectangle tool a filled rectangle from where the
// button went down to where it comes up; the right or middle button drags the view, the wheel
// zooms. Keys: a cell's own character chooses it (letters in either case, Space the void),
// b, l and r the tools, Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z) undo and redo, + and - zoom,
// Home shows the whole grid, the arrows move the view.
export function createEditorInput() {
  let editor = null;
  let tool = 'brush';
  let stroke = null;  // {from, last} while the left button is down
  let drag = null;  // {x, y} while the view is dragged

  function setTool(name) {
    tool = name;
    for (const t of ['brush', 'line', 'rect']) document.getElementById(`editor-tool-${t}`).classList.toggle('chosen', t === name);
  }

  // The cells of a straight line between two cells, every one of them (Bresenham's).
  function lineCells(a, b) {
    const cells = [];
    const dRow = Math.abs(b.row - a.row), dCol = Math.abs(b.col - a.col);
    const stepRow = a.row < b.row ? 1 : -1, stepCol = a.col < b.col ? 1 : -1;
    let row = a.row, col = a.col, error = dCol - dRow;
    for (;;) {
      cells.push({ row, col });
      if (row === b.row && col === b.col) return cells;
      const twice = 2 * error;
      if (twice > -dRow) { error -= dRow; col += stepCol; }
      if (twice < dCol) { error += dCol; row += stepRow; }
    }
  }

  function rectCells(a, b) {
    const cells = [];
    for (let row = Math.min(a.row, b.row); row <= Math.max(a.row, b.row); ++row)
      for (let col = Math.min(a.col, b.col); col <= Math.max(a.col, b.col); ++col) cells.push({ row, col });
    return cells;
  }

  function shapeOf(from, to) { return tool === 'rect' ? rectCells(from, to) : lineCells(from, to); }

  function pointerDown(event) {
    const { view } = editor;
    event.preventDefault();
    view.canvas.focus();
    view.canvas.setPointerCapture(event.pointerId);
    if (event.button !== 0) {
      drag = { x: event.clientX, y: event.clientY };
      return;
    }
    const cell = view.cellAt(event.clientX, event.clientY);
    if (!cell) return;
    stroke = { from: cell, last: cell };
    editor.beginEdit();
    if (tool === 'brush') editor.paint([cell]);
    else view.preview = [cell];
    view.redraw();
  }

  function pointerMove(event) {
    const { view } = editor;
    if (drag) {
      view.panBy(event.clientX - drag.x, event.clientY - drag.y);
      drag = { x: event.clientX, y: event.clientY };
      return;
    }
    const cell = view.cellAt(event.clientX, event.clientY);
    view.cursor = cell;
    editor.cursorMoved(cell);
    view.redraw();
    if (!stroke || !cell || (cell.row === stroke.last.row && cell.col === stroke.last.col)) return;
    if (tool === 'brush') editor.paint(lineCells(stroke.last, cell));
    else view.preview = shapeOf(stroke.from, cell);
    stroke.last = cell;
  }

  function pointerUp() {
    drag = null;
    if (!stroke) return;
    const { view } = editor;
    if (tool !== 'brush') {
      editor.paint(shapeOf(stroke.from, stroke.last));
      view.preview = [];
      view.redraw();
    }
    editor.endEdit();
    stroke = null;
  }

  function keyDown(event) {
    if (!editor.isOpen() || event.target.closest('input, select, textarea')) return;
    const { view } = editor;
    const key = event.key;
    const ctrl = event.ctrlKey || event.metaKey;
    const pan = { ArrowLeft: [1, 0], ArrowRight: [-1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1] }[key];
    if (ctrl && (key === 'z' || key === 'Z')) (event.shiftKey ? editor.redo : editor.undo)();
    else if (ctrl && (key === 'y' || key === 'Y')) editor.redo();
    else if (ctrl || event.altKey) return;
    else if (pan) view.panBy(pan[0] * 64, pan[1] * 64);
    else if (key === '+' || key === '=') view.zoomBy(1.5);
    else if (key === '-') view.zoomBy(1 / 1.5);
    else if (key === 'Home') view.fit();
    else if ({ b: 1, l: 1, r: 1 }[key]) setTool({ b: 'brush', l: 'line', r: 'rect' }[key]);
    else if (editor.paletteByteFor(key) !== null) editor.choose(editor.paletteByteFor(key));
    else return;
    event.preventDefault();
  }

  return {
    setTool,
    attach(parts) {
      editor = parts;
      const canvas = parts.view.canvas;
      canvas.addEventListener('pointerdown', pointerDown);
      canvas.addEventListener('pointermove', pointerMove);
      canvas.addEventListener('pointerup', pointerUp);
      canvas.addEventListener('pointercancel', pointerUp);
      canvas.addEventListener('pointerleave', () => { parts.view.cursor = null; parts.cursorMoved(null); parts.view.redraw(); });
      canvas.addEventListener('contextmenu', (event) => event.preventDefault());
      canvas.addEventListener('wheel', (event) => {
        event.preventDefault();
        parts.view.zoomBy(event.deltaY < 0 ? 1.25 : 0.8, event.clientX, event.clientY);
      }, { passive: false });
      document.addEventListener('keydown', keyDown);
      setTool(tool);
    },
  };
}
