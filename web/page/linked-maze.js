// Opening a maze link plays its maze, with Edit this maze beside it; a link that holds no maze
// says so in one line and the shipped maze is played. A link pasted into the address of the
// open page plays at once.
'use strict';

(() => {
  const editButton = document.getElementById('edit-linked');
  let linkedBytes = null;  // kept for Edit this maze, even when the game refuses the maze

  async function playLinkedMaze() {
    const linked = await mazeLink.mazeFrom(location.hash);
    linkedBytes = linked.bytes || null;
    editButton.hidden = !linkedBytes;
    if (linkedBytes) {
      playMaze(linkedBytes);
      return;
    }
    lastMaze = null;
    showMessage(`${linked.error}: playing the shipped maze instead.`);
    startGame(null, false);
  }

  editButton.addEventListener('click', () => mazeEditor.open(linkedBytes));
  window.addEventListener('hashchange', () => {
    if (mazeLink.inAddress() && !document.body.classList.contains('editing')) playLinkedMaze();
  });
  if (mazeLink.inAddress()) playLinkedMaze();
})();
