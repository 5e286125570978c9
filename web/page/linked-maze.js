// Opening a maze link plays its maze, with Edit this maze beside it; a link that holds no maze
// says so in one line and the shipped maze is played. A link pasted into the address of the
// open page plays at once.
import { linkInAddress, mazeFrom } from './maze-link.js';

// `play`: play.js's games; `editor`: editor.js's, which Edit this maze opens.
export function createLinkedMaze(play, editor) {
  const editButton = document.getElementById('edit-linked');
  let linkedBytes = null;  // kept for Edit this maze, even when the game refuses the maze

  async function playLinkedMaze() {
    const linked = await mazeFrom(location.hash);
    linkedBytes = linked.bytes || null;
    editButton.hidden = !linkedBytes;
    if (linkedBytes) play.playMaze(linkedBytes);
    else play.playShipped(`${linked.error}: playing the shipped maze instead.`);
  }

  editButton.addEventListener('click', () => editor.open(linkedBytes));
  window.addEventListener('hashchange', () => {
    if (linkInAddress() && !document.body.classList.contains('editing')) playLinkedMaze();
  });
  return { playLinkedMaze };
}
