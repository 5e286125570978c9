// The page's loading as Lighthouse scores it, on its mobile preset (a mid-range phone on a slow
// 4G network, simulated) and, with "desktop", its desktop preset: the four category scores, the
// largest contentful paint, the total blocking time and the bytes the page sent. The page is
// served by web/serve.js on 127.0.0.1, as scripts/play-web serves it; Chromium is Debian's.
// A measurement, not a test: it checks nothing.
//
//   NODE_PATH=build/lighthouse-node/node_modules node bench/lighthouse/page_lighthouse.mjs [desktop] [JSON]
import { createRequire } from 'module';
import path from 'path';
import fs from 'fs';
import { fileURLToPath } from 'url';

// Lighthouse and its launcher live in build/lighthouse-node/, not beside this file.
const require = createRequire(path.join(process.env.NODE_PATH.split(':')[0], 'noop.js'));
const here = path.dirname(fileURLToPath(import.meta.url));
const { serve } = require(path.join(here, '../../web/serve.js'));
const lighthouse = (await import(require.resolve('lighthouse'))).default;
const chromeLauncher = await import(require.resolve('chrome-launcher'));
const desktopConfig = (await import(require.resolve('lighthouse/core/config/desktop-config.js'))).default;

const desktop = process.argv[2] === 'desktop';
const jsonOut = process.argv[desktop ? 3 : 2];
const pageDir = path.join(here, '../../build-web/page');

const server = await serve(pageDir);
const chrome = await chromeLauncher.launch({
  chromePath: process.env.CHROMIUM || '/usr/bin/chromium',
  chromeFlags: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
try {
  const url = `http://127.0.0.1:${server.address().port}/`;
  const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error' },
                                  desktop ? desktopConfig : undefined);
  const lhr = result.lhr;
  if (jsonOut) fs.writeFileSync(jsonOut, result.report);
  const score = (id) => Math.round(100 * lhr.categories[id].score);
  const audit = (id) => lhr.audits[id];
  console.log(`Lighthouse ${lhr.lighthouseVersion}, ${desktop ? 'desktop' : 'mobile'} preset, ${url}`);
  console.log(`performance ${score('performance')}, accessibility ${score('accessibility')}, ` +
              `best practices ${score('best-practices')}, SEO ${score('seo')}`);
  for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time',
                    'speed-index', 'cumulative-layout-shift']) {
    console.log(`${audit(id).title}: ${audit(id).displayValue}`);
  }
  const requests = audit('network-requests').details.items;
  const sent = requests.reduce((sum, r) => sum + (r.transferSize || 0), 0);
  const scripts = requests.filter((r) => r.resourceType === 'Script').length;
  console.log(`bytes sent: ${(sent / 1024).toFixed(0)} KiB in ${requests.length} requests (${scripts} scripts)`);
  // What Lighthouse still finds: every audit of the four categories short of full marks.
  for (const [id, category] of Object.entries(lhr.categories)) {
    for (const ref of category.auditRefs) {
      const a = lhr.audits[ref.id];
      if (ref.weight > 0 && a.score !== null && a.score < 0.9) {
        console.log(`  ${id}: ${a.title}${a.displayValue ? ` (${a.displayValue})` : ''}`);
      }
    }
  }
} finally {
  await chrome.kill();
  server.close();
}
