// The maze editor's controls, put into the page's empty editor section when the editor is
// made, so that the page's own markup stays the game's.
export function putEditorMarkup(section) {
  section.innerHTML = `
<div class="editor-bar">
  <button id="editor-play" type="button">Play</button>
  <button id="editor-download" type="button">Download maze.txt</button>
  <label class="button">Open&hellip;<input id="editor-open" type="file" accept=".txt,text/plain"></label>
  <button id="editor-copy-link" type="button">Copy link</button>
  <button id="editor-close" type="button">Back to playing</button>
</div>
<div class="editor-bar">
  <button id="editor-new" type="button">New</button>
  <label><input id="editor-new-rows" type="number" min="3" max="500" value="15"> lines of</label>
  <label><input id="editor-new-cols" type="number" min="3" max="500" value="21"> cells</label>
  <button id="editor-generate" type="button">Generate</button>
  <label><input id="editor-gen-size" type="number" min="25" max="500" value="51"> square, seed</label>
  <input id="editor-gen-seed" value="1" size="6" aria-label="seed">
  <select id="editor-gen-kind" aria-label="kind">
    <option>labyrinth</option><option>walls</option><option>hall</option>
    <option>orbs</option><option>freezers</option><option>teleporters</option>
  </select>
  <button id="editor-from-game" type="button">The maze being played</button>
</div>
<div class="editor-bar">
  <button id="editor-tool-brush" type="button" title="b">Brush</button>
  <button id="editor-tool-line" type="button" title="l">Line</button>
  <button id="editor-tool-rect" type="button" title="r">Rectangle</button>
  <button id="editor-undo" type="button" title="Ctrl+Z">Undo</button>
  <button id="editor-redo" type="button" title="Ctrl+Y">Redo</button>
  <button id="editor-zoom-out" type="button" title="-">&minus;</button>
  <button id="editor-zoom-in" type="button" title="+">+</button>
  <button id="editor-fit" type="button" title="Home">Whole grid</button>
  <select id="editor-build" aria-label="rules">
    <option value="full">the full game's cells</option><option value="reduced">the reduced build's cells</option>
  </select>
</div>
<p id="editor-message" role="alert" hidden></p>
<input id="editor-link-text" readonly hidden aria-label="the maze's link">
<div class="editor-main">
  <canvas id="editor-canvas" width="720" height="560" tabindex="0"></canvas>
  <div id="editor-palette" aria-label="cells"></div>
</div>
<p id="editor-cursor" class="hint"></p>
<p id="editor-verdict"></p>
<ol id="editor-findings"></ol>
`;
}
