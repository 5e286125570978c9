// Registers the page's service worker (sw.js), which keeps the page and its files so that
// after one visit the game plays with no network. A new version of the page is fetched in the
// background and kept apart from the old; it takes over only where no file of the old one can
// be mixed in: at once when this is the page's only window and nothing has been played in it
// yet (the page then reloads itself into the new version), else once the old pages are closed.

// `firstStart`: settles once the page's first game has started, or its code is in while the
// page waits for Play (play.js's firstStart): keeping the files must not slow the first start
// down, whether the game is the shipped maze's, a linked maze's (which is read from the address
// first) or a timed replay's.
export function keepOffline(firstStart) {
  if (!('serviceWorker' in navigator)) return;
  let played = false;  // a key pressed or a click (Play) on this page
  for (const event of ['keydown', 'pointerdown']) {
    window.addEventListener(event, () => { played = true; }, { capture: true, once: true });
  }

  let controlled = navigator.serviceWorker.controller !== null;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    // A page that ran on the old version's files must not fetch the new version's.
    if (controlled) location.reload();
    controlled = true;
  });

  function offerUpdate(registration) {
    if (registration.waiting && !played) registration.waiting.postMessage('take-over-if-alone');
  }

  firstStart.then(() => {
    navigator.serviceWorker.register('sw.js').then((registration) => {
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        worker.addEventListener('statechange', () => {
          if (worker.state === 'installed') offerUpdate(registration);
        });
      });
      offerUpdate(registration);
    }, () => { /* no offline play here (a plain http address other than this machine) */ });
  });
}
