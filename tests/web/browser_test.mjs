// The browser build played in headless Chromium with a phone's metrics (390 x 844 CSS pixels, pixel
// ratio 3, touch): title, the one resource pack of each density, music that comes late or never,
// tutorial, sound, both cats, pausing, a bot's arcade game, a setting across a reload, a broken save,
// offline play, refused desktop flags, a notch kept clear, all drawn through WebGL; software without
// WebGL; and the title against the desktop's headless frame: pixel for pixel in software, close by
// PSNR through WebGL.
// Usage: node --experimental-websocket tests/web/browser_test.mjs SITE_DIR DESKTOP_MELONADE
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {Browser, serveSite} from './cdp.mjs';

const [siteDir, desktop] = process.argv.slice(2).map((p) => resolve(p));
const kPhone = {width: 390, height: 844, scale: 3, mobile: true};
const failures = [];
let current = '';

function check(ok, what) {
  if (!ok) failures.push(`${current}: ${what}`);
  console.log(`  ${ok ? 'ok  ' : 'FAIL'} ${what}`);
}

async function step(name, body) {
  current = name;
  console.log(name);
  try {
    await body();
  } catch (err) {
    check(false, err.message);
  }
}

// A run of the page with these query flags, to its end; returns its report.
async function runToReport(page, site, query, seconds, during) {
  await page.goto(site.url + '?report=1&' + query);
  await page.waitFor("window.melonadeState === 'running'", 20, 'the game starts');
  if (during) await during();
  await page.waitFor("window.melonadeState === 'ended' || window.melonadeState === 'failed'", seconds + 20, 'the run ends');
  return page.evaluate('window.melonadeReport');
}

// The centre of a button of the report, in the page's CSS pixels (the report's y goes up).
async function buttonPoint(page, report, name) {
  const button = report.buttons.find((b) => b.name === name);
  const box = await page.evaluate('(() => { const r = document.getElementById("canvas").getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()');
  const scale = box[3] / report.screen.visible[1];
  const [x, y, w, h] = button.rect;
  return [box[0] + (x + w / 2) * scale, box[1] + (report.screen.visible[1] - (y + h / 2)) * scale];
}

// The page as shown, read by the browser: a WebGL canvas keeps no frame a 2d context could read.
async function shownPixel(page, fx, fy) {
  const png = await page.screenshot();
  return Number(execFileSync('/usr/bin/python3', ['-c', `
import sys, io
from PIL import Image
a = Image.open(io.BytesIO(sys.stdin.buffer.read())).convert('RGB')
print(sum(a.getpixel((int(a.width * ${fx}), int(a.height * ${fy})))))`], {input: png}).toString());
}

