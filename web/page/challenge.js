// Challenges: a run that took every orb of its maze, handed on as a link (or a .rec file when
// too long for one) for someone else to race.
//
// Opening one replays the run first (play.checkRun): a run that does not replay, or took not
// every orb, is refused with one line and nothing else happens. A run that does shows its goal
// and time to beat, with Race (the game on its maze with its seed, its player a ghost) and Watch
// the run. A race shows both times the moment its player takes the last orb; its end screen,
// like any game's that took every orb, offers Challenge someone, a race's only when it was faster.
import { challengeInAddress, challengeLinkFor, runFrom } from './challenge-link.js';

const kResult = /^every orb taken \((\d+)\) at tick (\d+): (.+)$/;

// `play`: play.js's games.
export function createChallenges(play) {
  const $ = (id) => document.getElementById(id);
  const panel = $('challenge');
  const share = $('challenge-share');
  let run = null;  // {name, bytes, goalTick, orbs, time} of the challenge last verified
  let ending = null;  // what the end screen shows of the game that ended last

  // The run `bytes` replayed; on success the challenge panel shows its goal and time.
  async function open(name, bytes) {
    panel.hidden = true;
    run = null;
    play.showMessage('');
    const { status, printed } = await play.checkRun({ name, bytes });
    const result = kResult.exec(printed[printed.length - 1] || '');
    if (status !== 0 || !result) {
      const line = status !== 0 ? printed[0] || `${name}: the run could not be replayed` :
        `${name}: it sets no time to beat: ${(printed[printed.length - 1] || '').replace(/^no result: /, '')}`;
      play.showMessage(line);
      return false;
    }
    run = { name, bytes, goalTick: Number(result[2]), orbs: Number(result[1]), time: result[3] };
    const orbs = run.orbs === 1 ? 'the orb' : `all ${run.orbs} orbs`;
    $('challenge-goal').textContent = `Take ${orbs} of this maze in less than ${run.time.replace(' ', '\u00a0')}: ` +
      'the run to beat, checked by replaying it.';
    panel.hidden = false;
    $('race').focus();
    return true;
  }

  async function openLinked() {
    const linked = await runFrom(location.hash);
    if (linked.error) {
      play.showMessage(linked.error);
      return false;
    }
    return open('challenge.rec', linked.bytes);
  }

  function openFile(file) {
    play.readRecordingFile(file).then((recording) => {
      if (recording) open(recording.name, recording.bytes);
    });
  }

  function race() {
    if (!run) return;
    panel.hidden = true;
    play.race({ name: run.name, bytes: run.bytes }, (line) => play.showMessage(line));
  }

  // The end screen: the game's result, a race's two times, and Challenge someone when the game
  // took every orb (in a race, faster than the run).
  play.onGameEnded((ended) => {
    ending = ended;
    share.hidden = true;
    const goal = $('end-goal');
    goal.textContent = ended.race ? ended.raceSummary : ended.result;
    goal.hidden = !goal.textContent;
    $('race-again').hidden = !ended.race;
    const raced = ended.race && run;
    $('challenge-someone').hidden = ended.goalTick < 0 || (raced && ended.goalTick >= run.goalTick);
  });

  async function challengeSomeone() {
    const bytes = play.recording();
    if (!bytes || !ending) return;
    const offered = await challengeLinkFor(bytes);
    const link = $('challenge-link');
    link.hidden = !offered.link;
    $('copy-challenge').hidden = !offered.link;
    link.value = offered.link || '';
    $('challenge-share-note').textContent = offered.link ?
      'Send this link: whoever opens it races your run.' :
      'This run is too long for a link: send the file saved now, and open it with Race a recorded run.';
    share.hidden = false;
    if (offered.link) {
      link.focus();
      link.select();
    } else {
      play.saveLastGame();
    }
  }

  async function copyLink() {
    const link = $('challenge-link');
    try {
      await navigator.clipboard.writeText(link.value);
      $('challenge-share-note').textContent = 'The link is copied: send it.';
    } catch (error) {
      link.select();  // the browser keeps the clipboard to itself here: the player copies it
      $('challenge-share-note').textContent = 'Copy the selected link and send it.';
    }
  }

  $('race').addEventListener('click', race);
  $('race-again').addEventListener('click', race);
  $('watch-run').addEventListener('click', () => {
    if (!run) return;
    panel.hidden = true;
    play.watch({ name: run.name, bytes: run.bytes });
  });
  $('challenge-someone').addEventListener('click', challengeSomeone);
  $('copy-challenge').addEventListener('click', copyLink);
  $('challenge-file').addEventListener('change', (event) => {
    openFile(event.target.files[0]);
    event.target.value = '';
  });
  window.addEventListener('hashchange', () => {
    if (challengeInAddress() && !document.body.classList.contains('editing')) openLinked();
  });

  return {
    openLinked,
    // The challenge last verified: {name, goalTick, orbs, time}, or null.
    run: () => run && { name: run.name, goalTick: run.goalTick, orbs: run.orbs, time: run.time },
  };
}
