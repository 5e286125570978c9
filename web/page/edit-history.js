// Undo and redo for the maze editor: each entry is a snapshot of the maze (its array of lines,
// which edits never change in place), taken before an edit.
export class EditHistory {
  constructor(limit = 500) {
    this.limit = limit;
    this.undoStack = [];
    this.redoStack = [];
  }

  // Keeps `before`, the maze as it was before an edit; the edit undone can no longer be redone.
  record(before) {
    this.undoStack.push(before);
    if (this.undoStack.length > this.limit) this.undoStack.shift();
    this.redoStack = [];
  }

  // The snapshot to go back to, or null; `now` is kept for redo.
  undo(now) { return this.move(this.undoStack, this.redoStack, now); }
  redo(now) { return this.move(this.redoStack, this.undoStack, now); }

  move(from, to, now) {
    if (!from.length) return null;
    to.push(now);
    return from.pop();
  }
}
