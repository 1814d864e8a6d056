// The browser build's figures, measured in headless Chromium: the main thread's time per frame during
// a greedy bot's arcade game (median and 99th percentile) at 480 x 800 and at a phone's metrics, through
// WebGL and in software; and at each density, the first download (what is sent before the first drawn
// frame; the music comes after it) and the time to the first drawn frame over an emulated 20 Mbit/s,
// 40 ms link.
// Usage: node --experimental-websocket bench/web/web_bench.mjs SITE_DIR [SECONDS]   (SECONDS 0: downloads only)
import {readFileSync, statSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {Browser, serveSite} from '../../tests/web/cdp.mjs';

const siteDir = resolve(process.argv[2]);
const seconds = Number(process.argv[3] || 30);
const site = await serveSite(siteDir);
const slow = await serveSite(siteDir, {bitsPerSecond: 20e6, latencyMs: 40});
const mb = (n) => (n / 1048576).toFixed(2) + ' MB';

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p / 100 * sorted.length))];
}

async function frameTimes(metrics, extra) {
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage(metrics);
    await page.send('Page.addScriptToEvaluateOnNewDocument', {source: 'window.melonadeFrameTimes = [];'});
    await page.goto(site.url + `?seed=3&mode=arcade&bot=greedy&set=IsFirstRun=false&seconds=${seconds + 5}${extra}&report=1`);
    await page.waitFor("window.melonadeState === 'running'", 30, 'start');
    // The first seconds decode pictures on the way; the game proper follows.
    await new Promise((r) => setTimeout(r, 5000));
    await page.evaluate('window.melonadeFrameTimes.length = 0');
    await new Promise((r) => setTimeout(r, seconds * 1000));
    const times = (await page.evaluate('window.melonadeFrameTimes')).sort((a, b) => a - b);
    const frame = await page.evaluate('window.melonadeFrame');
    await page.waitFor("window.melonadeState === 'ended'", 30, 'the run ends');
    const renderer = await page.evaluate('window.melonadeReport.render.renderer');
    return {frame, renderer, count: times.length, median: percentile(times, 50), p99: percentile(times, 99),
      rate: times.length / seconds};
  } finally {
    await browser.close();
  }
}

// A first visit over the slow link (the server's own, so that it holds for the service worker's
// fetches too): the time to the first drawn frame, and the bytes the server sent
// for it (everything but the music, which the page asks for only after that frame).
async function firstVisit(metrics) {
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage(metrics);
    slow.served();
    await page.goto(slow.url);
    const ms = await page.waitFor('window.melonadeFirstFrame', 60, 'a first frame');
    const entries = await page.evaluate(`JSON.stringify(Object.fromEntries(performance.getEntriesByType('resource')
      .filter((e) => !/\\/late\\//.test(e.name)).map((e) => [e.name.split('/').pop(), Math.round(e.responseEnd)])))`);
    const launched = await page.evaluate('window.melonadeLaunched');
    const frame = await page.evaluate('window.melonadeFrame');
    await page.waitFor("caches.keys().then((k) => k.length && caches.open(k[0])).then((c) => c && c.match('late/sound/MD_Music_Logo.mp3'))",
      60, 'the music kept');
    const sent = slow.served();
    const first = sent.filter((s) => !s.path.startsWith('late/'));
    const sum = (list) => list.reduce((n, s) => n + s.bytes, 0);
    return {ms, launched, entries, frame, first: sum(first), late: sum(sent) - sum(first),
      packs: [...new Set(first.map((s) => s.path).filter((p) => /^resources-/.test(p)))].sort()};
  } finally {
    await browser.close();
  }
}

const size = (f) => statSync(join(siteDir, f)).size;
const build = JSON.parse(readFileSync(join(siteDir, 'build.json')));
const program = ['melonade.js', 'melonade.wasm', 'index.html', 'page.js', 'page.css', 'build.json'];
console.log(`melonade.wasm ${mb(size('melonade.wasm'))}, melonade.js ${mb(size('melonade.js'))}, ` +
  `the page and build.json ${mb(program.slice(2).reduce((n, f) => n + size(f), 0))}, ` +
  `the music (after the first frame) ${mb(build.late.reduce((n, f) => n + size('late/' + f), 0))}`);
for (const [density, set] of Object.entries(build.densities)) {
  const pack = set.pack.reduce((n, f) => n + size(f), 0);
  const whole = program.reduce((n, f) => n + size(f), 0) + pack;
  console.log(`density ${density} (frames from ${set.fromFrameHeight} pixels high): pack ${mb(pack)}, ` +
    `first download ${mb(whole)} as files`);
}
// SECONDS 0 measures the downloads alone.
for (const [name, metrics] of seconds > 0 ? [['480 x 800', {width: 480, height: 800, scale: 1, mobile: false}],
  ['390 x 844 x 3', {width: 390, height: 844, scale: 3, mobile: true}]] : []) {
  for (const [renderer, extra] of [['WebGL', ''], ['software', '&renderer=software']]) {
    const t = await frameTimes(metrics, extra);
    console.log(`${name} ${renderer} (${t.renderer}, frame ${t.frame.width} x ${t.frame.height}): ${t.count} frames in ${seconds} s ` +
      `(${t.rate.toFixed(1)} a second), main thread per frame median ${t.median.toFixed(2)} ms, 99th percentile ${t.p99.toFixed(2)} ms`);
  }
}
for (const [name, metrics] of [['480 x 800', {width: 480, height: 800, scale: 1, mobile: false}],
  ['390 x 844 x 2', {width: 390, height: 844, scale: 2, mobile: true}],
  ['390 x 844 x 3', {width: 390, height: 844, scale: 3, mobile: true}]]) {
  const v = await firstVisit(metrics);
  console.log(`${name} (frame ${v.frame.width} x ${v.frame.height}, ${v.packs.join(' ')}): first download ${mb(v.first)} sent, ` +
    `music ${mb(v.late)} after it; first drawn frame at 20 Mbit/s, 40 ms: ${v.ms.toFixed(0)} ms after the navigation ` +
    `(the game launched at ${Math.round(v.launched)} ms)`);
  console.log(`  downloads done at (ms): ${v.entries}`);
}
await site.close();
await slow.close();
