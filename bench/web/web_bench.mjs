// The browser build's figures, measured in headless Chromium: the main thread's time per frame during
// a greedy bot's arcade game (median and 99th percentile) at 480 x 800 and at a phone's metrics, through
// WebGL and in software, the sizes of the download at each density, and the time to the first drawn
// frame over an emulated 20 Mbit/s, 40 ms link.
// Usage: node --experimental-websocket bench/web/web_bench.mjs SITE_DIR [SECONDS]
import {readdirSync, statSync, readFileSync} from 'node:fs';
import {gzipSync} from 'node:zlib';
import {join, resolve} from 'node:path';
import {Browser, serveSite} from '../../tests/web/cdp.mjs';

const siteDir = resolve(process.argv[2]);
const seconds = Number(process.argv[3] || 30);
const site = await serveSite(siteDir);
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

async function firstFrame() {
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage({width: 390, height: 844, scale: 3, mobile: true});
    await page.send('Network.emulateNetworkConditions',
      {offline: false, latency: 40, downloadThroughput: 20e6 / 8, uploadThroughput: 20e6 / 8});
    await page.goto(site.url);
    const ms = await page.waitFor('window.melonadeFirstFrame', 60, 'a first frame');
    const entries = await page.evaluate(`JSON.stringify(Object.fromEntries(performance.getEntriesByType('resource')
      .map((e) => [e.name.split('/').pop(), Math.round(e.responseEnd)])))`);
    const launched = await page.evaluate('window.melonadeLaunched');
    console.log(`  downloads done at (ms): ${entries}; the game launched at ${Math.round(launched)} ms`);
    return ms;
  } finally {
    await browser.close();
  }
}

const files = readdirSync(siteDir).filter((f) => statSync(join(siteDir, f)).isFile());
const size = (f) => statSync(join(siteDir, f)).size;
const first = files.filter((f) => f !== 'sw.js' && !/^resources-\d+x\./.test(f));
const icons = readdirSync(join(siteDir, 'icons')).reduce((n, f) => n + statSync(join(siteDir, 'icons', f)).size, 0);
const whole = first.reduce((n, f) => n + size(f), 0);
const gzipped = first.reduce((n, f) => n + gzipSync(readFileSync(join(siteDir, f))).length, 0);
console.log(`melonade.wasm ${mb(size('melonade.wasm'))}, melonade.js ${mb(size('melonade.js'))}, ` +
  `resources.data ${mb(size('resources.data'))}`);
console.log(`first download: ${mb(whole)} (${mb(gzipped)} gzip-compressed), icons ${mb(icons)} more for the home screen`);
// A screen fetches every density pack up to its own.
let atDensity = whole;
for (const f of files.filter((f) => /^resources-\d+x\.data$/.test(f)).sort()) {
  atDensity += size(f) + size(f.replace(/\.data$/, '.js'));
  console.log(`density pack ${f}: ${mb(size(f))}; first download at ${f.match(/\d+x/)[0]}: ${mb(atDensity)}`);
}
for (const [name, metrics] of [['480 x 800', {width: 480, height: 800, scale: 1, mobile: false}],
  ['390 x 844 x 3', {width: 390, height: 844, scale: 3, mobile: true}]]) {
  for (const [renderer, extra] of [['WebGL', ''], ['software', '&renderer=software']]) {
    const t = await frameTimes(metrics, extra);
    console.log(`${name} ${renderer} (${t.renderer}, frame ${t.frame.width} x ${t.frame.height}): ${t.count} frames in ${seconds} s ` +
      `(${t.rate.toFixed(1)} a second), main thread per frame median ${t.median.toFixed(2)} ms, 99th percentile ${t.p99.toFixed(2)} ms`);
  }
}
console.log(`first drawn frame at 20 Mbit/s, 40 ms: ${(await firstFrame()).toFixed(0)} ms after the navigation`);
await site.close();