// The desktop's headless title at `frame`, against the page's own screenshot of it (a PNG, base64):
// the pixels that differ and the PSNR over the colour channels.
function compareWithDesktop(frame, shot) {
  const dir = mkdtempSync(join(tmpdir(), 'melonade-web-'));
  try {
    execFileSync(desktop, ['--headless', '--frame-size', `${frame[0]}x${frame[1]}`, '--seed', '3', '--set', 'IsFirstRun=false',
      '--set', 'SoundEnable=true', '--save-dir', dir, '--screenshot', join(dir, 'title.png'), '--at', '2', '--seconds', '2.2'],
      {env: {...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy'}, stdio: 'ignore'});
    const [differing, psnr] = execFileSync('/usr/bin/python3', ['-c', `
import sys, base64, io, math
from PIL import Image, ImageChops
a = Image.open(io.BytesIO(base64.b64decode(sys.stdin.read()))).convert('RGBA')
b = Image.open(sys.argv[1]).convert('RGBA')
if a.size != b.size:
    print(-1, 0)
    sys.exit()
d = ImageChops.difference(a, b)
differing = sum(1 for p in d.getdata() if max(p))
h = d.convert('RGB').histogram()
squares = sum(n * (i % 256) ** 2 for i, n in enumerate(h))
print(differing, 'inf' if squares == 0 else 10 * math.log10(255 ** 2 * a.width * a.height * 3 / squares))`,
    join(dir, 'title.png')], {input: shot}).toString().trim().split(' ');
    return {differing: Number(differing), psnr: Number(psnr)};
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}

// The title after two seconds, as the page's game saved it (the same stored settings as the desktop's
// run: the sound switch was touched on the way).
async function pageTitle(page, site, extra) {
  const query = 'seed=3&set=IsFirstRun=false&set=SoundEnable=true&screenshot=/tmp/title.png&at=2&seconds=2.2' + extra;
  const report = await runToReport(page, site, query, 2.2);
  const shot = await page.evaluate("btoa(Array.from(FS.readFile('/tmp/title.png'), (c) => String.fromCharCode(c)).join(''))");
  return {frame: report.screen.frame, renderer: report.render.renderer, shot};
}

// Names of the site's files the page fetched since its navigation, matching `pattern`.
async function fetched(page, pattern) {
  const names = await page.evaluate("performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname)");
  return [...new Set(names.map((n) => n.replace(/^\//, '')).filter((n) => pattern.test(n)))].sort();
}

// Names of the files the service worker keeps, matching `pattern`.
async function cached(page, pattern) {
  const names = await page.evaluate(`caches.keys().then((keys) => Promise.all(keys.map((k) => caches.open(k)
    .then((c) => c.keys())))).then((lists) => lists.flat().map((r) => new URL(r.url).pathname))`);
  return [...new Set(names.map((n) => n.replace(/^\//, '')).filter((n) => pattern.test(n)))].sort();
}

const kPacks = /^resources-\d+x\.(js|data)$/;

const site = await serveSite(siteDir);
const browser = await Browser.launch();
const page = await browser.newPage(kPhone);
let title;

await step('The title is drawn within 10 s', async () => {
  const start = Date.now();
  await page.goto(site.url + '?seed=3');
  await page.waitFor("window.melonadeState === 'running'", 10, 'the game starts');
  let lit = 0;
  while (!(lit = await shownPixel(page, 0.5, 0.25)) && Date.now() - start < 10000) {
    await new Promise((r) => setTimeout(r, 100));
  }
  const ms = Date.now() - start;
  check(lit > 0 && ms < 10000, `title drawn after ${ms} ms`);
});

// The phone first: its visits so far fetched nothing but its own pack, and the offline copy holds
// only that one.
await step('A screen fetches the one resource pack of its density', async () => {
  for (const [frame, density, pictures] of [['', 3, 2], ['480x800', 1, 1], ['780x1688', 2, 2]]) {
    const report = await runToReport(page, site, 'seconds=1' + (frame && '&frame-size=' + frame), 1);
    const packs = await fetched(page, kPacks);
    const want = [`resources-${density}x.data`, `resources-${density}x.js`];
    check(packs.join() === want.join(), `${report.screen.frame.join('x')} fetched ${packs.join(', ')}`);
    check(report.render.density === pictures, `it draws the ${report.render.density}x pictures`);
    if (!frame) {
      // The worker stores a pack once the page has read it whole.
      await page.waitFor(`caches.keys().then((k) => Promise.all(k.map((n) => caches.open(n).then((c) => c.match('${want[0]}')))))
        .then((hits) => hits.some((h) => h))`, 10, 'the pack in the offline copy').catch(() => {});
      const kept = await cached(page, kPacks);
      check(kept.join() === want.join(), `the offline copy keeps ${kept.join(', ')}`);
    }
  }
});

// The music comes after the first frame: the title waits for it without a fault and starts it when it
// comes, or says clearly that it never came.
await step('The title plays on while the music comes late or never', async () => {
  for (const failing of [false, true]) {
    await page.evaluate(`caches.keys().then((keys) => Promise.all(keys.map((k) => caches.open(k).then((c) => c.keys()
      .then((requests) => Promise.all(requests.filter((r) => /\\/late\\//.test(r.url)).map((r) => c.delete(r))))))))`);
    site.hold('late/');
    const heard = page.console.length;
    const since = () => page.console.slice(heard).map((c) => c.text);
    const report = await runToReport(page, site, 'seconds=4', 4, async () => {
      await new Promise((r) => setTimeout(r, 1500));
      check(!since().some((t) => /^\[(error|warning)\]/.test(t)), `no fault while the music is on its way`);
      site.release(failing);
    });
    const lines = since();
    check(report.state === 'out' && report.music.some((m) => m.call === 'play'), `the title asked for its music (${report.state})`);
    if (failing) {
      check(lines.some((t) => /^\[error\] Audio: cannot load "sound\/MD_Music_Logo\.mp3": its download failed/.test(t)),
        'a lost download says so once it is lost');
      // The lost download was this step's doing.
      page.console = page.console.filter((c) => !/download failed|could not be downloaded/.test(c.text));
    } else {
      check(lines.some((t) => /^\[info\] Audio: "sound\/MD_Music_Logo\.mp3" has come and starts/.test(t)),
        'the music starts when it comes');
    }
  }
});

await step('A touch on the play button starts the tutorial', async () => {
  title = await runToReport(page, site, 'seconds=1.5', 1.5);
  check(title && title.firstRun === true && title.state === 'out', 'a first run starts on the title');
  check(title.render.renderer === 'gpu' && title.screen.frame.join('x') === '1170x2532',
    `drawn through WebGL at the full pixel ratio (${title.render.renderer}, ${title.screen.frame.join('x')})`);
  const [x, y] = await buttonPoint(page, title, 'MAIN_MENU_TAG_PLAY');
  const audio = "Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state";
  let before, after;
  const report = await runToReport(page, site, 'seconds=3', 3, async () => {
    await new Promise((r) => setTimeout(r, 800));
    before = await page.evaluate(audio);
    await page.touch([[x, y]]);
    after = await page.waitFor(`${audio} === 'running' && ${audio}`, 2, 'sound after the touch').catch(() => page.evaluate(audio));
  });
  check(report.tutorialStep > 0, `the tutorial runs (step ${report.tutorialStep})`);
  check(before === 'suspended' && after === 'running', `sound waits for the first touch (${before}, then ${after})`);
  check(report.music.some((m) => m.call === 'play'), 'the music plays');
});

await step('Touches on both halves make both cats attack', async () => {
  const report = await runToReport(page, site, 'set=IsFirstRun=false&mode=arcade&seconds=3', 3, async () => {
    await new Promise((r) => setTimeout(r, 1000));
    const touchPoints = [[kPhone.width * 0.25, kPhone.height * 0.6], [kPhone.width * 0.75, kPhone.height * 0.6]]
      .map(([x, y], id) => ({x, y, id, radiusX: 4, radiusY: 4, force: 1}));
    await page.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints});
  });
  await page.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  check(report.state === 'run', `a game runs (${report.state})`);
  check(report.warriors.every((w) => w.state === 'act'), 'both cats attack: ' + report.warriors.map((w) => w.state).join(', '));
});

// The page hidden (another tab, the home screen) and the back key or Escape each pause a running game.
for (const [name, action] of [
  ['The page going to the background', `(() => {
    for (const [k, v] of [['hidden', true], ['visibilityState', 'hidden']]) Object.defineProperty(document, k, {value: v, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
    for (const [k, v] of [['hidden', false], ['visibilityState', 'visible']]) Object.defineProperty(document, k, {value: v, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  })()`],
  ['Escape', null],
  ['The back button', 'history.back()'],
]) {
  await step(`${name} pauses a running game`, async () => {
    const report = await runToReport(page, site, 'set=IsFirstRun=false&mode=arcade&seconds=4', 4, async () => {
      await new Promise((r) => setTimeout(r, 1500));
      if (action) {
        await page.evaluate(action);
      } else {
        for (const type of ['keyDown', 'keyUp']) {
          await page.send('Input.dispatchKeyEvent', {type, key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27});
        }
      }
    });
    check(report.state === 'pause', `the game is paused (${report.state})`);
  });
}

await step('A greedy bot\'s arcade game from the URL query ends with a report that scores', async () => {
  const report = await runToReport(page, site, 'seed=3&mode=arcade&bot=greedy&set=IsFirstRun=false&seconds=30', 30);
  check(report.mode === 'arcade' && report.state === 'run', `an arcade game (${report.mode}, ${report.state})`);
  check(report.scores.arcade > 0, `score ${report.scores.arcade}`);
});

await step('A changed setting survives a reload', async () => {
  const switchOf = (report) => report.buttons.find((b) => b.name === 'MAIN_MENU_TAG_VOICE').bright;
  const [x, y] = await buttonPoint(page, title, 'MAIN_MENU_TAG_VOICE');
  const touched = await runToReport(page, site, 'seconds=2', 2, async () => {
    await new Promise((r) => setTimeout(r, 800));
    await page.touch([[x, y]]);
  });
  check(switchOf(touched) !== switchOf(title), `the touch switched the sound ${switchOf(touched) ? 'on' : 'off'}`);
  const after = await runToReport(page, site, 'seconds=1', 1);
  check(switchOf(after) === switchOf(touched), `after a reload the sound is still ${switchOf(touched) ? 'on' : 'off'}`);
});

await step('A broken stored save behaves as on the desktop', async () => {
  const stored = await runToReport(page, site, 'set=MaxArcScore=77&seconds=1', 1);
  check(stored.best.arcade === 77, `a best score stored (${stored.best.arcade})`);
  await page.evaluate("new Promise((done) => { FS.writeFile('/save/datasv', 'broken'); FS.syncfs(false, done); })");
  const heard = page.console.length;
  const report = await runToReport(page, site, 'seconds=1', 1);
  check(report.state === 'out' && report.best.arcade === 0, `the game starts from the defaults (best ${report.best.arcade})`);
  check(page.console.slice(heard).some((c) => /^\[warning\] save .* ignored/.test(c.text)), 'a warning says the save was ignored');
  check(await page.evaluate("FS.readFile('/save/datasv').length") === 'broken'.length, 'the broken save is kept as it was');
});

await step('With the network off a reload still plays', async () => {
  await page.waitFor("navigator.serviceWorker.ready.then(() => caches.keys()).then((k) => k.some((n) => n.startsWith('melonade-')))", 20, 'the site cached');
  const kept = await cached(page, /^(resources-3x\.data|melonade\.wasm|late\/.*)$/);
  check(kept.length === 4, `the offline copy holds ${kept.join(', ')}`);
  site.down(true);
  const report = await runToReport(page, site, 'set=IsFirstRun=false&mode=arcade&bot=greedy&seconds=6', 6);
  site.down(false);
  check(report.state === 'run' && report.counts.thrown > 0, `offline a game runs (${report.counts.thrown} thrown)`);
});

await step('Desktop-only flags are refused with one line', async () => {
  for (const flag of ['simulate=5', 'jobs=2', 'video=a.mp4', 'draw-threads=2']) {
    await page.goto(site.url + '?' + flag);
    await page.waitFor("window.melonadeState === 'failed'", 20, flag + ' refused');
    const text = await page.evaluate("document.getElementById('message').textContent");
    check(/desktop-only/.test(text), `?${flag}: "${text}"`);
  }
  // A refused flag is the page's own message, not a fault of the game.
  page.console = page.console.filter((c) => !/desktop-only/.test(c.text));
});

await step('Without WebGL the page draws in software at the capped frame', async () => {
  const {identifier} = await page.send('Page.addScriptToEvaluateOnNewDocument', {source: `(() => {
    const own = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return /webgl/.test(kind) ? null : own.call(this, kind, ...rest);
    };
  })()`});
  try {
    const report = await runToReport(page, site, 'seconds=1', 1);
    const [w, h] = report.screen.frame;
    check(report.render.renderer === 'software', `drawn by ${report.render.renderer}`);
    check(w * h <= 480 * 800 && Math.abs(w / h - kPhone.width / kPhone.height) < 0.01, `a ${w}x${h} frame`);
  } finally {
    await page.send('Page.removeScriptToEvaluateOnNewDocument', {identifier});
  }
});

await step('In software the title matches the desktop\'s headless frame pixel for pixel', async () => {
  const {frame, renderer, shot} = await pageTitle(page, site, '&renderer=software');
  const {differing} = compareWithDesktop(frame, shot);
  check(renderer === 'software', `drawn in software at ${frame.join('x')}`);
  check(differing === 0, `${frame[0]}x${frame[1]}: ${differing} pixels differ`);
});

await step('Through WebGL the title is close to the desktop\'s software frame', async () => {
  const {frame, renderer, shot} = await pageTitle(page, site, '');
  const {psnr} = compareWithDesktop(frame, shot);
  check(renderer === 'gpu', `drawn through WebGL at ${frame.join('x')} (${renderer})`);
  check(psnr >= 35, `${frame[0]}x${frame[1]}: PSNR ${psnr.toFixed(1)} dB`);
});

// A notch above and a home bar below: the frame keeps out from under both, its shape the safe area's.
await step('Under a notch the game keeps to the safe area', async () => {
  const insets = {top: 47, bottom: 34, left: 0, right: 0};
  await page.send('Emulation.setSafeAreaInsetsOverride', {insets});
  try {
    const report = await runToReport(page, site, 'seconds=1', 1);
    const box = await page.evaluate('(() => { const r = document.getElementById("canvas").getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; })()');
    check(box[1] >= insets.top - 0.5 && box[3] <= kPhone.height - insets.bottom + 0.5 && box[0] >= 0 && box[2] <= kPhone.width,
      `the canvas at ${box.map(Math.round).join(', ')} on a ${kPhone.width} x ${kPhone.height} page`);
    const [w, h] = report.screen.frame;
    const safe = kPhone.width / (kPhone.height - insets.top - insets.bottom);
    check(Math.abs(w / h - safe) < 0.01 && box[3] - box[1] > kPhone.height - insets.top - insets.bottom - 2,
      `a ${w}x${h} frame fills the safe area`);
  } finally {
    await page.send('Emulation.setSafeAreaInsetsOverride', {insets: {}});
  }
});

current = 'The console';
console.log(current);
const errors = page.console.filter((c) => c.level === 'error' || /^\[error\]/.test(c.text));
check(errors.length === 0, 'no error in the console' + errors.map((e) => '\n    ' + e.text).join(''));
check(page.exceptions.length === 0, 'no uncaught exception' + page.exceptions.map((e) => '\n    ' + e).join(''));

await browser.close();
await site.close();
if (failures.length) {
  console.log(`\n${failures.length} failed:\n  ` + failures.join('\n  '));
  process.exit(1);
}
console.log('\nall passed');
